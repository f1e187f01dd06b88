/*
 * Edits the two logos held in the current festival's profile, along with the switch that shows
 * each one. A change takes the same path whichever widget starts it: the profile is copied from
 * the store, altered and written back, then refresh reads the store again into the widgets. The
 * widgets hold no state of their own that counts, so a change the store refuses disappears from
 * the screen. Files come in through a non-modal panel whose answer carries the logo it was opened
 * for.
 */
#include "settings/SettingsIdentityTab.h"

#include "settings/SettingsLogoPreview.h"
#include "store/FestivalStore.h"
#include "ui/KVXPalette.h"
#include "ui/LogoFile.h"
#include "ui/ProfileHelpers.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPushButton>
#include <QVBoxLayout>

namespace scenovo {

namespace {

constexpr int kLogoRowSpacing = 14;
constexpr int kButtonSpacing = 8;

// Colours the label red in the Active and Inactive groups only. The Disabled group keeps its own
// colour, so a button without a logo to remove still looks disabled.
QPushButton *destructiveButton(const QString &title, const QString &name)
{
    auto *button = new QPushButton(title);
    button->setObjectName(name);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, KVXPalette::accentRed());
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, KVXPalette::accentRed());
    button->setPalette(palette);
    return button;
}

// The layouts make the new row the parent of the three widgets passed in, so the row deletes them
// with itself.
QWidget *logoRow(SettingsLogoPreview *preview, QPushButton *choose, QPushButton *remove)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kLogoRowSpacing);
    layout->addWidget(preview, 0, Qt::AlignVCenter);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(kButtonSpacing);
    buttons->addWidget(choose, 0, Qt::AlignLeft);
    buttons->addWidget(remove, 0, Qt::AlignLeft);
    layout->addLayout(buttons);
    // addLayout takes no alignment, unlike addWidget, so the button column is centred beside the
    // preview in a second step.
    layout->setAlignment(buttons, Qt::AlignVCenter);
    // Takes the spare width, keeping the preview and its buttons together on the left.
    layout->addStretch(1);
    return row;
}

} // namespace

SettingsIdentityTab::SettingsIdentityTab(const AppStores &stores, QWidget *parent)
    : SettingsForm(parent)
    , m_stores(stores)
{
    setObjectName(QStringLiteral("identityTab"));

    QFormLayout *festival = addSection(tr("IDENTITÉ DU FESTIVAL"), QStringLiteral("festivalIdentitySection"));
    m_festivalToggle = new QCheckBox(tr("Afficher le logo du festival à la place du nom"));
    m_festivalToggle->setObjectName(QStringLiteral("useFestivalLogo"));
    festival->addRow(m_festivalToggle);
    m_festivalPreview = new SettingsLogoPreview(
        QSize(220, 90), tr("Aucun logo"), QIcon::fromTheme(QStringLiteral("image-x-generic")));
    m_festivalPreview->setObjectName(QStringLiteral("festivalLogoPreview"));
    m_chooseFestival = new QPushButton(tr("Choisir un logo…"));
    m_chooseFestival->setObjectName(QStringLiteral("chooseFestivalLogo"));
    m_removeFestival = destructiveButton(tr("Supprimer le logo"), QStringLiteral("removeFestivalLogo"));
    festival->addRow(logoRow(m_festivalPreview, m_chooseFestival, m_removeFestival));

    QFormLayout *operatorSection
        = addSection(tr("IDENTITÉ DE L’UTILISATEUR / SOCIÉTÉ"), QStringLiteral("operatorIdentitySection"));
    m_operatorToggle = new QCheckBox(tr("Afficher un second logo sous le festival"));
    m_operatorToggle->setObjectName(QStringLiteral("useOperatorLogo"));
    operatorSection->addRow(m_operatorToggle);
    m_operatorPreview = new SettingsLogoPreview(
        QSize(220, 70), tr("Aucun logo société"), QIcon::fromTheme(QStringLiteral("applications-office")));
    m_operatorPreview->setObjectName(QStringLiteral("operatorLogoPreview"));
    m_chooseOperator = new QPushButton(tr("Choisir un logo société…"));
    m_chooseOperator->setObjectName(QStringLiteral("chooseOperatorLogo"));
    m_removeOperator = destructiveButton(tr("Supprimer le logo société"), QStringLiteral("removeOperatorLogo"));
    operatorSection->addRow(logoRow(m_operatorPreview, m_chooseOperator, m_removeOperator));
    operatorSection->addRow(
        new CaptionLabel(tr("Ce logo est affiché sous l’identité du festival et dans la fenêtre LIVE.")));

    // clicked is sent for the user's action and not for setChecked, so refresh can set the box
    // without writing to the store again.
    connect(m_festivalToggle, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_stores.festivalStore)
            setUseFestivalLogo(*m_stores.festivalStore, checked);
        // Without a logo the store keeps the switch off; show what it holds.
        refresh();
    });
    connect(m_operatorToggle, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_stores.festivalStore)
            setUseOperatorLogo(*m_stores.festivalStore, checked);
        refresh();
    });
    connect(m_chooseFestival, &QPushButton::clicked, this, [this] { chooseLogo(LogoImportTarget::festival); });
    connect(m_chooseOperator, &QPushButton::clicked, this, [this] { chooseLogo(LogoImportTarget::operatorLogo); });
    connect(m_removeFestival, &QPushButton::clicked, this, &SettingsIdentityTab::clearFestivalLogo);
    connect(m_removeOperator, &QPushButton::clicked, this, &SettingsIdentityTab::clearOperatorLogo);

    // The current project changes both when its content is edited and when another festival is
    // selected, so both signals lead to refresh.
    if (m_stores.festivalStore) {
        connect(m_stores.festivalStore, &FestivalStore::projectsChanged, this, &SettingsIdentityTab::refresh);
        connect(m_stores.festivalStore, &FestivalStore::selectedProjectIDChanged, this, &SettingsIdentityTab::refresh);
    }
    // The signals only report later changes; this call fills the widgets for the festival already
    // selected.
    refresh();
}

