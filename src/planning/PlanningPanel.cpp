/*
 * Shows the planning of the selected day and stage, and turns clicks, toolbar items and keys into
 * selection changes or store edits. Store signals lead to refresh, which rebuilds the sorted list,
 * the table and the pickers. Selection commands follow one path: take a snapshot with selection(),
 * change it, and hand it to applySelection. The selected set and anchor belong to this panel,
 * while the current artist lives in the shared binding. Day and stage choices are written to the
 * store's profile and are shown again through refresh.
 */
#include "planning/PlanningPanel.h"

#include "planning/PlanningColumns.h"
#include "planning/PlanningImportCommands.h"
#include "planning/PlanningLabels.h"
#include "planning/PlanningOrder.h"
#include "planning/PlanningRecapCommands.h"
#include "planning/PlanningTable.h"
#include "planning/PlanningToolbar.h"
#include "store/FestivalStore.h"
#include "ui/InPlaceText.h"
#include "ui/SelectedArtistBinding.h"
#include "ui/ShowColorsStore.h"
#include "ui/TextStyles.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace scenovo {

namespace {

// Where a key edits text, the panel's keys must not act.
bool isTextInput(const QWidget *widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    // The pickers here are not made editable, so the panel's keys still work while one of them has
    // the focus.
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    // A text edit's viewport holds the focus on behalf of its edit.
    return widget->parentWidget() && qobject_cast<const QAbstractScrollArea *>(widget->parentWidget())
        && isTextInput(widget->parentWidget());
}

// Keeps the list's order, which the range selections depend on.
QList<QUuid> idsOf(const QList<Artist> &artists)
{
    QList<QUuid> ids;
    ids.reserve(artists.size());
    for (const Artist &artist : artists)
        ids.append(artist.id);
    return ids;
}

} // namespace

PlanningPanel::PlanningPanel(const AppStores &stores, SelectedArtistBinding &selectedArtist, QWidget *parent)
    : KVXPanel(parent)
    , m_stores(stores)
    , m_selectedArtist(selectedArtist)
    , m_columns(new PlanningColumns(this))
{
    setObjectName(QStringLiteral("planningPanel"));
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);
    // makeHeading creates the title, pickers and toolbar, so it must run before applyColors and
    // the connections below use them.
    stack->addWidget(makeHeading());
    m_table = new PlanningTable(*m_columns, m_stores.showColors, content);
    stack->addWidget(m_table, 1);
    setContent(content);
    applyColors();

    PlanningToolbar *bar = m_toolbar;
    connect(bar, &PlanningToolbar::importExcelRequested, this, &PlanningPanel::importExcelRequested);
    connect(bar, &PlanningToolbar::importGoogleSheetRequested, this, &PlanningPanel::importGoogleSheetRequested);
    connect(bar, &PlanningToolbar::importPDFRequested, this, &PlanningPanel::importPDFRequested);
    connect(bar, &PlanningToolbar::importHelpRequested, this, &PlanningPanel::importHelpRequested);
    connect(bar, &PlanningToolbar::exportSelectionRequested, this, &PlanningPanel::exportSelectionRequested);
    connect(bar, &PlanningToolbar::exportCurrentDayRequested, this, &PlanningPanel::exportCurrentDayRequested);
    connect(bar, &PlanningToolbar::exportAllRequestsRequested, this, &PlanningPanel::exportAllRequestsRequested);
    connect(bar, &PlanningToolbar::shareCurrentDayRequested, this, &PlanningPanel::shareCurrentDayRequested);
    connect(bar, &PlanningToolbar::shareAllRequestsRequested, this, &PlanningPanel::shareAllRequestsRequested);
    connect(bar, &PlanningToolbar::addArtistRequested, this, &PlanningPanel::addArtistToDay);
    connect(bar, &PlanningToolbar::deleteRequested, this, &PlanningPanel::deleteSelectedArtists);
    if (m_stores.festivalStore)
        new PlanningRecapCommands(*this, *m_stores.festivalStore);

    // activated fires on a user's choice, not on setCurrentIndex, so a refresh of the pickers does
    // not write back to the store.
    connect(m_dayPicker, &QComboBox::activated, this, &PlanningPanel::pickDay);
    connect(m_stagePicker, &QComboBox::activated, this, &PlanningPanel::pickStage);
    connect(m_table->listView(), &PlanningListView::rowClicked, this, &PlanningPanel::handleRowClick);
    connect(m_table->listView(), &PlanningListView::rowMenuRequested, this, &PlanningPanel::openRowMenu);
    connect(&m_selectedArtist, &SelectedArtistBinding::changed, this, &PlanningPanel::refreshSelectionViews);
    if (FestivalStore *store = m_stores.festivalStore) {
        connect(store, &FestivalStore::projectsChanged, this, &PlanningPanel::refresh);
        connect(store, &FestivalStore::selectedProjectIDChanged, this, &PlanningPanel::refresh);
    }
    if (ShowColorsStore *colors = m_stores.showColors) {
        // Row colours are only painted, so a repaint of the viewport is enough and the list is not
        // rebuilt.
        connect(
            colors, &ShowColorsStore::colorsChanged, m_table->listView()->viewport(), qOverload<>(&QWidget::update));
    }
    // Installed on the application, the filter sees the events of every widget; eventFilter
    // narrows them down to the panel's own keys.
    qApp->installEventFilter(this);
    refresh();
    attachImportCommands(*this);
}

