#include "live/SecondTicker.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace scenovo;

TEST(SecondTickerTest, DelayReachesTheNextSecondBoundary)
{
    struct Case
    {
        qint64 msecs;
        int expected;
    };
    const Case cases[] = {{1'000, 1000}, {1'001, 999}, {1'300, 700}, {1'999, 1}, {-1, 1}, {-999, 999}};
    for (const Case &c : cases) {
        EXPECT_EQ(SecondTicker::msecsToNextSecond(QDateTime::fromMSecsSinceEpoch(c.msecs, Qt::UTC)), c.expected)
            << c.msecs;
    }
}

// The time a tick carries is read from the clock when it fires, so a stalled
// event loop shows the true time at once instead of catching up tick by tick.
TEST(SecondTickerTest, EachTickReadsTheClock)
{
    QDateTime fake = QDateTime(QDate(2024, 7, 20), QTime(21, 0, 0, 995), Qt::UTC);
    SecondTicker ticker([&fake] { return fake; });
    QSignalSpy spy(&ticker, &SecondTicker::tick);
    ticker.start();
    // Meanwhile the wall clock jumps ahead, as after a long block.
    fake = QDateTime(QDate(2024, 7, 20), QTime(21, 0, 42, 3), Qt::UTC);
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_EQ(spy.first().first().toDateTime(), fake);
    EXPECT_TRUE(ticker.isActive());
    ticker.stop();
    EXPECT_FALSE(ticker.isActive());
}
