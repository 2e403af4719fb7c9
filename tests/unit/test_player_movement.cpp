// The riders' movement and collision steps: the edge ramps, the speed cap
// and drags, rider contact, hard walls, living cells, the setback bounce,
// the segment crossing test and the trail ring.
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "player.h"
#include "test_support.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Each test gets a 200 by 200 field as gField, a step of 0.05 s for both timers, game mode 3,
// ramps 10 wide and all three meters at half, so that both fills and drains show.
class Movement : public GameStateTest {
protected:
    CellField field{200, 200};
    // Tests that make a second Player set gPlayers to null before they return.
    Player player; // index 0, alone in gPlayers

    void SetUp() override
    {
        // gField points into the fixture, so TearDown clears it before the field is destroyed with
        // the fixture, and no later code can reach a dead field.
        gField = &field;
        // Every expected value below scales with this step: the push of 200 per second gives 200 x
        // 0.05 = 10 per step.
        gDt = 0.05f;
        gRawDt = 0.05f;
        // Mode 3 is the one in which Move runs and living cells push; the tests switch to 0 and 2
        // only for the contrasts.
        gGameMode = 3;
        gRampWidth = 10.0f;
        gHealth = gAmmo = gAttitude = 0.5f;
    }
    void TearDown() override { gField = nullptr; }

    // Builds body from the heading and writes the position into column 3, the translation. It
    // copies body into draw and previous so no step is seen between frames, and clears velocity
    // and flags so no earlier case carries over.
    void PlaceAt(Player* p, float x, float y, float heading = 0.0f)
    {
        Mat4FromEuler(&p->body, heading, 0.0f, 0.0f);
        Vec3 at{x, y, 0.0f};
        Mat4SetColumn(&p->body, 3, &at);
        Mat4Copy(&p->draw, &p->body);
        Mat4Copy(&p->previous, &p->body);
        p->velocity = Vec3{0.0f, 0.0f, 0.0f};
        p->flags = 0;
    }
    // The angle between the draw frame's up axis and the world's, degrees.
    float Tilt() const
    {
        // fmin holds the argument at 1, since rounding can put the up axis's z just above 1 and
        // acos would then give NaN.
        return (float)(std::acos(std::fmin(1.0, (double)player.draw.Up()->z)) * 180.0 / M_PI);
    }
};

} // namespace

TEST_F(Movement, RampTable)
{
    float xmin, xmax, ymin, ymax;
    field.GetBounds(&xmin, &xmax, &ymin, &ymax);
    // With a ramp width of 10, the values fit a quarter circle of radius 10 whose angle is the
    // overrun over 10 in radians. For 5 past: 0.5 rad, so the draw offset is 10 sin 0.5 = 4.79426,
    // the height is 10 (1 - cos 0.5) = 1.22417 and the tilt is 28.6479 degrees. For 20 past, the
    // arc ends at 90 degrees and an offset of 10, and the remaining 20 - 15.70796 is added
    // straight up: 14.29204.
    struct Case {
        const char* what;
        float x, y;
        float drawX, drawY, height, tilt;
        bool wall;
    } cases[] = {
        {"on the field", 0, 0, 0, 0, 0, 0, false},
        {"5 past the low x edge", xmin - 5, 0, xmin - 4.79426f, 0, 1.22417f, 28.6479f, false},
        {"20 past the low x edge", xmin - 20, 0, xmin - 10, 0, 14.29204f, 90, true},
        {"5 past the high x edge", xmax + 5, 0, xmax + 4.79426f, 0, 1.22417f, 28.6479f, false},
        {"5 past the low y edge", 0, ymin - 5, 0, ymin - 4.79426f, 1.22417f, 28.6479f, false},
        {"20 past the high y edge", 0, ymax + 20, 0, ymax + 10, 14.29204f, 90, true},
    };
    for (const Case& c : cases) {
        PlaceAt(&player, c.x, c.y);
        player.Move();
        const Vec3* d = player.draw.Position();
        EXPECT_NEAR(d->x, c.drawX, 1e-3f) << c.what;
        EXPECT_NEAR(d->y, c.drawY, 1e-3f) << c.what;
        EXPECT_NEAR(d->z, c.height, 1e-3f) << c.what;
        EXPECT_NEAR(Tilt(), c.tilt, 0.01f) << c.what;
        EXPECT_EQ(player.wallHit, c.wall) << c.what;
        // The on-ramp flag is set exactly when the board is tilted.
        EXPECT_EQ((player.flags & PlayerOnRamp) != 0, c.tilt > 0) << c.what;
        // body itself is never held back.
        EXPECT_FLOAT_EQ(player.body.Position()->x, c.x) << c.what;
    }
    // The board's up axis points back over the field.
    PlaceAt(&player, xmin - 5, 0);
    player.Move();
    // At the low x edge the up axis leans toward +x, and at the high y edge toward -y.
    EXPECT_GT(player.draw.Up()->x, 0.0f);
    PlaceAt(&player, 0, ymax + 5);
    player.Move();
    EXPECT_LT(player.draw.Up()->y, 0.0f);
}

