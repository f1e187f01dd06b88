/*
 * Checks how logos are decoded, judged light or not, turned into silhouettes and placed on the
 * recap pages. Images are painted by logo(), encoded by png() and stored in a festival profile;
 * renderFirstPage() exports that profile and turns page one into pixels, which the tests probe at
 * layout coordinates. Colours are compared with a tolerance, since scaling can blur them. The main
 * rule is that a light logo on a see-through background, which would vanish on white paper, is
 * drawn in black.
 */
#include "export/RecapLogo.h"
#include "RecapPdfReader.h"
#include "export/ArtistRecapPDF.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

using namespace scenovo;

namespace {

// The shapes differ in how much background they leave: none for fill, the corners for ellipse, and
// a wide margin on all sides for centreBlock.
enum class Shape { fill, ellipse, centreBlock };

// A logo of `size`: the background colour, then the shape in the foreground colour.
QImage logo(QSize size, QColor background, QColor foreground, Shape shape)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(foreground);
    // Source mode stores the brush colour with its own alpha instead of blending it, so white at
    // alpha 128 really gives half-opaque pixels, and a clear foreground gives clear ones.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect all(QPoint(0, 0), size);
    switch (shape) {
    case Shape::fill:
        painter.fillRect(all, foreground);
        break;
    case Shape::ellipse:
        painter.drawEllipse(all);
        break;
    case Shape::centreBlock:
        // Centres a block a quarter as wide and a third as high as the image. At 200 x 60 it is 50
        // x 20 and starts at (74, 19), so it covers the middle, where the page is probed.
        painter.drawRect(QRect(0, 0, size.width() / 4, size.height() / 3)
                             .translated(all.center() - QPoint(size.width() / 8, size.height() / 6)));
        break;
    }
    return image;
}

// A null image cannot be encoded, so the result is then an empty array.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Both colours are fully transparent, but one hides black and the other white. The white one
// catches a check that looks at colour without looking at opacity.
const QColor kClear(0, 0, 0, 0);
const QColor kWhiteClear(255, 255, 255, 0);

QList<Artist> artists(int count)
{
    QList<Artist> list;
    for (int i = 0; i < count; ++i) {
        Artist a;
        a.id = QUuid::createUuid();
        a.name = QStringLiteral("A%1").arg(i);
        list.append(a);
    }
    return list;
}

QImage renderFirstPage(const FestivalProfile &profile)
{
    const PDFExportResult result = renderArtistRecapPDF(profile, artists(1));
    EXPECT_TRUE(result.ok());
    QImage page = test::renderPdfPage(result.ok() ? result.bytes() : QByteArray(), 0);
    // One pixel per point, which is what lets the tests use page coordinates as pixel positions.
    EXPECT_EQ(page.size(), QSize(595, 842));
    return page.convertToFormat(QImage::Format_RGB32);
}

std::string describe(QRgb pixel)
{
    return QColor(pixel).name().toStdString();
}

// Compares the channels one by one and ignores alpha. At the default tolerance white accepts
// values from 215 up, so the grey rule at 209 does not pass for white.
bool near(QRgb pixel, QColor expected, int tolerance = 40)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance
        && std::abs(qGreen(pixel) - expected.green()) <= tolerance
        && std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

} // namespace

