/*
 * Turns a planning table, given as a header and rows of text cells, into artist records. The
 * constructor reduces each header cell to a key and notes which columns feed which field; addRow
 * picks one value per field and passes the set to addRowValues, which drops rows without a usable
 * name and fills in defaults and parsed times. The finish call comes last, on an rvalue, and gives
 * out the ids before handing over the artists or an error. The free functions for keys, times,
 * statuses and yes/no cells keep nothing between calls but constant tables.
 */
#include "importers/PlanningRowMapper.h"

#include "platform/StrictInteger.h"
#include "platform/TextFolding.h"
#include "platform/UuidText.h"

#include <QRegularExpression>
#include <QStringView>
#include <QUuid>

#include <algorithm>
#include <iterator>

namespace scenovo {

using namespace Qt::StringLiterals;

namespace {

const QString missingTime = QStringLiteral("\u2014");
const QString rangeJoiner = QStringLiteral("\u2013");

// The rows stand in the order of PlanningField, because fieldIndex turns a field straight into a
// position here. Entries are compared with the output of normalizedHeaderKey, so they must be
// written as lower-case letters and digits alone; one with a space or a hyphen would match no
// header. Within a row, the earlier entry is preferred.
const std::array<QStringList, planningFieldCount> &synonymTables()
{
    static const std::array<QStringList, planningFieldCount> tables = {{
        {u"artiste"_s, u"artist"_s, u"nom"_s, u"name"_s},
        {u"show"_s, u"showstart"_s, u"debutconcert"_s, u"debutshow"_s, u"heurepassage"_s, u"passage"_s},
        {u"showend"_s, u"finconcert"_s, u"finshow"_s, u"findepassage"_s},
        {u"scene"_s, u"stage"_s},
        {u"getin"_s, u"getinstage"_s, u"arrivee"_s},
        {u"loadin"_s, u"chargement"_s},
        {u"balance"_s, u"soundcheck"_s},
        {u"linecheck"_s, u"linecheckvideo"_s, u"check"_s},
        {u"resolution"_s, u"format"_s, u"pixels"_s},
        {u"frequence"_s, u"framerate"_s, u"fps"_s, u"hz"_s},
        {u"mediaserver"_s, u"serveurmedia"_s, u"server"_s},
        {u"entreeprincipale"_s, u"primaryinput"_s, u"maininput"_s},
        {u"entreesecours"_s, u"backupinput"_s, u"backup"_s},
        {u"camerasfestival"_s, u"festivalcameras"_s, u"cameras"_s},
        {u"imag"_s},
        {u"contenurecu"_s, u"contentreceived"_s, u"content"_s},
        {u"notes"_s, u"remarques"_s, u"comments"_s, u"demandetechniquevideo"_s, u"demandetechnique"_s, u"info"_s},
        {u"statut"_s, u"status"_s, u"etat"_s},
    }};
    return tables;
}

constexpr int fieldIndex(PlanningField field)
{
    return static_cast<int>(field);
}

// Letters and numbers of an already folded text, by code point so letters
// outside the basic plane survive.
QString keyOfFolded(const QString &folded)
{
    const QString lower = folded.toLower();
    // A folded "Line-check (video)" ends up as "linecheckvideo", so spacing and punctuation in a
    // header do not matter.
    QString key;
    key.reserve(lower.size());
    const qsizetype size = lower.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = lower.at(i);
        if (c.isHighSurrogate() && i + 1 < size && lower.at(i + 1).isLowSurrogate()) {
            const char32_t ucs4 = QChar::surrogateToUcs4(c, lower.at(i + 1));
            if (QChar::isLetterOrNumber(ucs4)) {
                key.append(c);
                key.append(lower.at(i + 1));
            }
            // Steps over the low half even when the pair was dropped. A surrogate without its
            // partner goes to the branch below, where it does not count as a letter.
            ++i;
        } else if (c.isLetterOrNumber()) {
            key.append(c);
        }
    }
    return key;
}

// As "%02d" writes it: a sign counts towards the two places.
void appendTwoDigits(QString &text, qint64 value)
{
    // 7 gives "07", 123 gives "123" and -4 gives "-4".
    if (value >= 0 && value < 100) {
        text.append(QChar(static_cast<char16_t>(u'0' + value / 10)));
        text.append(QChar(static_cast<char16_t>(u'0' + value % 10)));
        return;
    }
    text.append(QString::number(value));
}

// Real times of day come from the shared table. The longer way serves the pairs addOneHour lets
// through without a range check, so "20:75" becomes "21:75" instead of reaching outside the table.
QString formattedClock(qint64 hour, qint64 minute)
{
    if (hour >= 0 && hour < 24 && minute >= 0 && minute < 60)
        return clockText(static_cast<int>(hour), static_cast<int>(minute));
    QString text;
    text.reserve(5);
    appendTwoDigits(text, hour);
    text.append(u':');
    appendTwoDigits(text, minute);
    return text;
}

// Narrower than QStringView::trimmed: a no-break space next to a separator stays in the piece and
// goes on to strictInt.
QStringView trimmedSpacesAndTabs(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text.at(begin) == u' ' || text.at(begin) == u'\t'))
        ++begin;
    while (end > begin && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t'))
        --end;
    return text.sliced(begin, end - begin);
}

