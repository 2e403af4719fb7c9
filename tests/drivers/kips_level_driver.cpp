// Test driver: starts the game, puts it in a level (game mode 3) with a
// seeded field, a setback map and the riders linked and reset as a level
// start does, then reports the riders, the boss, the shots and the bubbles on
// the console while a journey steers. The options below only set up states;
// every frame runs the game's own logic.
//
//   kips_level_driver [--players 1|2] [--weapon code] [--map 0..20]
//                     [--at x y] [--heading degrees] [--seed 0|1]
//                     [--difficulty 0..2] [--period seconds] [--cell x y]...
//                     [--boss type x y] [--boss-health h] [--boss-fire seconds]
//                     [--no-seeding] [--place kind x y]...
//                     [--distance d] [--from x y z] [--park-bubbles]
//
// --cell makes the cell under (x, y) living; --period sets the field's
// generation period; --boss starts the level's boss of that type standing at
// (x, y) (its target is where it stands, so it waits there until hit);
// --boss-health and --boss-fire set its health and its first launch time;
// --no-seeding stops its seeding tick after the first frame; --place moves the
// stocked bubble of a kind to (x, y), at rest and landed, after the first frame;
// --park-bubbles holds every bubble at rest far off the field's middle, for
// pictures that compare parts of the field. The lines' frame is the frame
// clock's; the driver takes the shared frame commands on standard input
// (common/driver_control.h).
#include "boss.h"
#include "boss_projectiles.h"
#include "bubble.h"
#include "camera.h"
#include "carousel.h"
#include "driver_control.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "player.h"
#include "setbacks.h"
#include "shot.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static int sFrames = 0;
static float sLastClock = 0.0f;

struct Placement {
    int kind;
    float x, y;
};
static Placement sPlaced[16];
static int sPlacedCount = 0;
static bool sNoSeeding = false;
static bool sParkBubbles = false;
static float sPeriod = 0.5f;

static void Report()
{
    for (Player* p = gPlayers; p; p = p->next) {
        const Vec3* pos = p->body.Position();
        const Vec3* dp = p->draw.Position();
        printf("level: frame %" PRId64 " player %d pos %.2f %.2f draw %.2f %.2f %.2f speed %.2f "
               "ramp %d wall %d\n",
               DriverFrame(), (int)p->index, pos->x, pos->y, dp->x, dp->y, dp->z, p->speed,
               (p->flags & PlayerOnRamp) ? 1 : 0, p->wallHit ? 1 : 0);
        int i = p->index & 1;
        printf("level: frame %" PRId64 " player %d weapon %d slots %d %d %d triple %d\n", DriverFrame(),
               (int)p->index, (int)p->weapon, (int)gWeaponSlots[i][0], (int)gWeaponSlots[i][1],
               (int)gWeaponSlots[i][2], (int)gTripleReady[i]);
    }
    printf("level: meters %.3f %.3f %.3f setbacks %d\n", gHealth, gAmmo, gAttitude,
           (int)gField->setbackCount);
    int shots = 0;
    for (Shot* s = gShotList; s; s = s->next)
        shots++;
    int bubbles = 0;
    for (Bubble* b = gBubbleList; b; b = b->next)
        bubbles++;
    int shields = 0;
    for (const ShieldSlot& s : gShields)
        shields += s.collected ? 1 : 0;
    printf("level: frame %" PRId64 " mode %d living %d boss %.3f dead %d launches %d %d %d shots %d "
           "bubbles %d flash %.2f countdown %.2f shields %d completed %d\n",
           DriverFrame(), (int)gGameMode, (int)gField->livingCount, gBoss->health, (int)gBoss->dead,
           (int)gBoss->launchState[0], (int)gBoss->launchState[1], (int)gBoss->launchState[2],
           shots, bubbles, gShieldFlash, gLevelCountdown, shields,
           (int)gLevelRecords[gCurrentLevel].completed);
}

// States the journey asked for that need the first frame's stock of bubbles
// and the boss's first update.
static void AfterFirstFrame()
{
    // The boss's first update took its seed clock from the period of 0.5.
    gField->stepPeriod = sPeriod;
    if (sNoSeeding)
        gBossSeedClock = -1.0e6f;
    for (int i = 0; i < sPlacedCount; i++) {
        for (Bubble* b = gBubbleList; b; b = b->next) {
            if (b->kind != sPlaced[i].kind)
                continue;
            b->position.x = sPlaced[i].x;
            b->position.y = sPlaced[i].y;
            b->velocity = Vec3{0.0f, 0.0f, 0.0f};
            b->dropHeight = 0.0f;
        }
    }
}

static void ParkBubbles()
{
    for (Bubble* b = gBubbleList; b; b = b->next) {
        b->position.x = 400.0f;
        b->position.y = 400.0f;
        b->velocity = Vec3{0.0f, 0.0f, 0.0f};
    }
}

