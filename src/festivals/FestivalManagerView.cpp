/*
 * Lists the festivals in a sidebar and edits the current one in a scrolling detail pane. Data runs
 * in a loop: a handler copies the current profile, changes the copy and hands it to the store,
 * whose signals call refresh() to fill the widgets again. Refills must not pass for user edits, so
 * the handlers listen to signals that setters do not fire, or the refill runs under a blocker.
 * Rows are rebuilt when their ids, count or documents change and otherwise updated in place, so a
 * field keeps its focus during typing. Deleting a festival waits in m_pendingDeletion for a
 * dialog's answer.
 */
#include "festivals/FestivalManagerView.h"

#include "festivals/FestivalDocumentThumbnail.h"
#include "festivals/LogoPreparation.h"
#include "platform/ReferenceDate.h"
#include "platform/StrictInteger.h"
#include "store/FestivalStore.h"
#include "ui/CaptionLabel.h"
#include "ui/InPlaceText.h"
#include "ui/KVXPalette.h"
#include "ui/MessageAlert.h"
#include "ui/ProfileHelpers.h"
#include "ui/TextStyles.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace scenovo {

namespace {

QLabel *sectionHeader(const QString &title, const QColor &color)
{
    auto *label = new QLabel(title);
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(13, QFont::Bold));
    // The colour goes into the style sheet by its "#rrggbb" name.
    label->setStyleSheet(QStringLiteral("border-left: 4px solid %1; padding-left: 6px;").arg(color.name()));
    return label;
}

void clearLayout(QLayout *layout)
{
    // A row's own button may be the one whose click led here: its widget
    // leaves the window at once and is deleted once the click has returned.
    while (QLayoutItem *item = layout->takeAt(0)) {
        QWidget *widget = item->widget();
        // Deleting the item frees the layout's record of the row and leaves the widget alive, so
        // the widget pointer has to be taken first and disposed of separately.
        delete item;
        if (widget) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
    }
}

// Only a local regular file, after links are followed: a pipe would hang the
// window and a device could fill the disk.
std::optional<QString> localRegularFile(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    // isFile() judges the target of a link and is false for a missing path or a folder, so these
    // give no path either.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

// Decides whether openFestivalDocument() passes on the file or its folder. One sign is enough: the
// type found from the content, the type found from the name, or the execute permission.
bool mayRunWhenOpened(const QString &path)
{
    static const QStringList runnable {QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-executable"), QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"), QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-msdownload"), QStringLiteral("application/x-elf")};
    // Content and name are asked separately because they can disagree: a shell script named
    // "plan.pdf" is found by its content, and a ".desktop" name counts whatever the content looks
    // like.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    const QMimeType byName = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // inherits() also accepts subtypes, so a type derived from a listed one counts without being
    // listed itself.
    for (const QMimeType &candidate : {type, byName}) {
        for (const QString &name : runnable)
            if (candidate.inherits(name))
                return true;
        if (candidate.inherits(QStringLiteral("application/x-executable")))
            return true;
    }
    // An ordinary document that carries the execute permission counts too, and its folder is
    // opened instead.
    return QFileInfo(path).isExecutable();
}

} // namespace

// A rectangle that takes dropped file URLs and lights up while a drag hovers.
class DropArea : public QFrame
{
public:
    // Receives the dropped URLs and tells whether it took them; while it is empty, drops are
    // refused.
    std::function<bool(const QList<QUrl> &)> onDrop;
    // Mirrors the highlight, so the state can be read without looking at the style sheet.
    bool isDropTarget = false;

    explicit DropArea(QWidget *parent = nullptr)
        : QFrame(parent)
    {
        setAcceptDrops(true);
        setFrameShape(QFrame::StyledPanel);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // A drag without URLs is left unaccepted, and Qt then sends this widget no drop for it.
        if (!event->mimeData()->hasUrls())
            return;
        setHighlight(true);
        event->acceptProposedAction();
    }
    void dragLeaveEvent(QDragLeaveEvent *) override { setHighlight(false); }
    void dropEvent(QDropEvent *event) override
    {
        // A drop is not followed by a leave event, so the highlight has to be taken off here,
        // before the handler runs.
        setHighlight(false);
        // The action is accepted only after the handler agrees; otherwise the source of the drag
        // is told that nothing was taken.
        if (onDrop && onDrop(event->mimeData()->urls()))
            event->acceptProposedAction();
    }

private:
    void setHighlight(bool on)
    {
        isDropTarget = on;
        // An empty style sheet brings back the panel frame set in the constructor.
        setStyleSheet(on ? QStringLiteral("QFrame { border: 2px solid %1; border-radius: 10px; }")
                               .arg(KVXPalette::accentBlue().name())
                         : QString());
    }
};

// The festival or provider logo: header with its show switch, the drop zone
// with a preview, and the buttons row.
class LogoSectionView : public QWidget
{
public:
    QCheckBox *showSwitch = nullptr;
    DropArea *zone = nullptr;
    QLabel *preview = nullptr;
    QLabel *prompt = nullptr;
    QPushButton *chooseButton = nullptr;
    QPushButton *removeButton = nullptr;
    // shownData and hadData remember what display() last drew, so that a refresh with the same
    // logo costs no decoding.
    QByteArray shownData;
    bool hadData = false;

    LogoSectionView(const QString &title, const QString &dropPrompt, QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        auto *header = new QHBoxLayout;
        header->addWidget(sectionHeader(title, KVXPalette::accentOrange()));
        header->addStretch();
        showSwitch = new QCheckBox(tr("Afficher le logo"));
        header->addWidget(showSwitch);
        layout->addLayout(header);
        zone = new DropArea;
        zone->setMinimumHeight(210);
        auto *zoneLayout = new QVBoxLayout(zone);
        preview = new QLabel;
        preview->setAlignment(Qt::AlignCenter);
        prompt = new QLabel;
        prompt->setAlignment(Qt::AlignCenter);
        prompt->setTextFormat(Qt::PlainText);
        m_dropPrompt = dropPrompt;
        zoneLayout->addWidget(preview);
        zoneLayout->addWidget(prompt);
        layout->addWidget(zone);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        chooseButton = new QPushButton(tr("Choisir un logo"));
        removeButton = new QPushButton(tr("Supprimer"));
        buttons->addWidget(chooseButton);
        buttons->addWidget(removeButton);
        buttons->addStretch();
        auto *hints = new QVBoxLayout;
        hints->setSpacing(2);
        hints->addWidget(new CaptionLabel(QStringLiteral("PNG, JPG, HEIC, TIFF, GIF, BMP…")), 0, Qt::AlignRight);
        hints->addWidget(
            new CaptionLabel(tr("Résolution idéale : 1000 × 1000 px, fond transparent")), 0, Qt::AlignRight);
        buttons->addLayout(hints);
        layout->addLayout(buttons);
    }

