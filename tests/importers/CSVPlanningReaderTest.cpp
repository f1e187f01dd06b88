/*
 * Checks the reading of a planning in CSV form, mostly on short texts held in memory. The
 * separator choice and the cell splitting are tested alone, while line ends, blank lines, quoted
 * line breaks, the row limit and the errors go through parseCSVPlanning. Its result holds either
 * the artists with a count of ignored rows or an error, so the tests check ok() before they look
 * inside. The last test feeds damaged copies of a fixture file and checks only what must hold for
 * any input.
 */
#include "importers/CSVPlanningReader.h"

#include "Mutations.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

using namespace scenovo;
using namespace Qt::StringLiterals;

namespace {

QString q(const char16_t *text)
{
    // Without a length, fromUtf16 reads up to the terminating zero, so these texts cannot contain
    // a zero character.
    return QString::fromUtf16(text);
}

QStringList names(const ImportedArtists &imported)
{
    QStringList list;
    for (const Artist &artist : imported.artists)
        list.append(artist.name);
    return list;
}

} // namespace

TEST(CSVPlanning, LineEndsOfEveryKindGiveTheSameArtists)
{
    // The third text uses a lone carriage return as its line end, and the fourth puts blank lines
    // before the header, which must still be found. The ignored count of 0 shows that blank lines
    // are not taken for bad rows.
    for (const char16_t *text : {u"Artiste;Sc\u00e8ne\nNova;Main", u"Artiste;Sc\u00e8ne\r\nNova;Main\r\n",
             u"Artiste;Sc\u00e8ne\rNova;Main\r", u"\n\nArtiste;Sc\u00e8ne\r\n\r\nNova;Main\n\n"}) {
        const CSVImportResult result = parseCSVPlanning(q(text));
        ASSERT_TRUE(result.ok()) << result.errorDescription().toStdString();
        ASSERT_EQ(result->artists.size(), 1);
        EXPECT_EQ(result->artists.first().name, u"Nova");
        EXPECT_EQ(result->artists.first().stage, u"Main");
        EXPECT_EQ(result->ignoredRowCount, 0);
    }
}

TEST(CSVPlanning, SeparatorChosenFromTheHeaderLine)
{
    // The most frequent separator wins, and a tie goes to the semicolon, then the comma, then the
    // tab. "a\tb\tc,d,e" has two tabs and two commas and gives the comma; a third tab tips it to
    // the tab. Quotes are not looked at: the two commas inside "a,b,c" beat the one semicolon
    // after it. With no separator at all the answer is the semicolon.
    const struct
    {
        const char16_t *header;
        char16_t separator;
    } cases[] = {
        {u"Artiste;Sc\u00e8ne", u';'},
        {u"Artiste,Sc\u00e8ne", u','},
        {u"Artiste\tSc\u00e8ne", u'\t'},
        {u"Artiste,Sc\u00e8ne;D\u00e9but", u';'},
        {u"a\tb\tc,d,e", u','},
        {u"a\tb\tc\td,e,f", u'\t'},
        {u"a;b\tc", u';'},
        {u"a,b\tc", u','},
        {u"\"a,b,c\";d", u','},
        {u"Artiste", u';'},
        {u"", u';'},
    };
    for (const auto &c : cases)
        EXPECT_EQ(detectCSVSeparator(q(c.header)), QChar(c.separator)) << q(c.header).toStdString();

    // The first header cell of a mixed line keeps its comma.
    const CSVImportResult result = parseCSVPlanning(q(u"Artiste,Sc\u00e8ne;Artiste\nx,y;Nova"));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(names(result.value()), QStringList {u"Nova"_s});
}

