/*
 * Paints the whole window magenta, then checks that BeginFrame leaves every pixel of the 640 by
 * 480 frame black.
 */
#include "display.h"
#include "game_state.h"
#include "gl_window.h"
#include "startup.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using Display = GameStateTest;

TEST_F(Display, BeginFrameClearsToBlack)
{
    EnsureGlWindow();
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    BeginFrame();
    std::vector<unsigned char> pixels = ReadPixels(0, 0, 640, 480);
    // Only the red, green and blue bytes are summed; alpha is not checked, and a failure reports
    // the byte offset i.
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(pixels[i] + pixels[i + 1] + pixels[i + 2], 0) << i;
}