    // Runs at every refresh of the detail, including each typed letter elsewhere in the pane. The
    // switch and the remove button are set each time, while the picture is touched only when the
    // data differs from what was last drawn.
    void display(const std::optional<QByteArray> &data, bool use)
    {
        {
            const QSignalBlocker blocker(showSwitch);
            // A logo flag without bytes shows as unchecked; the stored flag itself is not changed.
            showSwitch->setChecked(use && data.has_value());
        }
        showSwitch->setEnabled(data.has_value());
        removeButton->setVisible(data.has_value());
        // Presence is compared as well as the bytes, because absent data and present but empty
        // data both give an empty shownData.
        if (hadData == data.has_value() && shownData == data.value_or(QByteArray()))
            return;
        hadData = data.has_value();
        shownData = data.value_or(QByteArray());
        QPixmap pixmap;
        // Bytes that do not decode leave the pixmap null, and the code below then treats them like
        // a missing picture. A 1000 x 500 logo is drawn at 300 x 150: the height reaches its limit
        // first.
        if (data && pixmap.loadFromData(*data))
            preview->setPixmap(pixmap.scaled(360, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            preview->clear();
        preview->setVisible(!pixmap.isNull());
        prompt->setText(!pixmap.isNull()
                ? tr("Glissez une autre image ici pour remplacer le logo")
                : m_dropPrompt + QLatin1Char('\n') + tr("ou utilisez le bouton « Choisir un logo »"));
        zone->setFrameShadow(data ? QFrame::Plain : QFrame::Sunken);
    }

private:
    QString m_dropPrompt;
};

// One group of festival documents: header with count and "Ajouter", then the
// rows or the empty drop zone.
class FestivalDocumentGroupView : public QWidget
{
public:
    FestivalDocumentCategory category;
    QLabel *badge = nullptr;
    QPushButton *addButton = nullptr;
    DropArea *zone = nullptr;
    QLabel *emptyPrompt = nullptr;
    QVBoxLayout *rows = nullptr;
    // The documents behind the present rows; refreshDetail() compares them with the store's list
    // to decide on a rebuild.
    QList<ArtistDocument> shown;
    // Needed because shown starts empty: without it, a first refresh with no documents could not
    // be told from one already drawn.
    bool built = false;

    FestivalDocumentGroupView(FestivalDocumentCategory group, const QString &title, QWidget *parent)
        : QWidget(parent)
        , category(group)
    {
        // The name is derived from the category's folder word, so the groups can be told apart by
        // object name.
        setObjectName(QStringLiteral("documents-") + festivalDocumentFolderWord(group));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto *header = new QHBoxLayout;
        auto *titleLabel = new QLabel(title);
        titleLabel->setFont(systemFont(12, QFont::DemiBold));
        header->addWidget(titleLabel);
        badge = new QLabel(QStringLiteral("0"));
        badge->setObjectName(QStringLiteral("badge"));
        badge->setFont(monospacedFont(11, QFont::Bold));
        badge->setStyleSheet(QStringLiteral("color: %1;").arg(KVXPalette::accentCyan().name()));
        header->addWidget(badge);
        header->addStretch();
        addButton = new QPushButton(tr("Ajouter"));
        header->addWidget(addButton);
        layout->addLayout(header);
        zone = new DropArea;
        auto *zoneLayout = new QVBoxLayout(zone);
        zoneLayout->setContentsMargins(6, 6, 6, 6);
        zoneLayout->setSpacing(6);
        emptyPrompt = new CaptionLabel(tr("Glissez un fichier ici, ou cliquez sur Ajouter"));
        emptyPrompt->setAlignment(Qt::AlignCenter);
        zoneLayout->addWidget(emptyPrompt);
        rows = new QVBoxLayout;
        rows->setSpacing(6);
        zoneLayout->addLayout(rows);
        layout->addWidget(zone);
    }
};

// Builds both panes before connecting to the store, because refresh() writes to widgets that
// buildSidebar() and buildDetail() create. Without a store nothing is connected and refresh()
// returns at once, leaving the pane unfilled.
FestivalManagerView::FestivalManagerView(const AppStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_store(stores.festivalStore)
    , m_opener([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("festivalManager"));
    setMinimumSize(980, 680);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal);
    auto *sidebarColumn = new QWidget;
    buildSidebar(sidebarColumn);
    auto *scroll = new QScrollArea;
    buildDetail(scroll);
    m_splitter->addWidget(sidebarColumn);
    m_splitter->addWidget(scroll);
    // Only the detail pane has a stretch factor, so it takes the extra width when the window
    // grows.
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_splitter);

    if (m_store) {
        connect(m_store, &FestivalStore::projectsChanged, this, &FestivalManagerView::refresh);
        connect(m_store, &FestivalStore::selectedProjectIDChanged, this, &FestivalManagerView::refresh);
        // The selection starts as the current project and has to be set before refresh(), which
        // copies it to the tree.
        m_selectedProjectIDs = {m_store->selectedProjectID()};
    }
    refresh();
}

FestivalManagerView::~FestivalManagerView() = default;

QString FestivalManagerView::inaccessibleFileMessage()
{
    return tr("Le fichier sélectionné n’est pas accessible.");
}

// ---------------------------------------------------------------- sidebar

void FestivalManagerView::buildSidebar(QWidget *column)
{
    auto *layout = new QVBoxLayout(column);
    auto *toolbar = new QHBoxLayout;
    m_newButton = new QPushButton(tr("Nouveau"));
    m_newButton->setObjectName(QStringLiteral("newFestival"));
    m_deleteButton = new QPushButton(tr("Supprimer"));
    m_deleteButton->setObjectName(QStringLiteral("deleteFestivals"));
    m_archiveButton = new QPushButton(tr("Archiver"));
    m_archiveButton->setObjectName(QStringLiteral("archiveFestivals"));
    m_archiveButton->setToolTip(tr("Archiver le(s) festival(aux) sélectionné(s) sans le(s) supprimer"));
    toolbar->addWidget(m_newButton);
    toolbar->addWidget(m_deleteButton);
    toolbar->addWidget(m_archiveButton);
    layout->addLayout(toolbar);
    connect(m_newButton, &QPushButton::clicked, this, &FestivalManagerView::createFestivalAndSelect);
    connect(m_deleteButton, &QPushButton::clicked, this, &FestivalManagerView::requestDeletionOfSelection);
    connect(m_archiveButton, &QPushButton::clicked, this, &FestivalManagerView::archiveSelection);
    // Only in the sidebar: in a text field of the detail Ctrl+Delete deletes a word.
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), column);
    // This context makes the shortcut work when the focus is in the sidebar column or one of its
    // children, and nowhere else.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &FestivalManagerView::requestDeletionOfSelection);

    auto *title = new QLabel(tr("Festivals"));
    title->setFont(systemFont(15, QFont::Bold));
    layout->addWidget(title);
    m_sidebar = new QTreeWidget;
    m_sidebar->setObjectName(QStringLiteral("festivalSidebar"));
    m_sidebar->setHeaderHidden(true);
    m_sidebar->setColumnCount(1);
    // Several festivals can be selected for archiving or deleting; the detail pane follows the
    // selection only when it holds exactly one.
    m_sidebar->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_sidebar->setRootIsDecorated(false);
    layout->addWidget(m_sidebar);
    connect(m_sidebar, &QTreeWidget::itemSelectionChanged, this, &FestivalManagerView::onSidebarSelectionChanged);
}

