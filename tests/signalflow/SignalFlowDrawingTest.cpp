/*
 * Checks the diagram's drawing helpers without opening a window: where links and cards lie, where
 * grid lines fall, which look a card gets and what reaches the pixels. The geometry and look tests
 * compare returned values with worked numbers. The two painting tests draw into a transparent
 * image and then read alpha, so a pixel that is still fully transparent means nothing was painted
 * there. One style built by a helper feeds the tests that need colours.
 */
#include "signalflow/SignalFlowDrawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

using namespace scenovo;

namespace {

// Gives the colour roles values that differ from one another, so a card look that takes its colour
// from the wrong role fails the comparison instead of matching by chance.
SignalFlowStyle plainStyle()
{
    SignalFlowStyle style;
    style.windowBackground = QColor(30, 30, 30);
    style.controlBackground = QColor(50, 50, 50);
    style.separatorLine = QColor(90, 90, 90);
    style.primaryText = Qt::white;
    style.secondaryText = Qt::gray;
    style.accentBlue = QColor(0, 122, 255);
    style.accentCyan = QColor(50, 173, 230);
    style.accentGreen = QColor(52, 199, 89);
    style.accentOrange = QColor(255, 149, 0);
    style.accentRed = QColor(255, 59, 48);
    return style;
}

TEST(SignalFlowGeometryTest, LinksLeaveRightEdgesAndEnterLeftEdges)
{
    // Cards are 210 wide, so a link starts 105 right of the source centre and ends 105 left of the
    // destination centre. The control distance is 0.38 of the horizontal gap, with a floor of 70:
    // centres at 180 and 980 give 285 to 875, a gap of 590 and a distance of 224.2, while a gap of
    // 110 would give 41.8 and is raised.
    struct Case
    {
        const char *label;
        QPointF source, destination;
        QPointF start, end;
        double distance;
        QPointF control1, control2, caption;
    };
    // In the last case the end lies left of the start. The gap of -530 counts by its size, giving
    // 201.4, and the control points still go right from the start and left from the end, so the
    // curve loops out of both cards. The caption sits 14 above the midpoint.
    const Case cases[] = {
        {"sample, raised to 70", {180, 210}, {500, 210}, {285, 210}, {395, 210}, 70, {355, 210}, {325, 210},
            {340, 196}},
        {"800 apart", {180, 210}, {980, 210}, {285, 210}, {875, 210}, 224.2, {509.2, 210}, {650.8, 210}, {580, 196}},
        {"destination to the left", {500, 300}, {180, 100}, {605, 300}, {75, 100}, 201.4, {806.4, 300}, {-126.4, 100},
            {340, 186}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const LinkGeometry g = linkGeometry(c.source, c.destination);
        EXPECT_EQ(g.start, c.start);
        EXPECT_EQ(g.end, c.end);
        EXPECT_NEAR(g.controlDistance, c.distance, 1e-9);
        EXPECT_NEAR(g.control1.x(), c.control1.x(), 1e-9);
        EXPECT_NEAR(g.control2.x(), c.control2.x(), 1e-9);
        EXPECT_EQ(g.control1.y(), c.control1.y());
        EXPECT_EQ(g.control2.y(), c.control2.y());
        EXPECT_EQ(g.captionCentre, c.caption);
    }
    // The point is the card's centre: 1700 - 105 = 1595 and 500 - 41 = 459.
    EXPECT_EQ(cardRect(QPointF(1700, 500)), QRectF(1595, 459, 210, 82));
}

TEST(SignalFlowGeometryTest, GridLinesAtMultiplesOf32)
{
    const QList<double> across = gridPositions(1800);
    ASSERT_EQ(across.size(), 57);
    EXPECT_EQ(across.first(), 0);
    EXPECT_EQ(across.last(), 1792);
    const QList<double> down = gridPositions(1100);
    ASSERT_EQ(down.size(), 35);
    EXPECT_EQ(down.last(), 1088);
    // A line that falls exactly on the far edge is included.
    EXPECT_EQ(gridPositions(64), (QList<double> {0, 32, 64}));
    EXPECT_TRUE(gridPositions(std::numeric_limits<double>::quiet_NaN()).isEmpty());
}

TEST(SignalFlowGeometryTest, CardStatesPickColoursBordersAndShadows)
{
    const SignalFlowStyle style = plainStyle();
    struct Case
    {
        bool pending, selected;
        QColor icon, border;
        double width, shadow;
    };
    // Pending decides the icon colour and wins over selection for the border colour. Either state
    // widens the border to 3, but the shadow grows from 2 to 8 through selection alone.
    const Case cases[] = {
        {false, false, style.accentCyan, style.separatorLine, 1, 2},
        {false, true, style.accentCyan, style.accentBlue, 3, 8},
        {true, false, style.accentOrange, style.accentOrange, 3, 2},
        {true, true, style.accentOrange, style.accentOrange, 3, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "pending " << c.pending << " selected " << c.selected);
        const CardLook look = cardLook(style, c.pending, c.selected);
        EXPECT_EQ(look.icon, c.icon);
        EXPECT_EQ(look.border, c.border);
        EXPECT_EQ(look.borderWidth, c.width);
        EXPECT_EQ(look.shadowRadius, c.shadow);
    }
}

TEST(SignalFlowGeometryTest, MissingNodesAndFarAwayNodesDrawNothing)
{
    const SignalFlowStyle style = plainStyle();
    SignalFlowNode a {QUuid::createUuid(), QStringLiteral("A"), {}, QStringLiteral("display"), {300, 300}, {}};
    SignalFlowNode far {QUuid::createUuid(), QStringLiteral("Far"), {}, QStringLiteral("display"), {1e300, 1e300}, {}};
    // The first link names a destination that is in no node list. The second has both its nodes,
    // but one is at 1e300, far outside the 800 by 600 area.
    const QList<SignalFlowLink> links = {
        {QUuid::createUuid(), a.id, QUuid::createUuid(), SignalLinkType::hdmi, {}},
        {QUuid::createUuid(), a.id, far.id, SignalLinkType::hdmi, {}},
    };
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintLinks(painter, style, {a, far}, links, QRectF(0, 0, 800, 600));
    painter.end();
    // Samples every third pixel in both directions, which keeps the loop short; a stroke thinner
    // than that could slip between samples only in places along its length.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
    }
}

TEST(SignalFlowGeometryTest, UnknownSymbolsGetTheNeutralIcon)
{
    EXPECT_TRUE(isKnownSymbol(QStringLiteral("play.rectangle")));
    EXPECT_TRUE(isKnownSymbol(QStringLiteral("rectangle.connected.to.line.below")));
    EXPECT_FALSE(isKnownSymbol(QStringLiteral("no.such.symbol")));
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintSymbol(painter, QStringLiteral("no.such.symbol"), QRectF(4, 4, 32, 32), Qt::red);
    painter.end();
    // The symbol's rectangle starts at 4 and is 32 wide, so its centre is 4 + 16 = 20 on both
    // axes.
    EXPECT_GT(qAlpha(image.pixel(20, 20)), 0) << "the neutral icon's centre dot";
}

} // namespace
