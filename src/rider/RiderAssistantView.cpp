/*
 * Shows the current project's artists beside a pane where a PDF rider is analysed and its findings
 * are applied. A picked or dropped file reaches analyzeRiderFile, which stores the analysis
 * together with the artist's id; applyAnalysisToArtist later writes it through the store. Changes
 * of project or selection arrive as signals at refresh, which discards an analysis made for
 * another artist before it redraws the pane and the sidebar. Error and success texts wait in two
 * optionals until the alert is dismissed.
 */
#include "rider/RiderAssistantView.h"

#include "platform/Settings.h"
#include "rider/RiderAnalyzer.h"
#include "rider/RiderDropZone.h"
#include "rider/RiderResultsView.h"
#include "store/ArtistFields.h"
#include "store/FestivalStore.h"
#include "ui/InPlaceText.h"
#include "ui/KVXPalette.h"
#include "ui/MessageAlert.h"
#include "ui/SelectedArtistBinding.h"
#include "ui/TextStyles.h"
#include "ui/ViewParts.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace scenovo {

namespace {

// Each list item keeps its artist's id under this role. Rows are sorted by name, so the id, not
// the row number, links a row to an artist.
constexpr int kIDRole = Qt::UserRole;

// The sidebar's order: code points after canonical composition, so it is the
// same in every locale and "Zoé" comes before "alex".
QList<Artist> sortedByName(QList<Artist> artists)
{
    // Artists with equal names keep the project's order, because the sort is stable. The
    // conversion to UCS-4 matters for characters beyond U+FFFF: as UTF-16 surrogates, from 0xD800
    // up, they would sort before U+E000.
    std::stable_sort(artists.begin(), artists.end(), [](const Artist &a, const Artist &b) {
        const QList<uint> left = a.name.normalized(QString::NormalizationForm_C).toUcs4();
        const QList<uint> right = b.name.normalized(QString::NormalizationForm_C).toUcs4();
        return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
    });
    return artists;
}

QString rowDetail(const Artist &artist)
{
    return artist.stage + QStringLiteral(" • ") + artist.showStart + QStringLiteral("–") + artist.showEnd;
}

QWidget *makeArtistRow(const Artist &artist, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(3);
    // setRowTexts finds the two labels by the names passed here, so the names have to change in
    // both places together.
    layout->addWidget(plainLabel(artist.name, systemFont(13, QFont::DemiBold), row, "artistRowName"));
    QLabel *detail = plainLabel(rowDetail(artist), systemFont(11), row, "artistRowDetail");
    setTextColor(detail, secondaryTextColor(parent));
    layout->addWidget(detail);
    return row;
}

// Updates an existing row in place, so refreshSidebar can show changed texts without rebuilding
// the list. The row must come from makeArtistRow, since both labels are used without a null check.
void setRowTexts(QWidget *row, const Artist &artist)
{
    auto *name = row->findChild<QLabel *>(QStringLiteral("artistRowName"));
    auto *detail = row->findChild<QLabel *>(QStringLiteral("artistRowDetail"));
    setLabelText(name, artist.name);
    setLabelText(detail, rowDetail(artist));
}

// The analyser runs on the main thread; the cursor says the window is busy.
class WaitCursor
{
public:
    // Qt stacks override cursors, so each push needs exactly one restore. The destructor gives it
    // on every way out of the scope, and the deleted copies prevent a second one.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

RiderAssistantView::RiderAssistantView(const AppStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_store(stores.festivalStore)
    , m_selection(new SelectedArtistBinding(stores.settings, this))
{
    setObjectName(QStringLiteral("riderAssistant"));
    setMinimumSize(1120, 720);
    QWidget *sidebar = makeSidebar();
    // Both panes are built before any signal is connected, because refresh uses the list, labels,
    // buttons and pages they create.
    installSidebarSplit(this, sidebar, makeDetail(), {260, 1020});

    connect(m_selection, &SelectedArtistBinding::changed, this, &RiderAssistantView::refresh);
    // Without a store the window still opens: the sidebar stays empty and no artist counts as
    // selected.
    if (m_store) {
        connect(m_store, &FestivalStore::projectsChanged, this, &RiderAssistantView::refresh);
        connect(m_store, &FestivalStore::selectedProjectIDChanged, this, &RiderAssistantView::refresh);
    }
    // The signals report later changes only, so the first fill is done here.
    refresh();
}

RiderAssistantView::~RiderAssistantView() = default;

QWidget *RiderAssistantView::makeSidebar()
{
    auto *sidebar = new QWidget(this);
    sidebar->setMinimumWidth(220);
    auto *layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(12, 12, 0, 12);
    layout->setSpacing(8);
    layout->addWidget(plainLabel(tr("Artistes"), systemFont(13, QFont::Bold), sidebar, "sidebarTitle"));
    m_artistList = new QListWidget(sidebar);
    m_artistList->setObjectName(QStringLiteral("artistList"));
    m_artistList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_artistList, 1);
    // Refills run with the list's signals blocked, so this is the user's choice.
    connect(m_artistList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *current) {
        // A null current item is not taken as a choice; an emptied selection is handled by the
        // next connection.
        if (current)
            setSelectedRiderArtistID(current->data(kIDRole).toUuid());
    });
    // The current item and the selection are separate in Qt: a row can be deselected while it
    // stays current, and then only this signal tells of it.
    connect(m_artistList, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_artistList->selectedItems().isEmpty())
            setSelectedRiderArtistID(std::nullopt);
    });
    return sidebar;
}

