// The boss: construction, death timing, the reach circle, meters at 0, the
// walk, aiming at equal distances, retargeting and the seeding tick.
#include "boss.h"
#include "boss_projectiles.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "game_state.h"
#include "player.h"
#include "random.h"
#include "setbacks.h"

#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using BossDefault = GameStateTest;

namespace {

// Fixture for most boss tests. It builds a cleared 80x80 field with full meters at difficulty 1,
// and puts a level-2 boss at the origin. The fire timer is too large to reach zero, so no
// projectile is ever launched. c0 and r0 hold the boss's own cell, so At() can address cells by
// offset from it.
class BossTest : public GameStateTest {
protected:
    void SetUp() override
    {
        gField = new CellField(80, 80);
        gField->Clear();
        gDt = 1.0f / 60.0f;
        gDifficulty = 1;
        gHealth = gAmmo = gAttitude = 1.0f;
        boss.InitForLevel(2);
        Place(0.0f, 0.0f);
        boss.target = Vec3{0.0f, 0.0f, 0.0f};
        boss.fireTimer = 1000.0f; // no launches in these tests
        gBossSeedClock = 0.0f;
        // The first update of the run sets the seed clock; keep it off the tick.
        boss.Update();
        gBossSeedClock = 0.0f;
        // The setup Update can leave CellNearBoss marks around the boss, so every cell starts each
        // test with no marker bits.
        ClearMarkers();
        gField->GetBounds(&minX, &maxX, &minY, &maxY);
        gField->CellAtPos(boss.placement.Position(), &c0, &r0, nullptr);
    }
    void TearDown() override
    {
        delete gField;
        gField = nullptr;
    }
    void Place(float x, float y)
    {
        Vec3 p{x, y, 0.0f};
        // Column 3 of the placement is the translation, so Place moves the boss without changing
        // its rotation.
        Mat4SetColumn(&boss.placement, 3, &p);
    }
    static void ClearMarkers()
    {
        // This clears every marker bit, popping and near-boss alike. Cell history is left as it
        // is.
        for (int i = 0; i < gField->cellCount; i++)
            gField->cells[i].markers = 0;
    }
    Cell* At(int dc, int dr) { return gField->CellAt(c0 + dc, r0 + dr, nullptr); }
    // Frames, each with one popped cell next to the boss, until it dies.
    int FramesToDie()
    {
        int frames = 0;
        // The 100-frame cap ends the loop for a boss that never dies. The count of 100 then fails
        // the caller's expectation.
        while (!boss.dead && frames < 100) {
            // The popped cell is marked again on each frame because a hit clears CellPopping from
            // the cells it counts.
            At(1, 0)->markers |= CellPopping;
            boss.Update();
            frames++;
        }
        return frames;
    }

