// The hub's rules: its paths and portal entrances, the choice of a portal,
// the hold inside the arena, the intro fly-in and its flash, the flight with
// its entry numbers and the state a level begins in.
#include "boss.h"
#include "camera.h"
#include "carousel.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "hub.h"
#include "hud.h"
#include "input.h"
#include "menu.h"
#include "player.h"
#include "random.h"
#include "setbacks.h"

#include <cmath>
#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using HubTest = GameStateTest;

namespace {

void MakeWorld(int players)
{
    gField = new CellField(200, 200);
    gBoss = new Boss;
    gHub = new Hub;
    gPlayer1 = new Player;
    gPlayer1->index = 0;
    gPlayer2 = new Player;
    gPlayer2->index = 1;
    gNumPlayers = players;
    gGameMode = 0;
    gSelectedLevel = -1;
    gLevelStartClock = -1.0f;
    gMenu = new Menu;
    gMenu->StartGame();
}

void PlaceRider(Player* p, float x, float y, float z = 0.0f)
{
    Vec3 at{x, y, z};
    Mat4SetColumn(&p->body, 3, &at);
}

// Runs the hub's own steps (not the riders') for one frame of dt seconds.
// Whether the level began in the frame.
bool HubFrame(float dt)
{
    gDt = dt;
    gHub->UpdateSelect();
    return gHub->UpdateLevelStart();
}

} // namespace

TEST_F(HubTest, PathsAreBuiltOnceWithTheEntrancesOnACircle)
{
    MakeWorld(1);
    for (int i = 0; i < kLevelCount; i++) {
        Vec3 e;
        PortalEntrance(i, &e);
        float angle = (float)i * 360.0f / 7.0f;
        EXPECT_NEAR(e.x, -30.0f * std::sin(angle * 3.1415927f / 180.0f), 1e-3f) << i;
        EXPECT_NEAR(e.y, 30.0f * std::cos(angle * 3.1415927f / 180.0f), 1e-3f) << i;
        EXPECT_NEAR(e.z, 4.0f, 1e-5f) << i;
        EXPECT_FLOAT_EQ(gLevelPathWalkers[i]->speed, 0.5f);
        EXPECT_EQ(gLevelPathWalkers[i]->path->count, 10);
    }
    EXPECT_FLOAT_EQ(gIntroPathWalker->speed, 0.5f);
    EXPECT_FLOAT_EQ(gHub->radius, 200.0f);
    EXPECT_NEAR(gHub->sinTable[16], 1.0f, 1e-5f);
    EXPECT_NEAR(gHub->cosTable[32], -1.0f, 1e-5f);

    // A second hub keeps the walkers and draws no random numbers.
    SplineWalker* intro = gIntroPathWalker;
    SplineWalker* portal = gLevelPathWalkers[3];
    uint32_t state = gRandomState;
    Hub again;
    EXPECT_EQ(gIntroPathWalker, intro);
    EXPECT_EQ(gLevelPathWalkers[3], portal);
    EXPECT_EQ(gRandomState, state);
}

TEST_F(HubTest, TheHigherOfTwoReachedOpenPortalsIsChosenAndCompletedOnesNever)
{
    MakeWorld(2);
    Vec3 e2, e5;
    PortalEntrance(2, &e2);
    PortalEntrance(5, &e5);
    PlaceRider(gPlayer1, 0.8f * e5.x, 0.8f * e5.y); // within 20 of entrance 5
    PlaceRider(gPlayer2, 0.8f * e2.x, 0.8f * e2.y);
    EXPECT_EQ(ChoosePortal(), 5);
    gLevelRecords[5].completed = 1;
    EXPECT_EQ(ChoosePortal(), 2);
    gLevelRecords[2].completed = 1;
    EXPECT_EQ(ChoosePortal(), -1);

    gLevelRecords[5].completed = 0;
    gSelectedLevel = -1;
    gHub->UpdateSelect();
    EXPECT_EQ(gSelectedLevel, 5);
    EXPECT_EQ(gLevelStartClock, -1.0f);
    // While the flight is under way the choice stays.
    gLevelRecords[2].completed = 0;
    gLevelStartClock = 1.0f;
    gHub->UpdateSelect();
    EXPECT_EQ(gSelectedLevel, 5);
    EXPECT_EQ(gLevelStartClock, 1.0f);
}

