// Test driver: starts the game, puts it in a level (game mode 3) with a
// seeded field, a setback map and the riders linked and reset as a level
// start does, then reports the riders on the console while a journey steers.
//
//   kips_level_driver [--players 1|2] [--weapon code] [--map 0..20]
//                     [--at x y] [--heading degrees] [--seed 0|1]
//                     [--distance d] [--from x y z]
#include "camera.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "player.h"
#include "setbacks.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static int sFrames = 0;
static float sLastClock = 0.0f;

static void Report()
{
    for (Player* p = gPlayers; p; p = p->next) {
        const Vec3* pos = p->body.Position();
        const Vec3* dp = p->draw.Position();
        printf("level: frame %d player %d pos %.2f %.2f draw %.2f %.2f %.2f speed %.2f "
               "ramp %d wall %d\n",
               sFrames, (int)p->index, pos->x, pos->y, dp->x, dp->y, dp->z, p->speed,
               (p->flags & PlayerOnRamp) ? 1 : 0, p->wallHit ? 1 : 0);
    }
    printf("level: meters %.3f %.3f %.3f setbacks %d\n", gHealth, gAmmo, gAttitude,
           (int)gField->setbackCount);
}

static void DriverIdle()
{
    OnIdle();
    sFrames++;
    if (gFrameClock - sLastClock >= 0.25f) {
        sLastClock = gFrameClock;
        Report();
    }
}

int main(int argc, char** argv)
{
    int players = 1;
    int weapon = WeaponCrossbow;
    int map = 0;
    float at[2] = {0.0f, 0.0f};
    float heading = 90.0f;
    int seed = 1;
    float distance = 30.0f;
    float from[3] = {-50.0f, -8.0f, 4.0f};
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--players") && i + 1 < argc) {
            players = atoi(argv[++i]) == 2 ? 2 : 1;
        } else if (!strcmp(argv[i], "--weapon") && i + 1 < argc) {
            weapon = atoi(argv[++i]);
        } else if (!strcmp(argv[i], "--map") && i + 1 < argc) {
            map = atoi(argv[++i]);
        } else if (!strcmp(argv[i], "--at") && i + 2 < argc) {
            at[0] = (float)atof(argv[++i]);
            at[1] = (float)atof(argv[++i]);
        } else if (!strcmp(argv[i], "--heading") && i + 1 < argc) {
            heading = (float)atof(argv[++i]);
        } else if (!strcmp(argv[i], "--seed") && i + 1 < argc) {
            seed = atoi(argv[++i]);
        } else if (!strcmp(argv[i], "--distance") && i + 1 < argc) {
            distance = (float)atof(argv[++i]);
        } else if (!strcmp(argv[i], "--from") && i + 3 < argc) {
            from[0] = (float)atof(argv[++i]);
            from[1] = (float)atof(argv[++i]);
            from[2] = (float)atof(argv[++i]);
        }
    }
    // GLUT takes only its own arguments; ours are read above.
    if (!StartProgram(1, argv))
        return 0;

    // The game start: the players linked as player 1 alone or 1 then 2.
    gNumPlayers = players;
    gPlayers = gPlayer1;
    gPlayer1->next = players == 2 ? gPlayer2 : nullptr;
    gPlayer2->next = nullptr;

    // The level start: its setbacks, a fresh field, the riders at rest.
    gCurrentLevel = 0;
    gDifficulty = map / 7;
    gLevelRecords[0].entryNumber = map % 7;
    LoadSetbacks(gField);
    gField->Clear();
    if (seed) {
        gField->Seed();
        gField->Seed();
        gField->Seed();
    }
    gField->stepPeriod = 0.5f;
    for (Player* p = gPlayers; p; p = p->next) {
        p->trailHead = -1;
        Mat4FromEuler(&p->body, heading, 0.0f, 0.0f);
        Vec3 start{at[0] + 2.0f * (float)p->index, at[1], 0.0f};
        Mat4SetColumn(&p->body, 3, &start);
        p->velocity = Vec3{0.0f, 0.0f, 0.0f};
        Mat4Copy(&p->draw, &p->body);
        Mat4Copy(&p->previous, &p->body);
        p->weapon = weapon;
    }
    gPlayer1->cameraDistance = distance;
    gHealth = gAmmo = gAttitude = 1.0f;
    // The camera keeps looking from where it starts as it follows.
    gCamEye.Set(Vec3{from[0], from[1], from[2]});
    CameraRebuildBasis();
    gGameMode = 3;

    glutIdleFunc(DriverIdle);
    printf("level: ready\n");
    Report();
    glutMainLoop();
    return 0;
}
