/*
 * Tests the workbook import from the inside out. First come the functions that turn one cell or
 * entry name into a value, then SharedStringsParser and the sheet reading on XML in memory, and
 * last importPlanningXLSX() on complete files. For those, the WorkbookTest fixture has an
 * XlsxBuilder write a file to a temporary folder and returns either artists or an error.
 * Shared-string cells hold positions in a table, so the order of strings given to a builder and
 * the numbers in the cells must be kept in step.
 */
#include "importers/XLSXPlanningImport.h"

#include "Mutations.h"
#include "support/TestEnvironment.h"
#include "support/XlsxBuilder.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace scenovo;
using namespace Qt::StringLiterals;
using test::booleanCell;
using test::inlineStringCell;
using test::numberCell;
using test::rowXml;
using test::sharedStringCell;
using test::XlsxBuilder;

namespace {

// Lets the case tables hold plain UTF-16 literals. The text ends at its first zero unit.
QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Keeps the order of import, so one comparison checks which artists came through, how many and in
// what sequence.
QStringList names(const ImportedArtists &imported)
{
    QStringList list;
    for (const Artist &artist : imported.artists)
        list.append(artist.name);
    return list;
}

class WorkbookTest : public ::testing::Test
{
protected:
    // The counter gives each call a path of its own, planning-1.xlsx, planning-2.xlsx and so on,
    // so a test may import several workbooks or damage one file without touching another. A failed
    // write is reported but does not end the test, because a fatal check cannot be used in a
    // function that returns a value.
    QString write(const XlsxBuilder &builder)
    {
        const QString path = m_folder.filePath(u"planning-%1.xlsx"_s.arg(++m_count));
        EXPECT_TRUE(builder.write(path));
        return path;
    }

    XLSXImportResult import(const XlsxBuilder &builder) { return importPlanningXLSX(write(builder)); }

    test::TempStoreFolder m_folder;
    int m_count = 0;
};

// A header of inline strings, so the shared-string table stays the test's own.
QByteArray header(const QStringList &titles, int rowNumber = 1)
{
    // Titles fill the columns from A without gaps, so a title's position in the list is its column
    // index.
    QList<QByteArray> cells;
    for (int i = 0; i < titles.size(); ++i)
        cells.append(inlineStringCell(test::cellReference(i, rowNumber), titles.at(i)));
    return rowXml(cells, rowNumber);
}

} // namespace

