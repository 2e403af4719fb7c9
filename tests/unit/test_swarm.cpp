// Swarms: construction, the idle state, the flock step with and without free
// flight, gravity, the diamond's corners and the firework bursts.
#include "frame_timer.h"
#include "game_state.h"
#include "random.h"
#include "swarm.h"

#include <cmath>
#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using SwarmTest = GameStateTest;

namespace {

// With life at zero the swarm counts as idle, so Update must leave every sprite in place and draw
// no random numbers.
TEST_F(SwarmTest, ConstructionScattersSpritesAndStaysIdle)
{
    Swarm s(SwarmMenu, 200);
    EXPECT_FALSE(s.freeFlight);
    EXPECT_FLOAT_EQ(s.attraction, 1000.0f);
    EXPECT_FLOAT_EQ(s.buddyPush, 100.0f);
    EXPECT_FLOAT_EQ(s.drag, 1.0f);
    EXPECT_FLOAT_EQ(s.radius, 30.0f);
    EXPECT_FLOAT_EQ(s.life, 0.0f);
    EXPECT_EQ(s.texture, 24);
    // These ranges bound the random scatter each sprite gets at construction: size in [5, 10), x
    // in [-2000, 2000), each velocity part within 30, z flat at 0 and full alpha.
    for (int i = 0; i < s.count; i++) {
        const SwarmSprite& p = s.sprites[i];
        EXPECT_GE(p.size, 5.0f);
        EXPECT_LT(p.size, 10.0f);
        EXPECT_GE(p.position.x, -2000.0f);
        EXPECT_LT(p.position.x, 2000.0f);
        EXPECT_LE(std::fabs(p.velocity.x), 30.0f);
        EXPECT_LE(std::fabs(p.velocity.y), 30.0f);
        EXPECT_FLOAT_EQ(p.position.z, 0.0f);
        EXPECT_FLOAT_EQ(p.colour.w, 1.0f);
    }
    // Idle: neither moves nor draws random numbers.
    Vec3 before = s.sprites[7].position;
    // Comparing the random state before and after Update proves that an idle swarm makes no draws
    // at all.
    uint32_t state = gRandomState;
    gRawDt = 0.1f;
    s.Update();
    EXPECT_EQ(gRandomState, state);
    EXPECT_FLOAT_EQ(s.sprites[7].position.x, before.x);
    // Tick takes the frame's raw dt off life without stopping at zero, so 0 becomes -0.1.
    s.Tick();
    EXPECT_FLOAT_EQ(s.life, -0.1f);
    // A negative count gives zero sprites, and Update on that swarm must run with life positive
    // and nothing to visit.
    Swarm empty(SwarmMenu, -5);
    EXPECT_EQ(empty.count, 0);
    empty.life = 1.0f;
    empty.Update();
}

TEST_F(SwarmTest, PullAndDragOutsideTheRadius)
{
    // One sprite 100 units from the centre, outside the radius of 30, so it gets the pull and the
    // drag.
    Swarm s(SwarmMenu, 1);
    s.life = 1.0f;
    s.centre = Vec3{100.0f, 0.0f, 0.0f};
    s.sprites[0].position = Vec3{0.0f, 0.0f, 0.0f};
    s.sprites[0].velocity = Vec3{0.0f, 50.0f, 0.0f};
    gRawDt = 0.01f;
    s.Update();
    // drag: 50 - 1 x 0.01 x 50; pull: + 1000 x 0.01 towards +x.
    EXPECT_FLOAT_EQ(s.sprites[0].velocity.x, 10.0f);
    EXPECT_FLOAT_EQ(s.sprites[0].velocity.y, 49.5f);
    // Position moves by the velocity already updated this step: 10 x 0.01 = 0.1 and 49.5 x 0.01 =
    // 0.495.
    EXPECT_FLOAT_EQ(s.sprites[0].position.x, 0.1f);
    EXPECT_FLOAT_EQ(s.sprites[0].position.y, 0.495f);
    float a = s.sprites[0].colour.w;
    // The step may redraw alpha, so the test accepts either the untouched 1 or a value in [0,
    // 0.4).
    EXPECT_TRUE(a == 1.0f || (a >= 0.0f && a < 0.4f));
}

// In free flight there is no pull and no drag; only the firework type gains gravity, 8 in y over
// dt 0.01.
TEST_F(SwarmTest, FreeFlightKeepsTheSpeedApartFromTheNeighbourAndGravity)
{
    for (int type : {SwarmMenu, SwarmFirework}) {
        Swarm s(type, 2);
        s.life = 1.0f;
        s.freeFlight = true;
        s.centre = Vec3{0.0f, 0.0f, 0.0f};
        // Both sprites sit far from the centre, 100 apart in y, so only the neighbour push and
        // gravity can change their speed.
        s.sprites[0].position = Vec3{5000.0f, 0.0f, 0.0f};
        s.sprites[0].velocity = Vec3{300.0f, 0.0f, 0.0f};
        s.sprites[1].position = Vec3{5000.0f, -100.0f, 0.0f};
        s.sprites[1].velocity = Vec3{300.0f, 0.0f, 0.0f};
        gRawDt = 0.01f;
        s.Update();
        float g = type == SwarmFirework ? 8.0f : 0.0f;
        // Sprite 0 keeps its speed exactly, so in this setup only sprite 1 is pushed.
        EXPECT_FLOAT_EQ(s.sprites[0].velocity.x, 300.0f) << type;
        EXPECT_FLOAT_EQ(s.sprites[0].velocity.y, g) << type;
        // Sprite 1 is pushed away from sprite 0 where it has already moved
        // to: from (5003, 0) to (5000, -100).
        float len = std::sqrt(3.0f * 3.0f + 100.0f * 100.0f);
        // The push is buddyPush x dt = 1 along the unit vector from (5003, 0) to (5000, -100): x
        // changes by -3/len and y by -100/len.
        EXPECT_NEAR(s.sprites[1].velocity.x, 300.0f - 3.0f / len, 1e-4f) << type;
        EXPECT_NEAR(s.sprites[1].velocity.y, -100.0f / len + g, 1e-4f) << type;
        // 5000 + 300 x 0.01 = 5003 shows that sprite 0 moved before sprite 1 was updated.
        EXPECT_FLOAT_EQ(s.sprites[0].position.x, 5003.0f);
    }
}

TEST_F(SwarmTest, DiamondPointsAlongTheMotionWithATail)
{
    SwarmSprite sprite{};
    sprite.position = Vec3{100.0f, 50.0f, 0.0f};
    sprite.size = 5.0f;
    float c[4][2];
    // At rest: every corner at the centre (nothing visible).
    SwarmSpriteCorners(&sprite, c);
    for (auto& corner : c) {
        EXPECT_FLOAT_EQ(corner[0], 100.0f);
        EXPECT_FLOAT_EQ(corner[1], 50.0f);
    }
    sprite.velocity = Vec3{30.0f, 0.0f, 0.0f}; // slow: the tail is shorter than the rear
    SwarmSpriteCorners(&sprite, c);
    EXPECT_FLOAT_EQ(c[0][0], 100.0f); // side A = u x z
    EXPECT_FLOAT_EQ(c[0][1], 45.0f);
    EXPECT_FLOAT_EQ(c[1][0], 105.0f); // front
    EXPECT_FLOAT_EQ(c[2][1], 55.0f);  // side B
    // At speed 30 the rear lies size 5 behind the centre. At 200 it lies 20 behind, so the results
    // fit a rear at the larger of size and speed / 10.
    EXPECT_FLOAT_EQ(c[3][0], 95.0f);  // rear
    sprite.velocity = Vec3{200.0f, 0.0f, 0.0f}; // faster than 10 x size: a tail
    SwarmSpriteCorners(&sprite, c);
    EXPECT_FLOAT_EQ(c[3][0], 80.0f);
    EXPECT_FLOAT_EQ(c[3][1], 50.0f);
}

class Fireworks : public GameStateTest {
protected:
    void SetUp() override
    {
        // Each firework slot gets a fresh idle swarm of 50, and a zero timer makes the first
        // LaunchFireworks call fire at once.
        for (Swarm*& f : gFireworks)
            f = new Swarm(SwarmFirework, 50);
        gFireworkTimer = 0.0f;
    }
    void TearDown() override
    {
        // Deleting and nulling every slot means no later test sees a dangling firework pointer.
        for (Swarm*& f : gFireworks) {
            delete f;
            f = nullptr;
        }
    }
};

TEST_F(Fireworks, BurstStartsTheFirstIdleSwarm)
{
    // Slot 0 is alive, so the burst must pass over it and start slot 1. Slot 2 stays idle because
    // one launch starts one swarm.
    gFireworks[0]->life = 1.0f;
    gRawDt = 0.02f;
    LaunchFireworks();
    EXPECT_GE(gFireworkTimer, 0.05f);
    EXPECT_LT(gFireworkTimer, 0.3f);
    EXPECT_FLOAT_EQ(gFireworks[0]->life, 1.0f);
    EXPECT_FLOAT_EQ(gFireworks[2]->life, 0.0f);
    Swarm& b = *gFireworks[1];
    EXPECT_GE(b.life, 0.6f);
    EXPECT_LT(b.life, 1.8f);
    EXPECT_TRUE(b.freeFlight);
    EXPECT_FLOAT_EQ(b.radius, 500.0f);
    EXPECT_GE(b.centre.x, 40.0f);
    EXPECT_LT(b.centre.x, 600.0f);
    EXPECT_GE(b.centre.y, 40.0f);
    EXPECT_LT(b.centre.y, 440.0f);
    const Vec4 colour = b.sprites[0].colour;
    // The burst colour is a unit vector in RGB, and every sprite in the burst shares its red.
    EXPECT_NEAR(colour.x * colour.x + colour.y * colour.y + colour.z * colour.z, 1.0f, 1e-4f);
    for (int i = 0; i < b.count; i++) {
        const SwarmSprite& s = b.sprites[i];
        EXPECT_LE(std::fabs(s.position.x - b.centre.x), 5.0f);
        EXPECT_LE(std::fabs(s.velocity.y), 500.0f);
        EXPECT_FLOAT_EQ(s.colour.x, colour.x);
    }
    // Before the timer runs out again nothing more starts.
    float timer = gFireworkTimer;
    // While the timer is still positive, a call only takes dt off it: timer - 0.02.
    LaunchFireworks();
    EXPECT_FLOAT_EQ(gFireworkTimer, timer - 0.02f);
    EXPECT_FLOAT_EQ(gFireworks[2]->life, 0.0f);
}

TEST_F(Fireworks, AllAliveRenewsTheTimerOnly)
{
    for (Swarm* f : gFireworks)
        f->life = 1.0f;
    gRawDt = 0.02f;
    // With no idle slot the call still renews the timer into [0.05, 0.3) and leaves every life at
    // 1.
    LaunchFireworks();
    EXPECT_GE(gFireworkTimer, 0.05f);
    for (Swarm* f : gFireworks)
        EXPECT_FLOAT_EQ(f->life, 1.0f);
}

} // namespace
