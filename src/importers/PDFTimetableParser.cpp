/*
 * Turns the text of a timetable into artists, for layouts that put an artist's whole schedule on
 * one line. Text is cut into prepared lines and walked once: a date line sets the current day,
 * lines with few times are kept as possible parts of a name, and a line with four times or more
 * closes an artist. Duplicates are then removed. If no artist came out, the same lines go to the
 * section-based parseTimetableLines. The helpers for times, names and dates serve both readers, so
 * a change to one affects both.
 */
#include "importers/PDFTimetableParser.h"

#include "platform/StrictInteger.h"
#include "platform/TextFolding.h"

#include <QDate>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTime>

namespace scenovo::PDFImporter {

namespace {

// The Unicode option makes an accented letter count as a word character, so \b does not see a word
// edge beside it.
QRegularExpression unicodePattern(const QString &pattern, QRegularExpression::PatternOptions extra = {})
{
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption | extra);
}

// Accepts "21:30", "9h05" and "21h", but not a bare "21". The groups do not capture, so in
// timeRangePattern captures 1 and 2 are the two whole times.
const QString kTime = QStringLiteral("(?:[01]?\\d|2[0-3])(?:[:hH][0-5]\\d|[hH])");

const QRegularExpression &bareTimePattern()
{
    static const QRegularExpression pattern = unicodePattern(kTime);
    return pattern;
}

const QRegularExpression &timeRangePattern()
{
    static const QRegularExpression pattern = unicodePattern(
        QStringLiteral("\\b(") + kTime + QStringLiteral(")\\s*[-\u2013\u2014]\\s*(") + kTime + QStringLiteral(")\\b"));
    return pattern;
}

// Keywords are found inside longer words too: "site" also matches "visite". A short new keyword
// can thus reject more lines than intended.
bool containsAny(const QString &folded, std::initializer_list<QStringView> keywords)
{
    for (QStringView keyword : keywords) {
        if (folded.contains(keyword))
            return true;
    }
    return false;
}

// Words that rule out a name. The list for context lines below is broader: "site" or "curfew"
// rejects a context line but not a name.
bool containsHeaderKeyword(const QString &folded)
{
    return containsAny(folded,
        {u"horaires techniques", u"ouverture des portes", u"get-in", u"load in", u"montage cote scene",
            u"montage sur scene", u"balance", u"c/over", u"line-check", u"debut concert", u"fin concert", u"duree",
            u"scene date"});
}

bool containsSkipKeyword(const QString &folded)
{
    return containsAny(folded,
        {u"horaires techniques", u"scene date", u"ouverture des portes", u"get-in", u"load in", u"montage", u"balance",
            u"line-check", u"debut concert", u"fin concert", u"duree", u"site", u"fosse", u"ceremonie",
            u"feu d artifice", u"change over", u"curfew", u"doors"});
}

// True when nothing is left once brackets, times, digits and dashes are removed: "22h00 - 23h00
// (60')" qualifies, "60 min" does not. Brackets go first, with whatever letters they hold.
bool isTimeOnly(const QString &line)
{
    static const QRegularExpression parenthesised = unicodePattern(QStringLiteral("\\([^)]*\\)"));
    static const QRegularExpression residue = unicodePattern(QStringLiteral("[\\dhH'\u2019\\-\u2013\u2014\\s]"));
    QString rest = line;
    rest.remove(parenthesised);
    rest.remove(bareTimePattern());
    rest.remove(residue);
    return rest.isEmpty();
}

// Expects a folded name and gives 1 to 12, or 0 if unknown. The names must match those in
// parseFrenchDate's pattern.
int monthNumber(QStringView name)
{
    static const QStringView months[] = {u"janvier", u"fevrier", u"mars", u"avril", u"mai", u"juin", u"juillet",
        u"aout", u"septembre", u"octobre", u"novembre", u"decembre"};
    for (int i = 0; i < 12; ++i) {
        if (months[i] == name)
            return i + 1;
    }
    return 0;
}

} // namespace

