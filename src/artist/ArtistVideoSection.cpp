/*
 * Lays out the video part of an artist's sheet as one column of titled groups and connects each
 * control to its store field. Simple menus are built here, while yes/no rows, request editors and
 * free-text lists are widgets of their own that read and write by themselves. A refresh hands the
 * artist to all of them and updates the local menus. Whether a detail block is visible is separate
 * from that data: it depends only on keys in the shared ExpandedSections, toggled by the titles.
 * The menus write for the artist of the latest refresh, so one must come before any choice.
 */
#include "artist/ArtistVideoSection.h"

#include "artist/ArtistBindings.h"
#include "artist/ArtistVideoRows.h"
#include "artist/ArtistWidgets.h"
#include "artist/ExpandedSections.h"
#include "store/FestivalStore.h"
#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace scenovo {

// The order of calls here is the order on screen, because addOptionRow and the two menu builders
// append to the end of this same column. The option lists are turned into menu entries once; a
// later change to them doesn't reach the menus built here.
ArtistVideoSection::ArtistVideoSection(
    FestivalStore *store, ExpandedSections *expanded, const ArtistOptionLists &options, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_expanded(expanded)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    column->addWidget(makeGroupTitle(QStringLiteral("SOURCE")));
    m_mediaServer = addOptionRow(
        QStringLiteral("server.rack"), tr("Media Server"), options.mediaServerOptions, ArtistTextField::mediaServer);

    column->addWidget(makeGroupTitle(QStringLiteral("ÉCRAN LED")));
    m_ledUpstage = new FlagRow(store, expanded, QStringLiteral("rectangle.grid.3x2.fill"),
        QStringLiteral("LED UPSTAGE"), ArtistOptionalBoolField::ledUpstage);
    column->addWidget(m_ledUpstage);
    m_ledUpstageSpec = new SpecEditor(store, ArtistSpecField::ledUpstageSpec, options.resolutionOptions,
        options.frameRateOptions, options.inputOptions);
    // Added to the column before wrapDetail, which may show it. A widget shown while it still has
    // no parent would open as a separate window.
    column->addWidget(m_ledUpstageSpec);
    // The key must equal the title given to the FlagRow above, since that row toggles its own
    // title as the key. The other detail blocks below follow the same rule.
    wrapDetail(m_ledUpstageSpec, QStringLiteral("LED UPSTAGE"));

    column->addWidget(makeGroupTitle(QStringLiteral("IMAG")));
    m_imag = new FlagRow(
        store, expanded, QStringLiteral("rectangle.on.rectangle"), QStringLiteral("IMAG"), ArtistBoolField::imag);
    column->addWidget(m_imag);
    m_imagSpec = new SpecEditor(
        store, ArtistSpecField::imagSpec, options.resolutionOptions, options.frameRateOptions, options.inputOptions);
    column->addWidget(m_imagSpec);
    wrapDetail(m_imagSpec, QStringLiteral("IMAG"));

    column->addWidget(makeGroupTitle(QStringLiteral("CAPTATION")));
    m_festivalCameras = new FlagRow(store, expanded, QStringLiteral("video.fill"), QStringLiteral("CAPTATION FESTIVAL"),
        ArtistBoolField::festivalCameras);
    column->addWidget(m_festivalCameras);
    // Both capture rows open a notes editor only, with no resolution, frequency or input menus,
    // unlike the LED and IMAG rows.
    m_festivalNotes = new SpecNotesEditor(store, ArtistSpecField::festivalCamerasSpec);
    column->addWidget(m_festivalNotes);
    wrapDetail(m_festivalNotes, QStringLiteral("CAPTATION FESTIVAL"));
    m_productionCameras = new FlagRow(store, expanded, QStringLiteral("video.fill"),
        QStringLiteral("CAPTATION PRODUCTION"), ArtistOptionalBoolField::productionCameras);
    column->addWidget(m_productionCameras);
    m_productionNotes = new SpecNotesEditor(store, ArtistSpecField::productionCamerasSpec);
    column->addWidget(m_productionNotes);
    wrapDetail(m_productionNotes, QStringLiteral("CAPTATION PRODUCTION"));

    m_videoItems
        = new CustomItemList(store, ArtistStringListField::customVideoItems, QStringLiteral("rectangle.grid.3x2"));
    column->addWidget(m_videoItems);

    column->addWidget(makeGroupTitle(QStringLiteral("SIGNAL PRINCIPAL")));
    // The returned menus aren't kept here: refresh reaches them through m_textMenus, and callers
    // through signalMenu.
    addOptionRow(QStringLiteral("display"), tr("Résolution"), options.resolutionOptions, ArtistTextField::resolution);
    addOptionRow(
        QStringLiteral("waveform.path.ecg"), tr("Fréquence"), options.frameRateOptions, ArtistTextField::frameRate);
    addOptionRow(QStringLiteral("cable.connector"), tr("Entrée principale"), options.inputOptions,
        ArtistTextField::primaryInput);
    addOptionRow(QStringLiteral("arrow.triangle.2.circlepath"), tr("Source backup"), options.inputOptions,
        ArtistTextField::backupInput);
    buildFibreMenu(options.fibreOptions);
    buildSignalLinkMenu(options.signalLinkOptions);

    m_signalItems
        = new CustomItemList(store, ArtistStringListField::customSignalItems, QStringLiteral("cable.connector"));
    column->addWidget(m_signalItems);
    column->addWidget(buildStageLinks());
}

