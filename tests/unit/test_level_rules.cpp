// The rules of a level played together, frame by frame at the tests' frame
// step of 1/30 s, as the level pass runs them: how far each weapon reaches
// the boss on each difficulty, how many cells one trigger kills, what a ride
// costs in HEALTH, AMMO and ATTITUDE, how thrust, brake, drags and the speed
// cap move a rider over seconds, and where and when the boss seeds.
#include "boss.h"
#include "bubble.h"
#include "carousel.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "input.h"
#include "level_records.h"
#include "player.h"
#include "random.h"
#include "shot.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

const float kStep = 1.0f / 30.0f;

class LevelRules : public GameStateTest {
protected:
    void SetUp() override
    {
        gField = new CellField(80, 80);
        gField->Clear();
        gField->stepPeriod = 10.0f; // no generation unless a test asks for one
        gField->stepClock = 0.0f;
        gField->setbackCount = 0;
        gBoss = new Boss;
        gDt = gRawDt = kStep;
        gTimeScale = 1.0f;
        gGameMode = 3;
        gDifficulty = 0;
        gNumPlayers = 1;
        gRampWidth = 10.0f;
        gLevelCountdown = 0.0f;
        gHealth = gAmmo = gAttitude = 1.0f;
        std::memset(gKeyDown, 0, sizeof gKeyDown);
        std::memset(gKeyDownPrev, 0, sizeof gKeyDownPrev);
        std::memset(gKeyPressed, 0, sizeof gKeyPressed);
        for (int i = 0; i < kMaxPlayers; i++) {
            gSpinTimer[i] = gSpinShotTimer[i] = gOmniWave[i] = gForwardWave[i] = 0.0f;
            gTripleReady[i] = 0;
            for (int k = 0; k < 3; k++)
                gWeaponSlots[i][k] = 0;
        }
        gBossSeedClock = 0.0f;
        rider = new Player; // alone in gPlayers
        rider->index = 0;
        Place(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        while (gShotList)
            delete gShotList;
        while (gBubbleList)
            delete gBubbleList;
        delete rider;
        rider = nullptr;
        gPlayers = nullptr;
        delete gBoss;
        gBoss = nullptr;
        delete gField;
        gField = nullptr;
        std::memset(gKeyDown, 0, sizeof gKeyDown);
        std::memset(gKeyDownPrev, 0, sizeof gKeyDownPrev);
        std::memset(gKeyPressed, 0, sizeof gKeyPressed);
        // The values at load, for whatever runs next.
        gDt = gRawDt = 1.0f;
        gGameMode = 0;
        gDifficulty = 0;
        gHealth = 0.7f;
        gAmmo = 0.5f;
        gAttitude = 0.9f;
        gBossSeedClock = 0.0f;
    }

    // A fresh level for the next case of a table.
    void Reset()
    {
        TearDown();
        SetUp();
    }
    void Place(float x, float y, float heading)
    {
        Mat4FromEuler(&rider->body, heading, 0.0f, 0.0f);
        Vec3 at{x, y, 0.0f};
        Mat4SetColumn(&rider->body, 3, &at);
        Mat4Copy(&rider->draw, &rider->body);
        Mat4Copy(&rider->previous, &rider->body);
        rider->velocity = Vec3{0.0f, 0.0f, 0.0f};
        rider->flags = 0;
        rider->trailHead = -1;
    }
    // A boss of type 0 standing at (x, y): its target is where it stands.
    // Its seeding is off unless seeding is asked for.
    void StartBoss(float x, float y, bool seeding = false)
    {
        gBoss->InitForLevel(0);
        Vec3 at{x, y, 0.0f};
        Mat4SetColumn(&gBoss->placement, 3, &at);
        gBoss->target = at;
        gBoss->fireTimer = 1000.0f;
        gBoss->Update(); // the run's first update takes the seed clock from the field
        gBossSeedClock = seeding ? 0.0f : -1.0e6f;
        gField->Clear(); // whatever that update seeded
    }
    // One key state for the next frame, with its edges as the frame derives them.
    static void Keys(const std::vector<int>& down)
    {
        std::memset(gKeyDown, 0, sizeof gKeyDown);
        for (int k : down)
            gKeyDown[k] = 1;
        for (int k = 0; k < 255; k++)
            UpdateKeyEdges(k);
    }
    // The world part of one level frame, in the frame update's order (the
    // bubbles, emitters and camera play no part in these rules).
    static void Frame()
    {
        gField->Update();
        gBoss->Update();
        for (Player* p = gPlayers; p; p = p->next)
            p->HandleControls();
        UpdateShots();
        gBoss->Move();
        for (Player* p = gPlayers; p; p = p->next)
            p->Move();
        MoveShots();
        for (Player* p = gPlayers; p; p = p->next)
            p->Collide();
        DeleteDeadShots();
    }
    static void Frames(float seconds)
    {
        int n = (int)std::lround(seconds / kStep);
        for (int i = 0; i < n; i++)
            Frame();
    }
    // One trigger: the fire key down for one frame, then up.
    static void Trigger()
    {
        Keys({32});
        Frame();
        Keys({});
    }
    static int LivingCells()
    {
        int n = 0;
        for (int i = 0; i < gField->cellCount; i++)
            n += CellIsLiving(gField->cells[i]) ? 1 : 0;
        return n;
    }

    Player* rider = nullptr;
};

// A rider on the boss's row, facing it, fires one trigger over open ground.
// The shot hurts the boss when it reaches a cell inside the boss's reach:
// 6 x health grid cells, with an easy boss held at health 0.5 (3 cells, 6
// units along a row) and a medium or hard one at 1 (6 cells, 12 units). The
// shot starts 1 unit ahead of the rider and flies 50 units per second for
// 1 s (crossbow, wrist rocket, fifth weapon) or 0.25 s (sword), or 15 units
// per second for 3 s (missile).
TEST_F(LevelRules, BossReachPerWeaponAndDifficulty)
{
    struct Case {
        int difficulty;
        int weapon;
        float distance; // from the rider to the boss
        bool hurt;
    } cases[] = {
        // Crossbow: the shot's last cell test is 49.3 units out, the reach
        // starts 7 (easy) or 13 (medium, hard) units before the boss.
        {0, WeaponCrossbow, 52.0f, true},  {0, WeaponCrossbow, 58.0f, false},
        {1, WeaponCrossbow, 58.0f, true},  {1, WeaponCrossbow, 64.0f, false},
        {2, WeaponCrossbow, 58.0f, true},  {2, WeaponCrossbow, 64.0f, false},
        {0, WeaponWristRocket, 52.0f, true}, {0, WeaponWristRocket, 58.0f, false},
        {0, WeaponFifth, 52.0f, true},     {0, WeaponFifth, 58.0f, false},
        // Sword: its last test is 12.7 units out.
        {0, WeaponSword, 17.0f, true},     {0, WeaponSword, 22.0f, false},
        {1, WeaponSword, 22.0f, true},     {1, WeaponSword, 27.0f, false},
        // Missile: 45.5 units out.
        {0, WeaponMissile, 48.0f, true},   {0, WeaponMissile, 56.0f, false},
        {1, WeaponMissile, 56.0f, true},   {1, WeaponMissile, 62.0f, false},
    };
    for (const Case& c : cases) {
        Reset();
        gDifficulty = c.difficulty;
        StartBoss(0.0f, 0.0f);
        const float start = gBoss->health;
        EXPECT_FLOAT_EQ(start, c.difficulty == 0 ? 0.5f : 1.0f);
        Place(-c.distance, 0.0f, -90.0f); // facing +x, toward the boss
        rider->weapon = c.weapon;
        Trigger();
        Frames(3.5f);
        EXPECT_EQ(gBoss->health < start - 0.05f, c.hurt)
            << "difficulty " << c.difficulty << " weapon " << c.weapon << " distance "
            << c.distance << " health " << gBoss->health;
    }
}

// One trigger into a field full of living cells, 2 units ahead of the muzzle:
// each crossbow shot kills the first cell it meets and ends, so the three
// shots kill three; the wrist rocket fires one shot; the fifth weapon freezes
// without killing, so its three shots, which meet the same first cell, all
// stop there; the sword cuts on for its 0.25 s; and a missile splits three
// generations deep: 1 + 2 + 4 + 8 cells.
TEST_F(LevelRules, CellsKilledByOneTrigger)
{
    struct Case {
        int weapon;
        int killedMin, killedMax;
        int frozen;
    } cases[] = {
        {WeaponCrossbow, 3, 3, 0}, {WeaponWristRocket, 1, 1, 0}, {WeaponFifth, 0, 0, 1},
        {WeaponMissile, 15, 15, 0}, {WeaponSword, 8, 21, 0},
    };
    for (const Case& c : cases) {
        Reset();
        // Living cells everywhere more than 3 units ahead of the rider.
        for (int i = 0; i < gField->cellCount; i++) {
            Vec3 centre;
            gField->CellCenter(i, &centre);
            if (centre.x > -37.0f)
                gField->cells[i].history = CellAliveNow | CellAlivePrev;
        }
        const int before = LivingCells();
        Place(-40.0f, 0.0f, -90.0f);
        rider->weapon = c.weapon;
        Trigger();
        Frames(3.5f);
        int frozen = 0;
        for (int i = 0; i < gField->cellCount; i++)
            frozen += (gField->cells[i].markers & CellFrozen) ? 1 : 0;
        const int killed = before - LivingCells();
        EXPECT_GE(killed, c.killedMin) << c.weapon;
        EXPECT_LE(killed, c.killedMax) << c.weapon;
        EXPECT_EQ(frozen, c.frozen) << c.weapon;
        EXPECT_EQ(gShotList, nullptr) << c.weapon;
    }
}

// What a ride costs: on open ground turning, thrusting and braking cost no
// meter and each trigger 0.01 AMMO (0.05 for the missile); every frame on a
// living cell costs 0.25 HEALTH per second of that frame; each setback
// crossing costs 0.1 ATTITUDE.
TEST_F(LevelRules, MeterCostsOfARide)
{
    // Open ground: 20 s of riding in circles with a trigger every second.
    Place(0.0f, 0.0f, 0.0f);
    for (int s = 0; s < 20; s++) {
        Trigger();
        Keys({228, 226});
        Frames(1.0f);
    }
    EXPECT_FLOAT_EQ(gHealth, 1.0f);
    EXPECT_FLOAT_EQ(gAttitude, 1.0f);
    EXPECT_NEAR(gAmmo, 1.0f - 20 * 0.01f, 1e-5f);
    rider->weapon = WeaponMissile;
    Trigger();
    EXPECT_NEAR(gAmmo, 1.0f - 20 * 0.01f - 0.05f, 1e-5f);

    // A patch of living cells: HEALTH falls by 0.25 x the frame time in
    // every frame that ends on one, and by nothing else.
    Reset();
    for (int i = 0; i < gField->cellCount; i++) {
        Vec3 centre;
        gField->CellCenter(i, &centre);
        if (std::fabs(centre.x) < 9.0f && std::fabs(centre.y) < 9.0f)
            gField->cells[i].history = CellAliveNow | CellAlivePrev;
    }
    Place(-20.0f, 0.0f, -90.0f);
    Keys({228});
    int contacts = 0;
    for (int i = 0; i < 100; i++) {
        Frame();
        Cell* under = gField->CellAtPos(rider->body.Position(), nullptr, nullptr, nullptr);
        contacts += (under->markers & CellTouched) ? 1 : 0;
        under->markers &= (uint8_t)~CellTouched;
    }
    EXPECT_GT(contacts, 10);
    EXPECT_NEAR(gHealth, 1.0f - 0.25f * kStep * (float)contacts, 1e-4f);
    EXPECT_FLOAT_EQ(gAttitude, 1.0f);

    // The first level's barrier on easy: riding through it once costs 0.1.
    Reset();
    gField->setbacks[0] = SetbackSegment{{-10.0f, -10.0f, 0.0f}, {-10.0f, 10.0f, 0.0f}};
    gField->setbackCount = 1;
    Place(-20.0f, 0.0f, -90.0f);
    rider->velocity = Vec3{30.0f, 0.0f, 0.0f};
    Frames(1.0f);
    EXPECT_NEAR(gAttitude, 0.9f, 1e-5f);
    EXPECT_LT(rider->body.Position()->x, -10.0f); // bounced back
    EXPECT_FLOAT_EQ(gHealth, 1.0f);
}

// The rider's motion over seconds at the frame step: thrust adds 20 units
// per second each second along the heading, nothing drags along the heading,
// the brake takes 10 x the frame time of the velocity each frame, the side
// drag 0.4 (1.0 while thrusting) x the frame time of the sideways part, the
// speed stops at 200, and the turn keys turn at 180 degrees per second.
TEST_F(LevelRules, ThrustDragsAndTheSpeedCap)
{
    struct Case {
        const char* what;
        std::vector<int> keys;
        float seconds;
        Vec3 startVelocity; // the rider faces +x
        float forward;      // expected velocity along +x afterwards
        float sideways;     // along +y
    } cases[] = {
        {"thrust from rest", {228}, 1.0f, {0, 0, 0}, 20.0f, 0.0f},
        {"coasting keeps its speed", {}, 2.0f, {40, 0, 0}, 40.0f, 0.0f},
        {"brake", {227}, 0.5f, {40, 0, 0}, 40.0f * std::pow(1.0f - 10.0f * kStep, 15.0f), 0.0f},
        {"side drag coasting", {}, 1.0f, {0, 40, 0}, 0.0f,
         40.0f * std::pow(1.0f - 0.4f * kStep, 30.0f)},
        {"side drag thrusting", {228}, 1.0f, {0, 40, 0}, 20.0f,
         40.0f * std::pow(1.0f - 1.0f * kStep, 30.0f)},
        {"speed cap", {228}, 0.5f, {195, 0, 0}, 200.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Reset();
        Place(-75.0f, 0.0f, -90.0f);
        rider->velocity = c.startVelocity;
        Keys(c.keys);
        Frames(c.seconds);
        EXPECT_NEAR(rider->velocity.x, c.forward, 0.02f * std::fmax(1.0f, c.forward)) << c.what;
        EXPECT_NEAR(rider->velocity.y, c.sideways, 0.02f * std::fmax(1.0f, c.sideways)) << c.what;
        EXPECT_LE(rider->speed, 200.0f) << c.what;
    }
    Reset();
    Place(0.0f, 0.0f, 0.0f);
    Keys({226});
    Frames(0.5f);
    EXPECT_NEAR(rider->body.Forward()->x, -1.0f, 1e-3f); // heading 90: +y turned to -x
    Keys({225});
    Frames(1.0f);
    EXPECT_NEAR(rider->body.Forward()->x, 1.0f, 1e-3f);
}

// The boss seeds only inside its 17 x 17 window of grid cells and only on
// its half-second tick, whatever the field's step period; each tick makes
// about a tenth of the window's cells alive.
TEST_F(LevelRules, BossSeedsItsWindowEveryHalfSecond)
{
    for (float period : {0.05f, 0.5f, 10.0f}) {
        Reset();
        SeedRandom(12345);
        StartBoss(0.0f, 0.0f, true);
        gField->stepPeriod = 10.0f; // no generation: seeded cells stay
        int c0 = 0, r0 = 0;
        gField->CellAtPos(gBoss->placement.Position(), &c0, &r0, nullptr);
        gField->stepPeriod = period;
        int frames = 0;
        while (LivingCells() == 0 && frames < 100) {
            gBoss->Update();
            frames++;
        }
        // The first tick comes with the frame that takes the clock past 0.5 s.
        EXPECT_GE((float)frames * kStep, 0.5f - 1e-4f) << period;
        EXPECT_LT((float)(frames - 1) * kStep, 0.5f + 1e-4f) << period;
        int inside = 0, outside = 0;
        for (int row = 0; row < gField->rows; row++)
            for (int col = 0; col < gField->columns; col++) {
                if (!(gField->CellAt(col, row, nullptr)->history & CellAliveNow))
                    continue;
                if (std::abs(col - c0) <= 8 && std::abs(row - r0) <= 8)
                    inside++;
                else
                    outside++;
            }
        EXPECT_EQ(outside, 0) << period;
        EXPECT_GT(inside, 10) << period;  // a tenth of 289 is about 29
        EXPECT_LT(inside, 55) << period;
    }
}

} // namespace
