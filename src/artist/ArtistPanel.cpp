/*
 * Shows one artist's sheet in a scroll area, or an empty state when no artist is found. The
 * widgets are built once, and refresh() then pushes the current artist and department into them;
 * it runs on the store's signals, on a new artist id and on a tab change. m_shownArtist and
 * m_selectedDepartmentTab are what the edit handlers write to, so refresh() settles both before it
 * fills the sections. The m_refreshing flag keeps the tab bar from starting a second refresh
 * inside the first.
 */
#include "artist/ArtistPanel.h"

#include "artist/ArtistBindings.h"
#include "artist/ArtistContactSection.h"
#include "artist/ArtistDepartments.h"
#include "artist/ArtistDocumentsSection.h"
#include "artist/ArtistHeader.h"
#include "artist/ArtistPlanningSection.h"
#include "artist/ArtistVideoSection.h"
#include "artist/ArtistWidgets.h"
#include "artist/CollapsibleSection.h"
#include "artist/ExpandedSections.h"
#include "store/FestivalStore.h"
#include "ui/DepartmentTabs.h"
#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace scenovo {

// The expanded-section state and the options are set in the initialiser list because makeSheet()
// hands them to the sections it builds. refresh() comes last, as it uses the widgets made here.
ArtistPanel::ArtistPanel(const AppStores &stores, const std::optional<QUuid> &artistID, QWidget *parent)
    : QScrollArea(parent)
    , m_stores(stores)
    , m_artistID(artistID)
    , m_expanded(new ExpandedSections(this))
    , m_selectedDepartmentTab(QString::fromLatin1(kVideoDepartmentKey))
    , m_options(defaultArtistOptionLists())
{
    setObjectName(QStringLiteral("artistPanel"));
    // The content follows the width of the viewport, which is why the horizontal scroll bar can be
    // off.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("artistPanelContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    m_emptyState = makeEmptyState();
    column->addWidget(m_emptyState);
    m_sheet = makeSheet();
    column->addWidget(m_sheet);
    // Takes up the spare height, so a short sheet stays at the top.
    column->addStretch(1);
    setWidget(content);

    // Without a store nothing is connected, and the refresh() below shows the empty state.
    if (FestivalStore *store = m_stores.festivalStore) {
        connect(store, &FestivalStore::projectsChanged, this, &ArtistPanel::refresh);
        connect(store, &FestivalStore::selectedProjectIDChanged, this, &ArtistPanel::refresh);
    }
    applyTones(this);
    refresh();
}

ArtistPanel::~ArtistPanel() = default;

