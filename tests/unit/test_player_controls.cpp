// The riders' record and control step: construction and list links, the key
// table, the camera keys, the auto-fire schedule, the weapon triggers, the
// remark cooldown, the sword and the triple-weapon specials.
#include "camera.h"
#include "cell_field.h"
#include "emitter.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "input.h"
#include "player.h"
#include "random.h"
#include "test_support.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

// Each test starts from the game's state at load.
using PlayerRecord = GameStateTest;
using Trigger = GameStateTest;

namespace {

// How many RandomInt draws lead from one generator state to another.
class Controls : public GameStateTest {
protected:
    Player player; // index 0, alone in gPlayers

    // Clears both key tables so no held key or pressed edge carries over from an earlier test. The
    // 0.1 s frame makes per-second rates easy to check: the camera's 40 units per second of raw
    // time during the countdown moves 30 to 26 in one step.
    void SetUp() override
    {
        memset(gKeyDown, 0, sizeof gKeyDown);
        memset(gKeyPressed, 0, sizeof gKeyPressed);
        gDt = 0.1f;
        gRawDt = 0.1f;
        gGameMode = 3;
        gLevelCountdown = 0.0f;
        // With one player, w, a, s and d double as camera keys. CameraKeys changes this count case
        // by case to show both layouts.
        gNumPlayers = 1;
        // Full meters make weapons fire their type's special, and make the wrist rocket's
        // auto-fire run at its fast interval.
        gHealth = gAmmo = gAttitude = 1.0f;
    }
    // Sets only the held state, never the pressed edge. Tests that need an edge write gKeyPressed
    // themselves.
    void Hold(int key) { gKeyDown[key] = 1; }
};

} // namespace

TEST_F(PlayerRecord, ConstructionLinksAtTheHeadWithRisingIndices)
{
    // With the list empty, the first player gets index 0 and the name "Player 1". The second is
    // linked in front of it.
    auto first = std::make_unique<Player>();
    auto second = std::make_unique<Player>();
    EXPECT_EQ(gPlayers, second.get());
    EXPECT_EQ(second->next, first.get());
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(second->index, 1);
    EXPECT_STREQ(first->name, "Player 1");
    EXPECT_EQ(second->imageIndex, 1);
    EXPECT_EQ(second->boardIndex, 1);
    EXPECT_FLOAT_EQ(first->cameraDistance, 30.0f);
    EXPECT_FLOAT_EQ(first->remarkCooldown, 5.0f);
    EXPECT_FLOAT_EQ(first->hoverHeight, 0.5f);
    EXPECT_EQ(first->trailHead, -1);
    // Each player owns a spark emitter and a glow emitter. DestructionUnlinksAtHeadMiddleAndTail
    // checks that both leave gEmitters when the player is destroyed.
    ASSERT_NE(first->weaponGlow, nullptr);
    ASSERT_NE(first->swordGlow, nullptr);
    EXPECT_EQ(first->weaponGlow->type, EmitterSpark);
    EXPECT_EQ(first->swordGlow->type, EmitterGlow);

    // A third player, as a start-up with one more would make.
    auto third = std::make_unique<Player>();
    EXPECT_EQ(third->index, 2);
    EXPECT_STREQ(third->name, "Player 3");

    // The index follows the highest in the list, not the count.
    gPlayers = first.get();
    // A one-player list whose only index is 5: the next player takes 6, one above the highest
    // index, although the count would give 1.
    first->next = nullptr;
    first->index = 5;
    Player fourth;
    EXPECT_EQ(fourth.index, 6);
    // Empties the list and its links by hand before the unique_ptrs free the three players, since
    // the list was rewired above and no longer matches them.
    gPlayers = nullptr;
    first->next = nullptr;
    second->next = nullptr;
}

TEST_F(PlayerRecord, DestructionUnlinksAtHeadMiddleAndTail)
{
    Player* a = new Player;
    Player* b = new Player;
    Player* c = new Player;
    // Each new player goes in at the head, so creation order is reversed. Deleting c, then d, then
    // a exercises the middle, head and tail cases.
    Player* d = new Player; // list: d c b a
    delete c;               // middle
    EXPECT_EQ(gPlayers, d);
    EXPECT_EQ(d->next, b);
    delete d; // head
    EXPECT_EQ(gPlayers, b);
    EXPECT_EQ(b->next, a);
    delete a; // tail
    EXPECT_EQ(b->next, nullptr);
    delete b;
    EXPECT_EQ(gPlayers, nullptr);
    EXPECT_EQ(gEmitters, nullptr); // every glow went with its player
}

