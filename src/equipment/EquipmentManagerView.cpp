/*
 * Lays out the equipment window, with search, filter and list beside the editor, and exports the
 * listed items as a PDF. Store changes, search text and filter all end in refresh, which refills
 * the list from m_sortedItems and updates the buttons and the detail pane. The user's choice of a
 * row travels the other way, from the list to the store, and m_refilling keeps the two directions
 * apart. An export renders its bytes first, holds them in m_pendingPDF and writes them once a file
 * has been chosen.
 */
#include "equipment/EquipmentManagerView.h"

#include "equipment/EquipmentDetailView.h"
#include "equipment/EquipmentFilter.h"
#include "equipment/EquipmentLook.h"
#include "equipment/EquipmentRowDelegate.h"
#include "equipment/EquipmentStore.h"
#include "equipment/InventoryPDF.h"
#include "platform/SafeFile.h"
#include "store/FestivalStore.h"
#include "ui/MessageAlert.h"
#include "ui/TextStyles.h"
#include "ui/ViewParts.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace scenovo {

namespace {

QPushButton *makeToolButton(const QString &symbol, const QString &title, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(symbol + QStringLiteral("  ") + title, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons inside a QDialog are auto-default, so Return typed in the search field could
    // otherwise press one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

EquipmentManagerView::EquipmentManagerView(const AppStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_store(stores.equipmentStore)
    , m_festivalStore(stores.festivalStore)
{
    setObjectName(QStringLiteral("equipmentManager"));
    setMinimumSize(1080, 700);
    // The sidebar and the detail pane must both exist before refresh first runs, as it uses
    // widgets from each.
    QWidget *sidebar = makeSidebar();
    installSidebarSplit(this, sidebar, makeDetail(), {340, 840});

    // An edit may have changed a name, so the order is rebuilt here, before the refill that
    // depends on it.
    connect(m_store, &EquipmentStore::itemsChanged, this, [this] {
        m_sortedItems = sortedByName(m_store->items());
        refresh();
    });
    // A new selection leaves the order alone, so no sort is needed. Should it be announced before
    // the item itself, the list shows no current row until itemsChanged follows.
    connect(m_store, &EquipmentStore::selectedIDChanged, this, &EquipmentManagerView::refresh);
    // No signal announces items that were in the store before this view, so the first sort and
    // fill are done by hand.
    m_sortedItems = sortedByName(m_store->items());
    refresh();
}

QWidget *EquipmentManagerView::makeSidebar()
{
    auto *sidebar = new QWidget(this);
    sidebar->setMinimumWidth(300);
    auto *layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 10, 12, 4);
    top->addWidget(new QLabel(tr("Équipements"), sidebar));
    top->addStretch(1);
    QPushButton *add = makeToolButton(QStringLiteral("+"), tr("Ajouter"), "addButton", sidebar);
    connect(add, &QPushButton::clicked, m_store, &EquipmentStore::addEquipment);
    top->addWidget(add);
    m_duplicate = makeToolButton(QStringLiteral("⧉"), tr("Dupliquer"), "duplicateButton", sidebar);
    connect(m_duplicate, &QPushButton::clicked, m_store, &EquipmentStore::duplicateSelectedEquipment);
    top->addWidget(m_duplicate);
    m_delete = makeToolButton(QStringLiteral("🗑"), tr("Supprimer"), "deleteButton", sidebar);
    connect(m_delete, &QPushButton::clicked, m_store, &EquipmentStore::deleteSelectedEquipment);
    top->addWidget(m_delete);
    layout->addLayout(top);

    layout->addWidget(makeFilterArea(sidebar));
    auto *divider = new QFrame(sidebar);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);

    m_model = new EquipmentListModel(this);
    m_list = new QListView(sidebar);
    m_list->setObjectName(QStringLiteral("equipmentList"));
    // Must come before the connection to selectionModel() below: setModel gives the view a new
    // selection model, and a connection to the previous one would miss later changes.
    m_list->setModel(m_model);
    // The view does not take ownership of its delegate, so the list is also passed as its parent.
    m_list->setItemDelegate(new EquipmentRowDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one row and reuse the result, which holds only while the delegate
    // gives all rows the same size.
    m_list->setUniformItemSizes(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_list, 1);
    // A refill puts the store's selection back; only the user's choice is written.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &index) {
        // The call to setSelectedID can lead straight back into refresh and reset the model, so
        // the id is read first and the index must not be used afterwards.
        if (!m_refilling && index.isValid())
            m_store->setSelectedID(index.data(EquipmentListModel::kIDRole).toUuid());
    });
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint &position) {
        // For a scroll area the position is in viewport coordinates, hence the mapping through
        // viewport() below. A click under the last row finds no index and opens no menu.
        const QModelIndex index = m_list->indexAt(position);
        if (index.isValid())
            rowContextMenu(index.row())->popup(m_list->viewport()->mapToGlobal(position));
    });
    return sidebar;
}