// The word boundaries keep a time from being cut out of a longer token: "24h00" gives no match,
// where the bare pattern would find "4h00".
const QRegularExpression &timeTokenPattern()
{
    static const QRegularExpression pattern = unicodePattern(QStringLiteral("\\b") + kTime + QStringLiteral("\\b"));
    return pattern;
}

QStringList timeMatches(const QRegularExpression &pattern, QStringView line)
{
    QStringList matches;
    if (!pattern.isValid())
        return matches;
    QRegularExpressionMatchIterator it = pattern.globalMatch(line);
    while (it.hasNext())
        matches.append(it.next().captured(0));
    return matches;
}

// Brings the accepted spellings to "HH:MM": "9h05" becomes "09:05", and a lone hour gets 00
// minutes. A token without any number is returned as it came.
QString normalizeTime(const QString &token)
{
    const QStringView text = QStringView(token).trimmed();
    QList<int> numbers;
    qsizetype pieceStart = 0;
    // Runs one step past the end so that the last piece is closed like the others.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) != u':' && text.at(i) != u'h' && text.at(i) != u'H')
            continue;
        if (const std::optional<int> value = strictInt(text.sliced(pieceStart, i - pieceStart)))
            numbers.append(*value);
        pieceStart = i + 1;
    }
    if (numbers.isEmpty())
        return token;
    return QString::asprintf("%02d:%02d", numbers.at(0), numbers.size() > 1 ? numbers.at(1) : 0);
}

// Ranges are written with an en dash whatever dash the line used: "18h-19h30" gives "18:00–19:30".
// Matches do not overlap, so a time belongs to one range at most.
QStringList timeRanges(QStringView line)
{
    QStringList ranges;
    QRegularExpressionMatchIterator it = timeRangePattern().globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        ranges.append(normalizeTime(match.captured(1)) + u'\u2013' + normalizeTime(match.captured(2)));
    }
    return ranges;
}

QString textBeforeFirstTime(const QString &line)
{
    const QRegularExpressionMatch match = timeTokenPattern().match(line);
    if (!match.hasMatch())
        return line;
    return line.left(match.capturedStart()).trimmed();
}

// White space is collapsed first, so the trimming only has to look for a plain space. Marks inside
// the name stay: "- B-side |" becomes "B-side".
QString cleanPlanningName(const QString &text)
{
    static const QRegularExpression whiteSpace = unicodePattern(QStringLiteral("\\s+"));
    QString name = text;
    name.replace(whiteSpace, QStringLiteral(" "));
    const auto isTrimmed
        = [](QChar c) { return c == u'-' || c == u'|' || c == u'\u2022' || c == u'\u00b7' || c == u' '; };
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isTrimmed(name.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(name.at(end - 1)))
        --end;
    return name.sliced(begin, end - begin);
}

std::optional<QDateTime> parseFrenchDate(const QString &line)
{
    static const QRegularExpression frenchDate = unicodePattern(
        QStringLiteral("\\b(\\d{1,2})\\s+(janvier|fevrier|mars|avril|mai|juin|juillet|aout|septembre|octobre|"
                       "novembre|decembre)\\s+(\\d{4})\\b"));
    // Most lines hold no four-digit year: they need neither folding nor the pattern.
    qsizetype run = 0;
    qsizetype longestRun = 0;
    for (const QChar c : line) {
        run = c.isDigit() ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    if (longestRun < 4)
        return std::nullopt;
    // Folding lets "12 Juillet 2024" match the lower-case names. The match keeps the folded text,
    // so the captured views below stay valid.
    const QRegularExpressionMatch match = frenchDate.match(foldedText(line));
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<int> day = strictInt(match.capturedView(1));
    const std::optional<int> year = strictInt(match.capturedView(3));
    const int month = monthNumber(match.capturedView(2));
    if (!day || !year || month == 0)
        return std::nullopt;
    // "31 fevrier" is no date, so no heading.
    const QDate date(*year, month, *day);
    if (!date.isValid())
        return std::nullopt;
    // Midnight stands for the day as a whole; the time of the show is kept on the artist.
    return QDateTime(date, QTime(0, 0));
}

// Counts characters as a reader sees them, so an "e" followed by a combining accent counts once.
qsizetype graphemeCount(const QString &text)
{
    // Combining marks start at U+0300, so below that one unit is one character. The exception is a
    // carriage return, which forms a single character with a following line feed.
    const bool simple = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x300; });
    if (simple && !text.contains(u'\r'))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool hasLetter(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Letters beyond the 16-bit range take two units and must be joined before the test; the
        // low half is then skipped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            if (QChar::isLetter(QChar::surrogateToUcs4(c, text.at(i + 1))))
                return true;
            ++i;
        } else if (c.isLetter()) {
            return true;
        }
    }
    return false;
}