TEST_F(Movement, RampPushesBackOnTheNextStepOnly)
{
    float xmin;
    field.GetBounds(&xmin, nullptr, nullptr, nullptr);
    PlaceAt(&player, xmin - 5, 0, 90.0f); // facing -x: the push is along forward, no side drag
    player.Move(); // first step on the ramp: not yet pushed
    EXPECT_FLOAT_EQ(player.velocity.x, 0.0f);
    player.brake = 10.0f;
    // The second step applies the push that comes from the first step's tilt, and the expected
    // value is that whole push.
    player.Move();
    // 200 x dt x the tilted up axis's horizontal part (sin 28.65 = 0.479).
    EXPECT_NEAR(player.velocity.x, 200.0f * 0.05f * 0.479426f, 1e-3f);
}

TEST_F(Movement, NoRampsWithoutRampWidth)
{
    // A width of 0 turns the ramps off, so an overrun is left for Collide to treat as a hard wall.
    gRampWidth = 0.0f;
    float xmin;
    field.GetBounds(&xmin, nullptr, nullptr, nullptr);
    PlaceAt(&player, xmin - 5, 0);
    player.velocity = Vec3{-10.0f, 4.0f, 0.0f};
    player.Move();
    EXPECT_FLOAT_EQ(player.draw.Position()->z, 0.0f);
    EXPECT_EQ(player.flags & PlayerOnRamp, 0u);
    player.Collide();
    EXPECT_FLOAT_EQ(player.body.Position()->x, xmin);
    EXPECT_NEAR(player.velocity.x, 4.9f, 1e-4f); // -9.8 after the side drag, reversed at half
    EXPECT_NEAR(player.velocity.y, 4.0f, 1e-4f);
}

TEST_F(Movement, HardWallsReverseOutwardVelocityAtHalfSpeed)
{
    gRampWidth = 0.0f;
    float xmin, xmax, ymin, ymax;
    field.GetBounds(&xmin, &xmax, &ymin, &ymax);
    struct Case {
        float x, y, vx, vy;
        float ex, ey, evx, evy;
    } cases[] = {
        {xmin - 3, 0, -10, 0, xmin, 0, 5, 0},
        {xmax + 3, 0, 10, 0, xmax, 0, -5, 0},
        {0, ymin - 3, 0, -8, 0, ymin, 0, 4},
        {0, ymax + 3, 0, 8, 0, ymax, 0, -4},
        {xmin - 3, 0, 6, 0, xmin, 0, 6, 0}, // already coming back: kept
    };
    for (const Case& c : cases) {
        PlaceAt(&player, c.x, c.y);
        player.velocity = Vec3{c.vx, c.vy, 0.0f};
        player.Collide();
        // The crossed coordinate is clamped to the bound. The velocity on that axis is reversed
        // and halved only when it points outward, so the last case's inward 6 is kept.
        EXPECT_FLOAT_EQ(player.body.Position()->x, c.ex);
        EXPECT_FLOAT_EQ(player.body.Position()->y, c.ey);
        EXPECT_FLOAT_EQ(player.velocity.x, c.evx);
        EXPECT_FLOAT_EQ(player.velocity.y, c.evy);
    }
}

