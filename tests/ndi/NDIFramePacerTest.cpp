#include "ndi/NDIFramePacer.h"

#include <gtest/gtest.h>

namespace scenovo {
namespace {

constexpr qint64 period60 = 16'666'666;

TEST(NDIFramePacer, DeadlinesStayOnTheGridDespiteLateTicks)
{
    NDIFramePacer pacer(period60, 1'000);
    EXPECT_EQ(pacer.nextDeadlineNs(), 1'000 + period60);
    EXPECT_FALSE(pacer.takeFrame(1'000 + period60 - 1));
    // Late by 0.4 ms: the next deadline does not move with the lateness.
    EXPECT_TRUE(pacer.takeFrame(1'000 + period60 + 400'000));
    EXPECT_EQ(pacer.nextDeadlineNs(), 1'000 + 2 * period60);
    // Exactly on time.
    EXPECT_TRUE(pacer.takeFrame(1'000 + 2 * period60));
    EXPECT_EQ(pacer.nextDeadlineNs(), 1'000 + 3 * period60);
}

TEST(NDIFramePacer, MissedFramesAreSkippedNotQueued)
{
    NDIFramePacer pacer(20'000'000, 0);
    // A tick 3.5 periods in sends one frame and aims at the 4th grid point.
    EXPECT_TRUE(pacer.takeFrame(70'000'000));
    EXPECT_EQ(pacer.nextDeadlineNs(), 80'000'000);
    EXPECT_FALSE(pacer.takeFrame(70'000'001));
    EXPECT_FALSE(pacer.takeFrame(79'999'999));
}

TEST(NDIFramePacer, WaitIsRoundedUpToWholeMilliseconds)
{
    NDIFramePacer pacer(period60, 0);
    EXPECT_EQ(pacer.waitMs(0), 17);
    EXPECT_EQ(pacer.waitMs(period60 - 1'000'000), 1);
    EXPECT_EQ(pacer.waitMs(period60 - 1), 1);
    EXPECT_EQ(pacer.waitMs(period60), 0);
    EXPECT_EQ(pacer.waitMs(period60 + 5'000'000), 0);
    NDIFramePacer fifty(20'000'000, 0);
    EXPECT_EQ(fifty.waitMs(0), 20);
    EXPECT_EQ(fifty.waitMs(1), 20);
}

} // namespace
} // namespace scenovo
