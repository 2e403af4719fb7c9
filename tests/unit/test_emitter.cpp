// Glow emitters: the start values of each type, the list links, the walks,
// and the update's velocity estimate and the sweep's growth and fade.
#include "emitter.h"
#include "frame_timer.h"
#include "game_state.h"

#include <gtest/gtest.h>
#include <vector>

// Each test starts from the game's state at load.
using Emitters = GameStateTest;

// Sweep and glow share size 3 and alpha 0.25 but differ in texture; glow uses the spark's texture
// 24. Flags start at 0, and the particle array holds exactly the requested count.
TEST_F(Emitters, StartValuesByType)
{
    struct Case {
        int type;
        float size, alpha;
        int texture;
    } cases[] = {
        {EmitterSpark, 1.0f, 1.0f, 24},
        {EmitterSweep, 3.0f, 0.25f, 25},
        {EmitterGlow, 3.0f, 0.25f, 24},
    };
    for (const Case& c : cases) {
        Emitter e(c.type, 64);
        EXPECT_FLOAT_EQ(e.size, c.size);
        EXPECT_FLOAT_EQ(e.colour.w, c.alpha);
        EXPECT_FLOAT_EQ(e.colour.x, 1.0f);
        EXPECT_EQ(e.texture, c.texture);
        EXPECT_EQ(e.flags, 0u) << "hidden until placed";
        EXPECT_EQ(e.particleCount, 64);
        ASSERT_NE(e.particles, nullptr);
        EXPECT_EQ(e.particles[63].state, 0u);
        EXPECT_FLOAT_EQ(e.lastPosition.x, 0.0f);
        EXPECT_FLOAT_EQ(e.velocity.y, 0.0f);
    }
}

// Each constructor pushes onto the head of gEmitters, so creating a, b, c, d yields d c b a. Each
// destructor relinks its neighbours and moves the head when needed.
TEST_F(Emitters, ListUnlinksAtHeadMiddleAndTail)
{
    Emitter* a = new Emitter(EmitterSpark, 64);
    Emitter* b = new Emitter(EmitterSpark, 64);
    Emitter* c = new Emitter(EmitterSpark, 64);
    Emitter* d = new Emitter(EmitterSpark, 64); // list: d c b a
    EXPECT_EQ(gEmitters, d);
    EXPECT_EQ(d->prev, nullptr);
    EXPECT_EQ(c->prev, d);
    delete c; // middle
    EXPECT_EQ(d->next, b);
    EXPECT_EQ(b->prev, d);
    delete d; // head
    EXPECT_EQ(gEmitters, b);
    EXPECT_EQ(b->prev, nullptr);
    delete a; // tail
    EXPECT_EQ(b->next, nullptr);
    delete b;
    EXPECT_EQ(gEmitters, nullptr);
}

// A sweep grows 100 units per second. A size of 4 after one 0.01 s update shows each emitter was
// visited once; two visits would give 5.
TEST_F(Emitters, WalkersVisitEveryEmitterOnceNewestFirst)
{
    std::vector<Emitter*> made;
    for (int i = 0; i < 4; i++)
        made.push_back(new Emitter(EmitterSweep, 64));
    for (Emitter* e : made) {
        e->flags = EmitterVisible;
        e->colour.w = 1.0f;
    }
    gDt = 0.01f;
    UpdateEmitters();
    for (Emitter* e : made)
        EXPECT_FLOAT_EQ(e->size, 4.0f); // 3 + 100 x 0.01, once each
    ControlEmitters();
    CollideEmitters();
    int n = 0;
    for (Emitter* e = gEmitters; e; e = e->next, n++)
        EXPECT_EQ(e, made[3 - n]);
    EXPECT_EQ(n, 4);
    for (Emitter* e : made)
        delete e;
}

// Alpha falls 10 per second: 1 - 10 * 0.05 = 0.5, then 0, then it holds at 0. Size rises 3 + 100 *
// 0.05 = 8, then 13, then 18.
TEST_F(Emitters, SweepGrowsAndFadesOutInATenthOfASecond)
{
    Emitter sweep(EmitterSweep, 64);
    sweep.colour.w = 1.0f; // as a sword shot sets it
    sweep.flags = EmitterVisible;
    gDt = 0.05f;
    sweep.Update();
    EXPECT_NEAR(sweep.colour.w, 0.5f, 1e-6f);
    EXPECT_NEAR(sweep.size, 8.0f, 1e-5f);
    sweep.Update();
    EXPECT_NEAR(sweep.colour.w, 0.0f, 1e-6f);
    sweep.Update();
    EXPECT_FLOAT_EQ(sweep.colour.w, 0.0f) << "stays at 0";
    EXPECT_NEAR(sweep.size, 18.0f, 1e-4f) << "keeps growing";
}

// Velocity is (position - lastPosition) / gDt, so (1, 2) / 0.5 gives (2, 4).
TEST_F(Emitters, VelocityFromThePositionDifference)
{
    Emitter e(EmitterSpark, 64);
    e.flags = EmitterVisible;
    e.position = Vec3{1.0f, 2.0f, 0.0f};
    gDt = 0.5f;
    e.Update();
    EXPECT_FLOAT_EQ(e.velocity.x, 2.0f);
    EXPECT_FLOAT_EQ(e.velocity.y, 4.0f);
    EXPECT_FLOAT_EQ(e.lastPosition.y, 2.0f);
    EXPECT_FLOAT_EQ(e.size, 1.0f) << "only the sweep grows";
    // No time passed: the raw difference.
    e.position = Vec3{4.0f, 2.0f, 0.0f};
    gDt = 0.0f;
    // With gDt at 0 the raw step (3, 0) is kept rather than divided.
    e.Update();
    EXPECT_FLOAT_EQ(e.velocity.x, 3.0f);
    EXPECT_FLOAT_EQ(e.velocity.y, 0.0f);
}

// The emitter keeps flags 0, so the update leaves its position history, velocity, size and alpha
// at their constructor values.
TEST_F(Emitters, InvisibleEmittersAreLeftAlone)
{
    Emitter e(EmitterSweep, 64);
    e.position = Vec3{5.0f, 5.0f, 5.0f};
    gDt = 0.1f;
    UpdateEmitters();
    EXPECT_FLOAT_EQ(e.lastPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(e.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(e.size, 3.0f);
    EXPECT_FLOAT_EQ(e.colour.w, 0.25f);
}

TEST_F(Emitters, StartedAtItsOwnerItKeepsTheOwnersMotion)
{
    Emitter sweep(EmitterSweep, 64);
    Vec3 start{10.0f, 5.0f, 1.0f};
    Vec3 velocity{0.0f, 50.0f, 0.0f};
    sweep.StartAt(&start, &velocity);
    EXPECT_EQ(sweep.flags, 0u);
    EXPECT_FLOAT_EQ(sweep.velocity.y, 50.0f);
    // The owner moves one frame on and shows it; the next update measures
    // that step, not one from the origin.
    gDt = 0.02f;
    sweep.position = Vec3{10.0f, 6.0f, 1.0f};
    sweep.flags = EmitterVisible;
    // The step (0, 1) over 0.02 s gives velocity.y = 50, and velocity.x stays 0. This shows
    // StartAt set lastPosition to the start, since measuring from the origin would give x = 500.
    sweep.Update();
    EXPECT_NEAR(sweep.velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(sweep.velocity.y, 50.0f, 1e-3f);
}
