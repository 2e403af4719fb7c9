// The weapon carousel and the shields: pushes and cycles, the pair and triple
// rules with their beeps, and shield awards.
#include "carousel.h"
#include "frame_timer.h"
#include "game_state.h"
#include "player.h"
#include "setbacks.h"

#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using Carousel = GameStateTest;
using Shields = GameStateTest;

namespace {

void SetSlots(int p, WeaponItem a, WeaponItem b, WeaponItem c)
{
    gWeaponSlots[p][0] = a;
    gWeaponSlots[p][1] = b;
    gWeaponSlots[p][2] = c;
}

// A push puts the item at the front, shifts the others back and drops the third, sets the turn
// timer to 1 and clears the beeps; after 29, 27, 28, 31 the 29 is gone.
TEST_F(Carousel, PushShiftsBackAndKeepsTheWeapon)
{
    Player rider;
    rider.weapon = WeaponSword;
    gComboBeeps[0] = 4;
    PushWeapon(&rider, 29);
    EXPECT_EQ(gWeaponSlots[0][0], 29);
    EXPECT_EQ(gWeaponSlots[0][1], 0);
    EXPECT_EQ(gWeaponSlots[0][2], 0);
    EXPECT_FLOAT_EQ(gCarouselTimer[0], 1.0f);
    EXPECT_EQ(gComboBeeps[0], 0);
    EXPECT_EQ(rider.weapon, WeaponSword);
    PushWeapon(&rider, 27);
    PushWeapon(&rider, 28);
    PushWeapon(&rider, 31);
    EXPECT_EQ(gWeaponSlots[0][0], 31);
    EXPECT_EQ(gWeaponSlots[0][1], 28);
    EXPECT_EQ(gWeaponSlots[0][2], 27);
    // Player 2's carousel is its own.
    EXPECT_EQ(gWeaponSlots[1][0], 0);
}

// A cycle moves the last slot to the front and sets the rider's weapon, restarting the turn timer
// and leaving the beep count alone.
TEST_F(Carousel, CycleRotatesAndSetsTheWeapon)
{
    Player rider;
    SetSlots(0, 29, 27, 0);
    gComboBeeps[0] = 3;
    CycleWeapon(&rider);
    EXPECT_EQ(gWeaponSlots[0][0], 0);
    EXPECT_EQ(gWeaponSlots[0][1], 29);
    EXPECT_EQ(gWeaponSlots[0][2], 27);
    EXPECT_EQ(rider.weapon, WeaponCrossbow);
    CycleWeapon(&rider);
    EXPECT_EQ(gWeaponSlots[0][0], 27);
    EXPECT_EQ(gWeaponSlots[0][1], 0);
    EXPECT_EQ(gWeaponSlots[0][2], 29);
    EXPECT_EQ(rider.weapon, WeaponWristRocket);
    EXPECT_EQ(gComboBeeps[0], 3);
    EXPECT_FLOAT_EQ(gCarouselTimer[0], 1.0f);
}

// Items 27, 28, 29 and 31 give weapons 3, 4, 1 and 7; 0, 26, 30 and 32 give 0.
TEST_F(Carousel, WeaponForEachItem)
{
    const int expected[][2] = {{0, 0},  {26, 0}, {27, 3}, {28, 4},
                               {29, 1}, {30, 0}, {31, 7}, {32, 0}};
    for (const auto& e : expected)
        EXPECT_EQ(WeaponForItem(e[0]), e[1]) << e[0];
}

// The step returns the size of a matching run and its item, counting the first and third slots as
// a pair (28, 27, 28); a match of empty slots counts 0 with item 0, and only a count of 3 sets
// gTripleReady.
TEST_F(Carousel, PairsAndTriples)
{
    struct Case {
        WeaponItem s0, s1, s2;
        int count;
        WeaponItem item;
    } cases[] = {
        {29, 0, 0, 0, 0},    // the two empty slots match, but hold nothing
        {0, 0, 0, 0, 0},     {29, 29, 0, 2, 29}, {29, 29, 29, 3, 29}, {27, 29, 29, 2, 29},
        {28, 27, 28, 2, 28}, {26, 27, 28, 0, 0}, {0, 31, 0, 2, 0 /* pair of empties */},
    };
    // A zero step keeps the timers still between cases.
    gDt = 0.0f;
    for (const Case& c : cases) {
        SetSlots(0, c.s0, c.s1, c.s2);
        WeaponItem item = -1;
        int count = StepWeaponCarousel(0, &item);
        int expectedCount = c.item == 0 ? 0 : c.count;
        EXPECT_EQ(count, expectedCount) << c.s0 << " " << c.s1 << " " << c.s2;
        EXPECT_EQ(item, c.item) << c.s0 << " " << c.s1 << " " << c.s2;
        EXPECT_EQ(gTripleReady[0] != 0, expectedCount == 3);
    }
}

// The triple flag is recomputed on every step: rotating three 28s keeps it, pushing a 27 clears
// it.
TEST_F(Carousel, TripleIsRewrittenEveryStep)
{
    Player rider;
    SetSlots(0, 28, 28, 28);
    gDt = 0.01f;
    StepWeaponCarousel(0, nullptr);
    EXPECT_TRUE(gTripleReady[0]);
    CycleWeapon(&rider);
    StepWeaponCarousel(0, nullptr);
    EXPECT_TRUE(gTripleReady[0]) << "a cycled triple stays a triple";
    PushWeapon(&rider, 27);
    StepWeaponCarousel(0, nullptr);
    EXPECT_FALSE(gTripleReady[0]);
}

// With a pair held for 100 steps of 0.05 s, the beep count rises one at a time to exactly 5 and
// stops, while the pulse stays within 0 to 1.
TEST_F(Carousel, PairBeepsFiveTimesThenAPushResetsTheCount)
{
    Player rider;
    PushWeapon(&rider, 29);
    PushWeapon(&rider, 29);
    gDt = 0.05f;
    int beepFrames = 0;
    int last = 0;
    for (int frame = 0; frame < 100; frame++) { // 5 seconds
        StepWeaponCarousel(0, nullptr);
        if (gComboBeeps[0] != last)
            beepFrames++;
        last = gComboBeeps[0];
        EXPECT_LE(gComboPulse[0], 1.0f);
        EXPECT_GE(gComboPulse[0], 0.0f);
    }
    EXPECT_EQ(gComboBeeps[0], 5);
    EXPECT_EQ(beepFrames, 5);
    PushWeapon(&rider, 31);
    EXPECT_EQ(gComboBeeps[0], 0);
}

// The timer falls 0.4 per 0.1 s step, 1 to 0.6 to 0.2, and stops at 0 instead of -0.2.
TEST_F(Carousel, TurnTimerFallsAtFourPerSecond)
{
    Player rider;
    PushWeapon(&rider, 29);
    gDt = 0.1f;
    StepWeaponCarousel(0, nullptr);
    EXPECT_NEAR(gCarouselTimer[0], 0.6f, 1e-6f);
    StepWeaponCarousel(0, nullptr);
    StepWeaponCarousel(0, nullptr);
    EXPECT_FLOAT_EQ(gCarouselTimer[0], 0.0f);
}

// Stepping player 0 touches none of player 1's state.
TEST_F(Carousel, StepOfPlayerOneLeavesPlayerTwo)
{
    gWeaponSlots[1][0] = gWeaponSlots[1][1] = gWeaponSlots[1][2] = 29;
    gCarouselTimer[1] = 1.0f;
    gDt = 0.1f;
    StepWeaponCarousel(0, nullptr);
    EXPECT_FALSE(gTripleReady[1]);
    EXPECT_FLOAT_EQ(gCarouselTimer[1], 1.0f);
    EXPECT_EQ(StepWeaponCarousel(5, nullptr), 0) << "an index with no carousel";
}

// At load slot i holds texture 11 + i and is collected.
TEST_F(Shields, AllCollectedAtLoad)
{
    for (int i = 0; i < kShieldSlots; i++) {
        EXPECT_EQ(gShields[i].texture, 11 + i);
        EXPECT_TRUE(gShields[i].collected);
    }
}

// AwardShield writes the texture into the first uncollected slot, returns its index (1 here),
// marks the current level completed and leaves later slots free.
TEST_F(Shields, AwardFillsTheFirstFreeSlot)
{
    for (ShieldSlot& s : gShields)
        s = ShieldSlot{10, 0};
    gShields[0] = ShieldSlot{12, 1};
    gCurrentLevel = 4;
    gLevelRecords[4].completed = 0;
    EXPECT_EQ(AwardShield(15), 1);
    EXPECT_EQ(gShields[1].texture, 15);
    EXPECT_TRUE(gShields[1].collected);
    EXPECT_TRUE(gLevelRecords[4].completed);
    EXPECT_FALSE(gShields[2].collected);
    EXPECT_EQ(gShields[2].texture, 10);
}

// With no free slot the award returns 7 and changes no slot, but the level still counts as
// completed.
TEST_F(Shields, AwardWithEverySlotFullStillCompletesTheLevel)
{
    ShieldSlot before[kShieldSlots];
    for (int i = 0; i < kShieldSlots; i++)
        before[i] = gShields[i] = ShieldSlot{16 - i, 1};
    gCurrentLevel = 6;
    gLevelRecords[6].completed = 0;
    EXPECT_EQ(AwardShield(17), 7);
    EXPECT_TRUE(gLevelRecords[6].completed);
    for (int i = 0; i < kShieldSlots; i++) {
        EXPECT_EQ(gShields[i].texture, before[i].texture);
        EXPECT_EQ(gShields[i].collected, before[i].collected);
    }
    gCurrentLevel = 9; // no such record: nothing is written out of bounds
    EXPECT_EQ(AwardShield(17), 7);
}

} // namespace
