// The boss's projectiles: launch intervals, free slots, alternating targets,
// where a throw lands, the slot state machine and the splash growth.
#include "boss.h"
#include "boss_projectiles.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "game_state.h"
#include "player.h"
#include "setbacks.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Fixture for projectile tests. A level-0 boss sits at the origin with fireTimer 0, so the first
// Launch throws. Both players exist, but only player 1 is in the list, and gNumPlayers is 1.
class LaunchTest : public GameStateTest {
protected:
    void SetUp() override
    {
        gField = new CellField(80, 80);
        gPlayer2 = new Player;
        gPlayer1 = new Player;
        // Player construction links the new players into gPlayers, so the list and both next
        // pointers are set here explicitly.
        gPlayers = gPlayer1;
        gPlayer1->next = nullptr;
        gPlayer2->next = nullptr;
        gNumPlayers = 1;
        gLaunchTargetIndex = 0;
        gDifficulty = 1;
        gDt = 1.0f / 60.0f;
        boss.InitForLevel(0);
        Vec3 at{0.0f, 0.0f, 0.0f};
        Mat4SetColumn(&boss.placement, 3, &at);
        boss.fireTimer = 0.0f;
    }
    void TearDown() override
    {
        // The list is emptied and the players are unlinked before they are deleted.
        gPlayers = nullptr;
        gPlayer1->next = gPlayer2->next = nullptr;
        delete gPlayer1;
        delete gPlayer2;
        gPlayer1 = gPlayer2 = nullptr;
        delete gField;
        gField = nullptr;
    }
    static void PutAt(Player* p, float x, float y)
    {
        Vec3 v{x, y, 0.0f};
        Mat4SetColumn(&p->body, 3, &v);
    }
    // Busy counts the slots that are not idle. The full-slot test expects 3 after kLaunchSlots
    // throws.
    int Busy() const
    {
        int n = 0;
        for (int i = 0; i < kLaunchSlots; i++)
            n += boss.launchState[i] != LaunchIdle ? 1 : 0;
        return n;
    }
    Boss boss;
};

TEST_F(LaunchTest, IntervalsByDifficulty)
{
    struct Case {
        int difficulty;
        float lo, hi;
    } cases[] = {{0, 20.0f, 30.0f}, {1, 2.0f, 10.0f}, {2, 0.5f, 2.0f}, {7, 0.5f, 2.0f}};
    for (const Case& c : cases) {
        gDifficulty = c.difficulty;
        // The slots are reset to idle before every throw so that one is free. Twenty throws per
        // difficulty sample the random interval. Difficulty 7 gets the same range as difficulty 2.
        for (int k = 0; k < 20; k++) {
            for (int i = 0; i < kLaunchSlots; i++)
                boss.launchState[i] = LaunchIdle;
            boss.fireTimer = 0.0f;
            boss.Launch();
            EXPECT_GE(boss.fireTimer, c.lo) << c.difficulty;
            EXPECT_LT(boss.fireTimer, c.hi) << c.difficulty;
        }
    }
}

TEST_F(LaunchTest, WaitsForItsTimer)
{
    boss.fireTimer = 1.0f;
    boss.Launch();
    EXPECT_EQ(Busy(), 0);
    // While fireTimer is positive, Launch only counts it down by gDt and throws nothing.
    EXPECT_NEAR(boss.fireTimer, 1.0f - gDt, 1e-6f);
}

TEST_F(LaunchTest, FullSlotsThrowNothingAndKeepTheTarget)
{
    gNumPlayers = 2;
    gPlayer1->next = gPlayer2;
    for (int i = 0; i < kLaunchSlots; i++) {
        boss.fireTimer = 0.0f;
        boss.Launch();
    }
    EXPECT_EQ(Busy(), 3);
    const int target = gLaunchTargetIndex;
    boss.fireTimer = 0.0f;
    boss.Launch();
    EXPECT_EQ(Busy(), 3);
    EXPECT_EQ(gLaunchTargetIndex, target);
    // A throw with every slot busy leaves the target index alone, but still draws a new interval.
    EXPECT_GT(boss.fireTimer, 0.0f) << "a new interval even when nothing is thrown";
}