TEST_F(Controls, KeyTable)
{
    struct Case {
        const char* what;
        int keys[3];
        float turnRate, thrust, brake;
    } cases[] = {
        {"nothing", {-1, -1, -1}, 0, 0, 0},
        {"left", {kKeyLeft, -1, -1}, 180, 0, 0},
        {"right", {kKeyRight, -1, -1}, -180, 0, 0},
        {"left and right: right wins", {kKeyLeft, kKeyRight, -1}, -180, 0, 0},
        {"thrust and brake together", {kKeyUp, kKeyDown, -1}, 0, 20, 10},
        {"player 2's keys do nothing for player 1", {'a', 'd', 'w'}, 0, 0, 0},
    };
    // Keys are cleared for every case, so only that case's keys are held. Thrust and brake are set
    // independently: holding both gives 20 and 10. When left and right are both held, right's -180
    // is the one that stands.
    for (const Case& c : cases) {
        memset(gKeyDown, 0, sizeof gKeyDown);
        for (int k : c.keys)
            if (k >= 0)
                Hold(k);
        player.HandleControls();
        EXPECT_FLOAT_EQ(player.turnRate, c.turnRate) << c.what;
        EXPECT_FLOAT_EQ(player.thrust, c.thrust) << c.what;
        EXPECT_FLOAT_EQ(player.brake, c.brake) << c.what;
    }
}

TEST_F(Controls, SecondPlayerUsesItsOwnRow)
{
    // Index 1 reads the w/a/d row: a turns +180 and w thrusts 20. Player 1's right arrow is
    // ignored.
    Player second; // index 1, now the head
    Hold('a');
    Hold('w');
    Hold(kKeyRight); // player 1's key
    second.HandleControls();
    EXPECT_FLOAT_EQ(second.turnRate, 180.0f);
    EXPECT_FLOAT_EQ(second.thrust, 20.0f);
    // Empties the list before the two stack players go out of scope.
    gPlayers = nullptr;
}

TEST_F(Controls, SpinBarrageOverridesTheKeys)
{
    Hold(kKeyRight);
    gSpinTimer[0] = 3.0f;
    // A running spin timer forces the turn rate to 1000, whatever keys are held. The timer falls
    // by gDt each step.
    player.HandleControls();
    EXPECT_FLOAT_EQ(player.turnRate, 1000.0f);
    EXPECT_NEAR(gSpinTimer[0], 2.9f, 1e-6f);
    // The shot timer started at 0: one shot left and it is 0.01 back up.
    EXPECT_NEAR(gSpinShotTimer[0], -0.09f, 1e-6f);
    int frames = 1;
    // At 0.1 s per step, 3.0 s runs out after about 30 steps; float rounding allows one either
    // way. The cap of 40 bounds the loop if the timer never reaches 0.
    while (gSpinTimer[0] > 0.0f && frames < 40) {
        player.HandleControls();
        // Once the timer reaches 0 inside the loop, the held right arrow's -180 returns on that
        // same step.
        EXPECT_FLOAT_EQ(player.turnRate, gSpinTimer[0] > 0.0f ? 1000.0f : -180.0f);
        frames++;
    }
    EXPECT_NEAR(frames, 30, 1) << "3 seconds of 0.1 s frames";
    player.HandleControls();
    EXPECT_FLOAT_EQ(player.turnRate, -180.0f); // the barrage is over
}

TEST_F(Controls, CountdownBrakesAndTurnsTheCamera)
{
    gLevelCountdown = 2.0f;
    Hold(kKeyUp);
    Hold('j');
    player.cameraDistance = 30.0f;
    // During the countdown the brake is forced to 10 even with thrust held. j still yaws 90, but
    // pitch comes out 20, not the 45 seen outside the countdown.
    player.HandleControls();
    EXPECT_FLOAT_EQ(player.brake, 10.0f);
    EXPECT_FLOAT_EQ(player.thrust, 20.0f);
    EXPECT_FLOAT_EQ(gCamInput[0], 90.0f);
    EXPECT_FLOAT_EQ(gCamInput[1], 0.0f);
    EXPECT_FLOAT_EQ(gCamInput[2], 20.0f);
    EXPECT_NEAR(player.cameraDistance, 26.0f, 1e-5f); // 40 per second of raw time
    // Over many steps the countdown pulls the distance in and holds it near 10. From below, at 6,
    // the next step sets it straight to 10.
    for (int i = 0; i < 100; i++)
        player.HandleControls();
    EXPECT_GE(player.cameraDistance, 8.0f);
    EXPECT_LE(player.cameraDistance, 12.0f);
    player.cameraDistance = 6.0f;
    player.HandleControls();
    EXPECT_NEAR(player.cameraDistance, 10.0f, 1e-5f);
}

