// The you-win sparkles: placement from window pixels, record reuse, the
// shrinking count, the full table and the fade.
#include "frame_timer.h"
#include "game_state.h"
#include "sparkles.h"

#include <cmath>
#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using Sparkles = GameStateTest;

namespace {

// Backing store in the shape the spawn and update calls take: the record array plus a live count
// passed by pointer. It is value-initialised, so every record starts with zero life.
struct SparkleTable {
    MenuSparkle records[kMenuSparkles] = {};
    int32_t count = 0;
};

TEST_F(Sparkles, ClickPointBecomesTheOverlayCentre)
{
    SparkleTable s;
    // A click at the centre of a 1280×960 window lands at (320, 240).
    ASSERT_TRUE(SpawnSparkleInWindow(s.records, &s.count, 640.0f, 480.0f, 60.0f, 1280, 960));
    const Mat4& m = s.records[0].matrix;
    EXPECT_FLOAT_EQ(m.m[12], 320.0f);
    EXPECT_FLOAT_EQ(m.m[13], 240.0f);
    EXPECT_FLOAT_EQ(m.m[14], 0.0f);
    // A turn about z scaled by the size.
    EXPECT_NEAR(std::hypot(m.m[0], m.m[1]), 60.0f, 1e-3f);
    // The z axis has only the scale, so the turn is about z alone.
    EXPECT_NEAR(m.m[10], 60.0f, 1e-3f);
    EXPECT_NEAR(m.m[2], 0.0f, 1e-5f);
    // A new sparkle starts with 2 s of life.
    EXPECT_FLOAT_EQ(s.records[0].life, 2.0f);
    EXPECT_EQ(s.count, 1);
    // A window without size does not divide by zero.
    ASSERT_TRUE(SpawnSparkleInWindow(s.records, &s.count, 10.0f, 10.0f, 50.0f, 0, 0));
    EXPECT_TRUE(std::isfinite(s.records[1].matrix.m[12]));
    EXPECT_TRUE(std::isfinite(s.records[1].matrix.m[13]));
}

TEST_F(Sparkles, DeadRecordsAreReusedAndTheCountShrinks)
{
    SparkleTable s;
    for (int i = 0; i < 3; i++)
        SpawnSparkleInWindow(s.records, &s.count, 10.0f, 10.0f, 50.0f, 640, 480);
    EXPECT_EQ(s.count, 3);
    // Records 1 and 2 die. The update shrinks the count to just past the last living record and
    // takes 0.1 s off record 0.
    s.records[1].life = 0.0f;
    s.records[2].life = 0.0f;
    gRawDt = 0.1f;
    UpdateSparkles(s.records, &s.count);
    EXPECT_EQ(s.count, 1);
    EXPECT_FLOAT_EQ(s.records[0].life, 1.9f);
    // The freed record 1 is taken first, and the count grows back to 2.
    SpawnSparkleInWindow(s.records, &s.count, 10.0f, 10.0f, 50.0f, 640, 480);
    EXPECT_EQ(s.count, 2);
    EXPECT_FLOAT_EQ(s.records[1].life, 2.0f);
    // All die: the count stays 1 and record 0 is taken next.
    gRawDt = 2.5f;
    UpdateSparkles(s.records, &s.count);
    EXPECT_EQ(s.count, 1);
    SpawnSparkleInWindow(s.records, &s.count, 10.0f, 10.0f, 50.0f, 640, 480);
    EXPECT_EQ(s.count, 1);
    EXPECT_FLOAT_EQ(s.records[0].life, 2.0f);
}

TEST_F(Sparkles, FullTableAddsNothing)
{
    SparkleTable s;
    for (int i = 0; i < kMenuSparkles; i++)
        ASSERT_TRUE(SpawnSparkleInWindow(s.records, &s.count, 1.0f, 1.0f, 50.0f, 640, 480));
    EXPECT_EQ(s.count, 100);
    // A marker life on the last record shows that a spawn into a full table overwrites nothing.
    s.records[99].life = 1.25f;
    EXPECT_FALSE(SpawnSparkleInWindow(s.records, &s.count, 1.0f, 1.0f, 50.0f, 640, 480));
    EXPECT_EQ(s.count, 100);
    EXPECT_FLOAT_EQ(s.records[99].life, 1.25f);
}

TEST_F(Sparkles, CountsOutsideTheTableAreBounded)
{
    SparkleTable s;
    // The count is far past the table and every record is alive, so the spawn finds no room. The
    // update then brings the count back to the table size, 100.
    s.count = 5000;
    for (MenuSparkle& r : s.records)
        r.life = 1.0f;
    EXPECT_FALSE(SpawnSparkleInWindow(s.records, &s.count, 1.0f, 1.0f, 50.0f, 640, 480));
    gRawDt = 0.1f;
    UpdateSparkles(s.records, &s.count);
    EXPECT_EQ(s.count, 100);
    // A negative count is treated as an empty table, so the spawn takes record 0 and leaves the
    // count at 1.
    s.count = -7;
    ASSERT_TRUE(SpawnSparkleInWindow(s.records, &s.count, 1.0f, 1.0f, 50.0f, 640, 480));
    EXPECT_EQ(s.count, 1);
}

TEST_F(Sparkles, FadeDuringTheLastSecond)
{
    SparkleTable s;
    SpawnSparkleInWindow(s.records, &s.count, 1.0f, 1.0f, 50.0f, 640, 480);
    gRawDt = 0.5f;
    // Steps of 0.5 s leave life at 1.5, 1.0 and 0.5. The alpha is 1 down to one second left, then
    // equals the remaining life.
    const float alphas[] = {1.0f, 1.0f, 0.5f};
    for (float expected : alphas) {
        UpdateSparkles(s.records, &s.count);
        EXPECT_FLOAT_EQ(SparkleAlpha(s.records[0].life), expected);
    }
    UpdateSparkles(s.records, &s.count);
    EXPECT_LE(s.records[0].life, 0.0f); // no longer drawn
}

} // namespace
