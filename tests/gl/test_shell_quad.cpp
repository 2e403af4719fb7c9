#include "frame_timer.h"
#include "game_state.h"
#include "gl_window.h"
#include "random.h"
#include "shell_quad.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <vector>

// Each test starts from the game's state at load.
using ShellQuad = GameStateTest;

namespace {

const Vec3 kCorners[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};

uint32_t StateAfterDraws(uint32_t state, int draws)
{
    uint32_t saved = gRandomState;
    gRandomState = state;
    for (int i = 0; i < draws; i++)
        RandomInt();
    uint32_t result = gRandomState;
    gRandomState = saved;
    return result;
}

} // namespace

TEST_F(ShellQuad, ThresholdSchedule)
{
    for (int i = 0; i < 16; i++) {
        EXPECT_FLOAT_EQ(ShellLayerThreshold(i, 16, kShellAlphaRamp), (float)i / 15.0f);
        EXPECT_FLOAT_EQ(ShellLayerThreshold(i, 16, 0x12), 1.0f - (float)i / 15.0f);
        EXPECT_EQ(ShellLayerThreshold(i, 16, kShellWobble), -1.0f);
    }
    EXPECT_EQ(ShellLayerThreshold(0, 16, kShellAlphaRamp), 0.0f);
    EXPECT_EQ(ShellLayerThreshold(15, 16, kShellAlphaRamp), 1.0f);
    EXPECT_EQ(ShellLayerThreshold(0, 1, kShellAlphaRamp), -1.0f); // one layer: the plain test
    EXPECT_FLOAT_EQ(ShellLayerThreshold(2, 16, 0x0A), 2.0f / 15.0f); // 0x8 acts as nothing
}

TEST_F(ShellQuad, RandomDrawsAndTheAlphaTestLeftBehind)
{
    EnsureGlWindow();
    Vec3 extrusion = {0, 0, 1};
    uint32_t start = gRandomState;
    DrawShellQuad(kCorners, &extrusion, 16, 0, 1.0f, kShellAlphaRamp);
    EXPECT_EQ(gRandomState, StateAfterDraws(start, 1024)); // the tables, once
    GLint func = 0;
    GLfloat ref = -1;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
    glGetFloatv(GL_ALPHA_TEST_REF, &ref);
    EXPECT_EQ(func, GL_GREATER);
    EXPECT_EQ(ref, 0.0f);

    // Without the wobble nothing more is drawn.
    uint32_t before = gRandomState;
    DrawShellQuad(kCorners, &extrusion, 8, 0, 0.0f, kShellEndQuads);
    EXPECT_EQ(gRandomState, before);

    // A wobble restart draws four numbers for its layer.
    gDt = 0.0f;
    for (int i = 0; i < kShellTableSize; i++)
        gShellPhase[i] = 0.0f;
    gShellPhase[3] = 0.999f;
    gShellRate[3] = 1.5f;
    gDt = 0.01f;
    before = gRandomState;
    DrawShellQuad(kCorners, &extrusion, 16, 0, 1.0f, kShellWobble);
    EXPECT_EQ(gRandomState, StateAfterDraws(before, 4));
    EXPECT_EQ(gShellPhase[3], -1.0f);
    EXPECT_EQ(gShellFade[3], 0.0f);
    EXPECT_GE(gShellAlpha[3], 0.5f);
    EXPECT_FLOAT_EQ(gShellFade[0], (1.0f - 0.01f * gShellRate[0]) * (1.0f - 0.01f * gShellRate[0]));
}

TEST_F(ShellQuad, RampKeepsMoreLayersWhereAlphaIsHigh)
{
    EnsureGlWindow();
    // A white texture whose alpha rises from left to right.
    std::vector<unsigned char> texels(64 * 4 * 4);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 64; x++) {
            unsigned char* t = &texels[(size_t)(y * 64 + x) * 4];
            t[0] = t[1] = t[2] = 255;
            t[3] = (unsigned char)(x * 255 / 63);
        }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());

    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE); // every layer that passes adds 1/16
    glEnable(GL_ALPHA_TEST);
    glColor4f(1.0f / 16.0f, 1.0f / 16.0f, 1.0f / 16.0f, 1.0f);

    // Corners 0 to 3 get texture coordinates (0,0), (0,1), (1,1), (1,0): s
    // runs from left to right.
    Vec3 extrusion = {0, 0, 1};
    DrawShellQuad(kCorners, &extrusion, 16, 0, 1.0f, kShellAlphaRamp);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);

    std::vector<unsigned char> row = ReadPixels(0, 240, 640, 1);
    int low = row[20 * 4], middle = row[320 * 4], high = row[620 * 4];
    EXPECT_LT(low, middle);
    EXPECT_LT(middle, high);
    EXPECT_GT(high, 200); // nearly every layer where alpha is near 1
    EXPECT_LT(low, 40);   // only the first layers where it is low
}