PlanningPanel::~PlanningPanel()
{
    // Taken off while the panel's members still exist, before the base class destroys the child
    // widgets.
    qApp->removeEventFilter(this);
}

QWidget *PlanningPanel::makeHeading()
{
    auto *heading = new QWidget;
    auto *stack = new QVBoxLayout(heading);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    m_title = new QLabel(tr("PLANNING DU JOUR"), heading);
    m_title->setObjectName(QStringLiteral("planningTitle"));
    m_title->setFont(systemFont(20, QFont::Bold));
    stack->addWidget(m_title);

    // Created without a parent; makePickerGroup gives each picker its owner.
    m_dayPicker = new QComboBox;
    m_dayPicker->setObjectName(QStringLiteral("dayPicker"));
    m_dayPicker->setAccessibleName(tr("Jour"));
    m_stagePicker = new QComboBox;
    m_stagePicker->setObjectName(QStringLiteral("stagePicker"));
    m_stagePicker->setAccessibleName(tr("Scène"));
    auto *pickers = new QHBoxLayout;
    pickers->setSpacing(12);
    pickers->addWidget(makePickerGroup(tr("JOUR"), m_dayPicker));
    pickers->addWidget(makePickerGroup(tr("SCÈNE"), m_stagePicker));
    pickers->addStretch(1);
    stack->addLayout(pickers);

    m_toolbar = new PlanningToolbar(heading);
    stack->addWidget(m_toolbar);
    return heading;
}

QWidget *PlanningPanel::makePickerGroup(const QString &caption, QComboBox *picker)
{
    auto *group = new QWidget;
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *label = new QLabel(caption, group);
    label->setFont(systemFont(11, QFont::Bold));
    // Kept so that applyColors can recolour the captions when the palette changes.
    m_captions.append(label);
    row->addWidget(label);
    picker->setParent(group);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(picker);
    return group;
}

QToolButton *PlanningPanel::importButton() const
{
    return m_toolbar->importButton();
}

std::optional<QPointF> PlanningPanel::importerAnchor() const
{
    const QToolButton *button = importButton();
    // Tests visibility relative to the panel, so an anchor can be given even before the panel
    // itself is on screen.
    if (!button->isVisibleTo(this))
        return std::nullopt;
    // The bottom centre in the button's own coordinates, then mapped to the panel: a button 40
    // wide and 24 high starts from (20, 24).
    return QPointF(button->mapTo(this, QPoint(button->width() / 2, button->height())));
}

QToolButton *PlanningPanel::importHelpButton() const
{
    return m_toolbar->importHelpButton();
}

QPushButton *PlanningPanel::deleteButton() const
{
    return m_toolbar->deleteButton();
}

// A copy to work on: changing it has no effect on the panel until applySelection takes it back.
PlanningSelection PlanningPanel::selection() const
{
    return {m_selectedArtistIDs, m_selectionAnchorID, m_selectedArtist.artistID()};
}

