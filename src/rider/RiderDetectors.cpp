/*
 * Finds resolution, frame rate, signal types and media server in a rider by keyword tables and
 * regular expressions. The match functions judge one piece of text without asking for context;
 * most detect functions choose the pieces, from strong evidence to weak: lines that hold a
 * keyword, then windows around keywords, then for resolution and frame rate the whole text. The
 * first accepted value ends the search, so the order of lines and table rows decides between
 * candidates.
 */
#include "rider/RiderDetectors.h"

#include "platform/StrictInteger.h"
#include "rider/RiderSearch.h"

#include <QList>
#include <QRegularExpression>

#include <functional>

namespace scenovo {

namespace {

// One table row: the name reported as the result, and the spellings that stand for it in the
// folded text.
struct NamedKeywords
{
    QString name;
    QStringList keywords;
};

// Reach of the stage-B windows either side of a keyword, in code units.
constexpr qsizetype resolutionWindowWidth = 140;
constexpr qsizetype frameRateWindowWidth = 100;
constexpr qsizetype mainInputWindowWidth = 100;
constexpr qsizetype backupWindowWidth = 120;

const QStringList &resolutionKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("resolution"),
        QStringLiteral("raster"),
        QStringLiteral("canvas"),
        QStringLiteral("output"),
        QStringLiteral("sortie"),
        QStringLiteral("pixel"),
        QStringLiteral("content size"),
        QStringLiteral("screen size"),
        QStringLiteral("led resolution"),
        QStringLiteral("native resolution"),
    };
    return keywords;
}

// Each side is a nonzero digit and two to four more, so 100 to 99999; matchResolution narrows that
// range. The first pattern takes "1920 x 1080", the second "1920 px par 1080 px", where the unit
// after the first number is required.
const QList<QRegularExpression> &resolutionPatterns()
{
    static const QList<QRegularExpression> patterns = {
        riderPattern(QStringLiteral(R"(\b([1-9]\d{2,4})\s*[xX×]\s*([1-9]\d{2,4})\b)")),
        riderPattern(
            QStringLiteral(R"(\b([1-9]\d{2,4})\s*(?:pixels?|px)\s*(?:by|par)\s*([1-9]\d{2,4})\s*(?:pixels?|px)?\b)")),
    };
    return patterns;
}

const QStringList &frameRateKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("frame rate"),
        QStringLiteral("framerate"),
        QStringLiteral("frame-rate"),
        QStringLiteral("refresh rate"),
        QStringLiteral("frequency"),
        QStringLiteral("frequence"),
        QStringLiteral("fps"),
        QStringLiteral("hz"),
    };
    return keywords;
}

// A rate counts only with its unit, so a bare 50 is no match. The leading word boundary keeps "150
// hz" from being read as 50.
const QRegularExpression &frameRatePattern()
{
    static const QRegularExpression pattern = riderPattern(
        QStringLiteral(R"(\b(23(?:[.,]98|[.,]976)?|24|25|29[.,]97|30|50|59[.,]94|60)\s*(?:fps|hz|p)\b)"));
    return pattern;
}

const QList<NamedKeywords> &mediaServers()
{
    static const QList<NamedKeywords> products = {
        {QStringLiteral("disguise"),
            {QStringLiteral("disguise"), QStringLiteral("d3 media server"), QStringLiteral("d3 4x4pro"),
                QStringLiteral("gx 2c"), QStringLiteral("gx 3")}},
        {QStringLiteral("Resolume Arena"), {QStringLiteral("resolume arena"), QStringLiteral("resolume")}},
        {QStringLiteral("PIXERA"), {QStringLiteral("pixera"), QStringLiteral("av stumfl pixera")}},
        {QStringLiteral("SMODE"), {QStringLiteral("smode")}},
        {QStringLiteral("WATCHOUT"), {QStringLiteral("watchout"), QStringLiteral("dataton")}},
        {QStringLiteral("Hippotizer"), {QStringLiteral("hippotizer"), QStringLiteral("green hippo")}},
        {QStringLiteral("Millumin"), {QStringLiteral("millumin")}},
        {QStringLiteral("PlaybackPro"), {QStringLiteral("playbackpro"), QStringLiteral("playback pro")}},
        {QStringLiteral("QLab"), {QStringLiteral("qlab")}},
        {QStringLiteral("TouchDesigner"), {QStringLiteral("touchdesigner"), QStringLiteral("touch designer")}},
        {QStringLiteral("Pandoras Box"), {QStringLiteral("pandoras box"), QStringLiteral("pandora's box")}},
        {QStringLiteral("Mbox"), {QStringLiteral("m-box"), QStringLiteral("mbox")}},
        {QStringLiteral("Ventuz"), {QStringLiteral("ventuz")}},
        {QStringLiteral("Notch"), {QStringLiteral("notch")}},
        {QStringLiteral("MadMapper"), {QStringLiteral("madmapper")}},
    };
    return products;
}

