// Shots: each kind's effect on the cell under it, the missile split and its
// generation limit, the triple bonus and the end-of-frame deletion.
#include "carousel.h"
#include "cell_field.h"
#include "emitter.h"
#include "frame_timer.h"
#include "game_state.h"
#include "player.h"
#include "shot.h"
#include "weapons.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Each shot test gets a cleared 80 by 80 field and a 1/60 s frame step. Teardown deletes every
// shot still in gShotList, relying on each delete to unlink the head, and then deletes the field.
class ShotTest : public GameStateTest {
protected:
    void SetUp() override
    {
        gField = new CellField(80, 80);
        gField->Clear();
        gDt = 1.0f / 60.0f;
    }
    void TearDown() override
    {
        while (gShotList)
            delete gShotList;
        delete gField;
        gField = nullptr;
    }

    // A frame at (x, y, 0.5) looking along +x.
    static Mat4 FrameAt(float x, float y)
    {
        Mat4 m;
        Mat4FromEuler(&m, -90.0f, 0.0f, 0.0f);
        Vec3 p{x, y, 0.5f};
        // The position goes into column 3 after the rotation is built.
        Mat4SetColumn(&m, 3, &p);
        return m;
    }
    static Cell* CellUnder(float x, float y)
    {
        Vec3 p{x, y, 0.0f};
        return gField->CellAtPos(&p, nullptr, nullptr, nullptr);
    }
    static Cell* LivingCellAt(float x, float y)
    {
        Cell* c = CellUnder(x, y);
        // Setting both history bits makes the cell count as living now and in the previous step.
        c->history = CellAliveNow | CellAlivePrev;
        return c;
    }
    static int CountShots()
    {
        int n = 0;
        for (Shot* s = gShotList; s; s = s->next)
            n++;
        return n;
    }
    static int CountEmitters()
    {
        int n = 0;
        for (Emitter* e = gEmitters; e; e = e->next)
            n++;
        return n;
    }
};

// One update over a living cell must mark the cell popping for every kind. The case table says
// whether the shot ends, whether the cell loses its living bits and whether it freezes. The sword
// carries on, and WeaponFifth freezes the cell for 8 seconds instead of killing it.
TEST_F(ShotTest, EachKindOnALivingCell)
{
    struct Case {
        int kind;
        bool shotEnds;
        bool cellKilled; // living bits cleared
        bool frozen;
    } cases[] = {
        {WeaponCrossbow, true, true, false}, {WeaponWristRocket, true, true, false},
        {WeaponFifth, true, false, true},    {WeaponSword, false, true, false},
        {2, true, true, false},              {8, true, true, false},
    };
    for (const Case& c : cases) {
        // LivingCellAt returns the same cell on every pass, so its markers and frozen time are
        // reset by hand.
        Cell* cell = LivingCellAt(0.0f, 0.0f);
        cell->markers = 0;
        cell->frozenTime = 0.0f;
        Mat4 f = FrameAt(0.0f, 0.0f);
        Shot* shot = SpawnShot(c.kind, &f, nullptr);
        ASSERT_NE(shot, nullptr);
        UpdateShots();
        EXPECT_EQ((shot->flags & ShotDead) != 0, c.shotEnds) << c.kind;
        EXPECT_TRUE(cell->markers & CellPopping) << c.kind;
        EXPECT_EQ(!CellIsLiving(*cell), c.cellKilled) << c.kind;
        EXPECT_EQ((cell->markers & CellFrozen) != 0, c.frozen) << c.kind;
        if (c.frozen) {
            EXPECT_FLOAT_EQ(cell->frozenTime, 8.0f);
        }
        // Deleting each shot inside the loop means the next case's update sees only its own shot.
        delete shot;
    }
}