QWidget *ArtistPanel::makeEmptyState()
{
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("emptyState"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(0, 60, 0, 0);
    column->setSpacing(10);
    auto *symbol = new SymbolLabel(QStringLiteral("music.mic"), secondaryTextColor(this), 40);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto *title = new QLabel(tr("Aucun artiste sélectionné"));
    title->setObjectName(QStringLiteral("emptyStateTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(systemFont(17, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    return empty;
}

// Builds the sections in the order they appear, top to bottom. The store may be null here: it is
// only passed on, and refresh() fills the sections only when a store has supplied an artist.
QWidget *ArtistPanel::makeSheet()
{
    FestivalStore *store = m_stores.festivalStore;
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("artistSheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    m_header = new ArtistHeader(store);
    column->addWidget(m_header);

    m_planningSection = new CollapsibleSection(m_expanded, QStringLiteral("PLANNING"), QStringLiteral("calendar"),
        KVXPalette::accentCyan(), QStringLiteral("PLANNING"));
    m_planningSection->setObjectName(QStringLiteral("planningSection"));
    m_planning = new ArtistPlanningSection(store);
    m_planningSection->body()->addWidget(m_planning);
    column->addWidget(m_planningSection);

    m_tabBar = new DepartmentTabBar;
    m_tabBar->setObjectName(QStringLiteral("departmentTabBar"));
    connect(m_tabBar, &DepartmentTabBar::selectionRequested, this, &ArtistPanel::setSelectedDepartmentTab);
    column->addWidget(m_tabBar);

    m_videoSection = new CollapsibleSection(m_expanded, QStringLiteral("VIDÉO"), QStringLiteral("video.fill"),
        KVXPalette::accentBlue(), QStringLiteral("VIDÉO"));
    m_videoSection->setObjectName(QStringLiteral("videoSection"));
    m_videoSection->header()->addWidget(makeAddRequestButton());
    m_video = new ArtistVideoSection(store, m_expanded, m_options);
    m_videoSection->body()->addWidget(m_video);
    column->addWidget(m_videoSection);

    // The video wording is just the starting value; refresh() sets the title and key for the
    // department shown.
    m_contactSection = new CollapsibleSection(m_expanded, QStringLiteral("CONTACT VIDÉO"),
        QStringLiteral("person.crop.circle"), KVXPalette::accentBlue(), QStringLiteral("CONTACT VIDÉO"));
    m_contactSection->setObjectName(QStringLiteral("contactSection"));
    m_contact = new ArtistContactSection(store);
    m_contactSection->body()->addWidget(m_contact);
    column->addWidget(m_contactSection);

    m_documents = new ArtistDocumentsSection(store);
    column->addWidget(m_documents);

    m_notesSection = new CollapsibleSection(m_expanded, QStringLiteral("NOTES"), QStringLiteral("note.text"),
        secondaryTextColor(this), QStringLiteral("NOTES"));
    m_notesSection->setObjectName(QStringLiteral("notesSection"));
    m_notesEditor = new NotesEditor(110);
    m_notesEditor->setObjectName(QStringLiteral("notesEditor"));
    m_notesEditor->setFont(systemFont(12));
    m_notesSection->body()->addWidget(m_notesEditor);
    // The members are read when an edit arrives, so the text goes to the artist and department
    // shown then and not to those present at construction.
    connect(m_notesEditor, &NotesEditor::edited, this, [this](const QString &text) {
        if (m_shownArtist && m_stores.festivalStore)
            writeDepartmentNotes(*m_stores.festivalStore, *m_shownArtist, m_selectedDepartmentTab, text);
    });
    column->addWidget(m_notesSection);
    return sheet;
}

// The button is returned without a parent and gets one from the header layout it is added to. The
// menu belongs to the button and goes with it.
QToolButton *ArtistPanel::makeAddRequestButton()
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("addRequestButton"));
    button->setAutoRaise(true);
    // A click opens the menu directly, as the button has no action of its own; the style sheet
    // below hides the arrow that would announce the menu.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setIcon(QIcon::fromTheme(themeIconName(QStringLiteral("plus.circle.fill"))));
    button->setText(QStringLiteral("+"));
    button->setToolTip(tr("Ajouter un élément"));
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    auto *menu = new QMenu(button);
    // Adds one menu entry: the title is what the menu shows, the entry is the text appended to the
    // artist's list. The field and entry are copied into the handler because the parameters are
    // gone when it runs, and the artist is looked up at that moment.
    const auto add
        = [this, menu](const QString &symbol, const QString &title, ArtistStringListField field, const QString &entry) {
              QAction *action = menu->addAction(QIcon::fromTheme(themeIconName(symbol)), title);
              connect(action, &QAction::triggered, this, [this, field, entry] {
                  if (m_shownArtist && m_stores.festivalStore)
                      appendCustomItem(*m_stores.festivalStore, *m_shownArtist, field, entry);
              });
          };
    add(QStringLiteral("rectangle.grid.3x2"), tr("Ajouter un écran LED"), ArtistStringListField::customVideoItems,
        QStringLiteral("ÉCRAN LED"));
    add(QStringLiteral("plus.bubble"), tr("Ajouter une demande vidéo"), ArtistStringListField::customVideoItems,
        QStringLiteral("DEMANDE COMPLÉMENTAIRE"));
    menu->addSeparator();
    add(QStringLiteral("cable.connector"), tr("Ajouter un signal"), ArtistStringListField::customSignalItems,
        QStringLiteral("NOUVEAU SIGNAL"));
    // Stores the same text as the video request above; only the list it goes to differs.
    add(QStringLiteral("plus.bubble"), tr("Ajouter une demande signal"), ArtistStringListField::customSignalItems,
        QStringLiteral("DEMANDE COMPLÉMENTAIRE"));
    button->setMenu(menu);
    return button;
}

// An unchanged id needs no work here, since changes to the artist's data arrive through the
// store's signals.
void ArtistPanel::setArtistID(const std::optional<QUuid> &artistID)
{
    if (artistID == m_artistID)
        return;
    m_artistID = artistID;
    refresh();
}

void ArtistPanel::setSelectedDepartmentTab(const QString &key)
{
    if (key == m_selectedDepartmentTab)
        return;
    m_selectedDepartmentTab = key;
    // While refresh() is setting up the tab bar, a selection it reports is only stored; refreshing
    // again would nest inside the running call.
    if (!m_refreshing)
        refresh();
}

void ArtistPanel::leaveFocus()
{
    // Typing must not go on into the next artist's field.
    QWidget *focused = QApplication::focusWidget();
    // Focus held by a widget outside the panel is left alone.
    if (focused && isAncestorOf(focused))
        focused->clearFocus();
}

// Rereads the artist from the store and fills the sheet, in an order that matters: focus, shown
// artist, department, then the sections that depend on them.
void ArtistPanel::refresh()
{
    FestivalStore *store = m_stores.festivalStore;
    const std::optional<Artist> artist = store ? store->artistWithID(m_artistID) : std::nullopt;
    // Focus is dropped when the artist is gone, is the first one shown or has another id; a
    // refresh of the same artist leaves the user typing. It happens before m_shownArtist changes,
    // so whatever a field does on losing focus still finds the previous artist there.
    if (!artist || !m_shownArtist || m_shownArtist->id != artist->id)
        leaveFocus();
    m_shownArtist = artist;
    m_emptyState->setVisible(!artist);
    m_sheet->setVisible(artist.has_value());
    if (!artist)
        return;

    // Covers the calls that fill the tab bar, which could report a selection back to
    // setSelectedDepartmentTab().
    m_refreshing = true;
    const DepartmentModules modules = store->currentProject().profile.departmentModules;
    const QList<DepartmentTab> tabs = departmentTabs(modules);
    // A department whose module went away leaves its tab: back to video.
    m_selectedDepartmentTab = shownDepartmentKey(modules, m_selectedDepartmentTab);
    // With fewer than two departments there is nothing to choose, so the bar is hidden.
    m_tabBar->setVisible(tabs.size() >= 2);
    m_tabBar->setTabs(tabs);
    m_tabBar->setSelection(m_selectedDepartmentTab);
    m_refreshing = false;

    // Taken after the key has been settled above, so the sections below all work with one
    // department that has a tab to show.
    const QString department = m_selectedDepartmentTab;
    const DepartmentTab tab = departmentTabForKey(modules, department);

    m_header->refresh(*artist);
    m_planning->refresh(*artist);
    // Only the video department shows this section, but its content is refreshed while hidden too.
    m_videoSection->setVisible(department == QLatin1String(kVideoDepartmentKey));
    m_video->refresh(*artist);

    const QString contactTitle = contactSectionTitle(modules, department);
    // The title doubles as the section's key, so both change together when the department does.
    m_contactSection->setKey(contactTitle);
    m_contactSection->setTitle(contactTitle);
    m_contactSection->setSymbolTint(tab.color);
    m_contact->refresh(*artist, department);

    // setTarget() must come first, since refresh() lists the documents of the current target. For
    // a new target it has already refreshed, and the second call finds the same ids and keeps the
    // rows; for the same target that second call is the one that picks up changes.
    m_documents->setTarget(artist->id, department);
    m_documents->refresh();

    const QString notesTitle = notesSectionTitle(modules, department);
    m_notesSection->setKey(notesTitle);
    m_notesSection->setTitle(notesTitle);
    // Reads the notes under the same department key that the editor's handler writes to.
    m_notesEditor->setTextInPlace(readDepartmentNotes(*store, *artist, department));
}

// The name's colour is resolved against the palette's text colour when the header is refreshed, so
// a palette change needs that step again; the last shown artist is enough for it, with no new read
// of the artist by id.
void ArtistPanel::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyTones(this);
        if (m_shownArtist)
            m_header->refresh(*m_shownArtist);
    }
}

} // namespace scenovo