void PlanningPanel::applySelection(const PlanningSelection &selection)
{
    // The set and anchor are stored before the binding is written, because its changed signal runs
    // refreshSelectionViews, which reads the set.
    m_selectedArtistIDs = selection.selectedArtistIDs;
    m_selectionAnchorID = selection.selectionAnchorID;
    m_selectedArtist.setArtistID(selection.selectedArtistID);
    // Called directly as well, since the set can change while the current artist stays the same.
    refreshSelectionViews();
    Q_EMIT selectionChanged();
}

void PlanningPanel::selectOnly(const std::optional<QUuid> &artistID)
{
    PlanningSelection next = selection();
    next.selectOnly(artistID);
    applySelection(next);
}

void PlanningPanel::handleRowClick(const QUuid &artistID, Qt::KeyboardModifiers modifiers)
{
    PlanningSelection next = selection();
    // The IDs go in as listed on screen, so a range covers the rows the user sees between two
    // clicks.
    next.handleRowClick(idsOf(m_sorted), artistID, modifiers);
    applySelection(next);
}

void PlanningPanel::selectAllVisible()
{
    PlanningSelection next = selection();
    next.selectAllVisible(idsOf(m_sorted));
    applySelection(next);
}

void PlanningPanel::extendSelection(int offset)
{
    PlanningSelection next = selection();
    // The offset counts rows in planning order: -1 is one row up, +1 one row down.
    next.extendSelection(idsOf(m_sorted), offset);
    applySelection(next);
}

void PlanningPanel::deleteSelectedArtists()
{
    if (!m_stores.festivalStore)
        return;
    PlanningSelection next = selection();
    // The selection is applied only when the call reports true; otherwise it stays as it was and
    // selectionChanged is not emitted.
    if (next.deleteSelectedArtists(*m_stores.festivalStore))
        applySelection(next);
}

void PlanningPanel::duplicateFromRow(const QUuid &artistID)
{
    if (!m_stores.festivalStore)
        return;
    PlanningSelection next = selection();
    next.duplicateFromRow(*m_stores.festivalStore, artistID);
    applySelection(next);
}

void PlanningPanel::deleteFromRow(const QUuid &artistID)
{
    if (!m_stores.festivalStore)
        return;
    PlanningSelection next = selection();
    // Works from the row's ID, which need not be in the selected set; the snapshot brings back
    // whatever selection results.
    next.deleteFromRow(*m_stores.festivalStore, artistID);
    applySelection(next);
}

void PlanningPanel::addArtistToDay(const QUuid &dayID)
{
    if (!m_stores.festivalStore)
        return;
    PlanningSelection next = selection();
    next.addArtistToDay(*m_stores.festivalStore, dayID);
    applySelection(next);
}

QMenu *PlanningPanel::openRowMenu(const QUuid &artistID, const QPoint &globalPosition)
{
    // Only one row menu stays open per panel.
    if (m_rowMenu)
        m_rowMenu->close();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("planningRowMenu"));
    // The menu is destroyed once closed. m_rowMenu is a QPointer, so it then reads as null instead
    // of dangling.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *select = menu->addAction(QIcon::fromTheme(QStringLiteral("object-select")), tr("Sélectionner"));
    select->setObjectName(QStringLiteral("rowSelectAction"));
    // The ID is captured by value: the action still means this artist if a refresh reorders the
    // rows while the menu is open.
    connect(select, &QAction::triggered, this, [this, artistID] { selectOnly(artistID); });
    QAction *duplicate = menu->addAction(QIcon::fromTheme(QStringLiteral("edit-copy")), tr("Dupliquer"));
    duplicate->setObjectName(QStringLiteral("rowDuplicateAction"));
    connect(duplicate, &QAction::triggered, this, [this, artistID] { duplicateFromRow(artistID); });
    menu->addSeparator();
    QAction *remove = menu->addAction(QIcon::fromTheme(QStringLiteral("edit-delete")), tr("Supprimer"));
    remove->setObjectName(QStringLiteral("rowDeleteAction"));
    connect(remove, &QAction::triggered, this, [this, artistID] { deleteFromRow(artistID); });
    m_rowMenu = menu;
    // popup returns at once, unlike exec, so the caller receives the menu while it is open.
    menu->popup(globalPosition);
    return menu;
}

