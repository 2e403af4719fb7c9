// Test driver: starts the game and a new game the way the menus would (or
// continues the saved one), so the intro fly-in, the hub and the flight into
// a level run on the game's own logic while a journey steers and looks.
// Reports the mode, the hub's choice and clock, the camera and the riders on
// the console.
//
//   kips_hub_driver [--players 1|2] [--difficulty 0..2] [--continue]
//                   [--win-after seconds]
//
// --continue restores save slot 0 instead of starting a new game;
// --win-after takes the level's shield that many seconds into each level,
// as riding into the shield bubble does, so the level ends and the game
// returns to the hub. Besides the state every quarter second it prints the
// events "hub: mode M from frame N" when the game mode changes, "hub: portal P
// chosen at frame N" when a portal is chosen and "hub: shield of level L
// taken at frame N". The lines' frame is the frame
// clock's; the driver takes the shared frame commands on standard input
// (common/driver_control.h).
#include "camera.h"
#include "carousel.h"
#include "driver_control.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "hub.h"
#include "menu.h"
#include "player.h"
#include "save_games.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static float sLastClock = 0.0f;
static int32_t sLastMode = -1;
static int32_t sLastChoice = -1;
static float sWinAfter = -1.0f;
static float sLevelTime = 0.0f;

static void Report()
{
    Vec3 eye = gCamEye.Get();
    char completed[kLevelCount + 1];
    for (int i = 0; i < kLevelCount; i++)
        completed[i] = gLevelRecords[i].completed ? '1' : '0';
    completed[kLevelCount] = '\0';
    printf("hub: frame %" PRId64 " mode %d selected %d clock %.2f level %d entry %d setbacks %d "
           "completed %s eye %.1f %.1f %.1f\n",
           DriverFrame(), (int)gGameMode, (int)gSelectedLevel, gLevelStartClock, (int)gCurrentLevel,
           (int)gLevelRecords[gCurrentLevel].entryNumber, (int)gField->setbackCount, completed,
           eye.x, eye.y, eye.z);
    for (Player* p = gPlayers; p; p = p->next) {
        const Vec3* pos = p->body.Position();
        printf("hub: player %d pos %.2f %.2f %.2f name %s\n", (int)p->index, pos->x, pos->y, pos->z,
               p->name);
    }
}

static void DriverIdle()
{
    if (!DriverFrameDue())
        return;
    OnIdle();
    if (gGameMode != sLastMode) {
        sLastMode = gGameMode;
        printf("hub: mode %d from frame %" PRId64 "\n", (int)gGameMode, DriverFrame());
        DriverEvent();
    }
    if (gSelectedLevel != sLastChoice) {
        sLastChoice = gSelectedLevel;
        if (gSelectedLevel >= 0) {
            printf("hub: portal %d chosen at frame %" PRId64 "\n", (int)gSelectedLevel, DriverFrame());
            DriverEvent();
        }
    }
    if (gGameMode == 3) {
        float before = sLevelTime;
        sLevelTime += gDt;
        if (sWinAfter >= 0.0f && before < sWinAfter && sLevelTime >= sWinAfter && gLevelCountdown <= 0.0f) {
            AwardShield(11 + gCurrentLevel);
            gLevelCountdown = 5.0f;
            printf("hub: shield of level %d taken at frame %" PRId64 "\n", (int)gCurrentLevel,
                   DriverFrame());
            DriverEvent();
        }
    } else {
        sLevelTime = 0.0f;
    }
    if (gFrameClock - sLastClock >= 0.25f) {
        sLastClock = gFrameClock;
        Report();
    }
    DriverControlFrame();
}

int main(int argc, char** argv)
{
    int players = 1;
    int difficulty = 0;
    bool resume = false;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--players") && i + 1 < argc)
            players = atoi(argv[++i]) == 2 ? 2 : 1;
        else if (!strcmp(argv[i], "--difficulty") && i + 1 < argc)
            difficulty = atoi(argv[++i]) % 3;
        else if (!strcmp(argv[i], "--continue"))
            resume = true;
        else if (!strcmp(argv[i], "--win-after") && i + 1 < argc)
            sWinAfter = (float)atof(argv[++i]);
    }
    if (difficulty < 0)
        difficulty = 0;
    // GLUT takes only its own arguments; ours are read above.
    if (!StartProgram(1, argv))
        return 0;

    if (resume) {
        // The main menu's continue button.
        RestoreGameFromSlot();
    } else {
        // The players screen, then a difficulty button: a new game, stored
        // in slot 0 at once.
        gNumPlayers = players;
        gMenu->ScanCharacterImages();
        gDifficulty = difficulty;
        gMenu->StartGame();
        StoreGameInSlot();
        WriteSaveGames();
    }

    StartDriverControl(Report);
    sLastMode = gGameMode;
    glutIdleFunc(DriverIdle);
    printf("hub: ready mode %d players %d difficulty %d\n", (int)gGameMode, (int)gNumPlayers,
           (int)gDifficulty);
    Report();
    glutMainLoop();
    return 0;
}
