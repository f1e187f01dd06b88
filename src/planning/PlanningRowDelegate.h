#pragma once

#include <QFont>
#include <QStyledItemDelegate>

namespace scenovo {

class PlanningColumns;
class ShowColorsStore;

// Paints one artist's card: show start → end in the show colours, the name in
// its own colour, the three times, the status bar on the leading edge, and the
// blue tint of a highlighted row. Cells stop at the card's edge: a column
// dragged wider than the view is cut, never widens the window.
class PlanningRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kPadding = 14;
    static constexpr int kRowSpacing = 8;
    static constexpr qreal kCornerRadius = 12.0;

    PlanningRowDelegate(const PlanningColumns &columns, const ShowColorsStore *colors, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Height of a card, without the gap under it.
    int cardHeight() const { return m_cardHeight; }

private:
    const PlanningColumns &m_columns;
    const ShowColorsStore *m_colors;
    QFont m_showFont;
    QFont m_arrowFont;
    QFont m_nameFont;
    QFont m_timeFont;
    int m_cardHeight = 0;
};

} // namespace scenovo