// Joins the formats the installed Qt image plugins report into one filter entry: "png" and "jpg"
// alone would give "Images (*.png *.jpg)", with the first word translated.
QString SettingsIdentityTab::imageNameFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    return tr("Images") + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Each call opens another panel. m_panel follows the latest one, while an earlier panel left open
// still answers for the target it was opened with, since the handler keeps its own copy.
QFileDialog *SettingsIdentityTab::chooseLogo(LogoImportTarget target)
{
    auto *panel = new QFileDialog(this);
    panel->setObjectName(QStringLiteral("logoFilePanel"));
    // The panel deletes itself after closing, so the returned pointer must not be kept beyond
    // that; m_panel is a QPointer and becomes null by itself. The deletion waits for the event
    // loop, which leaves the panel usable in the finished handler.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setNameFilter(imageNameFilter());
    // A panel of its own: the settings stay usable while it is open.
    panel->setWindowModality(Qt::NonModal);
    connect(panel, &QFileDialog::finished, this,
        [this, panel, target](int result) { handleLogoPanelResponse(result, panel, target); });
    m_panel = panel;
    panel->show();
    return panel;
}

void SettingsIdentityTab::handleLogoPanelResponse(int result, QFileDialog *panel, LogoImportTarget target)
{
    if (result != QDialog::Accepted || !panel)
        return;
    // value(0) gives an empty string when the list is empty, where indexing would be invalid.
    const QString path = panel->selectedFiles().value(0);
    if (path.isEmpty())
        return;
    if (target == LogoImportTarget::operatorLogo)
        applyOperatorLogoFile(path);
    else
        applyFestivalLogoFile(path);
}

void SettingsIdentityTab::applyFestivalLogoFile(const QString &path)
{
    applyLogoFile(path, LogoImportTarget::festival);
}

void SettingsIdentityTab::applyOperatorLogoFile(const QString &path)
{
    applyLogoFile(path, LogoImportTarget::operatorLogo);
}

// Reads the file before touching the profile, so a file that cannot be read leaves the current
// logo and its switch as they were.
void SettingsIdentityTab::applyLogoFile(const QString &path, LogoImportTarget target)
{
    LogoFile file = readLogoFile(path);
    // The failure is reported even without a store, because this check comes before the one on the
    // store.
    if (!file.bytes) {
        Q_EMIT logoImportFailed(file.errorMessage);
        return;
    }
    if (!m_stores.festivalStore)
        return;
    // A copy of the whole profile: only the fields of one logo change below, and the festival's
    // name and the other logo are written back unchanged.
    FestivalProfile profile = m_stores.festivalStore->currentProject().profile;
    if (target == LogoImportTarget::operatorLogo) {
        profile.operatorLogoData = std::move(file.bytes);
        // Importing a logo also switches it on, so the user need not tick the box afterwards.
        profile.useOperatorLogo = true;
    } else {
        profile.logoData = std::move(file.bytes);
        profile.useFestivalLogo = true;
    }
    m_stores.festivalStore->updateCurrentProfile(profile);
    // Reads back what the store kept instead of assuming that the update was accepted.
    refresh();
}

// Drops the bytes and turns the switch off in a single update, so listeners of the store do not
// meet a profile that asks for a logo it no longer has.
void SettingsIdentityTab::clearFestivalLogo()
{
    if (!m_stores.festivalStore)
        return;
    FestivalProfile profile = m_stores.festivalStore->currentProject().profile;
    profile.logoData.reset();
    profile.useFestivalLogo = false;
    m_stores.festivalStore->updateCurrentProfile(profile);
    refresh();
}

// Same steps as clearFestivalLogo on the operator fields; the festival logo is left alone.
void SettingsIdentityTab::clearOperatorLogo()
{
    if (!m_stores.festivalStore)
        return;
    FestivalProfile profile = m_stores.festivalStore->currentProject().profile;
    profile.operatorLogoData.reset();
    profile.useOperatorLogo = false;
    m_stores.festivalStore->updateCurrentProfile(profile);
    refresh();
}

// Moves data one way, from the store to the widgets. It can run any number of times, and after a
// local edit it may run both from a store signal and from the method that made the edit.
void SettingsIdentityTab::refresh()
{
    if (!m_stores.festivalStore)
        return;
    const FestivalProfile profile = m_stores.festivalStore->currentProject().profile;
    m_festivalToggle->setChecked(profile.useFestivalLogo);
    m_operatorToggle->setChecked(profile.useOperatorLogo);
    // Cheap to repeat: the preview returns early when the bytes have not changed, so ticking a box
    // does not decode the logos again.
    m_festivalPreview->setLogoData(profile.logoData);
    m_operatorPreview->setLogoData(profile.operatorLogoData);
    // Follows the presence of bytes and not the switch, so a logo that is stored but hidden can
    // still be removed.
    m_removeFestival->setEnabled(profile.logoData.has_value());
    m_removeOperator->setEnabled(profile.operatorLogoData.has_value());
}

} // namespace scenovo
