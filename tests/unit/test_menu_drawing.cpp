// Menu drawing logic: the button animation steps, the caption places and the
// help layouts' boxes.
#include "frame_timer.h"
#include "game_state.h"
#include "help_pages.h"
#include "menu.h"
#include "menu_drawing.h"
#include "text_lines.h"
#include "text_renderer.h"

#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using ButtonAnimation = GameStateTest;
using Caption = GameStateTest;
using HelpLayouts = GameStateTest;

namespace {

TEST_F(ButtonAnimation, GrowsOnlyByWholeStepsAndNeverPassesTheTarget)
{
    // 60 toward 64 at 200 per second: 63, then 64, never 66.
    int32_t w = StepToward(60, 64.0f, 200.0f, 1.0f / 60.0f);
    EXPECT_EQ(w, 63);
    w = StepToward(w, 64.0f, 200.0f, 1.0f / 60.0f);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(StepToward(w, 64.0f, 200.0f, 1.0f / 60.0f), 64);
    // A step of 0.5 never moves a growing value.
    EXPECT_EQ(StepToward(60, 64.0f, 200.0f, 1.0f / 400.0f), 60);
    // Shrinking 128 toward 64: 124, 120, ... and 64 after 16 frames.
    int32_t s = 128;
    for (int i = 1; i <= 16; i++) {
        s = StepToward(s, 64.0f, 200.0f, 1.0f / 60.0f);
        if (i < 16) {
            EXPECT_EQ(s, 128 - 4 * i);
        }
    }
    EXPECT_EQ(s, 64);
    // A shrinking value moves by at least 1 even for a tiny step.
    EXPECT_EQ(StepToward(10, 0.0f, 200.0f, 1.0f / 400.0f), 9);
    // A fractional target is truncated when reached.
    EXPECT_EQ(StepToward(0, 64.9f, 1000.0f, 1.0f), 64);
    EXPECT_EQ(StepToward(100, -3.7f, 1000.0f, 1.0f), -3);
}

TEST_F(ButtonAnimation, MenuStepsMoveTheTableRows)
{
    Button saved = gButtons[11];
    gRawDt = 1.0f / 60.0f;
    gButtons[11].width = 60;
    gButtons[11].height = 128;
    gButtons[11].x = 0;
    gButtons[11].y = 500;
    Menu m;
    m.AnimateButtonSize(11, 64.0f, 64.0f, 200.0f);
    EXPECT_EQ(gButtons[11].width, 63);
    EXPECT_EQ(gButtons[11].height, 124);
    m.AnimateButtonPosition(11, 320.0f, 350.0f, 500.0f);
    EXPECT_EQ(gButtons[11].x, 8);
    EXPECT_EQ(gButtons[11].y, 491);
    // Ids outside the table are ignored.
    m.AnimateButtonSize(0, 64.0f, 64.0f, 200.0f);
    m.AnimateButtonSize(77, 64.0f, 64.0f, 200.0f);
    m.AnimateButtonPosition(-1, 64.0f, 64.0f, 200.0f);
    EXPECT_EQ(gButtons[0].width, 0);
    gButtons[11] = saved;
}

TEST_F(Caption, PlacesByScreenAndBesideTheEdges)
{
    struct Case {
        int screen, x, y, height;
        float wantX, wantY;
    } cases[] = {
        {6, 380, 350, 64, 380, 402},  // under the button
        {6, 35, 320, 64, 70, 258},    // left edge: above it at x 70
        {7, 605, 320, 64, 565, 258},  // right edge: above it at x 565
        {4, 154, 140, 128, 320, 320}, // the main menu keeps the row's place
        {10, 230, 190, 64, 320, 245},
        {5, 240, 210, 48, 320, 395},
    };
    for (const Case& c : cases) {
        float x, y;
        CaptionPlaceFor(c.screen, c.x, c.y, c.height, 320, 320, &x, &y);
        EXPECT_FLOAT_EQ(x, c.wantX) << "screen " << c.screen << " x " << c.x;
        EXPECT_FLOAT_EQ(y, c.wantY) << "screen " << c.screen << " x " << c.x;
    }
}

TEST_F(HelpLayouts, SevenLayoutsEndAndUseTheirSlots)
{
    const int counts[7] = {12, 17, 5, 5, 5, 5, 4};
    for (int i = 0; i < kHelpLayoutCount; i++) {
        const HelpElement* layout = gHelpLayouts[i];
        ASSERT_NE(layout, nullptr);
        int n = 0;
        while (!(layout[n].flags & HelpEnd))
            n++;
        EXPECT_EQ(n, counts[i]) << "layout " << i;
        for (int k = 0; k < n; k++) {
            const HelpElement& e = layout[k];
            EXPECT_EQ(e.width % 2, 0);
            EXPECT_EQ(e.height % 2, 0);
            if (e.flags & HelpText) {
                ASSERT_NE(e.text, nullptr);
                int slot = (int)((e.text - gTextLines[0]) / kTextLineSize);
                EXPECT_GE(slot, 15);
                EXPECT_LE(slot, 89);
            } else {
                EXPECT_GT(e.texture, 0);
            }
        }
    }
    EXPECT_EQ(gHelpLayouts[kHelpLayoutCount], nullptr);
    EXPECT_EQ(HelpLayoutAt(-1), nullptr);
    EXPECT_EQ(HelpLayoutAt(7), nullptr);
    EXPECT_EQ(HelpLayoutAt(3), gHelpLayouts[3]);
    // The footer's box in layout 3 reaches past the screen.
    EXPECT_EQ(gHelpLayouts[3][0].width, 1000);
    EXPECT_EQ(gHelpLayouts[3][0].text, gTextLines[17]);
}

TEST_F(HelpLayouts, TextBoxesGiveThePenAndTheWrapBound)
{
    HelpTextPlacement p;
    // The centred footer at (320, 480), height 200: centred at x 320, top at 380.
    PlaceHelpText(&gHelpLayouts[0][2], &p);
    EXPECT_EQ(p.align, kTextAlignCentre);
    EXPECT_FLOAT_EQ(p.penX, 320.0f);
    EXPECT_FLOAT_EQ(p.penY, 380.0f);
    // The left-aligned welcome text at (440, 190) in 280 x 200: from (300, 90), wrap at 580.
    PlaceHelpText(&gHelpLayouts[0][1], &p);
    EXPECT_EQ(p.align, kTextAlignLeft);
    EXPECT_FLOAT_EQ(p.penX, 300.0f);
    EXPECT_FLOAT_EQ(p.penY, 90.0f);
    EXPECT_FLOAT_EQ(p.bounds[2], 580.0f);
    // The pox shield's label: centred at x 140, its top at 200 under the picture.
    const HelpElement* pox = &gHelpLayouts[1][3];
    EXPECT_EQ(pox->texture, 11);
    EXPECT_EQ(pox->x - pox->width / 2, 110);
    EXPECT_EQ(pox->y - pox->height / 2, 140);
    EXPECT_EQ(pox->y + pox->height / 2, 200);
    PlaceHelpText(&gHelpLayouts[1][4], &p);
    EXPECT_FLOAT_EQ(p.penX, 140.0f);
    EXPECT_FLOAT_EQ(p.penY, 200.0f);
    // Odd sizes halve toward zero.
    HelpElement odd = {HelpText, 100, 100, 7, 5, 0, 1.0f, "x"};
    PlaceHelpText(&odd, &p);
    EXPECT_FLOAT_EQ(p.penX, 97.0f);
    EXPECT_FLOAT_EQ(p.penY, 98.0f);
    EXPECT_FLOAT_EQ(p.bounds[2], 103.0f);
}

} // namespace
