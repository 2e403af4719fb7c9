// Test driver: the game started as usual; after every frame in which the game
// mode, the menu screen, the open page, the pause or the player count changed
// it prints one console line, "driver: mode M screen S page P paused Q
// players N", so a journey can follow the menus.
#include "frame_update.h"
#include "menu.h"
#include "player.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <cstdio>

static int sLast[5] = {-1, -1, -1, -1, -1};

static void DriverIdle()
{
    OnIdle();
    int now[5] = {gGameMode, gMenu ? gMenu->screen : -1, gMenuPage, gPaused, gNumPlayers};
    bool changed = false;
    for (int i = 0; i < 5; i++)
        if (now[i] != sLast[i])
            changed = true;
    if (changed) {
        printf("driver: mode %d screen %d page %d paused %d players %d\n", now[0], now[1], now[2], now[3],
               now[4]);
        for (int i = 0; i < 5; i++)
            sLast[i] = now[i];
    }
}

int main(int argc, char** argv)
{
    if (!StartProgram(argc, argv))
        return 0;
    glutIdleFunc(DriverIdle);
    glutMainLoop();
    return 0;
}