// Builds a menu that writes one text field, appends its card to the section's column and records
// it in m_textMenus for refresh and lookup. There is no entry for clearing the field: the user can
// only move from one listed option to another.
OptionMenuButton *ArtistVideoSection::addOptionRow(
    const QString &symbol, const QString &caption, const QStringList &options, ArtistTextField field)
{
    auto *menu = new OptionMenuButton;
    menu->setObjectName(artistFieldName(field) + QStringLiteral("Menu"));
    for (const QString &option : options)
        menu->addOption(option, [this, field, option] { writeText(*m_store, m_sheetArtist, field, option); });
    layout()->addWidget(makePickerRow(symbol, caption, menu));
    m_textMenus.append({field, menu});
    return menu;
}

// Sets the block's visibility from the key now, then keeps it in step with each change of that
// key. It wraps nothing: the same widget comes back, and the caller must already have placed it in
// a layout.
QWidget *ArtistVideoSection::wrapDetail(QWidget *detail, const QString &key)
{
    // Shown exactly while its key is open; the row's answer plays no part.
    detail->setVisible(m_expanded->contains(key));
    // The block is the connection's context, so Qt drops the connection when the block is
    // destroyed and the handler can't touch a dead widget.
    connect(m_expanded, &ExpandedSections::changed, detail, [this, detail, key](const QString &changed) {
        if (changed == key)
            detail->setVisible(m_expanded->contains(key));
    });
    return detail;
}

// Choices go through chooseFibreType and not the generic optional write used by the other link
// menus, so keep that call when changing the entries. "Aucune" passes no value, which refresh then
// shows with the placeholder "Aucune fibre".
void ArtistVideoSection::buildFibreMenu(const QStringList &fibreOptions)
{
    m_fibre = new OptionMenuButton;
    m_fibre->setObjectName(QStringLiteral("fibreMenu"));
    m_fibre->addOption(tr("Aucune"), [this] { chooseFibreType(*m_store, m_sheetArtist, std::nullopt); });
    m_fibre->entries()->addSeparator();
    for (const QString &type : fibreOptions)
        m_fibre->addOption(type, [this, type] { chooseFibreType(*m_store, m_sheetArtist, type); });
    layout()->addWidget(makePickerRow(QStringLiteral("point.3.connected.trianglepath.dotted"), tr("FIBRE"), m_fibre));
}

// Builds the LIAISON menu: a first entry that clears the value, then one entry per side, each
// storing its own text as shown.
void ArtistVideoSection::buildSignalLinkMenu(const QStringList &signalLinkOptions)
{
    using F = ArtistOptionalTextField;
    m_signalLink = new OptionMenuButton;
    m_signalLink->setObjectName(QStringLiteral("signalLinkMenu"));
    m_signalLink->addOption(
        tr("Non renseigné"), [this] { writeOptionalValue(*m_store, m_sheetArtist, F::signalLink, std::nullopt); });
    m_signalLink->entries()->addSeparator();
    for (const QString &side : signalLinkOptions)
        m_signalLink->addOption(
            side, [this, side] { writeOptionalValue(*m_store, m_sheetArtist, F::signalLink, side); });
    layout()->addWidget(makePickerRow(QStringLiteral("arrow.left.arrow.right"), tr("LIAISON"), m_signalLink));
}