QWidget *RiderAssistantView::makeDetail()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *column = new QWidget(scroll);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);

    auto *header = new QHBoxLayout;
    header->setSpacing(18);
    QLabel *symbol = plainLabel(QStringLiteral("✦"), systemFont(34, QFont::DemiBold), column);
    setTextColor(symbol, KVXPalette::accentCyan());
    header->addWidget(symbol);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(plainLabel(tr("RIDER ASSISTANT"), systemFont(22, QFont::Bold), column, "riderTitle"));
    m_artistName = plainLabel(QString(), systemFont(15, QFont::DemiBold), column, "riderArtistName");
    setTextColor(m_artistName, secondaryTextColor(this));
    titles->addWidget(m_artistName);
    header->addLayout(titles);
    header->addStretch(1);
    m_analyzeButton = new QPushButton(QStringLiteral("⊕  ") + tr("Analyser un rider PDF"), column);
    m_analyzeButton->setObjectName(QStringLiteral("analyzeButton"));
    m_analyzeButton->setDefault(true);
    connect(m_analyzeButton, &QPushButton::clicked, this, &RiderAssistantView::openRiderPicker);
    header->addWidget(m_analyzeButton);
    layout->addLayout(header);

    m_body = new QStackedWidget(column);
    // The callback's result tells the drop zone whether the drop was taken.
    m_dropZone = new RiderDropZone([this](const QList<QUrl> &urls) { return handleRiderDrop(urls); }, m_body);
    m_results = new RiderResultsView(m_body);
    // The button lives in the results view, but the artist and the store needed for applying are
    // known only here.
    connect(m_results->applyButton(), &QPushButton::clicked, this, &RiderAssistantView::applyAnalysisToArtist);
    m_body->addWidget(m_dropZone);
    m_body->addWidget(m_results);
    layout->addWidget(m_body);
    layout->addStretch(1);
    // Comes after the column has its layout, as QScrollArea requires. The scroll area owns the
    // column from here on.
    scroll->setWidget(column);
    return scroll;
}

std::optional<Artist> RiderAssistantView::selectedRiderArtist() const
{
    if (!m_store)
        return std::nullopt;
    // artistWithID falls back to the first artist for no id or an unknown one.
    return m_store->artistWithID(m_selection->artistID());
}

std::optional<QUuid> RiderAssistantView::selectedRiderArtistID() const
{
    // A stored id is returned without looking it up. If it names no artist of the current project,
    // the sidebar highlights no row, while selectedRiderArtist still gives the first artist for
    // the detail pane.
    if (const std::optional<QUuid> stored = m_selection->artistID())
        return stored;
    if (!m_store)
        return std::nullopt;
    const QList<Artist> artists = m_store->currentProject().artists;
    if (artists.isEmpty())
        return std::nullopt;
    return artists.first().id;
}

void RiderAssistantView::setSelectedRiderArtistID(const std::optional<QUuid> &id)
{
    // The id is stored first so that the refresh in dropAnalysis already sees the new artist. If
    // the changed signal has already led to a refresh that dropped the analysis, dropAnalysis
    // returns at once.
    m_selection->setArtistID(id);
    dropAnalysis();
}

