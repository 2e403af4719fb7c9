#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "menu.h"
#include "setbacks.h"
#include "test_support.h"
#include "platform/windows/directx_notice.h"

#include <gtest/gtest.h>
#include <string>

// Each test starts from the game's state at load.
using FrameUpdate = GameStateTest;
using DirectXNotice = GameStateTest;

TEST_F(FrameUpdate, LevelCountdown)
{
    struct Case {
        float countdown, dt;
        bool ends;
    } cases[] = {
        {0.01f, 0.05f, true},   // runs out within the frame
        {0.05f, 0.05f, true},   // exactly to 0
        {0.2f, 0.05f, false},
        {0.0f, 0.05f, false},   // a countdown of exactly 0 never ends a level
        {-1.0f, 0.05f, false},  // nor one left below 0 by an earlier end
    };
    TempDir dir(true); // a level that ends writes the save file
    gField = new CellField(200, 200);
    for (const Case& c : cases) {
        gGameMode = 3;
        gLevelCountdown = c.countdown;
        gDt = c.dt;
        UpdateLevelCountdown();
        EXPECT_EQ(gGameMode != 3, c.ends) << c.countdown;
    }
    delete gField;
}

TEST_F(FrameUpdate, TheSeventhCompletedLevelEndsOnTheYouWinScreen)
{
    TempDir dir(true); // the level end writes the save file
    gField = new CellField(200, 200);
    gMenu = new Menu;
    for (int completed = 0; completed <= 7; completed++) {
        for (int i = 0; i < kLevelCount; i++)
            gLevelRecords[i].completed = i < completed;
        gGameMode = 3;
        gMenu->screen = 0;
        gField->setbackCount = 8;
        gLevelCountdown = 0.01f;
        gDt = 0.05f;
        UpdateLevelCountdown();
        EXPECT_EQ(gGameMode, completed == 7 ? 0 : 2) << completed;
        EXPECT_EQ(gMenu->screen, completed == 7 ? 11 : 0) << completed;
        EXPECT_EQ(gField->setbackCount, 0);
    }
}

TEST_F(FrameUpdate, SpecialKeysOtherThanArrowsPrintOnPressOnly)
{
    testing::internal::CaptureStdout();
    OnSpecialDown(112, 0, 0); // Shift, as freeglut reports it
    OnSpecialUp(112, 0, 0);
    OnSpecialDown(101, 0, 0); // up arrow: no line
    OnSpecialUp(101, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "special key: 112\n");
}

TEST_F(FrameUpdate, ArrowKeyCodes)
{
    EXPECT_EQ(SpecialKeyCode(100), 226);
    EXPECT_EQ(SpecialKeyCode(101), 228);
    EXPECT_EQ(SpecialKeyCode(102), 225);
    EXPECT_EQ(SpecialKeyCode(103), 227);
    EXPECT_EQ(SpecialKeyCode(104), -1);
}

TEST_F(DirectXNotice, VersionTexts)
{
    const std::string rule(52, '_');
    struct Case {
        const char* version;
        std::string printed;
    } cases[] = {
        {"", ""},
        {"5.03.00", ""},
        {"4", ""},
        {"4.09.00.0904", "\nDirectX version is '09.00.0904'\n\n"},
        {"4.08.01.0810",
         "\nDirectX version is '08.01.0810'\n\n\n\n\n\n\n\n\n\n" + rule +
             "\n\nNOTE: DirectX version 8 is installed.\n"
             "      Graphics errors or sound problems may occur\n"
             "      in DirectX versions lower then 9.\n\n"
             "      To update your DirectX version,\n"
             "      please visit http://www.microsoft.com/directx/\n" +
             rule + "\n\n\n\n\n\n\n\n\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        PrintDirectXNotice(c.version);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.version;
    }
    // This system has no registry: the check prints nothing.
    testing::internal::CaptureStdout();
    CheckDirectXVersion();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
