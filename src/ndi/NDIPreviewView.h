#pragma once

#include "ndi/NDIConfiguration.h"
#include "ui/AppStores.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace scenovo {

// Builds a fresh view of the window a source stands for, handed the stores it
// reads. The shell provides it: this folder cannot reach those windows.
using NDIPreviewFactory = std::function<QWidget *(NDISource source, const AppStores &stores, QWidget *parent)>;

// The window whose view the preview of a source shows.
QString previewedSceneIdentifier(NDISource source);

// The content of the NDI preview window: the output's name and settings with
// its indicator, above a live view of the window the output sends. The header
// and the view follow the configuration while the window is open.
class NDIPreviewView : public QWidget
{
    Q_OBJECT
public:
    NDIPreviewView(const AppStores &stores, NDIPreviewFactory factory, QWidget *parent = nullptr);

    // "1920 × 1080 · 50 fps · SORTIE NDI".
    static QString summaryLine(const NDIConfiguration &configuration);

    QLabel *streamNameLabel() const { return m_streamName; }
    QLabel *summaryLabel() const { return m_summary; }
    QWidget *preview() const { return m_preview; }
    NDISource previewSource() const { return m_previewSource; }

    static constexpr int kMinimumWidth = 1100;
    static constexpr int kMinimumHeight = 700;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeHeader();
    void refresh();
    void applyColors();
    void buildPreview(NDISource source);

    AppStores m_stores;
    NDIPreviewFactory m_factory;
    QWidget *m_header = nullptr;
    QWidget *m_divider = nullptr;
    QLabel *m_streamName = nullptr;
    QLabel *m_summary = nullptr;
    QWidget *m_preview = nullptr;
    NDISource m_previewSource = NDISource::live;
};

} // namespace scenovo