// Takes one of two paths. If the ids or their order changed, or nothing has been built yet, the
// tree is made anew; otherwise the names alone are corrected in place. Both end by copying
// m_selectedProjectIDs to the tree, which is the direction in which selection flows during a
// refresh.
void FestivalManagerView::refreshSidebar()
{
    const QList<FestivalProject> active = store().activeProjects();
    const QList<FestivalProject> archived = store().archivedProjects();
    QList<QUuid> activeIDs, archivedIDs;
    for (const FestivalProject &project : active)
        activeIDs.append(project.id);
    for (const FestivalProject &project : archived)
        archivedIDs.append(project.id);

    // Clearing the tree and selecting items would fire itemSelectionChanged, and
    // onSidebarSelectionChanged() would then take the half-built tree for the user's choice.
    const QSignalBlocker blocker(m_sidebar);
    if (activeIDs != m_shownActive || archivedIDs != m_shownArchived || !m_activeHeader) {
        m_sidebar->clear();
        // clear() has deleted the old items, so both header pointers must be replaced; this one
        // stays null when there are no archives.
        m_archivedHeader = nullptr;
        m_activeHeader = new QTreeWidgetItem(m_sidebar, {tr("Festivals actifs")});
        // Enabled but not selectable, so a header cannot enter the selection.
        m_activeHeader->setFlags(Qt::ItemIsEnabled);
        for (const FestivalProject &project : active) {
            auto *item = new QTreeWidgetItem(m_activeHeader, {project.profile.name});
            // The id is the link from a row back to its project; headers carry none.
            item->setData(0, Qt::UserRole, project.id);
        }
        if (!archived.isEmpty()) {
            m_archivedHeader = new QTreeWidgetItem(m_sidebar, {tr("Archives")});
            m_archivedHeader->setFlags(Qt::ItemIsEnabled);
            for (const FestivalProject &project : archived) {
                auto *item = new QTreeWidgetItem(m_archivedHeader);
                item->setData(0, Qt::UserRole, project.id);
                // Archived rows are not selectable; they carry their own buttons.
                item->setFlags(Qt::ItemIsEnabled);
                auto *row = new QWidget;
                auto *rowLayout = new QHBoxLayout(row);
                rowLayout->setContentsMargins(0, 0, 0, 0);
                auto *name = new QLabel(project.profile.name);
                name->setObjectName(QStringLiteral("archivedName"));
                name->setTextFormat(Qt::PlainText);
                rowLayout->addWidget(name);
                rowLayout->addStretch();
                auto *restore = new QPushButton(tr("Restaurer"));
                restore->setObjectName(QStringLiteral("restore"));
                restore->setFlat(true);
                auto *trash = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString());
                trash->setObjectName(QStringLiteral("deleteArchived"));
                trash->setFlat(true);
                trash->setToolTip(tr("Supprimer définitivement"));
                rowLayout->addWidget(restore);
                rowLayout->addWidget(trash);
                // The handlers keep the id rather than the project or the item, since both may be
                // gone by the time of the click.
                const QUuid id = project.id;
                // Queued: restoring rebuilds the list, this button included.
                connect(
                    restore, &QPushButton::clicked, this, [this, id] { restoreArchivedFestival(id); },
                    Qt::QueuedConnection);
                // This one needs no queue: it opens a dialog and returns, and the list changes
                // only after the answer.
                connect(trash, &QPushButton::clicked, this, [this, id] { requestArchivedDeletion(id); });
                // The tree takes ownership of the row widget.
                m_sidebar->setItemWidget(item, 0, row);
            }
        }
        m_sidebar->expandAll();
        m_shownActive = activeIDs;
        m_shownArchived = archivedIDs;
    } else {
        // Matching by position works because the ids were just found equal, in the same order, to
        // those the rows were built from.
        for (int i = 0; i < active.size(); ++i)
            if (m_activeHeader->child(i)->text(0) != active[i].profile.name)
                m_activeHeader->child(i)->setText(0, active[i].profile.name);
        // The header is null without archives, which ends the loop before it starts. The name is
        // the row's only QLabel, so findChild() cannot pick another.
        for (int i = 0; m_archivedHeader && i < archived.size(); ++i)
            if (auto *name = m_sidebar->itemWidget(m_archivedHeader->child(i), 0)->findChild<QLabel *>())
                if (name->text() != archived[i].profile.name)
                    name->setText(archived[i].profile.name);
    }
    for (int i = 0; i < m_activeHeader->childCount(); ++i) {
        QTreeWidgetItem *item = m_activeHeader->child(i);
        // The tree follows m_selectedProjectIDs, and not the other way round, so a rebuilt tree
        // gets its selection back.
        const bool selected = m_selectedProjectIDs.contains(item->data(0, Qt::UserRole).toUuid());
        if (item->isSelected() != selected)
            item->setSelected(selected);
    }
    // Done at every refresh because the answer depends on the selection and on whether the current
    // project is archived.
    m_archiveButton->setEnabled(isArchiveEnabled());
}

void FestivalManagerView::onSidebarSelectionChanged()
{
    QSet<QUuid> ids;
    for (QTreeWidgetItem *item : m_sidebar->selectedItems())
        if (item->data(0, Qt::UserRole).isValid())
            ids.insert(item->data(0, Qt::UserRole).toUuid());
    // The set is built from the whole selection, so deselecting everything arrives as an empty
    // set.
    setSelectedProjectIDs(ids);
}

// Makes a new selection the view's own and, when it holds a single id, also the store's current
// project. With none or several selected the current project stays, and the detail pane keeps
// showing it.
void FestivalManagerView::setSelectedProjectIDs(const QSet<QUuid> &ids)
{
    // Ends the round trip when the tree reports a selection that is already known.
    if (ids == m_selectedProjectIDs)
        return;
    // Stored before the store is told: its selection signal leads to refresh(), which would
    // otherwise put the old selection back into the tree.
    m_selectedProjectIDs = ids;
    if (ids.size() == 1)
        store().selectProject(*ids.begin());
    refreshSidebar();
}

// The projects that the sidebar's delete and archive act on. Fewer than two selected ids mean the
// current project, so the buttons still have a target with an empty selection; two or more mean
// exactly those.
QSet<QUuid> FestivalManagerView::targetSet() const
{
    if (m_selectedProjectIDs.size() < 2)
        return {store().selectedProjectID()};
    return m_selectedProjectIDs;
}

// Follows the same split as targetSet(): with fewer than two selected the target is the current
// project, and the button is off if that is already archived. A multiple selection leaves it on.
bool FestivalManagerView::isArchiveEnabled() const
{
    return !(m_selectedProjectIDs.size() < 2 && store().currentProject().profile.isArchived);
}

void FestivalManagerView::createFestivalAndSelect()
{
    const QUuid id = store().createProject();
    // The new id is known only once createProject() has returned, so a refresh that ran during the
    // call still drew the old selection; the refresh below draws the new one.
    m_selectedProjectIDs = {id};
    refreshSidebar();
}

// Keeps copies of the projects rather than their ids, because the dialog needs their names. An id
// that the store no longer has adds nothing, and an empty result opens no dialog.
void FestivalManagerView::requestDeletionOfSelection()
{
    const QSet<QUuid> targets = targetSet();
    m_pendingDeletion.clear();
    for (const FestivalProject &project : store().projects())
        if (targets.contains(project.id))
            m_pendingDeletion.append(project);
    showDeletionDialog();
}

void FestivalManagerView::archiveSelection()
{
    store().archiveProjects(targetSet());
}

// Runs when the dialog ends with its confirm button. The selection is emptied after the deletion,
// so no deleted id stays in it, and targetSet() then falls back to the store's current project.
void FestivalManagerView::confirmFestivalDeletion()
{
    QSet<QUuid> ids;
    for (const FestivalProject &project : m_pendingDeletion)
        ids.insert(project.id);
    store().deleteProjects(ids);
    m_selectedProjectIDs.clear();
    m_pendingDeletion.clear();
    refreshSidebar();
}

// Nothing has been changed in the store at this point, so forgetting the list is all that
// cancelling takes.
void FestivalManagerView::cancelFestivalDeletion()
{
    m_pendingDeletion.clear();
}

