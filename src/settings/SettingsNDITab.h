#pragma once

#include "settings/SettingsForm.h"
#include "ui/AppStores.h"

#include <QColor>

#include <optional>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;

namespace scenovo {

// "NDI": the output's name, window, size and rate, its start and stop and the
// preview; then the choice of an external source, its connection, its last
// frame and error. The one value of its own is the chosen source, kept by
// name so that a new list never puts another source in its place.
class SettingsNDITab : public SettingsForm
{
    Q_OBJECT
public:
    explicit SettingsNDITab(const AppStores &stores, QWidget *parent = nullptr);

    // The chosen source's position in the receiver's list; none for "Aucune".
    std::optional<int> selectedNDISourceIndex() const;

    // The picker's choice: index 0 is "Aucune", then the sources in order.
    void selectNDIInputSource(int pickerIndex);
    void toggleNDIOutput();
    void toggleNDIInputConnection();

    QLineEdit *streamNameField() const { return m_streamName; }
    QComboBox *sourcePicker() const { return m_source; }
    QComboBox *resolutionPicker() const { return m_resolution; }
    QComboBox *frameRatePicker() const { return m_frameRate; }
    QLabel *outputStatusLabel() const { return m_outputStatus; }
    QColor outputDotColor() const;
    QPushButton *previewButton() const { return m_preview; }
    QPushButton *outputToggleButton() const { return m_outputToggle; }
    QComboBox *inputSourcePicker() const { return m_inputSource; }
    QLabel *noSourceLabel() const { return m_noSource; }
    QPushButton *refreshButton() const { return m_refresh; }
    QLabel *connectionLabel() const { return m_connection; }
    QColor connectionDotColor() const;
    QPushButton *connectionButton() const { return m_connectionButton; }
    QWidget *frameView() const { return m_frameView; }
    QLabel *inputErrorLabel() const { return m_inputError; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildOutputSection();
    void buildInputSection();
    void refreshOutput();
    void refreshInputSources();
    void refreshInput();

    AppStores m_stores;
    // The chosen source; none stands for "Aucune".
    std::optional<QString> m_selectedSourceName;

    QFormLayout *m_inputForm = nullptr;
    QLineEdit *m_streamName = nullptr;
    QComboBox *m_source = nullptr;
    QComboBox *m_resolution = nullptr;
    QComboBox *m_frameRate = nullptr;
    QWidget *m_outputDot = nullptr;
    QLabel *m_outputStatus = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_outputToggle = nullptr;
    QComboBox *m_inputSource = nullptr;
    QLabel *m_noSource = nullptr;
    QPushButton *m_refresh = nullptr;
    QWidget *m_connectionDot = nullptr;
    QLabel *m_connection = nullptr;
    QPushButton *m_connectionButton = nullptr;
    QWidget *m_frameView = nullptr;
    QLabel *m_inputError = nullptr;
};

} // namespace scenovo