QWidget *EquipmentManagerView::makeFilterArea(QWidget *parent)
{
    auto *area = new QWidget(parent);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto *row = new QHBoxLayout;
    m_search = new QLineEdit(area);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(tr("Rechercher un équipement"));
    m_search->setClearButtonEnabled(true);
    // textChanged also covers the clear button and text set by code, so the filter always matches
    // what the field shows.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_searchText = text;
        refresh();
    });
    row->addWidget(m_search, 1);
    QPushButton *exportButton = makeToolButton(QStringLiteral("⎙"), tr("Exporter PDF"), "exportButton", area);
    connect(exportButton, &QPushButton::clicked, this, &EquipmentManagerView::exportInventoryPDF);
    row->addWidget(exportButton);
    layout->addLayout(row);

    m_filter = new QComboBox(area);
    m_filter->setObjectName(QStringLiteral("categoryFilter"));
    m_filter->setAccessibleName(tr("Catégorie"));
    // The enum's codes start at 0, which leaves -1 free to mean no filter. Picking the camera
    // entry yields 4 and filters on that category; picking this one yields -1 and an empty
    // optional.
    m_filter->addItem(tr("Toutes"), -1);
    for (EquipmentCategory category : allEquipmentCategories())
        m_filter->addItem(displayName(category), int(category));
    connect(m_filter, &QComboBox::activated, this, [this](int index) {
        const int code = m_filter->itemData(index).toInt();
        m_categoryFilter = code < 0 ? std::nullopt : std::optional(static_cast<EquipmentCategory>(code));
        refresh();
    });
    layout->addWidget(m_filter);
    return area;
}

QWidget *EquipmentManagerView::makeDetail()
{
    m_detail = new QStackedWidget(this);
    m_emptyDetail = new QWidget(m_detail);
    m_emptyDetail->setObjectName(QStringLiteral("emptyDetail"));
    auto *emptyLayout = new QVBoxLayout(m_emptyDetail);
    emptyLayout->addStretch(1);
    for (const auto &[text, size] :
        {std::pair(QStringLiteral("📦"), 40), std::pair(tr("Aucun équipement sélectionné"), 20)}) {
        auto *label = new QLabel(text, m_emptyDetail);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(systemFont(size, QFont::Bold));
        emptyLayout->addWidget(label);
    }
    emptyLayout->addStretch(1);
    m_editor = new EquipmentDetailView(m_store, m_detail);
    // The first page added becomes the current one, so the empty page shows until refresh decides.
    m_detail->addWidget(m_emptyDetail);
    m_detail->addWidget(m_editor);
    return m_detail;
}

// The list and the PDF both take their items from here, so an export holds the rows on screen in
// the same order. Inside the class this name hides the free function filteredItems, which would
// sort again on each call.
QList<Equipment> EquipmentManagerView::filteredItems() const
{
    return matchingItems(m_sortedItems, m_searchText, m_categoryFilter);
}

void EquipmentManagerView::refresh()
{
    const std::optional<QUuid> selected = m_store->selectedID();
    // Raised before the refill because setCurrentIndex below emits currentChanged, which would
    // otherwise be taken for a choice by the user. There must be no return before it is lowered,
    // or later clicks would be ignored.
    m_refilling = true;
    m_model->setItems(filteredItems());
    // A reset clears the view's selection, never the store's: a hidden item stays selected.
    const int row = selected ? m_model->rowOf(*selected) : -1;
    if (row >= 0)
        m_list->setCurrentIndex(m_model->index(row));
    else
        m_list->selectionModel()->clear();
    m_refilling = false;

    // Depends on the store and not on the visible row: when a search hides the selected item, the
    // list has no current row but the editor stays open on it.
    const bool hasSelection = m_store->selectedEquipment().has_value();
    m_duplicate->setEnabled(hasSelection);
    m_delete->setEnabled(hasSelection);
    m_detail->setCurrentWidget(hasSelection ? static_cast<QWidget *>(m_editor) : m_emptyDetail);
}