void FestivalManagerView::restoreArchivedFestival(const QUuid &projectID)
{
    store().unarchiveProject(projectID);
}

void FestivalManagerView::requestArchivedDeletion(const QUuid &projectID)
{
    // Replaces whatever was pending, so the dialog covers this one festival regardless of the
    // sidebar's selection.
    m_pendingDeletion.clear();
    for (const FestivalProject &project : store().projects())
        if (project.id == projectID)
            m_pendingDeletion.append(project);
    showDeletionDialog();
}

void FestivalManagerView::requestDeletionOfCurrentFestival()
{
    m_pendingDeletion = {store().currentProject()};
    showDeletionDialog();
}

// Words the question by number: two or more festivals are counted, a single one is named. An empty
// list gives an empty name instead of reading a first element that is not there.
QString FestivalManagerView::deletionTitle(const QList<FestivalProject> &pending)
{
    if (pending.size() >= 2)
        return tr("Supprimer %1 festivals ?").arg(pending.size());
    const QString name = pending.isEmpty() ? QString() : pending.first().profile.name;
    return tr("Supprimer « %1 » ?").arg(name);
}

QString FestivalManagerView::deletionMessage(const QList<FestivalProject> &pending)
{
    if (pending.size() >= 2)
        return tr("Ces festivals, leurs plannings et leurs artistes seront supprimés définitivement. Cette action est "
                  "irréversible.");
    return tr("Ce festival, son planning et ses artistes seront supprimés définitivement. Cette action est "
              "irréversible.");
}