// A crossbow bolt flies on over a dead cell, but once the same cell is marked CellNearBoss, the
// next update counts it as a hit.
TEST_F(ShotTest, ADeadCellIsNoHitUnlessNearTheBoss)
{
    Mat4 f = FrameAt(0.0f, 0.0f);
    Shot* shot = SpawnShot(WeaponCrossbow, &f, nullptr);
    UpdateShots();
    EXPECT_FALSE(shot->flags & ShotDead);
    EXPECT_FALSE(CellUnder(0, 0)->markers & CellPopping);

    CellUnder(0, 0)->markers = CellNearBoss;
    UpdateShots();
    EXPECT_TRUE(shot->flags & ShotDead);
    EXPECT_TRUE(CellUnder(0, 0)->markers & CellPopping);
}

TEST_F(ShotTest, SwordCutsThroughFiveCellsAndEndsNearTheBoss)
{
    // Five living cells two units apart along the sword's path.
    Cell* cells[5];
    for (int i = 0; i < 5; i++)
        cells[i] = LivingCellAt(2.0f + 2.0f * (float)i, 0.0f);
    Mat4 f = FrameAt(0.0f, 0.0f);
    Shot* sword = SpawnShot(WeaponSword, &f, nullptr);
    EXPECT_FLOAT_EQ(sword->life, 0.25f);
    // Fourteen frames of 1/60 s is about 0.233 s, under the sword's 0.25 s life, so it is still
    // alive afterwards unless a cell stops it.
    for (int frame = 0; frame < 14 && !(sword->flags & ShotDead); frame++) {
        UpdateShots();
        MoveShots();
    }
    for (int i = 0; i < 5; i++) {
        EXPECT_TRUE(cells[i]->markers & CellPopping) << i;
        EXPECT_FALSE(CellIsLiving(*cells[i])) << i;
    }
    EXPECT_FALSE(sword->flags & ShotDead);

    // The boss marker goes on the cell under the sword's current x, so the next update hits it.
    Cell* boss = CellUnder(sword->frame.Position()->x, 0.0f);
    boss->markers = CellNearBoss;
    UpdateShots();
    EXPECT_TRUE(sword->flags & ShotDead);
}

// A missile that hits a living cell dies and adds two children at the head of the list, so three
// shots are listed.
TEST_F(ShotTest, MissileSplitsIntoTwoTurnedShots)
{
    LivingCellAt(0.0f, 0.0f);
    Mat4 f = FrameAt(0.0f, 0.0f);
    Shot* missile = SpawnShot(WeaponMissile, &f, nullptr);
    EXPECT_FLOAT_EQ(missile->speed, 15.0f);
    EXPECT_FLOAT_EQ(missile->life, 3.0f);
    UpdateShots();
    EXPECT_TRUE(missile->flags & ShotDead);
    ASSERT_EQ(CountShots(), 3);
    // The children are at the head, newest (-30 degrees) first.
    Shot* minus = gShotList;
    Shot* plus = gShotList->next;
    // The missile coming right after the two children shows that new shots are pushed at the head.
    ASSERT_EQ(plus->next, missile);
    for (Shot* child : {plus, minus}) {
        EXPECT_EQ(child->kind, WeaponMissile);
        EXPECT_EQ(child->generation, 1);
        // Generation-1 children live 0.5 s and fly at 50, faster than the parent's 15.
        EXPECT_FLOAT_EQ(child->life, 0.5f);
        EXPECT_FLOAT_EQ(child->speed, 50.0f);
        EXPECT_NEAR(Vec3Length(&child->velocity), 50.0f, 1e-3f);
        EXPECT_FALSE(child->flags & ShotPowered);
    }
    // Forward +x turned left (+30) and right (-30) about z.
    EXPECT_NEAR(plus->velocity.x, 50.0f * std::cos(30.0 * M_PI / 180.0), 1e-2);
    // sin 30 is 0.5, so 50 times it gives a y of 25; x is 50 cos 30, about 43.3.
    EXPECT_NEAR(plus->velocity.y, 25.0f, 1e-2);
    EXPECT_NEAR(minus->velocity.y, -25.0f, 1e-2);
}