TEST(RecapLogo, LightMeansLightOnASeeThroughBackground)
{
    struct Case
    {
        const char *what;
        QImage image;
        bool light;
    };
    // A logo is light only if its background is see-through and what can be seen is pale enough
    // and opaque enough. Opaque white therefore fails because it brings its own background, clear
    // white because nothing is visible, and white at alpha 70 because it is too faint, while alpha
    // 128 is enough.
    const Case cases[] = {
        {"white on transparent", logo({200, 60}, kWhiteClear, Qt::white, Shape::ellipse), true},
        {"half-opaque white", logo({30, 30}, kClear, QColor(255, 255, 255, 128), Shape::fill), true},
        {"light grey on transparent, wide", logo({3000, 20}, kClear, QColor(230, 230, 230), Shape::ellipse), true},
        {"dark on opaque white", logo({200, 60}, Qt::white, Qt::black, Shape::centreBlock), false},
        {"opaque white", logo({50, 50}, Qt::white, Qt::white, Shape::fill), false},
        {"coloured on transparent", logo({200, 60}, kClear, Qt::red, Shape::ellipse), false},
        {"dark on transparent", logo({200, 60}, kClear, QColor(20, 30, 90), Shape::ellipse), false},
        {"fully transparent", logo({200, 60}, kWhiteClear, kWhiteClear, Shape::fill), false},
        {"white below the opacity floor", logo({40, 40}, kClear, QColor(255, 255, 255, 70), Shape::fill), false},
        {"null", QImage(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isLightLogo(c.image), c.light) << c.what;
}

TEST(RecapLogo, SilhouetteKeepsOpacityAndTurnsColourBlack)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 255, 255, 255));
    image.setPixel(1, 0, qRgba(200, 10, 30, 128));
    image.setPixel(2, 0, qRgba(90, 90, 90, 0));
    // In ARGB32 the colour is not multiplied by alpha, so both can be read separately from each
    // pixel.
    const QImage silhouette = silhouetteLogo(image).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(silhouette.size(), image.size());
    const int alphas[] = {255, 128, 0};
    for (int x = 0; x < 3; ++x) {
        const QRgb pixel = silhouette.pixel(x, 0);
        EXPECT_EQ(qAlpha(pixel), alphas[x]) << x;
        // The combined bits are 0 only if red, green and blue are all 0.
        EXPECT_EQ(qRed(pixel) | qGreen(pixel) | qBlue(pixel), 0) << x;
    }
}

TEST(RecapLogo, DecodesOnlyReadableImages)
{
    // No data, empty data and unreadable bytes all end in a null image, so one isNull() check
    // covers every failure.
    EXPECT_TRUE(decodeLogo(std::nullopt).isNull());
    EXPECT_TRUE(decodeLogo(QByteArray()).isNull());
    EXPECT_TRUE(decodeLogo(QByteArray("not an image at all")).isNull());
    EXPECT_TRUE(decodeLogo(png(QImage())).isNull());
    EXPECT_EQ(decodeLogo(png(logo({12, 7}, Qt::white, Qt::red, Shape::fill))).size(), QSize(12, 7));
}

// Festival logo box: x 34 to 234, y 32 to 92 from the page top; centre (134, 62).
TEST(RecapLogo, FestivalLogoDrawnOrSilhouettedOnThePage)
{
    struct Case
    {
        const char *what;
        QImage image;
        QColor centre;
        QColor corner; // at (44, 37), inside the box
    };
    // A 200 x 60 logo fills the box without scaling, so the page's (44, 37) is the image's (10,
    // 5). That point lies outside the ellipse and the centre block, where paper or background
    // shows, but inside a fill.
    const Case cases[] = {
        {"white on transparent turns black", logo({200, 60}, kWhiteClear, Qt::white, Shape::ellipse), Qt::black,
            Qt::white},
        {"dark on opaque white stays", logo({200, 60}, Qt::white, Qt::black, Shape::centreBlock), Qt::black, Qt::white},
        {"opaque white stays white", logo({200, 60}, Qt::white, Qt::white, Shape::fill), Qt::white, Qt::white},
        {"coloured stays", logo({200, 60}, kClear, Qt::red, Shape::fill), Qt::red, Qt::red},
        {"dark on transparent stays", logo({200, 60}, kClear, QColor(20, 30, 90), Shape::ellipse), QColor(20, 30, 90),
            Qt::white},
        {"fully transparent stays invisible", logo({200, 60}, kWhiteClear, kWhiteClear, Shape::fill), Qt::white,
            Qt::white},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FestivalProfile profile;
        profile.useFestivalLogo = true;
        profile.logoData = png(c.image);
        const QImage page = renderFirstPage(profile);
        EXPECT_TRUE(near(page.pixel(134, 62), c.centre)) << describe(page.pixel(134, 62));
        EXPECT_TRUE(near(page.pixel(44, 37), c.corner)) << describe(page.pixel(44, 37));
    }
}