// Asks about the festivals in m_pendingDeletion, which the three request methods fill beforehand.
// open() does not wait, so the list has to stay in the member until the finished handler confirms
// or cancels.
void FestivalManagerView::showDeletionDialog()
{
    if (m_pendingDeletion.isEmpty())
        return;
    // A question still open is dropped first, as both dialogs would otherwise act on the same
    // pending list.
    if (m_deletionDialog)
        m_deletionDialog->deleteLater();
    auto *dialog = new QMessageBox(QMessageBox::Warning, deletionTitle(m_pendingDeletion),
        deletionTitle(m_pendingDeletion), QMessageBox::NoButton, this);
    dialog->setObjectName(QStringLiteral("deletionDialog"));
    // The title contains a festival name typed by the user; as plain text, angle brackets in it
    // are shown and not read as markup.
    dialog->setTextFormat(Qt::PlainText);
    dialog->setInformativeText(deletionMessage(m_pendingDeletion));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *confirm = dialog->addButton(tr("Supprimer définitivement"), QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("confirmDeletion"));
    QPushButton *cancel = dialog->addButton(tr("Annuler"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelDeletion"));
    dialog->setDefaultButton(confirm);
    // Escape and closing the window press this button, so both take the cancelling path.
    dialog->setEscapeButton(cancel);
    connect(dialog, &QMessageBox::finished, this, [this, dialog, confirm] {
        // Only a click on the confirm button deletes; every other ending cancels.
        if (dialog->clickedButton() == confirm)
            confirmFestivalDeletion();
        else
            cancelFestivalDeletion();
    });
    m_deletionDialog = dialog;
    dialog->open();
}

// The error member has three states: unset means nothing to show, an empty text becomes "Erreur
// inconnue", and any other text is shown as it is. It is reset when the alert ends.
void FestivalManagerView::showLogoError()
{
    if (!m_logoImportError)
        return;
    QMessageBox *alert = openMessageAlert(this, QStringLiteral("logoImportAlert"), tr("Import du logo impossible"),
        m_logoImportError->isEmpty() ? tr("Erreur inconnue") : *m_logoImportError);
    connect(alert, &QMessageBox::finished, this, [this] { m_logoImportError.reset(); });
}

void FestivalManagerView::showDocumentError()
{
    if (!m_documentImportError)
        return;
    // As with the logo alert, an empty message is replaced so that the user does not face a blank
    // box.
    QMessageBox *alert = openMessageAlert(this, QStringLiteral("documentImportAlert"), tr("Import impossible"),
        m_documentImportError->isEmpty() ? tr("Erreur inconnue") : *m_documentImportError);
    connect(alert, &QMessageBox::finished, this, [this] { m_documentImportError.reset(); });
}

// ---------------------------------------------------------------- detail

template<class Change> void FestivalManagerView::changeProfile(Change &&change)
{
    FestivalProfile profile = store().currentProject().profile;
    change(profile);
    store().updateCurrentProfile(profile);
}

// Creates the fixed parts of the detail pane and their connections, once. Rows for stages, days,
// screens and documents are added later by the refresh methods, into the empty layouts prepared
// here.
void FestivalManagerView::buildDetail(QScrollArea *scroll)
{
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(26, 26, 26, 26);
    layout->setSpacing(22);

    // Identity
    auto *identity = new QVBoxLayout;
    identity->setSpacing(6);
    m_nameField = new QLineEdit;
    m_nameField->setObjectName(QStringLiteral("festivalName"));
    m_nameField->setPlaceholderText(tr("Nom du festival"));
    m_nameField->setFont(systemFont(26, QFont::Bold));
    m_nameField->setFrame(false);
    m_locationField = new QLineEdit;
    m_locationField->setObjectName(QStringLiteral("festivalLocation"));
    m_locationField->setPlaceholderText(tr("Lieu"));
    m_locationField->setFont(systemFont(20));
    m_locationField->setFrame(false);
    identity->addWidget(m_nameField);
    identity->addWidget(m_locationField);
    layout->addLayout(identity);
    // textEdited, unlike textChanged, is not fired by setText(), so filling the field from the
    // store does not write back to it.
    connect(m_nameField, &QLineEdit::textEdited, this,
        [this](const QString &text) { changeProfile([&](FestivalProfile &p) { p.name = text; }); });
    connect(m_locationField, &QLineEdit::textEdited, this,
        [this](const QString &text) { changeProfile([&](FestivalProfile &p) { p.location = text; }); });

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);

    auto *counts = new QHBoxLayout;
    counts->setSpacing(22);
    m_dayCount = new CaptionLabel(QString());
    m_dayCount->setObjectName(QStringLiteral("dayCount"));
    m_artistCount = new CaptionLabel(QString());
    m_artistCount->setObjectName(QStringLiteral("artistCount"));
    m_stageCount = new CaptionLabel(QString());
    m_stageCount->setObjectName(QStringLiteral("stageCount"));
    counts->addWidget(m_dayCount);
    counts->addWidget(m_artistCount);
    counts->addWidget(m_stageCount);
    counts->addStretch();
    layout->addLayout(counts);

    // Logos
    const auto addLogo = [&](LogoKind kind, const QString &title, const QString &prompt, const QString &panelTitle) {
        auto *section = new LogoSectionView(title, prompt, content);
        section->setObjectName(
            kind == LogoKind::festival ? QStringLiteral("festivalLogo") : QStringLiteral("operatorLogo"));
        section->zone->onDrop = [this, kind](const QList<QUrl> &urls) { return handleLogoDrop(kind, urls); };
        // clicked reports the user's action, while toggled would also fire when display() sets the
        // box.
        connect(section->showSwitch, &QCheckBox::clicked, this, [this, kind](bool on) {
            if (kind == LogoKind::festival)
                setUseFestivalLogo(store(), on);
            else
                setUseOperatorLogo(store(), on);
        });
        connect(section->removeButton, &QPushButton::clicked, this, [this, kind] { removeLogo(kind); });
        connect(section->chooseButton, &QPushButton::clicked, this, [this, kind, panelTitle] {
            auto *dialog = new QFileDialog(this, panelTitle);
            dialog->setFileMode(QFileDialog::ExistingFile);
            dialog->setLabelText(QFileDialog::Accept, tr("Choisir"));
            dialog->setNameFilter(tr("Images (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff *.gif *.bmp *.webp)"));
            // The dialog is opened without waiting and deletes itself when closed; a cancelled
            // dialog emits no filesSelected, so nothing is imported.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            connect(dialog, &QFileDialog::filesSelected, this,
                [this, kind](const QStringList &paths) { logoPanelFinished(kind, paths); });
            dialog->open();
        });
        layout->addWidget(section);
        return section;
    };
    m_festivalLogo = addLogo(LogoKind::festival, tr("LOGO DU FESTIVAL"), tr("Glissez le logo du festival ici"),
        tr("Choisir le logo du festival"));
    m_operatorLogo = addLogo(LogoKind::operatorLogo, tr("LOGO DU PRESTATAIRE"),
        tr("Glissez le logo du prestataire ici"), tr("Choisir le logo du prestataire"));

    // Stages
    auto *stages = new QVBoxLayout;
    stages->setSpacing(10);
    stages->addWidget(sectionHeader(tr("SCÈNES"), KVXPalette::accentCyan()));
    m_noStages = new CaptionLabel(tr("Aucune scène définie"));
    m_noStages->setObjectName(QStringLiteral("noStages"));
    stages->addWidget(m_noStages);
    m_stageRows = new QVBoxLayout;
    stages->addLayout(m_stageRows);
    auto *addStageButton = new QPushButton(tr("Ajouter une scène"));
    addStageButton->setObjectName(QStringLiteral("addStage"));
    connect(addStageButton, &QPushButton::clicked, this, &FestivalManagerView::addStage);
    stages->addWidget(addStageButton, 0, Qt::AlignLeft);
    layout->addLayout(stages);

    // Days
    auto *days = new QVBoxLayout;
    days->setSpacing(10);
    days->addWidget(sectionHeader(tr("JOURS"), KVXPalette::accentGreen()));
    m_dayRows = new QVBoxLayout;
    days->addLayout(m_dayRows);
    auto *addDayButton = new QPushButton(tr("Ajouter un jour"));
    addDayButton->setObjectName(QStringLiteral("addDay"));
    // A lambda drops the button's checked argument, which would otherwise reach the store's
    // method.
    connect(addDayButton, &QPushButton::clicked, this, [this] { store().addDay(); });
    days->addWidget(addDayButton, 0, Qt::AlignLeft);
    layout->addLayout(days);

    // Modules
    auto *modules = new QVBoxLayout;
    modules->setSpacing(10);
    modules->addWidget(sectionHeader(tr("MODULES"), KVXPalette::accentCyan()));
    modules->addWidget(new CaptionLabel(
        tr("Active un module pour lui donner son propre onglet sur la page principale de ce festival.")));
    // The order must match the flags array in refreshDetail(), which pairs flags and boxes by
    // index: Audio, Light, Rigging, SFX.
    const std::pair<const char *, DepartmentModuleSwitch> switches[]
        = {{"Audio", &DepartmentModules::audio}, {"Light", &DepartmentModules::light},
            {"Rigging", &DepartmentModules::rigging}, {"SFX", &DepartmentModules::sfx}};
    for (const auto &[label, flag] : switches) {
        auto *box = new QCheckBox(QString::fromUtf8(label));
        box->setObjectName(QStringLiteral("module") + QString::fromUtf8(label));
        // The structured binding is copied into a plain variable for the click handler to capture
        // by value.
        const DepartmentModuleSwitch module = flag;
        connect(box, &QCheckBox::clicked, this,
            [this, module](bool on) { setDepartmentModuleEnabled(store(), module, on); });
        m_moduleSwitches.append(box);
        modules->addWidget(box);
    }
    layout->addLayout(modules);

    const auto addGroup = [&](QVBoxLayout *into, FestivalDocumentCategory category, const QString &title) {
        auto *group = new FestivalDocumentGroupView(category, title, content);
        group->zone->onDrop = [this, category](const QList<QUrl> &urls) {
            importFestivalDocuments(urls, category);
            // The drop counts as taken even if files in it fail; the alert tells the user about
            // those.
            return !urls.isEmpty();
        };
        connect(group->addButton, &QPushButton::clicked, this, [this, category] {
            auto *dialog = new QFileDialog(this);
            // Several files can be chosen at once here, unlike for a logo.
            dialog->setFileMode(QFileDialog::ExistingFiles);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            connect(dialog, &QFileDialog::filesSelected, this,
                [this, category](const QStringList &paths) { documentPanelFinished(category, paths); });
            dialog->open();
        });
        // refreshDetail() goes through this list, so a group appears there by being added here.
        m_documentGroups.append(group);
        into->addWidget(group);
    };

    // Video technical documents
    auto *technical = new QVBoxLayout;
    technical->setSpacing(20);
    technical->addWidget(sectionHeader(tr("INFOS TECHNIQUES VIDÉO"), KVXPalette::accentBlue()));
    addGroup(technical, FestivalDocumentCategory::technical, tr("Rider / Dossier technique"));
    addGroup(technical, FestivalDocumentCategory::visuals3D, tr("Visuels 3D"));
    layout->addLayout(technical);

    // LED screens
    auto *led = new QVBoxLayout;
    led->setSpacing(18);
    led->addWidget(sectionHeader(tr("ÉCRAN(S) LED"), KVXPalette::accentRed()));
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(tr("Nombre d’écrans LED")));
    countRow->addStretch();
    m_ledCount = new QLineEdit;
    m_ledCount->setObjectName(QStringLiteral("ledCount"));
    m_ledCount->setPlaceholderText(QStringLiteral("0"));
    m_ledCount->setFixedWidth(80);
    m_ledCount->setAlignment(Qt::AlignRight);
    // Two steps: typing stores the text, and leaving the field or pressing Enter resizes the list.
    // Typing "12" thus does not cut the list to one screen at the "1".
    connect(m_ledCount, &QLineEdit::textEdited, this, &FestivalManagerView::setLEDScreenCount);
    connect(m_ledCount, &QLineEdit::editingFinished, this, &FestivalManagerView::applyLEDScreenCount);
    countRow->addWidget(m_ledCount);
    led->addLayout(countRow);
    auto *locations = new QVBoxLayout;
    locations->setSpacing(8);
    locations->addWidget(new CaptionLabel(tr("Emplacement des écrans")));
    m_ledRows = new QVBoxLayout;
    locations->addLayout(m_ledRows);
    auto *addScreen = new QPushButton(tr("Ajouter un écran"));
    addScreen->setObjectName(QStringLiteral("addScreen"));
    connect(addScreen, &QPushButton::clicked, this, &FestivalManagerView::addLEDScreenLocation);
    locations->addWidget(addScreen, 0, Qt::AlignLeft);
    led->addLayout(locations);
    auto *ledDivider = new QFrame;
    ledDivider->setFrameShape(QFrame::HLine);
    led->addWidget(ledDivider);
    auto *pixelMap = new QVBoxLayout;
    pixelMap->setSpacing(8);
    m_pixelNotes = new QPlainTextEdit;
    m_pixelNotes->setObjectName(QStringLiteral("pixelMappingNotes"));
    m_pixelNotes->setMinimumHeight(90);
    connect(m_pixelNotes, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires on refills, which run under a blocker.
        setPixelMappingNotes(m_pixelNotes->toPlainText());
    });
    addGroup(pixelMap, FestivalDocumentCategory::pixelMapping, tr("Pixelmaps"));
    // The group was added first and sits at index 0, so index 1 puts the notes below it.
    pixelMap->insertWidget(1, m_pixelNotes);
    led->addLayout(pixelMap);
    layout->addLayout(led);

    // Actions
    auto *actions = new QHBoxLayout;
    auto *duplicate = new QPushButton(tr("Dupliquer le festival"));
    duplicate->setObjectName(QStringLiteral("duplicateFestival"));
    auto *archive = new QPushButton(tr("Archiver"));
    archive->setObjectName(QStringLiteral("archiveCurrent"));
    auto *remove = new QPushButton(tr("Supprimer"));
    remove->setObjectName(QStringLiteral("deleteCurrent"));
    actions->addWidget(duplicate);
    actions->addStretch();
    actions->addWidget(archive);
    actions->addWidget(remove);
    connect(duplicate, &QPushButton::clicked, this, [this] { store().duplicateProject(); });
    connect(archive, &QPushButton::clicked, this, [this] { store().archiveCurrentProject(); });
    connect(remove, &QPushButton::clicked, this, &FestivalManagerView::requestDeletionOfCurrentFestival);
    layout->addLayout(actions);
    layout->addStretch();

    // The scroll area takes ownership of the content, and with it of the widgets built above.
    scroll->setWidget(content);
}

