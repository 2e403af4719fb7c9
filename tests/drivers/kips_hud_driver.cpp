// Test driver: starts the game in a level (game mode 3) with a seeded field,
// a living boss far off and one rider at rest, with the HUD's inputs set as a
// journey asks; then reports what the HUD reads on the console. Every frame
// runs the game's own logic.
//
//   kips_hud_driver [--shields n] [--items a b c] [--meters h a t]
//                   [--flash] [--complete-at frame] [--pause-at frame]
//                   [--players 1|2]
//
// --shields fills the first n shield slots with the first n levels' shields;
// --items sets player 1's carousel (player 2's too with --players 2);
// --meters sets HEALTH, AMMO, ATTITUDE; --flash starts the level's white
// flash; --complete-at starts the level-complete countdown at the end of that
// frame of the clock (the level then ends in the hub); --pause-at pauses the
// game there. The lines' frame is the frame clock's; the driver takes the
// shared frame commands on standard input (common/driver_control.h).
#include "boss.h"
#include "camera.h"
#include "carousel.h"
#include "driver_control.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "hud.h"
#include "hud_graph.h"
#include "player.h"
#include "setbacks.h"
#include "startup.h"

#include <GL/freeglut.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static float sLastClock = 0.0f;
static int64_t sCompleteAt = -1;
static int64_t sPauseAt = -1;

static void Report()
{
    int shields = 0;
    for (const ShieldSlot& s : gShields)
        shields += s.collected ? 1 : 0;
    printf("hud: frame %" PRId64 " mode %d living %d samples %d countdown %.2f flash %.2f meters %.3f "
           "%.3f %.3f timescale %.3f fade %.2f shields %d slots %d %d %d boss %d\n",
           DriverFrame(), (int)gGameMode, (int)gField->livingCount, (int)gGraphSampleCount,
           gLevelCountdown, gFlashAlpha, gHealth, gAmmo, gAttitude, gTimeScale, gPauseFade,
           shields, (int)gWeaponSlots[0][0], (int)gWeaponSlots[0][1], (int)gWeaponSlots[0][2],
           (int)gBoss->dead);
}

static void DriverIdle()
{
    if (!DriverFrameDue())
        return;
    OnIdle();
    if (sCompleteAt >= 0 && DriverFrame() >= sCompleteAt) {
        sCompleteAt = -1;
        gLevelCountdown = 5.0f; // as collecting the shield with no cell alive does
        printf("hud: countdown from frame %" PRId64 "\n", DriverFrame());
        DriverEvent();
    }
    if (sPauseAt >= 0 && DriverFrame() >= sPauseAt) {
        sPauseAt = -1;
        gPaused = 1;
    }
    if (gFrameClock - sLastClock >= 0.25f) {
        sLastClock = gFrameClock;
        Report();
    }
    DriverControlFrame();
}

int main(int argc, char** argv)
{
    int shields = 0;
    int items[3] = {0, 0, 0};
    float meters[3] = {1.0f, 1.0f, 1.0f};
    bool flash = false;
    int players = 1;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--shields") && i + 1 < argc) {
            shields = atoi(argv[++i]);
        } else if (!strcmp(argv[i], "--items") && i + 3 < argc) {
            for (int& item : items)
                item = atoi(argv[++i]);
        } else if (!strcmp(argv[i], "--meters") && i + 3 < argc) {
            for (float& m : meters)
                m = (float)atof(argv[++i]);
        } else if (!strcmp(argv[i], "--flash")) {
            flash = true;
        } else if (!strcmp(argv[i], "--complete-at") && i + 1 < argc) {
            sCompleteAt = atoll(argv[++i]);
        } else if (!strcmp(argv[i], "--pause-at") && i + 1 < argc) {
            sPauseAt = atoll(argv[++i]);
        } else if (!strcmp(argv[i], "--players") && i + 1 < argc) {
            players = atoi(argv[++i]) == 2 ? 2 : 1;
        }
    }
    // GLUT takes only its own arguments; ours are read above.
    if (!StartProgram(1, argv))
        return 0;

    gNumPlayers = players;
    gPlayers = gPlayer1;
    gPlayer1->next = players == 2 ? gPlayer2 : nullptr;
    gPlayer2->next = nullptr;
    for (int i = 0; i < kShieldSlots; i++)
        gShields[i] = i < shields ? ShieldSlot{11 + i, 1} : ShieldSlot{10, 0};

    gCurrentLevel = 0;
    gField->setbackCount = 0;
    gBoss->InitForLevel(0);
    Vec3 far{60.0f, 60.0f, 0.0f};
    Mat4SetColumn(&gBoss->placement, 3, &far);
    gBoss->target = far;
    gBoss->fireTimer = 1.0e6f; // it throws nothing while the journey looks
    gField->Clear();
    gField->Seed();
    gField->Seed();
    gField->Seed();
    gField->stepPeriod = 0.5f;
    for (Player* p = gPlayers; p; p = p->next) {
        p->trailHead = -1;
        Mat4FromEuler(&p->body, 90.0f, 0.0f, 0.0f);
        Vec3 start{-30.0f + 3.0f * (float)p->index, -70.0f, 0.0f};
        Mat4SetColumn(&p->body, 3, &start);
        p->velocity = Vec3{0.0f, 0.0f, 0.0f};
        Mat4Copy(&p->draw, &p->body);
        Mat4Copy(&p->previous, &p->body);
        for (int k = 2; k >= 0; k--)
            PushWeapon(p, items[k]);
    }
    gHealth = meters[0];
    gAmmo = meters[1];
    gAttitude = meters[2];
    if (flash) {
        gFlashAlpha = 1.0f;
        gFlashRate = 2.0f;
        gFlashColor = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    }
    gCamEye.Set(Vec3{-50.0f, -8.0f, 4.0f});
    CameraRebuildBasis();
    gGameMode = 3;
    // The game reaches a level only after many frames; here the first
    // display may come before the first idle, so no frame time is pending.
    gDt = 0.0f;
    gRawDt = 0.0f;

    StartDriverControl(Report);
    glutIdleFunc(DriverIdle);
    printf("hud: ready\n");
    Report();
    glutMainLoop();
    return 0;
}