QMenu *PlanningPanel::rowMenu() const
{
    return m_rowMenu;
}

void PlanningPanel::refresh()
{
    FestivalStore *store = m_stores.festivalStore;
    if (!store)
        return;
    // Every keystroke of an editor lands here: the visible artists are
    // gathered once, into a list sized up front.
    const FestivalProject project = store->currentProject();
    QList<Artist> visible;
    visible.reserve(project.artists.size());
    store->forEachVisibleArtist([&visible](const Artist &artist) { visible.append(artist); });
    // The namespace is needed because the panel's own sortedArtists() hides the free function.
    m_sorted = scenovo::sortedArtists(std::move(visible));
    m_table->setArtists(m_sorted);
    refreshPickers(project);
    m_toolbar->setDays(project.profile.days);
    // Comes last, so the selection is put on the new rows and the delete button's state is worked
    // out afresh.
    refreshSelectionViews();
}

// Returns a reference to the cached list, which the next call may replace; use it at once rather
// than keep it.
const QStringList &PlanningPanel::availableStages(const FestivalProject &project)
{
    // The store's list folds the stage of every artist of the day; it is
    // asked again only when a stage, an artist's day, the selected day or the
    // festival's own stages changed, never for a note.
    const QList<Artist> &artists = project.artists;
    // m_stagesFrom is tested first: it is empty until the first call, and the size test reads
    // through it. Equal sizes also make the index loop below valid.
    bool same = m_stagesFrom && project.profile.selectedDayID == m_stagesDay && project.profile.stages == m_stagesOwn
        && artists.size() == m_stagesFrom->size();
    // The same data address means the same shared list, so the walk is skipped. Holding our copy
    // keeps that buffer alive, so its address cannot be reused by a different list.
    if (same && artists.constData() != m_stagesFrom->constData()) {
        for (qsizetype i = 0; same && i < artists.size(); ++i) {
            const Artist &now = artists.at(i);
            const Artist &before = m_stagesFrom->at(i);
            // After a note is edited the address differs, but each day and stage still match, so
            // the cached stages are kept.
            same = now.festivalDayID == before.festivalDayID && now.stage == before.stage;
        }
    }
    if (!same) {
        m_stages = m_stores.festivalStore->availableStages();
        m_stagesFrom = artists;
        m_stagesDay = project.profile.selectedDayID;
        m_stagesOwn = project.profile.stages;
    }
    return m_stages;
}

void PlanningPanel::refreshPickers(const FestivalProject &project)
{
    const FestivalProfile &profile = project.profile;

    QList<std::pair<QString, QVariant>> dayItems;
    for (const FestivalDay &day : profile.days)
        dayItems.append({day.name, day.id});
    // The all-stages entry comes first and carries the filter value itself as data, so pickStage
    // can store it like an ordinary stage.
    QList<std::pair<QString, QVariant>> stageItems = {{allStagesFilter(), allStagesFilter()}};
    for (const QString &stage : availableStages(project))
        stageItems.append({stage, stage});

    // Only a changed list is refilled, and never under the user's open popup:
    // the next refresh after it closes catches up.
    const auto fill = [](QComboBox *picker, const QList<std::pair<QString, QVariant>> &items) {
        bool same = picker->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i)
            same = picker->itemText(i) == items.at(i).first && picker->itemData(i) == items.at(i).second;
        if (same || picker->view()->isVisible())
            return;
        picker->clear();
        for (const auto &[text, value] : items)
            picker->addItem(text, value);
    };
    // Blocks the signals that clearing, filling and selecting would send, so no listener sees a
    // half-filled picker.
    const QSignalBlocker dayBlocker(m_dayPicker);
    const QSignalBlocker stageBlocker(m_stagePicker);
    fill(m_dayPicker, dayItems);
    fill(m_stagePicker, stageItems);
    // Set even when the list was not refilled, since the selected day may have changed alone. An
    // unknown ID gives -1, which leaves no day shown.
    m_dayPicker->setCurrentIndex(profile.selectedDayID ? m_dayPicker->findData(*profile.selectedDayID) : -1);
    m_stagePicker->setCurrentIndex(m_stagePicker->findData(profile.selectedStage));
}