void FestivalManagerView::refresh()
{
    if (!m_store)
        return;
    refreshSidebar();
    refreshDetail();
}

// Copies the current project into the detail widgets. It runs after every profile change, typed
// letters included, so each part first compares what is shown with what is stored and leaves equal
// widgets alone.
void FestivalManagerView::refreshDetail()
{
    const FestivalProject project = store().currentProject();
    const FestivalProfile &profile = project.profile;
    setTextInPlace(m_nameField, profile.name);
    setTextInPlace(m_locationField, profile.location);
    m_dayCount->setText(QString::number(profile.days.size()) + tr(" jour(s)"));
    m_artistCount->setText(QString::number(project.artists.size()) + tr(" artiste(s)"));
    // This number comes from the store's available stages, not from profile.stages, so it need not
    // equal the number of rows below.
    m_stageCount->setText(QString::number(store().availableStages().size()) + tr(" scène(s)"));
    m_festivalLogo->display(profile.logoData, profile.useFestivalLogo);
    m_operatorLogo->display(profile.operatorLogoData, profile.useOperatorLogo);
    refreshStages(profile);
    refreshDays(profile);
    // Same order as the switches in buildDetail(); a new module has to be added to both.
    const bool flags[] = {profile.departmentModules.audio, profile.departmentModules.light,
        profile.departmentModules.rigging, profile.departmentModules.sfx};
    for (int i = 0; i < m_moduleSwitches.size(); ++i)
        if (m_moduleSwitches[i]->isChecked() != flags[i]) {
            const QSignalBlocker blocker(m_moduleSwitches[i]);
            m_moduleSwitches[i]->setChecked(flags[i]);
        }
    refreshLEDs(profile);

    for (FestivalDocumentGroupView *group : m_documentGroups) {
        // A profile without a list for this category is shown like one with an empty list.
        const QList<ArtistDocument> documents
            = festivalDocuments(profile, group->category).value_or(QList<ArtistDocument>());
        group->badge->setText(QString::number(documents.size()));
        group->emptyPrompt->setVisible(documents.isEmpty());
        // Rebuilding costs widgets and previews, so it happens only on the first pass or when the
        // documents differ.
        if (group->built && documents == group->shown)
            continue;
        group->built = true;
        group->shown = documents;
        clearLayout(group->rows);
        for (const ArtistDocument &document : documents) {
            auto *row = new QWidget;
            row->setObjectName(QStringLiteral("documentRow"));
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(9, 9, 9, 9);
            rowLayout->setSpacing(10);
            auto *thumb = new QLabel;
            thumb->setObjectName(QStringLiteral("thumbnail"));
            thumb->setFixedSize(96, 54);
            thumb->setAlignment(Qt::AlignCenter);
            const std::optional<QString> path = store().festivalDocumentPath(document, group->category, project);
            const QString shownPath = path.value_or(document.storedFilename);
            std::optional<QImage> image;
            // A picture needs both a resolved path and a document that counts as an image; if
            // decoding then fails, the symbol below is used.
            if (path && showsImagePreview(document, shownPath))
                image = documentThumbnail(*path);
            if (image) {
                thumb->setPixmap(QPixmap::fromImage(*image));
                thumb->setProperty("placeholder", QString());
            } else {
                thumb->setText(documentKindSymbol(document.kind));
                thumb->setProperty("placeholder", documentKindSymbol(document.kind));
            }
            rowLayout->addWidget(thumb);
            auto *name = new QLabel(document.originalName);
            name->setObjectName(QStringLiteral("documentName"));
            // File names are shown as they are, even when they look like markup.
            name->setTextFormat(Qt::PlainText);
            name->setFont(systemFont(11, QFont::DemiBold));
            rowLayout->addWidget(name);
            rowLayout->addStretch();
            auto *open = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), QString());
            open->setObjectName(QStringLiteral("openDocument"));
            open->setToolTip(tr("Ouvrir"));
            open->setFlat(true);
            auto *trash = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString());
            trash->setObjectName(QStringLiteral("deleteDocument"));
            trash->setToolTip(tr("Supprimer"));
            trash->setFlat(true);
            rowLayout->addWidget(open);
            rowLayout->addWidget(trash);
            const FestivalDocumentCategory category = group->category;
            // The handlers keep their own copy of the document, since the list it came from ends
            // with this method.
            connect(open, &QPushButton::clicked, this,
                [this, document, category] { openFestivalDocument(document, category); });
            connect(trash, &QPushButton::clicked, this,
                [this, document, category] { deleteFestivalDocument(document, category); });
            group->rows->addWidget(row);
        }
    }
    const QString notes = profile.pixelMapping.value_or(QString());
    // setPlainText() would move the cursor to the start and empty the undo history, so it is
    // called only for a text that really differs. While the user types, the stored notes already
    // equal the editor's text.
    if (m_pixelNotes->toPlainText() != notes) {
        const QSignalBlocker blocker(m_pixelNotes);
        m_pixelNotes->setPlainText(notes);
    }
}

// Stages are plain texts without ids, so a row stands for a position. Rows are rebuilt when their
// number changes; otherwise the fields are refilled, which also works after a switch to a festival
// with as many stages, because the handlers act on the current project.
void FestivalManagerView::refreshStages(const FestivalProfile &profile)
{
    m_noStages->setVisible(profile.stages.isEmpty());
    if (m_stageFields.size() != profile.stages.size()) {
        clearLayout(m_stageRows);
        m_stageFields.clear();
        for (int i = 0; i < profile.stages.size(); ++i) {
            auto *rowWidget = new QWidget;
            auto *row = new QHBoxLayout(rowWidget);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            auto *field = new QLineEdit;
            field->setObjectName(QStringLiteral("stageName"));
            field->setPlaceholderText(tr("Nom de la scène"));
            auto *remove = new QPushButton(QStringLiteral("-"));
            remove->setObjectName(QStringLiteral("removeStage"));
            remove->setFlat(true);
            row->addWidget(field);
            row->addWidget(remove);
            // The captured position stays right while the row exists: adding or removing a stage
            // changes the count and rebuilds the rows.
            connect(field, &QLineEdit::textEdited, this, [this, i](const QString &text) { setStageName(i, text); });
            connect(remove, &QPushButton::clicked, this, [this, i] { removeStage(i); });
            m_stageRows->addWidget(rowWidget);
            m_stageFields.append(field);
        }
    }
    for (int i = 0; i < profile.stages.size(); ++i)
        setTextInPlace(m_stageFields[i], profile.stages[i]);
}

