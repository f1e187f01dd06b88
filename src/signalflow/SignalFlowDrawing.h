#pragma once

#include "signalflow/SignalFlowDocument.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace scenovo {

// The designer's canvas and the PDF page draw the diagram with these same
// functions, so the two look alike. Canvas coordinates: origin top-left,
// y downwards, in points.
inline constexpr double kSignalFlowCanvasWidth = 1800;
inline constexpr double kSignalFlowCanvasHeight = 1100;
inline constexpr double kCardWidth = 210;
inline constexpr double kCardHeight = 82;
inline constexpr double kGridStep = 32;

// Colours and text styles, taken from the window's palette by the caller.
struct SignalFlowStyle
{
    QColor windowBackground;
    QColor controlBackground;
    QColor separatorLine;
    QColor primaryText;
    QColor secondaryText;
    QColor accentBlue;
    QColor accentCyan;
    QColor accentGreen;
    QColor accentOrange;
    QColor accentRed;
    QColor purple = QColor(0xAF, 0x52, 0xDE);
    QColor pink = QColor(0xFF, 0x2D, 0x55);
    QFont headline;
    QFont caption;
    QFont captionBold;
    double symbolSize = 22;
};

QRectF cardRect(const QPointF &centre);

struct LinkGeometry
{
    QPointF start;
    QPointF end;
    double controlDistance = 0;
    QPointF control1;
    QPointF control2;
    QPointF captionCentre;
};

// From the right edge's middle of the source card to the left edge's middle
// of the destination card.
LinkGeometry linkGeometry(const QPointF &source, const QPointF &destination);
// The area the curve and its caption may cover.
QRectF linkBounds(const LinkGeometry &geometry);

// k × 32 below the length, plus the length itself when it is a multiple.
QList<double> gridPositions(double length);

struct CardLook
{
    QColor icon;
    QColor border;
    double borderWidth = 1;
    double shadowRadius = 2;
};

CardLook cardLook(const SignalFlowStyle &style, bool pending, bool selected);
QColor linkColor(const SignalFlowStyle &style, SignalLinkType type);

// The card of a node, centred on its position, shadow included.
void paintCard(
    QPainter &painter, const SignalFlowStyle &style, const SignalFlowNode &node, bool selected, bool pending);
// How far the shadow reaches beyond the card on each side.
double cardShadowMargin();
void paintLink(QPainter &painter, const SignalFlowStyle &style, const LinkGeometry &geometry, SignalLinkType type);
// Links in list order; a link naming a missing node is skipped, and so is one
// lying wholly outside `visible`.
void paintLinks(QPainter &painter, const SignalFlowStyle &style, const QList<SignalFlowNode> &nodes,
    const QList<SignalFlowLink> &links, const QRectF &visible);
void paintGrid(QPainter &painter, const SignalFlowStyle &style, const QSizeF &size);

// The monochrome icon drawn for a stored symbol name; a name it does not know
// gets a neutral box, and the file keeps the name.
void paintSymbol(QPainter &painter, const QString &name, const QRectF &box, const QColor &color);
bool isKnownSymbol(const QString &name);

// One page of 1600 × 900 points: background, links, then every card
// unselected; what lies beyond the page is cut off.
std::optional<QByteArray> renderSignalFlowPDF(
    const QList<SignalFlowNode> &nodes, const QList<SignalFlowLink> &links, const SignalFlowStyle &style);

} // namespace scenovo
