/*
 * Drives the main window's parts with synthetic clicks, drops and clock ticks, and checks what
 * reaches the store, the settings and the notification hub. The header tests put a festival in the
 * store, build a header on it and read the profile back after a drop. The root view tests open the
 * whole window, dismiss the welcome sheet and follow the first-run tour from the recorded setting,
 * through a delayed hub signal, to the overlay in Mission Control. Stores, settings and the
 * temporary folder come from the shared fixture, so views are built after the state they should
 * start from.
 */
#include "support/MainWindowFixture.h"

#include "support/DataFileFaults.h"

#include "festivals/ProjectChooserView.h"
#include "live/ClockCountdownView.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/HeaderView.h"
#include "mainwindow/MissionControlView.h"
#include "mainwindow/TourOverlay.h"
#include "ui/DepartmentTabs.h"
#include "ui/FestivalWorkspaceBar.h"
#include "ui/KVXPalette.h"
#include "ui/LogoDropZone.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace scenovo;

namespace {

// Encodes a 40 x 20 image of one colour in memory. Different colours give different PNG bytes,
// which lets a test tell which image ended up in the profile.
QByteArray imageBytes(const char *format, const QColor &color = Qt::red)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Writes the bytes unchanged and returns the full path. The file is flushed and closed when the
// local QFile goes out of scope, so the caller can drop it straight away.
QString writeFile(const test::TempStoreFolder &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Delivers a drop of `urls` on `widget`; returns whether it was accepted.
bool drop(QWidget *widget, const QList<QUrl> &urls)
{
    // The events hold a pointer to this object and do not copy it, so it has to live until both
    // have been delivered.
    QMimeData mime;
    mime.setUrls(urls);
    const QPointF centre = QRectF(widget->rect()).center();
    // The enter event must come first: Qt hands a drop to the widget that accepted the preceding
    // enter, so a zone that refuses drops never sees the second event.
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDropEvent dropEvent(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Starts as refused, so a true result can come only from the widget accepting the drop.
    dropEvent.ignore();
    QCoreApplication::sendEvent(widget, &dropEvent);
    return dropEvent.isAccepted();
}

} // namespace

// ---- department tabs ----

TEST(DepartmentTabsTest, BuildsTheTabsOfTheSwitchedOnModules)
{
    // The four flags stand for audio, light, rigging and sfx in that order. Video has no flag and
    // is present even with all of them off.
    struct Case
    {
        DepartmentModules modules;
        QStringList keys;
    };
    // The keys keep the fixed order video, audio, light, rigging, sfx, whichever modules are on:
    // switching on the first and last flags gives video, audio, sfx.
    const Case cases[] = {
        {{}, {"video"}},
        {{true, false, false, true}, {"video", "audio", "sfx"}},
        {{false, true, true, false}, {"video", "light", "rigging"}},
        {{true, true, true, true}, {"video", "audio", "light", "rigging", "sfx"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(departmentTabKeys(departmentTabs(c.modules)), c.keys);

    // Compares whole tabs, so a changed title, icon name or colour fails here although the key
    // lists above would still match.
    const QList<DepartmentTab> all = departmentTabs({true, true, true, true});
    const QList<DepartmentTab> expected = {
        {"video", "VIDÉO", "video.fill", KVXPalette::accentBlue()},
        {"audio", "AUDIO", "waveform", KVXPalette::accentOrange()},
        {"light", "LIGHT", "lightbulb.fill", KVXPalette::accentCyan()},
        {"rigging", "RIGGING", "link", KVXPalette::accentGreen()},
        {"sfx", "SFX", "sparkles", KVXPalette::accentRed()},
    };
    EXPECT_EQ(all, expected);
}

// The bar reports a repair through selectionRequested. It asks for one only when the set of keys
// changes and the new set lacks the current selection.
TEST(DepartmentTabsTest, TabBarRepairsASelectionItsNewKeysLack)
{
    DepartmentTabBar bar;
    QSignalSpy requests(&bar, &DepartmentTabBar::selectionRequested);
    // Selecting before the tabs exist is allowed; the button is marked once setTabs() has built
    // it.
    bar.setSelection(QStringLiteral("audio"));
    bar.setTabs(departmentTabs({true, true, false, false}));
    EXPECT_EQ(requests.count(), 0);
    EXPECT_TRUE(bar.buttonForKey(QStringLiteral("audio"))->property("selected").toBool());

    // Light selected, rigging switched on: the selection stays.
    bar.setSelection(QStringLiteral("light"));
    bar.setTabs(departmentTabs({true, true, true, false}));
    EXPECT_EQ(requests.count(), 0);

    // Audio selected and switched off: back to the first tab.
    bar.setSelection(QStringLiteral("audio"));
    bar.setTabs(departmentTabs({false, true, true, false}));
    ASSERT_EQ(requests.count(), 1);
    // Taking the entry out empties the spy, so the zero count at the end of the test covers just
    // the last setTabs() call.
    EXPECT_EQ(requests.takeFirst().first().toString(), QStringLiteral("video"));

    // The same keys again change nothing, whatever the selection.
    bar.setSelection(QStringLiteral("gone"));
    bar.setTabs(departmentTabs({false, true, true, false}));
    EXPECT_EQ(requests.count(), 0);
}

// The first setTabs() call is the exception to the repair rule: an unknown key is kept, no request
// goes out and no button is marked.
TEST(DepartmentTabsTest, TabBarLeavesAnUnknownSelectionWhenFirstShown)
{
    DepartmentTabBar bar;
    QSignalSpy requests(&bar, &DepartmentTabBar::selectionRequested);
    bar.setSelection(QStringLiteral("gone"));
    bar.setTabs(departmentTabs({true, false, false, false}));
    EXPECT_EQ(requests.count(), 0);
    EXPECT_EQ(bar.selection(), QStringLiteral("gone"));
    for (const QString &key : {QStringLiteral("video"), QStringLiteral("audio")})
        EXPECT_FALSE(bar.buttonForKey(key)->property("selected").toBool()) << key.toStdString();

    // A click asks for its key, also for the selected tab.
    bar.setSelection(QStringLiteral("video"));
    // Video is already selected here, yet its click must still send a request, so two clicks give
    // two entries in click order.
    bar.buttonForKey(QStringLiteral("video"))->click();
    bar.buttonForKey(QStringLiteral("audio"))->click();
    ASSERT_EQ(requests.count(), 2);
    EXPECT_EQ(requests.at(0).first().toString(), QStringLiteral("video"));
    EXPECT_EQ(requests.at(1).first().toString(), QStringLiteral("audio"));
}

// ---- workspace bar ----

TEST(FestivalWorkspaceBarTest, ButtonsOpenTheirWindows)
{
    QStringList opened;
    // The bar opens nothing itself; it passes a window identifier to this callback. The list is
    // declared first because the callback holds a reference to it.
    FestivalWorkspaceBar bar([&opened](const QString &identifier) { opened.append(identifier); });
    EXPECT_TRUE(bar.festivalsButton()->text().endsWith(QStringLiteral("Festivals")));
    EXPECT_TRUE(bar.riderAssistantButton()->text().endsWith(QStringLiteral("Rider Assistant")));
    bar.festivalsButton()->click();
    bar.riderAssistantButton()->click();
    EXPECT_EQ(opened, QStringList({"festivals", "rider-assistant"}));
}

// ---- header ----

class HeaderViewTest : public test::MainWindowFixture
{
protected:
    // The header works on the fixture's store through a plain pointer, so a test must let go of it
    // before the fixture is torn down. Each press of the live button adds one to the counter.
    std::unique_ptr<HeaderView> makeHeader()
    {
        return std::make_unique<HeaderView>(store.get(), colors.get(), [this] { ++broadcastOpenings; });
    }
    // Returns a copy, so a value taken before a drop stays as it was and can be compared with the
    // profile afterwards.
    FestivalProfile profile() const { return store->currentProject().profile; }

    int broadcastOpenings = 0;
};

// A logo needs both its switch and bytes that decode as an image. Both zones get the same input,
// so each case checks the two sides of the header for the same rule.
TEST_F(HeaderViewTest, ShowsALogoOnlyWhenSwitchedOnAndDecodable)
{
    struct Case
    {
        const char *label;
        std::optional<QByteArray> bytes;
        bool show;
        bool expectLogo;
    };
    const Case cases[] = {
        {"on, no bytes", std::nullopt, true, false},
        {"on, not an image", QByteArray("not an image"), true, false},
        {"off, valid image", imageBytes("PNG"), false, false},
        {"on, valid image", imageBytes("PNG"), true, true},
    };
    for (const Case &c : cases) {
        FestivalProject project = festival(QStringLiteral("F"));
        project.profile.logoData = c.bytes;
        project.profile.useFestivalLogo = c.show;
        project.profile.operatorLogoData = c.bytes;
        project.profile.useOperatorLogo = c.show;
        setFestivals({project});
        // Built anew for each case, after the store is filled, so the result comes from
        // construction and not from an update of an earlier header.
        auto header = makeHeader();
        EXPECT_EQ(header->festivalLogoZone()->isShowingLogo(), c.expectLogo) << c.label;
        EXPECT_EQ(header->operatorLogoZone()->isShowingLogo(), c.expectLogo) << c.label;
        // Accepting drops is the exact opposite of showing a logo: bytes that are hidden or cannot
        // be decoded leave the zone open for a new file.
        EXPECT_EQ(header->festivalLogoZone()->acceptDrops(), !c.expectLogo) << c.label;
    }
}

TEST_F(HeaderViewTest, DroppedImageIsStoredByteForByte)
{
    setFestivals({festival(QStringLiteral("F"))});
    auto header = makeHeader();
    // JPEG is lossy, so decoding and saving the image again would be likely to change the bytes.
    // Comparing with the original array shows that the file content itself is stored.
    const QByteArray jpeg = imageBytes("JPEG");
    const QString first = writeFile(folder, QStringLiteral("logo.jpg"), jpeg);
    const QString second = writeFile(folder, QStringLiteral("other.png"), imageBytes("PNG", Qt::blue));
    const QString third = writeFile(folder, QStringLiteral("notes.txt"), "text");

    // Of several dropped files the first one is used. The second is a valid image in another
    // format, so taking it by mistake would show up in the stored bytes.
    EXPECT_TRUE(drop(header->operatorLogoZone(),
        {QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl::fromLocalFile(third)}));
    EXPECT_EQ(profile().operatorLogoData, std::optional(jpeg));
    EXPECT_TRUE(profile().useOperatorLogo);
    // The drop on the operator zone must leave the festival logo empty; the two zones write
    // separate fields.
    EXPECT_FALSE(profile().logoData.has_value());
    EXPECT_TRUE(header->operatorLogoZone()->isShowingLogo());
    EXPECT_FALSE(header->logoImportError().has_value());

    // The zone now shows the logo and takes no drop.
    EXPECT_FALSE(drop(header->operatorLogoZone(), {QUrl::fromLocalFile(second)}));
    EXPECT_EQ(profile().operatorLogoData, std::optional(jpeg));
}

TEST_F(HeaderViewTest, DropReplacesAnImageThatIsSwitchedOff)
{
    FestivalProject project = festival(QStringLiteral("F"));
    project.profile.operatorLogoData = imageBytes("PNG");
    project.profile.useOperatorLogo = false;
    setFestivals({project});
    auto header = makeHeader();
    // The rest of the test depends on this: stored bytes with the switch off count as no logo, so
    // the zone still takes a drop.
    ASSERT_FALSE(header->operatorLogoZone()->isShowingLogo());
    const QByteArray replacement = imageBytes("PNG", Qt::green);
    EXPECT_TRUE(drop(
        header->operatorLogoZone(), {QUrl::fromLocalFile(writeFile(folder, QStringLiteral("new.png"), replacement))}));
    EXPECT_EQ(profile().operatorLogoData, std::optional(replacement));
    // The drop also turns the switch on. Without that the new bytes would be stored but stay
    // hidden, like the old ones.
    EXPECT_TRUE(profile().useOperatorLogo);
}

// A local file that cannot become a logo is still an accepted drop. The failure is told through
// the message and the alert, and the profile must come out equal to the copy taken before.
TEST_F(HeaderViewTest, UnusableFileRaisesTheAlertAndKeepsTheProfile)
{
    setFestivals({festival(QStringLiteral("F"))});
    auto header = makeHeader();
    const FestivalProfile before = profile();
    const QString notImage = writeFile(folder, QStringLiteral("rider.pdf"), "%PDF-1.4 not an image");
    const QString missing = folder.filePath(QStringLiteral("missing.png"));
    // Neither waited on nor read: a pipe would block, a device never ends.
    const QString pipe = folder.filePath(QStringLiteral("pipe.png"));
    ASSERT_TRUE(test::makeHostileEntry(pipe, test::HostileEntry::namedPipe));
    const QString device = folder.filePath(QStringLiteral("zero.png"));
    ASSERT_TRUE(test::makeHostileEntry(device, test::HostileEntry::linkToDevice));
    for (const QString &path : {notImage, missing, pipe, device}) {
        {
            // Limited to the drop by its own block, so the time spent on the checks and on closing
            // the alert does not count.
            test::HangGuard guard("a dropped logo");
            EXPECT_TRUE(drop(header->festivalLogoZone(), {QUrl::fromLocalFile(path)})) << path.toStdString();
        }
        EXPECT_EQ(
            header->logoImportError(), std::optional(QStringLiteral("Ce fichier n'a pas pu être utilisé comme logo.")));
        EXPECT_EQ(profile(), before);
        // Looked up by object name among the header's children. The assertion guards the calls on
        // the pointer below.
        auto *alert = header->findChild<QMessageBox *>(QStringLiteral("logoImportAlert"));
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->windowTitle(), QStringLiteral("Import du logo impossible"));
        EXPECT_EQ(alert->text(), QStringLiteral("Ce fichier n'a pas pu être utilisé comme logo."));
        // OK clears the message.
        alert->buttons().first()->click();
        EXPECT_FALSE(header->logoImportError().has_value());
    }
}

// Unlike an unreadable local file, a remote address is refused outright: the drop is not accepted,
// no message is set and no alert appears.
TEST_F(HeaderViewTest, DroppedRemoteAddressIsIgnored)
{
    setFestivals({festival(QStringLiteral("F"))});
    auto header = makeHeader();
    const FestivalProfile before = profile();
    // The third case puts a usable local image second, so a header that searched the list for the
    // first local file would fail. The last case is a drop without any address.
    const QList<QList<QUrl>> drops = {
        {QUrl(QStringLiteral("https://example.org/logo.png"))},
        {QUrl(QStringLiteral("smb://server/share/logo.png"))},
        // Only the first item counts, and it is not a local file.
        {QUrl(QStringLiteral("http://example.org/a.png")),
            QUrl::fromLocalFile(writeFile(folder, QStringLiteral("b.png"), imageBytes("PNG")))},
        {},
    };
    for (const QList<QUrl> &urls : drops) {
        EXPECT_FALSE(drop(header->festivalLogoZone(), urls));
        EXPECT_FALSE(header->logoImportError().has_value());
        EXPECT_EQ(profile(), before);
    }
    EXPECT_EQ(header->findChild<QMessageBox *>(), nullptr);
}

// The header is refreshed with the clock, so decoding in refresh() or while painting would repeat
// the work at each tick. The zone's counter shows that it is tied to changed bytes.
TEST_F(HeaderViewTest, LogosAreDecodedOncePerBytesNotPerTick)
{
    FestivalProject project = festival(QStringLiteral("F"));
    project.profile.logoData = imageBytes("PNG");
    project.profile.useFestivalLogo = true;
    setFestivals({project});
    auto header = makeHeader();
    LogoDropZone *zone = header->festivalLogoZone();
    const int afterBuild = zone->decodeCount();
    EXPECT_EQ(afterBuild, 1);

    QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 30; ++second) {
        header->refresh(now.addSecs(second));
        // Painting into a pixmap makes a decode inside the paint code count as well, without
        // showing the window.
        header->grab();
    }
    EXPECT_EQ(zone->decodeCount(), afterBuild);

    // New bytes are decoded once, then cached again.
    FestivalProfile changed = profile();
    changed.logoData = imageBytes("PNG", Qt::yellow);
    // The change goes through the store, as an edit elsewhere in the window would. Five refreshes
    // then add a single decode, from 1 to 2.
    store->updateCurrentProfile(changed);
    for (int second = 0; second < 5; ++second)
        header->refresh(now.addSecs(second));
    EXPECT_EQ(zone->decodeCount(), afterBuild + 1);
    EXPECT_TRUE(zone->isShowingLogo());
}

TEST_F(HeaderViewTest, LiveButtonOpensBroadcastAndClockKnowsIfTheFestivalHasArtists)
{
    FestivalProject project = festival(QStringLiteral("F"));
    Artist other;
    other.id = QUuid::createUuid();
    other.name = QStringLiteral("Elsewhere");
    // The clock must report artists for the festival as a whole; a check restricted to the
    // selected day would answer false here.
    other.festivalDayID = QUuid::createUuid(); // another day than the selected one
    project.artists.append(other);
    setFestivals({project});
    auto header = makeHeader();
    header->refresh(QDateTime::currentDateTime());
    EXPECT_TRUE(header->clock()->hasAnyArtists());
    EXPECT_EQ(header->liveButton()->toolTip(), QStringLiteral("Ouvrir la fenêtre LIVE / ON AIR"));
    header->liveButton()->click();
    EXPECT_EQ(broadcastOpenings, 1);

    // The same header stays in use while the store changes under it, so the refresh has to read
    // the new festival and drop the earlier answer.
    setFestivals({festival(QStringLiteral("Empty"))});
    header->refresh(QDateTime::currentDateTime());
    EXPECT_FALSE(header->clock()->hasAnyArtists());
}

TEST_F(HeaderViewTest, ClockColumnTakesTheOfferedWidthUpToItsMaximumAndStaysCentred)
{
    FestivalProject project = festival(QStringLiteral("F"));
    setFestivals({project});
    auto header = makeHeader();
    struct Case
    {
        int headerWidth;
        int clockWidth;
    };
    // 28 points of margin and 320 of padding on each side.
    const Case cases[] = {{1380, 684}, {1200, 504}, {1500, 700}, {2000, 700}};
    header->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.headerWidth);
        header->resize(c.headerWidth, 190);
        // Lets the pending layout work run, so that the clock has its new geometry before it is
        // measured.
        QCoreApplication::processEvents();
        EXPECT_EQ(header->clock()->width(), c.clockWidth);
        // The clock's own position is relative to its parent widget, so it is mapped to the header
        // before the centres are compared. One pixel is allowed for integer rounding.
        const QRect inHeader(header->clock()->mapTo(header.get(), QPoint(0, 0)), header->clock()->size());
        EXPECT_NEAR(inHeader.center().x(), header->width() / 2, 1);
    }
}

// ---- main window root and the first-run tour ----

class ContentViewTest : public test::MainWindowFixture
{
protected:
    // Shows a root view and waits for its welcome sheet.
    std::unique_ptr<ContentView> openMainWindow()
    {
        auto view = std::make_unique<ContentView>(stores);
        view->resize(1380, 820);
        view->show();
        // ASSERT_TRUE returns without a value, which a function returning a pointer does not
        // allow, hence the lambda. A timeout is recorded as a failure but does not stop this
        // helper, so the tests check projectChooser() again before using it.
        [&] { ASSERT_TRUE(QTest::qWaitFor([&] { return view->projectChooser() != nullptr; }, 2000)); }();
        return view;
    }
};

TEST_F(ContentViewTest, FirstDismissalRecordsTheTourAtOnceAndStartsItLater)
{
    setFestivals({festival(QStringLiteral("F"))});
    // Attached before the window opens, so a tour signal sent too early would be counted too.
    QSignalSpy tours(hub.get(), &NotificationHub::startTour);
    auto view = openMainWindow();
    ASSERT_TRUE(view->projectChooser());
    EXPECT_TRUE(view->isShowingProjectChooser());
    EXPECT_TRUE(view->projectChooser()->isVisible());
    EXPECT_FALSE(settings->contains(QString::fromLatin1(kHasSeenTourKey)));

    QElapsedTimer elapsed;
    // Started before the click, so the measured time cannot come out shorter than the delay that
    // the click begins.
    elapsed.start();
    view->projectChooser()->closeButton()->click();
    EXPECT_FALSE(view->isShowingProjectChooser());
    EXPECT_TRUE(settings->boolValue(QString::fromLatin1(kHasSeenTourKey)));
    // Written through to the user defaults, not only held in memory.
    EXPECT_TRUE(Settings().boolValue(QString::fromLatin1(kHasSeenTourKey)));
    // The setting is already written while the signal is still to come: a window closed during the
    // delay would not offer the tour again.
    EXPECT_EQ(tours.count(), 0);

    ASSERT_TRUE(tours.wait(3000));
    // The 5 ms leave room for a timer that fires slightly early or a rounded clock reading.
    EXPECT_GE(elapsed.elapsed(), ContentView::kTourDelayMsecs - 5);
    EXPECT_EQ(tours.count(), 1);
    // Mission Control heard it and shows the tour over the window.
    EXPECT_TRUE(view->missionControl()->isShowingTour());
    EXPECT_NE(view->missionControl()->tourOverlay(), nullptr);
}

TEST_F(ContentViewTest, LaterLaunchesShowTheSheetButNoTour)
{
    // Has to be set before the window is dismissed, since that is when a first run is told from a
    // later one.
    settings->setValue(QString::fromLatin1(kHasSeenTourKey), true);
    QSignalSpy tours(hub.get(), &NotificationHub::startTour);
    auto view = openMainWindow();
    ASSERT_TRUE(view->projectChooser());
    EXPECT_TRUE(view->projectChooser()->isVisible());
    view->projectChooser()->closeButton()->click();
    // The absence of a signal can be shown only by waiting past the moment it would come, so this
    // runs the event loop for twice the delay.
    QTest::qWait(ContentView::kTourDelayMsecs * 2);
    EXPECT_EQ(tours.count(), 0);
    EXPECT_FALSE(view->missionControl()->isShowingTour());
}

// Picking a row must do everything the close button does, recording the tour and starting it
// later, besides selecting the festival.
TEST_F(ContentViewTest, ChoosingAFestivalCountsAsDismissal)
{
    const FestivalProject first = festival(QStringLiteral("Premier"));
    const FestivalProject second = festival(QStringLiteral("Second"));
    setFestivals({first, second});
    QSignalSpy tours(hub.get(), &NotificationHub::startTour);
    auto view = openMainWindow();
    ASSERT_TRUE(view->projectChooser());
    ASSERT_EQ(view->projectChooser()->festivalRows().size(), 2);
    // Picks the second row, so the check on the selected project cannot pass merely because the
    // first festival was selected from the start.
    view->projectChooser()->festivalRows().at(1)->click();
    EXPECT_EQ(store->selectedProjectID(), second.id);
    EXPECT_TRUE(settings->boolValue(QString::fromLatin1(kHasSeenTourKey)));
    EXPECT_TRUE(tours.wait(3000));
    // The sheet is not shown again by this window.
    QTest::qWait(50);
    EXPECT_EQ(view->projectChooser(), nullptr);
}