// Written in lower case and without accents, like the folded text they are searched in: "entree
// principale" is there for "entrée principale".
const QStringList &mainInputKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("primary input"),
        QStringLiteral("main input"),
        QStringLiteral("primary feed"),
        QStringLiteral("main feed"),
        QStringLiteral("main video"),
        QStringLiteral("primary video"),
        QStringLiteral("main signal"),
        QStringLiteral("primary signal"),
        QStringLiteral("entree principale"),
        QStringLiteral("signal principal"),
        QStringLiteral("main output"),
        QStringLiteral("primary output"),
    };
    return keywords;
}

// Weaker evidence than the main input keywords, as these do not say which input is meant;
// detectPrimaryInput turns to them only when the stronger ones gave nothing.
const QStringList &videoInputKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("video input"),
        QStringLiteral("input signal"),
        QStringLiteral("video feed"),
        QStringLiteral("video signal"),
        QStringLiteral("entree video"),
    };
    return keywords;
}

const QStringList &backupKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("backup"),
        QStringLiteral("back-up"),
        QStringLiteral("spare"),
        QStringLiteral("redundant"),
        QStringLiteral("redundancy"),
        QStringLiteral("secondary input"),
        QStringLiteral("secondary feed"),
        QStringLiteral("backup input"),
        QStringLiteral("backup feed"),
        QStringLiteral("backup signal"),
        QStringLiteral("signal secours"),
        QStringLiteral("signal de secours"),
        QStringLiteral("entree secours"),
        QStringLiteral("secours video"),
    };
    return keywords;
}

// Row order is priority: specific SDI variants before plain SDI, DVI-D before DVI.
const QList<NamedKeywords> &signalTypes()
{
    static const QList<NamedKeywords> types = {
        {QStringLiteral("12G-SDI"), {QStringLiteral("12g-sdi"), QStringLiteral("12g sdi"), QStringLiteral("12g")}},
        {QStringLiteral("6G-SDI"), {QStringLiteral("6g-sdi"), QStringLiteral("6g sdi"), QStringLiteral("6g")}},
        {QStringLiteral("3G-SDI"), {QStringLiteral("3g-sdi"), QStringLiteral("3g sdi"), QStringLiteral("3g")}},
        {QStringLiteral("HD-SDI"), {QStringLiteral("hd-sdi"), QStringLiteral("hd sdi")}},
        {QStringLiteral("DUAL-LINK SDI"), {QStringLiteral("dual link sdi"), QStringLiteral("dual-link sdi")}},
        {QStringLiteral("QUAD-LINK SDI"), {QStringLiteral("quad link sdi"), QStringLiteral("quad-link sdi")}},
        {QStringLiteral("DISPLAYPORT"), {QStringLiteral("displayport"), QStringLiteral("display port")}},
        {QStringLiteral("HDMI"), {QStringLiteral("hdmi")}},
        {QStringLiteral("DVI-D"), {QStringLiteral("dvi-d"), QStringLiteral("dvi d")}},
        {QStringLiteral("DVI"), {QStringLiteral("dvi")}},
        {QStringLiteral("NDI"), {QStringLiteral("ndi")}},
        {QStringLiteral("SRT"), {QStringLiteral("srt")}},
        {QStringLiteral("HDBaseT"),
            {QStringLiteral("hdbaset"), QStringLiteral("hd-base-t"), QStringLiteral("hd base t")}},
        {QStringLiteral("SDI"), {QStringLiteral("sdi")}},
    };
    return types;
}

// Walks the table, not the text, so the upper row wins wherever the words stand: "sdi or hdmi"
// gives HDMI, because its row comes before plain SDI.
std::optional<QString> firstNamedIn(const QList<NamedKeywords> &table, QStringView text)
{
    const KeywordSearchText search(text);
    for (const NamedKeywords &row : table) {
        if (search.containsAny(row.keywords))
            return row.name;
    }
    return std::nullopt;
}

using Matcher = std::function<std::optional<QString>(QStringView)>;

// Tells matchNearKeywords what to do with a line or window that isNegated reports: ignored uses it
// like any other, skipsText passes over it.
enum class Negation { ignored, skipsText };

