// The festivals file read straight from its text against the document path
// (QJsonDocument then the record decoders): the same records, or a refusal
// that leaves the text to the document path.

#include "ModelSamples.h"

#include "model/FestivalProject.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace scenovo;

namespace {

// The reference answer. The isArray() check is needed because array() on a document holding an
// object returns an empty array, which would read as a valid empty list.
std::optional<QList<FestivalProject>> throughDocument(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return festivalProjectsFromJson(document.array());
}

// QJsonObject keeps its keys sorted, so the same records in the same format give the same bytes
// and texts can be compared directly.
QByteArray encoded(const QList<FestivalProject> &projects, QJsonDocument::JsonFormat format = QJsonDocument::Compact)
{
    return QJsonDocument(toJson(projects)).toJson(format);
}

// An artist with the required keys alone. NAME in capitals occurs once, and replace() is
// case-sensitive, so a case can swap the value without touching the "name" key.
const QByteArray kArtist = R"({"backupInput":"SDI","balance":"—","contentReceived":false,"festivalCameras":true,)"
                           R"("frameRate":"50 Hz","getIn":"—","id":"5B9F5C1E-7A77-4F1C-9E7B-1D2C3A4B5C6D",)"
                           R"("imag":false,"lineCheck":"—","loadIn":"—","mediaServer":"","name":"NAME","notes":"",)"
                           R"("primaryInput":"HDMI","resolution":"1080p","showEnd":"22:00","showStart":"21:00",)"
                           R"("stage":"MAIN","status":"PRÊT"})";

const QByteArray kFestival = R"([{"artists":[ARTIST],"createdAt":786000000.5,)"
                             R"("id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","profile":{"date":786585600,)"
                             R"("days":[{"date":786585600,"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3302",)"
                             R"("name":"Jour 1"}],"id":"3F2504E0-4F89-41D3-9A0C-0305E82C3303","location":"Lyon",)"
                             R"("name":"Fest","selectedDayID":"3F2504E0-4F89-41D3-9A0C-0305E82C3302"}}])";

// Works on a copy of the template. ARTIST in capitals is the slot; the "artists" key differs in
// case and stays.
QByteArray festivalText(const QByteArray &artist = kArtist)
{
    return QByteArray(kFestival).replace("ARTIST", artist);
}

// Every change applies to the artist's text unless `whole` is set.
struct Case
{
    const char *what;
    QByteArray from;
    QByteArray to;
    // Whether the document path is expected to return records. In the table this is true wherever
    // directTakes is, since the direct reader may give a text up but may not accept more than the
    // document path.
    bool documentTakes;
    bool directTakes;
    // Needed for changes outside the artist, such as to the profile, the creation date or the
    // outer list.
    bool whole = false;
};

// Takes the place of the artist's empty "notes" entry, so it starts by repeating that required
// key. It ends without a comma because the one after the replaced entry is still there.
const QByteArray kOptionals = R"("notes":"","fibre":true,"fibreType":"LC","customVideoItems":["a","b"],)"
                              R"("customSignalItems":[],"documents":[{"addedAt":786543210.125,)"
                              R"("id":"9C1D0E6B-2F43-4C8A-8E0B-4A3F6B7C8D9E","kind":"VIDÉO","originalName":"a.mov",)"
                              R"("storedFilename":"b.mov","department":"audio"}],"imagSpec":{"backupInput":"SDI",)"
                              R"("frameRate":"50 Hz","notes":"n","primaryInput":"HDMI","resolution":"4K"},)"
                              R"("festivalDayID":"3F2504E0-4F89-41D3-9A0C-0305E82C3302","riderReceived":false)";

} // namespace