// Lengths from 2 to 120 pass if a letter is present: "U2" is a name, "A" and "22" are not.
bool isNameCandidate(const QString &text)
{
    const qsizetype length = graphemeCount(text);
    return length >= 2 && length <= 120 && hasLetter(text) && !containsHeaderKeyword(foldedText(text));
}

// Decides whether a line may be part of a name standing above its times. It is stricter than
// isNameCandidate, because the lines it accepts are joined into the name.
bool isContextLine(const QString &line)
{
    static const QRegularExpression standaloneHyphen = unicodePattern(QStringLiteral("(?:^|\\s)-(?:\\s|$)"));
    static const QRegularExpression numericDate = unicodePattern(QStringLiteral("\\b\\d{1,2}/\\d{1,2}/\\d{2,4}\\b"));
    const qsizetype length = graphemeCount(line);
    if (length < 2 || length > 90 || !hasLetter(line))
        return false;
    // Three hyphens standing alone reject the line, as in "a - b - c - d"; hyphens within words
    // are not counted.
    if (timeMatches(standaloneHyphen, line).size() > 2)
        return false;
    return !containsSkipKeyword(foldedText(line)) && !numericDate.match(line).hasMatch();
}

// One stage serves the whole document. The first entry found wins, not the first in the text, so
// "MAIN STAGE" must come before "MAIN", which it contains. With no match the first entry is the
// default.
QString detectStage(const QString &documentText)
{
    static const QString stages[] = {QStringLiteral("MAIN STAGE"), QStringLiteral("QRTZ"), QStringLiteral("MAIN"),
        QStringLiteral("STAGE 1"), QStringLiteral("SC\u00c8NE 1")};
    for (const QString &stage : stages) {
        if (documentText.contains(stage, Qt::CaseInsensitive))
            return stage;
    }
    return stages[0];
}

QList<Artist> uniqueArtists(const QList<Artist> &artists, const QHash<QUuid, QDateTime> &dayDates)
{
    QSet<QString> seen;
    QList<Artist> kept;
    for (const Artist &artist : artists) {
        // The same artist at the same time on two days plays twice.
        const auto date = dayDates.constFind(artist.id);
        const QString day = date == dayDates.constEnd() ? QString() : date->toString(Qt::ISODate);
        // Name and stage ignore case, and the first artist with a given key is kept. An artist
        // without a date has an empty day, so it never equals a dated one.
        const QString key
            = artist.name.toLower() + u'|' + artist.stage.toLower() + u'|' + artist.showStart + u'|' + day;
        if (!seen.contains(key)) {
            seen.insert(key);
            kept.append(artist);
        }
    }
    return kept;
}

QStringList prepareTimetableLines(const QString &documentText)
{
    QString text = documentText;
    // No-break spaces become plain ones so that keywords holding a space, such as "load in", can
    // match.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\u00a0', u' ');
    QStringList lines;
    for (QStringView piece : QStringView(text).tokenize(u'\n')) {
        const QStringView line = piece.trimmed();
        if (line.isEmpty())
            continue;
        const QString owned = line.toString();
        // Cells extracted one per line are put back on their row: "Muse", "18h00", "19h00" become
        // "Muse 18h00 19h00". The first line has nothing to join and stands alone.
        if (!lines.isEmpty() && isTimeOnly(owned))
            lines.last() += u' ' + owned;
        else
            lines.append(owned);
    }
    return lines;
}