TEST_F(LaunchTest, TargetsAlternateStartingWithTheSecondPlayer)
{
    gNumPlayers = 2;
    gPlayer1->next = gPlayer2;
    PutAt(gPlayer1, -40.0f, 0.0f);
    PutAt(gPlayer2, 40.0f, 0.0f);
    const float expectedSign[3] = {1.0f, -1.0f, 1.0f};
    for (int i = 0; i < 3; i++) {
        boss.fireTimer = 0.0f;
        boss.Launch();
        // With two players the first throw aims at index 1, the player at +40, then the aim
        // alternates. The sign of the x velocity shows which side was aimed at.
        EXPECT_EQ(gLaunchTargetIndex, i % 2 == 0 ? 1 : 0);
        EXPECT_GT(boss.launchVelocity[i].x * expectedSign[i], 0.0f) << i;
    }
    gNumPlayers = 1;
    boss.launchState[0] = LaunchIdle;
    boss.fireTimer = 0.0f;
    boss.Launch();
    // With gNumPlayers back at 1, the next throw aims at index 0.
    EXPECT_EQ(gLaunchTargetIndex, 0);
}

TEST_F(LaunchTest, NoPlayersNoDivisionAndAMissingTargetLeavesTheSlotFree)
{
    gNumPlayers = 0;
    // With no players the target index stays 0, yet the throw still takes a slot.
    boss.Launch();
    EXPECT_EQ(gLaunchTargetIndex, 0);
    EXPECT_EQ(Busy(), 1);

    gNumPlayers = 2;
    Player* keep = gPlayer2;
    gPlayer2 = nullptr;
    boss.fireTimer = 0.0f;
    gLaunchTargetIndex = 0; // the next aims at the missing player 2
    // The index moves on to 1, but with gPlayer2 null no slot is taken, so Busy stays at the 1
    // from the earlier throw.
    boss.Launch();
    EXPECT_EQ(gLaunchTargetIndex, 1);
    EXPECT_EQ(Busy(), 1);
    gPlayer2 = keep;
}

TEST_F(LaunchTest, SetUpByPicture)
{
    struct Case {
        int type;
        int state;
        float size, extent;
    } cases[] = {
        {0, LaunchFlying, 2, 0.5f}, {1, LaunchFlying, 2, 1},     {2, LaunchCrawling, 1, 2},
        {3, LaunchFlying, 2, 1},    {4, LaunchFlying, 2, 1},     {5, LaunchCrawling, 1, 0.7f},
        {6, LaunchCrawling, 2, 0.3f},
    };
    for (const Case& c : cases) {
        boss.InitForLevel(c.type);
        Vec3 at{0.0f, 0.0f, 0.0f};
        Mat4SetColumn(&boss.placement, 3, &at);
        boss.fireTimer = 0.0f;
        boss.Launch();
        EXPECT_EQ(boss.launchState[0], c.state) << c.type;
        EXPECT_FLOAT_EQ(boss.launchSize[0], c.size) << c.type;
        EXPECT_FLOAT_EQ(boss.launchExtent[0], c.extent) << c.type;
        EXPECT_FLOAT_EQ(boss.launchTimer[0], 10.0f);
        EXPECT_FLOAT_EQ(boss.launchPlacement[0].Position()->z, 5.0f);
        EXPECT_FLOAT_EQ(boss.launchVelocity[0].z, 16.5f);
    }
    // The bat faces the boss's heading turned by 90 degrees.
    EXPECT_NEAR(boss.launchPlacement[0].m[0], 0.0f, 1e-5f);
    EXPECT_NEAR(boss.launchPlacement[0].m[1], 1.0f, 1e-5f);
}

