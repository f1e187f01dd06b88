#pragma once

#include "settings/SettingsForm.h"
#include "ui/AppStores.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QToolButton>

class QButtonGroup;
#include <QColorDialog>
class QComboBox;
class QPushButton;

namespace scenovo {

// A button showing a colour; pressing it opens a colour dialog without opacity.
class ColorWell : public QToolButton
{
    Q_OBJECT
public:
    explicit ColorWell(QWidget *parent = nullptr);

    // An invalid colour stands for the primary text colour.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    QColorDialog *dialog() const { return m_dialog; }

Q_SIGNALS:
    void colorPicked(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openDialog();

    QColor m_color;
    QPointer<QColorDialog> m_dialog;
};

// "Couleurs": the colour schemes of the windows ("APPARENCE") and the three
// show colours ("COULEURS").
class SettingsColorsTab : public SettingsForm
{
    Q_OBJECT
public:
    explicit SettingsColorsTab(const AppStores &stores, QWidget *parent = nullptr);

    QString appearance() const;
    QString liveAppearance() const;
    void setAppearance(const QString &value);
    void setLiveAppearance(const QString &value);

    // What a picked colour writes: its colour text, or the colour's default
    // text when it has none.
    static QString colorTextOrDefault(const QColor &color, const char *defaultText);

    QButtonGroup *brightnessPicker() const { return m_brightness; }
    QComboBox *livePicker() const { return m_livePicker; }
    ColorWell *startWell() const { return m_startWell; }
    ColorWell *endWell() const { return m_endWell; }
    ColorWell *countdownWell() const { return m_countdownWell; }
    QPushButton *resetButton() const { return m_reset; }

private:
    void buildAppearanceSection();
    void buildColorsSection();
    void showAppearance();
    void showColors();

    AppStores m_stores;
    QButtonGroup *m_brightness = nullptr;
    QHash<QString, QPushButton *> m_brightnessButtons;
    QComboBox *m_livePicker = nullptr;
    ColorWell *m_startWell = nullptr;
    ColorWell *m_endWell = nullptr;
    ColorWell *m_countdownWell = nullptr;
    QPushButton *m_reset = nullptr;
};

} // namespace scenovo
