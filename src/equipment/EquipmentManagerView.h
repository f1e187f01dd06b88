#pragma once

#include "equipment/Equipment.h"
#include "ui/AppStores.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QFileDialog;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace scenovo {

class EquipmentDetailView;
class EquipmentListModel;
class EquipmentStore;
class FestivalStore;

// The inventory window: search, category filter, PDF export and the sorted
// list beside the editor of the selected item. The search and filter only
// hide rows: the store's selection stays, and so does its editor.
class EquipmentManagerView : public QWidget
{
    Q_OBJECT
public:
    explicit EquipmentManagerView(const AppStores &stores, QWidget *parent = nullptr);

    QList<Equipment> filteredItems() const;
    void exportInventoryPDF();
    // The save panel's completion: writes the PDF made by the last export.
    void saveInventoryPDF(const QString &filePath);
    // The menu of one row of the list.
    QMenu *rowContextMenu(int row);

    const std::optional<QString> &exportError() const { return m_exportError; }

private:
    QWidget *makeSidebar();
    QWidget *makeFilterArea(QWidget *parent);
    QWidget *makeDetail();
    void refresh();
    void setExportError(const QString &message);

    EquipmentStore *m_store;
    FestivalStore *m_festivalStore;
    // The store's items in list order, sorted again only when they change.
    QList<Equipment> m_sortedItems;
    QString m_searchText;
    std::optional<EquipmentCategory> m_categoryFilter;
    std::optional<QString> m_exportError;
    QByteArray m_pendingPDF;
    bool m_refilling = false;

    QPushButton *m_duplicate = nullptr;
    QPushButton *m_delete = nullptr;
    QLineEdit *m_search = nullptr;
    QComboBox *m_filter = nullptr;
    QListView *m_list = nullptr;
    EquipmentListModel *m_model = nullptr;
    QStackedWidget *m_detail = nullptr;
    QWidget *m_emptyDetail = nullptr;
    EquipmentDetailView *m_editor = nullptr;
    QFileDialog *m_savePanel = nullptr;
};

} // namespace scenovo