TEST_F(Controls, CameraKeys)
{
    struct Case {
        const char* what;
        int players;
        int keys[2];
        float yaw, pitch, distance; // distance after one frame from 30
    } cases[] = {
        {"i zooms out", 1, {'i', -1}, 0, 0, 38},
        {"k zooms in", 2, {'k', -1}, 0, 0, 22},
        {"w as i with one player", 1, {'w', -1}, 0, 0, 38},
        {"s as k with one player", 1, {'s', -1}, 0, 0, 22},
        {"w is only player 2's thrust with two", 2, {'w', -1}, 0, 0, 30},
        {"a as j with one player", 1, {'a', -1}, 90, 45, 30},
        {"d as l with one player", 1, {'d', -1}, -90, 45, 30},
        {"a is only player 2's turn with two", 2, {'a', -1}, 0, 0, 30},
        {"j and l together", 2, {'j', 'l'}, 0, 90, 30},
    };
    // i and k move the distance by 8 in one 0.1 s step (80 per second of raw time): 30 becomes 38
    // or 22. j and l together cancel their yaws, and their pitches add to 90.
    for (const Case& c : cases) {
        memset(gKeyDown, 0, sizeof gKeyDown);
        gNumPlayers = c.players;
        player.cameraDistance = 30.0f;
        for (int k : c.keys)
            if (k >= 0)
                Hold(k);
        player.HandleControls();
        EXPECT_FLOAT_EQ(gCamInput[0], c.yaw) << c.what;
        EXPECT_FLOAT_EQ(gCamInput[1], 0.0f) << c.what;
        EXPECT_FLOAT_EQ(gCamInput[2], c.pitch) << c.what;
        EXPECT_NEAR(player.cameraDistance, c.distance, 1e-4f) << c.what;
    }
}

TEST_F(Controls, CameraDistanceStaysWithinSixToHundred)
{
    gRawDt = 5.0f; // a long unscaled frame, as while paused
    Hold('i');
    // 80 per second over 5 s is 400: out from 30 the distance stops at 100, and back in from 100
    // it stops at 6.
    player.HandleControls();
    EXPECT_FLOAT_EQ(player.cameraDistance, 100.0f);
    memset(gKeyDown, 0, sizeof gKeyDown);
    Hold('k');
    player.HandleControls();
    EXPECT_FLOAT_EQ(player.cameraDistance, 6.0f);
}

TEST_F(Controls, TheLastPlayersCameraRatesStand)
{
    Player second; // head: stepped first
    Hold('j');
    // gCamInput is one shared array, not kept per player. Every step overwrites it, so the player
    // stepped last decides the camera rates.
    second.HandleControls();
    EXPECT_FLOAT_EQ(gCamInput[0], 90.0f);
    memset(gKeyDown, 0, sizeof gKeyDown);
    player.HandleControls(); // zeroes what the first wrote
    EXPECT_FLOAT_EQ(gCamInput[0], 0.0f);
    gPlayers = nullptr;
}

