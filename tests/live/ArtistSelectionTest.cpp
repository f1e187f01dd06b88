/*
 * Checks how an artist is chosen from the stored selection text, the artist on stage and the next
 * one, using a festival of three artists. ensureArtistSelection is judged by the id it returns for
 * writing, where no value means the selection stays as it is; displayedArtist is judged by the
 * artist it yields. Both follow one order: an artist matching the text, then the one on stage,
 * then the next, then the first in the list. Expectations refer to list positions, so reordering
 * the fixture's artists changes them.
 */
#include "live/ArtistSelection.h"

#include "platform/UuidText.h"

#include <gtest/gtest.h>

using namespace scenovo;

namespace {

// Each call makes a new random id, so artists are told apart by id and not by name.
Artist named(const char *name, const std::optional<QUuid> &day = std::nullopt)
{
    Artist artist;
    artist.id = QUuid::createUuid();
    artist.name = QString::fromUtf8(name);
    artist.festivalDayID = day;
    return artist;
}

// Turns a missing artist into a text that no fixture artist uses, so results compare and print as
// plain strings.
QString nameOf(const std::optional<Artist> &artist)
{
    return artist ? artist->name : QStringLiteral("<none>");
}

// A festival of three artists; the last plays another day.
class ArtistSelectionTest : public ::testing::Test
{
protected:
    ArtistSelectionTest()
    {
        festival.id = QUuid::createUuid();
        // The day id is random and no festival day is added to match it.
        festival.artists = {named("First"), named("OnStage"), named("OtherDay", QUuid::createUuid())};
    }

    // Ids differ on every run, so the tests refer to artists by index.
    QString textOf(int index) const { return uuidText(festival.artists.at(index).id); }
    const Artist &artist(int index) const { return festival.artists.at(index); }

    FestivalProject festival;
};

} // namespace

TEST_F(ArtistSelectionTest, AnUnresolvedSelectionIsFilledFromTheShowThenTheFirstArtist)
{
    struct Case
    {
        const char *label;
        QString selection;
        bool onStage;
        bool next;
        std::optional<int> written; // index of the artist written, none: nothing
    };
    // A valid uuid that matches no artist is treated like unreadable text: with nothing on stage
    // and no next artist, index 0 is written. An artist of another day still counts as a match, so
    // nothing is written even while a show is on.
    const Case cases[] = {
        {"empty, a show on", QString(), true, true, 1},
        {"empty, none running: the next", QString(), false, true, 2},
        {"empty, nothing left today: the first", QString(), false, false, 0},
        {"not a uuid", QStringLiteral("abc"), true, false, 1},
        {"an artist since deleted", uuidText(QUuid::createUuid()), false, false, 0},
        {"an artist of another day is kept", textOf(2), true, true, std::nullopt},
        {"lower-case text still names the artist", textOf(0).toLower(), true, true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The artist on stage is index 1, the next is index 2 and the last resort is index 0, so
        // the index written reveals which source was used.
        const std::optional<Artist> current = c.onStage ? std::optional(artist(1)) : std::nullopt;
        const std::optional<Artist> next = c.next ? std::optional(artist(2)) : std::nullopt;
        const std::optional<QUuid> written = ensureArtistSelection(festival, c.selection, current, next);
        if (c.written)
            EXPECT_EQ(written, artist(*c.written).id);
        else
            EXPECT_FALSE(written.has_value());
    }

    // With no artists there is no first one to fall back on.
    FestivalProject empty;
    EXPECT_FALSE(ensureArtistSelection(empty, QString(), std::nullopt, std::nullopt).has_value());
}

TEST_F(ArtistSelectionTest, TheSheetShowsTheSelectionElseTheShowElseTheFirst)
{
    const std::optional<Artist> onStage = artist(1);
    const std::optional<Artist> next = artist(2);
    struct Case
    {
        QString selection;
        std::optional<Artist> current;
        std::optional<Artist> next;
        const char *shown;
    };
    // The first row shows the selection winning over a running show; the following rows remove one
    // source at a time until the first artist is left.
    const Case cases[] = {
        {textOf(2), onStage, next, "OtherDay"},
        {QStringLiteral("abc"), onStage, next, "OnStage"},
        {QStringLiteral("abc"), std::nullopt, next, "OtherDay"},
        {QString(), std::nullopt, std::nullopt, "First"},
        {uuidText(QUuid::createUuid()), std::nullopt, std::nullopt, "First"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nameOf(displayedArtist(festival, c.selection, c.current, c.next)), QString::fromUtf8(c.shown))
            << c.selection.toStdString();

    // selectedArtist only matches the text and has no fallback, unlike displayedArtist.
    EXPECT_EQ(nameOf(selectedArtist(festival, QStringLiteral("abc"))), QStringLiteral("<none>"));
    // The text is a valid id, but this festival has no artist to match it.
    EXPECT_FALSE(displayedArtist(FestivalProject(), textOf(0), std::nullopt, std::nullopt).has_value());
}
