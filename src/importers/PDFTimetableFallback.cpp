/*
 * Reads timetables laid out in sections, where sound checks and shows are listed apart, and joins
 * the two by artist name. The prepared lines are walked twice: balanceTable first collects the
 * technical slots, then parseTimetableLines builds an artist from the show lines and looks its
 * slots up. The sections may therefore come in either order. Both walks share the helpers of the
 * main parser, and lines before the first heading give nothing.
 */
#include "importers/PDFTimetableParser.h"

#include "platform/StrictInteger.h"
#include "platform/TextFolding.h"

namespace scenovo {

using namespace PDFImporter;

namespace {

struct BalanceInfo
{
    QString getIn;
    QString balance;
    QString lineCheck;
};

// A heading switches the section until the next heading; a date line leaves it as it is.
enum class Section { none, balance, show };

// The section a heading line opens, or none for any other line.
Section headingOf(const QString &folded)
{
    // Keywords are compared with folded text, so they are written in lower case without accents.
    // Balance is tested first and wins on a line that holds both kinds of word.
    if (folded.contains(u"balance") || folded.contains(u"soundcheck"))
        return Section::balance;
    if (folded.contains(u"concert") || folded.contains(u"show time") || folded.contains(u"show-time"))
        return Section::show;
    return Section::none;
}

enum class Suffix { none, loadIn, offStage, onStage };

// Removes the suffix from the name in place and tells which one it was: "Muse load in" becomes
// "Muse" with loadIn.
Suffix takeSuffix(QString &name)
{
    const QString folded = foldedText(name);
    const struct
    {
        QStringView word;
        Suffix suffix;
    } words[] = {{u"load in", Suffix::loadIn}, {u"off stage", Suffix::offStage}, {u"on stage", Suffix::onStage}};
    for (const auto &word : words) {
        if (folded.endsWith(word.word)) {
            // The suffix is found in the folded copy but cut from the name itself; the minimum
            // keeps the count within the name if the two differ in length.
            name = cleanPlanningName(name.chopped(std::min(name.size(), word.word.size())));
            return word.suffix;
        }
    }
    return Suffix::none;
}

// Slots by folded name. Several lines about one artist fill the same entry.
QHash<QString, BalanceInfo> balanceTable(const QStringList &lines)
{
    QHash<QString, BalanceInfo> table;
    bool inBalance = false;
    for (const QString &line : lines) {
        if (parseFrenchDate(line))
            continue;
        const Section heading = headingOf(foldedText(line));
        if (heading != Section::none) {
            inBalance = heading == Section::balance;
            continue;
        }
        if (!inBalance)
            continue;
        const QStringList times = timeMatches(timeTokenPattern(), line);
        if (times.isEmpty())
            continue;
        const QString first = normalizeTime(times.at(0));
        // One time gives "14:00", two give "14:00–15:00"; further times on the line are not read.
        const QString slot = times.size() == 1 ? first : first + u'\u2013' + normalizeTime(times.at(1));
        QString name = cleanPlanningName(textBeforeFirstTime(line));
        // The suffix has to go before the name is checked and used as a key, or the lines of one
        // artist would land in separate entries.
        const Suffix suffix = takeSuffix(name);
        if (!isNameCandidate(name))
            continue;
        BalanceInfo &info = table[foldedText(name)];
        switch (suffix) {
        case Suffix::none:
            info.balance = slot;
            break;
        case Suffix::loadIn:
            info.getIn = first;
            break;
        case Suffix::offStage:
            // A load-in time takes precedence whatever the order of the lines: it overwrites
            // getIn, while an off-stage time only fills an empty one.
            if (info.getIn.isEmpty())
                info.getIn = first;
            break;
        case Suffix::onStage:
            info.lineCheck = slot;
            break;
        }
    }
    return table;
}

QString orMissing(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

} // namespace

TimetableRows parseTimetableLines(const QStringList &preparedLines)
{
    static const QRegularExpression duration(QStringLiteral("\\b(\\d{1,3})\\s*m(?:in)?n?\\b"),
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
    // The whole table is built before any show is read, as a balance section may follow the shows.
    const QHash<QString, BalanceInfo> balances = balanceTable(preparedLines);

    TimetableRows rows;
    std::optional<QDateTime> currentDate;
    bool inShows = false;
    for (const QString &line : preparedLines) {
        if (const std::optional<QDateTime> date = parseFrenchDate(line)) {
            currentDate = date;
            continue;
        }
        const Section heading = headingOf(foldedText(line));
        if (heading != Section::none) {
            inShows = heading == Section::show;
            continue;
        }
        if (!inShows)
            continue;
        const QStringList times = timeMatches(timeTokenPattern(), line);
        if (times.isEmpty())
            continue;
        const QString name = cleanPlanningName(textBeforeFirstTime(line));
        const QString folded = foldedText(name);
        // Door openings carry a time but are no artist. They count as ignored rows; lines without
        // a time do not.
        if (!isNameCandidate(name) || folded == u"doors" || folded == u"ouverture des portes") {
            ++rows.ignoredRowCount;
            continue;
        }

        Artist artist = timetableArtist(name);
        artist.showStart = normalizeTime(times.at(0));
        // Without a second time the end comes from a duration on the line, else from 60 minutes:
        // "21h30 45 min" ends at 22:15.
        if (times.size() >= 2) {
            artist.showEnd = normalizeTime(times.at(1));
        } else {
            const QRegularExpressionMatch minutes = duration.match(line);
            const std::optional<int> length = minutes.hasMatch() ? strictInt(minutes.capturedView(1)) : std::nullopt;
            artist.showEnd = addMinutesToTime(artist.showStart, length.value_or(60));
        }
        const auto info = balances.constFind(folded);
        if (info != balances.constEnd()) {
            artist.getIn = orMissing(info->getIn);
            artist.balance = orMissing(info->balance);
            artist.lineCheck = orMissing(info->lineCheck);
        }
        // The id must be read before the artist is moved into the list.
        if (currentDate)
            rows.dayDates.insert(artist.id, *currentDate);
        rows.artists.append(std::move(artist));
    }
    return rows;
}

QString addMinutesToTime(const QString &time, int minutes)
{
    QList<qint64> numbers;
    for (QStringView piece : QStringView(time).tokenize(u':', Qt::SkipEmptyParts)) {
        if (const std::optional<int> value = strictInt(piece))
            numbers.append(*value);
    }
    // Text that does not hold exactly two numbers, such as the missing-value dash, comes back
    // unchanged.
    if (numbers.size() != 2)
        return time;
    const qint64 total = numbers.at(0) * 60 + numbers.at(1) + minutes;
    // Takes whole days off so that the time wraps at midnight: 23:30 plus 60 is 1470 minutes, 24
    // hours less 24, giving "00:30".
    const qint64 hours = total / 60 - (total / 1440) * 24;
    return QString::asprintf("%02lld:%02lld", static_cast<long long>(hours), static_cast<long long>(total % 60));
}

} // namespace scenovo