TEST_F(HubTest, RidersAreHeldInsideTheArenaWhileAllAreWithin50)
{
    MakeWorld(2);
    // A rider at 48 is set back on radius 45 and loses its outward speed.
    PlaceRider(gPlayer1, 0.0f, -48.0f);
    gPlayer1->velocity = Vec3{3.0f, -10.0f, 0.0f};
    PlaceRider(gPlayer2, 0.0f, 0.0f); // 30 from every entrance
    gSelectedLevel = -1;
    gHub->UpdateSelect();
    EXPECT_NEAR(gPlayer1->body.Position()->y, -45.0f, 1e-4f);
    EXPECT_NEAR(gPlayer1->velocity.x, 3.0f, 1e-5f);
    EXPECT_NEAR(gPlayer1->velocity.y, 0.0f, 1e-5f);
    EXPECT_EQ(gSelectedLevel, -1);
    // Riding inwards keeps the speed.
    PlaceRider(gPlayer1, 0.0f, -48.0f);
    gPlayer1->velocity = Vec3{0.0f, 10.0f, 0.0f};
    gHub->UpdateSelect();
    EXPECT_NEAR(gPlayer1->velocity.y, 10.0f, 1e-5f);
    // Height counts for the hold: all three coordinates are rescaled.
    PlaceRider(gPlayer1, 0.0f, -36.0f, -36.0f);
    gHub->UpdateSelect();
    EXPECT_NEAR(Vec3Length(gPlayer1->body.Position()), 45.0f, 1e-3f);
    EXPECT_NEAR(gPlayer1->body.Position()->z, -45.0f * 0.70710678f, 1e-3f);

    // A rider at 51 is not held, and neither is the other one at 48.
    PlaceRider(gPlayer1, 0.0f, -51.0f);
    PlaceRider(gPlayer2, -34.0f, -34.0f); // 48 out, 22 from the nearest entrance
    gLevelStartClock = 0.0f;
    gHub->UpdateSelect();
    EXPECT_FLOAT_EQ(gPlayer1->body.Position()->y, -51.0f);
    EXPECT_FLOAT_EQ(gPlayer2->body.Position()->x, -34.0f);
    EXPECT_EQ(gSelectedLevel, -1);
    EXPECT_EQ(gLevelStartClock, -1.0f);
}

TEST_F(HubTest, TheIntroFlashesOnceAsTheEyeDropsThroughTheDomeAndEndsInTheHub)
{
    MakeWorld(1);
    gGameMode = 1;
    gField->setbackCount = 9;
    int flashes = 0;
    int frames = 0;
    float lastZ = gCamEye.Get().z;
    while (gGameMode == 1 && frames < 1000) {
        gDt = 0.02f;
        gFlashAlpha = 0.0f;
        gHub->UpdateIntro();
        float z = gCamEye.Get().z;
        if (gFlashAlpha == 1.0f) {
            flashes++;
            EXPECT_GT(lastZ, 60.0f);
            EXPECT_LE(z, 60.0f);
            EXPECT_EQ(gFlashRate, 2.0f);
        }
        lastZ = z;
        frames++;
    }
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(gGameMode, 2);
    EXPECT_EQ(gField->setbackCount, 0);
    EXPECT_NEAR(frames * 0.02f, 6.0f, 0.1f); // three segments at 0.5 a second
    Vec3 eye = gCamEye.Get();
    EXPECT_NEAR(eye.x, 10.0f, 1e-3f);
    EXPECT_NEAR(eye.z, 20.0f, 1e-3f);

    // A second game of the run skips the fly-in: the intro lasts one frame.
    gGameMode = 0;
    gMenu->StartGame();
    EXPECT_EQ(gGameMode, 1);
    gFlashAlpha = 0.0f;
    gHub->UpdateIntro();
    EXPECT_EQ(gGameMode, 2);
    EXPECT_EQ(gFlashAlpha, 0.0f);
}

