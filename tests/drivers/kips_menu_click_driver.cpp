// Test driver: the game started as usual; after every frame in which the game
// mode, the menu screen, the open page, the pause, the player count or the
// first player's picture changed it prints one console line, "driver: mode M
// screen S page P paused Q players N picture I frame F" (I the index of the
// first player's picture in the catalogue, -1 without a first player; F the
// frame clock's), so a journey can follow the menus. Takes the shared frame
// commands on standard input (common/driver_control.h).
#include "driver_control.h"
#include "frame_update.h"
#include "menu.h"
#include "player.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <cinttypes>
#include <cstdio>

static const int kWatched = 6;
static int sLast[kWatched] = {-1, -1, -1, -1, -1, -1};

static void Watched(int now[kWatched])
{
    int values[kWatched] = {gGameMode, gMenu ? gMenu->screen : -1, gMenuPage, gPaused, gNumPlayers,
                            gPlayer1 ? (int)gPlayer1->imageIndex : -1};
    for (int i = 0; i < kWatched; i++)
        now[i] = values[i];
}

static void Report()
{
    int now[kWatched];
    Watched(now);
    printf("driver: mode %d screen %d page %d paused %d players %d picture %d frame %" PRId64 "\n",
           now[0], now[1], now[2], now[3], now[4], now[5], DriverFrame());
    for (int i = 0; i < kWatched; i++)
        sLast[i] = now[i];
}

static void DriverIdle()
{
    if (!DriverFrameDue())
        return;
    OnIdle();
    int now[kWatched];
    Watched(now);
    for (int i = 0; i < kWatched; i++)
        if (now[i] != sLast[i]) {
            Report();
            break;
        }
    DriverControlFrame();
}

int main(int argc, char** argv)
{
    if (!StartProgram(argc, argv))
        return 0;
    StartDriverControl(Report);
    glutIdleFunc(DriverIdle);
    glutMainLoop();
    return 0;
}
