#include "importers/XLSXPlanningImport.h"

#include "platform/StrictInteger.h"
#include "platform/ZipReader.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace scenovo {

namespace {

const QString sharedStringsEntry = QStringLiteral("xl/sharedStrings.xml");
const QString worksheetFolder = QStringLiteral("xl/worksheets/");
const QString firstWorksheetEntry = QStringLiteral("xl/worksheets/sheet1.xml");

// Runs the reader over what it has been given so far. The document's end or
// first fault stops it for good; running out of data only pauses it.
template <typename Handle>
void pump(QXmlStreamReader &reader, bool &stopped, Handle &&handle)
{
    while (!stopped) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid) {
            if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                stopped = true;
            return;
        }
        if (token == QXmlStreamReader::EndDocument) {
            stopped = true;
            return;
        }
        handle(token);
    }
}

// Decimal or exponent notation and nothing else: no blanks, no "inf" or "nan".
std::optional<double> strictDouble(const QString &text)
{
    const qsizetype size = text.size();
    if (size == 0 || size > 64)
        return std::nullopt;
    char ascii[65];
    qsizetype i = 0;
    const auto at = [&text, size](qsizetype index) { return index < size ? text.at(index).unicode() : u'\0'; };
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (at(0) == u'+' || at(0) == u'-')
        ++i;
    qsizetype digits = 0;
    while (isDigit(at(i))) {
        ++i;
        ++digits;
    }
    if (at(i) == u'.') {
        ++i;
        while (isDigit(at(i))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (at(i) == u'e' || at(i) == u'E') {
        ++i;
        if (at(i) == u'+' || at(i) == u'-')
            ++i;
        if (!isDigit(at(i)))
            return std::nullopt;
        while (isDigit(at(i)))
            ++i;
    }
    if (i != size)
        return std::nullopt;
    // from_chars ignores the locale, which the application sets from the user's.
    qsizetype start = text.at(0) == u'+' ? 1 : 0;
    qsizetype length = 0;
    for (qsizetype k = start; k < size; ++k)
        ascii[length++] = static_cast<char>(text.at(k).unicode());
    double value = 0;
    const auto [end, error] = std::from_chars(ascii, ascii + length, value);
    if (error != std::errc() || end != ascii + length)
        return std::nullopt;
    return value;
}

QStringList sharedStringsOf(const ZipReader &archive, bool *hostile)
{
    QByteArray xml;
    switch (archive.read(sharedStringsEntry, workbookEntryByteLimit, &xml)) {
    case ZipReader::ReadStatus::ok:
        break;
    case ZipReader::ReadStatus::encrypted:
    case ZipReader::ReadStatus::tooLarge:
        *hostile = true;
        return {};
    case ZipReader::ReadStatus::missingEntry:
    case ZipReader::ReadStatus::damaged:
        return {};
    }
    SharedStringsParser parser;
    parser.addData(xml);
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
    int number = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        number = number * 26 + (c.unicode() - u'A' + 1);
        // Stops before the number can overflow.
        if (number > worksheetColumnLimit)
            return std::nullopt;
    }
    return number == 0 ? 0 : number - 1;
}

std::optional<QString> excelTimeString(double value)
{
    if (!(value >= 0 && value < 2))
        return std::nullopt;
    const double fraction = value - std::trunc(value);
    if (!(fraction > 0.0003))
        return std::nullopt;
    const auto total = static_cast<long long>(std::round(fraction * 24 * 60));
    return QString::asprintf("%02lld:%02lld", (total / 60) % 24, total % 60);
}

QString resolvedCellValue(const std::optional<QString> &cellType, const QString &value,
                          const QStringList &sharedStrings)
{
    if (cellType == u"s") {
        const auto index = strictInt(value);
        if (!index || *index < 0 || *index >= sharedStrings.size())
            return {};
        return sharedStrings.at(*index);
    }
    if (cellType == u"inlineStr" || cellType == u"str")
        return value;
    if (cellType == u"b")
        return value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (const auto number = strictDouble(value)) {
        if (auto time = excelTimeString(*number))
            return *time;
    }
    return value;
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
        if (fileName.contains(u'/') || fileName.size() <= 4 || !fileName.endsWith(u".xml"))
            continue;
        if (!first || fileName < QStringView(*first).sliced(worksheetFolder.size()))
            first = name;
    }
    return first;
}

void SharedStringsParser::addData(QByteArrayView xml)
{
    if (m_stopped)
        return;
    m_reader.addData(xml.toByteArray());
    pump(m_reader, m_stopped, [this](QXmlStreamReader::TokenType token) { handle(token); });
}

void SharedStringsParser::handle(QXmlStreamReader::TokenType token)
{
    switch (token) {
    case QXmlStreamReader::StartElement: {
        const QStringView name = m_reader.qualifiedName();
        if (name == u"si") {
            m_currentText.clear();
            m_phoneticDepth = 0;
        } else if (name == u"t") {
            m_isInText = true;
        } else if (name == u"rPh") {
            ++m_phoneticDepth;
        }
        break;
    }
    case QXmlStreamReader::Characters:
        // A phonetic reading is a pronunciation guide, not part of the text.
        if (m_isInText && m_phoneticDepth == 0)
            m_currentText.append(m_reader.text());
        break;
    case QXmlStreamReader::EndElement: {
        const QStringView name = m_reader.qualifiedName();
        if (name == u"t")
            m_isInText = false;
        else if (name == u"rPh")
            m_phoneticDepth = std::max(0, m_phoneticDepth - 1);
        else if (name == u"si")
            m_strings.append(m_currentText);
        break;
    }
    default:
        break;
    }
}

