// The button table, the main menu's list with the flags, the mapping of
// window pixels into the menu space and the hit test.
#include "buttons.h"
#include "game_state.h"
#include "language.h"
#include "text_lines.h"

#include <cmath>
#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using Buttons = GameStateTest;

namespace {

TEST_F(Buttons, TableRowsAtLoad)
{
    struct Row {
        int id, x, y, w, h, texture, caption, captionX, captionY;
    };
    // caption: the text line, -1 for none.
    const Row rows[] = {
        {1, 320, 240, 280, 140, 65, -1, 320, 320},  {2, 154, 140, 128, 128, 71, 37, 320, 320},
        {7, 486, 340, 128, 128, 69, 42, 320, 320},  {8, 0, 0, 128, 128, 75, -1, 320, 320},
        {10, 395, 190, 128, 128, 77, 44, 320, 320}, {12, 320, 350, 64, 64, 79, 46, 320, 320},
        {14, 320, 240, 64, 64, 67, 48, 320, 320},   {17, 320, 360, 150, 150, 80, -1, 320, 320},
        {19, 320, 120, 150, 150, 82, -1, 320, 320}, {23, 400, 140, 48, 48, 83, -1, 320, 320},
        {26, 240, 220, 48, 48, 84, -1, 320, 320},   {29, 270, 250, 32, 32, 67, -1, 320, 320},
        {30, 352, 350, 64, 64, 79, 46, 320, 320},   {62, 320, 240, 0, 0, 69, 49, 320, 350},
        {63, 320, 240, 0, 0, 78, 50, 320, 350},     {65, 320, 240, 0, 0, 79, 51, 320, 320},
        {67, 320, 240, 0, 0, 85, -1, 320, 320},     {68, 320, 240, 0, 0, 83, -1, 320, 320},
        {69, 320, 240, 0, 0, 71, -1, 320, 320},     {76, 320, 240, 0, 0, 67, -1, 320, 320},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const Button& b = gButtons[r.id];
        EXPECT_EQ(b.x, r.x);
        EXPECT_EQ(b.y, r.y);
        EXPECT_EQ(b.width, r.w);
        EXPECT_EQ(b.height, r.h);
        EXPECT_EQ(b.texture, r.texture);
        EXPECT_EQ(b.caption, r.caption < 0 ? nullptr : gTextLines[r.caption]);
        EXPECT_EQ(b.captionX, r.captionX);
        EXPECT_EQ(b.captionY, r.captionY);
        EXPECT_FLOAT_EQ(b.hoverScale, 1.0f);
    }
    EXPECT_EQ(gButtons[0].width, 0);
    EXPECT_EQ(gButtons[0].texture, 0);
    // The caption pointer stays; the text is the line's current one.
    EXPECT_STREQ(gButtons[11].caption, "Go Back");
}

TEST_F(Buttons, FlagRowsPointAtTheLanguageNames)
{
    for (int k = 0; k < 30; k++) {
        const Button& b = gButtons[31 + k];
        EXPECT_EQ(b.x, 320);
        EXPECT_EQ(b.y, 700);
        EXPECT_EQ(b.width, 0);
        EXPECT_EQ(b.texture, 89 + k);
        EXPECT_EQ(b.caption, gLanguageNames[k]);
        EXPECT_EQ(b.captionY, 449);
    }
}

TEST_F(Buttons, MainMenuListRebuiltWithTheFlags)
{
    const int32_t atLoad[] = {1, 2, 3, 4, 5, 6, 7, 0};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(gMainMenuButtons[i], atLoad[i]);

    RebuildMainMenuButtons(3);
    const int32_t three[] = {1, 2, 3, 4, 5, 6, 7, 31, 32, 33, 0};
    for (int i = 0; i < 11; i++)
        EXPECT_EQ(gMainMenuButtons[i], three[i]);

    RebuildMainMenuButtons(30);
    EXPECT_EQ(gMainMenuButtons[7 + 29], 60);
    EXPECT_EQ(gMainMenuButtons[37], 0);
    // A count out of range never writes past the flags.
    RebuildMainMenuButtons(500);
    EXPECT_EQ(gMainMenuButtons[37], 0);
    RebuildMainMenuButtons(-4);
    EXPECT_EQ(gMainMenuButtons[7], 0);
}

TEST_F(Buttons, MouseMapsIntoTheMenuSpace)
{
    float x = 0, y = 0;
    MouseToMenuSpace(640, 480, 1280, 960, &x, &y);
    EXPECT_FLOAT_EQ(x, 320.0f);
    EXPECT_FLOAT_EQ(y, 240.0f);
    MouseToMenuSpace(100, 50, 640, 480, &x, &y);
    EXPECT_FLOAT_EQ(x, 100.0f);
    EXPECT_FLOAT_EQ(y, 50.0f);
    MouseToMenuSpace(512, 384, 1024, 768, &x, &y);
    EXPECT_FLOAT_EQ(x, 320.0f);
    EXPECT_FLOAT_EQ(y, 240.0f);
    // A minimised window keeps the mapping finite.
    MouseToMenuSpace(3, 4, 0, 0, &x, &y);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_TRUE(std::isfinite(y));
}

TEST_F(Buttons, HitBoxEdgesAndHoverScale)
{
    const int32_t list[] = {12, 0}; // 64 x 64 at (320, 350)
    EXPECT_EQ(HitTestList(list, 288.0f, 318.0f), 12); // corners are inside
    EXPECT_EQ(HitTestList(list, 352.0f, 382.0f), 12);
    EXPECT_EQ(HitTestList(list, 287.9f, 350.0f), 0);
    EXPECT_EQ(HitTestList(list, 320.0f, 382.1f), 0);
    gButtons[12].hoverScale = 1.25f; // the box grows to 80 x 80
    EXPECT_EQ(HitTestList(list, 281.0f, 350.0f), 12);
    EXPECT_EQ(HitTestList(list, 279.9f, 350.0f), 0);
    EXPECT_EQ(HitTestList(nullptr, 320.0f, 350.0f), 0);
}

TEST_F(Buttons, SizeZeroIsHitOnlyAtItsCentre)
{
    const int32_t list[] = {64, 0}; // 0 x 0 at (320, 240)
    EXPECT_EQ(HitTestList(list, 320.0f, 240.0f), 64);
    EXPECT_EQ(HitTestList(list, 320.01f, 240.0f), 0);
    EXPECT_EQ(HitTestList(list, 320.0f, 239.99f), 0);
}

TEST_F(Buttons, EarlierButtonOfTheListWinsAnOverlap)
{
    // 13 and 14 share their place at load.
    const int32_t a[] = {13, 14, 0};
    const int32_t b[] = {14, 13, 0};
    EXPECT_EQ(HitTestList(a, 320.0f, 240.0f), 13);
    EXPECT_EQ(HitTestList(b, 320.0f, 240.0f), 14);
    // A list entry outside the table is skipped, not read.
    const int32_t damaged[] = {-3, 500, 13, 0};
    EXPECT_EQ(HitTestList(damaged, 320.0f, 240.0f), 13);
}

} // namespace