// An artist with defaults for what a timetable does not tell. Callers check the name first, then
// overwrite the times they found; the dash remains for the rest.
Artist timetableArtist(const QString &name)
{
    Artist artist;
    // dayDates is keyed by this id, so it must be set before a date is stored.
    artist.id = QUuid::createUuid();
    artist.name = name;
    // parseTimetableText replaces this with the detected stage; the section-based reader keeps it.
    artist.stage = QStringLiteral("MAIN STAGE");
    const QString missing = QStringLiteral("\u2014");
    artist.getIn = artist.loadIn = artist.balance = artist.lineCheck = missing;
    artist.showStart = artist.showEnd = missing;
    artist.resolution = QStringLiteral("Non renseign\u00e9e");
    artist.frameRate = QStringLiteral("50 Hz");
    artist.mediaServer = QStringLiteral("Non renseign\u00e9");
    artist.primaryInput = QStringLiteral("HDMI");
    artist.backupInput = QStringLiteral("SDI");
    artist.festivalCameras = artist.imag = artist.contentReceived = false;
    artist.notes.clear();
    artist.status = ArtistStatus::ready;
    return artist;
}

} // namespace scenovo::PDFImporter

namespace scenovo {

using namespace PDFImporter;

std::optional<TimetableRows> parseTimetableText(const QString &documentText)
{
    const QStringList lines = prepareTimetableLines(documentText);
    const QString stage = detectStage(documentText);
    TimetableRows rows;
    std::optional<QDateTime> currentDate;
    QStringList context;
    for (const QString &line : lines) {
        if (const std::optional<QDateTime> date = parseFrenchDate(line)) {
            currentDate = date;
            // Lines above a date belong to the previous day and must not enter the next name.
            context.clear();
            continue;
        }
        const QStringList times = timeMatches(timeTokenPattern(), line);
        // Four times are the least a full row needs: two for the arrival and two for the show.
        if (times.size() < 4) {
            if (isContextLine(line)) {
                context.append(line);
                // At most the last three lines are kept: a fourth pushes out the oldest. A line
                // that is no context ends the run and empties the list.
                if (context.size() == 4)
                    context.removeFirst();
            } else {
                context.clear();
            }
            continue;
        }

        QStringList nameParts;
        const QString joinedContext = context.join(u' ');
        if (!joinedContext.isEmpty())
            nameParts.append(joinedContext);
        const QString before = textBeforeFirstTime(line);
        if (!before.isEmpty())
            nameParts.append(before);
        const QString name = cleanPlanningName(nameParts.join(u' '));
        // Cleared before the name is checked, so a rejected row does not leave its lines to the
        // next one.
        context.clear();
        if (!isNameCandidate(name)) {
            ++rows.ignoredRowCount;
            continue;
        }

        const qsizetype n = times.size();
        const QStringList ranges = timeRanges(line);
        const qsizetype k = ranges.size();
        Artist artist = timetableArtist(name);
        artist.getIn = normalizeTime(times.at(0));
        artist.loadIn = normalizeTime(times.at(1));
        // The first two times and the last two have fixed meanings; whatever lies between is read
        // as ranges below.
        artist.showStart = normalizeTime(times.at(n - 2));
        artist.showEnd = normalizeTime(times.at(n - 1));
        // The last range is left for the show. With 17h00-18h00, 20h00-20h15 and 21h00-22h30, the
        // first is the balance and the second, at k - 2, the line check. With two ranges only the
        // balance is set.
        if (k >= 2)
            artist.balance = ranges.at(0);
        if (k >= 3)
            artist.lineCheck = ranges.at(k - 2);
        artist.stage = stage;
        if (currentDate)
            rows.dayDates.insert(artist.id, *currentDate);
        rows.artists.append(std::move(artist));
    }
    rows.artists = uniqueArtists(rows.artists, rows.dayDates);

    // Runs only when no row gave an artist, so the two readings are never mixed. Ignored rows of
    // both are added up, and nothing is returned if this one finds no artist either.
    if (rows.artists.isEmpty()) {
        TimetableRows fallback = parseTimetableLines(lines);
        rows.artists = uniqueArtists(fallback.artists, fallback.dayDates);
        rows.dayDates.insert(fallback.dayDates);
        rows.ignoredRowCount += fallback.ignoredRowCount;
        if (rows.artists.isEmpty())
            return std::nullopt;
    }
    return rows;
}

} // namespace scenovo
