/*
 * Builds the settings tab for the appearance and the show colours, and the colour button it uses.
 * User input goes to the stores, and the widgets are refreshed by reading the stores back, so
 * changes made elsewhere show up here too. A picked colour goes from the dialog through
 * colorPicked to the store, whose colorsChanged signal repaints the wells. Either store may be
 * absent: the appearance then shows its defaults and the wells are left unconnected. Sections must
 * be built before the show methods run, since those use the widgets directly.
 */
#include "settings/SettingsColorsTab.h"

#include "model/ColorText.h"
#include "platform/Settings.h"
#include "ui/Appearance.h"
#include "ui/KVXPalette.h"
#include "ui/ShowColorsStore.h"
#include "ui/TextStyles.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>

namespace scenovo {

namespace {

// One option of a picker: `value` is the text written to the settings and must stay stable, while
// `label` is translated for display.
struct Choice
{
    const char *value;
    QString label;
};

} // namespace

ColorWell::ColorWell(QWidget *parent)
    : QToolButton(parent)
{
    setFixedSize(48, 26);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, &ColorWell::openDialog);
}

// Emits nothing, so refreshing a well from the store cannot write back to the store.
void ColorWell::setColor(const QColor &color)
{
    m_color = color;
    update();
}

// The dialog is shown without blocking, and the result arrives later through colorSelected, which
// is emitted on acceptance and not on cancel. The well keeps its colour until setColor() is
// called. A click while the dialog is open reuses it, sets it back to the well's colour and raises
// it.
void ColorWell::openDialog()
{
    if (!m_dialog) {
        m_dialog = new QColorDialog(this);
        m_dialog->setObjectName(QStringLiteral("colorDialog"));
        // The accessible name is the row's label, so it has to be set before the first click for
        // the dialog to carry a title.
        m_dialog->setWindowTitle(accessibleName());
        m_dialog->setOption(QColorDialog::ShowAlphaChannel, false);
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_dialog, &QColorDialog::colorSelected, this, &ColorWell::colorPicked);
    }
    // Resolved the same way as in paintEvent(), so the dialog opens on the colour the well
    // displays.
    m_dialog->setCurrentColor(resolvedTextColor(m_color, primaryTextColor(this)));
    m_dialog->show();
    m_dialog->raise();
}

// The base class does not paint, so the focus and pressed states have to be drawn here; both use
// the accent outline.
void ColorWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 48 by 26 button leaves a frame of 45 by 23. With a pen of width 1 centred on 1.5, the
    // straight edges cover exactly the pixel from 1 to 2 and stay sharp under antialiasing.
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, 5, 5);
    painter.fillPath(shape, resolvedTextColor(m_color, primaryTextColor(this)));
    QColor outline = KVXPalette::separatorLine(this);
    if (hasFocus() || isDown())
        outline = KVXPalette::accentBlue();
    painter.setPen(QPen(outline, 1.0));
    painter.drawPath(shape);
}

SettingsColorsTab::SettingsColorsTab(const AppStores &stores, QWidget *parent)
    : SettingsForm(parent)
    , m_stores(stores)
{
    setObjectName(QStringLiteral("colorsTab"));
    buildAppearanceSection();
    buildColorsSection();
    showAppearance();
    showColors();
    if (m_stores.settings) {
        // Other settings keys are ignored; these two also cover changes made outside this tab.
        connect(m_stores.settings, &Settings::valueChanged, this, [this](const QString &key) {
            if (key == QLatin1String(kAppearanceKey) || key == QLatin1String(kLiveAppearanceKey))
                showAppearance();
        });
    }
    if (m_stores.showColors)
        connect(m_stores.showColors, &ShowColorsStore::colorsChanged, this, &SettingsColorsTab::showColors);
}

void SettingsColorsTab::buildAppearanceSection()
{
    QFormLayout *section = addSection(tr("APPARENCE"), QStringLiteral("appearanceSection"));

    // These values are compared with the stored text in showAppearance(), so a renamed value would
    // leave existing settings without a selected segment.
    const QList<Choice> brightness {
        {"dark", tr("Fond noir")},
        {"light", tr("Fond blanc")},
        {"system", tr("Système")},
    };
    auto *segments = new QWidget;
    segments->setObjectName(QStringLiteral("brightnessPicker"));
    auto *row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_brightness = new QButtonGroup(this);
    for (const Choice &choice : brightness) {
        auto *button = new QPushButton(choice.label, segments);
        const QString value = QString::fromLatin1(choice.value);
        button->setObjectName(QStringLiteral("brightness-") + value);
        button->setCheckable(true);
        m_brightness->addButton(button);
        m_brightnessButtons.insert(value, button);
        row->addWidget(button);
        // clicked comes from the user and not from setChecked(), so showAppearance() can update
        // the segments without storing anything.
        connect(button, &QPushButton::clicked, this, [this, value] { setAppearance(value); });
    }
    row->addStretch(1);
    section->addRow(tr("Luminosité"), segments);

    m_livePicker = new QComboBox;
    m_livePicker->setObjectName(QStringLiteral("livePicker"));
    const QList<Choice> live {
        {"app", tr("Suivre l’apparence de l’app")},
        {"dark", tr("Toujours noir")},
        {"light", tr("Toujours blanc")},
    };
    for (const Choice &choice : live)
        m_livePicker->addItem(choice.label, QString::fromLatin1(choice.value));
    section->addRow(tr("Fenêtre LIVE"), m_livePicker);
    // activated is likewise limited to user choices. The stored text is taken from the item's
    // data, independent of the translated label.
    connect(m_livePicker, &QComboBox::activated, this,
        [this](int index) { setLiveAppearance(m_livePicker->itemData(index).toString()); });

    section->addRow(new CaptionLabel(tr("La fenêtre LIVE peut garder son propre fond, indépendamment du réglage "
                                        "général — pratique en régie même si le reste de l’app est en fond blanc.")));
}

