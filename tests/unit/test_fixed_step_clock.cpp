/*
 * Checks a frame clock that, while KIPS_FRAME_STEP_MS holds a whole number of milliseconds from 1
 * to 1000, moves the performance counter on by one step in microseconds at each PlatformPaceFrame
 * instead of following real time. HoldFixedStepClockAt, or KIPS_FRAME_HOLD_AT at a reset, stops
 * the count at a frame, and -1 lifts the hold. The first pace that finds the clock standing still
 * prints one line. ResetFixedStepClock makes the variables be read anew, and the fixture clears
 * both variables and resets around every test.
 */
#include "fixed_step_clock.h"
#include "frame_timer.h"
#include "game_state.h"
#include "win32.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

class FixedStepClock : public GameStateTest {
protected:
    void SetUp() override { ResetFixedStepClock(); }
    void TearDown() override
    {
        unsetenv("KIPS_FRAME_STEP_MS");
        unsetenv("KIPS_FRAME_HOLD_AT");
        ResetFixedStepClock();
    }
    // With the clock on, the counter starts at 0 and rises by 16000 for each 16 ms step.
    static int64_t Counter()
    {
        LARGE_INTEGER count;
        QueryPerformanceCounter(&count);
        return count.QuadPart;
    }
};

TEST_F(FixedStepClock, OnlyAWholeStepFrom1To1000SwitchesItOn)
{
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"16", true}, {"1", true}, {"1000", true}, {"0", false},     {"1001", false},
                 {"-16", false}, {"16ms", false}, {"", false}, {"99999999999999999999", false}};
    // Trailing text, a sign, an empty value and a number past any 64-bit integer leave the clock
    // off, as do 0 and 1001, just outside the range.
    for (const auto& c : cases) {
        setenv("KIPS_FRAME_STEP_MS", c.value, 1);
        ResetFixedStepClock();
        EXPECT_EQ(FixedStepClockOn(), c.on) << '"' << c.value << '"';
    }
    unsetenv("KIPS_FRAME_STEP_MS");
    ResetFixedStepClock();
    EXPECT_FALSE(FixedStepClockOn());
}

TEST_F(FixedStepClock, EachPacedFrameAdvancesTheCounterByOneStepUntilHeld)
{
    setenv("KIPS_FRAME_STEP_MS", "16", 1);
    EXPECT_EQ(Counter(), 0);
    for (int frame = 1; frame <= 3; frame++) {
        PlatformPaceFrame(0);
        EXPECT_EQ(Counter(), frame * 16000);
        EXPECT_EQ(Counter(), frame * 16000) << "reading the counter does not advance it";
    }
    // From 3 frames, four more paces would reach 7; the hold stops the count at 5, and after -1 a
    // single pace gives 6.
    HoldFixedStepClockAt(5);
    for (int i = 0; i < 4; i++)
        PlatformPaceFrame(0);
    EXPECT_EQ(FixedStepFrames(), 5);
    EXPECT_EQ(Counter(), 5 * 16000);
    HoldFixedStepClockAt(-1);
    PlatformPaceFrame(0);
    EXPECT_EQ(Counter(), 6 * 16000);
}

TEST_F(FixedStepClock, OffTheCounterFollowsTheRealClock)
{
    int64_t before = Counter();
    PlatformPaceFrame(0);
    // A 20 ms sleep between the paces must show as at least 20000 ticks.
    usleep(20000);
    PlatformPaceFrame(0);
    EXPECT_EQ(FixedStepFrames(), 0);
    EXPECT_GE(Counter() - before, 20000) << "microseconds: at least the time slept";
}

// The program's callbacks learn from the frame timer that frames are held.
TEST_F(FixedStepClock, FramesAreHeldFromTheFrameTheClockStandsStillAt)
{
    setenv("KIPS_FRAME_STEP_MS", "16", 1);
    HoldFixedStepClockAt(2);
    testing::internal::CaptureStdout();
    // Checked before each pace, FramesHeld turns true once the count reaches the hold of 2. That
    // is one pace before FixedStepClockHeld, which waits for a pace that does not advance.
    const bool heldAfter[] = {false, false, true, true};
    for (bool held : heldAfter) {
        EXPECT_EQ(FramesHeld(), held) << FixedStepFrames() << " frames";
        PlatformPaceFrame(0);
    }
    HoldFixedStepClockAt(-1);
    EXPECT_FALSE(FramesHeld());
    unsetenv("KIPS_FRAME_STEP_MS");
    ResetFixedStepClock();
    HoldFixedStepClockAt(0);
    EXPECT_FALSE(FramesHeld()) << "without the fixed step nothing holds";
    testing::internal::GetCapturedStdout();
}

TEST_F(FixedStepClock, AHoldIsAnnouncedOnceWhenTheClockFirstStandsStill)
{
    setenv("KIPS_FRAME_STEP_MS", "16", 1);
    HoldFixedStepClockAt(2);
    testing::internal::CaptureStdout();
    PlatformPaceFrame(0);
    PlatformPaceFrame(0);
    EXPECT_FALSE(FixedStepClockHeld());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "frame 2 is still to be drawn";
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; i++) {
        PlatformPaceFrame(0);
        EXPECT_TRUE(FixedStepClockHeld());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "frame clock: held at frame 2\n");
    // A new hold is announced again, also one the clock has passed already.
    HoldFixedStepClockAt(4);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 4; i++)
        PlatformPaceFrame(0);
    // A hold at 1, already behind the count of 4, is announced again as frame 4, so the line names
    // where the clock stands rather than the value asked for.
    HoldFixedStepClockAt(1);
    PlatformPaceFrame(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "frame clock: held at frame 4\nframe clock: held at frame 4\n");
    HoldFixedStepClockAt(-1);
    PlatformPaceFrame(0);
    EXPECT_FALSE(FixedStepClockHeld());
    EXPECT_EQ(FixedStepFrames(), 5);
}

TEST_F(FixedStepClock, TheHoldVariableHoldsFromTheStart)
{
    const struct {
        const char* hold;
        int64_t frames; // after ten paced frames
    } cases[] = {{"3", 3}, {"0", 0}, {"", 10}, {"3 frames", 10}, {"-3", 10}};
    for (const auto& c : cases) {
        setenv("KIPS_FRAME_STEP_MS", "16", 1);
        setenv("KIPS_FRAME_HOLD_AT", c.hold, 1);
        ResetFixedStepClock();
        testing::internal::CaptureStdout();
        for (int i = 0; i < 10; i++)
            PlatformPaceFrame(0);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(FixedStepFrames(), c.frames) << '"' << c.hold << '"';
    }
    // Without the fixed step the hold variable means nothing.
    unsetenv("KIPS_FRAME_STEP_MS");
    ResetFixedStepClock();
    PlatformPaceFrame(0);
    EXPECT_FALSE(FixedStepClockHeld());
}
