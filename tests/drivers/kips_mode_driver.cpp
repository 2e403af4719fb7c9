// Test driver: the game started as usual, then held in the game mode given as
// the first argument, printing one console line every 60 frames so a journey
// can see that frames keep running.
#include "frame_update.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

static int sMode = 0;
static int sFrames = 0;

static void DriverIdle()
{
    gGameMode = sMode;
    OnIdle();
    sFrames++;
    if (sFrames % 60 == 0)
        printf("driver: mode %d, %d frames\n", gGameMode, sFrames);
}

int main(int argc, char** argv)
{
    if (argc > 1)
        sMode = atoi(argv[1]);
    if (!StartProgram(argc, argv))
        return 0;
    glutIdleFunc(DriverIdle);
    glutMainLoop();
    return 0;
}
