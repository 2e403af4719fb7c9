// Test driver: the game started as usual; after every frame in which the game
// mode, the menu screen or the open page changed it prints one console line,
// "driver: mode M screen S page P", so a journey can follow the menus.
#include "frame_update.h"
#include "menu.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <cstdio>

static int sLast[3] = {-1, -1, -1};

static void DriverIdle()
{
    OnIdle();
    int now[3] = {gGameMode, gMenu ? gMenu->screen : -1, gMenuPage};
    if (now[0] != sLast[0] || now[1] != sLast[1] || now[2] != sLast[2]) {
        printf("driver: mode %d screen %d page %d\n", now[0], now[1], now[2]);
        for (int i = 0; i < 3; i++)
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