// A name cell that repeats the column heading or starts with a weekday is taken for a heading
// inside the table. Once folded, "artiste" and "samedi 12 juillet" are skipped, while "lundis" is
// kept because no word ends after "lundi".
bool isSkippedName(const QString &name)
{
    static const QStringView weekdays[]
        = {u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi", u"dimanche"};
    // ICU-style \b: word characters are Unicode letters and numbers.
    static const QRegularExpression dayHeading(
        QStringLiteral("^(?:lundi|mardi|mercredi|jeudi|vendredi|samedi|dimanche)\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QString folded = foldedText(name);
    // No artist synonym has more than seven letters, so longer names need no key.
    const qsizetype keyLength = std::count_if(
        folded.cbegin(), folded.cend(), [](QChar c) { return c.isLetterOrNumber() || c.isSurrogate(); });
    // The cheap length test spares most names the building of a key. Its 7 is tied to the name row
    // of the synonym table and must grow with any longer synonym added there.
    if (keyLength <= 7 && headerSynonyms(PlanningField::name).contains(keyOfFolded(folded)))
        return true;
    // Most names start with no weekday at all; only those need the expression.
    const bool startsWithWeekday = std::any_of(
        std::begin(weekdays), std::end(weekdays), [&folded](QStringView day) { return folded.startsWith(day); });
    return startsWithWeekday && dayHeading.match(folded).hasMatch();
}

QString timeOf(QStringView text);

// "HH:MM" of a time of day exactly as the parsers would write it, the usual
// cell of a workbook: given back as it is, without parsing.
bool isClockText(const QString &text)
{
    if (text.size() != 5 || text.at(2) != u':')
        return false;
    const auto digit = [&text](qsizetype i) {
        const char16_t c = text.at(i).unicode();
        return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
    };
    const int h1 = digit(0), h2 = digit(1), m1 = digit(3), m2 = digit(4);
    // The -1 of a non-digit has to be ruled out before the arithmetic. "24:00" fails on the hour
    // and "19:60" on the first minute digit; both then go to timeOf, which refuses them as well.
    return h1 >= 0 && h2 >= 0 && m1 >= 0 && m2 >= 0 && h1 * 10 + h2 < 24 && m1 < 6;
}

} // namespace

QString description(CSVImportError error)
{
    // Without a default case a compiler can warn when a new error has no text here.
    switch (error) {
    case CSVImportError::unreadableFile:
        return QStringLiteral("Le fichier CSV n\u2019a pas pu \u00eatre lu.");
    case CSVImportError::emptyFile:
        return QStringLiteral("Le fichier CSV est vide.");
    case CSVImportError::missingArtistColumn:
        return QStringLiteral("Aucune colonne Artiste / Artist n\u2019a \u00e9t\u00e9 trouv\u00e9e.");
    case CSVImportError::noValidRows:
        return QStringLiteral("Aucune ligne artiste exploitable n\u2019a \u00e9t\u00e9 trouv\u00e9e.");
    }
    return {};
}

const QStringList &headerSynonyms(PlanningField field)
{
    return synonymTables()[fieldIndex(field)];
}

// Both arguments must already be in range, which timeOf and formattedClock make sure of before
// calling; the assertion only helps debug builds.
QString clockText(int hour, int minute)
{
    // Every time of day once, shared by all the artists that carry it.
    static const QList<QString> texts = [] {
        QList<QString> all;
        all.reserve(24 * 60);
        for (int h = 0; h < 24; ++h) {
            for (int m = 0; m < 60; ++m) {
                const char16_t digits[] = {char16_t(u'0' + h / 10), char16_t(u'0' + h % 10), u':',
                    char16_t(u'0' + m / 10), char16_t(u'0' + m % 10)};
                // The array has no terminator, so the length of five is passed along.
                all.append(QString(reinterpret_cast<const QChar *>(digits), 5));
            }
        }
        return all;
    }();
    Q_ASSERT(hour >= 0 && hour < 24 && minute >= 0 && minute < 60);
    // The table runs minute by minute from midnight, so 19:30 is entry 19 * 60 + 30 = 1170.
    return texts.at(hour * 60 + minute);
}

std::optional<QString> trimmedNonEmpty(const QString &text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString normalizedHeaderKey(const QString &text)
{
    return keyOfFolded(foldedText(text));
}

std::optional<qsizetype> columnIndex(const QStringList &synonyms, const QStringList &headerKeys)
{
    for (qsizetype i = 0; i < headerKeys.size(); ++i) {
        if (synonyms.contains(headerKeys.at(i)))
            return i;
    }
    return std::nullopt;
}

QString columnValue(const QStringList &synonyms, const QHash<QString, QString> &rowValues)
{
    for (const QString &synonym : synonyms) {
        const auto found = rowValues.constFind(synonym);
        if (found == rowValues.cend())
            continue;
        // A blank cell does not end the search; the next synonym gets its turn.
        if (auto value = trimmedNonEmpty(*found))
            return *value;
    }
    return {};
}

QString parsePlanningTime(const QString &text)
{
    if (isClockText(text))
        return text;
    return timeOf(text);
}

namespace {

// Splits at the first separator and stops reading at the second, so "19h30" and "19:30:45" both
// give "19:30". The result is empty for anything that is not a time of day, which callers use as
// their test.
QString timeOf(QStringView text)
{
    // "h", "H", "." and ":" all separate the hour from the minutes. Lower-casing
    // changes nothing else that matters here: only ASCII digits are read.
    const auto isSeparator = [](QChar c) { return c == u':' || c == u'h' || c == u'H' || c == u'.'; };
    const QStringView trimmed = text.trimmed();
    qsizetype first = 0;
    while (first < trimmed.size() && !isSeparator(trimmed.at(first)))
        ++first;
    // Digits alone, such as "1930", are not read as a time.
    if (first == trimmed.size())
        return {};
    qsizetype second = first + 1;
    while (second < trimmed.size() && !isSeparator(trimmed.at(second)))
        ++second;
    const auto hour = strictInt(trimmedSpacesAndTabs(trimmed.first(first)));
    // Trimmed before taking two characters, so "19 h 30" reads 30 minutes.
    const auto minute = strictInt(trimmedSpacesAndTabs(trimmed.sliced(first + 1, second - first - 1)).left(2));
    // The range check also keeps the index of clockText inside its table.
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return {};
    return clockText(*hour, *minute);
}

} // namespace

QString parsePlanningTimeRange(const QString &text)
{
    if (isClockText(text))
        return text;
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty())
        return missingTime;
    // One look for any dash first: most times have none.
    const bool hasDash = std::any_of(trimmed.cbegin(), trimmed.cend(),
        [](QChar c) { return c == u'-' || c == QChar(0x2013) || c == QChar(0x2014); });
    // Each kind of dash is tried by itself, so both ends must be parted by the same one. "18:00 -
    // 19h30" finds nothing for the two long dashes, then splits at the hyphen and gives the two
    // times with an en dash between them.
    for (const QChar dash : {QChar(0x2013), QChar(0x2014), QChar(u'-')}) {
        if (!hasDash)
            break;
        // Only the first two pieces are read: the text up to the first dash
        // and the text between the first and the second.
        const qsizetype first = trimmed.indexOf(dash);
        if (first < 0)
            continue;
        qsizetype second = trimmed.indexOf(dash, first + 1);
        if (second < 0)
            second = trimmed.size();
        const QString start = timeOf(trimmed.first(first));
        const QString end = timeOf(trimmed.sliced(first + 1, second - first - 1));
        // One unreadable end rejects the split, and the next kind of dash is tried.
        if (!start.isEmpty() && !end.isEmpty())
            return start + rangeJoiner + end;
    }
    // A range with one readable end can still give its start: in "18:00-?" the minutes are cut to
    // two characters, which leaves "18:00".
    const QString single = timeOf(trimmed);
    if (!single.isEmpty())
        return single;
    // Free text is kept, so a remark typed in a time column is not lost. With nothing trimmed the
    // original string is returned, which shares its data.
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

// Used for the end of a show when the table gives none. "23:30" becomes "00:30"; a text without
// exactly two numbers, such as the dash for a missing time, comes back unchanged.
QString addOneHour(const QString &text)
{
    QList<int> numbers;
    for (const QStringView piece : QStringView(text).split(u':', Qt::SkipEmptyParts)) {
        if (const auto number = strictInt(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 2)
        return text;
    // Widened to 64 bits before adding, so the largest int cannot overflow.
    return formattedClock((static_cast<qint64>(numbers.at(0)) + 1) % 24, numbers.at(1));
}

ArtistStatus parseArtistStatus(const QString &text)
{
    if (text.isEmpty())
        return ArtistStatus::ready;
    // Words are looked for anywhere in the text, and the groups are tried in order: a text with
    // words from two groups takes the earlier status. Empty and unknown texts count as ready.
    const QString folded = foldedText(text).toLower();
    const auto containsAny = [&folded](std::initializer_list<const char16_t *> words) {
        for (const char16_t *word : words) {
            if (folded.contains(QStringView(word)))
                return true;
        }
        return false;
    };
    if (containsAny({u"pret", u"ready", u"ok"}))
        return ArtistStatus::ready;
    if (containsAny({u"incomplet", u"missing", u"manquant"}))
        return ArtistStatus::missing;
    if (containsAny({u"confirm", u"pending", u"attente"}))
        return ArtistStatus::pending;
    return ArtistStatus::ready;
}

bool isTruthy(const QString &text)
{
    static const QStringList yesWords
        = {u"1"_s, u"true"_s, u"oui"_s, u"yes"_s, u"x"_s, u"ok"_s, u"recu"_s, u"received"_s};
    if (text.isEmpty())
        return false;
    // The whole cell has to be one of the words, unlike in parseArtistStatus, so "ok demain" is
    // false.
    return yesWords.contains(foldedText(text).toLower().trimmed());
}

PlanningRowMapper::PlanningRowMapper(const QStringList &header)
{
    // A repeated key keeps the right-hand column, even where that one is blank.
    QHash<QString, qsizetype> lastColumnByKey;
    for (qsizetype column = 0; column < header.size(); ++column)
        lastColumnByKey.insert(normalizedHeaderKey(header.at(column)), column);
    for (int field = 0; field < planningFieldCount; ++field) {
        // Walking the synonyms rather than the header puts the preferred column first. With
        // "Stage" in column 0 and "Scene" in column 1, the stage field reads column 1 and falls
        // back to column 0 when that cell is blank.
        for (const QString &synonym : synonymTables()[field]) {
            const auto found = lastColumnByKey.constFind(synonym);
            if (found != lastColumnByKey.cend())
                m_columns[field].append(*found);
        }
    }
}

void PlanningRowMapper::addRow(const QStringList &row)
{
    // The lambda returns a reference, so the text for a short row needs an object that outlives
    // the call.
    static const QString empty;
    addRow([&row](qsizetype column) -> const QString & { return column < row.size() ? row.at(column) : empty; });
}

// Consumes the values: most texts are moved into the artist, so the array must not be read again
// afterwards. They arrive trimmed from addRow, which makes an empty string the sign of a missing
// value.
void PlanningRowMapper::addRowValues(RowValues &values)
{
    const auto value = [&values](PlanningField field) -> QString & { return values[fieldIndex(field)]; };
    const auto orDefault = [&value](PlanningField field, const QString &fallback) {
        QString &text = value(field);
        return text.isEmpty() ? fallback : std::move(text);
    };

    QString &name = value(PlanningField::name);
    // Tested before an artist is added, so an ignored row leaves nothing behind but its count.
    if (name.isEmpty() || isSkippedName(name)) {
        ++m_result.ignoredRowCount;
        return;
    }

    // Built in place: an artist is a large record.
    // The id comes with the others when the rows are done.
    Artist &artist = m_result.artists.emplaceBack();
    artist.name = std::move(name);
    artist.stage = orDefault(PlanningField::stage, QStringLiteral("MAIN STAGE"));
    artist.getIn = parsePlanningTimeRange(value(PlanningField::getIn));
    artist.loadIn = parsePlanningTimeRange(value(PlanningField::loadIn));
    artist.balance = parsePlanningTimeRange(value(PlanningField::balance));
    artist.lineCheck = parsePlanningTimeRange(value(PlanningField::lineCheck));
    artist.showStart = parsePlanningTime(value(PlanningField::showStart));
    if (artist.showStart.isEmpty())
        artist.showStart = missingTime;
    artist.showEnd = parsePlanningTime(value(PlanningField::showEnd));
    // With no start either, addOneHour gets the dash and returns it, so both times show as
    // missing.
    if (artist.showEnd.isEmpty())
        artist.showEnd = addOneHour(artist.showStart);
    artist.resolution = orDefault(PlanningField::resolution, QStringLiteral("Non renseign\u00e9e"));
    artist.frameRate = orDefault(PlanningField::frameRate, QStringLiteral("50 Hz"));
    artist.mediaServer = orDefault(PlanningField::mediaServer, QStringLiteral("Non renseign\u00e9"));
    artist.primaryInput = orDefault(PlanningField::primaryInput, QStringLiteral("HDMI"));
    artist.backupInput = orDefault(PlanningField::backupInput, QStringLiteral("SDI"));
    artist.festivalCameras = isTruthy(value(PlanningField::festivalCameras));
    artist.imag = isTruthy(value(PlanningField::imag));
    artist.contentReceived = isTruthy(value(PlanningField::contentReceived));
    artist.notes = std::move(value(PlanningField::notes));
    // A status column holds a handful of words, each read once.
    const QString &statusText = value(PlanningField::status);
    // The cache stops growing at 64 different texts; past that, a new text is parsed each time it
    // turns up.
    auto known = m_statusByText.constFind(statusText);
    if (known == m_statusByText.cend() && m_statusByText.size() < 64)
        known = m_statusByText.insert(statusText, parseArtistStatus(statusText));
    artist.status = known != m_statusByText.cend() ? *known : parseArtistStatus(statusText);
}

CSVImportResult PlanningRowMapper::finish() &&
{
    // Checked first, because without that column all rows are ignored and the error would wrongly
    // be noValidRows.
    if (!hasArtistColumn())
        return CSVImportError::missingArtistColumn;
    if (m_result.artists.isEmpty())
        return CSVImportError::noValidRows;
    // One id per artist, matched by position, so the list must not change between this call and
    // the loop.
    const QList<QUuid> ids = randomUuids(m_result.artists.size());
    for (qsizetype i = 0; i < ids.size(); ++i)
        m_result.artists[i].id = ids.at(i);
    return std::move(m_result);
}

CSVImportResult makeArtistsFromRows(const QStringList &header, const QList<QStringList> &rows)
{
    PlanningRowMapper mapper(header);
    // Spares a walk through all the rows when the header already rules out a result.
    if (!mapper.hasArtistColumn())
        return CSVImportError::missingArtistColumn;
    mapper.reserve(rows.size());
    for (const QStringList &row : rows)
        mapper.addRow(row);
    return std::move(mapper).finish();
}

} // namespace scenovo
