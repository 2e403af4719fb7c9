// Test driver: the game started as usual; after every frame in which the game
// mode, the menu screen, the open page, the pause or the player count changed
// it prints one console line, "driver: mode M screen S page P paused Q
// players N frame F" (F the frame clock's), so a journey can follow the menus.
// Takes the shared frame commands on standard input (common/driver_control.h).
#include "driver_control.h"
#include "frame_update.h"
#include "menu.h"
#include "player.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <cinttypes>
#include <cstdio>

static int sLast[5] = {-1, -1, -1, -1, -1};

static void Report()
{
    int now[5] = {gGameMode, gMenu ? gMenu->screen : -1, gMenuPage, gPaused, gNumPlayers};
    printf("driver: mode %d screen %d page %d paused %d players %d frame %" PRId64 "\n", now[0], now[1],
           now[2], now[3], now[4], DriverFrame());
    for (int i = 0; i < 5; i++)
        sLast[i] = now[i];
}

static void DriverIdle()
{
    if (!DriverFrameDue())
        return;
    OnIdle();
    int now[5] = {gGameMode, gMenu ? gMenu->screen : -1, gMenuPage, gPaused, gNumPlayers};
    for (int i = 0; i < 5; i++)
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