void PlanningPanel::refreshSelectionViews()
{
    m_table->setSelectedIDs(m_selectedArtistIDs);
    // The current artist alone is enough to enable deletion, even with an empty set. The label
    // counts only the set: three selected give "Supprimer (3)", none gives plain "Supprimer".
    const bool hasSelection = !m_selectedArtistIDs.isEmpty() || m_selectedArtist.artistID().has_value();
    m_toolbar->setDeleteState(deleteButtonLabel(m_selectedArtistIDs.size()), hasSelection);
}

void PlanningPanel::pickDay(int index)
{
    FestivalStore *store = m_stores.festivalStore;
    const QUuid dayID = m_dayPicker->itemData(index).toUuid();
    // An index without an item yields a null ID, so this test also covers -1.
    if (!store || dayID.isNull())
        return;
    FestivalProfile profile = store->currentProject().profile;
    profile.selectedDayID = dayID;
    // The stage is reset together with the day, as the new day may have no artist on the old stage
    // and would then look empty. Both go out in one store update.
    profile.selectedStage = allStagesFilter();
    store->updateCurrentProfile(profile);
}

void PlanningPanel::pickStage(int index)
{
    FestivalStore *store = m_stores.festivalStore;
    // A negative index has no data and would otherwise store an empty stage name.
    if (!store || index < 0)
        return;
    FestivalProfile profile = store->currentProject().profile;
    profile.selectedStage = m_stagePicker->itemData(index).toString();
    store->updateCurrentProfile(profile);
}

bool PlanningPanel::runKeyCommand(const QKeyEvent *event, bool run)
{
    // Dropping the keypad flag lets the keypad's Delete match. The other modifiers are compared
    // exactly, so Ctrl+Shift+A is not taken for Ctrl+A.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    std::function<void()> command;
    if (modifiers == Qt::ControlModifier && key == Qt::Key_A)
        command = [this] { selectAllVisible(); };
    else if (modifiers == Qt::NoModifier && (key == Qt::Key_Backspace || key == Qt::Key_Delete))
        command = [this] { deleteSelectedArtists(); };
    else if (modifiers == Qt::ControlModifier && key == Qt::Key_Backspace)
        command = [this] {
            // Goes through the button, so the shortcut obeys its enabled state and follows the
            // same signal path as a mouse click.
            if (deleteButton()->isEnabled())
                deleteButton()->click();
        };
    else if (modifiers == Qt::ShiftModifier && key == Qt::Key_Up)
        command = [this] { extendSelection(-1); };
    else if (modifiers == Qt::ShiftModifier && key == Qt::Key_Down)
        command = [this] { extendSelection(+1); };
    if (!command)
        return false;
    // With run false the method only tells whether the key is a command, which is what the
    // shortcut override needs; nothing is executed.
    if (run)
        command();
    return true;
}

bool PlanningPanel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Key events also pass through objects that are not widgets. isAncestorOf stays within one
    // window, so keys in an open menu or picker popup are left alone.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    // The focus widget is tested too: a key that a text field ignores is offered to its parents,
    // where the watched widget is no longer the field.
    if (isTextInput(widget) || isTextInput(QApplication::focusWidget()))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The override claims the key before a window shortcut can; the press runs it.
    if (!runKeyCommand(key, type == QEvent::KeyPress))
        return false;
    // Accepting answers the override, and returning true keeps the widget itself, such as the
    // table, from handling the key as well.
    key->accept();
    return true;
}

void PlanningPanel::changeEvent(QEvent *event)
{
    KVXPanel::changeEvent(event);
    // The text colours are set explicitly on the labels, so they have to be set again when the
    // palette changes.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void PlanningPanel::applyColors()
{
    setTextColor(m_title, primaryTextColor(this));
    for (QLabel *caption : std::as_const(m_captions))
        setTextColor(caption, secondaryTextColor(this));
}

} // namespace scenovo