bool WorksheetRow::hasNonEmptyCell() const
{
    return std::any_of(cells.cbegin(), cells.cend(), [](const auto &cell) { return !cell.second.isEmpty(); });
}

const QString &WorksheetRow::cell(qsizetype column) const
{
    static const QString empty;
    const auto found = std::lower_bound(cells.cbegin(), cells.cend(), column,
                                        [](const auto &cell, qsizetype wanted) { return cell.first < wanted; });
    return found != cells.cend() && found->first == column ? found->second : empty;
}

QStringList WorksheetRow::denseCells() const
{
    QStringList dense(width());
    for (const auto &[column, text] : cells)
        dense[column] = text;
    return dense;
}

SheetParser::SheetParser(QStringList sharedStrings, RowHandler onRow)
    : m_sharedStrings(std::move(sharedStrings)), m_onRow(std::move(onRow))
{
}

void SheetParser::addData(QByteArrayView xml)
{
    if (m_stopped)
        return;
    m_reader.addData(xml.toByteArray());
    pump(m_reader, m_stopped, [this](QXmlStreamReader::TokenType token) { handle(token); });
}

void SheetParser::handle(QXmlStreamReader::TokenType token)
{
    switch (token) {
    case QXmlStreamReader::StartElement: {
        const QStringView name = m_reader.qualifiedName();
        if (name == u"c") {
            m_cellType.reset();
            // A cell without a reference follows the previous cell of its row.
            m_cellColumn = std::min(m_previousColumn + 1, worksheetColumnLimit);
            const QXmlStreamAttributes attributes = m_reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes) {
                const QStringView attributeName = attribute.qualifiedName();
                if (attributeName == u"t")
                    m_cellType = attribute.value().toString();
                else if (attributeName == u"r")
                    m_cellColumn = columnIndexFromReference(attribute.value()).value_or(worksheetColumnLimit);
            }
            m_value.clear();
            m_phoneticDepth = 0;
        } else if (name == u"v") {
            m_isCapturing = true;
            m_value.clear();
        } else if (name == u"t") {
            // The runs of a formatted inline string are joined, as in the shared strings.
            m_isCapturing = m_phoneticDepth == 0;
        } else if (name == u"rPh") {
            ++m_phoneticDepth;
        } else if (name == u"row") {
            m_row.cells.clear();
            m_previousColumn = -1;
        }
        break;
    }
    case QXmlStreamReader::Characters:
        if (m_isCapturing)
            m_value.append(m_reader.text());
        break;
    case QXmlStreamReader::EndElement: {
        const QStringView name = m_reader.qualifiedName();
        if (name == u"v" || name == u"t") {
            m_isCapturing = false;
        } else if (name == u"rPh") {
            m_phoneticDepth = std::max(0, m_phoneticDepth - 1);
        } else if (name == u"c") {
            endCell();
        } else if (name == u"row") {
            if (!m_row.cells.isEmpty())
                m_onRow(m_row);
            m_row.cells.clear();
        }
        break;
    }
    default:
        break;
    }
}

void SheetParser::endCell()
{
    m_previousColumn = m_cellColumn;
    if (m_cellColumn >= worksheetColumnLimit)
        return;
    QString text = resolvedCellValue(m_cellType, m_value, m_sharedStrings);
    auto &cells = m_row.cells;
    // Cells nearly always come in column order; a repeated column replaces the earlier cell.
    if (cells.isEmpty() || cells.last().first < m_cellColumn) {
        cells.append({m_cellColumn, std::move(text)});
        return;
    }
    const auto place = std::lower_bound(cells.begin(), cells.end(), m_cellColumn,
                                        [](const auto &cell, int wanted) { return cell.first < wanted; });
    if (place != cells.end() && place->first == m_cellColumn)
        place->second = std::move(text);
    else
        cells.insert(place, {m_cellColumn, std::move(text)});
}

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

    // Rows are mapped as they end; empty ones are dropped before the header is chosen.
    std::optional<PlanningRowMapper> mapper;
    SheetParser parser(sharedStrings, [&mapper](const WorksheetRow &row) {
        if (!row.hasNonEmptyCell())
            return;
        if (!mapper) {
            mapper.emplace(row.denseCells());
            return;
        }
        if (mapper->hasArtistColumn())
            mapper->addRow([&row](qsizetype column) -> const QString & { return row.cell(column); });
    });
    // What was mapped counts only once the whole entry has read back intact.
    const ZipReader::ReadStatus status = archive.stream(
        *worksheet, workbookEntryByteLimit, [&parser](QByteArrayView chunk) { parser.addData(chunk); });
    if (status != ZipReader::ReadStatus::ok)
        return XLSXImportError::unreadableFile;
    if (!mapper)
        return XLSXImportError::emptyFile;
    return std::move(*mapper).finish();
}

} // namespace scenovo
