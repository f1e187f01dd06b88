/*
 * Draws the diagram's small symbols by name. The name selects a drawing function from a table,
 * that function adds shapes in unit coordinates to one path for stroking and one for filling, and
 * paintSymbol maps both paths to the target box and paints them in a single colour. A name missing
 * from the table gets a neutral drawing instead, and isKnownSymbol tells the two cases apart. The
 * table is built on first use and only read afterwards.
 */
#include "signalflow/SignalFlowDrawing.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace scenovo {

namespace {

// Each symbol is drawn in a unit box (0…1 across and down) with strokes, so it
// prints as vector lines at any size.
using SymbolDrawing = std::function<void(QPainterPath &outline, QPainterPath &filled)>;

void playRectangle(QPainterPath &outline, QPainterPath &filled)
{
    outline.addRoundedRect(QRectF(0.05, 0.18, 0.9, 0.64), 0.1, 0.1);
    QPolygonF triangle({QPointF(0.42, 0.36), QPointF(0.64, 0.5), QPointF(0.42, 0.64)});
    filled.addPolygon(triangle);
    filled.closeSubpath();
}

void rectangleGroup(QPainterPath &outline, QPainterPath &)
{
    outline.addRoundedRect(QRectF(0.05, 0.12, 0.9, 0.34), 0.06, 0.06);
    outline.addRoundedRect(QRectF(0.05, 0.56, 0.4, 0.32), 0.06, 0.06);
    outline.addRoundedRect(QRectF(0.55, 0.56, 0.4, 0.32), 0.06, 0.06);
}

void rectangleGrid(QPainterPath &outline, QPainterPath &)
{
    // Cells are 0.26 wide at a step of 0.31 across and 0.32 down. The last one starts at 0.67,
    // 0.52 and ends at 0.93, 0.78, still inside the unit box.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            outline.addRoundedRect(QRectF(0.05 + column * 0.31, 0.2 + row * 0.32, 0.26, 0.26), 0.05, 0.05);
    }
}

void display(QPainterPath &outline, QPainterPath &)
{
    outline.addRoundedRect(QRectF(0.05, 0.12, 0.9, 0.58), 0.06, 0.06);
    // The stand starts on the screen's lower edge, 0.12 + 0.58 = 0.7. Each moveTo begins a new
    // stroke, so stand and foot are not joined by a line.
    outline.moveTo(0.5, 0.7);
    outline.lineTo(0.5, 0.84);
    outline.moveTo(0.3, 0.86);
    outline.lineTo(0.7, 0.86);
}

void connectedToLine(QPainterPath &outline, QPainterPath &)
{
    outline.addRoundedRect(QRectF(0.2, 0.08, 0.6, 0.42), 0.06, 0.06);
    outline.moveTo(0.5, 0.5);
    outline.lineTo(0.5, 0.78);
    outline.moveTo(0.05, 0.86);
    outline.lineTo(0.95, 0.86);
}

void serverRack(QPainterPath &outline, QPainterPath &filled)
{
    for (int unit = 0; unit < 3; ++unit) {
        outline.addRoundedRect(QRectF(0.08, 0.1 + unit * 0.28, 0.84, 0.22), 0.05, 0.05);
        // The dot sits at the unit's mid-height, 0.1 + 0.22 / 2 = 0.21, and must use the same 0.28
        // step as the rectangles to stay there.
        filled.addEllipse(QPointF(0.22, 0.21 + unit * 0.28), 0.035, 0.035);
    }
}

void sliders(QPainterPath &outline, QPainterPath &filled)
{
    // Horizontal knob positions, one for each pass of the loop below.
    const double knobs[] = {0.3, 0.65, 0.45};
    for (int line = 0; line < 3; ++line) {
        const double y = 0.22 + line * 0.28;
        outline.moveTo(0.05, y);
        outline.lineTo(0.95, y);
        filled.addEllipse(QPointF(knobs[line], y), 0.08, 0.08);
    }
}

void video(QPainterPath &outline, QPainterPath &)
{
    outline.addRoundedRect(QRectF(0.05, 0.25, 0.6, 0.5), 0.08, 0.08);
    outline.addPolygon(QPolygonF({QPointF(0.7, 0.42), QPointF(0.95, 0.28), QPointF(0.95, 0.72), QPointF(0.7, 0.58)}));
    // addPolygon leaves its shape open; closing it draws the edge from the last point back to the
    // first.
    outline.closeSubpath();
}

