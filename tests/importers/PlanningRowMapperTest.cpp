/*
 * Checks how a spreadsheet-like planning, given as a header and rows of cells, becomes a list of
 * artists. Headers are folded to plain keys and matched against the synonyms of each field; cell
 * texts then pass through readers for times, ranges, status and yes/no words, with defaults
 * filling what is blank. The first tests call those steps one by one, and the later ones run them
 * together through makeArtistsFromRows. That call returns either artists with a count of ignored
 * rows or a CSVImportError with a French message.
 */
#include "importers/PlanningRowMapper.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace scenovo;
using namespace Qt::StringLiterals;

namespace {

QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Test messages are streamed as std::string, so Qt text is converted before it is printed.
std::string s(const QString &text)
{
    return text.toStdString();
}

// Lets the tables below list cells as bare UTF-16 literals instead of wrapping each one in a
// QString.
QStringList cells(std::initializer_list<const char16_t *> texts)
{
    QStringList list;
    for (const char16_t *text : texts)
        list.append(q(text));
    return list;
}

// For tests that expect success. The value is read only after ok() has been checked; on failure
// the error text is reported and an empty result lets the caller's size assertion stop the test.
ImportedArtists mapped(const QStringList &header, const QList<QStringList> &rows)
{
    const CSVImportResult result = makeArtistsFromRows(header, rows);
    EXPECT_TRUE(result.ok()) << s(result.errorDescription());
    return result.ok() ? result.value() : ImportedArtists {};
}

} // namespace