TEST(RecapLogo, LogosScaleIntoTheirBoxesOnTheirSides)
{
    FestivalProfile profile;
    profile.useFestivalLogo = true;
    // One square has to grow and the other to shrink, which covers both directions of scaling. The
    // box height of 60 sets the size of each.
    profile.logoData = png(logo({30, 30}, Qt::blue, Qt::blue, Shape::fill));
    profile.useOperatorLogo = true;
    profile.operatorLogoData = png(logo({120, 120}, Qt::red, Qt::red, Shape::fill));
    const QImage page = renderFirstPage(profile);
    // Both squares become 60 x 60: the festival's at x 34 to 94, the provider's at 501 to 561.
    struct Probe
    {
        QPoint at;
        QColor colour;
    };
    // The coloured probes are the centres of the squares. The white ones lie 6 pt past their inner
    // edges (100 and 495), midway between them, and 4 pt above and below the provider's logo (28
    // and 96).
    const Probe probes[] = {
        {{64, 62}, Qt::blue},
        {{100, 62}, Qt::white},
        {{531, 62}, Qt::red},
        {{495, 62}, Qt::white},
        {{300, 62}, Qt::white},
        {{531, 28}, Qt::white},
        {{531, 96}, Qt::white},
    };
    for (const Probe &p : probes)
        EXPECT_TRUE(near(page.pixel(p.at), p.colour))
            << p.at.x() << "," << p.at.y() << " " << describe(page.pixel(p.at));
}

TEST(RecapLogo, WithoutLogoOnlyTheRuleIsDrawn)
{
    struct Case
    {
        const char *what;
        bool use;
        std::optional<QByteArray> data;
    };
    const Case cases[] = {
        {"shown but absent", true, std::nullopt},
        {"shown but unreadable", true, QByteArray("garbage")},
        {"present but hidden", false, png(logo({200, 60}, Qt::black, Qt::black, Shape::fill))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FestivalProfile profile;
        profile.useFestivalLogo = c.use;
        profile.logoData = c.data;
        profile.useOperatorLogo = c.use;
        profile.operatorLogoData = c.data;
        const QImage page = renderFirstPage(profile);
        // Counts the pixels that are not almost pure white in the rows above 115. These take in
        // the logo boxes, which end at 92, and stop short of the rule at 121.
        int marked = 0;
        for (int y = 0; y < 115; ++y) {
            for (int x = 0; x < 595; ++x)
                marked += near(page.pixel(x, y), Qt::white, 3) ? 0 : 1;
        }
        EXPECT_EQ(marked, 0);
        // The rule: grey 0.82 from x 34 to 561 on the row 121.
        EXPECT_TRUE(near(page.pixel(300, 121), QColor(209, 209, 209), 12)) << describe(page.pixel(300, 121));
        // The grey is 0.82 * 255 = 209. This point is just inside the rule's left end at 34, and
        // the next one is in the margin beside it.
        EXPECT_TRUE(near(page.pixel(36, 121), QColor(209, 209, 209), 12)) << describe(page.pixel(36, 121));
        EXPECT_TRUE(near(page.pixel(20, 121), Qt::white, 3)) << describe(page.pixel(20, 121));
    }
}

TEST(RecapLogo, EveryPageSharesOneCopyOfEachLogo)
{
    FestivalProfile profile;
    profile.useFestivalLogo = true;
    profile.logoData = png(logo({200, 60}, kWhiteClear, Qt::white, Shape::ellipse));
    profile.useOperatorLogo = true;
    profile.operatorLogoData = png(logo({120, 120}, Qt::white, Qt::darkGreen, Shape::centreBlock));
    // Counts images by searching the raw PDF bytes for their type entry, so it depends on that
    // exact spelling. A failed export gives -1, which cannot be mistaken for a count.
    auto imageObjects = [&profile](int artistCount) {
        const PDFExportResult result = renderArtistRecapPDF(profile, artists(artistCount));
        EXPECT_TRUE(result.ok());
        return result.ok() ? result.bytes().count("/Subtype /Image") : -1;
    };
    const qsizetype onePage = imageObjects(2);
    // At least two, not exactly two, because a logo with transparency may bring a mask that is
    // stored as an image of its own.
    EXPECT_GE(onePage, 2);
    // Twenty artists fill ten pages, against one page for two. An equal count means that the later
    // pages reuse the images instead of embedding them again.
    EXPECT_EQ(imageObjects(20), onePage);
}