TEST_F(HubTest, TheFlightGivesEntryNumbersInOrderAndLoadsTheLevelsSetbacks)
{
    MakeWorld(1);
    gGameMode = 2;
    gDifficulty = 1;
    gSelectedLevel = 4;
    gLevelStartClock = -1.0f;
    HubFrame(0.02f);
    EXPECT_EQ(gCurrentLevel, 4);
    EXPECT_EQ(gLevelRecords[4].entryNumber, 0);
    EXPECT_EQ(gNextLevelNumber, 1);
    // Setback map 7 (medium, first level entered).
    SetbackSegment expected[kMaxSetbacks];
    int n = ParseSetbackMap(gSetbackMaps[7], expected, kMaxSetbacks);
    EXPECT_EQ(gField->setbackCount, n);
    EXPECT_NEAR(gLevelStartClock, 0.02f, 1e-6f);

    // The rider blends from where it was into the tube during the first second.
    gSelectedLevel = 1;
    gLevelStartClock = -1.0f;
    PlaceRider(gPlayer1, 0.0f, 0.0f);
    HubFrame(0.0f);
    EXPECT_EQ(gLevelRecords[1].entryNumber, 1);
    EXPECT_EQ(gNextLevelNumber, 2);
    EXPECT_NEAR(Vec3Length(gPlayer1->body.Position()), 0.0f, 1e-4f); // clock 0: still where it was
    // Entering a level again keeps its number.
    gSelectedLevel = 4;
    gLevelStartClock = -1.0f;
    HubFrame(0.0f);
    EXPECT_EQ(gLevelRecords[4].entryNumber, 0);
    EXPECT_EQ(gNextLevelNumber, 2);
}

TEST_F(HubTest, ANewGameLeftInTheMiddleOfAFlightStartsInTheHubWithoutIt)
{
    MakeWorld(1);
    gGameMode = 2;
    gSelectedLevel = 2;
    gLevelStartClock = -1.0f;
    HubFrame(0.5f);
    EXPECT_EQ(gLevelRecords[2].entryNumber, 0);
    // The pause screen leaves for the menus; a new game starts.
    gGameMode = 0;
    gMenu->StartGame();
    EXPECT_EQ(gSelectedLevel, -1);
    EXPECT_EQ(gLevelStartClock, -1.0f);
    EXPECT_EQ(gLevelRecords[2].entryNumber, -1);
    EXPECT_EQ(gNextLevelNumber, 0);
    gGameMode = 2;
    for (int i = 0; i < 200; i++)
        HubFrame(0.05f);
    EXPECT_EQ(gGameMode, 2);
}

TEST_F(HubTest, SteeringRollsTheRiderAroundTheTube)
{
    MakeWorld(1);
    gGameMode = 2;
    gSelectedLevel = 0;
    gLevelStartClock = -1.0f;
    HubFrame(0.0f);
    gLevelStartClock = 1.5f; // past the blend
    gKeyDown[gKeyBindings[0][KeyTurnLeft]] = 1;
    HubFrame(0.1f);
    gKeyDown[gKeyBindings[0][KeyTurnLeft]] = 0;
    EXPECT_NEAR(gFlightSteer[0], 50.0f, 1e-3f);
    // The rider is 5 from the path, its up axis towards it.
    Mat4 ahead;
    SplineWalker copy = gLevelFlightWalker;
    GetSplineFrameAhead(&copy, &ahead, 0.1f);
    Vec3 toPath;
    Vec3Sub(&toPath, ahead.Position(), gPlayer1->body.Position());
    EXPECT_NEAR(Vec3Length(&toPath), 5.0f, 1e-3f);
    Vec3Normalize(&toPath);
    EXPECT_NEAR(Vec3Dot(&toPath, gPlayer1->body.Up()), 1.0f, 1e-3f);
    EXPECT_NEAR(Vec3Dot(ahead.Up(), gPlayer1->body.Up()), std::cos(50.0f * 3.1415927f / 180.0f), 1e-3f);
    gKeyDown[gKeyBindings[0][KeyTurnRight]] = 1;
    HubFrame(0.1f);
    gKeyDown[gKeyBindings[0][KeyTurnRight]] = 0;
    EXPECT_NEAR(gFlightSteer[0], 0.0f, 1e-3f);
}

