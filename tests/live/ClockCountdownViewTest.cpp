/*
 * Drives a ClockCountdownView without showing it: a test hands it a next artist and a flag for any
 * artists at all, passes a fixed moment to refresh, then finds child widgets by object name and
 * reads their text, visibility and colour. The moments are local times under a Paris system zone.
 * Colours come from the fixture's store, and a change there has to reach the labels with no
 * refresh in between.
 */
#include "support/MainWindowFixture.h"

#include "live/ClockCountdownView.h"
#include "support/LiveTimeZone.h"

#include <QLabel>

using namespace scenovo;

namespace {

class ClockCountdownViewTest : public test::MainWindowFixture
{
protected:
    // Gives null when no child has that object name. Most callers dereference the result at once,
    // so the names used here must match those the view sets.
    QLabel *label(const char *name) const { return view->findChild<QLabel *>(QString::fromLatin1(name)); }
    bool shown(const char *name) const
    {
        auto *widget = view->findChild<QWidget *>(QString::fromLatin1(name));
        // The view stays unshown, so isVisible would be false for each child. isVisibleTo tells
        // whether the widget would appear if the view did.
        return widget && widget->isVisibleTo(view.get());
    }
    QColor textColor(const char *name) const { return label(name)->palette().color(QPalette::WindowText); }

    static Artist artist(const char *name, const char *start, const char *end)
    {
        Artist a;
        a.id = QUuid::createUuid();
        a.name = QString::fromUtf8(name);
        a.showStart = QString::fromUtf8(start);
        a.showEnd = QString::fromUtf8(end);
        return a;
    }

    // The day is a Saturday, which the French date text further down relies on.
    static QDateTime at(int hour, int minute, int second, int msec = 0)
    {
        return QDateTime(QDate(2024, 7, 20), QTime(hour, minute, second, msec), Qt::LocalTime);
    }

    // Declared before the view, so the zone is in force while the view is built and outlives it.
    test::ScopedTimeZone zone {"Europe/Paris"};
    std::unique_ptr<ClockCountdownView> view = std::make_unique<ClockCountdownView>(colors.get());
};

} // namespace

TEST_F(ClockCountdownViewTest, NextShowBlockShowsStoredTimesAndTheCountdown)
{
    struct Case
    {
        const char *start;
        const char *end;
        QDateTime now;
        const char *countdown;
    };
    // From 20:15:30.400 to 21:00 is 44 min 29.6 s, and the fraction is dropped: 00:44:29. At 23:50
    // a 00:30 start is the coming morning, 40 minutes away. "7:5" reads as 07:05, while "9h00"
    // does not read and gives dashes.
    const Case cases[] = {
        {"21:00", "22:30", at(20, 15, 30, 400), "00:44:29"},
        {"21:00", "22:30", at(21, 0, 0), "00:00:00"},
        {"—", "—", at(20, 0, 0), "--:--:--"},
        {"9h00", "10:00", at(8, 0, 0), "--:--:--"},
        {"7:5", "8:00", at(7, 0, 0), "00:05:00"},
        {"00:30", "01:30", at(23, 50, 0), "00:40:00"},
    };
    view->setHasAnyArtists(true);
    for (const Case &c : cases) {
        // One view serves all cases, so each also checks that the texts of the case before are
        // replaced. Start and end are shown as typed even when they do not read as times.
        view->setNextArtist(artist("Nova", c.start, c.end));
        view->refresh(c.now);
        EXPECT_TRUE(shown("nextShowBlock")) << c.start;
        EXPECT_EQ(label("nextShowTitle")->text(), QStringLiteral("PROCHAIN SHOW · Nova"));
        EXPECT_EQ(label("startValue")->text(), QString::fromUtf8(c.start));
        EXPECT_EQ(label("endValue")->text(), QString::fromUtf8(c.end));
        EXPECT_EQ(label("countdownValue")->text().toStdString(), c.countdown) << c.start;
    }
}