TEST(PlanningHeaderKey, FoldsCaseAndDiacriticsAndKeepsOnlyLettersAndNumbers)
{
    const struct
    {
        const char16_t *header;
        const char16_t *key;
    } cases[] = {
        {u"Get-in", u"getin"},
        {u"D\u00e9but concert", u"debutconcert"},
        {u"Entr\u00e9e principale", u"entreeprincipale"},
        {u"Line check vid\u00e9o", u"linecheckvideo"},
        {u"  SC\u00c8NE ", u"scene"},
        {u"Arriv\u00e9e (get-in)", u"arriveegetin"},
        {u"Fr\u00e9quence / Hz", u"frequencehz"},
        {u"Demande technique vid\u00e9o :", u"demandetechniquevideo"},
        {u"Sc\u00e8ne\u00a02", u"scene2"},
        {u"N\u00b0", u"n"},
        {u"Entre\u0301e secours", u"entreesecours"},
        {u"\u00c9tat", u"etat"},
        // A letter outside the basic plane is a letter too.
        {u"\U0001D400rtist", u"\U0001D400rtist"},
        {u"", u""},
        {u"--", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normalizedHeaderKey(q(c.header)), q(c.key)) << s(q(c.header));
}

// Synonyms are compared with folded headers, so one stored with an accent, a capital or a space
// could never match. This guards the table whenever a synonym is added.
TEST(PlanningHeaderKey, EverySynonymIsAlreadyItsOwnKey)
{
    QSet<QString> seen;
    // The cast relies on the fields being numbered from 0 without gaps up to planningFieldCount.
    for (int field = 0; field < planningFieldCount; ++field) {
        for (const QString &synonym : headerSynonyms(static_cast<PlanningField>(field))) {
            EXPECT_EQ(normalizedHeaderKey(synonym), synonym);
            // The set spans all fields, so a word listed for two of them is caught as well as one
            // listed twice for the same field.
            EXPECT_FALSE(seen.contains(synonym)) << "synonym of two fields: " << s(synonym);
            seen.insert(synonym);
        }
    }
    // Order is part of the contract here, since the first synonym with a filled cell supplies the
    // name.
    EXPECT_EQ(headerSynonyms(PlanningField::name), cells({u"artiste", u"artist", u"nom", u"name"}));
}

TEST(PlanningColumns, IndexIsFirstMatchingColumnAndValueFollowsSynonymOrder)
{
    const QStringList synonyms = cells({u"scene", u"stage"});
    // The position follows the columns: "stage" at 1 is found before "scene" at 2, although
    // "scene" is the first synonym.
    EXPECT_EQ(columnIndex(synonyms, cells({u"artiste", u"stage", u"scene"})), 1);
    // A longer key that merely contains a synonym is no match.
    EXPECT_EQ(columnIndex(synonyms, cells({u"artiste", u"scenes"})), std::nullopt);

    // Here the order of the synonyms counts, but a blank cell is passed over: "scene" holds only
    // spaces, so the trimmed "stage" value is used.
    QHash<QString, QString> row {{u"stage"_s, u" Club "_s}, {u"scene"_s, u"  "_s}};
    EXPECT_EQ(columnValue(synonyms, row), u"Club");
    // Inserting under an existing key replaces its value, so "scene" is now filled and takes
    // precedence again.
    row.insert(u"scene"_s, u"Grande sc\u00e8ne"_s);
    EXPECT_EQ(columnValue(synonyms, row), u"Grande sc\u00e8ne");
    EXPECT_EQ(columnValue(synonyms, {}), u"");

    // Blank text becomes an empty optional, which lets callers tell "nothing there" from a real
    // value without a second trim.
    EXPECT_EQ(trimmedNonEmpty(u" \t\n "_s), std::nullopt);
    EXPECT_EQ(trimmedNonEmpty(u"\n Nova \r\n"_s), u"Nova"_s);
}

// The separator may be h, H, a point or a colon, and minutes are required, so "21h" is not read.
// Only the first two characters of the minutes count: "7h300" gives 07:30, "19:3" gives 19:03 and
// "19:7x" fails on the letter. Hours stop at 23 and minutes at 59.
TEST(PlanningTime, ReadsHourAndMinuteForms)
{
    const struct
    {
        const char16_t *text;
        const char16_t *time;
    } cases[] = {
        {u"19h30", u"19:30"},
        {u"19H30", u"19:30"},
        {u"9.05", u"09:05"},
        {u"19:3", u"19:03"},
        {u"7h300", u"07:30"},
        {u"19:30:45", u"19:30"},
        {u"  20:15\n", u"20:15"},
        {u"0h00", u"00:00"},
        {u"23:59", u"23:59"},
        {u"09:05", u"09:05"},
        {u"20:5 ", u"20:05"},
        {u"19:7x", u""},
        {u"29:30", u""},
        {u"1a:30", u""},
        {u"+9:05", u"09:05"},
        // Blanks around the minutes are trimmed before two characters are taken.
        {u"19 h 30", u"19:30"},
        {u"19h 05", u"19:05"},
        {u"9 : 5", u"09:05"},
        {u"14:00 / 14:30", u"14:00"},
        {u"21h", u""},
        {u"24:00", u""},
        {u"12:60", u""},
        {u"1930", u""},
        {u"TBC", u""},
        {u"", u""},
        {u"-1:30", u""},
        {u"19:-5", u""},
        {u"ab:cd", u""},
        {u"\u0661\u0669:30", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsePlanningTime(q(c.text)), q(c.time)) << s(q(c.text));
}

TEST(PlanningTime, ReadsRangesJoinedByAnyDash)
{
    const struct
    {
        const char16_t *text;
        const char16_t *range;
    } cases[] = {
        {u"18h00 - 18h30", u"18:00\u201318:30"},
        {u"18:00\u201418:30", u"18:00\u201318:30"},
        {u"14:00 \u2013 14:30", u"14:00\u201314:30"},
        {u"18:00-18:30-19:00", u"18:00\u201318:30"},
        {u"19:00-", u"19:00"},
        {u"18:00\u2013TBC", u"18:00"},
        {u"14:00 / 14:30", u"14:00"},
        {u"  17h ", u"17h"},
        {u"TBC", u"TBC"},
        {u"21h", u"21h"},
        {u"00:00", u"00:00"},
        {u"24:00", u"24:00"},
        {u"12:60", u"12:60"},
        {u"9:05", u"09:05"},
        {u"", u"\u2014"},
        {u" \t", u"\u2014"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsePlanningTimeRange(q(c.text)), q(c.range)) << s(q(c.text));
}

// Only the hour moves, and it wraps at 24: 23:30 becomes 00:30, while -5 plus 1 gives -4 with its
// minutes untouched. Text that does not split into two non-empty parts, such as the em dash or
// "1:2:3", is returned unchanged, so a missing start cannot turn into an invented end.
TEST(PlanningTime, AddsOneHourAcrossMidnight)
{
    const struct
    {
        const char16_t *text;
        const char16_t *later;
    } cases[] = {
        {u"20:15", u"21:15"},
        {u"23:30", u"00:30"},
        {u"00:00", u"01:00"},
        {u"\u2014", u"\u2014"},
        {u"TBC", u"TBC"},
        {u"1:2:3", u"1:2:3"},
        {u"::22::5", u"23:05"},
        {u"21", u"21"},
        {u"-5:30", u"-4:30"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(addOneHour(q(c.text)), q(c.later)) << s(q(c.text));
}

TEST(PlanningWords, StatusByFirstMatchingRule)
{
    const struct
    {
        const char16_t *text;
        ArtistStatus status;
    } cases[] = {
        {u"PR\u00caT", ArtistStatus::ready},
        {u"Ready", ArtistStatus::ready},
        {u"OK \u00e0 confirmer", ArtistStatus::ready},
        {u"\u00c0 confirmer", ArtistStatus::pending},
        {u"Pending", ArtistStatus::pending},
        {u"En attente", ArtistStatus::pending},
        {u"Incomplet", ArtistStatus::missing},
        {u"Fiche manquante", ArtistStatus::missing},
        {u"missing rider", ArtistStatus::missing},
        {u"incomplet, \u00e0 confirmer", ArtistStatus::missing},
        {u"", ArtistStatus::ready},
        {u"???", ArtistStatus::ready},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseArtistStatus(q(c.text)), c.status) << s(q(c.text));
}

// The whole cell, trimmed and in any case, must be one of the known words. A cell that only begins
// with one, such as "yes please", is a no.
TEST(PlanningWords, YesWordsOnly)
{
    for (const char16_t *yes : {u"Oui", u"X", u"Re\u00e7u", u"TRUE", u"1", u" ok ", u"Yes", u"received\n"})
        EXPECT_TRUE(isTruthy(q(yes))) << s(q(yes));
    for (const char16_t *no : {u"non", u"2", u"yes please", u"", u"false", u"0", u"xx"})
        EXPECT_FALSE(isTruthy(q(no))) << s(q(no));
}

TEST(PlanningRows, NameOnlyRowGetsEveryDefault)
{
    const ImportedArtists result = mapped(cells({u"Artiste"}), {cells({u"  Nova  "})});
    ASSERT_EQ(result.artists.size(), 1);
    EXPECT_EQ(result.ignoredRowCount, 0);
    const Artist &artist = result.artists.first();
    EXPECT_FALSE(artist.id.isNull());
    EXPECT_EQ(artist.name, u"Nova");
    EXPECT_EQ(artist.stage, u"MAIN STAGE");
    // The pointers let one loop check the six time fields in place.
    for (const QString *time :
        {&artist.getIn, &artist.loadIn, &artist.balance, &artist.lineCheck, &artist.showStart, &artist.showEnd})
        EXPECT_EQ(*time, u"\u2014");
    EXPECT_EQ(artist.resolution, u"Non renseign\u00e9e");
    EXPECT_EQ(artist.frameRate, u"50 Hz");
    EXPECT_EQ(artist.mediaServer, u"Non renseign\u00e9");
    EXPECT_EQ(artist.primaryInput, u"HDMI");
    EXPECT_EQ(artist.backupInput, u"SDI");
    EXPECT_FALSE(artist.festivalCameras);
    EXPECT_FALSE(artist.imag);
    EXPECT_FALSE(artist.contentReceived);
    EXPECT_EQ(artist.notes, u"");
    EXPECT_EQ(artist.status, ArtistStatus::ready);

    // Everything the table does not name stays absent.
    Artist expected;
    // Starting from a default Artist makes the final comparison cover fields not set here. The id
    // is copied because it is new for each import.
    expected.id = artist.id;
    expected.name = artist.name;
    expected.stage = artist.stage;
    expected.getIn = expected.loadIn = expected.balance = expected.lineCheck = artist.getIn;
    expected.showStart = expected.showEnd = artist.showStart;
    expected.resolution = artist.resolution;
    expected.frameRate = artist.frameRate;
    expected.mediaServer = artist.mediaServer;
    expected.primaryInput = artist.primaryInput;
    expected.backupInput = artist.backupInput;
    expected.status = ArtistStatus::ready;
    EXPECT_EQ(artist, expected);
}

// Uses a different wording from the usual header for many fields, and a distinct value in nearly
// every cell, so that a column mapped to the wrong field shows up.
TEST(PlanningRows, EveryColumnReadThroughItsSynonyms)
{
    const QStringList header = cells({u"Nom", u"Sc\u00e8ne", u"Arriv\u00e9e", u"Chargement", u"Soundcheck",
        u"Line check vid\u00e9o", u"Heure passage", u"Fin de passage", u"Format", u"FPS", u"Serveur m\u00e9dia",
        u"Main input", u"Backup", u"Cam\u00e9ras", u"IMAG", u"Contenu re\u00e7u", u"Remarques", u"\u00c9tat"});
    // Cells are matched to headers by position, so an entry added to one list needs its
    // counterpart at the same place in the other.
    const QStringList row = cells(
        {u"Nova", u"Club", u"14h00", u"15:00 - 15:30", u"TBC", u"17.5", u"21h30", u"22h45", u"3840x1080", u"25 Hz",
            u"Resolume", u"SDI", u"HDMI", u"Oui", u"x", u"Re\u00e7u", u"Besoin d\u2019un retour", u"\u00c0 confirmer"});
    const ImportedArtists result = mapped(header, {row});
    ASSERT_EQ(result.artists.size(), 1);
    const Artist &a = result.artists.first();
    EXPECT_EQ(a.name, u"Nova");
    EXPECT_EQ(a.stage, u"Club");
    EXPECT_EQ(a.getIn, u"14:00");
    EXPECT_EQ(a.loadIn, u"15:00\u201315:30");
    // The balance is read as a range, so an unreadable note is kept as written.
    EXPECT_EQ(a.balance, u"TBC");
    // The cell holds "17.5": the point separates hour and minute, and the single digit is padded,
    // giving five past and not half past.
    EXPECT_EQ(a.lineCheck, u"17:05");
    EXPECT_EQ(a.showStart, u"21:30");
    EXPECT_EQ(a.showEnd, u"22:45");
    EXPECT_EQ(a.resolution, u"3840x1080");
    EXPECT_EQ(a.frameRate, u"25 Hz");
    EXPECT_EQ(a.mediaServer, u"Resolume");
    EXPECT_EQ(a.primaryInput, u"SDI");
    EXPECT_EQ(a.backupInput, u"HDMI");
    EXPECT_TRUE(a.festivalCameras);
    EXPECT_TRUE(a.imag);
    EXPECT_TRUE(a.contentReceived);
    EXPECT_EQ(a.notes, u"Besoin d\u2019un retour");
    EXPECT_EQ(a.status, ArtistStatus::pending);
}

// An end that is blank, unreadable or has no column is replaced by the start plus one hour, so
// 23h45 gives 00:45. This needs a readable start: with both cells blank, both stay missing. A
// start that cannot be read does not affect an end that can.
TEST(PlanningRows, ShowTimes)
{
    const struct
    {
        QStringList header;
        QStringList row;
        const char16_t *start;
        const char16_t *end;
    } cases[] = {
        // An unreadable start is missing; the end is still read.
        {cells({u"Artiste", u"Sc\u00e8ne", u"D\u00e9but concert", u"Fin concert"}),
            cells({u"Nova", u"Main", u"21h", u"22h30"}), u"\u2014", u"22:30"},
        {cells({u"Artiste", u"D\u00e9but concert"}), cells({u"Nova", u"20h15"}), u"20:15", u"21:15"},
        {cells({u"Artiste", u"D\u00e9but concert"}), cells({u"Nova", u"23h45"}), u"23:45", u"00:45"},
        {cells({u"Artiste", u"Show", u"Show end"}), cells({u"Nova", u"20:00", u"late"}), u"20:00", u"21:00"},
        {cells({u"Artiste", u"Show", u"Show end"}), cells({u"Nova", u"", u""}), u"\u2014", u"\u2014"},
        // A range is not a show start.
        {cells({u"Artiste", u"Show"}), cells({u"Nova", u"20:00-21:00"}), u"20:00", u"21:00"},
        // "show" comes before "passage" in the lookup order, column order does not matter.
        {cells({u"Artiste", u"Passage", u"Show"}), cells({u"Nova", u"19:00", u"20:00"}), u"20:00", u"21:00"},
        {cells({u"Artiste", u"Passage", u"Show"}), cells({u"Nova", u"19:00", u""}), u"19:00", u"20:00"},
    };
    for (const auto &c : cases) {
        const ImportedArtists result = mapped(c.header, {c.row});
        ASSERT_EQ(result.artists.size(), 1);
        // The row is joined into the message because the cases carry no label.
        EXPECT_EQ(result.artists.first().showStart, q(c.start)) << s(c.row.join(u'|'));
        EXPECT_EQ(result.artists.first().showEnd, q(c.end)) << s(c.row.join(u'|'));
    }
}

// A name cell that equals any artist synonym is a repeated header, even when the planning's own
// header uses another of them: "Artist" is skipped under "Artiste". Weekday names are matched as
// whole first words, so the hyphen in "vendredi-soir" ends the word, while "Lundimatin" and "Le
// Samedi" are kept as artists.
TEST(PlanningRows, SkipsHeadingsRepeatedHeadersAndBlankNames)
{
    const QStringList header = cells({u"Artiste", u"Sc\u00e8ne"});
    // Of these thirteen rows four are artists. The other nine all count as ignored, including the
    // row without any cells.
    const QList<QStringList> rows = {
        cells({u"Samedi 14 juin"}),
        cells({u"Nova", u"Main"}),
        cells({u"ARTISTE", u"SC\u00c8NE"}),
        cells({u"Artist"}),
        cells({u"", u"Club"}),
        cells({u"  ", u"Club"}),
        {},
        cells({u"DIMANCHE"}),
        cells({u"vendredi-soir"}),
        cells({u"Lundimatin", u"Club"}),
        cells({u"Mardi Gras Brass Band", u"Club"}),
        cells({u"Le Samedi", u"Club"}),
        cells({u"Artistes associ\u00e9s", u"Club"}),
    };
    const ImportedArtists result = mapped(header, rows);
    QStringList names;
    for (const Artist &artist : result.artists)
        names.append(artist.name);
    // A weekday word at the start is a heading even when more follows it.
    EXPECT_EQ(names, cells({u"Nova", u"Lundimatin", u"Le Samedi", u"Artistes associ\u00e9s"}));
    EXPECT_EQ(result.ignoredRowCount, 9);
    // A set drops duplicates, so equal sizes prove that no two artists share an id.
    QSet<QUuid> ids;
    for (const Artist &artist : result.artists)
        ids.insert(artist.id);
    EXPECT_EQ(ids.size(), result.artists.size());
}

TEST(PlanningRows, SynonymOrderAndRepeatedHeaders)
{
    // "artist" wins over "nom" where it is filled.
    {
        // The choice is made anew for each row: the second one has a blank "Artist" cell and falls
        // back to "Nom".
        const ImportedArtists result
            = mapped(cells({u"Nom", u"Artist"}), {cells({u"Nom A", u"Artist A"}), cells({u"Nom B", u""})});
        ASSERT_EQ(result.artists.size(), 2);
        EXPECT_EQ(result.artists.at(0).name, u"Artist A");
        EXPECT_EQ(result.artists.at(1).name, u"Nom B");
    }
    // Two "Notes" columns: only the right-hand one is read, even when blank.
    {
        // Both headers fold to the same key and a row holds one value per key, so the later column
        // replaces the earlier. The blank cell for Iris replaces "gauche" too.
        const ImportedArtists result = mapped(cells({u"Artiste", u"Notes", u"NOTES"}),
            {cells({u"Nova", u"gauche", u"droite"}), cells({u"Iris", u"gauche", u""})});
        ASSERT_EQ(result.artists.size(), 2);
        EXPECT_EQ(result.artists.at(0).notes, u"droite");
        EXPECT_EQ(result.artists.at(1).notes, u"");
    }
    // The same holds for the artist column itself.
    {
        // With the right-hand name blank, the second row has no name at all and is ignored,
        // although its left cell is filled.
        const ImportedArtists result = mapped(cells({u"Artiste", u"Sc\u00e8ne", u"Artiste"}),
            {cells({u"Gauche", u"Main", u"Droite"}), cells({u"Gauche", u"Main", u""})});
        ASSERT_EQ(result.artists.size(), 1);
        EXPECT_EQ(result.artists.first().name, u"Droite");
        EXPECT_EQ(result.ignoredRowCount, 1);
    }
    // Scène first, Stage where Scène is blank.
    {
        // These two headers have different keys, so neither overwrites the other and the blank
        // cell falls through to the next synonym, unlike the repeated columns above.
        const ImportedArtists result = mapped(
            cells({u"Stage", u"Artiste", u"Sc\u00e8ne"}), {cells({u"B", u"Nova", u"A"}), cells({u"B", u"Iris", u" "})});
        ASSERT_EQ(result.artists.size(), 2);
        EXPECT_EQ(result.artists.at(0).stage, u"A");
        EXPECT_EQ(result.artists.at(1).stage, u"B");
    }
}

// Rows need not be as wide as the header. Columns a short row does not reach behave like blank
// cells and take their defaults; cells beyond the last header have no key and are dropped.
TEST(PlanningRows, ShortAndLongRows)
{
    const ImportedArtists result = mapped(cells({u"Artiste", u"Sc\u00e8ne", u"Notes"}),
        {cells({u"Nova"}), cells({u"Iris", u"Club", u"n", u"Notes", u"extra"})});
    ASSERT_EQ(result.artists.size(), 2);
    EXPECT_EQ(result.artists.at(0).stage, u"MAIN STAGE");
    EXPECT_EQ(result.artists.at(1).notes, u"n");
}

// The header is judged before the rows, so an empty header with no rows reports the missing column
// and not the lack of rows. With a usable header, having no rows and having only skipped rows are
// the same error.
TEST(PlanningRows, Failures)
{
    const struct
    {
        QStringList header;
        QList<QStringList> rows;
        CSVImportError error;
        const char16_t *text;
    } cases[] = {
        {cells({u"Sc\u00e8ne", u"D\u00e9but concert", u"Notes"}), {cells({u"Main", u"20:00", u"x"})},
            CSVImportError::missingArtistColumn,
            u"Aucune colonne Artiste / Artist n\u2019a \u00e9t\u00e9 trouv\u00e9e."},
        // Keys are compared whole, never by containment.
        {cells({u"Artiste principal"}), {cells({u"Nova"})}, CSVImportError::missingArtistColumn,
            u"Aucune colonne Artiste / Artist n\u2019a \u00e9t\u00e9 trouv\u00e9e."},
        {{}, {}, CSVImportError::missingArtistColumn,
            u"Aucune colonne Artiste / Artist n\u2019a \u00e9t\u00e9 trouv\u00e9e."},
        {cells({u"Artiste"}), {}, CSVImportError::noValidRows,
            u"Aucune ligne artiste exploitable n\u2019a \u00e9t\u00e9 trouv\u00e9e."},
        {cells({u"Artiste"}), {cells({u"Artiste"}), cells({u"Samedi"}), cells({u""})}, CSVImportError::noValidRows,
            u"Aucune ligne artiste exploitable n\u2019a \u00e9t\u00e9 trouv\u00e9e."},
    };
    for (const auto &c : cases) {
        const CSVImportResult result = makeArtistsFromRows(c.header, c.rows);
        // Checking the error value as well as its text keeps two errors from being confused if
        // their messages ever become alike.
        EXPECT_TRUE(result.failedWith(c.error)) << s(c.header.join(u'|'));
        EXPECT_EQ(result.errorDescription(), q(c.text));
    }
    // The table above covers only errors found in the header and rows. These two concern the file
    // itself, so their messages are checked directly.
    EXPECT_EQ(description(CSVImportError::unreadableFile), u"Le fichier CSV n\u2019a pas pu \u00eatre lu.");
    EXPECT_EQ(description(CSVImportError::emptyFile), u"Le fichier CSV est vide.");
}
