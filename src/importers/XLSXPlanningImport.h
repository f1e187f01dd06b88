#pragma once

#include "importers/PlanningRowMapper.h"
#include "importers/WorkbookXml.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace scenovo {

enum class XLSXImportError { unreadableFile, emptyFile };

QString description(XLSXImportError error);

// Fails with an XLSXImportError, or with the row mapper's CSVImportError unchanged.
using XLSXImportResult = ImportResult<XLSXImportError, CSVImportError>;

// Reads the shared strings and one worksheet of the workbook straight from
// the archive, in memory; the first row with a non-empty cell is the header.
XLSXImportResult importPlanningXLSX(const QString &filePath);

// Columns past XFD, the last one a spreadsheet can have, are ignored.
inline constexpr int worksheetColumnLimit = 16384;
// Any archive entry read is bounded, whatever size the archive claims.
inline constexpr qint64 workbookEntryByteLimit = qint64(256) * 1024 * 1024;

// "B12" gives 1, "AA3" 26; no leading capital letter gives 0; nothing for a
// column beyond XFD.
std::optional<int> columnIndexFromReference(QStringView reference);
// A day fraction in [0, 2) as "HH:MM"; nothing for whole days, tiny fractions
// and anything else.
std::optional<QString> excelTimeString(double value);
// The text of a cell from its "t" attribute and the value gathered for it.
QString resolvedCellValue(
    const std::optional<QString> &cellType, const QString &value, const QStringList &sharedStrings);
// "xl/worksheets/sheet1.xml", else the first ".xml" directly in that folder
// by file name; nothing when there is none.
std::optional<QString> findWorksheetEntry(const QStringList &entryNames);

// The shared-string table, fed in pieces. A malformed document keeps the
// strings read before the fault.
class SharedStringsParser : private XmlEventSink
{
public:
    SharedStringsParser()
        : m_reader(*this)
    { }
    void addData(QByteArrayView xml) { m_reader.addData(xml); }
    const QStringList &strings() const { return m_strings; }

private:
    void startElement(QByteArrayView name, const XmlAttributes &attributes) override;
    void endElement(QByteArrayView name) override;
    void characters(QByteArrayView text) override;

    WorkbookXmlReader m_reader;
    QStringList m_strings;
    std::string m_currentText;
    bool m_isInText = false;
    int m_phoneticDepth = 0;
};

// One worksheet row: the cells present, in column order; the gaps between
// them are empty cells and are not stored.
struct WorksheetRow
{
    QList<std::pair<int, QString>> cells;

    int width() const { return cells.isEmpty() ? 0 : cells.last().first + 1; }
    bool hasNonEmptyCell() const;
    // Empty for a column without a cell.
    const QString &cell(qsizetype column) const;
    // width() texts, empty where the row has no cell.
    QStringList denseCells() const;
};

// The rows of a worksheet, fed in pieces and handed on one by one as each
// ends, so the sheet never has to be held whole. Row elements without cells
// are dropped, and so is every row past the first rowLimit; a malformed
// document stops at the fault.
class SheetParser : private XmlEventSink
{
public:
    using RowHandler = std::function<void(const WorksheetRow &row)>;

    SheetParser(QStringList sharedStrings, RowHandler onRow, qsizetype rowLimit = planningRowLimit);
    void addData(QByteArrayView xml) { m_reader.addData(xml); }

    enum class CellKind { number, sharedString, text, boolean };

private:
    void startElement(QByteArrayView name, const XmlAttributes &attributes) override;
    void endElement(QByteArrayView name) override;
    void characters(QByteArrayView text) override;
    void endCell();
    void sortRow();

    WorkbookXmlReader m_reader;
    QStringList m_sharedStrings;
    RowHandler m_onRow;
    qsizetype m_rowsLeft;
    WorksheetRow m_row;
    bool m_rowUnsorted = false; // cells came out of column order
    CellKind m_cellKind = CellKind::number;
    int m_cellColumn = 0; // worksheetColumnLimit when out of range
    int m_previousColumn = -1;
    std::string m_value;
    static constexpr qsizetype numberTextCacheSize = 4096;
    QHash<QByteArray, QString> m_numberTexts; // texts of the number cells read so far
    bool m_isCapturing = false;
    int m_phoneticDepth = 0;
};

// Every row of a worksheet document as dense lists of texts, empty rows
// included; the import reads the same rows through SheetParser.
QList<QStringList> worksheetRows(QByteArrayView xml, const QStringList &sharedStrings);

} // namespace scenovo
