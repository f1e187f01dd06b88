/*
 * Renders artist recaps from made-up festival data and reads the PDF back to check page count,
 * card order, exact texts, box positions and what is cut when it does not fit. The fixture
 * supplies a profile with two days and a fixed clock. Its render() also keeps the bytes in
 * lastBytes, so a test must render before it hands them to pdftotext for a second reading.
 * Positions are in points from the top of a 595 x 842 page, which holds two cards.
 */
#include "export/ArtistRecapPDF.h"
#include "RecapPdfReader.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace scenovo;
using test::PdfLine;
using test::PdfReadBack;

namespace {

// Tops of the boxes in points from the page's top edge (842 minus the bottom-up
// y and height of each box).
constexpr qreal kTitleTop[] = {143, 477};
// This top and those of the lines and notes are for the upper card. The lower card stands 334 pt
// further down, the distance between the two title tops (477 - 143).
constexpr qreal kSubtitleTop = 179;
constexpr qreal kFirstLineTop = 207;
// Six lines fit in a column: the last starts at 207 + 5 * 25 = 332, above the notes at 362.
constexpr qreal kLinePitch = 25;
constexpr qreal kNotesTop = 362;
// The notes box is 69 pt high and ends at 431, clear of the lower card's title at 477.
constexpr qreal kNotesBottom = 362 + 69;
constexpr qreal kFooterTop = 806;

// Leaving out the day and giving an id that no listed day has are different inputs, though both
// must print "Jour non défini".
Artist artist(const QString &name, const QString &showStart, std::optional<QUuid> day = std::nullopt)
{
    Artist a;
    a.id = QUuid::createUuid();
    a.name = name;
    a.showStart = showStart;
    a.festivalDayID = day;
    return a;
}

// GoogleTest makes a new fixture object for each test, so the day ids, the profile and lastBytes
// do not carry over from one test to the next.
class ArtistRecapPDFTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        profile.name = QStringLiteral("F\u00eate");
        // Artists refer to these days by id. An id that is not in this list is treated as an
        // undefined day.
        profile.days = {day1, day2};
    }
    // The default locale belongs to the whole process, so without this reset later tests in the
    // same program would run with French formatting.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    PdfReadBack render(const QList<Artist> &artists)
    {
        const PDFExportResult result = renderArtistRecapPDF(profile, artists, clock);
        // EXPECT is used because the ASSERT macros only work in functions that return void. After
        // a failed export the code goes on with empty bytes, so lastBytes never keeps those of an
        // earlier render.
        EXPECT_TRUE(result.ok()) << qPrintable(result.errorDescription());
        lastBytes = result.ok() ? result.bytes() : QByteArray();
        PdfReadBack back = test::readPdf(lastBytes);
        EXPECT_TRUE(back.loaded);
        return back;
    }

    // The titles of every page, top card first.
    static QStringList titles(const PdfReadBack &back)
    {
        QStringList result;
        for (const QList<PdfLine> &page : back.pages) {
            for (qreal top : kTitleTop) {
                for (const PdfLine &line : page) {
                    // A title is recognised by its position alone: any line starting within 1 pt
                    // of 143 or 477 is listed, so no other text may start at those heights.
                    if (std::abs(line.box.top() - top) < 1)
                        result.append(line.text);
                }
            }
        }
        return result;
    }

    FestivalDay day1 {QUuid::createUuid(), QStringLiteral("Jour 1"), 0};
    FestivalDay day2 {QUuid::createUuid(), QStringLiteral("Jour 2"), 86400};
    FestivalProfile profile;
    // A fixed time makes the footer predictable: it must read 12/07/2026 21:45 on each page.
    WallClock clock = [] { return QDateTime(QDate(2026, 7, 12), QTime(21, 45)); };
    QByteArray lastBytes;
};

} // namespace

TEST_F(ArtistRecapPDFTest, NoArtistIsAnError)
{
    const PDFExportResult result = renderArtistRecapPDF(profile, {}, clock);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), PDFExportError::noArtists);
    EXPECT_EQ(result.errorDescription(), QStringLiteral("Aucun artiste \u00e0 exporter."));
}