TEST_F(Trigger, PlanPerWeaponType)
{
    Mat4 draw;
    // Heading 0 faces +y with the side axis +x. The position column is set to (3, 4, 2), which is
    // above the 0.5 hover height.
    Mat4FromEuler(&draw, 0.0f, 0.0f, 0.0f); // forward +y, side +x
    Vec3 at{3.0f, 4.0f, 2.0f};
    Mat4SetColumn(&draw, 3, &at);
    struct Case {
        int type;
        bool empty;
        int shots, kind, sound;
        float volume, cost;
        bool after;
    } cases[] = {
        {WeaponCrossbow, false, 3, 0, 13, 0.85f, 0.01f, false},
        {WeaponMissile, false, 1, 1, 13, 0.85f, 0.05f, false},
        {WeaponWristRocket, false, 1, 3, 13, 0.85f, 0.01f, false},
        {WeaponSword, false, 3, 4, 18, 0.85f, 0.01f, false},
        {WeaponFifth, false, 3, 7, 15, 0.85f, 0.01f, false},
        {2, false, 3, 2, 13, 0.85f, 0.01f, false},
        {8, false, 3, 8, 13, 0.85f, 0.01f, false},
        // A meter at 0: one plain shot, the sound after it, the type's cost.
        {WeaponMissile, true, 1, 0, 13, 0.9f, 0.05f, true},
        {WeaponSword, true, 1, 0, 13, 0.9f, 0.01f, true},
    };
    for (const Case& c : cases) {
        TriggerPlan plan;
        PlanTrigger(&plan, c.type, &draw, 0.5f, c.empty);
        EXPECT_EQ(plan.shotCount, c.shots) << c.type;
        EXPECT_EQ(plan.kind, c.kind) << c.type;
        EXPECT_EQ(plan.soundId, c.sound) << c.type;
        EXPECT_FLOAT_EQ(plan.volume, c.volume) << c.type;
        EXPECT_FLOAT_EQ(plan.ammoCost, c.cost) << c.type;
        EXPECT_EQ(plan.soundAfterShots, c.after) << c.type;
        EXPECT_FLOAT_EQ(plan.frames[0].Position()->z, 2.0f) << "above the hover height: unchanged";
        if (plan.shotCount == 3) {
            // Skewed by a tenth of the side axis, not normalised again.
            const Vec3* right = plan.frames[1].Forward();
            const Vec3* left = plan.frames[2].Forward();
            EXPECT_FLOAT_EQ(right->x, 0.1f);
            EXPECT_FLOAT_EQ(right->y, 1.0f);
            EXPECT_FLOAT_EQ(left->x, -0.1f);
            EXPECT_NEAR(Vec3Length(right), 1.004988f, 1e-5f);
            EXPECT_FLOAT_EQ(plan.frames[1].Position()->x, 3.0f);
        }
    }
}

TEST_F(Trigger, FrameBelowTheHoverHeightIsRaisedAndMovedAhead)
{
    Mat4 draw;
    Mat4FromEuler(&draw, 90.0f, 0.0f, 0.0f); // forward -x
    TriggerPlan plan;
    // From the origin at heading 90 (forward -x), the frame is raised to the 0.5 hover height and
    // moved one unit ahead, to x = -1.
    PlanTrigger(&plan, WeaponMissile, &draw, 0.5f, false);
    const Vec3* p = plan.frames[0].Position();
    EXPECT_NEAR(p->x, -1.0f, 1e-6f);
    EXPECT_NEAR(p->y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p->z, 0.5f);
}

TEST_F(Controls, FireWeaponCostsAmmoAndNeverBelowZero)
{
    struct Case {
        int type;
        float health, ammo, after;
    } cases[] = {
        {WeaponCrossbow, 1.0f, 0.5f, 0.49f},
        {WeaponMissile, 1.0f, 0.5f, 0.45f},
        {WeaponMissile, 0.0f, 0.5f, 0.45f}, // a plain shot, still the missile's cost
        {WeaponCrossbow, 1.0f, 0.005f, 0.0f},
        {WeaponWristRocket, 1.0f, 0.0f, 0.0f},
    };
    // The cost comes off gAmmo, floored at 0: 0.005 − 0.01 gives 0. With health at 0 the missile
    // fires a plain shot but still costs 0.05. Every trigger makes exactly one RandomInt draw for
    // the pitch.
    for (const Case& c : cases) {
        gHealth = c.health;
        gAmmo = c.ammo;
        uint32_t before = gRandomState;
        player.FireWeapon(c.type);
        EXPECT_NEAR(gAmmo, c.after, 1e-6f) << c.type;
        EXPECT_EQ(DrawsBetween(before, gRandomState), 1) << "one pitch draw per trigger";
    }
}

TEST_F(Controls, FireKeyFiresOnItsPressedEdge)
{
    gAmmo = 0.5f;
    gKeyDown[' '] = 1;
    // A crossbow fires only on the pressed edge. Holding the key alone leaves ammo unchanged.
    player.HandleControls(); // held but no edge
    EXPECT_FLOAT_EQ(gAmmo, 0.5f);
    gKeyPressed[' '] = 1;
    player.HandleControls();
    EXPECT_NEAR(gAmmo, 0.49f, 1e-6f);
}