TEST_F(ClockCountdownViewTest, ImportedNamesAndTimesShowAsStoredNotAsMarkup)
{
    // Text a planning import can carry: a label would read it as rich text.
    view->setNextArtist(artist("<b>Nova</b>", "<i>21:00</i>", "<img src=\"x\">"));
    view->refresh(at(20, 0, 0));
    struct Case
    {
        const char *label;
        const char *text;
    };
    const Case cases[] = {
        {"nextShowTitle", "PROCHAIN SHOW · <b>Nova</b>"},
        {"startValue", "<i>21:00</i>"},
        {"endValue", "<img src=\"x\">"},
    };
    for (const Case &c : cases) {
        QLabel *shownLabel = label(c.label);
        ASSERT_NE(shownLabel, nullptr) << c.label;
        EXPECT_EQ(shownLabel->text(), QString::fromUtf8(c.text)) << c.label;
        // text() returns the source string in either format, so the format has to be checked too.
        EXPECT_EQ(shownLabel->textFormat(), Qt::PlainText) << c.label;
    }
    // Drawn character for character: the markup takes its room.
    QLabel *start = label("startValue");
    // As rich text "<i>21:00</i>" would need room for five characters. As plain text it needs room
    // for all twelve.
    EXPECT_GE(start->sizeHint().width(), QFontMetrics(start->font()).horizontalAdvance(start->text()));
}

TEST_F(ClockCountdownViewTest, ClockAndFrenchDate)
{
    view->refresh(at(20, 15, 30));
    EXPECT_TRUE(shown("clock"));
    EXPECT_EQ(label("date")->text(), QStringLiteral("samedi 20 juillet 2024"));
    // Minutes and seconds alone are compared, which leaves the form of the hour open.
    EXPECT_TRUE(label("clock")->text().contains(QStringLiteral("15:30"))) << label("clock")->text().toStdString();
    // Each refresh shows its own time: nothing is counted between them.
    view->refresh(at(21, 2, 3));
    EXPECT_TRUE(label("clock")->text().contains(QStringLiteral("02:03"))) << label("clock")->text().toStdString();

    view->setShowClock(false);
    view->refresh(at(20, 15, 31));
    EXPECT_FALSE(shown("clock"));
    EXPECT_FALSE(shown("date"));
}

TEST_F(ClockCountdownViewTest, MessagesWithoutANextShow)
{
    view->setNextArtist(std::nullopt);
    view->setHasAnyArtists(true);
    view->refresh(at(20, 0, 0));
    EXPECT_TRUE(shown("noShowMessage"));
    EXPECT_FALSE(shown("nextShowBlock"));
    EXPECT_EQ(label("noShowMessage")->text(), QStringLiteral("AUCUN SHOW À VENIR AUJOURD’HUI"));

    // With no next artist the flag picks the message: true means shows exist but none is ahead,
    // false means there is no planning yet.
    view->setHasAnyArtists(false);
    view->refresh(at(20, 0, 1));
    EXPECT_TRUE(shown("noPlanningMessage"));
    EXPECT_FALSE(shown("noShowMessage"));
    EXPECT_EQ(label("noPlanningTitle")->text(), QStringLiteral("AUCUN PLANNING POUR LE MOMENT"));
    EXPECT_EQ(
        label("noPlanningHint")->text(), QStringLiteral("Créez un festival puis importez ou ajoutez vos artistes"));
}

TEST_F(ClockCountdownViewTest, ShowColoursFollowTheStore)
{
    view->setNextArtist(artist("Nova", "21:00", "22:00"));
    view->refresh(at(20, 0, 0));
    EXPECT_EQ(textColor("startValue"), QColor(0x1F, 0x94, 0xFF));
    EXPECT_EQ(textColor("endValue"), QColor(0xFF, 0x47, 0x52));
    EXPECT_EQ(textColor("countdownValue"), QColor(0xFF, 0x9E, 0x2E));

    // A text that is no colour draws in the primary text colour, at once.
    colors->setCountdownHex(QStringLiteral("blue"));
    // QColor itself would accept "blue" as a colour name, so the view or its store must be
    // stricter than QColor here.
    EXPECT_EQ(textColor("countdownValue"), view->palette().color(QPalette::WindowText));
    colors->setStartHex(QStringLiteral("#00FF00"));
    EXPECT_EQ(textColor("startValue"), QColor(0, 255, 0));
}