void RiderAssistantView::analyzeRiderFile(const QString &filePath)
{
    // Read before the analysis starts, so no file is opened without an artist to receive the
    // result, and the result is tied to the artist shown at the start.
    const std::optional<Artist> artist = selectedRiderArtist();
    if (!artist) {
        m_errorMessage = tr("Sélectionne d'abord un artiste dans la liste.");
        showMessages();
        return;
    }
    // The lambda is called on the spot to limit the life of the wait cursor: it is gone again
    // before an alert can open.
    RiderAnalysisResult result = [&filePath] {
        const WaitCursor busy;
        return analyzeRider(filePath);
    }();
    if (const auto *error = std::get_if<RiderAssistantError>(&result)) {
        // The earlier analysis, if any, stays on screen.
        m_errorMessage = riderAssistantErrorDescription(*error);
        showMessages();
        return;
    }
    // The analysis and its artist id are set together before refresh, which compares the id with
    // the artist shown and would throw away an analysis whose id did not match.
    m_analysis = std::get<RiderAnalysis>(std::move(result));
    m_analysisArtistID = artist->id;
    refresh();
}

// Only the first location is analysed. True means that the drop was taken, not that the analysis
// worked; a failure is reported through the alert.
bool RiderAssistantView::handleRiderDrop(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return false;
    // A remote location has no local path: it fails as a file that does not open.
    const QUrl &first = urls.first();
    analyzeRiderFile(first.isLocalFile() ? first.toLocalFile() : QString());
    return true;
}

void RiderAssistantView::handleRiderImport(const QString &filePath)
{
    if (!filePath.isEmpty())
        analyzeRiderFile(filePath);
}

void RiderAssistantView::applyAnalysisToArtist()
{
    const std::optional<Artist> artist = selectedRiderArtist();
    if (!artist || !m_analysis || !m_store)
        return;
    // Written only into the artist it was made for; refresh() drops it as soon
    // as another artist is shown, this is the last guard.
    if (artist->id != m_analysisArtistID)
        return;
    // A copy, because a store write below that emits projectsChanged runs refresh, and refresh may
    // reset m_analysis while the values are still being written.
    const RiderAnalysis analysis = *m_analysis;
    const QUuid id = artist->id;

    const std::pair<ArtistTextField, std::optional<QString>> values[] = {
        {ArtistTextField::resolution, analysis.resolution},
        {ArtistTextField::frameRate, analysis.frameRate},
        {ArtistTextField::mediaServer, analysis.mediaServer},
        {ArtistTextField::primaryInput, analysis.primaryInput},
        {ArtistTextField::backupInput, analysis.backupInput},
    };
    // Only values that were found are written, so whatever the rider does not mention leaves the
    // artist's existing entry alone.
    for (const auto &[field, value] : values) {
        if (value && !value->isEmpty())
            m_store->updateArtistStringField(id, field, *value);
    }
    // The flags only ever switch a field on. False means that the rider did not mention the
    // requirement, not that it ruled it out, so nothing is written then.
    if (analysis.requiresLED)
        m_store->updateArtistOptionalBoolField(id, ArtistOptionalBoolField::ledUpstage, true);
    if (analysis.requiresIMAG)
        m_store->updateArtistBoolField(id, ArtistBoolField::imag, true);
    if (analysis.requiresFestivalCameras)
        m_store->updateArtistBoolField(id, ArtistBoolField::festivalCameras, true);
    if (analysis.requiresFibre)
        m_store->updateArtistOptionalBoolField(id, ArtistOptionalBoolField::fibre, true);

    // The block is a heading line with the file name, then one line for each extracted note;
    // without notes it is the heading alone.
    const QString block
        = (QStringList {tr("Analyse rider : ") + analysis.fileName} + analysis.extractedNotes).join(QLatin1Char('\n'));
    // The artist is read again because the copy taken at the top predates the writes above.
    // Existing notes are kept, with the block added after a blank line, so applying twice adds two
    // blocks.
    const std::optional<Artist> current = m_store->artistWithID(id);
    const QString notes = current ? current->notes : artist->notes;
    m_store->updateArtistStringField(
        id, ArtistTextField::notes, notes.isEmpty() ? block : notes + QStringLiteral("\n\n") + block);

    m_appliedMessage = tr("Les données détectées ont été appliquées à ") + artist->name + QLatin1Char('.');
    showMessages();
}

QList<QUuid> RiderAssistantView::sidebarArtistIDs() const
{
    QList<QUuid> ids;
    for (int row = 0; row < m_artistList->count(); ++row)
        ids.append(m_artistList->item(row)->data(kIDRole).toUuid());
    return ids;
}

void RiderAssistantView::openRiderPicker()
{
    // The dialog is created on first use and then kept, so fileSelected is connected only once.
    // open returns at once, and the chosen path arrives later in handleRiderImport.
    if (!m_picker) {
        m_picker = new QFileDialog(this, tr("Analyser un rider PDF"));
        m_picker->setObjectName(QStringLiteral("riderPicker"));
        m_picker->setFileMode(QFileDialog::ExistingFile);
        m_picker->setAcceptMode(QFileDialog::AcceptOpen);
        m_picker->setNameFilter(tr("Documents PDF (*.pdf *.PDF)"));
        connect(m_picker, &QFileDialog::fileSelected, this, &RiderAssistantView::handleRiderImport);
    }
    m_picker->open();
}