// Child life halves with each generation: 0.5 at generation 0, 0.25 at 1 and 0.125 at 2. At
// generation 3 an unpowered missile still kills the cell but makes no children. A powered missile
// splits at any generation, here up to 40, and its children live 1.0 s and inherit ShotPowered.
TEST_F(ShotTest, MissileGenerationsAndPower)
{
    struct Case {
        int generation;
        bool powered;
        int children;
        float childLife;
    } cases[] = {
        {0, false, 2, 0.5f},  {1, false, 2, 0.25f}, {2, false, 2, 0.125f},
        {3, false, 0, 0.0f},  {3, true, 2, 1.0f},   {40, true, 2, 1.0f},
    };
    for (const Case& c : cases) {
        Cell* cell = LivingCellAt(0.0f, 0.0f);
        cell->markers = 0;
        Mat4 f = FrameAt(0.0f, 0.0f);
        Shot* missile = SpawnShot(WeaponMissile, &f, nullptr);
        missile->generation = c.generation;
        if (c.powered)
            missile->flags |= ShotPowered;
        UpdateShots();
        EXPECT_TRUE(missile->flags & ShotDead) << c.generation;
        EXPECT_FALSE(CellIsLiving(*cell));
        ASSERT_EQ(CountShots(), 1 + c.children) << c.generation;
        // The children sit before the missile in the list, so walking from the head up to it
        // visits only them.
        for (Shot* s = gShotList; s != missile; s = s->next) {
            EXPECT_FLOAT_EQ(s->life, c.childLife);
            EXPECT_EQ(s->generation, c.generation + 1);
            EXPECT_EQ((s->flags & ShotPowered) != 0, c.powered);
        }
        while (gShotList)
            delete gShotList;
    }
}

// A cell that is already popping is not a hit for a missile: the cell stays living and nothing
// splits.
TEST_F(ShotTest, MissileFliesOnOverAPoppingCell)
{
    Cell* cell = LivingCellAt(0.0f, 0.0f);
    cell->markers = CellPopping;
    Mat4 f = FrameAt(0.0f, 0.0f);
    Shot* missile = SpawnShot(WeaponMissile, &f, nullptr);
    UpdateShots();
    EXPECT_FALSE(missile->flags & ShotDead);
    EXPECT_EQ(CountShots(), 1);
    EXPECT_TRUE(CellIsLiving(*cell));
}

// A shot 50 units past maxX still hits, because the lookup lands on the nearest edge cell, the
// same cell LivingCellAt set living.
TEST_F(ShotTest, ShotsBeyondTheEdgeTestTheNearestEdgeCell)
{
    float minX, maxX, minY, maxY;
    gField->GetBounds(&minX, &maxX, &minY, &maxY);
    Cell* edge = LivingCellAt(maxX + 50.0f, 0.0f);
    Mat4 f = FrameAt(maxX + 50.0f, 0.0f);
    Shot* shot = SpawnShot(WeaponCrossbow, &f, nullptr);
    UpdateShots();
    EXPECT_TRUE(shot->flags & ShotDead);
    EXPECT_FALSE(CellIsLiving(*edge));
}

// The bolt's velocity is its forward 50 plus the rider's 10 in y, while the missile's is its
// forward 15 alone.
TEST_F(ShotTest, OwnerVelocityIsCarriedExceptByMissiles)
{
    Player rider;
    rider.velocity = Vec3{0.0f, 10.0f, 0.0f};
    Mat4 f = FrameAt(0.0f, 0.0f);
    Shot* bolt = SpawnShot(WeaponCrossbow, &f, &rider);
    EXPECT_FLOAT_EQ(bolt->velocity.x, 50.0f);
    EXPECT_FLOAT_EQ(bolt->velocity.y, 10.0f);
    EXPECT_EQ(bolt->owner, &rider);
    Shot* missile = SpawnShot(WeaponMissile, &f, &rider);
    EXPECT_FLOAT_EQ(missile->velocity.x, 15.0f);
    EXPECT_NEAR(missile->velocity.y, 0.0f, 1e-5f);
}