// Returns the menu unopened. Its actions select the row's item first, because the store duplicates
// and deletes whatever is selected. A row out of range gives a menu without actions, not null.
QMenu *EquipmentManagerView::rowContextMenu(int row)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rowMenu"));
    // Closing the menu deletes it, so a caller must not keep the pointer; each request builds a
    // new one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (row < 0 || row >= m_model->items().size())
        return menu;
    // The id is captured instead of the row, since a refill while the menu is open could put
    // another item at that row.
    const QUuid id = m_model->items().at(row).id;
    QAction *duplicate = menu->addAction(tr("Dupliquer"), this, [this, id] {
        m_store->setSelectedID(id);
        m_store->duplicateSelectedEquipment();
    });
    duplicate->setObjectName(QStringLiteral("rowDuplicate"));
    QAction *remove = menu->addAction(tr("Supprimer"), this, [this, id] {
        m_store->setSelectedID(id);
        m_store->deleteSelectedEquipment();
    });
    remove->setObjectName(QStringLiteral("rowDelete"));
    return menu;
}

void EquipmentManagerView::exportInventoryPDF()
{
    // Without a festival store the name is empty and the proposed file becomes "Inventaire_.pdf".
    const QString festivalName = m_festivalStore ? m_festivalStore->currentProject().profile.name : QString();
    InventoryPDFResult result = inventoryPDFData(filteredItems(), festivalName);
    if (const auto *error = std::get_if<EquipmentPDFExportError>(&result)) {
        setExportError(equipmentPDFExportErrorDescription(*error));
        return;
    }
    // The content is fixed at this point: edits made while the panel is open do not reach the
    // file. Bytes left by a cancelled export are replaced.
    m_pendingPDF = std::get<QByteArray>(std::move(result));
    // Created once and reused, so fileSelected is connected once; connecting on each export would
    // save the same file several times.
    if (!m_savePanel) {
        m_savePanel = new QFileDialog(this, tr("Exporter PDF"));
        m_savePanel->setObjectName(QStringLiteral("inventorySavePanel"));
        m_savePanel->setAcceptMode(QFileDialog::AcceptSave);
        m_savePanel->setFileMode(QFileDialog::AnyFile);
        m_savePanel->setMimeTypeFilters({QStringLiteral("application/pdf")});
        m_savePanel->setDefaultSuffix(QStringLiteral("pdf"));
        connect(m_savePanel, &QFileDialog::fileSelected, this, &EquipmentManagerView::saveInventoryPDF);
    }
    m_savePanel->selectFile(inventoryFileName(festivalName) + QStringLiteral(".pdf"));
    // Returns at once; the writing happens in saveInventoryPDF when a file is selected. Cancelling
    // selects none, so nothing is written.
    m_savePanel->open();
}

void EquipmentManagerView::saveInventoryPDF(const QString &filePath)
{
    if (filePath.isEmpty() || m_pendingPDF.isEmpty())
        return;
    FileFailure failure;
    if (!writeFileAtomically(filePath, m_pendingPDF, &failure)) {
        setExportError(failure.reason.isEmpty() ? tr("Erreur inconnue") : failure.reason);
        return;
    }
    // Reached only after a successful write. A further call without a new export then stops at the
    // check at the top.
    m_pendingPDF.clear();
}

void EquipmentManagerView::setExportError(const QString &message)
{
    m_exportError = message;
    // Looked up before openMessageAlert, because afterwards an alert exists in either case. One
    // that is already open has its finished connection from its first opening and must not get a
    // second.
    const bool firstTime = !findChild<QMessageBox *>(QStringLiteral("exportAlert"), Qt::FindDirectChildrenOnly);
    QMessageBox *alert = openMessageAlert(this, QStringLiteral("exportAlert"), tr("Export impossible"), message);
    if (firstTime)
        connect(alert, &QDialog::finished, this, [this] { m_exportError.reset(); });
}

} // namespace scenovo
