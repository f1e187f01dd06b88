#include "rider/RiderDetectors.h"
#include "rider/RiderSearch.h"
#include "rider/RiderText.h"

#include "rider/RiderTestPrinting.h"

#include <gtest/gtest.h>

#include <functional>

using namespace scenovo;

namespace {

// The three text forms the analyser hands to the detectors.
struct Prepared
{
    QString normalized;
    QString folded;
    QStringList lines;
};

Prepared prepare(const QString &raw)
{
    Prepared p;
    p.normalized = normalizeRiderText(raw);
    p.folded = foldRiderText(p.normalized);
    p.lines = normalizedRiderLines(p.normalized);
    return p;
}

std::optional<QString> resolutionOf(const QString &raw)
{
    const Prepared p = prepare(raw);
    return detectResolution(p.normalized, p.folded, p.lines);
}

std::optional<QString> frameRateOf(const QString &raw)
{
    const Prepared p = prepare(raw);
    return detectFrameRate(p.folded, p.lines);
}

std::optional<QString> primaryInputOf(const QString &raw)
{
    const Prepared p = prepare(raw);
    return detectPrimaryInput(p.folded, p.lines);
}

std::optional<QString> backupInputOf(const QString &raw)
{
    const Prepared p = prepare(raw);
    return detectBackupInput(p.folded, p.lines);
}

const QString filler = QString(200, u'.');

} // namespace