void circlePath(QPainterPath &outline, QPainterPath &filled)
{
    // Angles run anticlockwise in degrees from three o'clock, so the arcs cover 20 to 170 and 200
    // to 350. Without arcMoveTo, arcTo would draw a straight line to the start of its arc.
    outline.arcMoveTo(QRectF(0.12, 0.12, 0.76, 0.76), 20);
    outline.arcTo(QRectF(0.12, 0.12, 0.76, 0.76), 20, 150);
    outline.arcMoveTo(QRectF(0.12, 0.12, 0.76, 0.76), 200);
    outline.arcTo(QRectF(0.12, 0.12, 0.76, 0.76), 200, 150);
    filled.addPolygon(QPolygonF({QPointF(0.78, 0.18), QPointF(0.96, 0.34), QPointF(0.74, 0.4)}));
    filled.closeSubpath();
    // The first arrowhead turned by half a turn: each point is 1 minus its counterpart, such as
    // 0.78, 0.18 becoming 0.22, 0.82.
    filled.addPolygon(QPolygonF({QPointF(0.22, 0.82), QPointF(0.04, 0.66), QPointF(0.26, 0.6)}));
    filled.closeSubpath();
}

void network(QPainterPath &outline, QPainterPath &)
{
    outline.addEllipse(QRectF(0.08, 0.08, 0.84, 0.84));
    outline.addEllipse(QRectF(0.3, 0.08, 0.4, 0.84));
    outline.moveTo(0.08, 0.5);
    outline.lineTo(0.92, 0.5);
}

void desktopComputer(QPainterPath &outline, QPainterPath &)
{
    outline.addRoundedRect(QRectF(0.05, 0.1, 0.9, 0.6), 0.06, 0.06);
    outline.moveTo(0.05, 0.58);
    outline.lineTo(0.95, 0.58);
    outline.moveTo(0.42, 0.7);
    outline.lineTo(0.38, 0.88);
    outline.lineTo(0.62, 0.88);
    outline.lineTo(0.58, 0.7);
}

void shippingBox(QPainterPath &outline, QPainterPath &)
{
    outline.addRect(QRectF(0.1, 0.3, 0.8, 0.6));
    outline.moveTo(0.1, 0.3);
    outline.lineTo(0.25, 0.1);
    outline.lineTo(0.75, 0.1);
    outline.lineTo(0.9, 0.3);
    outline.moveTo(0.5, 0.1);
    outline.lineTo(0.5, 0.45);
}

void neutral(QPainterPath &outline, QPainterPath &filled)
{
    outline.addRoundedRect(QRectF(0.12, 0.12, 0.76, 0.76), 0.14, 0.14);
    filled.addEllipse(QPointF(0.5, 0.5), 0.1, 0.1);
}

// A new symbol needs a drawing function and an entry here. Lookup is by exact, case-sensitive
// name.
const QHash<QString, SymbolDrawing> &symbolTable()
{
    static const QHash<QString, SymbolDrawing> table = {
        {QStringLiteral("play.rectangle"), playRectangle},
        {QStringLiteral("rectangle.3.group"), rectangleGroup},
        {QStringLiteral("rectangle.grid.3x2"), rectangleGrid},
        {QStringLiteral("display"), display},
        {QStringLiteral("rectangle.connected.to.line.below"), connectedToLine},
        {QStringLiteral("server.rack"), serverRack},
        {QStringLiteral("slider.horizontal.3"), sliders},
        {QStringLiteral("video"), video},
        {QStringLiteral("arrow.triangle.2.circlepath"), circlePath},
        {QStringLiteral("network"), network},
        {QStringLiteral("desktopcomputer"), desktopComputer},
        {QStringLiteral("shippingbox"), shippingBox},
    };
    return table;
}

} // namespace

bool isKnownSymbol(const QString &name)
{
    return symbolTable().contains(name);
}

void paintSymbol(QPainter &painter, const QString &name, const QRectF &box, const QColor &color)
{
    QPainterPath outline;
    QPainterPath filled;
    const auto drawing = symbolTable().constFind(name);
    (drawing != symbolTable().cend() ? *drawing : SymbolDrawing(neutral))(outline, filled);
    // The scale is applied to a point before the translation. With a 40 by 40 box at 10, 20, the
    // unit point 0.5, 0.5 lands on 30, 40.
    QTransform toBox;
    toBox.translate(box.left(), box.top());
    toBox.scale(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The stroke is 8% of the box width but at least 1: a width of 50 gives 4, a width of 10 gives
    // 1. Mapping the paths instead of transforming the painter keeps the box scale out of the pen
    // width.
    painter.setPen(QPen(color, std::max(1.0, box.width() * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(toBox.map(outline));
    painter.fillPath(toBox.map(filled), color);
    painter.restore();
}

} // namespace scenovo
