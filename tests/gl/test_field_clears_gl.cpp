// Every clear of the field in play starts the HUD's living-cell graph again.
// The field knows nothing of the HUD: the level start (through the idle
// callback's hub step), the game start and the level end restart the graph
// beside their clear of the field, and a hub frame that begins no level
// leaves it alone.
#include "boss.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "gl_window.h"
#include "hub.h"
#include "hud_graph.h"
#include "menu.h"
#include "player.h"
#include "test_support.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class FieldClears : public GameStateTest {
protected:
    static void SetUpTestSuite() { EnsureGlWindow(); }
    // A world of its own, one rider in it; what was there before comes back
    // at the end (a rider left in gPlayers would change the index of the
    // next one made).
    void SetUp() override
    {
        saved = {gField, gBoss, gHub, gMenu, gPlayer1, gPlayer2, gPlayers};
        gPlayers = nullptr;
        gField = new CellField(200, 200);
        gBoss = new Boss;
        gHub = new Hub;
        gMenu = new Menu;
        gPlayer1 = new Player;
        gPlayer1->index = 0;
        gPlayer2 = nullptr;
    }
    void TearDown() override
    {
        Reset();
        delete gPlayer1;
        delete gMenu;
        delete gHub;
        delete gBoss;
        delete gField;
        gField = saved.field;
        gBoss = saved.boss;
        gHub = saved.hub;
        gMenu = saved.menu;
        gPlayer1 = saved.player1;
        gPlayer2 = saved.player2;
        gPlayers = saved.players;
    }
    // A one-player game in the middle of a level, its graph part filled.
    static void StartCase()
    {
        Reset();
        gNumPlayers = 1;
        gMenu->StartGame(); // links player 1 alone
        gField->Seed();
        gGraphSampleCount = 37;
    }
    static void Reset()
    {
        gGameMode = 0;
        gPaused = 0;
        gQuitRequested = 0;
        gTimeScale = 1.0f;
        gLevelCountdown = 0.0f;
        gSelectedLevel = -1;
        gLevelStartClock = -1.0f;
        gGraphSampleCount = 0;
    }
    struct {
        CellField* field;
        Boss* boss;
        Hub* hub;
        Menu* menu;
        Player *player1, *player2, *players;
    } saved{};
    TempDir folder{true}; // the level end writes the save file here
};

// A hub frame through the idle callback on a flight into level 0 that began
// earlier; the flight's clock is set to clock before the frame.
void HubFrameOnTheFlight(float clock)
{
    gGameMode = 2;
    if (gSelectedLevel < 0) {
        gSelectedLevel = 0;
        gLevelStartClock = -1.0f;
        OnIdle(); // the flight's first frame sets it up
    }
    gLevelStartClock = clock;
    OnIdle();
}

TEST_F(FieldClears, RestartTheGraphAndNothingElseDoes)
{
    struct Case {
        const char* what;
        std::function<void()> play;
        int32_t samplesAfter;
        int32_t modeAfter;
    } cases[] = {
        {"a hub frame on the flight", [] { HubFrameOnTheFlight(1.0f); }, 37, 2},
        {"the level start at the flight's end", [] { HubFrameOnTheFlight(4.5f); }, 0, 3},
        {"a new game", [] { gGameMode = 0; gMenu->StartGame(); }, 0, 1},
        {"the level end",
         [] {
             gGameMode = 3;
             gLevelCountdown = 0.01f;
             gDt = 0.05f;
             UpdateLevelCountdown();
         },
         0, 2},
    };
    for (const Case& c : cases) {
        StartCase();
        c.play();
        EXPECT_EQ(gGraphSampleCount, c.samplesAfter) << c.what;
        EXPECT_EQ(gGameMode, c.modeAfter) << c.what;
    }
}

} // namespace