TEST_F(HubTest, AfterFourSecondsOfFlightTheLevelBegins)
{
    MakeWorld(2);
    gGameMode = 2;
    gSelectedLevel = 3;
    gLevelStartClock = -1.0f;
    gHealth = 0.2f;
    gAmmo = 0.3f;
    gAttitude = 0.4f;
    gField->stepPeriod = 3.0f;
    gWeaponSlots[0][0] = gWeaponSlots[0][1] = 28;
    gWeaponSlots[1][2] = 30;
    gPlayer1->weapon = WeaponMissile;
    // A boss type of the level's own, unlike the default boss's 3 and the
    // level's index; and a field left over from before, which the start clears.
    gLevelRecords[3].bossType = 5;
    for (int i = 0; i < gField->cellCount; i++) {
        gField->cells[i].markers = CellPopping | CellTouched;
        gField->cells[i].history = CellAlivePrev;
    }
    int frames = 0;
    while (gGameMode == 2 && frames < 1000) {
        bool began = HubFrame(0.05f);
        frames++;
        EXPECT_EQ(began, gGameMode == 3) << "the level began in the frame that reports it";
        if (gGameMode == 2) {
            EXPECT_EQ(gSelectedLevel, 3);
        }
    }
    EXPECT_EQ(frames, 81); // the clock must pass 4
    EXPECT_EQ(gGameMode, 3);
    EXPECT_EQ(gSelectedLevel, -1);
    EXPECT_EQ(gLevelStartClock, 0.0f);
    EXPECT_EQ(gBoss->type, 5);
    EXPECT_EQ(gBoss->dead, 0);
    EXPECT_EQ(gBoss->health, 1.0f);
    EXPECT_EQ(gFlashAlpha, 1.0f);
    int living = 0, leftOver = 0;
    for (int i = 0; i < gField->cellCount; i++) {
        living += (gField->cells[i].history & CellAliveNow) ? 1 : 0;
        leftOver += gField->cells[i].markers != 0 || (gField->cells[i].history & CellAlivePrev);
    }
    EXPECT_EQ(leftOver, 0);
    EXPECT_GT(living, 3 * 0.03 * 78 * 78 * 0.5); // three seedings of about 5 percent
    EXPECT_EQ(gHealth, 1.0f);
    EXPECT_EQ(gAmmo, 1.0f);
    EXPECT_EQ(gAttitude, 1.0f);
    EXPECT_EQ(gField->stepPeriod, 0.5f);
    for (Player* p : {gPlayer1, gPlayer2}) {
        EXPECT_NEAR(p->body.Position()->x, 2.0f * (float)p->index, 1e-6f);
        EXPECT_NEAR(p->body.Position()->y, 0.0f, 1e-6f);
        EXPECT_NEAR(p->body.Forward()->x, -1.0f, 1e-5f); // heading 90
        EXPECT_EQ(p->velocity.x, 0.0f);
        EXPECT_EQ(p->velocity.y, 0.0f);
        EXPECT_EQ(p->trailHead, -1);
        EXPECT_EQ(p->weapon, WeaponCrossbow);
        EXPECT_EQ(memcmp(&p->draw, &p->body, sizeof(Mat4)), 0);
        EXPECT_EQ(memcmp(&p->previous, &p->body, sizeof(Mat4)), 0);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(gWeaponSlots[p->index][k], 0);
    }
}

TEST_F(HubTest, TheCameraFollowsTheFlightBeyondTheArena)
{
    MakeWorld(1);
    gGameMode = 2;
    gPlayers = gPlayer1;
    PlaceRider(gPlayer1, 0.0f, 200.0f);
    Mat4Copy(&gPlayer1->draw, &gPlayer1->body);
    gRawDt = 0.0f;
    gLevelStartClock = 0.5f;
    CameraFollowPlayers();
    Vec3 eye = gCamEye.Get();
    EXPECT_GT(std::sqrt(eye.x * eye.x + eye.y * eye.y), 100.0f);
    gLevelStartClock = -1.0f;
    CameraFollowPlayers();
    eye = gCamEye.Get();
    EXPECT_LE(std::sqrt(eye.x * eye.x + eye.y * eye.y), 50.0f + 1e-3f);
}

// A whole world for the game-start and level-start paths, reset for each test.
class HubGame : public GameStateTest {
protected:
    void SetUp() override
    {
        gGameMode = 0;
        gPaused = 0;
        gSelectedLevel = -1;
        gLevelStartClock = -1.0f;
        gLevelCountdown = 0.0f;
        gTimeScale = 1.0f;
        gDifficulty = 1;
        gNumPlayers = 2;
        for (int k = 0; k < 256; k++)
            gKeyDown[k] = 0;
        for (float& axis : gJoyAxes)
            axis = 0.0f;
        gJoyButtons = gJoyButtonsPrev = 0;
        MakeWorld(2);
        gGameMode = 2; // the intro is over: the hub
    }
    void TearDown() override
    {
        gGameMode = 0;
        gSelectedLevel = -1;
        gLevelStartClock = -1.0f;
    }
    // One frame of the hub as the frame update runs it.
    static void HubStepFrame(float dt)
    {
        gDt = dt;
        gRawDt = dt;
        HubStep();
    }
};