TEST(RiderResolutionMatcher, RasterFormsAndBounds)
{
    const struct
    {
        const char16_t *text;
        std::optional<QString> expected;
    } cases[] = {
        {u"Output resolution: 1920 x 1080", QStringLiteral("1920×1080")},
        {u"LED canvas 7680×2160 px", QStringLiteral("7680×2160")},
        {u"canvas 7680 X 2160", QStringLiteral("7680×2160")},
        {u"3840 pixels by 2160 pixels", QStringLiteral("3840×2160")},
        {u"3840 px par 2160", QStringLiteral("3840×2160")},
        {u"3840 pixel by 2160 px", QStringLiteral("3840×2160")},
        {u"320x200", QStringLiteral("320×200")},
        {u"20000x20000", QStringLiteral("20000×20000")},
        {u"Resolution: 100 x 100", std::nullopt},
        {u"Output 1920x20001", std::nullopt},
        {u"319x200", std::nullopt},
        {u"320x199", std::nullopt},
        {u"0920x1080", std::nullopt},
        {u"123456x1080", std::nullopt},
        // Only the first raster of a pattern is weighed.
        {u"100x100 then 1920x1080", std::nullopt},
        // The second pattern still gets its turn after the first one failed the bounds.
        {u"100x100 or 3840 px by 2160 px", QStringLiteral("3840×2160")},
        {u"1920 by 1080", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(matchResolution(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(RiderResolutionDetector, LinesThenWindowsThenWholeText)
{
    // Stage A: the keyword line wins over an earlier raster on a line without keyword.
    EXPECT_EQ(resolutionOf("Screen 1280x720\nOutput 1920x1080"), QStringLiteral("1920×1080"));
    // A keyword line without a usable raster is passed over.
    EXPECT_EQ(resolutionOf("Resolution: 100 x 100\nCanvas 3840x2160"), QStringLiteral("3840×2160"));
    // Stage B: the raster stands on a line of its own within 140 units of "pixel"; the
    // whole text would have given the earlier, unrelated raster.
    EXPECT_EQ(
        resolutionOf("1280x720 legacy" + filler + "\nPixel map attached\n3840x2160"), QStringLiteral("3840×2160"));
    // Stage C: far from every keyword, the normalised text still gives it.
    EXPECT_EQ(resolutionOf("Screen size" + filler + "\nWall 2560 × 1440"), QStringLiteral("2560×1440"));
    EXPECT_EQ(resolutionOf("Wall 2560 × 1440"), QStringLiteral("2560×1440"));
    EXPECT_EQ(resolutionOf("Nothing to see"), std::nullopt);
    // Stage C reads the normalised text, which keeps the multiplication sign.
    EXPECT_EQ(detectResolution(QStringLiteral("1024×768"), QString(), {}), QStringLiteral("1024×768"));
}

TEST(RiderFrameRateMatcher, RatesUnitsAndDecimalComma)
{
    const struct
    {
        const char *text;
        std::optional<QString> expected;
    } cases[] = {
        {"frame rate: 50hz", QStringLiteral("50 Hz")},
        {"framerate 29,97 fps", QStringLiteral("29.97 Hz")},
        {"59,94p", QStringLiteral("59.94 Hz")},
        {"23.976 hz", QStringLiteral("23.976 Hz")},
        {"23,98fps", QStringLiteral("23.98 Hz")},
        {"23 fps", QStringLiteral("23 Hz")},
        {"24p", QStringLiteral("24 Hz")},
        {"60 P", QStringLiteral("60 Hz")},
        {"25 frames", std::nullopt},
        {"1080p", std::nullopt},
        {"120 hz", std::nullopt},
        {"48 fps", std::nullopt},
        {"25fpsx", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(matchFrameRate(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(RiderFrameRateDetector, LinesThenWindowsThenWholeText)
{
    EXPECT_EQ(frameRateOf("Frame rate: 50Hz"), QStringLiteral("50 Hz"));
    // Stage A picks the keyword line over an earlier rate elsewhere.
    EXPECT_EQ(frameRateOf("Playback 24p\nRefresh rate: 59,94 Hz"), QStringLiteral("59.94 Hz"));
    // Stage B: the rate follows the keyword line within 100 units.
    EXPECT_EQ(frameRateOf("Content 24p" + filler + "\nRefresh rate\n25p"), QStringLiteral("25 Hz"));
    // Stage C: no keyword anywhere.
    EXPECT_EQ(frameRateOf("Content 30p"), QStringLiteral("30 Hz"));
    EXPECT_EQ(frameRateOf("Frame rate to be confirmed"), std::nullopt);
}

TEST(RiderSignalTypeMatcher, FirstTypeOfThePriorityTableWins)
{
    const struct
    {
        const char *text;
        std::optional<QString> expected;
    } cases[] = {
        {"hdmi or sdi", QStringLiteral("HDMI")},
        {"sdi (3g)", QStringLiteral("3G-SDI")},
        {"12g-sdi", QStringLiteral("12G-SDI")},
        {"6g sdi", QStringLiteral("6G-SDI")},
        {"hd-sdi", QStringLiteral("HD-SDI")},
        {"dual-link sdi", QStringLiteral("DUAL-LINK SDI")},
        {"quad link sdi", QStringLiteral("QUAD-LINK SDI")},
        {"display port then 3g", QStringLiteral("3G-SDI")},
        {"displayport", QStringLiteral("DISPLAYPORT")},
        {"dvi-d", QStringLiteral("DVI-D")},
        {"dvi", QStringLiteral("DVI")},
        {"indication", QStringLiteral("NDI")},
        {"srt", QStringLiteral("SRT")},
        {"hd base t", QStringLiteral("HDBaseT")},
        {"sdi", QStringLiteral("SDI")},
        {"vga", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(matchSignalType(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(RiderInputDetectors, MainAndBackupOnOneLine)
{
    const QString rider = QStringLiteral("Main input: HDMI, backup: SDI");
    EXPECT_EQ(primaryInputOf(rider), QStringLiteral("HDMI"));
    // The backup line also names HDMI, which comes first in the table.
    EXPECT_EQ(backupInputOf(rider), QStringLiteral("HDMI"));

    const QString separate = QStringLiteral("Main input: HDMI\nBackup: SDI");
    EXPECT_EQ(primaryInputOf(separate), QStringLiteral("HDMI"));
    EXPECT_EQ(backupInputOf(separate), QStringLiteral("SDI"));
}

TEST(RiderInputDetectors, NegatedLinesAndWindowsArePassedOver)
{
    EXPECT_EQ(primaryInputOf("Main input: 12G-SDI (not required: HDMI)"), std::nullopt);
    EXPECT_EQ(primaryInputOf("Main input: 12G-SDI (not required: HDMI)" + filler + "\nPrimary feed: DisplayPort"),
        QStringLiteral("DISPLAYPORT"));
    EXPECT_EQ(backupInputOf("Backup not required: SDI"), std::nullopt);
    EXPECT_EQ(backupInputOf("Backup signal sans SDI" + filler + "\nSpare feed: NDI"), QStringLiteral("NDI"));
}

TEST(RiderInputDetectors, WindowsThenVideoInputLastResort)
{
    // Stage B: the keyword line holds no type; the next line does.
    EXPECT_EQ(primaryInputOf("Main video\nHDMI"), QStringLiteral("HDMI"));
    EXPECT_EQ(backupInputOf("Redundancy\nDVI-D"), QStringLiteral("DVI-D"));
    // Stage C of the main input only.
    EXPECT_EQ(primaryInputOf("Video input: SDI"), QStringLiteral("SDI"));
    EXPECT_EQ(backupInputOf("Video input: SDI"), std::nullopt);
    EXPECT_EQ(primaryInputOf("Video input: SDI not accepted"), std::nullopt);
    EXPECT_EQ(primaryInputOf("Entrée vidéo : HDMI"), QStringLiteral("HDMI"));
    EXPECT_EQ(primaryInputOf("HDMI somewhere"), std::nullopt);
}

TEST(RiderMediaServer, FirstProductOfTheTableAnywhere)
{
    const struct
    {
        const char *text;
        std::optional<QString> expected;
    } cases[] = {
        {"resolume not accepted", QStringLiteral("Resolume Arena")},
        {"we bring resolume and a disguise gx 2c", QStringLiteral("disguise")},
        {"av stumfl pixera", QStringLiteral("PIXERA")},
        {"dataton", QStringLiteral("WATCHOUT")},
        {"pandora's box", QStringLiteral("Pandoras Box")},
        {"m-box", QStringLiteral("Mbox")},
        {"touch designer", QStringLiteral("TouchDesigner")},
        {"madmapper", QStringLiteral("MadMapper")},
        {"laptop", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(detectMediaServer(foldRiderText(QString::fromUtf8(c.text))), c.expected) << c.text;
}

TEST(RiderDetectors, WindowsReachTheirWidthAfterTheKeyword)
{
    // The keyword on a line of its own, then `gap` dots and the value on the
    // next line: inside the window when the value ends within `width` units
    // of the keyword's end. An unrelated value far ahead stands for the last
    // resort where there is one.
    const struct
    {
        const char *name;
        std::function<std::optional<QString>(const QString &)> detect;
        QString farValue;
        QString keyword;
        QString value;
        qsizetype width;
        std::optional<QString> inside;
        std::optional<QString> beyond;
    } cases[] = {
        {"resolution", resolutionOf, "1280x720", "canvas", "1920x1080", 140, QStringLiteral("1920×1080"),
            QStringLiteral("1280×720")},
        {"frame rate", frameRateOf, "24p", "refresh rate", "50p", 100, QStringLiteral("50 Hz"),
            QStringLiteral("24 Hz")},
        {"main input", primaryInputOf, "", "main video", "hdmi", 100, QStringLiteral("HDMI"), std::nullopt},
        {"backup input", backupInputOf, "", "redundancy", "sdi", 120, QStringLiteral("SDI"), std::nullopt},
    };
    for (const auto &c : cases) {
        const auto rider = [&](qsizetype valueEnd) -> QString {
            const qsizetype gap = valueEnd - 1 - c.value.size();
            return c.farValue + filler + "\n" + c.keyword + "\n" + QString(gap, u'.') + c.value;
        };
        EXPECT_EQ(c.detect(rider(c.width)), c.inside) << c.name;
        EXPECT_EQ(c.detect(rider(c.width + 1)), c.beyond) << c.name;
    }
}

TEST(RiderDetectors, WindowEdgeInsideASurrogatePairKeepsTheWindowReadable)
{
    // The window around "canvas" would start in the middle of the emoji.
    const QString emoji = QString::fromUtf16(u"\U0001F3A5");
    const QString rider = emoji + QString(140 - 2, u'.') + "\ncanvas\n1920x1080";
    EXPECT_EQ(resolutionOf("1280x720" + filler + rider), QStringLiteral("1920×1080"));
    const QString folded = foldRiderText(rider);
    const QList<QStringView> windows = keywordWindows(folded, {"canvas"}, 140);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_FALSE(windows.first().first().isLowSurrogate());
}
