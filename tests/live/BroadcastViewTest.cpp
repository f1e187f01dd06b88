/*
 * Drives the broadcast view over a store holding one festival, then reads back its texts,
 * visibility, colours and painted pixels. Data goes from a test into the store through the
 * fixture's helpers, and from there to the view. Some tests then call refresh() with an explicit
 * time, which decides the show on stage; others make no such call, because a store or colour
 * change alone must update the view. Visibility is asked relative to the view, so the answer does
 * not depend on a window being on screen.
 */
#include "support/MainWindowFixture.h"

#include "live/BroadcastView.h"
#include "live/LineLimitedLabel.h"
#include "live/LiveArtistColumn.h"
#include "live/LiveLogoView.h"
#include "live/TimeRangeRow.h"
#include "support/LiveTimeZone.h"
#include "ui/KVXPalette.h"
#include "ui/ShrinkingLabel.h"
#include "ui/TextStyles.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLocale>

using namespace scenovo;

namespace {

// Encodes a plain red picture in memory. A different size gives different bytes, which the decode
// count test uses to make a changed logo.
QByteArray pngBytes(QSize size = QSize(60, 20))
{
    QImage image(size, QImage::Format_ARGB32);
    // A QImage built from a size alone has undefined pixels, so it has to be filled before saving.
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every time falls on Saturday 20 July 2024 and is local, so it depends on the fixture's time
// zone.
QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2024, 7, 20), QTime(hour, minute), Qt::LocalTime);
}

class BroadcastViewTest : public test::MainWindowFixture
{
protected:
    // The festival is in the store before the view is built. The lambda reads the member each time
    // it is called, so the view's own clock stays at the fixture's 20:30 and not at the real time.
    BroadcastViewTest()
    {
        project = festival(QStringLiteral("Les Nuits"), QStringLiteral("Lyon"));
        setFestivals({project});
        view = std::make_unique<BroadcastView>(stores, nullptr, [this] { return now; });
        view->resize(1280, 860);
    }

    // Appends to the first project and writes the whole list back. The returned copy has the same
    // id as the stored artist, which is how editArtist finds it again. Start and end are free
    // text, so a test can pass something that is no time.
    Artist addArtist(const char *name, const char *start, const char *end)
    {
        Artist artist;
        artist.id = QUuid::createUuid();
        artist.name = QString::fromUtf8(name);
        artist.showStart = QString::fromUtf8(start);
        artist.showEnd = QString::fromUtf8(end);
        artist.mediaServer = QStringLiteral("Resolume");
        artist.resolution = QStringLiteral("1920x1080");
        artist.frameRate = QStringLiteral("50 Hz");
        artist.primaryInput = QStringLiteral("HDMI");
        artist.backupInput = QStringLiteral("SDI");
        QList<FestivalProject> projects = store->projects();
        projects.first().artists.append(artist);
        store->setProjects(projects);
        return artist;
    }

    // Changing a returned artist does nothing to the store until it is passed here. The stored
    // artist with the same id is replaced; with an unknown id the list is written back unchanged.
    void editArtist(const Artist &artist)
    {
        QList<FestivalProject> projects = store->projects();
        for (Artist &stored : projects.first().artists) {
            if (stored.id == artist.id)
                stored = artist;
        }
        store->setProjects(projects);
    }

    // Applies the change to a copy of the current profile and stores the result, so fields the
    // callback leaves alone keep their earlier values.
    void editProfile(const std::function<void(FestivalProfile &)> &change)
    {
        FestivalProfile profile = store->currentProject().profile;
        change(profile);
        store->updateCurrentProfile(profile);
    }

    LiveArtistColumn *column() const { return view->artistColumn(); }

    // Declared before the time below because members are initialised in this order, and at()
    // builds local times.
    test::ScopedTimeZone zone {"Europe/Paris"};
    QDateTime now = at(20, 30);
    FestivalProject project;
    // Declared last so that it is destroyed first, while the time its callback reads still exists.
    std::unique_ptr<BroadcastView> view;
};

} // namespace