void RiderAssistantView::dropAnalysis()
{
    // Without an analysis nothing shown here depends on the call, so the redraw is skipped.
    if (!m_analysis)
        return;
    m_analysis.reset();
    m_analysisArtistID = QUuid();
    refresh();
}

void RiderAssistantView::refresh()
{
    const std::optional<Artist> artist = selectedRiderArtist();
    // Runs before anything is drawn, so results for one artist never appear under another's name.
    // The same happens when no artist is left.
    if (m_analysis && (!artist || artist->id != m_analysisArtistID)) {
        m_analysis.reset();
        m_analysisArtistID = QUuid();
    }
    const QString name = artist ? artist->name : tr("Sélectionne un artiste");
    setLabelText(m_artistName, name);
    m_analyzeButton->setEnabled(artist.has_value());
    m_results->applyButton()->setEnabled(artist.has_value());
    if (m_analysis) {
        m_results->showAnalysis(*m_analysis);
        m_body->setCurrentWidget(m_results);
    } else {
        m_body->setCurrentWidget(m_dropZone);
    }
    refreshSidebar();
}

void RiderAssistantView::refreshSidebar()
{
    const QList<Artist> artists = m_store ? sortedByName(m_store->currentProject().artists) : QList<Artist>();
    // Clearing, filling and selecting would otherwise emit the list's signals, and the handlers
    // from makeSidebar would store them as the user's choice and drop the analysis.
    const QSignalBlocker blocker(m_artistList);
    // Rows are reused only when the same ids stand in the same order. A new name that keeps its
    // place just updates the labels; one that moves the artist in the sort order rebuilds the
    // list.
    bool sameRows = m_artistList->count() == artists.size();
    for (int row = 0; sameRows && row < artists.size(); ++row)
        sameRows = m_artistList->item(row)->data(kIDRole).toUuid() == artists.at(row).id;
    if (!sameRows) {
        m_artistList->clear();
        for (const Artist &artist : artists) {
            auto *item = new QListWidgetItem(m_artistList);
            item->setData(kIDRole, artist.id);
            // The item has no text of its own, as the name is drawn by the row widget, so screen
            // readers get it from this role.
            item->setData(Qt::AccessibleTextRole, artist.name);
            QWidget *row = makeArtistRow(artist, m_artistList);
            // The list sizes a row from its item, not from the widget laid over it, so the
            // widget's hint has to be passed on.
            item->setSizeHint(row->sizeHint());
            m_artistList->setItemWidget(item, row);
        }
    } else {
        for (int row = 0; row < artists.size(); ++row)
            setRowTexts(m_artistList->itemWidget(m_artistList->item(row)), artists.at(row));
    }
    const std::optional<QUuid> highlighted = selectedRiderArtistID();
    QListWidgetItem *current = nullptr;
    for (int row = 0; highlighted && row < m_artistList->count(); ++row) {
        if (m_artistList->item(row)->data(kIDRole).toUuid() == *highlighted)
            current = m_artistList->item(row);
    }
    if (current) {
        m_artistList->setCurrentItem(current);
    } else {
        // The current item and the selection are cleared separately, since Qt keeps them as two
        // states.
        m_artistList->setCurrentItem(nullptr);
        m_artistList->clearSelection();
    }
}

void RiderAssistantView::showMessages()
{
    // An error goes before a success text when both are waiting.
    const std::optional<QString> &message = m_errorMessage ? m_errorMessage : m_appliedMessage;
    if (!message)
        return;
    // Asked before the alert is opened, since afterwards it would be found in every case. The
    // handler is then connected only for a new alert and does not pile up when messages follow
    // each other.
    const bool firstTime = !findChild<QMessageBox *>(QStringLiteral("riderAlert"), Qt::FindDirectChildrenOnly);
    QMessageBox *alert = openMessageAlert(this, QStringLiteral("riderAlert"), tr("Rider Assistant"), *message,
        m_errorMessage ? QMessageBox::Warning : QMessageBox::Information);
    if (firstTime) {
        // Any dismissal clears both messages.
        connect(alert, &QDialog::finished, this, [this] {
            m_errorMessage.reset();
            m_appliedMessage.reset();
        });
    }
}

} // namespace scenovo