static void DriverIdle()
{
    if (!DriverFrameDue())
        return;
    if (sParkBubbles)
        ParkBubbles();
    OnIdle();
    if (sParkBubbles)
        ParkBubbles();
    if (sFrames == 0)
        AfterFirstFrame();
    sFrames++;
    if (gFrameClock - sLastClock >= 0.25f) {
        sLastClock = gFrameClock;
        Report();
    }
    DriverControlFrame();
}

int main(int argc, char** argv)
{
    int players = 1;
    int weapon = WeaponCrossbow;
    int map = 0;
    float at[2] = {0.0f, 0.0f};
    float heading = 90.0f;
    int seed = 1;
    int difficulty = -1;
    float cells[64][2];
    int cellCount = 0;
    int bossType = -1;
    float bossAt[2] = {0.0f, 0.0f};
    float bossHealth = -1.0f;
    float bossFire = -1.0f;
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
        } else if (!strcmp(argv[i], "--difficulty") && i + 1 < argc) {
            difficulty = atoi(argv[++i]);
        } else if (!strcmp(argv[i], "--period") && i + 1 < argc) {
            sPeriod = (float)atof(argv[++i]);
            if (!(sPeriod >= 0.05f && sPeriod <= 10.0f))
                sPeriod = 0.5f;
        } else if (!strcmp(argv[i], "--cell") && i + 2 < argc) {
            float x = (float)atof(argv[++i]);
            float y = (float)atof(argv[++i]);
            if (cellCount < 64) {
                cells[cellCount][0] = x;
                cells[cellCount][1] = y;
                cellCount++;
            }
        } else if (!strcmp(argv[i], "--boss") && i + 3 < argc) {
            bossType = atoi(argv[++i]);
            bossAt[0] = (float)atof(argv[++i]);
            bossAt[1] = (float)atof(argv[++i]);
        } else if (!strcmp(argv[i], "--boss-health") && i + 1 < argc) {
            bossHealth = (float)atof(argv[++i]);
        } else if (!strcmp(argv[i], "--boss-fire") && i + 1 < argc) {
            bossFire = (float)atof(argv[++i]);
        } else if (!strcmp(argv[i], "--distance") && i + 1 < argc) {
            distance = (float)atof(argv[++i]);
        } else if (!strcmp(argv[i], "--from") && i + 3 < argc) {
            from[0] = (float)atof(argv[++i]);
            from[1] = (float)atof(argv[++i]);
            from[2] = (float)atof(argv[++i]);
        } else if (!strcmp(argv[i], "--park-bubbles")) {
            sParkBubbles = true;
        } else if (!strcmp(argv[i], "--no-seeding")) {
            sNoSeeding = true;
        } else if (!strcmp(argv[i], "--place") && i + 3 < argc) {
            Placement p;
            p.kind = atoi(argv[++i]);
            p.x = (float)atof(argv[++i]);
            p.y = (float)atof(argv[++i]);
            if (sPlacedCount < 16)
                sPlaced[sPlacedCount++] = p;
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
    for (ShieldSlot& s : gShields)
        s = ShieldSlot{10, 0};

    // The level start: its setbacks, the boss, a fresh field, the riders at rest.
    gCurrentLevel = bossType >= 0 ? BossTypeIndex(bossType) : 0;
    gDifficulty = map / 7;
    gLevelRecords[gCurrentLevel].entryNumber = map % 7;
    gLevelRecords[gCurrentLevel].bossType = gCurrentLevel;
    LoadSetbacks(gField);
    if (difficulty >= 0)
        gDifficulty = difficulty;
    if (bossType >= 0) {
        gBoss->InitForLevel(bossType);
        Vec3 where{bossAt[0], bossAt[1], 0.0f};
        Mat4SetColumn(&gBoss->placement, 3, &where);
        gBoss->target = where;
        if (bossHealth > 0.0f)
            gBoss->health = bossHealth;
        if (bossFire >= 0.0f)
            gBoss->fireTimer = bossFire;
    }
    gField->Clear();
    if (seed) {
        gField->Seed();
        gField->Seed();
        gField->Seed();
    }
    for (int i = 0; i < cellCount; i++) {
        Vec3 p{cells[i][0], cells[i][1], 0.0f};
        Cell* cell = gField->CellAtPos(&p, nullptr, nullptr, nullptr);
        cell->history |= CellAliveNow | CellAlivePrev;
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
        for (int k = 0; k < 3; k++)
            PushWeapon(p, 0);
    }
    gPlayer1->cameraDistance = distance;
    gHealth = gAmmo = gAttitude = 1.0f;
    // The camera keeps looking from where it starts as it follows.
    gCamEye.Set(Vec3{from[0], from[1], from[2]});
    CameraRebuildBasis();
    gGameMode = 3;

    StartDriverControl(Report);
    glutIdleFunc(DriverIdle);
    printf("level: ready\n");
    Report();
    glutMainLoop();
    return 0;
}