TEST(CSVPlanning, SplitsCellsWithQuotes)
{
    // Each separator starts a new cell, so "Nova;;" has three, and even an empty line has one. A
    // quote may open in mid-cell: in ab"c;d"e the semicolon is kept and the quotes vanish, giving
    // "abc;de". Trimming also reaches text that was inside quotes, and an unclosed quote runs to
    // the end of the line.
    const struct
    {
        const char16_t *line;
        char16_t separator;
        QStringList cells;
    } cases[] = {
        {u"Nova;;", u';', {u"Nova"_s, u""_s, u""_s}},
        {u"", u';', {u""_s}},
        {u" a ; b ", u';', {u"a"_s, u"b"_s}},
        {u"\"Nova, the band\",Main", u',', {u"Nova, the band"_s, u"Main"_s}},
        {u"\"Say \"\"hi\"\"\",x", u',', {u"Say \"hi\""_s, u"x"_s}},
        {u"\"  padded  \";x", u';', {u"padded"_s, u"x"_s}},
        {u"ab\"c;d\"e;f", u';', {u"abc;de"_s, u"f"_s}},
        {u"\"unclosed;still one", u';', {u"unclosed;still one"_s}},
        {u"a\tb\t", u'\t', {u"a"_s, u"b"_s, u""_s}},
        {u"\"\"", u';', {u""_s}},
        {u"a,b", u';', {u"a,b"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitCSVLine(q(c.line), QChar(c.separator)), c.cells) << q(c.line).toStdString();
}

TEST(CSVPlanning, BlankLinesAreDroppedNotIgnored)
{
    const CSVImportResult result
        = parseCSVPlanning(q(u"Artiste;D\u00e9but concert\n\nNova;19 h 30\n   \t\n;\nSamedi\nIris;20h\n"));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(names(result.value()), (QStringList {u"Nova"_s, u"Iris"_s}));
    // ";" is a line with an empty artist cell, "Samedi" a day heading; blank lines do not count.
    EXPECT_EQ(result->ignoredRowCount, 2);
    EXPECT_EQ(result->artists.first().showStart, u"19:30");
    // There is no column for the end, so it is set one hour after the start: 19:30 gives 20:30.
    EXPECT_EQ(result->artists.first().showEnd, u"20:30");
}

namespace {

// Builds a note that covers lineCount lines: "start", then lineCount - 2 lines of "x", then "end".
// The count must be at least 2, since the first and last lines are written in any case. The Iris
// row after it shows whether reading resumes at the right line.
QString quotedNoteSpanning(int lineCount)
{
    QString text = u"Artiste;Notes\nNova;\"start"_s;
    for (int line = 2; line < lineCount; ++line)
        text += u"\nx"_s;
    return text + u"\nend\"\nIris;"_s;
}

} // namespace

TEST(CSVPlanning, QuotedCellsCarryLineBreaks)
{
    // A line break belongs to a cell only if the quote opens at the start of the cell, blanks
    // aside, and is closed later. Otherwise every line is a row of its own, so the unclosed note
    // keeps just "open" and Iris and Zed survive. CRLF inside quotes becomes a single line feed.
    // In the last case the header cell with a break is not recognised as the notes column, so the
    // note stays empty.
    const struct
    {
        const char *what;
        QString text;
        QStringList names;
        QString firstNotes;
    } cases[] = {
        {"note with a break", u"Artiste;Notes\nNova;\"first\nsecond\";x\nIris;"_s, {u"Nova"_s, u"Iris"_s},
            u"first\nsecond"_s},
        {"CRLF inside the quotes", u"Artiste;Notes\r\nNova;\"a\r\nb\"\r\nIris;\r\n"_s, {u"Nova"_s, u"Iris"_s},
            u"a\nb"_s},
        {"blank line kept inside the quotes", u"Artiste;Notes\nNova;\"a\n\n b\"\nIris;"_s, {u"Nova"_s, u"Iris"_s},
            u"a\n\n b"_s},
        {"blanks before the opening quote", u"Artiste;Notes\nNova; \"a\nb\"\nIris;"_s, {u"Nova"_s, u"Iris"_s},
            u"a\nb"_s},
        {"escaped quote inside", u"Artiste;Notes\nNova;\"say \"\"hi\nthere\"\"\"\nIris;"_s, {u"Nova"_s, u"Iris"_s},
            u"say \"hi\nthere\""_s},
        {"quote in the middle of a cell", u"Artiste;Notes\nNova;ab\"c\nIris;\"x"_s, {u"Nova"_s, u"Iris"_s}, u"abc"_s},
        {"quote never closed", u"Artiste;Notes\nNova;\"open\nIris;x\nZed;y"_s, {u"Nova"_s, u"Iris"_s, u"Zed"_s},
            u"open"_s},
        {"multi-line header", u"Artiste;\"Notes\nlibres\"\nNova;n"_s, {u"Nova"_s}, u""_s},
    };
    for (const auto &c : cases) {
        const CSVImportResult result = parseCSVPlanning(c.text);
        ASSERT_TRUE(result.ok()) << c.what;
        EXPECT_EQ(names(result.value()), c.names) << c.what;
        EXPECT_EQ(result->artists.first().notes, c.firstNotes) << c.what;
        EXPECT_EQ(result->ignoredRowCount, 0) << c.what;
    }

    // A row spans at most a hundred lines; one more and it is read line by line.
    const CSVImportResult within = parseCSVPlanning(quotedNoteSpanning(100));
    ASSERT_TRUE(within.ok());
    EXPECT_EQ(names(within.value()), (QStringList {u"Nova"_s, u"Iris"_s}));
    // A hundred lines are joined by 99 breaks.
    EXPECT_EQ(within->artists.first().notes.count(u'\n'), 99);
    const CSVImportResult beyond = parseCSVPlanning(quotedNoteSpanning(101));
    ASSERT_TRUE(beyond.ok());
    // Read line by line, the 101 lines of the note give 101 artists: Nova at 0, the 99 "x" lines
    // at 1 to 99 and "end" at 100. Iris makes 102.
    ASSERT_EQ(beyond->artists.size(), 102);
    EXPECT_EQ(beyond->artists.first().notes, u"start");
    EXPECT_EQ(beyond->artists.at(1).name, u"x");
    EXPECT_EQ(beyond->artists.at(100).name, u"end");
}

TEST(CSVPlanning, LinesPastTheRowLimitAreNotRead)
{
    // Blank lines do not count; the header does.
    const QString text = u"Artiste;Statut\n\nNova;\n;x\nIris;\n\nZed;\nOmar;"_s;
    // The four lines read are the header, Nova, ";x" and Iris. Zed and Omar lie past the limit and
    // are not counted as ignored; the single ignored row is ";x".
    const CSVImportResult limited = parseCSVPlanning(text, 4);
    ASSERT_TRUE(limited.ok());
    EXPECT_EQ(names(limited.value()), (QStringList {u"Nova"_s, u"Iris"_s}));
    EXPECT_EQ(limited->ignoredRowCount, 1);
    EXPECT_EQ(names(parseCSVPlanning(text).value()), (QStringList {u"Nova"_s, u"Iris"_s, u"Zed"_s, u"Omar"_s}));
    // A limit of 1 leaves only the header, which is the same error as a file without artists.
    EXPECT_TRUE(parseCSVPlanning(text, 1).failedWith(CSVImportError::noValidRows));
}

TEST(CSVPlanning, Failures)
{
    // A text of nothing but white space counts as empty. In the last case the repeated header is
    // not taken for an artist called "Artiste", and the row after it has no name, so nothing
    // usable is left.
    const struct
    {
        const char16_t *text;
        CSVImportError error;
        const char16_t *description;
    } cases[] = {
        {u"", CSVImportError::emptyFile, u"Le fichier CSV est vide."},
        {u" \n\t\r\n  \r", CSVImportError::emptyFile, u"Le fichier CSV est vide."},
        {u"Sc\u00e8ne;Show\nMain;20:00", CSVImportError::missingArtistColumn,
            u"Aucune colonne Artiste / Artist n\u2019a \u00e9t\u00e9 trouv\u00e9e."},
        {u"Artiste;Sc\u00e8ne\n", CSVImportError::noValidRows,
            u"Aucune ligne artiste exploitable n\u2019a \u00e9t\u00e9 trouv\u00e9e."},
        {u"Artiste;Sc\u00e8ne\nArtiste;Sc\u00e8ne\n;Main", CSVImportError::noValidRows,
            u"Aucune ligne artiste exploitable n\u2019a \u00e9t\u00e9 trouv\u00e9e."},
    };
    for (const auto &c : cases) {
        const CSVImportResult result = parseCSVPlanning(q(c.text));
        EXPECT_TRUE(result.failedWith(c.error)) << q(c.text).toStdString();
        EXPECT_EQ(result.errorDescription(), q(c.description));
    }
}

TEST(CSVPlanning, DamagedFilesGiveSoundArtistsOrAnError)
{
    QFile fixture(QStringLiteral(QT_TESTCASE_SOURCEDIR "/fixtures/planning-libreoffice.csv"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray planning = fixture.readAll();
    // The intact file has to parse first, or the failures below would say nothing about the
    // damage.
    ASSERT_TRUE(parseCSVPlanning(QString::fromUtf8(planning)).ok());

    const QRegularExpression clock(QStringLiteral("^(?:[01]\\d|2[0-3]):[0-5]\\d$"));
    // The pieces are those the parser reacts to: separators, quotes, line ends, time marks and
    // heading words. The last two work on the bytes before decoding: a lead byte without its
    // follower, and a byte order mark in any place.
    test::Mutator mutator(6102,
        {";", ",", "\t", "\"", "\"\"", "\n", "\r\n", "\r", "-", "\u2013", "h", ":", "Artiste", "Lundi", "\xC3",
            "\xEF\xBB\xBF"});
    int imported = 0;
    for (int i = 0; i < 400; ++i) {
        const CSVImportResult result = parseCSVPlanning(QString::fromUtf8(mutator.mutated(planning)));
        // Refusing a damaged file is fine, provided the error comes with a message.
        if (!result.ok()) {
            EXPECT_FALSE(result.errorDescription().isEmpty());
            continue;
        }
        ++imported;
        for (const Artist &artist : result->artists) {
            EXPECT_FALSE(artist.name.isEmpty());
            EXPECT_EQ(artist.name, artist.name.trimmed());
            // A time is either a two-digit clock time from 00:00 to 23:59 or a lone em dash, never
            // a half-read value.
            for (const QString &time : {artist.showStart, artist.showEnd})
                EXPECT_TRUE(time == u"\u2014" || clock.match(time).hasMatch()) << time.toStdString();
        }
    }
    // More than half of the 400 inputs must import; otherwise the checks on artists would hardly
    // have run.
    EXPECT_GT(imported, 200);
}
