/*
 * Draws a planning row as a rounded card, straight from the Artist held by the PlanningTableModel
 * rather than through data roles. The constructor fixes the fonts and derives the card height from
 * them, which sizeHint and paint both use, so a row's size never depends on its content. Column
 * widths are read from the shared PlanningColumns at each paint, so a width change needs only a
 * repaint. Painting goes from background to status bar, border and then text, with the text
 * clipped inside the card.
 */
#include "planning/PlanningRowDelegate.h"

#include "model/ColorText.h"
#include "planning/PlanningColumns.h"
#include "planning/PlanningTableModel.h"
#include "ui/KVXPalette.h"
#include "ui/ShowColorsStore.h"
#include "ui/TextStyles.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace scenovo {

namespace {

const QString kMissingTime = QStringLiteral("—");

// Multiplies the colour's own alpha instead of replacing it, so a separator already at 0.5 drawn
// with 0.22 ends at 0.11.
QColor withAlpha(QColor color, float alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

// A missing status leaves the switch and shares the final red with any value outside the enum.
QColor statusColor(ArtistStatus status)
{
    switch (status) {
    case ArtistStatus::ready:
        return KVXPalette::accentGreen();
    case ArtistStatus::pending:
        return KVXPalette::accentOrange();
    case ArtistStatus::missing:
        break;
    }
    return KVXPalette::accentRed();
}

// One line in `cell`: the font shrinks down to `minimumScale` to fit, then
// the text ends in an ellipsis.
void drawFittedText(QPainter *painter, const QRect &cell, const QString &text, QFont font, qreal minimumScale)
{
    QFontMetricsF metrics(font);
    const qreal natural = metrics.horizontalAdvance(text);
    QString shown = text;
    // With a 19 px font, text 200 wide in a 150 wide cell would need 0.75, but a minimum of 0.8
    // wins: the font becomes int(15.2) = 15 px and the rest is elided. The font must carry a pixel
    // size, since one set in points reports -1 here and would end at 1 px.
    if (natural > cell.width() && natural > 0) {
        const qreal scale = std::max(minimumScale, cell.width() / natural);
        font.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
        metrics = QFontMetricsF(font);
        shown = metrics.elidedText(text, Qt::ElideRight, cell.width());
    }
    painter->setFont(font);
    painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace

PlanningRowDelegate::PlanningRowDelegate(const PlanningColumns &columns, const ShowColorsStore *colors, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_columns(columns)
    , m_colors(colors)
    , m_showFont(monospacedFont(17, QFont::Bold))
    , m_arrowFont(systemFont(15, QFont::Bold))
    , m_nameFont(systemFont(19, QFont::DemiBold))
    , m_timeFont(systemFont(15, QFont::Medium))
{
    // The tallest of the text fonts sets the line, so no cell needs a height of its own; the arrow
    // font is not counted.
    const int line = std::max(
        {QFontMetrics(m_showFont).height(), QFontMetrics(m_nameFont).height(), QFontMetrics(m_timeFont).height()});
    m_cardHeight = line + 2 * kPadding;
}

QSize PlanningRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // No width of its own: the card takes the view's width.
    return {1, m_cardHeight + kRowSpacing};
}

void PlanningRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const PlanningTableModel *>(index.model());
    if (!model)
        return;
    const Artist &artist = model->artistAt(index.row());
    const bool selected = model->isSelected(index.row());
    const QWidget *view = option.widget;
    const QPalette &palette = option.palette;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card(option.rect.left(), option.rect.top(), option.rect.width(), m_cardHeight);
    // The half-pixel inset centres the 1-pixel border on whole pixels, which keeps its straight
    // edges sharp and inside the card.
    const QRectF cardF = QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(cardF, kCornerRadius, kCornerRadius);
    painter->fillPath(
        shape, selected ? withAlpha(KVXPalette::accentBlue(), 0.18f) : KVXPalette::cardBackground(palette));

    // The bar comes after the fill, which would cover it, and before the border, which runs over
    // it.
    painter->setPen(Qt::NoPen);
    painter->setBrush(statusColor(artist.status));
    painter->drawRoundedRect(QRectF(card.left(), card.top() + 8, 3, card.height() - 16), 2, 2);

    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(
        selected ? withAlpha(KVXPalette::accentBlue(), 0.35f) : withAlpha(KVXPalette::separatorLine(palette), 0.22f),
        1.0));
    painter->drawPath(shape);

    // Text may reach the left edge but stops 14 pixels before the right one. The outer restore at
    // the end lifts this clip, so the next row starts without it.
    painter->setClipRect(card.adjusted(0, 0, -kPadding, 0));
    const QColor primary = view ? primaryTextColor(view) : palette.color(QPalette::WindowText);
    const QColor secondary = view ? secondaryTextColor(view) : primary;
    const QColor tertiary = view ? tertiaryTextColor(view) : primary;
    const int top = card.top() + kPadding;
    const int height = card.height() - 2 * kPadding;
    int x = card.left() + kPadding;
    // Each call returns the next cell and moves x past it, so cells must be requested in column
    // order and exactly once. A first column 100 wide starts at card left + 14, and the second at
    // card left + 114 + kSpacing.
    const auto cell = [&](int column) {
        const QRect rect(x, top, m_columns.width(column), height);
        x += m_columns.width(column) + PlanningColumns::kSpacing;
        return rect;
    };

    // SHOW: start → end, as stored.
    const QRect show = cell(PlanningColumns::Show);
    painter->save();
    // Intersecting keeps the card's clip in force; a plain setClipRect would replace it and let a
    // wide SHOW column paint beyond the card.
    painter->setClipRect(show, Qt::IntersectClip);
    const QFontMetrics showMetrics(m_showFont);
    const QFontMetrics arrowMetrics(m_arrowFont);
    const QString arrow = QStringLiteral("→");
    int sx = show.left();
    painter->setFont(m_showFont);
    painter->setPen(resolvedTextColor(colorFromHex(m_colors ? m_colors->startHex() : QString()), primary));
    painter->drawText(QRect(sx, top, show.width(), height), Qt::AlignLeft | Qt::AlignVCenter, artist.showStart);
    // The three pieces are laid end to end by measured width with 6 pixels between them. Their
    // rectangles are wider than needed, and the cell clip cuts whatever runs over.
    sx += showMetrics.horizontalAdvance(artist.showStart) + 6;
    painter->setFont(m_arrowFont);
    painter->setPen(secondary);
    painter->drawText(QRect(sx, top, show.width(), height), Qt::AlignLeft | Qt::AlignVCenter, arrow);
    sx += arrowMetrics.horizontalAdvance(arrow) + 6;
    painter->setFont(m_showFont);
    painter->setPen(resolvedTextColor(colorFromHex(m_colors ? m_colors->endHex() : QString()), primary));
    painter->drawText(QRect(sx, top, show.width(), height), Qt::AlignLeft | Qt::AlignVCenter, artist.showEnd);
    painter->restore();

    const QRect name = cell(PlanningColumns::ArtistName);
    painter->setPen(artist.nameColor ? resolvedTextColor(colorFromHex(*artist.nameColor), primary) : primary);
    drawFittedText(painter, name, artist.name, m_nameFont, 0.8);

    // The pairs hold pointers to the artist's strings, which avoids copying them at every paint.
    // The order must follow the columns because cell() advances.
    for (const auto &[column, text] : {std::pair {int(PlanningColumns::GetIn), &artist.getIn},
             std::pair {int(PlanningColumns::Balance), &artist.balance},
             std::pair {int(PlanningColumns::LineCheck), &artist.lineCheck}}) {
        const QRect rect = cell(column);
        painter->setPen(*text == kMissingTime ? tertiary : secondary);
        drawFittedText(painter, rect, *text, m_timeFont, 0.72);
    }
    painter->restore();
}

} // namespace scenovo