// Builds the closing block: a title that opens it and three link menus beneath. The whole block
// comes back without a parent, for the constructor to place last in the column.
QWidget *ArtistVideoSection::buildStageLinks()
{
    using F = ArtistOptionalTextField;
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    // Here the key differs from the visible title, unlike in the yes/no rows. Title and rows share
    // this one variable, so they can't drift apart.
    const QString key = QStringLiteral("liaisonsScene");
    m_stageLinksTitle = new ExpandingTitle(m_expanded, key, QStringLiteral("LIAISONS SCÈNE"));
    m_stageLinksTitle->setObjectName(QStringLiteral("stageLinksTitle"));
    QFont font = systemFont(11, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    m_stageLinksTitle->setFont(font);
    markTone(m_stageLinksTitle, TextTone::tertiary);
    column->addWidget(m_stageLinksTitle, 0, Qt::AlignLeft);

    // The rows sit in a widget of their own so that one visibility change hides them all and
    // leaves the title in place.
    auto *rows = new QWidget;
    auto *rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(8);
    const QList<QPair<QString, F>> links = {
        {QStringLiteral("Liaison FOH → STAGE"), F::linkFOHStage},
        {QStringLiteral("Liaison FOH → LED"), F::linkFOHLED},
        {QStringLiteral("Liaison STAGE → LED"), F::linkStageLED},
    };
    for (const auto &[caption, field] : links) {
        auto *menu = new OptionMenuButton;
        menu->setObjectName(artistFieldName(field) + QStringLiteral("Menu"));
        menu->addOption(
            tr("Non renseigné"), [this, field] { writeOptionalValue(*m_store, m_sheetArtist, field, std::nullopt); });
        menu->entries()->addSeparator();
        // The stored value is the entry's own text and is not translated, so what is saved doesn't
        // depend on the language of the interface.
        const QString fibre = QStringLiteral("Fibre");
        menu->addOption(fibre, [this, field, fibre] { writeOptionalValue(*m_store, m_sheetArtist, field, fibre); });
        QMenu *cables = menu->entries()->addMenu(tr("Câble"));
        for (const QString &cable : cableTypes()) {
            // One string serves as both the submenu entry and the stored value, so the button
            // later shows the same words the user picked.
            const QString text = cableLinkText(cable);
            menu->addOption(
                cables, text, [this, field, text] { writeOptionalValue(*m_store, m_sheetArtist, field, text); });
        }
        rowColumn->addWidget(makePickerRow(QStringLiteral("arrow.left.arrow.right"), caption, menu));
        m_stageLinks.append({field, menu});
    }
    column->addWidget(rows);
    wrapDetail(rows, key);
    return block;
}

// Finds a menu made by addOptionRow, which covers the media server as well as the main signal's
// fields. Any other text field, such as the artist's name, gives null.
OptionMenuButton *ArtistVideoSection::signalMenu(ArtistTextField field) const
{
    for (const auto &[f, menu] : m_textMenus) {
        if (f == field)
            return menu;
    }
    return nullptr;
}

// Searches the three stage links only. The fibre type and the signal link are optional text fields
// too, but their menus are held separately, so asking for them here gives null.
OptionMenuButton *ArtistVideoSection::stageLinkMenu(ArtistOptionalTextField field) const
{
    for (const auto &[f, menu] : m_stageLinks) {
        if (f == field)
            return menu;
    }
    return nullptr;
}

// Passes the artist to every child, because each keeps its own copy to write for; one left out
// would go on editing the previous artist. Closed blocks are refreshed too, so opening one needs
// no further read. The open or closed state isn't touched, which lets it survive a change of
// artist.
void ArtistVideoSection::refresh(const Artist &sheetArtist)
{
    using F = ArtistOptionalTextField;
    m_sheetArtist = sheetArtist;
    const QString unset = tr("Non renseigné");
    for (const auto &[field, menu] : std::as_const(m_textMenus))
        menu->setValueText(readText(*m_store, sheetArtist, field), unset);
    m_ledUpstage->refresh(sheetArtist);
    m_ledUpstageSpec->refresh(sheetArtist);
    m_imag->refresh(sheetArtist);
    m_imagSpec->refresh(sheetArtist);
    m_festivalCameras->refresh(sheetArtist);
    m_festivalNotes->refresh(sheetArtist);
    m_productionCameras->refresh(sheetArtist);
    m_productionNotes->refresh(sheetArtist);
    m_videoItems->refresh(sheetArtist);
    // An empty fibre type has its own wording, where the other menus fall back to "Non renseigné".
    m_fibre->setValueText(readOptionalText(*m_store, sheetArtist, F::fibreType), tr("Aucune fibre"));
    m_signalLink->setValueText(readOptionalText(*m_store, sheetArtist, F::signalLink), unset);
    m_signalItems->refresh(sheetArtist);
    for (const auto &[field, menu] : std::as_const(m_stageLinks))
        menu->setValueText(readOptionalText(*m_store, sheetArtist, field), unset);
}

} // namespace scenovo
