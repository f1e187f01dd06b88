/*
 * Turns a worksheet of an xlsx archive into planning rows. importPlanningXLSX streams the shared
 * string table through SharedStringsParser, then the chosen worksheet through SheetParser, and
 * hands the gathered rows to PlanningRowMapper, the first one as header. The table has to be
 * complete before the worksheet starts, because a cell that names a shared string by index is
 * resolved as soon as the cell ends. Both parsers are driven by XML events and keep the current
 * text, phonetic depth and, for sheets, the growing row as state between events.
 */
#include "importers/XLSXPlanningImport.h"

#include "platform/ZipReader.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace scenovo {

namespace {

const QString sharedStringsEntry = QStringLiteral("xl/sharedStrings.xml");
// The trailing slash matters: findWorksheetEntry cuts off exactly this length and expects a bare
// file name to remain.
const QString worksheetFolder = QStringLiteral("xl/worksheets/");
const QString firstWorksheetEntry = QStringLiteral("xl/worksheets/sheet1.xml");

// Decimal or exponent notation and nothing else: no blanks, no "inf" or "nan".
std::optional<double> strictDouble(QByteArrayView text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    // Reading past the end yields a NUL, which matches no test below, so the scan needs no bounds
    // checks.
    const auto at = [&text, size](qsizetype index) { return index < size ? text.at(index) : '\0'; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (at(0) == '+' || at(0) == '-')
        ++i;
    qsizetype digits = 0;
    while (isDigit(at(i))) {
        ++i;
        ++digits;
    }
    if (at(i) == '.') {
        ++i;
        while (isDigit(at(i))) {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, while "", "-" and "."
    // stop here.
    if (digits == 0)
        return std::nullopt;
    if (at(i) == 'e' || at(i) == 'E') {
        ++i;
        if (at(i) == '+' || at(i) == '-')
            ++i;
        if (!isDigit(at(i)))
            return std::nullopt;
        while (isDigit(at(i)))
            ++i;
    }
    // At least one digit was counted, so the text is not empty and text.at(0) below is valid. A
    // leading plus is stepped over because from_chars accepts a minus sign but no plus.
    if (i != size)
        return std::nullopt;
    // from_chars ignores the locale, which the application sets from the user's.
    const char *begin = text.data() + (text.at(0) == '+' ? 1 : 0);
    const char *end = text.data() + size;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Well-formed text can still be out of range, such as "1e999"; it then counts as no number.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// An optional sign and ASCII digits, within the int range.
std::optional<int> strictIndex(QByteArrayView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.at(0) == '+' || text.at(0) == '-')) {
        negative = text.at(0) == '-';
        i = 1;
    }
    // Empty text or a lone sign.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // One more than the int maximum is let through here so that "-2147483648" can be read;
        // without the minus the same digits are rejected by the range check below. Leaving early
        // also keeps the 64-bit value from overflowing on long input.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// The two overloads let columnOfReference read both QStringView and raw UTF-8 bytes.
char16_t codeOf(QChar c)
{
    return c.unicode();
}

char16_t codeOf(char c)
{
    return static_cast<uchar>(c);
}

// The leading capital letters as a bijective base-26 number, minus one.
template<typename Text> std::optional<int> columnOfReference(const Text &reference)
{
    int number = 0;
    for (const auto character : reference) {
        const char16_t c = codeOf(character);
        if (c < u'A' || c > u'Z')
            break;
        // "AB12" gives 1 for A, then 1 * 26 + 2 = 28 for B, and stops at the digit; minus one that
        // is column 27. "A" is 0, "Z" 25 and "AA" 26.
        number = number * 26 + (c - u'A' + 1);
        // Stops before the number can overflow.
        if (number > worksheetColumnLimit)
            return std::nullopt;
    }
    // A reference without leading capitals, such as "12" or "b3", counts as column 0.
    return number == 0 ? 0 : number - 1;
}

SheetParser::CellKind cellKindOf(std::optional<QByteArrayView> type)
{
    if (type == "s")
        return SheetParser::CellKind::sharedString;
    if (type == "inlineStr" || type == "str")
        return SheetParser::CellKind::text;
    if (type == "b")
        return SheetParser::CellKind::boolean;
    // A missing type and the types not named above end up here. That loses nothing, since
    // resolvedValue returns text that is not a number as it stands.
    return SheetParser::CellKind::number;
}

QString resolvedValue(SheetParser::CellKind kind, QByteArrayView value, const QStringList &sharedStrings)
{
    switch (kind) {
    case SheetParser::CellKind::sharedString: {
        const auto index = strictIndex(value);
        // An index that is malformed or outside the table leaves the cell empty instead of failing
        // the import.
        if (!index || *index < 0 || *index >= sharedStrings.size())
            return {};
        return sharedStrings.at(*index);
    }
    case SheetParser::CellKind::text:
        return QString::fromUtf8(value);
    case SheetParser::CellKind::boolean:
        return value == "1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case SheetParser::CellKind::number:
        break;
    }
    // Only a number that reads as a time of day is rewritten. Others keep their written form, so
    // "42" or "1.50E3" is not reformatted.
    if (const auto number = strictDouble(value)) {
        if (auto time = excelTimeString(*number))
            return *time;
    }
    return QString::fromUtf8(value);
}

// Sets *hostile but does not reset it, so the caller must start it at false. An encrypted or
// oversized table ends the import that way.
QStringList sharedStringsOf(const ZipReader &archive, bool *hostile)
{
    // Streamed: a large table is never held as text besides its strings.
    SharedStringsParser parser;
    switch (archive.stream(
        sharedStringsEntry, workbookEntryByteLimit, [&parser](QByteArrayView chunk) { parser.addData(chunk); })) {
    case ZipReader::ReadStatus::ok:
        break;
    case ZipReader::ReadStatus::encrypted:
    case ZipReader::ReadStatus::tooLarge:
        *hostile = true;
        return {};
    // A workbook may do without a shared table, so the import goes on with an empty list, and
    // cells that point into it become empty. Strings already parsed from a damaged entry are
    // dropped.
    case ZipReader::ReadStatus::missingEntry:
    case ZipReader::ReadStatus::damaged:
        return {};
    }
    return parser.strings();
}

} // namespace

QString description(XLSXImportError error)
{
    switch (error) {
    case XLSXImportError::unreadableFile:
        return QStringLiteral("Le fichier Excel n\u2019a pas pu \u00eatre lu.");
    case XLSXImportError::emptyFile:
        return QStringLiteral("Le fichier Excel est vide.");
    }
    return {};
}

std::optional<int> columnIndexFromReference(QStringView reference)
{
    return columnOfReference(reference);
}

std::optional<QString> excelTimeString(double value)
{
    // Written as a negated range so that NaN is refused too. From 1 up to 2 the whole day is
    // dropped: 1.5 gives the same time as 0.5.
    if (!(value >= 0 && value < 2))
        return std::nullopt;
    const double fraction = value - std::trunc(value);
    // 0.0003 of a day is about 26 seconds. Whole numbers such as 0 and 1 therefore stay numbers,
    // and an exact midnight is not taken for a time.
    if (!(fraction > 0.0003))
        return std::nullopt;
    // 0.75 gives 1080 minutes, hence 18 and 0. A fraction just below one, such as 0.99999, rounds
    // to 1440 minutes, and the modulo by 24 turns hour 24 into 0.
    const auto total = static_cast<int>(std::round(fraction * 24 * 60));
    return clockText((total / 60) % 24, total % 60);
}

QString resolvedCellValue(
    const std::optional<QString> &cellType, const QString &value, const QStringList &sharedStrings)
{
    // Held in a local because the view passed to cellKindOf points into these bytes. An absent
    // type stays distinct from an empty one, though both lead to the number kind.
    const QByteArray type = cellType.value_or(QString()).toUtf8();
    return resolvedValue(
        cellKindOf(cellType ? std::optional<QByteArrayView>(type) : std::nullopt), value.toUtf8(), sharedStrings);
}

std::optional<QString> findWorksheetEntry(const QStringList &entryNames)
{
    if (entryNames.contains(firstWorksheetEntry))
        return firstWorksheetEntry;
    std::optional<QString> first;
    for (const QString &name : entryNames) {
        if (!name.startsWith(worksheetFolder))
            continue;
        const QStringView fileName = QStringView(name).sliced(worksheetFolder.size());
        // Leaves out entries in subfolders, and a name that is nothing but the extension.
        if (fileName.contains(u'/') || fileName.size() <= 4 || !fileName.endsWith(u".xml"))
            continue;
        // The order is by character, not by sheet number: "sheet10.xml" comes before "sheet2.xml".
        // The archive's own entry order has no influence.
        if (!first || fileName < QStringView(*first).sliced(worksheetFolder.size()))
            first = name;
    }
    return first;
}

// An si element is one table entry. The text of its t elements is joined in m_currentText, so an
// entry split into formatted runs comes out as one string.
void SharedStringsParser::startElement(QByteArrayView name, const XmlAttributes &)
{
    if (hasName(name, "si")) {
        m_currentText.clear();
        m_phoneticDepth = 0;
    } else if (hasName(name, "t")) {
        m_isInText = true;
    } else if (hasName(name, "rPh")) {
        ++m_phoneticDepth;
    }
}

void SharedStringsParser::characters(QByteArrayView text)
{
    // A phonetic reading is a pronunciation guide, not part of the text.
    if (m_isInText && m_phoneticDepth == 0)
        m_currentText.append(text.data(), size_t(text.size()));
}

// An si without text still appends an empty string, because cells refer to entries by position.
// The bytes are decoded only here, so a character split between two pieces of text is decoded
// whole. The depth is held at zero since an si opened inside an rPh resets it before that rPh
// closes.
void SharedStringsParser::endElement(QByteArrayView name)
{
    if (hasName(name, "t"))
        m_isInText = false;
    else if (hasName(name, "rPh"))
        m_phoneticDepth = std::max(0, m_phoneticDepth - 1);
    else if (hasName(name, "si"))
        m_strings.append(QString::fromUtf8(m_currentText.data(), qsizetype(m_currentText.size())));
}

bool WorksheetRow::hasNonEmptyCell() const
{
    return std::any_of(cells.cbegin(), cells.cend(), [](const auto &cell) { return !cell.second.isEmpty(); });
}

// Expects the cells in ascending column order without repeats, which SheetParser establishes
// before it hands a row on. The returned reference points into the row, or to a shared empty
// string for a gap, so it must not outlive the row.
const QString &WorksheetRow::cell(qsizetype column) const
{
    static const QString empty;
    // A row without gaps holds each column at its own index.
    if (column < cells.size() && cells.at(column).first == column)
        return cells.at(column).second;
    const auto found = std::lower_bound(
        cells.cbegin(), cells.cend(), column, [](const auto &cell, qsizetype wanted) { return cell.first < wanted; });
    return found != cells.cend() && found->first == column ? found->second : empty;
}

QStringList WorksheetRow::denseCells() const
{
    QStringList dense(width());
    for (const auto &[column, text] : cells)
        dense[column] = text;
    return dense;
}

// The reader reports its events to this object, so the parser must stay where it was constructed.
// rowLimit counts the rows handed to onRow, not the row numbers of the sheet.
SheetParser::SheetParser(QStringList sharedStrings, RowHandler onRow, qsizetype rowLimit)
    : m_reader(*this)
    , m_sharedStrings(std::move(sharedStrings))
    , m_onRow(std::move(onRow))
    , m_rowsLeft(rowLimit)
{ }

void SheetParser::startElement(QByteArrayView name, const XmlAttributes &attributes)
{
    if (hasName(name, "c")) {
        m_cellKind = cellKindOf(attributes.value("t"));
        // A cell without a reference follows the previous cell of its row.
        m_cellColumn = std::min(m_previousColumn + 1, worksheetColumnLimit);
        // A reference beyond the sheet's width gets the limit itself as column, which endCell
        // discards. Cells without a reference that follow it stay at the limit and are discarded
        // too.
        if (const auto reference = attributes.value("r"))
            m_cellColumn = columnOfReference(*reference).value_or(worksheetColumnLimit);
        m_value.clear();
        m_phoneticDepth = 0;
    } else if (hasName(name, "v")) {
        m_isCapturing = true;
        m_value.clear();
    } else if (hasName(name, "t")) {
        // The runs of a formatted inline string are joined, as in the shared strings.
        m_isCapturing = m_phoneticDepth == 0;
    } else if (hasName(name, "rPh")) {
        ++m_phoneticDepth;
    } else if (hasName(name, "row")) {
        m_row.cells.clear();
        m_rowUnsorted = false;
        // Makes a first cell without a reference land in column 0.
        m_previousColumn = -1;
    }
}

void SheetParser::characters(QByteArrayView text)
{
    if (m_isCapturing)
        m_value.append(text.data(), size_t(text.size()));
}

void SheetParser::endElement(QByteArrayView name)
{
    if (hasName(name, "v") || hasName(name, "t")) {
        m_isCapturing = false;
    } else if (hasName(name, "rPh")) {
        m_phoneticDepth = std::max(0, m_phoneticDepth - 1);
    } else if (hasName(name, "c")) {
        endCell();
    } else if (hasName(name, "row")) {
        // Rows without cells are neither reported nor counted against the limit. The handler gets
        // a reference to m_row, which is cleared right after the call, so it must copy what it
        // wants to keep.
        if (!m_row.cells.isEmpty() && m_rowsLeft > 0) {
            --m_rowsLeft;
            if (m_rowUnsorted)
                sortRow();
            m_onRow(m_row);
        }
        m_row.cells.clear();
        m_rowUnsorted = false;
    }
}

void SheetParser::endCell()
{
    // Recorded before a cell can be dropped, so that the next cell without a reference still
    // counts on from this one.
    m_previousColumn = m_cellColumn;
    if (m_cellColumn >= worksheetColumnLimit || m_rowsLeft == 0)
        return;
    const QByteArrayView value(m_value.data(), qsizetype(m_value.size()));
    QString text;
    if (m_cellKind == CellKind::number) {
        // A sheet repeats a few hundred times of day and numbers: each is
        // read once. The table is bounded, so a sheet of distinct numbers
        // only pays for the look-up.
        const QByteArray key = QByteArray::fromRawData(value.data(), value.size());
        const auto known = m_numberTexts.constFind(key);
        if (known != m_numberTexts.cend()) {
            text = *known;
        } else {
            text = resolvedValue(m_cellKind, value, m_sharedStrings);
            // The look-up key merely points into m_value, which the next cell overwrites, so the
            // stored key has to be a copy of its own. Caching by text alone works because number
            // cells do not depend on the shared strings.
            if (m_numberTexts.size() < numberTextCacheSize)
                m_numberTexts.insert(value.toByteArray(), text);
        }
    } else {
        text = resolvedValue(m_cellKind, value, m_sharedStrings);
    }
    auto &cells = m_row.cells;
    // Cells nearly always come in column order. The others are put in place
    // when the row ends, or whenever the row has grown twice as wide as a
    // sheet: inserting each one would cost the square of a row whose columns
    // come in a hostile order.
    if (!cells.isEmpty() && cells.last().first == m_cellColumn) {
        cells.last().second = std::move(text);
        return;
    }
    // While the flag is false, the columns ascend strictly. It is enough to compare with the last
    // cell.
    if (!cells.isEmpty() && cells.last().first > m_cellColumn)
        m_rowUnsorted = true;
    cells.append({m_cellColumn, std::move(text)});
    // Sorting leaves at most worksheetColumnLimit distinct columns, so at least that many cells
    // must arrive before the next sort within the row.
    if (m_rowUnsorted && cells.size() >= 2 * worksheetColumnLimit)
        sortRow();
}

// Stability keeps cells of the same column in document order, which lets the last of them win:
// columns 2, 0, 2 become 0, 2, 2, and the first of the two 2s is skipped.
void SheetParser::sortRow()
{
    auto &cells = m_row.cells;
    std::stable_sort(cells.begin(), cells.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // A repeated column keeps its last cell.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i + 1 < cells.size() && cells.at(i + 1).first == cells.at(i).first)
            continue;
        if (kept != i)
            cells[kept] = std::move(cells[i]);
        ++kept;
    }
    cells.resize(kept);
    m_rowUnsorted = false;
}

// Unlike importPlanningXLSX, this keeps rows whose cells are all empty, and fills gaps with empty
// strings.
QList<QStringList> worksheetRows(QByteArrayView xml, const QStringList &sharedStrings)
{
    QList<QStringList> rows;
    SheetParser parser(sharedStrings, [&rows](const WorksheetRow &row) { rows.append(row.denseCells()); });
    parser.addData(xml);
    return rows;
}

XLSXImportResult importPlanningXLSX(const QString &filePath)
{
    const ZipReader archive(filePath);
    if (!archive.isOpen())
        return XLSXImportError::unreadableFile;

    bool hostile = false;
    const QStringList sharedStrings = sharedStringsOf(archive, &hostile);
    if (hostile)
        return XLSXImportError::unreadableFile;

    const std::optional<QString> worksheet = findWorksheetEntry(archive.fileNames());
    if (!worksheet)
        return XLSXImportError::unreadableFile;

    // Rows are gathered as they end, sparse and light, so the artists can be
    // made in one go once the count is known; empty rows are dropped before
    // the header is chosen.
    QList<WorksheetRow> rows;
    // Appending copies the row, as the parser reuses its own for the next one.
    SheetParser parser(sharedStrings, [&rows](const WorksheetRow &row) {
        if (row.hasNonEmptyCell())
            rows.append(row);
    });
    // What was read counts only once the whole entry has read back intact.
    const ZipReader::ReadStatus status = archive.stream(
        *worksheet, workbookEntryByteLimit, [&parser](QByteArrayView chunk) { parser.addData(chunk); });
    if (status != ZipReader::ReadStatus::ok)
        return XLSXImportError::unreadableFile;
    if (rows.isEmpty())
        return XLSXImportError::emptyFile;

    // The first row with content is the header, wherever it stands in the sheet. With a header
    // alone, the loop below does not run.
    PlanningRowMapper mapper(rows.first().denseCells());
    if (!mapper.hasArtistColumn())
        return CSVImportError::missingArtistColumn;
    mapper.reserve(rows.size() - 1);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const WorksheetRow &row = rows.at(i);
        // The mapper looks cells up in the sparse row, so no dense list is built per row. The
        // explicit return type avoids copying the string on each look-up.
        mapper.addRow([&row](qsizetype column) -> const QString & { return row.cell(column); });
    }
    return std::move(mapper).finish();
}

} // namespace scenovo
