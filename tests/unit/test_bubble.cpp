// Bubbles: reach, what each kind gives, the shield with and without living
// cells, the stock cycle, riders sharing a refill, drift, bob and bounce.
#include "boss.h"
#include "bubble.h"
#include "carousel.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "player.h"
#include "random.h"
#include "setbacks.h"

#include <gtest/gtest.h>

namespace {

// Each bubble test gets an 80 by 80 cell field with no living cells, a fresh boss, level mode 3, a
// 60 Hz frame step, half-full meters and every shield slot free; TearDown frees all of it.
class BubbleTest : public GameStateTest {
protected:
    void SetUp() override
    {
        gField = new CellField(80, 80);
        gField->Clear();
        // Set explicitly so that a shield bubble takes the no-living-cells path unless a test
        // raises the count.
        gField->livingCount = 0;
        gBoss = new Boss;
        gGameMode = 3;
        gDt = 1.0f / 60.0f;
        gLevelCountdown = 0.0f;
        // Half-full meters let both a refill to 1 and the weapon bonus (0.5 to 0.75) show up.
        gHealth = gAmmo = gAttitude = 0.5f;
        // Texture 10 with collected 0 marks each slot free, so a completed level writes into slot
        // 0.
        for (ShieldSlot& s : gShields)
            s = ShieldSlot{10, 0};
    }
    void TearDown() override
    {
        // This loop ends only because deleting the head bubble unlinks it from gBubbleList.
        while (gBubbleList)
            delete gBubbleList;
        delete gBoss;
        gBoss = nullptr;
        delete gField;
        gField = nullptr;
    }
    // A landed, active bubble of a kind at (x, y).
    static Bubble* Landed(int kind, float x, float y)
    {
        // SpawnBubble links the new bubble into gBubbleList, so CollectBubbles finds it without
        // further setup.
        Bubble* b = SpawnBubble(kind);
        b->position = Vec3{x, y, 0.0f};
        b->velocity = Vec3{0.0f, 0.0f, 0.0f};
        // A dropHeight of exactly zero is what makes the bubble collectible; 0.01 already blocks
        // it.
        b->dropHeight = 0.0f;
        return b;
    }
    // Writes the position into column 3 of the body matrix, which is where CollectBubbles measures
    // reach from.
    static void PutRider(Player* p, float x, float y)
    {
        Vec3 at{x, y, 0.0f};
        Mat4SetColumn(&p->body, 3, &at);
    }
};

// Reach is 0.75 times the size, e.g. 3 for a size-4 sword: a rider exactly 3 away on x or on y
// misses and one 2.997 away collects, so the test is strictly less than.
TEST_F(BubbleTest, ReachIsStrictlyInsideThreeQuartersOfTheSize)
{
    Player rider;
    struct Case {
        int kind;
        float size;
    } cases[] = {{BubbleSword, 4.0f}, {BubbleHospital, 8.0f}, {BubbleShieldFirst, 16.0f}};
    for (const Case& c : cases) {
        Bubble* b = Landed(c.kind, 10.0f, 5.0f);
        EXPECT_FLOAT_EQ(b->size, c.size);
        // A height of 100 above the rider shows that only the distance over the ground counts.
        b->position.z = 100.0f; // height never matters
        float reach = 0.75f * c.size;
        // With a living cell the size-16 shield only flashes, so it counts as a hit without
        // completing the level.
        gField->livingCount = 1; // the shield only flashes
        PutRider(&rider, 10.0f + reach, 5.0f);
        EXPECT_FALSE(CollectBubbles(&rider)) << c.kind;
        PutRider(&rider, 10.0f, 5.0f - reach);
        EXPECT_FALSE(CollectBubbles(&rider)) << c.kind;
        PutRider(&rider, 10.0f + reach * 0.999f, 5.0f);
        EXPECT_TRUE(CollectBubbles(&rider)) << c.kind;
        delete b;
    }
}

// A bubble still 0.01 above its landing point is refused and stays active.
TEST_F(BubbleTest, AFallingBubbleCannotBeCollected)
{
    Player rider;
    Bubble* b = Landed(BubbleHospital, 0.0f, 0.0f);
    b->dropHeight = 0.01f;
    EXPECT_FALSE(CollectBubbles(&rider));
    EXPECT_TRUE(b->flags & BubbleActive);
}

// For each kind, the weapon or second weapon it sets, the item pushed onto the front of player 0's
// carousel and the meter it fills; 9 as the starting weapon and empty slots make every change
// visible.
TEST_F(BubbleTest, WhatEachKindGives)
{
    struct Case {
        int kind;
        int weapon;       // -1: unchanged
        int secondWeapon; // -1: unchanged
        int pushed;       // item at the carousel front, 0: none
        float* meter;     // set to 1, or null
    } cases[] = {
        {BubbleHospital, -1, -1, 0, &gHealth},  {BubblePharmacy, -1, -1, 0, &gAmmo},
        {BubbleHome, -1, -1, 0, &gAttitude},    {BubbleCrossbow, 2, -1, 26, nullptr},
        {BubbleMissile, 1, -1, 29, nullptr},    {BubbleWristRocket, 3, -1, 27, nullptr},
        {BubbleSword, 4, -1, 28, nullptr},      {BubbleSecond5, -1, 5, 29, nullptr},
        {BubbleSecond6, -1, 6, 30, nullptr},    {BubbleFifth, 7, -1, 31, nullptr},
        {BubbleSecond8, -1, 8, 32, nullptr},
    };
    for (const Case& c : cases) {
        Player rider;
        rider.weapon = 9;
        rider.secondWeapon = 9;
        gHealth = gAmmo = gAttitude = 0.5f;
        for (int k = 0; k < 3; k++)
            gWeaponSlots[0][k] = 0;
        Bubble* b = Landed(c.kind, 0.0f, 0.0f);
        EXPECT_TRUE(CollectBubbles(&rider)) << c.kind;
        EXPECT_FALSE(b->flags & BubbleActive) << c.kind;
        EXPECT_EQ(rider.weapon, c.weapon < 0 ? 9 : c.weapon) << c.kind;
        EXPECT_EQ(rider.secondWeapon, c.secondWeapon < 0 ? 9 : c.secondWeapon) << c.kind;
        EXPECT_EQ(gWeaponSlots[0][0], c.pushed) << c.kind;
        if (c.meter) {
            EXPECT_FLOAT_EQ(*c.meter, 1.0f) << c.kind;
        } else {
            // Weapon kinds add 0.25 to the ammo meter, 0.5 to 0.75.
            EXPECT_FLOAT_EQ(gAmmo, 0.75f) << "the weapon's AMMO bonus, kind " << c.kind;
        }
        // A collected kind leaves the remark cooldown no higher than 10.
        EXPECT_LT(rider.remarkCooldown, 10.01f);
        delete b;
    }
}

// 0.9 plus the 0.25 bonus would be 1.15; the meter is held at 1.
TEST_F(BubbleTest, WeaponBonusCapsAmmoAtOne)
{
    Player rider;
    gAmmo = 0.9f;
    Landed(BubbleSword, 0.0f, 0.0f);
    CollectBubbles(&rider);
    EXPECT_FLOAT_EQ(gAmmo, 1.0f);
}

// Two bubbles at one spot: the newest is at the head of the list, and only one bubble is taken per
// call, so the older stays active.
TEST_F(BubbleTest, OneBubblePerCallAndAKindWithoutContents)
{
    Player rider;
    Bubble* first = Landed(BubbleHome, 0.0f, 0.0f);
    Bubble* second = Landed(BubbleHospital, 0.0f, 0.0f); // newest: met first
    EXPECT_TRUE(CollectBubbles(&rider));
    EXPECT_TRUE(first->flags & BubbleActive);
    EXPECT_FALSE(second->flags & BubbleActive);

    // A kind outside 1 to 18 is only made inactive: no remark cooldown set.
    delete first;
    delete second;
    rider.remarkCooldown = 0.0f;
    // Kind 0 still counts as collected (true) but gives nothing.
    Bubble* odd = Landed(0, 0.0f, 0.0f);
    EXPECT_TRUE(CollectBubbles(&rider));
    EXPECT_FALSE(odd->flags & BubbleActive);
    EXPECT_FLOAT_EQ(rider.remarkCooldown, 0.0f);
}

// While any cell lives, a shield only sets gShieldFlash to 1: no countdown, no slot awarded, and
// the bubble stays active.
TEST_F(BubbleTest, ShieldFlashesWhileCellsLive)
{
    Player rider;
    Bubble* shield = Landed(BubbleShieldFirst + 2, 0.0f, 0.0f);
    gField->livingCount = 1;
    EXPECT_TRUE(CollectBubbles(&rider));
    EXPECT_FLOAT_EQ(gShieldFlash, 1.0f);
    EXPECT_FLOAT_EQ(gLevelCountdown, 0.0f);
    EXPECT_TRUE(shield->flags & BubbleActive);
    EXPECT_FALSE(gShields[0].collected);
}

// With no living cells, touching a shield starts a 5 second countdown, marks the current level's
// record completed and fills slot 0 with texture 13.
TEST_F(BubbleTest, ShieldWithoutLivingCellsCompletesTheLevelOnce)
{
    Player rider;
    gCurrentLevel = 2;
    gLevelRecords[2].completed = 0;
    Bubble* shield = Landed(BubbleShieldFirst + 2, 0.0f, 0.0f);
    rider.remarkCooldown = 0.0f;
    EXPECT_TRUE(CollectBubbles(&rider));
    EXPECT_FLOAT_EQ(gLevelCountdown, 5.0f);
    EXPECT_TRUE(gLevelRecords[2].completed);
    EXPECT_EQ(gShields[0].texture, 13);
    EXPECT_TRUE(gShields[0].collected);
    EXPECT_TRUE(shield->flags & BubbleActive) << "the shield stays in place";
    EXPECT_FLOAT_EQ(rider.remarkCooldown, 0.0f) << "nothing counts as collected";

    // A countdown already running blocks a second award and is left at its value.
    gLevelCountdown = 4.0f; // touched again while the countdown runs
    EXPECT_TRUE(CollectBubbles(&rider));
    EXPECT_FALSE(gShields[1].collected);
    EXPECT_FLOAT_EQ(gLevelCountdown, 4.0f);
}

// Against boss type 4, one stocking pass spawns one bubble each of kinds 1, 2, 3, 7, 10, 5, 6 and
// 16, and none of 4 or 12.
TEST_F(BubbleTest, StockCycle)
{
    gBoss->type = 4;
    KeepBubblesStocked();
    const int stocked[] = {1, 2, 3, 7, 10, 5, 6, 16};
    for (int kind : stocked)
        EXPECT_EQ(CountBubbles(kind), 1) << kind;
    EXPECT_EQ(CountBubbles(4), 0);
    EXPECT_EQ(CountBubbles(12), 0);

    // Newest first: the shield was spawned last.
    EXPECT_EQ(gBubbleList->kind, 16);
    // Kinds 1, 2, 3 and 16 sit on the four field corners; kinds 4 to 11 start at least 40 in from
    // the x edges with a level x drift in [-10, 10), and all drop from heights in [50, 150).
    float minX, maxX, minY, maxY;
    gField->GetBounds(&minX, &maxX, &minY, &maxY);
    for (Bubble* b = gBubbleList; b; b = b->next) {
        EXPECT_TRUE(b->flags & BubbleActive);
        EXPECT_GE(b->dropHeight, 50.0f);
        EXPECT_LT(b->dropHeight, 150.0f);
        if (b->kind == 1) {
            EXPECT_TRUE(b->position.x == maxX && b->position.y == minY);
        }
        if (b->kind == 2) {
            EXPECT_TRUE(b->position.x == minX && b->position.y == maxY);
        }
        if (b->kind == 3) {
            EXPECT_TRUE(b->position.x == minX && b->position.y == minY);
        }
        if (b->kind == 16) {
            EXPECT_TRUE(b->position.x == maxX && b->position.y == maxY && b->size == 16.0f);
        }
        if (b->kind >= 4 && b->kind <= 11) {
            EXPECT_GE(b->position.x, minX + 40.0f);
            EXPECT_LE(b->position.x, maxX - 40.0f);
            EXPECT_GE(b->velocity.x, -10.0f);
            EXPECT_LT(b->velocity.x, 10.0f);
            EXPECT_FLOAT_EQ(b->velocity.z, 0.0f);
        }
    }

    // A collected bubble keeps its kind's place until the end of the frame.
    Player rider;
    Bubble* hospital = nullptr;
    for (Bubble* b = gBubbleList; b; b = b->next)
        if (b->kind == 1)
            hospital = b;
    // Landing the hospital by hand makes it collectible at once.
    hospital->dropHeight = 0.0f;
    PutRider(&rider, hospital->position.x, hospital->position.y);
    EXPECT_TRUE(CollectBubbles(&rider));
    // The collected, inactive hospital still counts for its kind, so this pass spawns no second
    // one.
    KeepBubblesStocked();
    EXPECT_EQ(CountBubbles(1), 1);
    // ClearBubbles removes only the inactive hospital; the untouched shield stays.
    ClearBubbles();
    EXPECT_EQ(CountBubbles(1), 0);
    EXPECT_EQ(CountBubbles(16), 1);
    KeepBubblesStocked();
    EXPECT_EQ(CountBubbles(1), 1);
    // The respawned hospital is the newest, at the head, and falls again from a non-zero height.
    EXPECT_NE(gBubbleList->dropHeight, 0.0f);
}

// A refill taken by one rider is gone for the other, even though the second stands 1 away, well
// inside the reach of 6.
TEST_F(BubbleTest, TwoRidersOnOneRefill)
{
    Player first, second;
    Bubble* b = Landed(BubblePharmacy, 0.0f, 0.0f);
    PutRider(&first, 0.0f, 0.0f);
    PutRider(&second, 1.0f, 0.0f);
    EXPECT_TRUE(CollectBubbles(&first));
    EXPECT_FALSE(CollectBubbles(&second));
    EXPECT_FALSE(b->flags & BubbleActive);
    // Different bubbles in one frame: both collect.
    Landed(BubbleHome, 0.0f, 0.0f);
    Landed(BubbleHospital, 20.0f, 0.0f);
    PutRider(&second, 20.0f, 0.0f);
    EXPECT_TRUE(CollectBubbles(&first));
    EXPECT_TRUE(CollectBubbles(&second));
}

// In menu mode 0 a stocking pass spawns eight bubbles of kinds 1, 2, 3, 5, 6, 7, 10 and 15; 40
// draws less 24 for eight bubbles leaves 16, so four of them drift.
TEST_F(BubbleTest, MenuFramesMakeAndDeleteEightBubbles)
{
    gGameMode = 0;
    uint32_t before = gRandomState;
    KeepBubblesStocked();
    uint32_t after = gRandomState;
    EXPECT_EQ(CountBubbles(1) + CountBubbles(2) + CountBubbles(3) + CountBubbles(5) +
                  CountBubbles(6) + CountBubbles(7) + CountBubbles(10) + CountBubbles(15),
              8);
    ClearBubbles();
    EXPECT_EQ(gBubbleList, nullptr);
    // Three draws per bubble and four more per drifting one: 40.
    gRandomState = before;
    for (int i = 0; i < 40; i++)
        RandomInt();
    EXPECT_EQ(gRandomState, after);
}

// Every walk over an empty list returns without effect.
TEST_F(BubbleTest, EmptyListWalks)
{
    Player rider;
    EXPECT_EQ(CountBubbles(1), 0);
    EXPECT_FALSE(CollectBubbles(&rider));
    UpdateBubbles();
    BounceBubbles();
    ClearBubbles();
    EXPECT_EQ(gBubbleList, nullptr);
}

// One 0.1 s step: x moves 3 times 0.1 to 0.3, y moves to -0.2, the drop falls 10 to 9.5, the bob
// phase goes 0.25 to 0.27 of a turn, and spin 15.99 plus 0.1 wraps past 16 to 0.09.
TEST_F(BubbleTest, BobDropAndSpin)
{
    Bubble* b = Landed(BubbleSword, 0.0f, 0.0f);
    b->bobPhase = 0.25f; // the top of the bob
    b->spin = 15.99f;
    b->dropHeight = 10.0f;
    b->velocity = Vec3{3.0f, -2.0f, 0.0f};
    gDt = 0.1f;
    b->Update();
    EXPECT_FLOAT_EQ(b->position.x, 0.3f);
    EXPECT_FLOAT_EQ(b->position.y, -0.2f);
    EXPECT_FLOAT_EQ(b->dropHeight, 9.5f);
    float s, c;
    SinCosDeg(0.27f * 360.0f, &s, &c);
    // The height is 2, plus a bob of amplitude 1, plus what is left of the drop.
    EXPECT_NEAR(b->position.z, 2.0f + 1.0f * s + 9.5f, 1e-4f);
    EXPECT_NEAR(b->spin, 0.09f, 1e-4f);

    // An inactive bubble is not updated.
    b->flags = 0;
    b->Update();
    EXPECT_FLOAT_EQ(b->position.x, 0.3f);
}

// BounceBubbles clamps a bubble onto the field bounds and flips a velocity component only while it
// points outward, for active and inactive bubbles alike.
TEST_F(BubbleTest, BounceAtTheFieldEdge)
{
    float minX, maxX, minY, maxY;
    gField->GetBounds(&minX, &maxX, &minY, &maxY);
    Bubble* b = Landed(BubbleSword, maxX + 1.0f, minY - 2.0f);
    b->velocity = Vec3{5.0f, -4.0f, 0.0f};
    b->flags = 0; // bounces active or not
    BounceBubbles();
    EXPECT_FLOAT_EQ(b->position.x, maxX);
    EXPECT_FLOAT_EQ(b->position.y, minY);
    EXPECT_FLOAT_EQ(b->velocity.x, -5.0f);
    EXPECT_FLOAT_EQ(b->velocity.y, 4.0f);
    // Already heading back: kept.
    b->position.x = minX - 1.0f;
    b->velocity.x = 2.0f;
    BounceBubbles();
    EXPECT_FLOAT_EQ(b->position.x, minX);
    EXPECT_FLOAT_EQ(b->velocity.x, 2.0f);
}

// Kind 0 has no icon (-1); kinds 4 to 11 use the same numbers they push onto the carousel in
// WhatEachKindGives, and kinds 12 to 18 use 11 to 17, the textures shields start with at load.
TEST_F(BubbleTest, IconTable)
{
    const int32_t expected[19] = {-1, 20, 21, 22, 26, 29, 27, 28, 29, 30,
                                  31, 32, 11, 12, 13, 14, 15, 16, 17};
    for (int k = 0; k < 19; k++)
        EXPECT_EQ(gBubbleIcon[k], expected[k]) << k;
}

} // namespace