// Stage A (lines holding a keyword) then stage B (windows around keywords).
std::optional<QString> matchNearKeywords(const QStringList &keywords, const QString &foldedText,
    const QStringList &foldedLines, qsizetype windowWidth, const Matcher &matcher, Negation negation)
{
    const auto usable = [negation](QStringView text) { return negation == Negation::ignored || !isNegated(text); };
    // A line with a keyword but no readable value does not end the search; the next line is tried,
    // and after the last one the windows, which can reach a value on a neighbouring line.
    for (const QString &line : foldedLines) {
        if (!containsAnyKeyword(line, keywords) || !usable(line))
            continue;
        if (std::optional<QString> value = matcher(line))
            return value;
    }
    std::optional<QString> value;
    // The callback returns whether a value is held yet, so the first hit can end the visit. A
    // skipped window leaves the value empty and returns false.
    visitKeywordWindows(foldedText, keywords, windowWidth, [&](QStringView window) {
        if (usable(window))
            value = matcher(window);
        return value.has_value();
    });
    return value;
}

} // namespace

std::optional<QString> matchResolution(QStringView text)
{
    for (const QRegularExpression &pattern : resolutionPatterns()) {
        if (!pattern.isValid())
            continue;
        const QRegularExpressionMatch match = pattern.match(text);
        // Both numbers are needed, so the two capture groups must exist before they are read.
        if (!match.hasMatch() || match.lastCapturedIndex() < 2)
            continue;
        const std::optional<int> width = strictInt(match.capturedView(1));
        const std::optional<int> height = strictInt(match.capturedView(2));
        if (!width || !height)
            continue;
        // Drops pairs that have the right shape but not a plausible size: "100 x 100" fits the
        // pattern and fails here, "1920 x 1080" comes out as 1920×1080. After a pair out of range
        // the next pattern is tried.
        if (*width >= 320 && *width <= 20000 && *height >= 200 && *height <= 20000)
            return QString::number(*width) + QChar(0x00D7) + QString::number(*height);
    }
    return std::nullopt;
}

// Brings the spellings to one form: "59,94 fps" is captured as 59,94 and returned as "59.94 Hz",
// and "25p" becomes "25 Hz".
std::optional<QString> matchFrameRate(QStringView text)
{
    std::optional<QString> rate = firstCapture(frameRatePattern(), text, 1);
    if (!rate)
        return std::nullopt;
    rate->replace(u',', u'.');
    return *rate + QStringLiteral(" Hz");
}

std::optional<QString> matchSignalType(QStringView text)
{
    return firstNamedIn(signalTypes(), text);
}

std::optional<QString> detectResolution(
    const QString &normalizedText, const QString &foldedText, const QStringList &foldedLines)
{
    if (std::optional<QString> value = matchNearKeywords(
            resolutionKeywords(), foldedText, foldedLines, resolutionWindowWidth, matchResolution, Negation::ignored))
        return value;
    // With no value near a keyword, the first pair the patterns accept anywhere in the text is
    // used. This reads the normalised text instead of the folded one; the pattern takes x in
    // either case.
    return matchResolution(normalizedText);
}

std::optional<QString> detectFrameRate(const QString &foldedText, const QStringList &foldedLines)
{
    if (std::optional<QString> value = matchNearKeywords(
            frameRateKeywords(), foldedText, foldedLines, frameRateWindowWidth, matchFrameRate, Negation::ignored))
        return value;
    // The last resort is a rate with its unit anywhere in the text, such as a lone "50p".
    return matchFrameRate(foldedText);
}

std::optional<QString> detectPrimaryInput(const QString &foldedText, const QStringList &foldedLines)
{
    if (std::optional<QString> value = matchNearKeywords(
            mainInputKeywords(), foldedText, foldedLines, mainInputWindowWidth, matchSignalType, Negation::skipsText))
        return value;
    // Second pass, over whole lines only. There is no search of the full text after it, because a
    // signal named just anywhere does not show that it is the main input.
    for (const QString &line : foldedLines) {
        if (!containsAnyKeyword(line, videoInputKeywords()) || isNegated(line))
            continue;
        if (std::optional<QString> value = matchSignalType(line))
            return value;
    }
    return std::nullopt;
}

std::optional<QString> detectBackupInput(const QString &foldedText, const QStringList &foldedLines)
{
    // No wider search follows: a signal type far from every backup keyword may belong to the main
    // input, so the result stays empty and riderWarnings reports the backup as not detected.
    return matchNearKeywords(
        backupKeywords(), foldedText, foldedLines, backupWindowWidth, matchSignalType, Negation::skipsText);
}

std::optional<QString> detectMediaServer(const QString &foldedText)
{
    // The product name is evidence enough, so no keyword has to stand near it and negation is not
    // looked at. When several products are named, the upper table row wins.
    return firstNamedIn(mediaServers(), foldedText);
}

} // namespace scenovo