TEST_F(ArtistRecapPDFTest, TwoCardsAPageAndNumberedFooters)
{
    struct Case
    {
        int artists;
        QList<int> cardsPerPage;
    };
    // Five artists give 2 + 2 + 1 cards on three pages. Two artists fill a page exactly and must
    // not open another.
    const Case cases[] = {{1, {1}}, {2, {2}}, {3, {2, 1}}, {5, {2, 2, 1}}};
    for (const Case &c : cases) {
        QList<Artist> artists;
        // The index is also the last digit of the show start, which keeps the times valid for up
        // to ten artists.
        for (int i = 0; i < c.artists; ++i)
            artists.append(artist(QStringLiteral("A%1").arg(i), QStringLiteral("20:0%1").arg(i), day1.id));
        const PdfReadBack back = render(artists);
        ASSERT_EQ(back.pageCount(), c.cardsPerPage.size()) << c.artists;
        for (int page = 0; page < back.pageCount(); ++page) {
            const QStringList texts = back.texts(page);
            // A card prints one "Get-in : " line whatever its content, so counting these lines
            // counts the cards.
            EXPECT_EQ(texts.filter(QStringLiteral("Get-in : ")).size(), c.cardsPerPage.at(page));
            const QString footer
                = QStringLiteral("Export KVX - 12/07/2026 21:45 - Page %1/%2").arg(page + 1).arg(back.pageCount());
            const PdfLine *line = back.lineStartingWith(page, QStringLiteral("Export KVX"));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->text, footer);
            EXPECT_NEAR(line->box.top(), kFooterTop, 1);
            // The footer is centred, so its left edge moves with the length of the text and only
            // its middle, at 297.5, can be checked.
            EXPECT_NEAR(line->box.center().x(), 595.0 / 2, 1);
        }
    }
}