TEST(WorkbookCells, ColumnIndexFromReference)
{
    // Letters count as digits from 1 to 26 in base 26, and the result is zero-based: AA is 1 * 26
    // + 1 - 1 = 26. XFD is 24 * 676 + 6 * 26 + 4 - 1 = 16383, the last column. Reading stops at
    // the first character that is not a capital, so "Ab1" counts as A and a reference without
    // capitals gives 0. Long runs of letters must end in no column rather than overflow.
    const struct
    {
        const char16_t *reference;
        std::optional<int> column;
    } cases[] = {
        {u"A1", 0},
        {u"B12", 1},
        {u"Z9", 25},
        {u"AA3", 26},
        {u"AZ1", 51},
        {u"BA1", 52},
        {u"XFD1", 16383},
        {u"XFD", 16383},
        {u"a1", 0},
        {u"", 0},
        {u"12", 0},
        {u"Ab1", 0},
        {u"XFE1", std::nullopt},
        {u"ZZZZZZZZZ1", std::nullopt},
        {u"AAAAAAAAAAAAAAAAAAAAAAAA1", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(columnIndexFromReference(q(c.reference)), c.column) << q(c.reference).toStdString();
}

TEST(WorkbookCells, ExcelTimeFromDayFractions)
{
    // The fraction of a day is rounded to whole minutes out of 1440. 0.99999 is 1439.99 minutes,
    // which rounds to a full day and wraps to 00:00, and 0.0004 is 0.58, which becomes one minute.
    // 0.0003 rounds to none and is no time. Whole numbers are no times either, and neither are
    // larger values such as 2.5 or a date with a time of day, so ordinary numbers keep their text.
    const struct
    {
        double value;
        std::optional<QString> time;
    } cases[] = {
        {0.5, u"12:00"_s},
        {1.75, u"18:00"_s},
        {0.99999, u"00:00"_s},
        {0.0004, u"00:01"_s},
        {0.875, u"21:00"_s},
        {0.9375, u"22:30"_s},
        {0.3333333333, u"08:00"_s},
        {1, std::nullopt},
        {0, std::nullopt},
        {0.0003, std::nullopt},
        {2.5, std::nullopt},
        {45123.75, std::nullopt},
        {-0.5, std::nullopt},
        {2, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(excelTimeString(c.value), c.time) << c.value;
}

TEST(WorkbookCells, ResolvedValueByCellType)
{
    const QStringList shared = {u"Nova"_s, u"Sc\u00e8ne"_s};
    // Stands for a cell without a type attribute, which is read as a number just as "n" is.
    const std::optional<QString> none;
    // A shared index that is out of range, padded with a blank or too large gives an empty text,
    // not a fault. Just "1" is true for a boolean. Numbers become times where they qualify and
    // otherwise keep their spelling, even with blanks or a decimal comma, while "str" and
    // "inlineStr" leave "0.875" alone.
    const struct
    {
        std::optional<QString> type;
        const char16_t *value;
        const char16_t *text;
    } cases[] = {
        {u"s"_s, u"1", u"Sc\u00e8ne"},
        {u"s"_s, u"0", u"Nova"},
        {u"s"_s, u"2", u""},
        {u"s"_s, u"-1", u""},
        {u"s"_s, u" 1", u""},
        {u"s"_s, u"", u""},
        {u"s"_s, u"99999999999999999999", u""},
        {u"inlineStr"_s, u"0.5", u"0.5"},
        {u"str"_s, u"0.875", u"0.875"},
        {u"b"_s, u"1", u"TRUE"},
        {u"b"_s, u"0", u"FALSE"},
        {u"b"_s, u"", u"FALSE"},
        {u"b"_s, u"true", u"FALSE"},
        {none, u"0.875", u"21:00"},
        {u"n"_s, u"0.9375", u"22:30"},
        {none, u"5e-1", u"12:00"},
        {none, u"+.5", u"12:00"},
        {none, u"20", u"20"},
        {none, u"1", u"1"},
        {none, u" 0.5", u" 0.5"},
        {none, u"0.5 ", u"0.5 "},
        {none, u"45123.75", u"45123.75"},
        {none, u"nan", u"nan"},
        {none, u"0,5", u"0,5"},
        {none, u"", u""},
        {u"e"_s, u"#N/A", u"#N/A"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resolvedCellValue(c.type, q(c.value), shared), q(c.text))
            << c.type.value_or(u"-"_s).toStdString() << " " << q(c.value).toStdString();
}

TEST(WorkbookCells, WorksheetChoice)
{
    const auto pick = [](QStringList entries) { return findWorksheetEntry(entries); };
    // The entry listed second wins, so the order inside the archive does not decide.
    EXPECT_EQ(pick({u"xl/worksheets/sheet2.xml"_s, u"xl/worksheets/sheet1.xml"_s}), u"xl/worksheets/sheet1.xml"_s);
    // Plain character order: sheet10 comes before sheet2.
    EXPECT_EQ(pick({u"xl/worksheets/sheet2.xml"_s, u"xl/worksheets/sheet10.xml"_s}), u"xl/worksheets/sheet10.xml"_s);
    // The first and last entries and Z.XML would sort before b.xml, so they must be ruled out
    // before the sort: a sheet lies directly in the folder and its extension is compared in lower
    // case as written.
    EXPECT_EQ(pick({u"xl/worksheets/_rels/sheet1.xml.rels"_s, u"xl/worksheets/sub/a.xml"_s, u"xl/worksheets/Z.XML"_s,
                  u"xl/worksheets/b.xml"_s, u"xl/sheet0.xml"_s}),
        u"xl/worksheets/b.xml"_s);
    // The folder has to match up to its slash, or "worksheetsX" would pass as "worksheets".
    EXPECT_EQ(pick({u"xl/worksheets/notes.txt"_s, u"xl/worksheetsX/a.xml"_s}), std::nullopt);
    EXPECT_EQ(pick({}), std::nullopt);
}

TEST(WorkbookXml, SharedStringsJoinRunsAndSkipPhoneticReadings)
{
    // Five items, one for each form: plain text, formatted runs, an empty item, a phonetic reading
    // and CDATA.
    const QByteArray xml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
          "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<si><t>Artiste</t></si>"
          "<si><r><rPr><b/></rPr><t>Nova</t></r><r><t xml:space=\"preserve\"> &amp; the band</t></r></si>"
          "<si><t/></si>"
          "<si><t>\xe6\x9d\xb1\xe4\xba\xac</t><rPh sb=\"0\" eb=\"2\"><t>\xe3\x83\x88\xe3\x82\xa6</t></rPh>"
          "<phoneticPr fontId=\"1\"/></si>"
          "<si><t><![CDATA[a<b]]></t></si>"
          "</sst>";
    // The empty item keeps its place. Cells refer to strings by position, so dropping it would
    // shift each later string by one.
    const QStringList expected = {u"Artiste"_s, u"Nova & the band"_s, u""_s, u"\u6771\u4eac"_s, u"a<b"_s};

    SharedStringsParser whole;
    whole.addData(xml);
    EXPECT_EQ(whole.strings(), expected);

    // Fed a byte at a time, as a streamed entry may arrive.
    SharedStringsParser pieces;
    // The cuts fall inside multi-byte characters, the entity and the CDATA marks, so each must be
    // carried over from one call to the next.
    for (qsizetype i = 0; i < xml.size(); ++i)
        pieces.addData(QByteArrayView(xml).sliced(i, 1));
    EXPECT_EQ(pieces.strings(), expected);

    // Cut inside the third item: the first two are kept.
    SharedStringsParser truncated;
    // Five bytes take in "<si>" and the "<" of the next tag, so the data ends in the middle of a
    // tag.
    truncated.addData(QByteArrayView(xml).first(xml.indexOf("<si><t/>") + 5));
    EXPECT_EQ(truncated.strings(), expected.first(2));

    SharedStringsParser malformed;
    // The wrong end tag lies inside the second item, so "b" is lost with its unfinished item and
    // "c" is not reached.
    malformed.addData("<sst><si><t>a</t></si><si><t>b</x></si><si><t>c</t></si></sst>");
    EXPECT_EQ(malformed.strings(), QStringList {u"a"_s});
}

TEST(WorkbookXml, RowsFromCells)
{
    const QStringList shared = {u"Artiste"_s, u"Nova"_s};
    // Expected rows are dense: a column without a cell before the last used one holds an empty
    // text. A later cell for the same column replaces the earlier one wherever it stands in the
    // row, and a cell without a reference takes the column after the cell before it.
    const struct
    {
        const char *what;
        QByteArray sheetData;
        QList<QStringList> rows;
    } cases[] = {
        {"gaps between references stay empty", rowXml({sharedStringCell("B1", 0), numberCell("D1", "0.875")}),
            {{u""_s, u"Artiste"_s, u""_s, u"21:00"_s}}},
        {"cells out of order, a repeated column replaces the earlier cell",
            rowXml({numberCell("C1", "3"), numberCell("A1", "1"), numberCell("C1", "4")}), {{u"1"_s, u""_s, u"4"_s}}},
        {"cells in any order, the last cell of a column wins",
            rowXml({numberCell("D1", "4"), numberCell("A1", "1"), numberCell("C1", "3"), numberCell("A1", "5"),
                numberCell("B1", "2"), numberCell("D1", "6"), numberCell("D1", "7")})
                + rowXml({numberCell("B2", "8"), numberCell("B2", "9"), numberCell("A2", "0")}),
            {{u"5"_s, u"2"_s, u"3"_s, u"7"_s}, {u"0"_s, u"9"_s}}},
        {"two columns repeated in turn, in more cells than a sheet is wide",
            [] {
                // 33000 cells alternate between B and A, so neither comes in order and the count
                // passes the 16384 columns a sheet can have. The last round has i = 16499, which
                // leaves 16499 in B and 16500 in A. The number of cells must therefore not be
                // mistaken for the width of the row.
                QList<QByteArray> cells;
                for (int i = 0; i < 16500; ++i) {
                    cells.append(numberCell("B1", QByteArray::number(i)));
                    cells.append(numberCell("A1", QByteArray::number(i + 1)));
                }
                return rowXml(cells);
            }(),
            {{u"16500"_s, u"16499"_s}}},
        {"a cell without a reference follows the previous one",
            rowXml({inlineStringCell("", u"a"_s), inlineStringCell("", u"b"_s), numberCell("E1", "5"),
                numberCell("", "6")}),
            {{u"a"_s, u"b"_s, u""_s, u""_s, u"5"_s, u"6"_s}}},
        {"row elements without cells are dropped, rows of empty cells are kept",
            "<row r=\"1\"/>" + rowXml({numberCell("A2", "")}) + "<row r=\"3\"></row>"
                + rowXml({sharedStringCell("A9", 1)}),
            {{u""_s}, {u"Nova"_s}}},
        {"an inline string keeps every run",
            "<row><c r=\"A1\" t=\"inlineStr\"><is><r><t>Nova</t></r><r><rPr><i/></rPr><t xml:space=\"preserve\"> "
            "Live</t></r>"
            "<rPh><t>x</t></rPh></is></c></row>",
            {{u"Nova Live"_s}}},
        {"booleans, formulas and errors",
            rowXml({booleanCell("A1", true), booleanCell("B1", false),
                "<c r=\"C1\" t=\"str\"><f>A1&amp;B1</f><v>ab</v></c>", "<c r=\"D1\" t=\"e\"><v>#REF!</v></c>"}),
            {{u"TRUE"_s, u"FALSE"_s, u"ab"_s, u"#REF!"_s}}},
        {"columns past XFD are ignored",
            rowXml({numberCell("A1", "1"), numberCell("XFD1", "2"), numberCell("XFE1", "3"),
                numberCell("ZZZZZZZZZ1", "4"), numberCell("", "5")})
                + rowXml({numberCell("ZZZZZZZZZ2", "6")}),
            {[] {
                // The row is as wide as a sheet can be, with just its first and last cells filled.
                // The cell without a reference follows one that is already past the end, so it is
                // ignored too. The second row has no cell within the sheet and yields no row at
                // all, unlike a row whose cells are merely empty.
                QStringList row(16384);
                row[0] = u"1"_s;
                row[16383] = u"2"_s;
                return row;
            }()}},
        {"malformed XML keeps the rows that ended",
            rowXml({sharedStringCell("A1", 0)}) + rowXml({sharedStringCell("A2", 1)}) + "<row><c r=\"A3\"><v>7",
            {{u"Artiste"_s}, {u"Nova"_s}}},
        {"element names are compared as written",
            "<ROW><c r=\"A1\"><v>1</v></c></ROW><row><C r=\"A1\"><v>2</v></C><c r=\"B1\"><V>3</V></c></row>",
            {{u""_s, u""_s}}},
    };
    for (const auto &c : cases) {
        // The fragments are wrapped in a complete worksheet document first, so a case that leaves
        // a row open meets the wrapper's closing tags as a mismatch.
        EXPECT_EQ(worksheetRows(test::worksheetDocumentXml(c.sheetData), shared), c.rows) << c.what;
    }
}

TEST(WorkbookXml, StreamedRowsMatchWholeDocument)
{
    QByteArray sheetData;
    for (int r = 1; r <= 50; ++r)
        sheetData += rowXml({inlineStringCell("A" + QByteArray::number(r), u"Artiste \u00e9%1"_s.arg(r)),
                                numberCell("B" + QByteArray::number(r), "0.875")},
            r);
    const QByteArray xml = test::worksheetDocumentXml(sheetData);
    const QList<QStringList> whole = worksheetRows(xml, {});
    // Two empty lists would compare equal below, so the reference result is checked first.
    ASSERT_EQ(whole.size(), 50);

    QList<QStringList> streamed;
    // The callback appends to the list by reference, so the list is declared before the parser and
    // outlives it. Each finished row is turned into a dense list inside the callback.
    SheetParser parser({}, [&streamed](const WorksheetRow &row) { streamed.append(row.denseCells()); });
    // Pieces of seven bytes cut through tags and numbers and, in some rows, between the two bytes
    // of the accented letter. The last piece is shortened to what is left.
    for (qsizetype at = 0; at < xml.size(); at += 7)
        parser.addData(QByteArrayView(xml).sliced(at, std::min<qsizetype>(7, xml.size() - at)));
    EXPECT_EQ(streamed, whole);
}

// A number's text is worked out once and reused; a sheet may hold more
// distinct numbers than are remembered, and the same text under another
// cell type is read as that type.
TEST(WorkbookXml, RepeatedAndManyNumbersReadAsEachCell)
{
    QByteArray sheetData;
    QList<QStringList> expected;
    for (int r = 1; r <= 6000; ++r) {
        // Day fractions repeating every few hundred rows, and plain numbers that never repeat.
        const QByteArray fraction = QByteArray::number((r % 700) / 1440.0, 'g', 15);
        // These begin at 3.25 and grow, beyond the values that turn into times, so they fill the
        // number memory with texts that stay as written.
        const QByteArray plain = QByteArray::number(r * 3 + 0.25, 'g', 15);
        const QByteArray a = "A" + QByteArray::number(r);
        const QByteArray b = "B" + QByteArray::number(r);
        const QByteArray c = "C" + QByteArray::number(r);
        // The third cell repeats the digits of the first as a string. It must keep them even right
        // after the same digits were read as a time.
        sheetData += rowXml({numberCell(a, fraction), numberCell(b, plain),
            "<c r=\"" + c + "\" t=\"str\"><v>" + fraction + "</v></c>"});
        // The expected texts come from resolving each value on its own, so a wrongly reused text
        // shows up as a difference. Every 700th row has the fraction 0, which stays "0".
        expected.append({resolvedCellValue(std::nullopt, QString::fromLatin1(fraction), {}),
            resolvedCellValue(std::nullopt, QString::fromLatin1(plain), {}), QString::fromLatin1(fraction)});
    }
    const QList<QStringList> rows = worksheetRows(test::worksheetDocumentXml(sheetData), {});
    ASSERT_EQ(rows.size(), expected.size());
    // A fatal check ends the test at the first wrong row instead of reporting thousands of them.
    for (qsizetype i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows.at(i), expected.at(i)) << "row " << i + 1;
    // The expectations themselves hold times and plain numbers alike.
    EXPECT_EQ(expected.at(359).at(0), u"06:00"_s);
    // Index 0 is r = 1, so the value is 1 * 3 + 0.25. Index 359 above is r = 360, and 360 / 1440
    // is a quarter of a day.
    EXPECT_EQ(expected.at(0).at(1), u"3.25"_s);
}

TEST(WorkbookXml, RowsPastTheRowLimitAreDropped)
{
    // Row elements without cells do not count towards the limit.
    const QByteArray xml = test::worksheetDocumentXml(rowXml({numberCell("A1", "1")}) + "<row r=\"2\"/>"
        + rowXml({numberCell("A3", "3")}) + rowXml({numberCell("A4", "4")}) + rowXml({numberCell("A5", "5")}));
    // A limit of 0 means no rows at all, not an absence of limit. With 4, all rows that have cells
    // fit, which fails if the row without cells is counted.
    for (const qsizetype limit : {0, 1, 2, 3, 4}) {
        QList<QStringList> rows;
        SheetParser parser(
            {}, [&rows](const WorksheetRow &row) { rows.append(row.denseCells()); }, limit);
        parser.addData(xml);
        const QList<QStringList> all = {{u"1"_s}, {u"3"_s}, {u"4"_s}, {u"5"_s}};
        // Rows come in document order, so a limit of n has to give the first n of the full list.
        EXPECT_EQ(rows, all.first(limit)) << limit;
    }
    EXPECT_EQ(worksheetRows(xml, {}).size(), 4);
}

TEST_F(WorkbookTest, TimesTypedAsExcelTimes)
{
    XlsxBuilder builder;
    // The cells below use these positions: 0 to 2 and 4 are the column titles and 3 is the first
    // artist. IMAG stands after the artist in the table, though its column is in the header.
    builder.sharedStrings({u"Artiste"_s, u"D\u00e9but concert"_s, u"Fin concert"_s, u"Nova"_s, u"IMAG"_s})
        .worksheet(u"sheet1.xml"_s,
            rowXml({sharedStringCell("A1", 0), sharedStringCell("B1", 1), sharedStringCell("C1", 2),
                       sharedStringCell("D1", 4)},
                1)
                + rowXml({sharedStringCell("A2", 3), numberCell("B2", "0.875"), numberCell("C2", "0.9375"),
                             booleanCell("D2", true)},
                    2)
                + rowXml({inlineStringCell("A3", u"Iris"_s), numberCell("B3", "20"), booleanCell("D3", false)}, 3));
    const XLSXImportResult result = import(builder);
    ASSERT_TRUE(result.ok()) << result.errorDescription().toStdString();
    ASSERT_EQ(names(result.value()), (QStringList {u"Nova"_s, u"Iris"_s}));
    const Artist &nova = result->artists.at(0);
    // 0.875 of 24 hours is 21:00, and 0.9375 is 22:30.
    EXPECT_EQ(nova.showStart, u"21:00");
    EXPECT_EQ(nova.showEnd, u"22:30");
    EXPECT_TRUE(nova.imag);
    // The number 20 is the text "20", which is not a time.
    const Artist &iris = result->artists.at(1);
    // A missing time is shown as a dash. The start has a number that is not a time and the end has
    // no cell at all; both come out alike.
    EXPECT_EQ(iris.showStart, u"\u2014");
    EXPECT_EQ(iris.showEnd, u"\u2014");
    EXPECT_FALSE(iris.imag);
    // A row with an unusable time is still a valid artist, because its name is present.
    EXPECT_EQ(result->ignoredRowCount, 0);
    EXPECT_FALSE(nova.festivalDayID.has_value());
}

TEST_F(WorkbookTest, HeaderIsTheFirstRowWithANonEmptyCell)
{
    XlsxBuilder builder;
    // Rows 1 and 2 are passed over, the first for having no cells and the second because its cells
    // are empty, one of them through a shared string that is itself empty. The title in row 3 is
    // then taken as the header, although the real column names follow in row 4.
    builder.sharedStrings({u""_s, u"Nova"_s})
        .worksheet(u"sheet1.xml"_s,
            "<row r=\"1\"/>" + rowXml({numberCell("A2", ""), sharedStringCell("B2", 0)}, 2)
                + header({u"Planning samedi"_s}, 3) + header({u"Artiste"_s, u"Sc\u00e8ne"_s}, 4)
                + rowXml({numberCell("A5", "")}, 5) + rowXml({sharedStringCell("A9", 1)}, 9)
                + rowXml({inlineStringCell("B10", u"Club"_s)}, 10));
    // "Planning samedi" is the header: it names no artist column.
    XLSXImportResult result = import(builder);
    EXPECT_TRUE(result.failedWith(CSVImportError::missingArtistColumn));
    EXPECT_EQ(result.errorDescription(), u"Aucune colonne Artiste / Artist n\u2019a \u00e9t\u00e9 trouv\u00e9e.");

    // The same sheet without the title row. Rows 1 and 2 are again skipped, and the column names
    // in row 4 now come first.
    builder.worksheet(u"sheet1.xml"_s,
        "<row r=\"1\"/>" + rowXml({numberCell("A2", "")}, 2) + header({u"Artiste"_s, u"Sc\u00e8ne"_s}, 4)
            + rowXml({numberCell("A5", ""), numberCell("B5", "")}, 5) + rowXml({sharedStringCell("A9", 1)}, 9)
            + rowXml({inlineStringCell("B10", u"Club"_s)}, 10) + rowXml({inlineStringCell("A11", u" "_s)}, 11));
    result = import(builder);
    ASSERT_TRUE(result.ok()) << result.errorDescription().toStdString();
    EXPECT_EQ(names(result.value()), QStringList {u"Nova"_s});
    // Empty rows are dropped before the mapper; a blank name still counts as ignored.
    EXPECT_EQ(result->ignoredRowCount, 2);
}

TEST_F(WorkbookTest, WorksheetChosenByFileNameWithoutSheetOne)
{
    XlsxBuilder builder;
    // sheet2 is added first and has the lower number, yet sheet10 is chosen, since "1" sorts
    // before "2" when the names are compared as text.
    builder.worksheet(u"sheet2.xml"_s, header({u"Artiste"_s}) + rowXml({inlineStringCell("A2", u"Deux"_s)}))
        .worksheet(u"sheet10.xml"_s, header({u"Artiste"_s}) + rowXml({inlineStringCell("A2", u"Dix"_s)}));
    const XLSXImportResult result = import(builder);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(names(result.value()), QStringList {u"Dix"_s});
}

TEST_F(WorkbookTest, LargeSheetStreamsAcrossChunks)
{
    // The three titles take positions 0 to 2, so the artist of row r lands at position r + 1, the
    // last one at the moment its cell is written.
    QStringList strings = {u"Artiste"_s, u"Sc\u00e8ne"_s, u"Show"_s};
    QByteArray sheetData = rowXml({sharedStringCell("A1", 0), sharedStringCell("B1", 1), sharedStringCell("C1", 2)}, 1);
    for (int r = 2; r <= 3001; ++r) {
        strings.append(u"Artiste n\u00b0%1"_s.arg(r));
        const QByteArray n = QByteArray::number(r);
        sheetData += rowXml({sharedStringCell("A" + n, static_cast<int>(strings.size() - 1)),
                                inlineStringCell("B" + n, r % 2 ? u"Club"_s : u"Main"_s),
                                numberCell("C" + n, QByteArray::number((r % 96) / 96.0, 'g', 12))},
            r);
    }
    // Guards the purpose of the test: if the row markup became shorter, the sheet might be small
    // enough to arrive in one piece.
    ASSERT_GT(sheetData.size(), 256 * 1024);
    XlsxBuilder builder;
    builder.sharedStrings(strings).worksheet(u"sheet1.xml"_s, sheetData);
    const XLSXImportResult result = import(builder);
    ASSERT_TRUE(result.ok());
    // Fatal, because the checks below reach up to index 2999. Data starts in row 2, so index i
    // belongs to row i + 2.
    ASSERT_EQ(result->artists.size(), 3000);
    EXPECT_EQ(result->artists.at(0).name, u"Artiste n\u00b02");
    EXPECT_EQ(result->artists.at(2999).name, u"Artiste n\u00b03001");
    // Index 1 is row 3, and odd rows are on the Club stage.
    EXPECT_EQ(result->artists.at(1).stage, u"Club");
    // Row 50: 50 % 96 / 96 of a day is 12:30.
    EXPECT_EQ(result->artists.at(48).showStart, u"12:30");
}

TEST_F(WorkbookTest, SharedStringsMissingOrDamaged)
{
    XlsxBuilder builder;
    // The second cell gives the row content, so it is not dropped as empty and reaches the mapper
    // without a name, where it counts as ignored.
    builder.worksheet(u"sheet1.xml"_s,
        header({u"Artiste"_s}) + rowXml({sharedStringCell("A2", 0), inlineStringCell("B2", u"x"_s)})
            + rowXml({inlineStringCell("A3", u"Inline"_s)}));
    XLSXImportResult result = import(builder);
    ASSERT_TRUE(result.ok());
    // Without a table the shared-string cell is empty, so its row is ignored.
    EXPECT_EQ(names(result.value()), QStringList {u"Inline"_s});
    EXPECT_EQ(result->ignoredRowCount, 1);

    builder.sharedStrings({u"Partag\u00e9"_s}).store(u"xl/sharedStrings.xml"_s);
    const QString path = write(builder);
    // The undamaged file is imported first, which ties the different result below to the damage
    // and not to the way the entry was written.
    ASSERT_TRUE(importPlanningXLSX(path).ok());
    EXPECT_EQ(names(importPlanningXLSX(path).value()), (QStringList {u"Partag\u00e9"_s, u"Inline"_s}));
    // Changes the file in place, so the path is imported again directly; import() would write a
    // new, intact workbook.
    ASSERT_TRUE(test::corruptEntryData(path, u"xl/sharedStrings.xml"_s));
    result = importPlanningXLSX(path);
    ASSERT_TRUE(result.ok());
    // A damaged string table counts as having none and the import goes on. A damaged worksheet, in
    // contrast, makes the whole file unreadable.
    EXPECT_EQ(names(result.value()), QStringList {u"Inline"_s});

    // A malformed table keeps the strings read before the fault.
    builder.sharedStringsDocument("<sst><si><t>Partag\xc3\xa9</t></si><si><t>oops</si></sst>");
    result = import(builder);
    ASSERT_TRUE(result.ok());
    // The first item ended before the mismatched tag, so position 0 still resolves for the cell in
    // A2.
    EXPECT_EQ(names(result.value()), (QStringList {u"Partag\u00e9"_s, u"Inline"_s}));
}

TEST_F(WorkbookTest, TruncatedWorksheetKeepsTheRowsReadSoFar)
{
    XlsxBuilder builder;
    // The 40 bytes cut off reach past the closing tags into the row of Iris. That row never ends,
    // so it is not delivered, and the missing rest is not an error.
    builder.worksheetDocument(u"sheet1.xml"_s,
        test::worksheetDocumentXml(header({u"Artiste"_s}) + rowXml({inlineStringCell("A2", u"Nova"_s)})
            + rowXml({inlineStringCell("A3", u"Iris"_s)}))
            .chopped(40));
    const XLSXImportResult result = import(builder);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(names(result.value()), QStringList {u"Nova"_s});
}

TEST_F(WorkbookTest, Failures)
{
    const QString unreadable = u"Le fichier Excel n\u2019a pas pu \u00eatre lu."_s;
    const QString empty = u"Le fichier Excel est vide."_s;
    // An archive without a usable worksheet entry is unreadable. If the entry exists but gives no
    // row with content, the file is empty, and that includes an entry that is not XML: the parser
    // stops at once and has no rows to hand over. The shared cell with index 5 has no table behind
    // it and so counts as empty too.
    const struct
    {
        const char *what;
        XlsxBuilder builder;
        XLSXImportError error;
    } cases[] = {
        {"no worksheet", XlsxBuilder().sharedStrings({u"Artiste"_s}), XLSXImportError::unreadableFile},
        {"worksheet only in a subfolder",
            XlsxBuilder().entry(u"xl/worksheets/old/sheet1.xml"_s, test::worksheetDocumentXml(header({u"Artiste"_s}))),
            XLSXImportError::unreadableFile},
        {"empty sheet", XlsxBuilder().worksheet(u"sheet1.xml"_s, {}), XLSXImportError::emptyFile},
        {"only empty cells",
            XlsxBuilder().worksheet(u"sheet1.xml"_s,
                rowXml({numberCell("A1", "")}) + "<row r=\"2\"/>" + rowXml({sharedStringCell("A3", 5)})),
            XLSXImportError::emptyFile},
        {"not XML at all", XlsxBuilder().worksheetDocument(u"sheet1.xml"_s, "PK\x03\x04 garbage"),
            XLSXImportError::emptyFile},
    };
    for (const auto &c : cases) {
        const XLSXImportResult result = import(c.builder);
        EXPECT_TRUE(result.failedWith(c.error)) << c.what;
        EXPECT_EQ(result.errorDescription(), c.error == XLSXImportError::emptyFile ? empty : unreadable) << c.what;
    }

    // With a header and no rows beneath it, the failure comes from the mapping of rows, so it is a
    // CSVImportError carried in the same result type.
    XLSXImportResult result = import(XlsxBuilder().worksheet(u"sheet1.xml"_s, header({u"Artiste"_s, u"Show"_s})));
    EXPECT_TRUE(result.failedWith(CSVImportError::noValidRows));
    EXPECT_EQ(result.errorDescription(), u"Aucune ligne artiste exploitable n\u2019a \u00e9t\u00e9 trouv\u00e9e.");
}

TEST_F(WorkbookTest, FilesThatAreNotWorkbooks)
{
    const QString text = m_folder.filePath(u"planning.xlsx"_s);
    // The name ends in .xlsx but the content is plain text, so the content has to decide.
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Artiste;Sc\xc3\xa8ne\nNova;Main\n");
    // Closing flushes the text to disk before the importer opens the same path.
    file.close();
    const QString emptyFile = m_folder.filePath(u"vide.xlsx"_s);
    // The temporary object creates the file and closes it at the end of the statement, leaving
    // zero bytes.
    QFile(emptyFile).open(QIODevice::WriteOnly);
    for (const QString &path : {text, emptyFile, m_folder.filePath(u"absent.xlsx"_s)}) {
        const XLSXImportResult result = importPlanningXLSX(path);
        EXPECT_TRUE(result.failedWith(XLSXImportError::unreadableFile)) << path.toStdString();
        EXPECT_EQ(result.errorDescription(), u"Le fichier Excel n\u2019a pas pu \u00eatre lu.");
    }
}

TEST_F(WorkbookTest, HostileEntriesAreUnreadable)
{
    const QByteArray sheet
        = test::worksheetDocumentXml(header({u"Artiste"_s}) + rowXml({inlineStringCell("A2", u"Nova"_s)}));
    // The sheet is split just before the end of its data, a place where blanks between rows are
    // allowed. Head and tail joined again give the original document.
    const QByteArray head = sheet.first(sheet.indexOf("</sheetData>"));
    const QByteArray tail = sheet.sliced(head.size());
    // Head, blanks and tail add up to the limit plus one byte, the smallest size that has to be
    // refused. A change to the sheet's content moves the padding along with it.
    const qint64 padding = workbookEntryByteLimit - sheet.size() + 1;
    const struct
    {
        const char *what;
        XlsxBuilder builder;
    } cases[] = {
        {"encrypted worksheet",
            XlsxBuilder().worksheetDocument(u"sheet1.xml"_s, sheet).encrypt(u"xl/worksheets/sheet1.xml"_s, "secret")},
        {"encrypted shared strings",
            XlsxBuilder()
                .worksheetDocument(u"sheet1.xml"_s, sheet)
                .sharedStrings({u"x"_s})
                .encrypt(u"xl/sharedStrings.xml"_s, "secret")},
        // Valid XML one byte over the bound: blanks between the rows.
        {"worksheet over 256 MiB",
            XlsxBuilder().generatedEntry(u"xl/worksheets/sheet1.xml"_s, head, " ", padding, tail)},
        {"shared strings over 256 MiB",
            XlsxBuilder()
                .worksheetDocument(u"sheet1.xml"_s, sheet)
                .generatedEntry(u"xl/sharedStrings.xml"_s, "<sst>", " ", workbookEntryByteLimit, "</sst>")},
        // Only the bound stops this one: its checksum is right, and without the
        // bound the rows before the stray end tag would be imported. The stray
        // tag spares the test parsing 256 MiB.
        {"worksheet over 256 MiB claiming less",
            XlsxBuilder().generatedEntry(u"xl/worksheets/sheet1.xml"_s, head + "</stray>", " ", padding, tail)},
        {"damaged worksheet",
            XlsxBuilder().worksheetDocument(u"sheet1.xml"_s, sheet).store(u"xl/worksheets/sheet1.xml"_s)},
    };
    for (const auto &c : cases) {
        const QString path = write(c.builder);
        // The labels also steer the test: this ending and the beginning "damaged" below select
        // extra steps, so renaming a case can switch them off. The claimed size is set to 4096
        // after writing, which means the limit has to hold for the bytes really unpacked.
        if (std::string(c.what).ends_with("claiming less")) {
            ASSERT_TRUE(test::patchClaimedSize(path, u"xl/worksheets/sheet1.xml"_s, 4096));
        }
        if (std::string(c.what).starts_with("damaged")) {
            // Shows that the workbook imports before it is damaged, so the later failure is due to
            // the damage alone.
            ASSERT_TRUE(importPlanningXLSX(path).ok());
            ASSERT_TRUE(test::corruptEntryData(path, u"xl/worksheets/sheet1.xml"_s));
        }
        // No case may return the rows it read before the trouble was noticed; each one has to end
        // as unreadable, including the one where just the shared strings are encrypted.
        const XLSXImportResult result = importPlanningXLSX(path);
        EXPECT_TRUE(result.failedWith(XLSXImportError::unreadableFile)) << c.what;
    }
}

TEST_F(WorkbookTest, HugeColumnReferencesAreIgnored)
{
    XlsxBuilder builder;
    // The stage title and its value lie in a column far beyond the sheet, and Iris stands one
    // column past XFD.
    builder.worksheet(u"sheet1.xml"_s,
        rowXml({inlineStringCell("A1", u"Artiste"_s), inlineStringCell("ZZZZZZZZZ1", u"Sc\u00e8ne"_s)})
            + rowXml({inlineStringCell("A2", u"Nova"_s), inlineStringCell("ZZZZZZZZZ2", u"Club"_s)})
            + rowXml({inlineStringCell("XFE3", u"Iris"_s)}));
    const XLSXImportResult result = import(builder);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(names(result.value()), QStringList {u"Nova"_s});
    // With its title ignored there is no stage column, so the artist gets the default stage and
    // not "Club".
    EXPECT_EQ(result->artists.first().stage, u"MAIN STAGE");
    // The row of Iris has no cell left and disappears before the mapping, so it does not count as
    // ignored.
    EXPECT_EQ(result->ignoredRowCount, 0);
}

// Saved by LibreOffice Calc from fixtures/planning-libreoffice.csv (times typed
// as times, TRUE and FALSE as booleans, an empty first line).
TEST(WorkbookFromSpreadsheetProgram, LibreOfficePlanning)
{
    // The source folder is a string literal joined to the path at compile time, so the fixture is
    // found whatever the working directory.
    const XLSXImportResult result
        = importPlanningXLSX(QStringLiteral(QT_TESTCASE_SOURCEDIR "/fixtures/planning-libreoffice.xlsx"));
    ASSERT_TRUE(result.ok()) << result.errorDescription().toStdString();
    // Fatal, because the three artists are then read by index. Their order is that of the sheet.
    ASSERT_EQ(names(result.value()), (QStringList {u"Nova"_s, u"Iris & Co"_s, u"Z\u00e9phyr"_s}));
    // The day heading and the repeated header.
    EXPECT_EQ(result->ignoredRowCount, 2);

    const Artist &nova = result->artists.at(0);
    EXPECT_EQ(nova.stage, u"Grande sc\u00e8ne");
    EXPECT_EQ(nova.getIn, u"14:00");
    EXPECT_EQ(nova.showStart, u"21:00");
    EXPECT_EQ(nova.showEnd, u"22:30");
    EXPECT_TRUE(nova.imag);
    EXPECT_EQ(nova.status, ArtistStatus::ready);
    EXPECT_EQ(nova.notes, u"\u00c9cran LED \u00ab principal \u00bb");

    const Artist &iris = result->artists.at(1);
    // This field takes free text, here a range written with an en dash, and is not forced into a
    // single time.
    EXPECT_EQ(iris.getIn, u"15:30\u201316:00");
    EXPECT_EQ(iris.showStart, u"19:15");
    EXPECT_EQ(iris.showEnd, u"20:15");
    EXPECT_FALSE(iris.imag);
    EXPECT_EQ(iris.status, ArtistStatus::pending);

    const Artist &zephyr = result->artists.at(2);
    EXPECT_EQ(zephyr.getIn, u"TBC");
    // A show that ends after midnight keeps its plain time of day.
    EXPECT_EQ(zephyr.showEnd, u"00:45");
    EXPECT_TRUE(zephyr.imag);
    EXPECT_EQ(zephyr.status, ArtistStatus::missing);
    // The angle brackets and the ampersand are escaped in the XML and must come back as
    // characters.
    EXPECT_EQ(zephyr.notes, u"Retour <vid\u00e9o> & son");
}

TEST_F(WorkbookTest, DamagedWorkbooksGiveArtistsOrAnError)
{
    // The sheet mixes cell kinds so that damage can strike each of them: shared and inline
    // strings, a time, a boolean, a plain number and, in row 3, cells without references.
    const QByteArray sheetData = header({u"Artiste"_s, u"Sc\u00e8ne"_s, u"D\u00e9but concert"_s, u"Statut"_s})
        + rowXml({sharedStringCell("A2", 0), sharedStringCell("B2", 1), numberCell("C2", "0.875"),
                     inlineStringCell("D2", u"Pr\u00eat"_s)},
            2)
        + rowXml({inlineStringCell("", u"Iris & Co"_s), booleanCell("", true), numberCell("", "19.5")}, 3);
    const QByteArray sheet = test::worksheetDocumentXml(sheetData);
    const QByteArray strings = test::sharedStringsDocumentXml({u"Nova"_s, u"Grande sc\u00e8ne"_s});
    QByteArray archive;
    {
        // The scope closes the file once its bytes are in memory. Each damaged archive is then
        // made from this intact copy, so the damage of one round does not carry over to the next.
        QFile file(write(XlsxBuilder()
                             .worksheetDocument(u"sheet1.xml"_s, sheet)
                             .sharedStringsDocument(strings)
                             .store(u"xl/worksheets/sheet1.xml"_s)
                             .store(u"xl/sharedStrings.xml"_s)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        archive = file.readAll();
    }
    // Sheet and strings must import cleanly before they are damaged, or the loop below would prove
    // nothing about damage.
    ASSERT_TRUE(import(XlsxBuilder().worksheetDocument(u"sheet1.xml"_s, sheet).sharedStringsDocument(strings)).ok());

    test::Mutator mutator(6103,
        {"<row>", "</row>", "<c r=\"B1\" t=\"s\">", "<v>1</v>", "</c>", "<si><t>", "</t></si>", "t=\"inlineStr\"",
            "r=\"XFE9\"", "&amp;", "<", ">", "\"", "\xC3"});
    int imported = 0;
    for (int i = 0; i < 240; ++i) {
        // Damaged parts in a sound archive, and damaged archives.
        XLSXImportResult result = XLSXImportError::emptyFile;
        // The rounds take turns: a remainder of 0 damages the sheet, 1 the shared strings and 2
        // the finished archive, which makes 80 rounds of each.
        if (i % 3 == 2) {
            const QString path = m_folder.filePath(u"damaged.xlsx"_s);
            QFile file(path);
            // The same path is used again in each of these rounds. Truncating removes the previous
            // content, of which a shorter archive would otherwise leave the end in place.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(mutator.mutated(archive));
            file.close();
            result = importPlanningXLSX(path);
        } else {
            XlsxBuilder builder;
            // Just one part is damaged at a time, and the builder writes a new archive around it,
            // so the fault reaches the XML parsers and is not caught as a broken archive.
            builder.worksheetDocument(u"sheet1.xml"_s, i % 3 == 0 ? mutator.mutated(sheet) : sheet)
                .sharedStringsDocument(i % 3 == 1 ? mutator.mutated(strings) : strings);
            result = import(builder);
        }
        if (!result.ok()) {
            // Damage may end in an error, but the error has to come with a message that can be
            // shown.
            EXPECT_FALSE(result.errorDescription().isEmpty());
            continue;
        }
        ++imported;
        for (const Artist &artist : result->artists) {
            // Whatever was damaged, an artist that is returned has a name, and that name has no
            // blanks around it.
            EXPECT_FALSE(artist.name.isEmpty());
            EXPECT_EQ(artist.name, artist.name.trimmed());
        }
    }
    // More than 40 of the 240 rounds must import, so the checks on names are known to have run on
    // a fair number of results.
    EXPECT_GT(imported, 40);
}
