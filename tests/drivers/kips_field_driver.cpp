// Test driver: starts the game, seeds the level field, switches to game mode
// 3 with the camera following one fixed point, and reports the field's
// generations on the console while the journey takes screenshots.
//
//   kips_field_driver [--follow x y] [--distance d] [--from x y z] [--waves 0|1] [--pop]
//
// With --pop, every 10 frames of the clock the cells within one grid step of
// a random point near the follow point are popped, as a rider's sword would.
// Takes the shared frame commands on standard input (common/driver_control.h).
#include "camera.h"
#include "driver_control.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "options.h"
#include "player.h"
#include "random.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static Player sFollowPoint; // stands in for the riders: only its draw position counts
static int sGenerations = 0;
static float sLastClock = 0.0f;
static bool sPop = false;
static float sFollow[2] = {0.0f, 0.0f};
static int sPopped = 0;

static void Report()
{
    printf("field: frame %" PRId64 " generations %d living %d pops %d\n", DriverFrame(), sGenerations,
           (int)gField->livingCount, sPopped);
}

static void DriverIdle()
{
    if (!DriverFrameDue())
        return;
    float before = gField->stepClock;
    OnIdle();
    // A generation ran when the clock fell back (or several, on a long frame).
    if (gField->stepClock < before)
        sGenerations++;
    if (sPop && DriverFrame() % 10 == 0) {
        int dx = RandomInt() % 21 - 10;
        int dy = RandomInt() % 21 - 4;
        Vec3 at{sFollow[0] + 2.0f * (float)dx, sFollow[1] + 2.0f * (float)dy, 0.0f};
        if (gField->PopCells(&at, 1, 0))
            sPopped++;
    }
    if (gFrameClock - sLastClock >= 1.0f) {
        sLastClock = gFrameClock;
        Report();
    }
    DriverControlFrame();
}

int main(int argc, char** argv)
{
    float* follow = sFollow;
    float distance = 30.0f;
    float from[3] = {-50.0f, -8.0f, 4.0f};
    int waves = 1;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--follow") && i + 2 < argc) {
            follow[0] = (float)atof(argv[++i]);
            follow[1] = (float)atof(argv[++i]);
        } else if (!strcmp(argv[i], "--distance") && i + 1 < argc) {
            distance = (float)atof(argv[++i]);
        } else if (!strcmp(argv[i], "--from") && i + 3 < argc) {
            from[0] = (float)atof(argv[++i]);
            from[1] = (float)atof(argv[++i]);
            from[2] = (float)atof(argv[++i]);
        } else if (!strcmp(argv[i], "--pop")) {
            sPop = true;
        } else if (!strcmp(argv[i], "--waves") && i + 1 < argc) {
            waves = atoi(argv[++i]);
        }
    }
    // GLUT takes only its own arguments; ours are read above.
    int glutArgc = 1;
    if (!StartProgram(glutArgc, argv))
        return 0;
    gOptionWaves = (uint8_t)waves;

    gField->Clear();
    gField->Seed();
    gField->Seed();
    gField->Seed();
    gField->stepPeriod = 0.5f;

    Vec3 point{follow[0], follow[1], 0.0f};
    Mat4SetColumn(&sFollowPoint.draw, 3, &point);
    Mat4SetColumn(&sFollowPoint.body, 3, &point);
    sFollowPoint.cameraDistance = distance;
    gPlayers = &sFollowPoint;
    gCamEye.Set(Vec3{from[0], from[1], from[2]});
    CameraRebuildBasis();
    gGameMode = 3;

    StartDriverControl(Report);
    glutIdleFunc(DriverIdle);
    printf("field: ready\n");
    glutMainLoop();
    return 0;
}
