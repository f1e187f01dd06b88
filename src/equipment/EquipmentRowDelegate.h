#pragma once

#include "equipment/Equipment.h"

#include <QAbstractListModel>
#include <QList>
#include <QStyledItemDelegate>

namespace scenovo {

// The items the equipment list shows, in the order given.
class EquipmentListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kIDRole = Qt::UserRole;
    static constexpr int kDetailRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    void setItems(const QList<Equipment> &items);
    const QList<Equipment> &items() const { return m_items; }
    int rowOf(const QUuid &id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Equipment> m_items;
};

// The second line of a row: maker, model and place that are not empty,
// joined by " • ".
QString equipmentRowDetail(const Equipment &item);

// One row of the list: the category glyph tinted by status, the name over
// the maker, model and place, and a status dot.
class EquipmentRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace scenovo