TEST(FestivalTextRead, SameRecordsAsTheDocumentPathOrLeavesTheTextToIt)
{
    // The two flags sort the rows into three groups. True, true: both paths read the same records.
    // True, false: QJsonDocument copes but the direct reader leaves the text to it, as with a
    // repeated or escaped key. False, false: neither returns records, whether the JSON itself is
    // broken, as with a trailing comma, or a record rule fails, as with an unknown status.
    const Case cases[] = {
        {"as written", "", "", true, true},
        {"escapes", "NAME", R"(A\"B\\C\/D\n\t\u00e9\ud83c\udfb8\u0000)", true, true},
        {"UTF-8 text", "NAME", "Célia — 🎸", true, true},
        {"optional fields present", R"("notes":"")", kOptionals, true, true},
        {"optional null", R"("notes":"")", R"("nameColor":null,"documents":null,"notes":"")", true, true},
        {"unknown key", R"("notes":"")", R"("later":{"a":[1,-2.5e3,{"b":null}],"c":"\u00e9"},"notes":"")", true, true},
        {"numbers", "786000000.5", "7.860000005E8", true, true, true},
        {"minus zero", "786000000.5", "-0", true, true, true},
        {"empty festivals", festivalText(), "[]", true, true, true},
        {"white space", "[{", " \n\t[ \r\n{ ", true, true, true},
        {"number out of range", "786000000.5", "1e400", false, false, true},
        {"leading zero", "786000000.5", "0786", false, false, true},
        {"number with a bare point", "786000000.5", "786000000.", true, false, true},
        {"repeated key", R"("notes":"")", R"("notes":"","notes":"second")", true, false},
        {"lone surrogate", "NAME", R"(\ud800)", true, false},
        {"unknown escape", "NAME", R"(\x)", true, false},
        {"raw control character", "NAME", "a\x01", true, false},
        {"escaped key", R"("name":)", R"("n\u0061me":)", true, false},
        {"byte order mark", R"([{"artists")", "\xEF\xBB\xBF[{\"artists\"", true, false, true},
        {"invalid UTF-8", "NAME", "\xC0\xAF", false, false},
        {"required null", R"("stage":"MAIN")", R"("stage":null)", false, false},
        {"required missing", R"("stage":"MAIN",)", "", false, false},
        {"wrong type", R"("imag":false)", R"("imag":"no")", false, false},
        {"not a UUID", "5B9F5C1E-7A77-4F1C-9E7B-1D2C3A4B5C6D", "{5B9F5C1E-7A77-4F1C-9E7B-1D2C3A4B5C6D}", false, false},
        {"unknown status", "PRÊT", "FINI", false, false},
        {"unknown document kind", R"("notes":"")", QByteArray(kOptionals).replace("VIDÉO", "FILM"), false, false},
        {"spec without a key", R"("notes":"")", QByteArray(kOptionals).replace(R"("notes":"n",)", ""), false, false},
        {"list entry not a text", R"("notes":"")", QByteArray(kOptionals).replace(R"(["a","b"])", R"(["a",1])"), false,
            false},
        {"bad profile", R"("location":"Lyon")", R"("location":7)", false, false, true},
        {"trailing comma", R"("status":"PRÊT")", R"("status":"PRÊT",)", false, false},
        {"text after the list", "}}]", "}}] x", false, false, true},
        {"not a list", R"([{"artists")", R"({"artists")", false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Artist changes are made before the artist goes into the festival, because replace()
        // changes every match. In the full text "name": occurs three times, in the artist, the day
        // and the profile; in the artist's text it occurs once.
        const QByteArray text
            = c.whole ? festivalText().replace(c.from, c.to) : festivalText(QByteArray(kArtist).replace(c.from, c.to));
        // A pattern that no longer matches would leave the valid text in place and test nothing.
        // The first row has an empty pattern on purpose and is exempt.
        ASSERT_TRUE(c.from.isEmpty() || text != festivalText()) << "the change did not apply";

        const std::optional<QList<FestivalProject>> document = throughDocument(text);
        const std::optional<QList<FestivalProject>> direct = readFestivalProjectsDirectly(text);
        // Both outcomes are asserted before anything is dereferenced: a direct result then implies
        // a document result, so *document below holds a value.
        ASSERT_EQ(document.has_value(), c.documentTakes);
        ASSERT_EQ(direct.has_value(), c.directTakes);
        if (direct) {
            EXPECT_EQ(*direct, *document);
            // Equal records must also serialise alike, which checks the fields through toJson and
            // not just through their equality operator.
            EXPECT_EQ(encoded(*direct), encoded(*document));
        }
        // The public reader gives the document path's answer in every case.
        QString reason;
        // Where the direct reader gives a text up, this call must still succeed if the document
        // path can read it. When both fail it must supply a reason, and that reason starts at the
        // outer list, "projects".
        const std::optional<QList<FestivalProject>> either = festivalProjectsFromJsonText(text, &reason);
        ASSERT_EQ(either.has_value(), c.documentTakes);
        if (either)
            EXPECT_EQ(encoded(*either), encoded(*document));
        else
            EXPECT_TRUE(reason.startsWith(QStringLiteral("projects"))) << qPrintable(reason);
    }
}

TEST(FestivalTextRead, SavedFilesReadBackToTheSameBytes)
{
    QFile fixture(QStringLiteral(SCENOVO_MODEL_FIXTURES "/festival-projects.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray fixtureBytes = fixture.readAll();

    QList<FestivalProject> full {test::fullProject(3), test::fullProject(40)};
    // Quotes, a backslash, a slash, a tab, a line break and non-ASCII letters make the writer
    // produce escapes that the direct reader then has to undo.
    full.last().artists.first().name = QStringLiteral("Zoë \"Ω\" \\ / \t\n");
    const struct
    {
        const char *what;
        QByteArray text;
        QJsonDocument::JsonFormat format;
        // Set for texts made here by encoded(). Only these are expected back byte for byte; for
        // the fixture the two readers are compared with each other, not with the file's own
        // layout.
        bool writtenByQt;
    } files[] = {
        {"fixture", fixtureBytes, QJsonDocument::Indented, false},
        {"every field, indented", encoded(full, QJsonDocument::Indented), QJsonDocument::Indented, true},
        {"every field, compact", encoded(full), QJsonDocument::Compact, true},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.what);
        const std::optional<QList<FestivalProject>> direct = readFestivalProjectsDirectly(file.text);
        const std::optional<QList<FestivalProject>> document = throughDocument(file.text);
        ASSERT_TRUE(direct);
        ASSERT_TRUE(document);
        EXPECT_EQ(*direct, *document);
        EXPECT_EQ(encoded(*direct, file.format), encoded(*document, file.format));
        if (file.writtenByQt) {
            // Closes the circle: text to records to the same text, so reading and saving without
            // an edit leaves these bytes unchanged.
            EXPECT_EQ(encoded(*direct, file.format), file.text);
        }
    }
}

TEST(FestivalTextRead, LongListsKeepEveryRecordInOrder)
{
    // Past two of the reader's chunks of 4,096 records, and one more.
    FestivalProject project = test::fullProject(0);
    // 2 × 4096 + 1 is 8193 artists: two full chunks and a third with a single record, so both
    // chunk borders and a nearly empty last chunk are crossed.
    for (int i = 0; i < 2 * 4096 + 1; ++i) {
        Artist artist;
        artist.id = QUuid::createUuid();
        // Start times run from 0:00 to 23:00 and then repeat, so they are not in ascending order
        // over the list. Sorting by time would move records, and the running number in the name
        // would show it.
        artist.showStart = QStringLiteral("%1:00").arg(i % 24);
        artist.name = QString::number(i);
        project.artists.append(artist);
    }
    const QByteArray text = encoded({project});
    const std::optional<QList<FestivalProject>> direct = readFestivalProjectsDirectly(text);
    ASSERT_TRUE(direct);
    ASSERT_EQ(direct->size(), 1);
    // Checked before the full comparison, so that a lost or doubled record is reported as a wrong
    // count.
    ASSERT_EQ(direct->first().artists.size(), project.artists.size());
    // Lists compare element by element, so this covers the order as well as the contents.
    EXPECT_EQ(direct->first(), project);
}
