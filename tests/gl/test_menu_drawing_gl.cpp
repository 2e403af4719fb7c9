// Menu drawing in a real GL context: the purple backdrop with its bars, the
// buttons' blend function and hover state, the page backdrop a button grows
// into, and Menu::Draw leaving the matrix stacks and depth writes as it found
// them on every screen and page.
#include "buttons.h"
#include "frame_timer.h"
#include "game_state.h"
#include "gl_window.h"
#include "language.h"
#include "menu.h"
#include "menu_drawing.h"
#include "overlay_pages.h"
#include "text_renderer.h"
#include "title_sequence.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using MenuDrawingGl = GameStateTest;

namespace {

void Overlay()
{
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 640.0, 480.0, 0.0, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// One pixel at overlay point (x, y), y down.
std::vector<unsigned char> Pixel(int x, int y)
{
    return ReadPixels(x, 479 - y, 1, 1);
}

TEST_F(MenuDrawingGl, BackgroundIsAPurpleDiscWithBlackBars)
{
    EnsureGlWindow();
    Overlay();
    Menu menu;
    menu.DrawBackground();
    std::vector<unsigned char> centre = Pixel(320, 240);
    std::vector<unsigned char> side = Pixel(5, 240);
    std::vector<unsigned char> top = Pixel(320, 10);
    std::vector<unsigned char> fading = Pixel(10, 60);
    EXPECT_LT(centre[0] + centre[1] + centre[2], 30);
    EXPECT_GT(side[2], 150); // purple at the rim: blue high, red lower, no green
    EXPECT_GT(side[0], 60);
    EXPECT_LT(side[1], 20);
    EXPECT_LT(top[0] + top[1] + top[2], 5);
    EXPECT_LT(fading[2], side[2]); // the bar fades over the disc
    EXPECT_GT(fading[2], 20);
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(MenuDrawingGl, HoveredButtonGrowsSetsItsCaptionAndRestoresTheBlend)
{
    EnsureGlWindow();
    Overlay();
    Menu menu;
    menu.screen = 6;
    gMenuPage = 0;
    gRawDt = 0.0625f;
    Button saved = gButtons[7];
    gButtons[7].x = 380;
    gButtons[7].y = 350;
    gButtons[7].width = gButtons[7].height = 64;
    gButtons[7].hoverScale = 1.0f;
    menu.hoveredButton = 7;
    menu.DrawButton(7, false);
    EXPECT_FLOAT_EQ(gButtons[7].hoverScale, 1.125f);
    EXPECT_EQ(gCaptionText, gButtons[7].caption);
    EXPECT_FLOAT_EQ(gCaptionX, 380.0f);
    EXPECT_FLOAT_EQ(gCaptionY, 402.0f);
    EXPECT_FLOAT_EQ(gCaptionTimer, 1.0f);
    menu.DrawButton(7, false);
    menu.DrawButton(7, false);
    EXPECT_FLOAT_EQ(gButtons[7].hoverScale, 1.25f); // at most 1.25
    GLint dst = 0;
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    // Not hovered: it shrinks back, at least to 1.
    menu.hoveredButton = 0;
    menu.DrawButton(7, false);
    EXPECT_FLOAT_EQ(gButtons[7].hoverScale, 1.125f);
    menu.DrawButton(7, false);
    menu.DrawButton(7, false);
    EXPECT_FLOAT_EQ(gButtons[7].hoverScale, 1.0f);
    // Pages 2 to 6 show no caption; the quit page keeps the row's place.
    menu.hoveredButton = 7;
    gMenuPage = 4;
    menu.DrawButton(7, false);
    EXPECT_EQ(gCaptionText, nullptr);
    gMenuPage = 7;
    gButtons[62].width = gButtons[62].height = 128;
    menu.hoveredButton = 62;
    menu.DrawButton(62, false);
    EXPECT_EQ(gCaptionText, gButtons[62].caption);
    EXPECT_FLOAT_EQ(gCaptionY, 350.0f);
    gMenuPage = 0;
    gButtons[7] = saved;
}

TEST_F(MenuDrawingGl, TheButtonOfTheOpenPageBecomesItsBackdrop)
{
    EnsureGlWindow();
    Overlay();
    Menu menu;
    gMenuPage = 3;
    gPageFade = 1.0f;
    float scale = gButtons[3].hoverScale;
    menu.hoveredButton = 3;
    gCaptionText = nullptr;
    menu.DrawButton(3, false);
    EXPECT_EQ(gButtons[3].hoverScale, scale); // left alone
    EXPECT_EQ(gCaptionText, nullptr);
    // Fully open, the backdrop covers the screen's middle and its corners.
    int lit = 0;
    for (auto p : {Pixel(320, 240), Pixel(20, 20), Pixel(620, 460)})
        lit += p[0] + p[1] + p[2] > 0;
    EXPECT_EQ(lit, 3);
    gMenuPage = 0;
    gPageFade = 0.0f;
}

TEST_F(MenuDrawingGl, DrawKeepsTheMatrixStacksOnEveryScreenAndPage)
{
    EnsureGlWindow();
    TextRenderer renderer; // its pages' texts run through the renderer
    gTextRenderer = &renderer;
    Menu menu;
    gRawDt = gDt = 1.0f / 60.0f;
    for (int screen = 0; screen < 12; screen++) {
        for (int page : {0, 2, 3, 4, 5, 6, 7}) {
            Overlay();
            GLint projection = 0, modelview = 0;
            glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelview);
            menu.screen = screen;
            gMenuPage = page;
            gPageFade = page ? 1.0f : 0.0f;
            gThanksPageIndex = (screen % 4);
            gHelpPageIndex = screen % 7;
            gFortuneIndex = 0;
            gTypewriterCount = 5;
            menu.Draw();
            GLint p2 = 0, m2 = 0;
            glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &p2);
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &m2);
            EXPECT_EQ(p2, projection) << "screen " << screen << " page " << page;
            EXPECT_EQ(m2, modelview) << "screen " << screen << " page " << page;
            GLboolean depthWrites = GL_FALSE;
            glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
            EXPECT_TRUE(depthWrites);
            EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        }
    }
    gMenuPage = 0;
    gPageFade = 0.0f;
    gTextRenderer = nullptr;
}

