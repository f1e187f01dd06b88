/*
 * Drives the free functions that tie artist fields to the store and checks the outcome in the
 * store itself. A test passes the fixture's copy, a re-read copy or an artist the store never
 * held; stored() then fetches the kept artist by id. Writes do not touch the copy called first, so
 * it keeps its starting values while the store moves on. Cases that must change nothing compare
 * the undo depth and the number of projectsChanged signals. The last test covers the quarter-hour
 * list and the text shown for a menu value.
 */
#include "ArtistFixture.h"

#include "artist/ArtistBindings.h"
#include "artist/ArtistOptions.h"

#include <QSignalSpy>

namespace scenovo::test {
namespace {

class ArtistBindingsTest : public ArtistFixture
{
};

TEST_F(ArtistBindingsTest, TextWritesFollowTheirFieldKind)
{
    using OT = ArtistOptionalTextField;
    // A write and the check that follows it are kept apart so that the loop can seed the fields
    // before the write and re-read the artist after it.
    struct Case
    {
        const char *label;
        std::function<void()> write;
        std::function<void(const Artist &)> check;
    };
    // The outcome depends on the field's type. The name and the video notes are plain text, so
    // emptied they hold an empty text; contacts and the other notes are optional and go to none. A
    // contact of spaces and a tab counts as blank, yet " Ana " is stored with both spaces: the
    // text is tested for blankness but not trimmed.
    const QList<Case> cases = {
        {"blank contact clears it", [&] { writeOptionalText(*store, first, OT::videoContactPhone, "   \t"); },
            [](const Artist &a) { EXPECT_FALSE(a.videoContactPhone.has_value()); }},
        {"contact keeps its spaces", [&] { writeOptionalText(*store, first, OT::audioContactName, " Ana "); },
            [](const Artist &a) { EXPECT_EQ(a.audioContactName, std::optional<QString>(" Ana ")); }},
        {"video notes emptied stay text",
            [&] { writeDepartmentNotes(*store, first, QStringLiteral("video"), QString()); },
            [](const Artist &a) { EXPECT_EQ(a.notes, QString()); }},
        {"audio notes emptied are none",
            [&] { writeDepartmentNotes(*store, first, QStringLiteral("audio"), QString()); },
            [](const Artist &a) { EXPECT_FALSE(a.audioNotes.has_value()); }},
        {"name emptied is the empty text", [&] { writeText(*store, first, ArtistTextField::name, QString()); },
            [](const Artist &a) { EXPECT_EQ(a.name, QString()); }},
        {"unknown department key writes sfx notes",
            [&] { writeDepartmentNotes(*store, first, QStringLiteral("Audio"), QStringLiteral("pyro")); },
            [](const Artist &a) {
                // Keys are case-sensitive, so "Audio" is not "audio" and lands on the sfx notes.
                // The audio notes still hold the seeded "old", which shows that the write did not
                // reach them as well.
                EXPECT_EQ(a.sfxNotes, std::optional<QString>("pyro"));
                EXPECT_EQ(a.audioNotes, std::optional<QString>("old"));
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Fill every field first so that a write of none or "" shows.
        store->updateArtistStringField(first.id, ArtistTextField::notes, QStringLiteral("old"));
        store->updateArtistStringField(first.id, OT::audioNotes, QStringLiteral("old"));
        store->updateArtistStringField(first.id, OT::videoContactPhone, QStringLiteral("06"));
        c.write();
        c.check(stored(first.id));
    }
    // No case names the second artist, so comparing it whole catches a write that went to the
    // wrong artist.
    EXPECT_EQ(stored(second.id), second);
}

// The lookup matches lower-case keys exactly and falls back to sfx: "VIDEO" gives the sfx phone
// and the sfx notes. Video has no optional notes field because its notes live in the plain text
// field, hence the nullopt in its row.
TEST_F(ArtistBindingsTest, DepartmentFieldsAreChosenByExactKey)
{
    using OT = ArtistOptionalTextField;
    const QList<std::tuple<QString, OT, std::optional<OT>>> cases = {
        {"video", OT::videoContactPhone, std::nullopt},
        {"audio", OT::audioContactPhone, OT::audioNotes},
        {"light", OT::lightContactPhone, OT::lightNotes},
        {"rigging", OT::riggingContactPhone, OT::riggingNotes},
        {"sfx", OT::sfxContactPhone, OT::sfxNotes},
        {"VIDEO", OT::sfxContactPhone, OT::sfxNotes},
    };
    for (const auto &[key, phone, notes] : cases) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(departmentContactFields(key).phone, phone);
        EXPECT_EQ(departmentNotesField(key), notes);
    }
}

TEST_F(ArtistBindingsTest, AWriteToADeletedArtistChangesNothing)
{
    store->updateArtistStringField(first.id, ArtistTextField::name, QStringLiteral("Ana"));
    const QByteArray before = fileBytes();
    // fileBytes() returns an empty array when the file can't be opened, and two empty arrays would
    // compare equal at the end. The edit above gives the file content, and this line stops the
    // test if there is none.
    ASSERT_FALSE(before.isEmpty());
    const qsizetype depth = store->undoDepth();
    // This artist is never handed to the store, so its fresh id matches nothing there, as when an
    // artist is deleted while its sheet is still open.
    Artist gone = makeArtist(QStringLiteral("Gone"), QStringLiteral("CLUB"));
    QSignalSpy changes(store.get(), &FestivalStore::projectsChanged);

    writeText(*store, gone, ArtistTextField::name, QStringLiteral("x"));
    writeOptionalText(*store, gone, ArtistOptionalTextField::videoContactPhone, QStringLiteral("06"));
    writeSpec(*store, gone, ArtistSpecField::imagSpec, VideoOutputSpec());
    appendCustomItem(*store, gone, ArtistStringListField::customVideoItems, QStringLiteral("ÉCRAN LED"));
    chooseFibreType(*store, gone, QStringLiteral("Fibre"));

    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(store->undoDepth(), depth);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(ArtistBindingsTest, ReadsFallBackToTheFirstArtistThenToTheSheetCopy)
{
    // The values set here differ from those of the stored artist, so each expectation below tells
    // which of the two was read.
    Artist gone = makeArtist(QStringLiteral("Gone"), QStringLiteral("CLUB"));
    gone.videoContactName = QStringLiteral("Zoé");
    gone.nameColor = QStringLiteral("#FF0000");
    store->updateArtistStringField(first.id, ArtistOptionalTextField::videoContactName, QStringLiteral("Ana"));
    EXPECT_EQ(readText(*store, gone, ArtistTextField::name), first.name);
    EXPECT_EQ(readOptionalText(*store, gone, ArtistOptionalTextField::videoContactName), QStringLiteral("Ana"));

    // With no artist left, only plain text comes from the copy: the name reads "Gone". Optional
    // fields don't use it: the contact reads empty although the copy holds "Zoé", and the colour
    // is invalid although the copy holds "#FF0000".
    store->deleteArtists({first.id, second.id});
    EXPECT_EQ(readText(*store, gone, ArtistTextField::name), QStringLiteral("Gone"));
    EXPECT_EQ(readOptionalText(*store, gone, ArtistOptionalTextField::videoContactName), QString());
    EXPECT_FALSE(readNameColor(*store, gone).isValid());
    EXPECT_EQ(readSpec(*store, gone, ArtistSpecField::imagSpec), VideoOutputSpec());
}

TEST_F(ArtistBindingsTest, NameColourIsStoredAsUpperCaseHexAndReadBack)
{
    writeNameColor(*store, first, QColor(0x1f, 0xa0, 0xff));
    EXPECT_EQ(stored(first.id).nameColor, std::optional<QString>("#1FA0FF"));
    EXPECT_EQ(readNameColor(*store, first), QColor(0x1f, 0xa0, 0xff));

    // Too few digits, digits without a hash, no text and hashes alone must give an invalid colour,
    // not some default one, so that a caller can tell there is nothing to use.
    const QList<QString> unreadable = {"#12345", "1234567", "", "##"};
    for (const QString &text : unreadable) {
        store->updateArtistStringField(first.id, ArtistOptionalTextField::nameColor, text);
        EXPECT_FALSE(readNameColor(*store, first).isValid()) << text.toStdString();
    }
    // An invalid colour is the way to clear the field: it is stored as none, not as a text.
    writeNameColor(*store, first, QColor());
    EXPECT_FALSE(stored(first.id).nameColor.has_value());
}

// One choice sets two fields that must agree. A type sets the flag to true; choosing none clears
// the type but sets the flag to false, which differs from leaving it unset.
TEST_F(ArtistBindingsTest, FibreChoiceWritesTypeThenFlag)
{
    chooseFibreType(*store, first, QStringLiteral("Fibre OpticalCon - Multimode - Quad"));
    EXPECT_EQ(stored(first.id).fibreType, std::optional<QString>("Fibre OpticalCon - Multimode - Quad"));
    EXPECT_EQ(stored(first.id).fibre, std::optional<bool>(true));

    chooseFibreType(*store, first, std::nullopt);
    EXPECT_FALSE(stored(first.id).fibreType.has_value());
    EXPECT_EQ(stored(first.id).fibre, std::optional<bool>(false));
}

TEST_F(ArtistBindingsTest, SpecStartsFromTheDefaultRequestAndIsWrittenWhole)
{
    VideoOutputSpec spec = readSpec(*store, first, ArtistSpecField::imagSpec);
    EXPECT_EQ(spec.resolution, QStringLiteral("Non renseignée"));
    EXPECT_EQ(spec.frameRate, QStringLiteral("50 Hz"));
    spec.frameRate = QStringLiteral("25 Hz");
    writeSpec(*store, first, ArtistSpecField::imagSpec, spec);

    // Starting from a default spec and changing one member makes the comparison cover the
    // untouched members too: they must have been written with their defaults, not left out.
    VideoOutputSpec expected;
    expected.frameRate = QStringLiteral("25 Hz");
    EXPECT_EQ(stored(first.id).imagSpec, std::optional<VideoOutputSpec>(expected));
    EXPECT_FALSE(stored(first.id).ledUpstageSpec.has_value());
}

TEST_F(ArtistBindingsTest, OptionalFlagsTakeThreeStates)
{
    // False and none are distinct states. None comes last, after a stored false, so the clearing
    // is a visible change.
    const QList<std::optional<bool>> states = {true, false, std::nullopt};
    for (const auto &state : states) {
        writeOptionalFlag(*store, first, ArtistOptionalBoolField::ledUpstage, state);
        EXPECT_EQ(stored(first.id).ledUpstage, state);
        EXPECT_EQ(readOptionalFlag(*store, first, ArtistOptionalBoolField::ledUpstage), state);
    }
}

TEST_F(ArtistBindingsTest, CustomItemsAreEditedByPosition)
{
    using L = ArtistStringListField;
    appendCustomItem(*store, first, L::customVideoItems, QStringLiteral("ÉCRAN LED"));
    EXPECT_EQ(stored(first.id).customVideoItems, std::optional<QStringList>(QStringList {"ÉCRAN LED"}));
    EXPECT_FALSE(stored(first.id).customSignalItems.has_value());

    // The sheet copy is read again after each append, so it matches the list that the positions
    // below refer to. Equal texts are allowed, which is why an item is addressed by position and
    // not by its text.
    Artist sheet = stored(first.id);
    appendCustomItem(*store, sheet, L::customVideoItems, QStringLiteral("ÉCRAN LED"));
    sheet = stored(first.id);
    const QStringList items = *sheet.customVideoItems;
    ASSERT_EQ(items, QStringList({"ÉCRAN LED", "ÉCRAN LED"}));

    setCustomItemText(*store, sheet, L::customVideoItems, 1, items, QStringLiteral("LED côté jardin"));
    EXPECT_EQ(
        stored(first.id).customVideoItems, std::optional<QStringList>(QStringList {"ÉCRAN LED", "LED côté jardin"}));
    EXPECT_EQ(customItemText(*store, sheet, L::customVideoItems, 1, items), QStringLiteral("LED côté jardin"));

    // The list passed in still holds the old texts, but the result keeps the renamed item: the
    // edit applies to the stored list, from which position 0 is taken.
    removeCustomItem(*store, sheet, L::customVideoItems, 0, items);
    EXPECT_EQ(stored(first.id).customVideoItems, std::optional<QStringList>(QStringList {"LED côté jardin"}));

    // Out of range: nothing happens, nothing is written.
    const qsizetype depth = store->undoDepth();
    QSignalSpy changes(store.get(), &FestivalStore::projectsChanged);
    removeCustomItem(*store, sheet, L::customVideoItems, 3, items);
    setCustomItemText(*store, sheet, L::customVideoItems, -1, items, QStringLiteral("x"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(store->undoDepth(), depth);

    // Removing the last item leaves an empty list, not none, unlike the state before the first
    // append.
    removeCustomItem(*store, sheet, L::customVideoItems, 0, items);
    EXPECT_EQ(stored(first.id).customVideoItems, std::optional<QStringList>(QStringList()));
}

TEST(QuarterHourTimes, NinetySixTimesBuiltOnce)
{
    // Index i stands for i times 15 minutes, and 24 hours of four quarters give 96 entries. Index
    // 72 is 1080 minutes, so "18:00"; index 95 is 1425 minutes, so "23:45".
    const QStringList &times = quarterHourTimes();
    ASSERT_EQ(times.size(), 96);
    const QList<std::pair<int, const char *>> cases
        = {{0, "00:00"}, {1, "00:15"}, {4, "01:00"}, {72, "18:00"}, {95, "23:45"}};
    for (const auto &[index, text] : cases)
        EXPECT_EQ(times.at(index), QString::fromUtf8(text)) << index;
    // The same address on a second call shows that the list is shared and not rebuilt, so callers
    // may hold the reference.
    EXPECT_EQ(&quarterHourTimes(), &times);
    // The placeholder replaces an empty text only. "18:07" is not in the list of quarter hours and
    // is still shown as it stands.
    EXPECT_EQ(menuValueText(QString(), QStringLiteral("—")), QStringLiteral("—"));
    EXPECT_EQ(menuValueText(QStringLiteral("18:07"), QStringLiteral("—")), QStringLiteral("18:07"));
}

} // namespace
} // namespace scenovo::test
