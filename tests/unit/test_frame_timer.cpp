#include "frame_timer.h"
#include "game_state.h"
#include "win32.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using FrameTimer = GameStateTest;

TEST_F(FrameTimer, OneAndZeroAroundTheFirstFrame)
{
    EXPECT_EQ(gDt, 1.0f);
    EXPECT_EQ(gRawDt, 1.0f);
    AdvanceFrameTime(0);
    EXPECT_EQ(gDt, 0.0f);
    EXPECT_EQ(gRawDt, 0.0f);
    EXPECT_EQ(gFpsFrames, 0);
}

TEST_F(FrameTimer, FrameTable)
{
    struct Frame {
        uint32_t nowMs;
        float timeScale;
        float dt, rawDt;
        int fpsFrames;
    } frames[] = {
        {0, 1.0f, 0.0f, 0.0f, 0},                   // first frame: the clock base
        {500, 1.0f, 0.06666667f, 0.5f, 1},          // a long frame is capped
        {1000, 0.01f, 0.005f, 0.5f, 2},             // the same while paused
        {1000, 1.0f, 0.0f, 0.0f, 2},                // same millisecond: no sample
        {1016, 1.0f, 0.016f, 0.016f, 3},            // an ordinary frame
        {0xFFFFFFF0u, 1.0f, 0.06666667f, 4294966.0f, 4}, // a stall of 49 days
        {5, 1.0f, 0.021f, 0.021f, 5},               // the 32-bit wrap: an ordinary frame
    };
    for (const Frame& f : frames) {
        gTimeScale = f.timeScale;
        AdvanceFrameTime(f.nowMs);
        EXPECT_FLOAT_EQ(gDt, f.dt) << f.nowMs;
        EXPECT_FLOAT_EQ(gRawDt, f.rawDt) << f.nowMs;
        EXPECT_EQ(gFpsFrames, f.fpsFrames) << f.nowMs;
    }
}

TEST_F(FrameTimer, AverageOver61Frames)
{
    AdvanceFrameTime(0);
    for (int i = 1; i <= 61; i++)
        AdvanceFrameTime((uint32_t)(i * 20));
    EXPECT_EQ(gFpsFrames, 0);
    EXPECT_NEAR(gFps, 50.0f, 0.01f);
}

TEST_F(FrameTimer, PlatformClockStartsAtZeroAndFollowsTheCounter)
{
    SetFakePerformanceCounter(123456000); // microseconds
    EXPECT_EQ(ElapsedMilliseconds(), 0u);
    SetFakePerformanceCounter(123456000 + 2500);
    EXPECT_EQ(ElapsedMilliseconds(), 2u);
    SetFakePerformanceCounter(123456000 + 1000000);
    UpdateFrameTime();
    EXPECT_FLOAT_EQ(gRawDt, 1.0f);
    SetFakePerformanceCounter(-1);
}
