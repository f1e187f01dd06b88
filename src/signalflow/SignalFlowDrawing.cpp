/*
 * Draws the signal-flow diagram with QPainter, and can put it on a PDF page. Card rectangles and
 * link curves are worked out from node centres alone, so the geometry functions need no painter.
 * The paint functions take colours and fonts from the style passed in and leave the painter's
 * state as they found it. The PDF page gets its background, then the links, then the cards, so
 * cards lie over any link that crosses them. The one thing kept between calls is a cache of
 * blurred shadow images, keyed by radius.
 */
#include "signalflow/SignalFlowDrawing.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <cmath>

namespace scenovo {

namespace {

constexpr double kCardRadius = 14;
constexpr double kCardPadding = 14;
constexpr double kSymbolBoxWidth = 34;
constexpr double kRowSpacing = 12;
constexpr double kLineSpacing = 3;
constexpr double kShadowOpacity = 0.33;
// Must be the largest shadowRadius that cardLook gives: the margin around the shadow image and the
// test for cards off the PDF page both derive from it.
constexpr int kLargestShadowRadius = 8;

bool isFinite(const QPointF &point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// Three box blurs of the alpha channel come close to a Gaussian of that radius.
void blurAlpha(QImage &image, int radius)
{
    if (radius <= 0)
        return;
    const int width = image.width();
    const int height = image.height();
    // Each row or column is copied here first, because the results overwrite pixels the window
    // still has to read. The image must have 32 bits per pixel, as its rows are accessed as QRgb.
    QList<int> line(std::max(width, height));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = qAlpha(row[x]);
            int sum = 0;
            // The window centred on pixel 0. Pixels outside the image count as 0, so the alpha
            // fades towards the edges.
            for (int x = -radius; x <= radius; ++x)
                sum += (x >= 0 && x < width) ? line[x] : 0;
            for (int x = 0; x < width; ++x) {
                // A running sum keeps the cost per pixel independent of the radius. With radius 1
                // and alphas 0, 0, 90, 90, 90, pixel 1 gets (0 + 0 + 90) / 3 = 30 and pixel 2 gets
                // 60. After each pixel the window drops its leftmost value and takes in the next
                // one on the right.
                row[x] = qRgba(0, 0, 0, sum / (2 * radius + 1));
                const int out = x - radius;
                const int in = x + radius + 1;
                sum += (in < width ? line[in] : 0) - (out >= 0 ? line[out] : 0);
            }
        }
        // The columns start from the blurred rows, so the two runs together act as a square
        // window.
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                line[y] = qAlpha(reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]);
            int sum = 0;
            for (int y = -radius; y <= radius; ++y)
                sum += (y >= 0 && y < height) ? line[y] : 0;
            for (int y = 0; y < height; ++y) {
                reinterpret_cast<QRgb *>(image.scanLine(y))[x] = qRgba(0, 0, 0, sum / (2 * radius + 1));
                const int out = y - radius;
                const int in = y + radius + 1;
                sum += (in < height ? line[in] : 0) - (out >= 0 ? line[out] : 0);
            }
        }
    }
}