    Boss boss;
    float minX, maxX, minY, maxY;
    int c0 = 0, r0 = 0;
};

// A default Boss is dead with health 0 and every launch slot idle. Its placement matrices start as
// identity, checked through the diagonal entries m[0] and m[15].
TEST_F(BossDefault, StartsDeadAndZeroed)
{
    Boss b;
    EXPECT_TRUE(b.dead);
    EXPECT_EQ(b.type, 3);
    EXPECT_EQ(b.reachFactor, 1);
    EXPECT_EQ(b.searchHalfWidth, 1);
    EXPECT_FLOAT_EQ(b.health, 0.0f);
    for (int i = 0; i < kLaunchSlots; i++) {
        EXPECT_EQ(b.launchState[i], LaunchIdle);
        EXPECT_FLOAT_EQ(b.launchTimer[i], 0.0f);
    }
    EXPECT_FLOAT_EQ(b.placement.m[0], 1.0f);
    EXPECT_FLOAT_EQ(b.previousPlacement.m[15], 1.0f);
}

// BossDefault has no field, so this test makes and frees its own. The first Update copies
// stepPeriod 0.5 into the seed clock. The second Update leaves the clock at 0.1 even though
// stepPeriod is now 2, and neither Update nor Move on a dead boss draws a random number.
TEST_F(BossDefault, DeadBossOnlySetsTheSeedClockOnce)
{
    gField = new CellField(80, 80);
    gField->stepPeriod = 0.5f;
    Boss b;
    uint32_t before = gRandomState;
    b.Update();
    EXPECT_FLOAT_EQ(gBossSeedClock, 0.5f);
    gField->stepPeriod = 2.0f;
    gBossSeedClock = 0.1f;
    b.Update();
    b.Move();
    EXPECT_FLOAT_EQ(gBossSeedClock, 0.1f);
    EXPECT_EQ(gRandomState, before);
    delete gField;
    gField = nullptr;
}

TEST_F(BossTest, InitForLevelSetsTheListedFieldsAndKeepsTheTurn)
{
    Boss b;
    Mat4FromEuler(&b.placement, 30.0f, 0.0f, 0.0f);
    // m[0] of a 30 degree turn is not 1. Finding the same value after InitForLevel shows the
    // rotation was kept.
    const float turned = b.placement.m[0];
    uint32_t before = gRandomState;
    b.InitForLevel(9); // clamped for the tables
    EXPECT_FALSE(b.dead);
    EXPECT_FLOAT_EQ(b.health, 1.0f);
    EXPECT_EQ(b.reachFactor, 6);
    EXPECT_EQ(b.searchHalfWidth, 8);
    EXPECT_FLOAT_EQ(b.placement.m[0], turned);
    EXPECT_FLOAT_EQ(b.fireTimer, 20.0f);
    EXPECT_FLOAT_EQ(b.launchSpeedZ, 16.5f);
    EXPECT_FLOAT_EQ(b.gravity, -7.0f);
    EXPECT_EQ(b.launchTexture, LaunchTextureBat);
    const Vec3* p = b.placement.Position();
    EXPECT_GE(p->x, minX);
    EXPECT_LE(p->x, maxX);
    EXPECT_GE(b.target.y, minY);
    EXPECT_LE(b.target.y, maxY);
    // Running RandomInt four times from the saved state gives the state InitForLevel(0) leaves, so
    // a level init draws exactly four numbers.
    gRandomState = before;
    for (int i = 0; i < 4; i++)
        RandomInt();
    uint32_t four = gRandomState;
    gRandomState = before;
    b.InitForLevel(0);
    EXPECT_EQ(gRandomState, four);
    EXPECT_EQ(b.launchTexture, LaunchTexturePox);
}

TEST_F(BossTest, DiesOnItsEighthHitFrame)
{
    // Each frame costs the boss one hit. The eighth frame kills it, leaves health at 0 and sets
    // the field's stepPeriod to 0.1.
    EXPECT_EQ(FramesToDie(), 8);
    EXPECT_FLOAT_EQ(boss.health, 0.0f);
    EXPECT_FLOAT_EQ(gField->stepPeriod, 0.1f);
}

TEST_F(BossTest, EasyBossIsCappedAndDiesOnItsFourthHitFrame)
{
    gDifficulty = 0;
    // At difficulty 0 the boss dies on its fourth hit frame instead of the eighth.
    EXPECT_EQ(FramesToDie(), 4);
}

TEST_F(BossTest, SeveralCellsInOneFrameCostOneHit)
{
    At(1, 0)->markers |= CellPopping;
    At(0, 1)->markers |= CellPopping;
    // The cell at (-2, -2) lies outside the 3x3 block around the boss, yet its popping flag is
    // cleared by the same hit.
    At(-2, -2)->markers |= CellPopping;
    boss.Update();
    // Three popped cells in one frame take 0.1 off the health, the same as a single cell.
    EXPECT_FLOAT_EQ(boss.health, 0.9f);
    EXPECT_FALSE(At(1, 0)->markers & CellPopping);
    EXPECT_FALSE(At(-2, -2)->markers & CellPopping);
}

TEST_F(BossTest, EmptyMeterProtectsTheBoss)
{
    float* meters[] = {&gHealth, &gAmmo, &gAttitude};
    for (float* m : meters) {
        gHealth = gAmmo = gAttitude = 1.0f;
        *m = 0.0f;
        At(1, 0)->markers = CellPopping;
        boss.Update();
        EXPECT_FLOAT_EQ(boss.health, 1.0f);
        EXPECT_TRUE(At(1, 0)->markers & CellPopping);
        EXPECT_TRUE(At(1, 0)->markers & CellNearBoss);
    }
}

TEST_F(BossTest, ReachShrinksWithHealth)
{
    struct Case {
        float health;
        // n is the squared cell distance. Full health reaches n = 36, a radius of 6 cells. Half
        // health reaches 9, and health 0 marks only the boss's own cell.
        int farthestMarked; // largest n = dc^2 + dr^2 marked
    } cases[] = {
        {1.0f, 36}, {0.5f, 9}, {0.0f, 0},
    };
    // Five hits from full health leave a little under 0.5.
    float five = 1.0f;
    for (int i = 0; i < 5; i++)
        five -= 0.1f;
    for (const Case& c : cases) {
        ClearMarkers();
        boss.health = c.health;
        // The dead flag is cleared before each pass so that Update runs the marking even for
        // health 0.
        boss.dead = 0;
        boss.Update();
        // The 17x17 scan reaches two cells past the largest reach, so unmarked cells beyond the
        // edge are checked too.
        for (int dr = -8; dr <= 8; dr++)
            for (int dc = -8; dc <= 8; dc++) {
                int n = dc * dc + dr * dr;
                EXPECT_EQ((At(dc, dr)->markers & CellNearBoss) != 0, n <= c.farthestMarked)
                    << c.health << " " << dc << " " << dr;
            }
    }
    ClearMarkers();
    boss.health = five;
    // Five float subtractions of 0.1 leave health just under 0.5. The reach shrinks, so n = 8 is
    // still marked but n = 9 is not.
    boss.Update();
    EXPECT_TRUE(At(2, 2)->markers & CellNearBoss);  // n = 8
    EXPECT_FALSE(At(3, 0)->markers & CellNearBoss); // n = 9
}

TEST_F(BossTest, WalksAtItsDistanceUpToTwentyFive)
{
    struct Case {
        float distance, speed;
    } cases[] = {{100.0f, 25.0f}, {25.0f, 25.0f}, {10.0f, 10.0f}, {0.00001f, 0.00001f}};
    for (const Case& c : cases) {
        Place(0.0f, 0.0f);
        boss.target = Vec3{0.0f, c.distance, 0.0f};
        gDt = 0.01f;
        boss.Move();
        EXPECT_NEAR(Vec3Length(&boss.velocity), c.speed, 1e-4f) << c.distance;
        EXPECT_NEAR(boss.placement.Position()->y, 0.01f * c.speed, 1e-5f) << c.distance;
    }
}

TEST_F(BossTest, FacesTheNearestRiderTheFirstOnATie)
{
    Player second; // linked first, so it is later in the list
    Player first;
    // Each new Player is linked at the head of gPlayers, so the one built last comes first in the
    // list.
    ASSERT_EQ(gPlayers, &first);
    Vec3 a{0.0f, 10.0f, 0.0f};  // north
    Vec3 b{-10.0f, 0.0f, 0.0f}; // west, same distance
    Mat4SetColumn(&first.body, 3, &a);
    Mat4SetColumn(&second.body, 3, &b);
    boss.Update();
    // Both riders are 10 away. The first in the list wins the tie, so the boss faces north,
    // heading 90.
    EXPECT_NEAR(boss.heading, 90.0f, 0.1f);
    EXPECT_FLOAT_EQ(boss.aimHeading, boss.heading);
    Vec3 nearer{-5.0f, 0.0f, 0.0f};
    Mat4SetColumn(&second.body, 3, &nearer);
    boss.Update();
    // Moving the second rider to 5 units west makes it the nearest, so the heading becomes 180.
    EXPECT_NEAR(boss.heading, 180.0f, 0.1f);
    boss.Move();
    // The placement turns by the heading: local x toward the rider.
    EXPECT_NEAR(boss.placement.m[0], -1.0f, 1e-3f);
}

// After a hit the boss survives, hit is cleared and a new target is picked. After a hit that kills
// it from 0.25 health, the target stays at (1, 2).
TEST_F(BossTest, RetargetsAfterASurvivedHitOnly)
{
    boss.target = Vec3{1.0f, 2.0f, 0.0f};
    At(1, 0)->markers |= CellPopping;
    boss.Update();
    EXPECT_FALSE(boss.hit);
    EXPECT_FALSE(boss.target.x == 1.0f && boss.target.y == 2.0f);

    boss.health = 0.25f;
    boss.target = Vec3{1.0f, 2.0f, 0.0f};
    At(1, 0)->markers |= CellPopping;
    boss.Update();
    EXPECT_TRUE(boss.dead);
    EXPECT_FLOAT_EQ(boss.target.x, 1.0f);
    EXPECT_FLOAT_EQ(boss.target.y, 2.0f);
}

TEST_F(BossTest, SeedingTickDrawsOncePerWindowCell)
{
    // No tick: the scan draws nothing.
    uint32_t before = gRandomState;
    boss.Update();
    EXPECT_EQ(gRandomState, before);

    // A tick in the middle: 17 x 17 draws, about one cell in ten alive.
    gBossSeedClock = 0.49f;
    gDt = 0.02f;
    boss.Update();
    uint32_t after = gRandomState;
    EXPECT_NEAR(gBossSeedClock, 0.01f, 1e-5f);
    gRandomState = before;
    for (int i = 0; i < 289; i++)
        RandomInt();
    EXPECT_EQ(gRandomState, after);
    int alive = 0;
    for (int i = 0; i < gField->cellCount; i++)
        alive += (gField->cells[i].history & CellAliveNow) ? 1 : 0;
    // The bounds on the alive count are loose on purpose. They allow for the spread of about 29
    // expected live cells.
    EXPECT_GT(alive, 5);
    EXPECT_LT(alive, 70);

    // In a corner the window is cut by the grid: 9 x 9 cells inside.
    Place(minX - 50.0f, minY - 50.0f);
    before = gRandomState;
    gBossSeedClock = 0.49f;
    boss.Update();
    after = gRandomState;
    gRandomState = before;
    for (int i = 0; i < 81; i++)
        RandomInt();
    EXPECT_EQ(gRandomState, after);
}

// Move on a dead boss sends a splash slot back to idle. It does not walk toward a target 50 units
// away.
TEST_F(BossTest, DeadBossIsNotMovedAndItsProjectilesGo)
{
    boss.launchState[1] = LaunchSplash;
    boss.launchTimer[1] = 5.0f;
    boss.dead = 1;
    boss.target = Vec3{50.0f, 0.0f, 0.0f};
    boss.Move();
    EXPECT_EQ(boss.launchState[1], LaunchIdle);
    EXPECT_FLOAT_EQ(boss.placement.Position()->x, 0.0f);
}

TEST_F(BossTest, GrowlsAtMostOncePerTimer)
{
    // With the timer at 0, Growl sets it to a value in [5, 10). A second call while the timer is
    // still positive leaves it unchanged.
    boss.growlTimer = 0.0f;
    boss.Growl();
    EXPECT_GE(boss.growlTimer, 5.0f);
    EXPECT_LT(boss.growlTimer, 10.0f);
    float t = boss.growlTimer;
    boss.Growl();
    EXPECT_FLOAT_EQ(boss.growlTimer, t);
}

} // namespace
