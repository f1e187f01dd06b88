/*
 * Feeds and paints the equipment list. The model holds the items it was given and answers the
 * standard roles from them, while the delegate's paint takes the whole item from the model by row.
 * Both build the second line with equipmentRowDetail, so the text a role returns matches the text
 * on screen. paint and sizeHint share the fonts and spacing constants below, and the row height
 * has to stay in step with what is drawn.
 */
#include "equipment/EquipmentRowDelegate.h"

#include "equipment/EquipmentLook.h"
#include "ui/TextStyles.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace scenovo {

namespace {

constexpr int kVerticalMargin = 4;
constexpr int kHorizontalMargin = 8;
constexpr int kSpacing = 10;
constexpr int kGlyphWidth = 24;
constexpr int kLineSpacing = 3;
constexpr int kDotSize = 9;

QFont nameFont()
{
    return systemFont(13, QFont::DemiBold);
}

QFont detailFont()
{
    return systemFont(11);
}

} // namespace

void EquipmentListModel::setItems(const QList<Equipment> &items)
{
    // A full reset makes attached views drop their current row and selection; rowOf can find the
    // row again by id.
    beginResetModel();
    m_items = items;
    endResetModel();
}

int EquipmentListModel::rowOf(const QUuid &id) const
{
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).id == id)
            return row;
    }
    return -1;
}

int EquipmentListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant EquipmentListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const Equipment &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return item.name;
    case kIDRole:
        return item.id;
    case kDetailRole:
        return equipmentRowDetail(item);
    case Qt::DecorationRole:
        return statusColor(item.status);
    default:
        return {};
    }
}

QString equipmentRowDetail(const Equipment &item)
{
    QStringList parts;
    for (const QString &text : {item.manufacturer, item.model, item.location}) {
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral(" • "));
}

void EquipmentRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cast fails behind a proxy model, and then nothing is drawn, not even the background, so
    // the view has to use EquipmentListModel directly.
    const auto *model = qobject_cast<const EquipmentListModel *>(index.model());
    if (!model || index.row() >= model->items().size())
        return;
    const Equipment &item = model->items().at(index.row());

    // The platform draws the row's background and selection.
    QStyleOptionViewItem background = option;
    // initStyleOption fills in the text and icon from the model, so they are cleared after it;
    // otherwise the style would draw the name under the text painted below.
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = {};
    background.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor tint = statusColor(item.status);
    const QRect area = option.rect.adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    const QColor primary = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QColor secondary = primary;
    secondary.setAlphaF(0.62f);

    QFont glyphFont = systemFont(16);
    painter->setFont(glyphFont);
    painter->setPen(tint);
    painter->drawText(
        QRect(area.left(), area.top(), kGlyphWidth, area.height()), Qt::AlignCenter, categoryGlyph(item.category));

    const int textLeft = area.left() + kGlyphWidth + kSpacing;
    // right() is the last pixel inside the rectangle, hence the + 1. In a row 300 wide starting at
    // 0, area runs from 8 to 291, the dot starts at 283 and the text at 42, and 231 pixels remain
    // for the text.
    const int dotLeft = area.right() - kDotSize + 1;
    const int textWidth = dotLeft - kSpacing - textLeft;
    const QFontMetrics nameMetrics(nameFont());
    const QFontMetrics detailMetrics(detailFont());
    const int textHeight = nameMetrics.height() + kLineSpacing + detailMetrics.height();
    const int top = area.top() + (area.height() - textHeight) / 2;
    painter->setFont(nameFont());
    painter->setPen(primary);
    painter->drawText(QRect(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(item.name, Qt::ElideRight, textWidth));
    painter->setFont(detailFont());
    painter->setPen(secondary);
    painter->drawText(QRect(textLeft, top + nameMetrics.height() + kLineSpacing, textWidth, detailMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        detailMetrics.elidedText(equipmentRowDetail(item), Qt::ElideRight, textWidth));

    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawEllipse(QRectF(dotLeft, area.center().y() - kDotSize / 2.0 + 0.5, kDotSize, kDotSize));
    painter->restore();
}

QSize EquipmentRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // paint takes the two margins off again; the extra 6 leaves 3 pixels above and 3 below the two
    // lines of text.
    const int height = QFontMetrics(nameFont()).height() + kLineSpacing + QFontMetrics(detailFont()).height()
        + 2 * kVerticalMargin + 6;
    return QSize(200, height);
}

} // namespace scenovo
