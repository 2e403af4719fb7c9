// Test driver: the game started as usual, then held in the game mode given as
// the first argument, printing one console line every 60 frames so a journey
// can see that frames keep running. Takes the shared frame commands on
// standard input (common/driver_control.h).
#include "driver_control.h"
#include "frame_update.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

static int sMode = 0;
static int sFrames = 0;

static void Report()
{
    printf("driver: mode %d frame %" PRId64 "\n", gGameMode, DriverFrame());
}

static void DriverIdle()
{
    if (!DriverFrameDue())
        return;
    gGameMode = sMode;
    OnIdle();
    sFrames++;
    if (sFrames % 60 == 0)
        printf("driver: mode %d, %d frames\n", gGameMode, sFrames);
    DriverControlFrame();
}

int main(int argc, char** argv)
{
    if (argc > 1)
        sMode = atoi(argv[1]);
    if (!StartProgram(argc, argv))
        return 0;
    StartDriverControl(Report);
    glutIdleFunc(DriverIdle);
    glutMainLoop();
    return 0;
}