void SettingsColorsTab::buildColorsSection()
{
    QFormLayout *section = addSection(tr("COULEURS"), QStringLiteral("colorsSection"));
    // The label serves three times: as the row's text, as the accessible name and, through it, as
    // the title of the colour dialog.
    auto addWell = [this, section](const QString &label, const QString &name) {
        auto *well = new ColorWell;
        well->setObjectName(name);
        well->setAccessibleName(label);
        section->addRow(label, well);
        return well;
    };
    m_startWell = addWell(tr("Début de show"), QStringLiteral("startColorWell"));
    m_endWell = addWell(tr("Fin de show"), QStringLiteral("endColorWell"));
    m_countdownWell = addWell(tr("Décompte"), QStringLiteral("countdownColorWell"));

    m_reset = new QPushButton(tr("Réinitialiser les couleurs"));
    m_reset->setObjectName(QStringLiteral("resetColors"));
    auto *resetRow = new QHBoxLayout;
    resetRow->addWidget(m_reset);
    resetRow->addStretch(1);
    section->addRow(resetRow);

    ShowColorsStore *colors = m_stores.showColors;
    // Without a store the wells and the reset button are still shown, but they change nothing.
    if (!colors)
        return;
    // The store is the context object, so the connection ends with it and the captured pointer is
    // not used after its destruction. The well is not updated here; it follows the store's
    // colorsChanged signal.
    connect(m_startWell, &ColorWell::colorPicked, colors,
        [colors](const QColor &color) { colors->setStartHex(colorTextOrDefault(color, kDefaultShowStartHex)); });
    connect(m_endWell, &ColorWell::colorPicked, colors,
        [colors](const QColor &color) { colors->setEndHex(colorTextOrDefault(color, kDefaultShowEndHex)); });
    connect(m_countdownWell, &ColorWell::colorPicked, colors,
        [colors](const QColor &color) { colors->setCountdownHex(colorTextOrDefault(color, kDefaultCountdownHex)); });
    connect(m_reset, &QPushButton::clicked, colors, &ShowColorsStore::resetToDefaults);
}

// A colour that has no hex text is replaced by the default of the well concerned, so the store
// receives a text in either case.
QString SettingsColorsTab::colorTextOrDefault(const QColor &color, const char *defaultText)
{
    return hexString(color).value_or(QString::fromLatin1(defaultText));
}

// The default stands in both for a missing settings object and for a key without a stored text.
QString SettingsColorsTab::appearance() const
{
    const QString fallback = QString::fromLatin1(kDefaultAppearance);
    return m_stores.settings ? m_stores.settings->stringValue(QString::fromLatin1(kAppearanceKey), fallback) : fallback;
}

QString SettingsColorsTab::liveAppearance() const
{
    const QString fallback = QString::fromLatin1(kDefaultLiveAppearance);
    return m_stores.settings ? m_stores.settings->stringValue(QString::fromLatin1(kLiveAppearanceKey), fallback)
                             : fallback;
}

void SettingsColorsTab::setAppearance(const QString &value)
{
    if (m_stores.settings)
        m_stores.settings->setValue(QString::fromLatin1(kAppearanceKey), value);
    // The click has already checked the button by itself; reading the value back makes the
    // segments show what is in force. Without settings, the default is selected again.
    showAppearance();
}

void SettingsColorsTab::setLiveAppearance(const QString &value)
{
    if (m_stores.settings)
        m_stores.settings->setValue(QString::fromLatin1(kLiveAppearanceKey), value);
    showAppearance();
}

void SettingsColorsTab::showAppearance()
{
    // A stored text outside the options leaves no segment selected.
    QPushButton *current = m_brightnessButtons.value(appearance());
    // An exclusive group refuses to uncheck its selected button, which would keep an old segment
    // lit when the stored text matches none. Exclusivity returns once all the buttons are set.
    m_brightness->setExclusive(false);
    for (QPushButton *button : std::as_const(m_brightnessButtons)) {
        button->setChecked(button == current);
        // The chosen segment stands out in the accent; the others keep the
        // window's palette, so they follow its appearance.
        QPalette segmentPalette;
        if (button == current) {
            segmentPalette.setColor(QPalette::Button, KVXPalette::accentBlue());
            segmentPalette.setColor(QPalette::ButtonText, Qt::white);
        }
        // Setting a palette with no roles of its own removes the accent from the segment that was
        // selected before.
        button->setPalette(segmentPalette);
    }
    m_brightness->setExclusive(true);

    // Keeps this programmatic change silent. For a stored text outside the options findData()
    // gives -1, and the picker shows no selection.
    const QSignalBlocker blocker(m_livePicker);
    m_livePicker->setCurrentIndex(m_livePicker->findData(liveAppearance()));
}

// Refreshes the three wells together, whichever colour changed, so a reset needs no handling of
// its own.
void SettingsColorsTab::showColors()
{
    if (!m_stores.showColors)
        return;
    m_startWell->setColor(colorFromHex(m_stores.showColors->startHex()));
    m_endWell->setColor(colorFromHex(m_stores.showColors->endHex()));
    m_countdownWell->setColor(colorFromHex(m_stores.showColors->countdownHex()));
}

} // namespace scenovo