TEST_F(BroadcastViewTest, TheBodyFollowsTheShowsAtEachTime)
{
    // A festival without artists has its own message, distinct from the one used below when
    // artists exist but none is to be shown.
    EXPECT_EQ(view->shownBody(), view->noPlanningMessage());

    addArtist("Aurora", "20:00", "21:00");
    addArtist("Boreal", "21:30", "22:30");
    struct Case
    {
        QDateTime now;
        const char *badge;
        QColor color;
        const char *shown;
        const char *following; // nullptr: no following section
    };
    // 20:30 lies within Aurora's show. 21:10 lies in the gap, so Boreal moves up to the main place
    // and nobody follows. 22:00 lies within Boreal's show.
    const Case cases[] = {
        {at(20, 30), "LIVE ON STAGE", KVXPalette::accentRed(), "Aurora", "Boreal"},
        {at(21, 10), "NEXT", KVXPalette::accentBlue(), "Boreal", nullptr},
        {at(22, 0), "LIVE ON STAGE", KVXPalette::accentRed(), "Boreal", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString());
        view->refresh(c.now);
        // The body is the widget that contains the column, not the column itself.
        ASSERT_EQ(view->shownBody(), column()->parentWidget());
        EXPECT_EQ(column()->badge()->text(), QString::fromLatin1(c.badge));
        EXPECT_EQ(view->badge().color, c.color);
        EXPECT_EQ(column()->badge()->palette().color(QPalette::WindowText), c.color);
        EXPECT_EQ(column()->name()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(column()->followingSection()->isVisibleTo(view.get()), c.following != nullptr);
        if (c.following) {
            EXPECT_EQ(column()->followingName()->text(), QString::fromUtf8(c.following));
        }
    }

    // All over today: the message, and no clock.
    view->refresh(at(23, 0));
    EXPECT_EQ(view->shownBody(), view->noShowMessage());
    // The badge falls back to NEXT even when no show is left.
    EXPECT_EQ(view->badge().text, QStringLiteral("NEXT"));

    // Another stage chosen: these artists are not shown, but the festival has some.
    editProfile([](FestivalProfile &profile) { profile.selectedStage = QStringLiteral("CLUB"); });
    // Aurora would be on stage at this time, so only the stage choice can explain the message.
    view->refresh(at(20, 30));
    EXPECT_EQ(view->shownBody(), view->noShowMessage());
}

TEST_F(BroadcastViewTest, TheIdentityIsTheLogoElseACustomNameElseNothing)
{
    struct Case
    {
        const char *label;
        bool useLogo;
        std::optional<QByteArray> logo;
        const char *name;
        bool logoShown;
        bool nameShown;
    };
    // A logo that is switched off or cannot be used gives way to the name. The huge picture is a
    // PPM header for 60000 x 60000, or 3.6 billion pixels, followed by only 64 bytes. The name of
    // a fresh festival does not count as custom, so like an empty name it shows nothing.
    const Case cases[] = {
        {"a valid logo", true, pngBytes(), "Les Nuits", true, false},
        {"bytes that are no image", true, QByteArray("not an image"), "Les Nuits", false, true},
        {"a logo switched off", false, pngBytes(), "Les Nuits", false, true},
        {"a header claiming a huge picture", true, QByteArray("P6\n60000 60000\n255\n") + QByteArray(64, 'x'),
            "Les Nuits", false, true},
        {"a fresh festival's name", false, std::nullopt, "NOUVEAU FESTIVAL", false, false},
        {"no name", true, std::nullopt, "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Each row sets all three fields, so nothing carries over from the row before.
        editProfile([&](FestivalProfile &profile) {
            profile.useFestivalLogo = c.useLogo;
            profile.logoData = c.logo;
            profile.name = QString::fromUtf8(c.name);
        });
        EXPECT_EQ(view->festivalLogo()->isVisibleTo(view.get()), c.logoShown);
        EXPECT_EQ(view->nameBlock()->isVisibleTo(view.get()), c.nameShown);
        if (c.nameShown) {
            EXPECT_EQ(view->festivalName()->text(), QString::fromUtf8(c.name));
            // The place comes from the festival made in the fixture's constructor.
            EXPECT_EQ(view->festivalLocation()->text(), QStringLiteral("Lyon"));
        }
    }

    editProfile([](FestivalProfile &profile) {
        profile.useOperatorLogo = true;
        profile.operatorLogoData = pngBytes();
    });
    EXPECT_TRUE(view->operatorLogo()->isShowingLogo());
    // The logo stays switched on, so it disappears only because the bytes, which start like a PNG,
    // cannot be decoded.
    editProfile([](FestivalProfile &profile) { profile.operatorLogoData = QByteArray("\x89PNG broken"); });
    EXPECT_FALSE(view->operatorLogo()->isShowingLogo());
}

TEST_F(BroadcastViewTest, TicksChangeTextsInPlaceAndDecodeLogosOncePerChange)
{
    addArtist("Aurora", "20:00", "21:00");
    addArtist("Boreal", "21:30", "22:30");
    editProfile([](FestivalProfile &profile) {
        profile.useFestivalLogo = true;
        profile.logoData = pngBytes();
    });
    view->refresh(at(20, 30));
    // Later counts are compared with this one, so decodes made while setting up do not matter.
    const int decodes = view->festivalLogo()->decodeCount();
    // Compares object pointers and their order, so a widget deleted and rebuilt during a tick
    // would show up even if it looked the same.
    const QList<QObject *> before = view->findChildren<QObject *>();
    for (int second = 1; second <= 3; ++second)
        view->refresh(at(20, 30).addSecs(second));
    EXPECT_EQ(view->findChildren<QObject *>(), before);
    EXPECT_EQ(view->festivalLogo()->decodeCount(), decodes);
    // Three ticks after 20:30:00 give 20:30:03. The hour is left out because its form depends on
    // the locale.
    EXPECT_TRUE(column()->clock()->text().contains(QStringLiteral("30:03"))) << column()->clock()->text().toStdString();

    editProfile([](FestivalProfile &profile) { profile.logoData = pngBytes(QSize(40, 40)); });
    // New logo bytes cost exactly one more decode.
    EXPECT_EQ(view->festivalLogo()->decodeCount(), decodes + 1);
    EXPECT_TRUE(view->festivalLogo()->isShowingLogo());
}

TEST_F(BroadcastViewTest, StoredTextsShowAsTheyAre)
{
    // The markup must appear literally, and the dash stands where an end time would be, without
    // being parsed or replaced.
    Artist artist = addArtist("<b>x</b>", "21:00", "—");
    artist.notes = QStringLiteral("un\ndeux\ntrois\nquatre");
    artist.resolution.clear();
    artist.frameRate.clear();
    artist.mediaServer = QStringLiteral("<i>m</i>");
    editArtist(artist);
    editProfile([](FestivalProfile &profile) { profile.name = QStringLiteral("<b>Nuits</b>"); });
    view->refresh(at(20, 30));

    EXPECT_EQ(column()->name()->text(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(column()->name()->textFormat(), Qt::PlainText);
    EXPECT_EQ(column()->mediaServerValue()->text(), QStringLiteral("<i>m</i>"));
    EXPECT_EQ(view->festivalName()->text(), QStringLiteral("<b>Nuits</b>"));
    EXPECT_EQ(view->festivalName()->textFormat(), Qt::PlainText);
    EXPECT_EQ(column()->times()->startText(), QStringLiteral("21:00"));
    EXPECT_EQ(column()->times()->endText(), QStringLiteral("—"));
    // With resolution and frame rate both empty, only the separator between them remains.
    EXPECT_EQ(column()->signalValue()->text(), QStringLiteral(" · "));
    EXPECT_EQ(column()->inputValue()->text(), QStringLiteral("HDMI / SDI"));

    ASSERT_TRUE(column()->notes()->isVisibleTo(view.get()));
    // The notes have four lines and the label stops at three, so "quatre" is dropped.
    EXPECT_EQ(column()->notes()->linesAt(900), QStringList({"un", "deux", "trois"}));
    artist.notes.clear();
    editArtist(artist);
    // The store change alone hides the empty notes, without a refresh.
    EXPECT_FALSE(column()->notes()->isVisibleTo(view.get()));
}

TEST_F(BroadcastViewTest, ShowColoursRecolourTheTimesAtOnce)
{
    addArtist("Aurora", "20:00", "21:00");
    addArtist("Boreal", "21:30", "22:30");
    view->refresh(at(20, 30));
    // These are the colours in force before any hex value is set.
    EXPECT_EQ(column()->times()->startColor(), QColor(0x1F, 0x94, 0xFF));
    EXPECT_EQ(column()->followingTimes()->endColor(), QColor(0xFF, 0x47, 0x52));

    // No refresh follows, so the rows of both the current and the following artist have to react
    // to the colour change itself.
    colors->setStartHex(QStringLiteral("#00FF00"));
    EXPECT_EQ(column()->times()->startColor(), QColor(0, 255, 0));
    EXPECT_EQ(column()->followingTimes()->startColor(), QColor(0, 255, 0));
    // Not six digits: the primary text colour.
    colors->setEndHex(QStringLiteral("#12"));
    EXPECT_EQ(column()->times()->endColor(), primaryTextColor(column()->times()));
}

TEST_F(BroadcastViewTest, TheDateStaysFrenchUnderAnEnglishLocale)
{
    addArtist("Aurora", "20:00", "21:00");
    // Holds the default locale of this moment, to be put back below.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    view->refresh(at(20, 30));
    const QString date = column()->date()->text();
    const QString clock = column()->clock()->text();
    // The default locale is shared by the whole process, so it is restored once both texts are
    // copied, before the checks.
    QLocale::setDefault(previous);
    EXPECT_EQ(date, QStringLiteral("samedi 20 juillet 2024"));
    // The clock does follow the locale; this also proves the English locale was in force while the
    // date stayed French.
    EXPECT_TRUE(clock.contains(QStringLiteral("PM"))) << clock.toStdString();
}

TEST_F(BroadcastViewTest, TheBackgroundTintFollowsTheBadgeAndStaysCentredOnResize)
{
    addArtist("Aurora", "20:00", "21:00");
    view->show();
    struct Case
    {
        const char *name;
        QDateTime now;
        QSize size;
        bool red;
    };
    // 19:30 comes before Aurora's start, so the badge says NEXT and the tint is blue. Sizes both
    // grow and shrink, so a tint left centred on an earlier size would show.
    const Case cases[] = {
        {"on air", at(20, 30), QSize(1280, 860), true},
        {"between shows", at(19, 30), QSize(1280, 860), false},
        {"larger, still between shows", at(19, 30), QSize(1600, 1000), false},
        {"smaller, on air again", at(20, 45), QSize(1150, 700), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view->resize(c.size);
        view->refresh(c.now);
        const QImage shot = view->grab().toImage();
        // The sample points assume one image pixel per unit of the requested size; a scaled
        // display or an enforced minimum size would move them.
        ASSERT_EQ(shot.size(), c.size);
        // Above the header's middle and below the body: bare background, as
        // far from the centre one way as the other, so tinted alike.
        const QColor top = shot.pixelColor(c.size.width() / 2, 12);
        // Rows count from 0, so row 12 mirrors row height - 1 - 12: at height 860 that is row 847.
        const QColor bottom = shot.pixelColor(c.size.width() / 2, c.size.height() - 13);
        // A difference of up to 2 per channel is allowed between the mirrored points.
        EXPECT_NEAR(top.red(), bottom.red(), 2);
        EXPECT_NEAR(top.green(), bottom.green(), 2);
        EXPECT_NEAR(top.blue(), bottom.blue(), 2);
        // Red while a show runs, blue otherwise.
        if (c.red)
            EXPECT_GT(top.red(), top.blue() + 8) << top.name().toStdString();
        else
            EXPECT_GT(top.blue(), top.red() + 8) << top.name().toStdString();
    }
}