TEST_F(MenuDrawingGl, LanguageFlagsSpreadAlongTheBottom)
{
    EnsureGlWindow();
    Menu menu;
    menu.screen = 4;
    gMenuPage = 0;
    gRawDt = 0.5f; // big steps: every button reaches its place in a few frames
    struct Case {
        int languages;
        int xs[5];
    } cases[] = {{1, {320}}, {2, {64, 576}}, {5, {64, 192, 320, 448, 576}}};
    int saved = gNumLanguages;
    for (const Case& c : cases) {
        gNumLanguages = c.languages;
        for (int frame = 0; frame < 10; frame++) {
            Overlay();
            menu.Draw();
        }
        for (int i = 0; i < c.languages; i++) {
            EXPECT_EQ(gButtons[31 + i].x, c.xs[i]) << c.languages << " languages, flag " << i;
            EXPECT_EQ(gButtons[31 + i].y, 440);
            EXPECT_EQ(gButtons[31 + i].width, 32);
        }
    }
    // The ring sits at its home places at full size.
    EXPECT_EQ(gButtons[3].x, 486);
    EXPECT_EQ(gButtons[3].y, 140);
    EXPECT_EQ(gButtons[3].width, 128);
    gNumLanguages = saved;
}

TEST_F(MenuDrawingGl, ABouncerInACornerTurnsBothWaysAtOnce)
{
    EnsureGlWindow();
    Menu menu;
    menu.screen = 11;
    gMenuPage = 0;
    gRawDt = 0.01f;
    Overlay();
    menu.Draw(); // places the four pictures the first time
    ASSERT_TRUE(gBouncersReady);
    for (int i = 0; i < 4; i++) {
        float speed = Vec3Length(&gBouncerVel[i]);
        EXPECT_GE(speed, 99.0f);
        EXPECT_LT(speed, 201.0f);
        EXPECT_NE(gBouncerVel[i].x, 0.0f);
        EXPECT_NE(gBouncerVel[i].y, 0.0f);
    }
    // Picture 0 runs into the bottom-right corner, picture 1 into the top-left.
    gBouncerPos[0] = Vec3{639.0f, 479.0f, 0.0f};
    gBouncerVel[0] = Vec3{100.0f, 100.0f, 0.0f};
    gBouncerPos[1] = Vec3{1.0f, 1.0f, 0.0f};
    gBouncerVel[1] = Vec3{-100.0f, -100.0f, 0.0f};
    for (int i = 2; i < 4; i++) {
        gBouncerPos[i] = Vec3{320.0f, 240.0f, 0.0f};
        gBouncerVel[i] = Vec3{1.0f, 1.0f, 0.0f};
    }
    Overlay();
    menu.Draw();
    EXPECT_FLOAT_EQ(gBouncerVel[0].x, -100.0f);
    EXPECT_FLOAT_EQ(gBouncerVel[0].y, -100.0f);
    EXPECT_FLOAT_EQ(gBouncerPos[0].x, 610.0f);
    EXPECT_FLOAT_EQ(gBouncerPos[0].y, 450.0f);
    EXPECT_LE(gBouncerSpin[0], 0.0f); // from the bottom test
    EXPECT_FLOAT_EQ(gBouncerVel[1].x, 100.0f);
    EXPECT_FLOAT_EQ(gBouncerVel[1].y, 100.0f);
    EXPECT_FLOAT_EQ(gBouncerPos[1].x, 30.0f);
    EXPECT_FLOAT_EQ(gBouncerPos[1].y, 30.0f);
    EXPECT_GE(gBouncerSpin[1], 0.0f); // from the top test
}

} // namespace