// Days have ids, so rows are kept while the same days stand in the same order. A day added,
// removed or moved, or another festival, changes that sequence and rebuilds them.
void FestivalManagerView::refreshDays(const FestivalProfile &profile)
{
    bool same = m_days.size() == profile.days.size();
    // The size is compared first, and the loop stops at the first difference, so m_days is not
    // read past its end.
    for (int i = 0; same && i < profile.days.size(); ++i)
        same = m_days[i].id == profile.days[i].id;
    if (!same) {
        clearLayout(m_dayRows);
        m_days.clear();
        for (const FestivalDay &day : profile.days) {
            DayRow row;
            row.id = day.id;
            auto *card = new QFrame;
            card->setObjectName(QStringLiteral("dayRow"));
            auto *cardLayout = new QHBoxLayout(card);
            cardLayout->setContentsMargins(10, 10, 10, 10);
            row.selector = new QPushButton;
            row.selector->setObjectName(QStringLiteral("daySelector"));
            row.selector->setFlat(true);
            row.date = new QDateEdit;
            row.date->setObjectName(QStringLiteral("dayDate"));
            row.date->setCalendarPopup(true);
            row.trash = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString());
            row.trash->setObjectName(QStringLiteral("deleteDay"));
            row.trash->setFlat(true);
            row.trash->setToolTip(tr("Supprimer ce jour"));
            cardLayout->addWidget(row.selector);
            cardLayout->addStretch();
            cardLayout->addWidget(row.date);
            cardLayout->addWidget(row.trash);
            // The handlers find the day by id at the time of the click, so they do not depend on
            // its position.
            const QUuid id = day.id;
            connect(row.selector, &QPushButton::clicked, this, [this, id] { setSelectedDay(id); });
            // Refills run under a blocker, so only the user's picks arrive here.
            connect(row.date, &QDateEdit::dateChanged, this, [this, id](const QDate &date) { setDayDate(date, id); });
            connect(row.trash, &QPushButton::clicked, this, [this, id] { deleteDay(id); });
            m_dayRows->addWidget(card);
            m_days.append(row);
        }
    }
    for (int i = 0; i < profile.days.size(); ++i) {
        const FestivalDay &day = profile.days[i];
        // At most one id is stored as selected, and the tick moves with it at each refresh.
        const bool selected = profile.selectedDayID == day.id;
        if (m_days[i].selector->text() != day.name)
            m_days[i].selector->setText(day.name);
        m_days[i].selector->setIcon(selected ? style()->standardIcon(QStyle::SP_DialogApplyButton) : QIcon());
        m_days[i].selector->setProperty("selectedDay", selected);
        // The stored time is turned into the local calendar date: 23:30 UTC on the 4th shows as
        // the 5th at UTC+2. setDayDate() does the reverse in the same zone.
        const QDate date = fromReferenceSeconds(day.date).toLocalTime().date();
        if (m_days[i].date->date() != date) {
            const QSignalBlocker blocker(m_days[i].date);
            m_days[i].date->setDate(date);
        }
        // The last remaining day cannot be deleted; deleteDay() holds the same limit.
        m_days[i].trash->setEnabled(profile.days.size() >= 2);
    }
}

// Handles the screens like the stages, by position and with a rebuild when the count changes. The
// count field shows the stored text as typed, even when it is no usable number, and the number of
// rows comes from the list alone.
void FestivalManagerView::refreshLEDs(const FestivalProfile &profile)
{
    setTextInPlace(m_ledCount, profile.ledScreenCount.value_or(QString()));
    const QStringList screens = profile.ledScreens.value_or(QStringList());
    if (m_ledFields.size() != screens.size()) {
        clearLayout(m_ledRows);
        m_ledFields.clear();
        for (int i = 0; i < screens.size(); ++i) {
            auto *rowWidget = new QWidget;
            auto *row = new QHBoxLayout(rowWidget);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            auto *field = new QLineEdit;
            field->setObjectName(QStringLiteral("ledLocation"));
            field->setPlaceholderText(tr("Ex : Écran Upstage — 6×3m — centre scène"));
            auto *remove = new QPushButton(QStringLiteral("-"));
            remove->setObjectName(QStringLiteral("removeScreen"));
            remove->setFlat(true);
            row->addWidget(field);
            row->addWidget(remove);
            connect(
                field, &QLineEdit::textEdited, this, [this, i](const QString &text) { setLEDScreenLocation(i, text); });
            connect(remove, &QPushButton::clicked, this, [this, i] { removeLEDScreenLocation(i); });
            m_ledRows->addWidget(rowWidget);
            m_ledFields.append(field);
        }
    }
    for (int i = 0; i < screens.size(); ++i)
        setTextInPlace(m_ledFields[i], screens[i]);
}

void FestivalManagerView::hideEvent(QHideEvent *event)
{
    // Closing the window ends the count's editing too.
    if (m_store)
        applyLEDScreenCount();
    QWidget::hideEvent(event);
}

// ---------------------------------------------------------------- logos