TEST_F(Controls, WristRocketAutoFireSchedule)
{
    player.weapon = WeaponWristRocket;
    gDt = 0.02f;
    struct Case {
        const char* what;
        float health;
        int frames, shots;
    } cases[] = {
        // From a run-out timer: at once, then every 0.1 s (5 frames).
        {"all meters up", 1.0f, 53, 11},
        // With HEALTH at 0 every 1.1 s (55 frames).
        {"health empty", 0.0f, 113, 3},
    };
    for (const Case& c : cases) {
        // Each case starts with a run-out timer, so the first shot comes on the first step.
        player.fireTimer = 0.0f;
        gHealth = c.health;
        gAmmo = 1.0f;
        Hold(' ');
        // At 0.02 s per step, 0.1 s is 5 steps: shots on steps 0, 5, …, 50 give 11 in 53 steps. At
        // 1.1 s (55 steps), shots on 0, 55 and 110 give 3 in 113 steps.
        for (int i = 0; i < c.frames; i++)
            player.HandleControls();
        EXPECT_NEAR(gAmmo, 1.0f - 0.01f * (float)c.shots, 1e-4f) << c.what;
    }
}

TEST_F(Controls, WristRocketWithoutAmmoFiresOncePerPress)
{
    player.weapon = WeaponWristRocket;
    gAmmo = 0.0f;
    Hold(' ');
    uint32_t before = gRandomState;
    // With no ammo, holding the key fires nothing, which shows as no pitch draw. A fresh press
    // still fires once, and ammo stays at 0.
    for (int i = 0; i < 10; i++)
        player.HandleControls(); // held, no edge: nothing
    EXPECT_EQ(DrawsBetween(before, gRandomState), 0);
    gKeyPressed[' '] = 1;
    player.HandleControls();
    EXPECT_EQ(DrawsBetween(before, gRandomState), 1);
    EXPECT_FLOAT_EQ(gAmmo, 0.0f);
}

TEST_F(Controls, RemarkCooldown)
{
    player.remarkCooldown = 0.0f;
    SeedRandom(1234);
    uint32_t before = gRandomState;
    // A remark after the cooldown has run out makes two draws: RandomInt for the pitch, then a
    // fraction that sets the new cooldown to 5 + 5 × fraction, somewhere in [5, 10).
    player.PlayRemark(24, 37, false);
    EXPECT_EQ(DrawsBetween(before, gRandomState), 2); // pitch, then the new cooldown
    // Rewinds the generator and replays the same two draws to recompute the wait the remark chose.
    gRandomState = before;
    RandomInt();
    float wait = RandomFraction();
    EXPECT_FLOAT_EQ(player.remarkCooldown, 5.0f + 5.0f * wait);

    before = gRandomState;
    player.PlayRemark(24, 37, false); // within the cooldown: silent
    EXPECT_EQ(before, gRandomState);
    float cooldown = player.remarkCooldown;
    // A forced remark ignores the running cooldown, draws twice and starts a new cooldown.
    player.PlayRemark(26, 42, true); // forced: plays and restarts
    EXPECT_EQ(DrawsBetween(before, gRandomState), 2);
    EXPECT_NE(player.remarkCooldown, cooldown);
    EXPECT_GE(player.remarkCooldown, 5.0f);
    EXPECT_LT(player.remarkCooldown, 10.0f);

    // The control step counts the cooldown down to 0 and no further.
    player.remarkCooldown = 0.05f;
    // 0.05 minus one 0.1 s step would be negative; the result is held at 0.
    player.HandleControls();
    EXPECT_FLOAT_EQ(player.remarkCooldown, 0.0f);
}

TEST_F(Controls, SwordPopsCellsAheadWhenFast)
{
    CellField field(200, 200);
    gField = &field;
    player.weapon = WeaponSword;
    // Heading 0: forward +y. The cell 2 ahead of (0, 0) is alive.
    Vec3 ahead{0.0f, 2.0f, 0.0f};
    struct Case {
        float speed;
        bool pops;
    } cases[] = {{50.0f, true}, {40.0f, false}, {-50.0f, false}};
    // Forward speed 50 pops the cell 2 units ahead, while 40, or moving backwards, does not. A pop
    // sets CellPopping and clears the cell's history. The sword never spends ammo.
    for (const Case& c : cases) {
        int index = 0;
        // The same cell is made alive again each case, because a pop in the previous case cleared
        // it.
        Cell* cell = field.CellAtPos(&ahead, nullptr, nullptr, &index);
        cell->history = CellAliveNow;
        cell->markers = 0;
        player.velocity = Vec3{0.0f, c.speed, 0.0f};
        gAmmo = 0.5f;
        player.HandleControls();
        EXPECT_EQ((cell->markers & CellPopping) != 0, c.pops) << c.speed;
        EXPECT_EQ(cell->history == 0, c.pops) << c.speed;
        EXPECT_FLOAT_EQ(gAmmo, 0.5f) << "the sword cuts without firing";
    }
    // Nothing to pop: silent, so no pitch draw.
    field.Clear();
    // With no living cell ahead the sword plays no sound, so the generator state stays unchanged.
    player.velocity = Vec3{0.0f, 50.0f, 0.0f};
    uint32_t before = gRandomState;
    player.HandleControls();
    EXPECT_EQ(before, gRandomState);
    gField = nullptr;
}

