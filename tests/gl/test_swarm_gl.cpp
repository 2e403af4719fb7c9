// Swarm drawing in a real GL context: idle swarms and resting sprites draw
// nothing, moving sprites draw their diamonds, and the state afterwards.
#include "frame_timer.h"
#include "game_state.h"
#include "gl_window.h"
#include "swarm.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using SwarmDraw = GameStateTest;

namespace {

int LitPixels(int x, int y, int w, int h)
{
    std::vector<unsigned char> px = ReadPixels(x, 480 - y - h, w, h);
    int n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i] + px[i + 1] + px[i + 2] > 30)
            n++;
    return n;
}

void Overlay()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 640.0, 480.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

TEST_F(SwarmDraw, OnlyLiveSwarmsAndMovingSpritesDraw)
{
    EnsureGlWindow();
    Swarm s(SwarmMenu, 2);
    s.sprites[0].position = Vec3{100.0f, 100.0f, 0.0f};
    s.sprites[0].velocity = Vec3{0.0f, 300.0f, 0.0f};
    s.sprites[0].size = 10.0f;
    s.sprites[1].position = Vec3{400.0f, 300.0f, 0.0f};
    s.sprites[1].velocity = Vec3{0.0f, 0.0f, 0.0f}; // at rest: invisible
    s.sprites[1].size = 10.0f;
    Overlay();
    s.Draw(); // idle
    EXPECT_EQ(LitPixels(0, 0, 640, 480), 0);
    s.life = 1.0f;
    s.Draw();
    // Front at y 110, tail back to y 70 (0.1 x 300).
    EXPECT_GT(LitPixels(90, 70, 20, 40), 100);
    EXPECT_GT(LitPixels(97, 72, 6, 10), 10); // the tail
    EXPECT_EQ(LitPixels(0, 120, 640, 360), 0);
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    GLint depthWrites = 0;
    glGetIntegerv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

} // namespace