// The bonus is armed by the flag plus three slots at 27. A crossbow leaves it waiting; the wrist
// rocket starts a 3 s spin; a missile becomes powered; the sword starts a forward wave at the
// rider's draw position; WeaponFifth starts an omni wave. Spending it clears the flag and all
// three slots.
TEST_F(ShotTest, TripleBonusByKind)
{
    Player rider; // index 0
    Vec3 drawAt{3.0f, 4.0f, 1.0f};
    // Column 3 of the draw matrix holds the position that the wave centres copy.
    Mat4SetColumn(&rider.draw, 3, &drawAt);
    Mat4 f = FrameAt(0.0f, 0.0f);

    auto arm = [&]() {
        gTripleReady[0] = 1;
        for (int k = 0; k < 3; k++)
            gWeaponSlots[0][k] = 27;
    };
    auto spent = [&]() {
        return !gTripleReady[0] && gWeaponSlots[0][0] == 0 && gWeaponSlots[0][1] == 0 &&
               gWeaponSlots[0][2] == 0;
    };

    arm();
    SpawnShot(WeaponCrossbow, &f, &rider);
    EXPECT_TRUE(gTripleReady[0]) << "a crossbow trigger leaves the bonus waiting";

    SpawnShot(WeaponWristRocket, &f, &rider);
    EXPECT_FLOAT_EQ(gSpinTimer[0], 3.0f);
    EXPECT_TRUE(spent());
    EXPECT_EQ(rider.weapon, WeaponCrossbow) << "the held weapon stays";

    arm();
    Shot* missile = SpawnShot(WeaponMissile, &f, &rider);
    EXPECT_TRUE(missile->flags & ShotPowered);
    EXPECT_TRUE(spent());

    arm();
    SpawnShot(WeaponSword, &f, &rider);
    EXPECT_FLOAT_EQ(gForwardWave[0], 1.0f);
    EXPECT_FLOAT_EQ(gForwardWaveCentre[0].x, 3.0f);
    EXPECT_FLOAT_EQ(gForwardWaveCentre[0].y, 4.0f);
    EXPECT_TRUE(spent());

    arm();
    // WeaponFifth adds exactly one shot even when it spends the bonus.
    const int before = CountShots();
    SpawnShot(WeaponFifth, &f, &rider);
    EXPECT_FLOAT_EQ(gOmniWave[0], 1.0f);
    EXPECT_FLOAT_EQ(gOmniWaveCentre[0].z, 1.0f);
    // Only player 0's omni wave starts.
    EXPECT_FLOAT_EQ(gOmniWave[1], 0.0f);
    EXPECT_FLOAT_EQ(gForwardWave[0], 1.0f) << "the forward wave is not touched";
    EXPECT_EQ(CountShots(), before + 1);
    EXPECT_TRUE(spent());

    // Spent: the next shot of any kind takes nothing.
    Shot* plain = SpawnShot(WeaponMissile, &f, &rider);
    EXPECT_FALSE(plain->flags & ShotPowered);

}

// FireWeapon with full ammo, health and attitude fires three sword shots but spends the bonus
// once, starting a single forward wave.
TEST_F(ShotTest, ThreeShotTriggerSpendsTheBonusOnce)
{
    Player rider;
    gAmmo = gHealth = gAttitude = 1.0f;
    gTripleReady[0] = 1;
    rider.FireWeapon(WeaponSword);
    EXPECT_EQ(CountShots(), 3);
    EXPECT_FALSE(gTripleReady[0]);
    EXPECT_FLOAT_EQ(gForwardWave[0], 1.0f);
}

