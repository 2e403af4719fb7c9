// The menu object: its screen slots and lists, the page lists that replace
// them, the hit test through the window size and the hover handling.
#include "game_state.h"
#include "language.h"
#include "menu.h"
#include "startup.h"
#include "swarm.h"

#include <gtest/gtest.h>

#include <string>

// Each test starts from the game's state at load.
using MenuTest = GameStateTest;

namespace {

// Counts the hover or click sounds asked for (no sound service runs here).
int SoundsIn(const std::string& out)
{
    // The search restarts one character past each hit, so back-to-back messages are all counted.
    int n = 0;
    for (size_t at = out.find("gSoundMgr is NULL"); at != std::string::npos;
         at = out.find("gSoundMgr is NULL", at + 1))
        n++;
    return n;
}

TEST_F(MenuTest, ConstructorFillsTheSlots)
{
    // A fresh Menu starts on the splash screen with nothing hovered.
    Menu menu;
    EXPECT_EQ(menu.screen, ScreenSplash);
    EXPECT_EQ(menu.hoveredButton, 0);
    EXPECT_STREQ(menu.slots[0].imageName, "screen_brightkite");
    EXPECT_STREQ(menu.slots[1].imageName, "screen_title3");
    EXPECT_STREQ(menu.slots[2].imageName, "screen_brightkite");
    EXPECT_STREQ(menu.slots[3].imageName, "screen_brightkite");
    // Every slot uses texture 33. Slots 0 to 3 have images but no button lists, and slots 4 and up
    // have lists but no image.
    for (int s = 0; s < kMenuScreens; s++) {
        EXPECT_EQ(menu.slots[s].textureId, 33);
        if (s >= 4) {
            EXPECT_EQ(menu.slots[s].imageName, nullptr);
        } else {
            EXPECT_EQ(menu.slots[s].buttons, nullptr);
        }
    }
    EXPECT_EQ(menu.slots[4].buttons, gMainMenuButtons);
    // Button lists end with 0; this one has 19 entries, the terminator included.
    const int32_t customiseTwo[] = {30, 20, 21, 24, 25, 28, 22, 23, 26, 27, 29, 11, 2, 3, 4, 5, 6, 7, 0};
    for (int i = 0; i < 19; i++)
        EXPECT_EQ(menu.slots[8].buttons[i], customiseTwo[i]);
    const int32_t pause[] = {12, 2, 3, 4, 5, 6, 7, 9, 10, 0};
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(menu.slots[10].buttons[i], pause[i]);
    EXPECT_FLOAT_EQ(menu.cornerRates[0], 1.0f);
    EXPECT_FLOAT_EQ(menu.cornerRates[3], 1.6f);
    EXPECT_FLOAT_EQ(menu.imageScale, 0.0f);
    EXPECT_EQ(menu.sparkleCount, 0);
}

TEST_F(MenuTest, PageListsByPage)
{
    Menu menu;
    // The expected first button of each page from 0 to 8; 0 means the page has no list of its own.
    const int32_t first[] = {0, 0, 64, 65, 65, 64, 64, 62, 0};
    for (int page = 0; page <= 8; page++) {
        gMenuPage = page;
        const int32_t* list = menu.PageButtonList();
        if (first[page] == 0) {
            EXPECT_EQ(list, nullptr) << page;
        } else {
            ASSERT_NE(list, nullptr) << page;
            EXPECT_EQ(list[0], first[page]) << page;
        }
    }
    gMenuPage = PageOptions;
    const int32_t options[] = {64, 71, 72, 73, 74, 75, 76, 0};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(menu.PageButtonList()[i], options[i]);
    // gMenuPage is set back to 0 so no page stays open.
    gMenuPage = 0;
}

TEST_F(MenuTest, HitTestMapsTheWindowAndHonoursAnOpenPage)
{
    Menu menu;
    // The window is twice the menu space, so window (972, 280) maps to menu (486, 140).
    gWindowSize[0] = 1280;
    gWindowSize[1] = 960;
    // Button 3 (help) at (486, 140) in the menu space.
    EXPECT_EQ(menu.HitTestButtons(gMainMenuButtons, 972, 280), 3);
    // Menu coordinates passed directly miss, because they are halved to (243, 70).
    EXPECT_EQ(menu.HitTestButtons(gMainMenuButtons, 486, 140), 0);
    // An open page replaces the list: the screen's buttons do not count.
    gMenuPage = PageQuit;
    // Button 62 is placed at menu (320, 270), 128 wide and high; window (640, 540) halves onto it.
    gButtons[62].x = 320;
    gButtons[62].y = 270;
    gButtons[62].width = gButtons[62].height = 128;
    EXPECT_EQ(menu.HitTestButtons(gMainMenuButtons, 972, 280), 0);
    EXPECT_EQ(menu.HitTestButtons(gMainMenuButtons, 640, 540), 62);
    // While a page is open, the list argument may even be null.
    EXPECT_EQ(menu.HitTestButtons(nullptr, 640, 540), 62);
    gMenuPage = 0;
    // With no page open and a null list, nothing is hit.
    EXPECT_EQ(menu.HitTestButtons(nullptr, 640, 480), 0);
}

TEST_F(MenuTest, HoverSoundOncePerButtonEntered)
{
    Menu menu;
    menu.screen = ScreenPlayerCount; // 9 at (245, 190), 10 at (395, 190)
    testing::internal::CaptureStdout();
    menu.Hover(245, 190);
    menu.Hover(250, 195); // resting on it
    menu.Hover(395, 190); // straight onto the next
    menu.Hover(10, 10);   // off
    menu.Hover(395, 190); // back on
    std::string out = testing::internal::GetCapturedStdout();
    // Three sounds: entering 9, moving straight onto 10, and entering 10 again after leaving.
    // Resting on a button plays none.
    EXPECT_EQ(SoundsIn(out), 3);
    EXPECT_EQ(menu.hoveredButton, 10);
}

TEST_F(MenuTest, YouWinOffersOnlyPlay)
{
    Menu menu;
    menu.screen = ScreenYouWin;
    testing::internal::CaptureStdout();
    menu.Hover(154, 140); // where button 2 sits: not in the list
    EXPECT_EQ(menu.hoveredButton, 0);
    // Button 12 is the only entry this screen offers.
    menu.Hover(320, 350);
    EXPECT_EQ(menu.hoveredButton, 12);
    // The captured output is thrown away; only the hover state is checked.
    testing::internal::GetCapturedStdout();
}

TEST_F(MenuTest, FlagsBecomeHittableOnlyAfterAHoverOnTheMainMenu)
{
    Menu menu;
    // Two languages; button 32 is placed at (576, 440), 32 wide and high.
    gNumLanguages = 2;
    gButtons[32].x = 576;
    gButtons[32].y = 440;
    gButtons[32].width = gButtons[32].height = 32;
    menu.screen = ScreenMain;
    // Before any hover, the main menu does not hit the flag.
    EXPECT_EQ(menu.HitTestButtons(menu.slots[4].buttons, 576, 440), 0);
    testing::internal::CaptureStdout();
    menu.Hover(10, 10);
    testing::internal::GetCapturedStdout();
    // After a main-menu hover the flag is hit, yet element 9 of gMainMenuButtons is still the
    // terminator.
    EXPECT_EQ(menu.HitTestButtons(menu.slots[4].buttons, 576, 440), 32);
    EXPECT_EQ(gMainMenuButtons[9], 0);

    // Hovering another screen leaves the main menu's list as it was.
    gNumLanguages = 5;
    menu.screen = ScreenPlayerCount;
    menu.Hover(10, 10);
    EXPECT_EQ(gMainMenuButtons[9], 0);
}

TEST_F(MenuTest, SwarmFollowsTheMouseOnlyAfterTheTitleSequence)
{
    Menu menu;
    // A four-member menu swarm centred at (1, 2, 0).
    gMenuSwarm = new Swarm(SwarmMenu, 4);
    gMenuSwarm->centre = Vec3{1.0f, 2.0f, 0.0f};
    gWindowSize[0] = 1280;
    gWindowSize[1] = 960;
    gTitleStage = 9;
    // Stage 9 is still within the title sequence, so the centre stays where it was.
    menu.Hover(100, 200);
    EXPECT_FLOAT_EQ(gMenuSwarm->centre.x, 1.0f);
    gTitleStage = 10;
    menu.Hover(100, 200);
    // From stage 10 on, the centre follows the mouse halved into menu space: (100, 200) gives (50,
    // 100), with z at 0.
    EXPECT_FLOAT_EQ(gMenuSwarm->centre.x, 50.0f);
    EXPECT_FLOAT_EQ(gMenuSwarm->centre.y, 100.0f);
    EXPECT_FLOAT_EQ(gMenuSwarm->centre.z, 0.0f);
    // The swarm is freed and the global cleared so later code never sees it.
    delete gMenuSwarm;
    gMenuSwarm = nullptr;
    gTitleStage = 0;
}

TEST_F(MenuTest, ScreenCodeOutsideTheSlotsHasNoButtons)
{
    Menu menu;
    // Codes 12 and -1 lie outside the slots: they have no list, and Hover leaves nothing hovered.
    menu.screen = 12;
    EXPECT_EQ(MenuScreenButtons(&menu), nullptr);
    menu.screen = -1;
    EXPECT_EQ(MenuScreenButtons(&menu), nullptr);
    menu.Hover(320, 240);
    EXPECT_EQ(menu.hoveredButton, 0);
    menu.screen = ScreenDifficulty;
    // ScreenDifficulty maps to slot 9.
    EXPECT_EQ(MenuScreenButtons(&menu), menu.slots[9].buttons);
}

} // namespace
