/*
 * These tests check FrameFrustum, which fills four floats as left, right, bottom and top. The
 * horizontal half-width stays 0.5 and the vertical half-height is 0.5 * height / width, so 800x600
 * gives 0.375.
 */
#include "display.h"
#include "game_state.h"

#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using Display = GameStateTest;

TEST_F(Display, FrustumKeepsTheHorizontalFieldOfView)
{
    struct Case {
        int width, height;
        float left, right, bottom, top;
    } cases[] = {
        {800, 600, -0.5f, 0.5f, -0.375f, 0.375f},
        {640, 480, -0.5f, 0.5f, -0.375f, 0.375f},
        {1024, 512, -0.5f, 0.5f, -0.25f, 0.25f},
        {0, 480, -0.5f, 0.5f, -240.0f, 240.0f}, // a zero width counts as 1
        {640, 0, -0.5f, 0.5f, -0.5f / 640.0f, 0.5f / 640.0f},
    };
    // A zero side counts as 1: 0x480 gives 0.5 * 480 / 1 = 240, and 640x0 gives 0.5 / 640.
    for (const Case& c : cases) {
        float f[4];
        FrameFrustum(c.width, c.height, f);
        EXPECT_FLOAT_EQ(f[0], c.left) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(f[1], c.right) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(f[2], c.bottom) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(f[3], c.top) << c.width << "x" << c.height;
    }
}