void FestivalManagerView::importLogo(LogoKind kind, const QUrl &url)
{
    const std::optional<QString> path = localRegularFile(url);
    if (!path) {
        m_logoImportError = inaccessibleFileMessage();
        showLogoError();
        return;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_logoImportError = file.errorString();
        showLogoError();
        return;
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so the error state has to be checked to keep
    // a partly read file out.
    if (file.error() != QFileDevice::NoError) {
        m_logoImportError = file.errorString();
        showLogoError();
        return;
    }
    const auto prepared = prepareLogoDataFromFileBytes(bytes);
    if (const auto *error = std::get_if<LogoImportError>(&prepared)) {
        m_logoImportError = logoImportErrorMessage(*error);
        showLogoError();
        return;
    }
    const QByteArray png = std::get<QByteArray>(prepared);
    changeProfile([&](FestivalProfile &p) {
        if (kind == LogoKind::festival) {
            p.logoData = png;
            // A new logo is switched on as well, even if the previous one had been hidden.
            p.useFestivalLogo = true;
        } else {
            p.operatorLogoData = png;
            p.useOperatorLogo = true;
        }
    });
}

// Bytes and show flag are cleared together, in one update, so that no flag is left on for a
// missing logo.
void FestivalManagerView::removeLogo(LogoKind kind)
{
    changeProfile([&](FestivalProfile &p) {
        if (kind == LogoKind::festival) {
            p.logoData.reset();
            p.useFestivalLogo = false;
        } else {
            p.operatorLogoData.reset();
            p.useOperatorLogo = false;
        }
    });
}

bool FestivalManagerView::handleLogoDrop(LogoKind kind, const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return false;
    // A festival has one logo of each kind, so only the first of several dropped files is used.
    // The result is true even if the import fails, as the alert reports that.
    importLogo(kind, urls.first());
    return true;
}

void FestivalManagerView::logoPanelFinished(LogoKind kind, const QStringList &paths)
{
    // The path becomes a file URL so that a chosen file passes through the same checks as a
    // dropped one.
    if (!paths.isEmpty())
        importLogo(kind, QUrl::fromLocalFile(paths.first()));
}

// ---------------------------------------------------------------- stages, days, LEDs

void FestivalManagerView::addStage()
{
    // An empty name is stored at once; the new row appears because the refresh then finds one more
    // stage.
    changeProfile([](FestivalProfile &p) { p.stages.append(QString()); });
}

void FestivalManagerView::removeStage(int index)
{
    FestivalProfile profile = store().currentProject().profile;
    // An index outside the list changes nothing and sends no update. The check is made against the
    // store's present list, not the rows on screen.
    if (index < 0 || index >= profile.stages.size())
        return;
    profile.stages.removeAt(index);
    store().updateCurrentProfile(profile);
}

void FestivalManagerView::setStageName(int index, const QString &text)
{
    FestivalProfile profile = store().currentProject().profile;
    if (index < 0 || index >= profile.stages.size())
        return;
    // The number of stages stays the same, so the refresh keeps the field that is being typed in.
    profile.stages[index] = text;
    store().updateCurrentProfile(profile);
}

void FestivalManagerView::setSelectedDay(const QUuid &dayID)
{
    changeProfile([&](FestivalProfile &p) { p.selectedDayID = dayID; });
}

// Changes the date of one day and keeps its time. A day stored as the 4th at 14:30 local time,
// moved to the 6th, becomes the 6th at 14:30. An id that is not found changes nothing.
void FestivalManagerView::setDayDate(const QDate &date, const QUuid &dayID)
{
    FestivalProfile profile = store().currentProject().profile;
    for (FestivalDay &day : profile.days) {
        if (day.id != dayID)
            continue;
        // The picker shows local dates; the stored time of day stays.
        const QDateTime old = fromReferenceSeconds(day.date).toLocalTime();
        // A stored value that gives no valid time falls back to midnight.
        const QTime time = old.isValid() ? old.time() : QTime(0, 0);
        day.date = toReferenceSeconds(QDateTime(date, time, Qt::LocalTime));
        store().updateCurrentProfile(profile);
        return;
    }
}

// Removes a day unless it is the only one. If the removed day was selected, the first remaining
// day takes over, so the selection does not point to a missing day.
void FestivalManagerView::deleteDay(const QUuid &dayID)
{
    FestivalProfile profile = store().currentProject().profile;
    if (profile.days.size() < 2)
        return;
    for (int i = 0; i < profile.days.size(); ++i) {
        if (profile.days[i].id != dayID)
            continue;
        profile.days.removeAt(i);
        if (profile.selectedDayID == dayID)
            profile.selectedDayID = profile.days.first().id;
        store().updateCurrentProfile(profile);
        return;
    }
}

void FestivalManagerView::setLEDScreenCount(const QString &text)
{
    // Marks the text as typed, which is what lets applyLEDScreenCount() act later. The text is
    // stored unchecked, so "1" on the way to "12", or an empty field, is kept as it stands.
    m_ledCountEdited = true;
    changeProfile([&](FestivalProfile &p) { p.ledScreenCount = text; });
}

// Makes the list of screens as long as the typed count. With screens A, B and C, a count of 5 adds
// two blank ones at the end, and 2 removes C together with its text. The count must be a number
// from 0 to 50; with anything else the list stays as it was.
void FestivalManagerView::applyLEDScreenCount()
{
    // Leaving the field without typing in it reconciles nothing.
    if (!m_ledCountEdited)
        return;
    // Cleared before the work, so that a second editingFinished for the same typing, or the window
    // hiding afterwards, does not apply it again. Screens added or removed by their buttons are
    // not undone by merely passing through the field.
    m_ledCountEdited = false;
    FestivalProfile profile = store().currentProject().profile;
    const std::optional<qint64> count = strictInt64(profile.ledScreenCount.value_or(QString()));
    if (!count || *count < 0 || *count > 50)
        return;
    QStringList screens = profile.ledScreens.value_or(QStringList());
    // The list has to exist for this shortcut: with no list stored, a count of 0 goes on and
    // stores an empty one.
    if (profile.ledScreens && screens.size() == *count)
        return;
    while (screens.size() < *count)
        screens.append(QString());
    while (screens.size() > *count)
        screens.removeLast();
    profile.ledScreens = screens;
    store().updateCurrentProfile(profile);
}

void FestivalManagerView::setLEDScreenLocation(int index, const QString &text)
{
    FestivalProfile profile = store().currentProject().profile;
    // The list may be absent as well as too short, and that has to be tested before its size is
    // read.
    if (!profile.ledScreens || index < 0 || index >= profile.ledScreens->size())
        return;
    (*profile.ledScreens)[index] = text;
    store().updateCurrentProfile(profile);
}

void FestivalManagerView::removeLEDScreenLocation(int index)
{
    FestivalProfile profile = store().currentProject().profile;
    if (!profile.ledScreens || index < 0 || index >= profile.ledScreens->size())
        return;
    // Later screens move up by one; their rows get matching positions because the changed count
    // rebuilds them.
    profile.ledScreens->removeAt(index);
    store().updateCurrentProfile(profile);
}

void FestivalManagerView::addLEDScreenLocation()
{
    changeProfile([](FestivalProfile &p) {
        // An absent list is treated as empty, so the first screen creates it.
        QStringList screens = p.ledScreens.value_or(QStringList());
        screens.append(QString());
        p.ledScreens = screens;
    });
}

void FestivalManagerView::setPixelMappingNotes(const QString &text)
{
    changeProfile([&](FestivalProfile &p) { p.pixelMapping = text; });
}

// ---------------------------------------------------------------- documents

void FestivalManagerView::importFestivalDocuments(const QList<QUrl> &urls, FestivalDocumentCategory category)
{
    bool failed = false;
    for (const QUrl &url : urls) {
        // Checked here, before the store is given the URL to import.
        if (!localRegularFile(url)) {
            m_documentImportError = inaccessibleFileMessage();
            failed = true;
            continue;
        }
        const DocumentAddResult result = store().addFestivalDocument(url, category);
        if (!result.ok()) {
            m_documentImportError = result.message();
            failed = true;
        }
    }
    if (failed)
        showDocumentError();
}

void FestivalManagerView::documentPanelFinished(FestivalDocumentCategory category, const QStringList &paths)
{
    // Chosen paths become file URLs, so that they share the checks and the error handling of
    // dropped files.
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    importFestivalDocuments(urls, category);
}

// Looks the path up again at the click, in the current project, and does nothing when the store
// gives none.
void FestivalManagerView::openFestivalDocument(const ArtistDocument &document, FestivalDocumentCategory category)
{
    const std::optional<QString> path = store().festivalDocumentPath(document, category, store().currentProject());
    if (!path)
        return;
    // Never hand the desktop something it would run: show its folder instead.
    if (mayRunWhenOpened(*path))
        m_opener(QUrl::fromLocalFile(QFileInfo(*path).absolutePath()));
    else
        m_opener(QUrl::fromLocalFile(*path));
}

void FestivalManagerView::deleteFestivalDocument(const ArtistDocument &document, FestivalDocumentCategory category)
{
    // Takes effect at once, without a dialog. The row goes with the refresh that follows, and
    // clearLayout() defers its deletion because the click comes from the row's own button.
    store().removeFestivalDocument(document, category);
}

} // namespace scenovo