// A shot with no owner leaves both players' bonus flags untouched and is not powered.
TEST_F(ShotTest, NoOwnerNoBonus)
{
    gTripleReady[0] = gTripleReady[1] = 1;
    Mat4 f = FrameAt(0.0f, 0.0f);
    Shot* missile = SpawnShot(WeaponMissile, &f, nullptr);
    EXPECT_FALSE(missile->flags & ShotPowered);
    EXPECT_TRUE(gTripleReady[0] && gTripleReady[1]);
}

// Running the four end-of-frame steps on an empty list must work. Each spawn adds one emitter.
// Killed shots stay listed through MoveShots and FollowShotEmitters, and leave, along with their
// emitters, only in DeleteDeadShots. After that, b is relinked as the sole entry.
TEST_F(ShotTest, DeadShotsGoAtTheEndOfTheFrameWithTheirGlows)
{
    const int emitters = CountEmitters();
    EXPECT_EQ(CountShots(), 0);
    UpdateShots();
    MoveShots();
    FollowShotEmitters();
    DeleteDeadShots();

    Mat4 f = FrameAt(0.0f, 0.0f);
    Shot* a = SpawnShot(WeaponCrossbow, &f, nullptr);
    Shot* b = SpawnShot(WeaponCrossbow, &f, nullptr);
    Shot* c = SpawnShot(WeaponCrossbow, &f, nullptr);
    EXPECT_EQ(CountEmitters(), emitters + 3);
    a->Kill();
    c->Kill();
    // Killed shots still move and place their glows in their last frame.
    MoveShots();
    FollowShotEmitters();
    EXPECT_TRUE(c->glow->flags & EmitterVisible);
    // One move at speed 50 over a 1/60 s step puts the glow at x = 50/60, about 0.833.
    EXPECT_NEAR(c->glow->position.x, 50.0f * gDt, 1e-5f);
    EXPECT_EQ(CountShots(), 3);
    DeleteDeadShots();
    EXPECT_EQ(CountShots(), 1);
    EXPECT_EQ(gShotList, b);
    EXPECT_EQ(b->prev, nullptr);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(CountEmitters(), emitters + 1);
}

// With gDt at 0.5 s, the bolt must outlast one step but not two.
TEST_F(ShotTest, LifeRunsOut)
{
    Mat4 f = FrameAt(0.0f, 0.0f);
    Shot* shot = SpawnShot(WeaponCrossbow, &f, nullptr);
    gDt = 0.5f;
    UpdateShots();
    EXPECT_FALSE(shot->flags & ShotDead);
    UpdateShots();
    EXPECT_TRUE(shot->flags & ShotDead);
}

// Each kind gets its own glow: a missile gets a size-2 spark, a sword a sweep with w at 1,
// WeaponFifth a colour with x 0 and y 1, and a crossbow bolt size 1 with colour x at 1.
TEST_F(ShotTest, GlowsByKind)
{
    Mat4 f = FrameAt(0.0f, 0.0f);
    Shot* missile = SpawnShot(WeaponMissile, &f, nullptr);
    Shot* sword = SpawnShot(WeaponSword, &f, nullptr);
    Shot* fifth = SpawnShot(WeaponFifth, &f, nullptr);
    Shot* bolt = SpawnShot(WeaponCrossbow, &f, nullptr);
    EXPECT_EQ(missile->glow->type, EmitterSpark);
    EXPECT_FLOAT_EQ(missile->glow->size, 2.0f);
    EXPECT_EQ(sword->glow->type, EmitterSweep);
    EXPECT_FLOAT_EQ(sword->glow->colour.w, 1.0f);
    EXPECT_FLOAT_EQ(fifth->glow->colour.x, 0.0f);
    EXPECT_FLOAT_EQ(fifth->glow->colour.y, 1.0f);
    EXPECT_FLOAT_EQ(bolt->glow->size, 1.0f);
    EXPECT_FLOAT_EQ(bolt->glow->colour.x, 1.0f);
}

} // namespace