TEST_F(HubGame, ANewGameAfterAnAbandonedFlightStartsWithUprightRidersAtRest)
{
    gSelectedLevel = 2;
    for (int i = 0; i < 30; i++) // 1.5 s down the tube
        HubStepFrame(0.05f);
    ASSERT_EQ(gGameMode, 2);
    ASSERT_GT(gLevelStartClock, 1.0f);
    // The heading each tilted rider points along, seen from above.
    Vec3 heading[2];
    for (Player* p : {gPlayer1, gPlayer2}) {
        const Vec3* forward = p->body.Forward();
        ASSERT_GT(std::fabs(forward->z), 0.01f) << p->index; // the tube tilts it
        heading[p->index] = Vec3{forward->x, forward->y, 0.0f};
        Vec3Normalize(&heading[p->index]);
        p->flags |= PlayerOnRamp; // as a ride over the edge ramps leaves it
    }
    // The pause screen leaves the game; a new one starts and reaches the hub.
    gGameMode = 0;
    gMenu->StartGame();
    gGameMode = 2;
    for (Player* p : {gPlayer1, gPlayer2}) {
        EXPECT_NEAR(p->body.Up()->z, 1.0f, 1e-5f) << p->index;
        const Vec3* forward = p->body.Forward(); // on its own heading
        EXPECT_NEAR(forward->x, heading[p->index].x, 1e-3f) << p->index;
        EXPECT_NEAR(forward->y, heading[p->index].y, 1e-3f) << p->index;
        EXPECT_NEAR(forward->z, 0.0f, 1e-5f) << p->index;
        EXPECT_NEAR(p->draw.Up()->z, 1.0f, 1e-5f) << p->index;
        EXPECT_EQ(p->flags & PlayerOnRamp, 0u) << p->index;
    }
    // A second with no key held: nobody slides. (The first frame pushes the
    // two riders, both at the origin, apart.)
    HubStepFrame(0.05f);
    Vec3 start1 = *gPlayer1->body.Position();
    for (int i = 0; i < 20; i++)
        HubStepFrame(0.05f);
    for (Player* p : {gPlayer1, gPlayer2}) {
        EXPECT_NEAR(p->draw.Up()->z, 1.0f, 1e-5f) << p->index;
        EXPECT_LT(Vec3Length(&p->velocity), 1e-4f) << p->index;
    }
    Vec3 moved;
    Vec3Sub(&moved, gPlayer1->body.Position(), &start1);
    EXPECT_LT(Vec3Length(&moved), 1e-3f);
}

TEST_F(HubGame, TheLevelStartKeepsTheBossTurnAndGivesItTheLevelsType)
{
    Mat4FromEuler(&gBoss->placement, 37.0f, 0.0f, 0.0f);
    const Mat4 before = gBoss->placement;
    gSelectedLevel = 5; // boss type 5, not the default 3
    int frames = 0;
    while (gGameMode == 2 && frames++ < 1000)
        HubStepFrame(0.05f);
    ASSERT_EQ(gGameMode, 3);
    EXPECT_EQ(gBoss->type, 5);
    EXPECT_EQ(gBoss->dead, 0);
    EXPECT_EQ(gBoss->launchTexture, BossLaunchTexture(5));
    for (int k = 0; k < 12; k++) // the rotation columns, as they were
        EXPECT_FLOAT_EQ(gBoss->placement.m[k], before.m[k]) << k;
}

TEST_F(HubGame, AnUprightRiderKeepsItsFrameAtTheGameStart)
{
    Mat4FromEuler(&gPlayer1->body, 30.0f, 0.0f, 0.0f);
    const Mat4 before = gPlayer1->body;
    Mat4Translation(&gPlayer2->body, 5.0f, 6.0f, 0.0f); // heading 0
    gGameMode = 0;
    gMenu->StartGame();
    for (int k = 0; k < 12; k++)
        EXPECT_EQ(gPlayer1->body.m[k], before.m[k]) << k;
    EXPECT_EQ(gPlayer2->body.Forward()->y, 1.0f);
    EXPECT_EQ(gPlayer2->body.m[12], 0.0f);
    EXPECT_EQ(gPlayer2->body.m[13], 0.0f);
}
