#include "frame_update.h"
#include "game_state.h"
#include "input.h"
#include "input_routing.h"
#include "buttons.h"
#include "level_records.h"
#include "menu.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>

// Each test starts from the game's state at load.
using Input = GameStateTest;

namespace {

void Frame()
{
    for (int key = 0; key < 255; key++)
        UpdateKeyEdges(key);
}

} // namespace

TEST_F(Input, PartnerTableRoundTrips)
{
    const std::string unshifted = "`1234567890-=qwertyuiop[]asdfghjkl;zxcvbnm,./'\\";
    const std::string shifted = "~!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:ZXCVBNM<>?\"|";
    ASSERT_EQ(unshifted.size(), shifted.size());
    for (size_t i = 0; i < unshifted.size(); i++) {
        EXPECT_EQ(KeyPartner((uint8_t)unshifted[i]), (uint8_t)shifted[i]) << unshifted[i];
        EXPECT_EQ(KeyPartner((uint8_t)shifted[i]), (uint8_t)unshifted[i]) << shifted[i];
    }
    EXPECT_EQ(KeyPartner(' '), ' ');
    for (int key : {9, 27, 226, 227, 228, 225, 0, 127, 200, 255})
        EXPECT_EQ(KeyPartner(key), -1) << key;
}

TEST_F(Input, EventsToEdges)
{
    struct Step {
        std::string events;   // d<key> down, u<key> up, then one frame
        std::string pressed;  // keys with a pressed edge in that frame
        std::string released; // keys with a released edge in that frame
    } steps[] = {
        {"dA", "Aa", ""},   // Shift+a arrives as 'A': both cases go down
        {"ua", "", "Aa"},   // Shift let go first, then 'a' comes up as 'a'
        {"dquq", "", ""},   // a tap within one frame gives no edge
        {"d!", "!1", ""},   // Shift+1
        {"", "", ""},       // held: no new edge
        {"u1", "", "!1"},
    };
    for (const Step& step : steps) {
        for (size_t i = 0; i + 1 < step.events.size(); i += 2)
            SetKeyState((uint8_t)step.events[i + 1], step.events[i] == 'd');
        Frame();
        std::string pressed, released;
        for (int key = 0; key < 256; key++) {
            if (gKeyPressed[key])
                pressed += (char)key;
            if (gKeyReleased[key])
                released += (char)key;
        }
        std::sort(pressed.begin(), pressed.end());
        std::sort(released.begin(), released.end());
        std::string wantPressed = step.pressed, wantReleased = step.released;
        std::sort(wantPressed.begin(), wantPressed.end());
        std::sort(wantReleased.begin(), wantReleased.end());
        EXPECT_EQ(pressed, wantPressed) << step.events;
        EXPECT_EQ(released, wantReleased) << step.events;
    }
    EXPECT_EQ(gKeyDown['a'], 0);
    EXPECT_EQ(gKeyDown['A'], 0);
}

TEST_F(Input, ArrowKeysHaveNoPartnerAndKey255NoEdges)
{
    OnSpecialDown(100, 0, 0); // left
    Frame();
    EXPECT_EQ(gKeyDown[kKeyLeft], 1);
    EXPECT_EQ(gKeyPressed[kKeyLeft], 1);
    int down = 0;
    for (int key = 0; key < 256; key++)
        down += gKeyDown[key];
    EXPECT_EQ(down, 1);

    SetKeyState(255, 1);
    Frame();
    EXPECT_EQ(gKeyDown[255], 1);
    EXPECT_EQ(gKeyPressed[255], 0);
}

TEST_F(Input, EscapeTogglesPauseOnlyInTheHubAndLevels)
{
    struct Case {
        int mode;
        int pausedAfterOne, pausedAfterTwo;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}};
    for (const Case& c : cases) {
        gGameMode = c.mode;
        gPaused = 0;
        OnKeyDown(27, 0, 0);
        EXPECT_EQ(gPaused, c.pausedAfterOne) << c.mode;
        OnKeyUp(27, 0, 0);
        OnKeyDown(27, 0, 0);
        EXPECT_EQ(gPaused, c.pausedAfterTwo) << c.mode;
        OnKeyUp(27, 0, 0);
    }
}