TEST_F(ArtistRecapPDFTest, CardLinesShowValuesOrPlaceholders)
{
    // Only the id is set, so the expected lines show what each field prints when nobody filled it
    // in: a placeholder, or NON for a yes/no field.
    Artist blank;
    blank.id = QUuid::createUuid();

    // The spaces around the name, and around the line-check time below, must not reach the page,
    // while those inside the name stay.
    Artist full = artist(QStringLiteral("  Zo\u00e9 \u00b7 Ch\u00e2teau  "), QStringLiteral("21:30"), day2.id);
    full.showEnd = QStringLiteral("23:00");
    full.stage = QStringLiteral("Grande Sc\u00e8ne");
    full.getIn = QStringLiteral("14:00");
    full.balance = QStringLiteral("16:30");
    full.lineCheck = QStringLiteral(" 19:30 ");
    full.mediaServer = QStringLiteral("Resolume");
    full.resolution = QStringLiteral("1080p");
    full.frameRate = QStringLiteral("50");
    full.primaryInput = QStringLiteral("HDMI");
    full.backupInput = QStringLiteral("SDI");
    full.ledUpstage = true;
    full.imag = true;
    VideoOutputSpec imag;
    imag.resolution = QStringLiteral("720p");
    imag.primaryInput = QStringLiteral("SDI");
    // Set but empty, this input still prints as a placeholder, so the IMAG line ends in "SDI/Non
    // renseigné".
    imag.backupInput = QString();
    full.imagSpec = imag;
    full.festivalCameras = true;
    // With fibre on, the line shows the fibre type instead of OUI. No type is given here, so it
    // reads "Non renseigné"; notesOnly gives one and reads "SMPTE".
    full.fibre = true;
    // A link that is set but empty prints "Liaison :" with nothing after it, unlike the untouched
    // link of blank, which prints "Non renseignée".
    full.signalLink = QString();
    // Both custom lists end up in one "Compléments" line. Entries are trimmed and the blank one is
    // dropped, which leaves "écran LED - caméra 4K".
    full.customVideoItems = QStringList {QStringLiteral(" \u00e9cran LED "), QStringLiteral("  ")};
    full.customSignalItems = QStringList {QStringLiteral("cam\u00e9ra 4K")};

    // The day id is a new one that matches neither day of the profile, as when a day was deleted
    // after the artist was assigned to it.
    Artist notesOnly
        = artist(QStringLiteral("Notes"), QStringLiteral("20:00"), std::optional<QUuid>(QUuid::createUuid()));
    // The line breaks and spaces around the note are trimmed, so it prints on one line as "Notes :
    // À vérifier".
    notesOnly.notes = QStringLiteral("\n  \u00c0 v\u00e9rifier  \n");
    notesOnly.fibre = true;
    notesOnly.fibreType = QStringLiteral(" SMPTE ");
    notesOnly.signalLink = QStringLiteral("Dante");
    // An explicit false must read NON, just like the value that blank leaves untouched.
    notesOnly.ledUpstage = false;

    struct Case
    {
        const char *what;
        Artist artist;
        QStringList lines; // read back in this order, the left column before the right
        // The same area shows notes or custom items. The full artist has no notes but still
        // counts, through its "Compléments" line.
        bool hasNotes;
    };
    // An absent time prints as "--:--" and a hyphen joins start and end, so no times at all give
    // "--:-----:--" and a start alone gives "20:00---:--". Two placeholders side by side are too
    // wide for the left column, which is why those lines end in "Non r…".
    const Case cases[] = {
        {"blank", blank,
            {
                QStringLiteral("--:-- Artiste non renseign\u00e9"),
                QStringLiteral("Jour non d\u00e9fini - Sc\u00e8ne non renseign\u00e9e - Show --:-----:--"),
                QStringLiteral("Get-in : Non renseign\u00e9"),
                QStringLiteral("LED UPSTAGE : NON"),
                QStringLiteral("Balance : Non renseign\u00e9"),
                QStringLiteral("IMAG : NON"),
                QStringLiteral("Line-check : Non renseign\u00e9"),
                QStringLiteral("Captation festival : NON"),
                QStringLiteral("Media server : Non renseign\u00e9"),
                QStringLiteral("Fibre : NON"),
                QStringLiteral("Signal principal : Non renseign\u00e9 \u00b7 Non r\u2026"),
                QStringLiteral("Liaison : Non renseign\u00e9e"),
                QStringLiteral("Entr\u00e9e / Backup : Non renseign\u00e9 / Non r\u2026"),
            },
            false},
        {"full", full,
            {
                QStringLiteral("21:30 Zo\u00e9 \u00b7 Ch\u00e2teau"),
                QStringLiteral("Jour 2 - Grande Sc\u00e8ne - Show 21:30-23:00"),
                QStringLiteral("Get-in : 14:00"),
                QStringLiteral("LED UPSTAGE : OUI"),
                QStringLiteral("Balance : 16:30"),
                QStringLiteral("IMAG : OUI (720p \u00b7 SDI/Non renseign\u00e9)"),
                QStringLiteral("Line-check : 19:30"),
                QStringLiteral("Captation festival : OUI"),
                QStringLiteral("Media server : Resolume"),
                QStringLiteral("Fibre : Non renseign\u00e9"),
                QStringLiteral("Signal principal : 1080p \u00b7 50"),
                QStringLiteral("Liaison :"),
                QStringLiteral("Entr\u00e9e / Backup : HDMI / SDI"),
                QStringLiteral("Compl\u00e9ments : \u00e9cran LED - cam\u00e9ra 4K"),
            },
            true},
        {"notes only, day no longer listed", notesOnly,
            {
                QStringLiteral("20:00 Notes"),
                QStringLiteral("Jour non d\u00e9fini - Sc\u00e8ne non renseign\u00e9e - Show 20:00---:--"),
                QStringLiteral("Get-in : Non renseign\u00e9"),
                QStringLiteral("LED UPSTAGE : NON"),
                QStringLiteral("Balance : Non renseign\u00e9"),
                QStringLiteral("IMAG : NON"),
                QStringLiteral("Line-check : Non renseign\u00e9"),
                QStringLiteral("Captation festival : NON"),
                QStringLiteral("Media server : Non renseign\u00e9"),
                QStringLiteral("Fibre : SMPTE"),
                QStringLiteral("Signal principal : Non renseign\u00e9 \u00b7 Non r\u2026"),
                QStringLiteral("Liaison : Dante"),
                QStringLiteral("Entr\u00e9e / Backup : Non renseign\u00e9 / Non r\u2026"),
                QStringLiteral("Notes : \u00c0 v\u00e9rifier"),
            },
            true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PdfReadBack back = render({c.artist});
        ASSERT_EQ(back.pageCount(), 1);
        QStringList texts = back.texts(0);
        // The footer belongs to the page, not to the card. Without it the lists can be compared
        // whole, so an extra, absent or reordered line fails the test.
        texts.removeIf([](const QString &t) { return t.startsWith(QStringLiteral("Export KVX")); });
        EXPECT_EQ(texts, c.lines);
        const bool notesShown = back.lineStartingWith(0, QStringLiteral("Notes : "))
            || back.lineStartingWith(0, QStringLiteral("Compl\u00e9ments : "));
        EXPECT_EQ(notesShown, c.hasNotes);
    }
}

TEST_F(ArtistRecapPDFTest, TextsStandInTheirBoxes)
{
    Artist first = artist(QStringLiteral("Premier"), QStringLiteral("20:00"), day1.id);
    first.notes = QStringLiteral("Une note");
    // The second artist fills the lower card, which lets the test check the 334 pt offset. Its
    // later show start keeps it below the first.
    Artist second = artist(QStringLiteral("Second"), QStringLiteral("21:00"), day1.id);
    const PdfReadBack back = render({first, second});
    ASSERT_EQ(back.pageCount(), 1);

    // Boxes end at 545 for the card's full width, 285.5 and 539 for the columns.
    constexpr qreal card = 545, left = 285.5, right = 539;
    struct Case
    {
        const char *prefix;
        qreal left;
        qreal top;
        qreal rightLimit;
    };
    // Both cards print lines such as "Get-in", and the upper card's position is expected for them,
    // so lineStartingWith() has to return that card's line. The titles and subtitles carry the
    // show start in their prefix to tell the cards apart; the lower subtitle is expected at 179 +
    // 334 = 513.
    const Case cases[] = {
        {"20:00 Premier", 50, kTitleTop[0], card},
        {"21:00 Second", 50, kTitleTop[1], card},
        {"Jour 1 - Sc\u00e8ne non renseign\u00e9e - Show 20:00", 50, kSubtitleTop, card},
        {"Jour 1 - Sc\u00e8ne non renseign\u00e9e - Show 21:00", 50, kSubtitleTop + 334, card},
        {"Get-in", 50, kFirstLineTop, left},
        {"Balance", 50, kFirstLineTop + kLinePitch, left},
        {"Line-check", 50, kFirstLineTop + 2 * kLinePitch, left},
        {"Media server", 50, kFirstLineTop + 3 * kLinePitch, left},
        {"Signal principal", 50, kFirstLineTop + 4 * kLinePitch, left},
        {"Entr\u00e9e / Backup", 50, kFirstLineTop + 5 * kLinePitch, left},
        {"LED UPSTAGE", 303.5, kFirstLineTop, right},
        {"IMAG", 303.5, kFirstLineTop + kLinePitch, right},
        {"Captation festival", 303.5, kFirstLineTop + 2 * kLinePitch, right},
        {"Fibre", 303.5, kFirstLineTop + 3 * kLinePitch, right},
        {"Liaison", 303.5, kFirstLineTop + 4 * kLinePitch, right},
        {"Notes : Une note", 50, kNotesTop, card},
    };
    for (const Case &c : cases) {
        const PdfLine *line = back.lineStartingWith(0, QString::fromUtf8(c.prefix));
        ASSERT_NE(line, nullptr) << c.prefix;
        EXPECT_NEAR(line->box.left(), c.left, 1) << c.prefix;
        EXPECT_NEAR(line->box.top(), c.top, 1) << c.prefix;
        // Texts are left-aligned, so the right end depends on their width and can only be held
        // below a limit.
        EXPECT_LE(line->box.right(), c.rightLimit + 1) << c.prefix;
    }
}

TEST_F(ArtistRecapPDFTest, OrderIsDayThenShowStartWithTiesKept)
{
    // The day ranks before the time: 08:00 on day 2 comes after 25:30 on day 1. Within a day,
    // hours past 24 sort as late times and an unreadable start goes last. " 22:00" equals "22:00"
    // once trimmed, so EgalA and EgalB keep their input order. Artists with no day and with an
    // unknown day form one group at the end, sorted by time, which puts Oublié (09:00) before
    // SansJour (10:00) although it was added later.
    const QList<Artist> artists {
        artist(QStringLiteral("SansJour"), QStringLiteral("10:00")),
        artist(QStringLiteral("Oubli\u00e9"), QStringLiteral("09:00"), QUuid::createUuid()),
        artist(QStringLiteral("Tard"), QStringLiteral("25:30"), day1.id),
        artist(QStringLiteral("DeuxiemeJour"), QStringLiteral("08:00"), day2.id),
        artist(QStringLiteral("Illisible"), QStringLiteral("vers 21h"), day1.id),
        artist(QStringLiteral("EgalA"), QStringLiteral("22:00"), day1.id),
        artist(QStringLiteral("T\u00f4t"), QStringLiteral("20:00"), day1.id),
        artist(QStringLiteral("EgalB"), QStringLiteral(" 22:00"), day1.id),
    };
    const PdfReadBack back = render(artists);
    ASSERT_EQ(back.pageCount(), 4);
    EXPECT_EQ(titles(back),
        (QStringList {
            QStringLiteral("20:00 T\u00f4t"),
            QStringLiteral("22:00 EgalA"),
            QStringLiteral("22:00 EgalB"),
            QStringLiteral("25:30 Tard"),
            QStringLiteral("vers 21h Illisible"),
            QStringLiteral("08:00 DeuxiemeJour"),
            QStringLiteral("09:00 Oubli\u00e9"),
            QStringLiteral("10:00 SansJour"),
        }));
}

TEST_F(ArtistRecapPDFTest, OnlyWhatShowsIsDrawn)
{
    // The name ends in words used nowhere else in the test, so finding neither in the extracted
    // text shows that the tail was really left out.
    Artist longName
        = artist(QStringLiteral("Le Tr\u00e8s Long Nom De Groupe Qui Ne Tient Jamais Sur Une Seule Ligne De "
                                "Carte M\u00eame En Dix-Neuf Points Coupure Finale"),
            QStringLiteral("20:00"), day1.id);
    QStringList sentences;
    // The numbers show how far the notes got. They are padded because an unpadded "Phrase4" would
    // also match "Phrase40".
    for (int i = 1; i <= 40; ++i)
        sentences.append(QStringLiteral("Phrase%1 de la note pour remplir le bloc.").arg(i, 2, 10, QLatin1Char('0')));
    longName.notes = sentences.join(QLatin1Char(' '));
    Artist twoLines = artist(QStringLiteral("Nom\nsur deux lignes"), QStringLiteral("21:00"), day1.id);

    const PdfReadBack back = render({longName, twoLines});
    ASSERT_EQ(back.pageCount(), 1);
    const PdfLine *title = back.lineStartingWith(0, QStringLiteral("20:00 Le Tr\u00e8s Long"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text.endsWith(QChar(0x2026))) << qPrintable(title->text);
    EXPECT_LE(title->box.right(), 545 + 1);
    // The filter must return exactly one line, so a name that is still broken in two, or drawn
    // twice, fails.
    EXPECT_EQ(back.texts(0).filter(QStringLiteral("Nom sur deux lignes")),
        QStringList {QStringLiteral("21:00 Nom sur deux lignes")});

    QStringList noteLines;
    for (const PdfLine &line : back.pages.at(0)) {
        // The range goes on past the bottom of the notes box at 431, up to the lower title at 477,
        // so that lines running out of the box are collected and then fail the check on their
        // bottom edge.
        if (line.box.top() >= kNotesTop - 1 && line.box.top() < kTitleTop[1]) {
            noteLines.append(line.text);
            EXPECT_LE(line.box.bottom(), kNotesBottom + 1) << qPrintable(line.text);
            EXPECT_LE(line.box.right(), 545 + 1) << qPrintable(line.text);
        }
    }
    ASSERT_FALSE(noteLines.isEmpty());
    EXPECT_TRUE(noteLines.first().startsWith(QStringLiteral("Notes : Phrase01")));

    // A second reading by another tool. Text that is drawn but hidden by a clip could still turn
    // up in an extraction, so its absence here means that it was not written to the page.
    const QString extracted = test::pdftotext(lastBytes);
    ASSERT_FALSE(extracted.isEmpty()) << "pdftotext did not run";
    EXPECT_TRUE(extracted.contains(QStringLiteral("Phrase01")));
    EXPECT_FALSE(extracted.contains(QStringLiteral("Phrase40")));
    EXPECT_FALSE(extracted.contains(QStringLiteral("Coupure")));
    EXPECT_FALSE(extracted.contains(QStringLiteral("Finale")));
    // The cut falls between lines: the last sentence drawn is whole or absent, never
    // followed by a sentence that did not fit.
    const int lastShown = [&extracted] {
        // Ends as the highest sentence number found, not as a count, and stays 0 when none is
        // found.
        int n = 0;
        for (int i = 1; i <= 40; ++i) {
            if (extracted.contains(QStringLiteral("Phrase%1").arg(i, 2, 10, QLatin1Char('0'))))
                n = i;
        }
        return n;
    }();
    // Some sentences must fit and some must not; with all 40 shown, the cut would not have been
    // tested.
    EXPECT_GT(lastShown, 3);
    EXPECT_LT(lastShown, 40);
}

TEST_F(ArtistRecapPDFTest, PdftotextReadsEveryCardText)
{
    Artist a = artist(QStringLiteral("\u00c9lodie & Fran\u00e7ois"), QStringLiteral("20:30"), day1.id);
    a.stage = QStringLiteral("Sc\u00e8ne C\u00f4te");
    a.showEnd = QStringLiteral("21:30");
    a.resolution = QStringLiteral("4K");
    a.frameRate = QStringLiteral("59,94");
    a.customVideoItems = QStringList {QStringLiteral("mur \u00e0 LED")};
    a.notes = QStringLiteral("Arriv\u00e9e t\u00f4t \u2014 pr\u00e9voir \u00ab caf\u00e9 \u00bb");
    // Fills lastBytes as well, so the read-back and pdftotext below look at the same document.
    const PdfReadBack back = render({a});
    const QString extracted = test::pdftotext(lastBytes);
    ASSERT_FALSE(extracted.isEmpty()) << "pdftotext did not run";
    // simplified() turns each run of spaces and line breaks into one space, so a line still
    // matches if pdftotext spaces it out differently.
    for (const QString &line : back.texts(0))
        EXPECT_TRUE(extracted.simplified().contains(line)) << qPrintable(line);
    // These texts are searched in the raw output, so each must come out unbroken and with its
    // accents, middle dot, dash and quotation marks intact.
    for (const char *text : {"\u00c9lodie & Fran\u00e7ois", "Jour 1 - Sc\u00e8ne C\u00f4te - Show 20:30-21:30",
             "Signal principal : 4K \u00b7 59,94", "Compl\u00e9ments : mur \u00e0 LED",
             "Notes : Arriv\u00e9e t\u00f4t \u2014 pr\u00e9voir \u00ab caf\u00e9 \u00bb",
             "Export KVX - 12/07/2026 21:45 - Page 1/1"})
        EXPECT_TRUE(extracted.contains(QString::fromUtf8(text))) << text;
}