TEST_F(Movement, SpeedCapAndDrags)
{
    struct Case {
        const char* what;
        Vec3 velocity;
        float thrust, brake;
        Vec3 expect;
    } cases[] = {
        // Heading 0: forward +y, side +x; dt 0.05.
        {"300 is cut to 200", {0, 300, 0}, 0, 0, {0, 200, 0}},
        {"cut to 200 along the way it went", {0, -240, 180}, 0, 0, {0, -160, 0}},
        {"sideways drag without thrust", {10, 0, 0}, 0, 0, {9.8f, 0, 0}},
        {"sideways drag with thrust", {10, 0, 0}, 0.0001f, 0, {9.5f, 0, 0}},
        {"brake", {0, 10, 0}, 0, 10, {0, 5, 0}},
        {"at rest", {0, 0, 0}, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        PlaceAt(&player, 0, 0);
        player.velocity = c.velocity;
        player.thrust = c.thrust;
        player.brake = c.brake;
        // A turn rate of 0 keeps the heading at 0, so forward stays +y and side stays +x, as the
        // cases assume.
        player.turnRate = 0.0f;
        player.Move();
        EXPECT_NEAR(player.velocity.x, c.expect.x, 1e-3f) << c.what;
        EXPECT_NEAR(player.velocity.y, c.expect.y, 1e-3f) << c.what;
        EXPECT_FLOAT_EQ(player.velocity.z, 0.0f) << c.what;
    }
}

TEST_F(Movement, MoveIntegratesAndTurnsButNotBehindTheMenus)
{
    PlaceAt(&player, 0, 0);
    player.velocity = Vec3{0.0f, 20.0f, 0.0f};
    // 20 x 0.05 moves the rider 1 along y. 90 x 0.05 turns it 4.5 degrees, leaning forward toward
    // -x.
    player.turnRate = 90.0f;
    player.Move();
    EXPECT_NEAR(player.body.Position()->y, 1.0f, 1e-3f);
    EXPECT_NEAR(player.body.Forward()->x, -std::sin(4.5 * M_PI / 180.0), 1e-5f); // left
    EXPECT_FLOAT_EQ(player.previous.Position()->y, 0.0f);

    // With mode 0, Move leaves body unchanged bit for bit.
    gGameMode = 0;
    Mat4 before = player.body;
    player.Move();
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(player.body.m[i], before.m[i]);
}

TEST_F(Movement, CoincidentRidersAreNudgedThenPushedApart)
{
    Player other; // the head: its step runs first
    PlaceAt(&player, 10, 10);
    PlaceAt(&other, 10, 10);
    // One Collide moves both riders. From a - b = 2 and a + b = 20.1, other ends at 11.05 and
    // player at 9.05: a nudge of 0.1 on x, then an even split to a contact distance of 2.
    other.Collide();
    const Vec3* a = other.body.Position();
    const Vec3* b = player.body.Position();
    EXPECT_NEAR(a->x - b->x, 2.0f, 1e-5f);
    EXPECT_NEAR(a->x + b->x, 20.1f, 1e-5f); // nudged by 0.1, then pushed apart evenly
    EXPECT_FLOAT_EQ(a->y, b->y);
    // At exactly 2 apart there is no overlap, so nothing moves.
    player.Collide(); // finds them 2 apart: nothing more
    EXPECT_NEAR(a->x - b->x, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(gHealth, 0.5f) << "slow contact fills nothing";
    gPlayers = nullptr;
}

TEST_F(Movement, FastContactFillsTheMeters)
{
    Player other;
    PlaceAt(&player, 0, 0);
    PlaceAt(&other, 1, 0);
    // other moves at 51 while player is at rest; the slow contact above had both riders at 0.
    other.speed = 51.0f;
    player.Collide();
    EXPECT_FLOAT_EQ(gHealth, 1.0f);
    EXPECT_FLOAT_EQ(gAmmo, 1.0f);
    EXPECT_FLOAT_EQ(gAttitude, 1.0f);
    gPlayers = nullptr;
}

TEST_F(Movement, LivingCellsPushOnlyInALevel)
{
    int index = 0;
    Vec3 near{0.5f, 0.3f, 0.0f};
    // The returned index gives the cell's centre, which the push direction is measured from.
    Cell* cell = field.CellAtPos(&near, nullptr, nullptr, &index);
    Vec3 centre;
    field.CellCenter(index, &centre);
    for (int mode : {2, 0, 3}) {
        gGameMode = mode;
        gHealth = 0.5f;
        // The cell is marked as living in the previous generation, and its markers are cleared so
        // that any CellTouched comes from this step.
        cell->history = CellAlivePrev;
        cell->markers = 0;
        PlaceAt(&player, near.x, near.y);
        player.Collide();
        // In modes 2 and 0, velocity, health and markers stay as they were.
        if (mode != 3) {
            EXPECT_FLOAT_EQ(player.velocity.x, 0.0f) << mode;
            EXPECT_FLOAT_EQ(gHealth, 0.5f) << mode;
            EXPECT_EQ(cell->markers, 0) << mode;
            continue;
        }
        Vec3 away;
        Vec3Sub(&away, &near, &centre);
        away.z = 0.0f;
        Vec3Normalize(&away);
        // The push is 200 x 0.05 = 10 along the flat unit vector from the cell's centre to the
        // rider.
        EXPECT_NEAR(player.velocity.x, 200.0f * 0.05f * away.x, 1e-4f);
        EXPECT_NEAR(player.velocity.y, 200.0f * 0.05f * away.y, 1e-4f);
        EXPECT_TRUE(cell->markers & CellTouched);
        // Health drains 0.25 per second: 0.25 x 0.05 = 0.0125 in this step.
        EXPECT_NEAR(gHealth, 0.5f - 0.25f * 0.05f, 1e-6f);
    }
    // 0.001 is less than one step's drain of 0.0125, so health stops at 0 rather than going
    // negative.
    gHealth = 0.001f;
    player.Collide();
    EXPECT_FLOAT_EQ(gHealth, 0.0f);
}

TEST_F(Movement, SetbackBounce)
{
    field.setbacks[0] = SetbackSegment{{0, -10, 0}, {0, 10, 0}};
    field.setbacks[1] = SetbackSegment{{5, 5, 0}, {5, 5, 0}}; // zero length: skipped
    field.setbackCount = 2;
    gAttitude = 0.5f;
    // previous is at x = 1 and body at x = -1, so the step crosses the segment on x = 0.
    PlaceAt(&player, -1, 0);
    Vec3 from{1.0f, 0.0f, 0.0f};
    Mat4SetColumn(&player.previous, 3, &from);
    player.velocity = Vec3{-40.0f, 3.0f, 0.0f};
    player.Collide();
    const Vec3* p = player.body.Position();
    // The rider is put 0.01 back on the +x side, vx goes from -40 to 40 plus 10 = 50, vy is kept
    // and attitude loses 0.1.
    EXPECT_NEAR(p->x, 1.01f, 1e-5f) << "0.01 back on the side it came from";
    EXPECT_NEAR(p->y, 0.0f, 1e-6f);
    EXPECT_NEAR(player.velocity.x, 50.0f, 1e-4f) << "reflected, plus 10";
    EXPECT_NEAR(player.velocity.y, 3.0f, 1e-5f);
    EXPECT_NEAR(gAttitude, 0.4f, 1e-6f);

    // Not moved (squared step of 0.0001 or less): not tested.
    PlaceAt(&player, 0.004f, 0);
    Vec3 still{-0.004f, 0.0f, 0.0f};
    // The step from -0.004 to 0.004 crosses x = 0 but has a squared length of 0.000064, so no test
    // runs.
    Mat4SetColumn(&player.previous, 3, &still);
    player.Collide();
    EXPECT_NEAR(gAttitude, 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(player.body.Position()->x, 0.004f);

    // 0.05 - 0.1 stops at 0.
    gAttitude = 0.05f;
    PlaceAt(&player, -1, 0);
    Mat4SetColumn(&player.previous, 3, &from);
    player.Collide();
    EXPECT_FLOAT_EQ(gAttitude, 0.0f);
}

TEST(SegmentsCross, Table)
{
    struct Case {
        const char* what;
        Vec3 a, b, c, d;
        bool cross;
    } cases[] = {
        {"a plain cross", {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, true},
        {"short of the other", {0, 1, 0}, {0, 2, 0}, {-1, 0, 0}, {1, 0, 0}, false},
        {"heights do not count", {0, -1, 5}, {0, 1, -5}, {-1, 0, 0}, {1, 0, 0}, true},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, false},
        {"an end on the other", {0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, true},
        {"ends touching", {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, true},
        {"collinear overlap", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, true},
        {"collinear, far apart", {0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {6, 0, 0}, false},
        {"collinear, far apart, vertical", {0, 0, 0}, {0, 1, 0}, {0, 5, 0}, {0, 9, 0}, false},
        {"on the line of the other, beyond it", {3, 0, 0}, {3, 2, 0}, {0, 0, 0}, {1, 0, 0}, false},
        {"a point step beside a wall", {2, 2, 0}, {2, 2, 0}, {0, 0, 0}, {1, 0, 0}, false},
        {"a point step on a wall", {0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0, 0}, {1, 0, 0}, true},
        {"a step across a map 0 barrier", {-35, -8, 0}, {-35, -5, 0},
         {-36.842106f, -13.333333f, 0}, {-33.157894f, 0, 0}, true},
    };
    // Only x and y count, and touching counts as crossing, including a zero-length step whose
    // point lies on the other segment. The swapped call checks that the result does not depend on
    // the order.
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentsCross(&c.a, &c.b, &c.c, &c.d), c.cross) << c.what;
        EXPECT_EQ(SegmentsCross(&c.c, &c.d, &c.a, &c.b), c.cross) << c.what << " (swapped)";
    }
}

TEST_F(Movement, TrailRefillsThenAddsOnlyWhileMoving)
{
    PlaceAt(&player, 3, 4);
    // A head of -1 marks an empty trail; the first update at rest fills every entry with the
    // position and sets the head to 0.
    player.trailHead = -1;
    player.UpdateTrail(); // at rest: refilled, nothing added
    EXPECT_EQ(player.trailHead, 0);
    for (int i = 0; i < kTrailLength; i++) {
        EXPECT_FLOAT_EQ(player.trailRight[i].x, 3.0f);
        EXPECT_FLOAT_EQ(player.trailLeft[i].y, 4.0f);
    }
    // The edges lie 1 unit on each side of the travel direction: right at x 4, left at x 2.
    player.velocity = Vec3{0.0f, 10.0f, 0.0f}; // travelling +y: right is +x
    player.UpdateTrail();
    EXPECT_EQ(player.trailHead, 1);
    EXPECT_FLOAT_EQ(player.trailRight[0].x, 4.0f);
    EXPECT_FLOAT_EQ(player.trailLeft[0].x, 2.0f);
    for (int i = 0; i < kTrailLength; i++)
        player.UpdateTrail();
    EXPECT_EQ(player.trailHead, 1) << "the ring wraps at 50";

    // The collision step ends with a trail update.
    player.trailHead = -1;
    // Starting from -1, a head of 1 means a refill followed by one added entry, since the velocity
    // of (0, 10) is still set.
    player.Collide();
    EXPECT_EQ(player.trailHead, 1);
}

TEST_F(Movement, LevelEndPutsTheRidersBackWithoutBarriers)
{
    TempDir dir(true); // the level end writes the save file
    Player other;
    PlaceAt(&player, 30, -20, 45.0f);
    PlaceAt(&other, -5, 5);
    player.velocity = Vec3{3.0f, 4.0f, 0.0f};
    player.trailHead = 7;
    Vec3 elsewhere{1.0f, 1.0f, 0.0f};
    Mat4SetColumn(&player.previous, 3, &elsewhere);
    field.setbackCount = 4;
    // A countdown of 0.01 is below the step of 0.05, so one call ends the level.
    gLevelCountdown = 0.01f;
    UpdateLevelCountdown();
    EXPECT_EQ(gGameMode, 2);
    EXPECT_EQ(field.setbackCount, 0);
    // Each rider is back at the origin, stopped, with an empty trail and previous equal to body,
    // so the next Collide sees no step that crosses a barrier.
    for (Player* p : {&player, &other}) {
        EXPECT_FLOAT_EQ(p->body.Position()->x, 0.0f);
        EXPECT_FLOAT_EQ(p->body.Position()->y, 0.0f);
        EXPECT_FLOAT_EQ(p->velocity.x, 0.0f);
        EXPECT_EQ(p->trailHead, -1);
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(p->previous.m[i], p->body.m[i]);
    }
    // The heading is kept.
    EXPECT_NEAR(player.body.Forward()->x, -std::sin(45.0 * M_PI / 180.0), 1e-5f);
    gPlayers = nullptr;
}