TEST_F(Controls, OmniWaveFreezesARingOfCells)
{
    CellField field(200, 200);
    gField = &field;
    for (int i = 0; i < field.cellCount; i++)
        field.cells[i].history = (i % 3 == 0) ? CellAliveNow : 0;
    // The wave timer counts down by gDt. One 0.1 s step moves it from 1.0 to 0.9 and sweeps a ring
    // reaching from 0 to 10 units around the centre.
    gOmniWave[0] = 1.0f;
    gOmniWaveCentre[0] = Vec3{0.0f, 0.0f, 0.0f};
    gDt = 0.1f; // ring 0 to 10 units
    player.UpdateSpecials();
    EXPECT_NEAR(gOmniWave[0], 0.9f, 1e-6f);
    int frozen = 0, popped = 0, inRing = 0;
    for (int i = 0; i < field.cellCount; i++) {
        Vec3 c;
        field.CellCenter(i, &c);
        float d = Vec3Length(&c);
        const Cell& cell = field.cells[i];
        // Frozen cells must lie inside the swept ring and get a frozen time of 1.0. The bounds
        // allow between a quarter and three quarters of the cells in the ring, with pops fewer
        // than half the frozen ones.
        if (d < 10.0f)
            inRing++;
        if (cell.markers & CellFrozen) {
            EXPECT_LT(d, 10.01f);
            EXPECT_FLOAT_EQ(cell.frozenTime, 1.0f);
            frozen++;
        }
        if (cell.markers & CellPopping) {
            EXPECT_TRUE(cell.markers & CellFrozen) << "only frozen cells are popped";
            popped++;
        }
        EXPECT_EQ(cell.history, (i % 3 == 0) ? CellAliveNow : 0) << "living bits untouched";
    }
    EXPECT_GT(inRing, 50);
    EXPECT_GT(frozen, inRing / 4);
    EXPECT_LT(frozen, inRing * 3 / 4);
    EXPECT_LT(popped, frozen / 2);
    gField = nullptr;
}

TEST_F(Controls, ForwardWavePopsOnlyInTheConeAhead)
{
    CellField field(200, 200);
    gField = &field;
    gForwardWave[0] = 1.0f;
    gForwardWaveCentre[0] = Vec3{0.0f, 0.0f, 0.0f};
    Mat4FromEuler(&player.draw, 0.0f, 0.0f, 0.0f); // forward +y
    // Three 0.1 s steps sweep the ring out to 30 units.
    for (int frame = 0; frame < 3; frame++)
        player.UpdateSpecials(); // ring 0 to 30 units
    int popped = 0;
    for (int i = 0; i < field.cellCount; i++) {
        if (!(field.cells[i].markers & CellPopping))
            continue;
        popped++;
        Vec3 c;
        field.CellCenter(i, &c);
        float d = Vec3Length(&c);
        EXPECT_LT(d, 30.01f);
        // c.y / d is the cosine of the angle from forward +y. Above 0.7 keeps pops within roughly
        // 45 degrees of straight ahead. These pops never freeze the cell.
        EXPECT_GT(c.y / d, 0.7f) << "outside the cone ahead";
        EXPECT_EQ(field.cells[i].markers & CellFrozen, 0);
    }
    EXPECT_GT(popped, 5);
    gField = nullptr;
}

TEST_F(Controls, ThirdPlayerIsNeverStepped)
{
    Player second, third;
    Hold(kKeyLeft);
    // Index 2 has no key row, so player 1's left arrow leaves its turn rate at 0.
    third.HandleControls();
    EXPECT_FLOAT_EQ(third.turnRate, 0.0f);
    gPlayers = nullptr;
}