// Made once per radius: a blur per card and frame would cost a pass per item.
const QImage &shadowImage(int radius)
{
    // The returned reference points into this hash, and a later insert may move its entries, so it
    // has to be used before the next call.
    static QHash<int, QImage> cache;
    auto found = cache.constFind(radius);
    if (found != cache.cend())
        return *found;
    const int margin = int(cardShadowMargin());
    // The card with 16 pixels on each side: 242 × 114.
    QImage image(int(kCardWidth) + 2 * margin, int(kCardHeight) + 2 * margin, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before blurAlpha works on the pixels.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(255 * kShadowOpacity)));
        painter.drawRoundedRect(QRectF(margin, margin, kCardWidth, kCardHeight), kCardRadius, kCardRadius);
    }
    // A radius of 8 gives boxes of radius 4, and three passes spread the alpha by at most 12
    // pixels, inside the margin of 16.
    blurAlpha(image, std::max(1, radius / 2));
    return *cache.insert(radius, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QPainterPath roundedBox(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

QRectF cardRect(const QPointF &centre)
{
    // A centre of (180, 210) gives a card from (75, 169) to (285, 251).
    return QRectF(centre.x() - kCardWidth / 2, centre.y() - kCardHeight / 2, kCardWidth, kCardHeight);
}

double cardShadowMargin()
{
    return 2 * kLargestShadowRadius;
}

LinkGeometry linkGeometry(const QPointF &source, const QPointF &destination)
{
    LinkGeometry geometry;
    geometry.start = QPointF(source.x() + kCardWidth / 2, source.y());
    geometry.end = QPointF(destination.x() - kCardWidth / 2, destination.y());
    // The handles reach out by 38 % of the gap but at least 70, so close or backward links still
    // leave to the right and arrive from the left. Centres (180, 210) and (500, 210) put the ends
    // at x 285 and 395; 0.38 × 110 = 41.8 is raised to 70, and the handles land at x 355 and 325.
    geometry.controlDistance = std::max(0.38 * std::abs(geometry.end.x() - geometry.start.x()), 70.0);
    geometry.control1 = QPointF(geometry.start.x() + geometry.controlDistance, geometry.start.y());
    geometry.control2 = QPointF(geometry.end.x() - geometry.controlDistance, geometry.end.y());
    // The handles mirror each other, so the midpoint of the two ends is also the middle of the
    // curve; the caption sits 14 above it.
    geometry.captionCentre
        = QPointF((geometry.start.x() + geometry.end.x()) / 2, (geometry.start.y() + geometry.end.y()) / 2 - 14);
    return geometry;
}

QRectF linkBounds(const LinkGeometry &geometry)
{
    // A Bézier curve stays inside the hull of its four points.
    const double left = std::min({geometry.start.x(), geometry.end.x(), geometry.control1.x(), geometry.control2.x()});
    const double right = std::max({geometry.start.x(), geometry.end.x(), geometry.control1.x(), geometry.control2.x()});
    // The handles share the y of their ends, so only the caption can raise the top. The 12 and 4
    // added below give even a level link some height, without which QRectF::intersects would
    // report no overlap.
    const double top = std::min({geometry.start.y(), geometry.end.y(), geometry.captionCentre.y()});
    const double bottom = std::max({geometry.start.y(), geometry.end.y()});
    // Room for the stroke and for a caption wider than the curve.
    constexpr double kCaptionRoom = 60;
    return QRectF(QPointF(left - kCaptionRoom, top - 12), QPointF(right + kCaptionRoom, bottom + 4));
}

QList<double> gridPositions(double length)
{
    QList<double> positions;
    // Written as a negation so that NaN is refused as well; an infinite length would keep the loop
    // from ending.
    if (!(length >= 0) || !std::isfinite(length))
        return positions;
    for (qint64 k = 0;; ++k) {
        // A length of 100 gives 0, 32, 64 and 96; a length of 64 gives 0, 32 and 64; a length of 0
        // gives just 0.
        const double position = double(k) * kGridStep;
        if (position < length)
            positions.append(position);
        else {
            if (position == length)
                positions.append(position);
            break;
        }
    }
    return positions;
}

CardLook cardLook(const SignalFlowStyle &style, bool pending, bool selected)
{
    CardLook look;
    look.icon = pending ? style.accentOrange : style.accentCyan;
    // Pending wins over selected for the border, while the shadow follows the selection alone: a
    // card that is both gets an orange border of 3 and a shadow of 8.
    if (pending) {
        look.border = style.accentOrange;
        look.borderWidth = 3;
    } else if (selected) {
        look.border = style.accentBlue;
        look.borderWidth = 3;
    } else {
        look.border = style.separatorLine;
        look.borderWidth = 1;
    }
    look.shadowRadius = selected ? 8 : 2;
    return look;
}

QColor linkColor(const SignalFlowStyle &style, SignalLinkType type)
{
    // With no default label, a compiler can warn when a new type has no colour here.
    switch (type) {
    case SignalLinkType::sdi:
        return style.accentOrange;
    case SignalLinkType::hdmi:
        return style.accentRed;
    case SignalLinkType::displayPort:
        return style.accentBlue;
    case SignalLinkType::fibre:
        return style.accentCyan;
    case SignalLinkType::ndi:
        return style.accentGreen;
    case SignalLinkType::network:
        return style.purple;
    case SignalLinkType::smpte:
        return style.pink;
    }
    return style.accentOrange;
}

void paintCard(QPainter &painter, const SignalFlowStyle &style, const SignalFlowNode &node, bool selected, bool pending)
{
    const QRectF card = cardRect(node.position);
    const CardLook look = cardLook(style, pending, selected);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double margin = cardShadowMargin();
    // The image includes the margin, so it starts that far above and left of the card. It is drawn
    // first so that the card's fill covers its middle.
    painter.drawImage(card.topLeft() - QPointF(margin, margin), shadowImage(int(look.shadowRadius)));

    const QPainterPath outline = roundedBox(card, kCardRadius);
    painter.fillPath(outline, style.controlBackground);
    QPen border(look.border, look.borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    border.setMiterLimit(10);
    painter.strokePath(outline, border);

    const QRectF content = card.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
    const QRectF symbolBox(
        content.left(), content.center().y() - kSymbolBoxWidth / 2, kSymbolBoxWidth, kSymbolBoxWidth);
    const double symbol = style.symbolSize;
    paintSymbol(painter, node.systemImage,
        QRectF(symbolBox.center().x() - symbol / 2, symbolBox.center().y() - symbol / 2, symbol, symbol), look.icon);

    // Text starts 14 + 34 + 12 = 60 from the card's left edge, which leaves 210 - 60 - 14 = 136
    // for a line before it is elided.
    const double textLeft = symbolBox.right() + kRowSpacing;
    const double textWidth = std::max(0.0, content.right() - textLeft);
    // Measured for the painter's device, since a PDF page and a screen can give the same font
    // different sizes.
    const QFontMetricsF titleMetrics(style.headline, painter.device());
    const QFontMetricsF subtitleMetrics(style.caption, painter.device());
    const bool hasSubtitle = !node.subtitle.isEmpty();
    const double textHeight = titleMetrics.height() + (hasSubtitle ? kLineSpacing + subtitleMetrics.height() : 0.0);
    // Title and subtitle are centred as one block; without a subtitle the title alone sits in the
    // middle.
    double y = content.center().y() - textHeight / 2;
    painter.setFont(style.headline);
    painter.setPen(style.primaryText);
    // A line break becomes a space because the title is drawn as a single line from one baseline.
    const QString title = titleMetrics.elidedText(
        QString(node.title).replace(QLatin1Char('\n'), QLatin1Char(' ')), Qt::ElideRight, textWidth);
    painter.drawText(QPointF(textLeft, y + titleMetrics.ascent()), title);
    if (hasSubtitle) {
        y += titleMetrics.height() + kLineSpacing;
        painter.setFont(style.caption);
        painter.setPen(style.secondaryText);
        const QString subtitle = subtitleMetrics.elidedText(
            QString(node.subtitle).replace(QLatin1Char('\n'), QLatin1Char(' ')), Qt::ElideRight, textWidth);
        painter.drawText(QPointF(textLeft, y + subtitleMetrics.ascent()), subtitle);
    }
    painter.restore();
}

void paintLink(QPainter &painter, const SignalFlowStyle &style, const LinkGeometry &geometry, SignalLinkType type)
{
    const QColor color = linkColor(style, type);
    QPainterPath path(geometry.start);
    path.cubicTo(geometry.control1, geometry.control2, geometry.end);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // With a brush set, drawPath would also fill the area between the curve and the straight line
    // joining its ends.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 4));
    painter.drawPath(path);
    painter.setFont(style.captionBold);
    const QString caption = rawValue(type);
    const QFontMetricsF metrics(style.captionBold, painter.device());
    const double width = metrics.horizontalAdvance(caption);
    painter.drawText(QPointF(geometry.captionCentre.x() - width / 2,
                         geometry.captionCentre.y() - metrics.height() / 2 + metrics.ascent()),
        caption);
    painter.restore();
}

void paintLinks(QPainter &painter, const SignalFlowStyle &style, const QList<SignalFlowNode> &nodes,
    const QList<SignalFlowLink> &links, const QRectF &visible)
{
    // The first node of an id is the one a link names.
    QHash<QUuid, QPointF> positions;
    // The table costs one pass over the nodes; each link then needs two lookups instead of a
    // search through the list.
    positions.reserve(nodes.size());
    for (const SignalFlowNode &node : nodes)
        positions.insert(node.id, node.position);
    for (const SignalFlowLink &link : links) {
        const auto source = positions.constFind(link.sourceID);
        const auto destination = positions.constFind(link.destinationID);
        if (source == positions.cend() || destination == positions.cend())
            continue;
        // SignalFlowStore::moveNode keeps any position it is given, so a non-finite one can get
        // this far, and no curve can be built from it.
        if (!isFinite(*source) || !isFinite(*destination))
            continue;
        const LinkGeometry geometry = linkGeometry(*source, *destination);
        if (!linkBounds(geometry).intersects(visible))
            continue;
        paintLink(painter, style, geometry, link.type);
    }
}

void paintGrid(QPainter &painter, const SignalFlowStyle &style, const QSizeF &size)
{
    QPainterPath path;
    // A size of 1800 × 1100 gives 57 vertical lines, the last at 1792, and 35 horizontal ones, the
    // last at 1088.
    for (double x : gridPositions(size.width())) {
        path.moveTo(x, 0);
        path.lineTo(x, size.height());
    }
    for (double y : gridPositions(size.height())) {
        path.moveTo(0, y);
        path.lineTo(size.width(), y);
    }
    QColor color = style.separatorLine;
    color.setAlphaF(color.alphaF() * 0.22f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 0.7));
    painter.drawPath(path);
    painter.restore();
}

std::optional<QByteArray> renderSignalFlowPDF(
    const QList<SignalFlowNode> &nodes, const QList<SignalFlowLink> &links, const SignalFlowStyle &style)
{
    constexpr double kPageWidth = 1600;
    constexpr double kPageHeight = 900;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit is one point, so canvas coordinates go onto the
        // page unscaled.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Point),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setCreator(QStringLiteral("Scenovo"));
        writer.setTitle(QStringLiteral("Signal Flow"));
        // Declared after the writer, so it is destroyed before the device it paints on, on early
        // returns too.
        QPainter painter;
        if (!painter.begin(&writer))
            return std::nullopt;
        const QRectF page(0, 0, kPageWidth, kPageHeight);
        painter.setClipRect(page);
        painter.fillRect(page, style.windowBackground);
        paintLinks(painter, style, nodes, links, page);
        const double margin = cardShadowMargin();
        for (const SignalFlowNode &node : nodes) {
            if (!isFinite(node.position))
                continue;
            // The margin takes the shadow into account: a card centred at x 1750 starts at 1645
            // and its shadow at 1629, past the page width of 1600, so it is skipped.
            if (!cardRect(node.position).adjusted(-margin, -margin, margin, margin).intersects(page))
                continue;
            paintCard(painter, style, node, false, false);
        }
        // Ending the painter finishes the PDF; before that, the buffer holds only part of a file.
        if (!painter.end())
            return std::nullopt;
    }
    return bytes;
}

} // namespace scenovo