TEST_F(Input, MouseRouting)
{
    struct Case {
        int mode;
        bool paused;
        MouseRoute click;
        bool hover;
    } cases[] = {
        {0, false, MouseRoute::Menu, true},     // menus: clicks and motion go to the menu
        {0, true, MouseRoute::Menu, true},
        {1, false, MouseRoute::Nothing, false}, // intro: nothing
        {2, false, MouseRoute::Pause, false},   // hub: the click only pauses
        {3, false, MouseRoute::Pause, false},   // level: the same
        {2, true, MouseRoute::Menu, true},      // paused: the pause screen gets both
        {3, true, MouseRoute::Menu, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RouteMouseButton(c.mode, c.paused), c.click) << c.mode << c.paused;
        EXPECT_EQ(MotionReachesMenu(c.mode, c.paused), c.hover) << c.mode << c.paused;
    }
}

TEST_F(Input, ClickPausesALevelAndTheWheelDoesNot)
{
    gMenu = new Menu;
    gGameMode = 3;
    gPaused = 0;
    OnMouse(3, 0, 5, 5); // the wheel
    OnMouse(4, 0, 5, 5);
    EXPECT_EQ(gPaused, 0);
    OnMouse(0, 1, 5, 5); // a button going up
    EXPECT_EQ(gPaused, 0);
    OnMouse(0, 0, 5, 5);
    EXPECT_EQ(gPaused, 1);
    OnMouse(0, 0, 5, 5); // the next click goes to the pause screen
    EXPECT_EQ(gPaused, 1);
}

// A game started from the difficulty screen, with the menu still on it.
class PausingClick : public GameStateTest {
protected:
    void SetUp() override
    {
        menu = new Menu;
        gMenu = menu;
        gMenuPage = 0;
        gGameMode = 3;
        gPaused = 0;
        gDifficulty = 1;
        menu->screen = ScreenDifficulty;
        // The hard button where the second click lands, clear of the pause
        // screen's own buttons.
        saved = gButtons[19];
        gButtons[19].x = 620;
        gButtons[19].y = 20;
        gButtons[19].width = gButtons[19].height = 32;
    }
    void TearDown() override
    {
        gButtons[19] = saved;
        gMenuPage = 0;
        gMenu = nullptr;
        delete menu;
        gGameMode = 0;
        gPaused = 0;
        gDifficulty = 0;
    }
    TempDir folder{true}; // a click that reached the difficulty screen would write the save here
    Menu* menu = nullptr;
    Button saved;
};

TEST_F(PausingClick, TheSecondClickOfAFrameReachesOnlyThePauseScreen)
{
    OnMouse(0, 0, 620, 20); // pauses the level
    EXPECT_EQ(gPaused, 1);
    EXPECT_EQ(menu->screen, ScreenPause);
    OnMouse(0, 0, 620, 20); // before the HUD's next frame
    EXPECT_EQ(gMenuPage, 0);
    EXPECT_EQ(gDifficulty, 1);
    EXPECT_EQ(gGameMode, 3);
    EXPECT_FALSE(FileExists(folder.file("savegames.txt")));
}

TEST_F(PausingClick, EscapeAlsoShowsThePauseScreenAtOnce)
{
    gGameMode = 2;
    OnKeyDown(27, 0, 0);
    OnKeyUp(27, 0, 0);
    EXPECT_EQ(gPaused, 1);
    EXPECT_EQ(menu->screen, ScreenPause);
    OnMouse(0, 0, 620, 20);
    EXPECT_EQ(gDifficulty, 1);
    EXPECT_FALSE(FileExists(folder.file("savegames.txt")));
    OnKeyDown(27, 0, 0); // and resumes as before
    OnKeyUp(27, 0, 0);
    EXPECT_EQ(gPaused, 0);
}