// The target stands at (30, -20). Each throw flies for about 5 seconds before it becomes a splash,
// and ten throws sample the random aim.
TEST_F(LaunchTest, AThrowLandsWithinSixOfAStillTargetAfterFiveSeconds)
{
    PutAt(gPlayer1, 30.0f, -20.0f);
    for (int k = 0; k < 10; k++) {
        boss.launchState[0] = LaunchIdle;
        boss.fireTimer = 0.0f;
        boss.Launch();
        ASSERT_EQ(boss.launchState[0], LaunchFlying);
        float t = 0.0f;
        while (boss.launchState[0] == LaunchFlying && t < 10.0f) {
            boss.UpdateLaunches();
            t += gDt;
        }
        EXPECT_EQ(boss.launchState[0], LaunchSplash);
        EXPECT_NEAR(t, 5.0f, 0.1f);
        const Vec3* p = boss.launchPlacement[0].Position();
        // One frame of horizontal travel on top of the aim's 6 units.
        const float slack = 6.0f + 12.0f * gDt;
        EXPECT_LE(std::fabs(p->x - 30.0f), slack);
        EXPECT_LE(std::fabs(p->y + 20.0f), slack);
        EXPECT_GE(p->z, 0.0f);
        EXPECT_LT(p->z, 0.1f);
        EXPECT_FLOAT_EQ(boss.launchTimer[0], 10.0f) << "the timer does not run in flight";
        // Landing zeroes the horizontal velocity.
        EXPECT_FLOAT_EQ(boss.launchVelocity[0].x, 0.0f);
        // The landed splash lies flat: its up axis is the world's.
        EXPECT_NEAR(boss.launchPlacement[0].m[10], 1.0f, 1e-5f);
    }
}

TEST_F(LaunchTest, SlotsGoIdleAfterTheirTime)
{
    boss.InitForLevel(2); // dust crawls
    boss.fireTimer = 0.0f;
    PutAt(gPlayer1, 50.0f, 0.0f);
    boss.Launch();
    ASSERT_EQ(boss.launchState[0], LaunchCrawling);
    gDt = 0.5f;
    // Twenty updates at 0.5 s use up the 10 s timer exactly. The slot then holds 0, which does not
    // count as expired.
    for (int i = 0; i < 20; i++)
        boss.UpdateLaunches();
    EXPECT_EQ(boss.launchState[0], LaunchCrawling) << "exactly 0 left is not below 0";
    EXPECT_FLOAT_EQ(boss.launchPlacement[0].Position()->z, 0.0f);
    boss.UpdateLaunches();
    EXPECT_EQ(boss.launchState[0], LaunchIdle);

    boss.launchState[1] = LaunchSplash;
    boss.launchTimer[1] = 0.1f;
    // A 0.1 s splash timer drops below 0 within one 0.5 s step, so the slot goes idle.
    boss.UpdateLaunches();
    EXPECT_EQ(boss.launchState[1], LaunchIdle);

    boss.launchState[2] = LaunchFlying;
    boss.dead = 1;
    // When the boss is dead, a flying slot goes idle on the next update.
    boss.UpdateLaunches();
    EXPECT_EQ(boss.launchState[2], LaunchIdle);
}

TEST_F(LaunchTest, SplashGrowth)
{
    struct Case {
        int type;
        float dt;
        int frames;
        float size, extent;
    } cases[] = {
        {1, 1.0f / 60.0f, 3, 6.0f, 0.95f},  // snow: 100 per second up to 6
        {1, 0.1f, 10, 6.0f, 0.5f},          // extent floor 0.5
        {3, 0.5f, 4, 4.0f, 1.0f},           // barf: 1 per second, extent floor 1
        {3, 0.5f, 8, 6.0f, 1.0f},
    };
    for (const Case& c : cases) {
        boss.InitForLevel(c.type);
        boss.launchState[0] = LaunchSplash;
        boss.launchTimer[0] = 10.0f;
        boss.launchSize[0] = 2.0f;
        boss.launchExtent[0] = 1.0f;
        gDt = c.dt;
        for (int i = 0; i < c.frames; i++)
            boss.UpdateLaunches();
        EXPECT_NEAR(boss.launchSize[0], c.size, 1e-4f) << c.type << " " << c.frames;
        EXPECT_NEAR(boss.launchExtent[0], c.extent, 1e-4f) << c.type << " " << c.frames;
    }
}

} // namespace
