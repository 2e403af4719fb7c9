// How a cell looks: the blend of its generation states, the wave's alpha,
// the overrides, and the random numbers each cell draws.
#include "cell_field.h"
#include "field_drawing.h"
#include "game_state.h"
#include "random.h"
#include "test_support.h"

#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using CellDrawing = GameStateTest;

namespace {

// Only history, markers and frozenTime are set; the defaults of 0 for markers and frozenTime let
// most cases give just a history.
Cell MakeCell(uint8_t history, uint8_t markers = 0, float frozenTime = 0.0f)
{
    Cell cell;
    cell.history = history;
    cell.markers = markers;
    cell.frozenTime = frozenTime;
    return cell;
}

// All four channels are checked with an absolute tolerance of 1e-5, which is loose enough for the
// interpolated values the tables expect.
void ExpectColour(const Vec4& c, float r, float g, float b, float a)
{
    EXPECT_NEAR(c.x, r, 1e-5f);
    EXPECT_NEAR(c.y, g, 1e-5f);
    EXPECT_NEAR(c.z, b, 1e-5f);
    EXPECT_NEAR(c.w, a, 1e-5f);
}

// How many RandomInt draws took the generator from one state to another.
} // namespace

// Each expected row lies between faint white (1, 1, 1, 0.2) with lift 0 and solid red (1, 0, 0, 1)
// with lift 1. For a new cell at frac 0.5, green is 1 - 0.5 = 0.5 and alpha is 0.2 + 0.8 * 0.5 =
// 0.6. A cell that just died darkens its red from 1 to 0.7 over the period. A cell dead one
// generation starts at 0.7 red and ends faint white. History bits from 0x08 upward count as dead.
TEST_F(CellDrawing, GenerationBlendTable)
{
    struct Case {
        const char* name;
        uint8_t history;
        float frac;
        float r, g, b, a, lift;
    } cases[] = {
        {"new cell just after its generation", CellAliveNow, 0.0f, 1, 1, 1, 0.2f, 0},
        {"new cell at the end of the period", CellAliveNow, 1.0f, 1, 0, 0, 1, 1},
        {"new cell half way", CellAliveNow, 0.5f, 1, 0.5f, 0.5f, 0.6f, 0.5f},
        {"dead cell", 0, 0.7f, 1, 1, 1, 0.2f, 0},
        {"long-dead history bits", 0xF8, 0.3f, 1, 1, 1, 0.2f, 0},
        {"living cell", CellAliveNow | CellAlivePrev, 0.4f, 1, 0, 0, 1, 1},
        {"just died, at the start", CellAlivePrev, 0.0f, 1, 0, 0, 1, 1},
        {"just died, at the end", CellAlivePrev, 1.0f, 0.7f, 0, 0, 1, 1},
        {"dead one generation, fading", CellAliveBefore, 1.0f, 1, 1, 1, 0.2f, 0},
        {"dead one generation, start", CellAliveBefore, 0.0f, 0.7f, 0, 0, 1, 1},
    };
    for (const Case& k : cases) {
        Cell cell = MakeCell(k.history);
        Vec4 colour;
        // Starting at -1 means a CellLook that never writes lift fails the check below.
        float lift = -1;
        uint32_t before = gRandomState;
        // A wave of 0 leaves alpha as the table gives it. A living count of 5 keeps the
        // empty-field twinkle, and its random draw, out of every case.
        CellLook(cell, k.frac, 0.0f, 5, &colour, &lift);
        SCOPED_TRACE(k.name);
        ExpectColour(colour, k.r, k.g, k.b, k.a);
        EXPECT_NEAR(lift, k.lift, 1e-5f);
        // CellStateHeight is checked against the same lift, so the two functions must agree for
        // every generation state and fraction.
        EXPECT_NEAR(CellStateHeight(cell, k.frac), k.lift, 1e-5f);
        EXPECT_EQ(gRandomState, before); // no override, no draw
    }
}

TEST_F(CellDrawing, WaveAlphaIsClamped)
{
    Vec4 colour;
    float lift;
    CellLook(MakeCell(0), 0.0f, 1.0f, 5, &colour, &lift);
    EXPECT_NEAR(colour.w, 0.3f, 1e-5f);
    CellLook(MakeCell(0), 0.0f, -1.0f, 5, &colour, &lift);
    EXPECT_NEAR(colour.w, 0.1f, 1e-5f);
    CellLook(MakeCell(CellAliveNow), 1.0f, 1.0f, 5, &colour, &lift);
    EXPECT_NEAR(colour.w, 1.0f, 1e-6f);
    CellLook(MakeCell(CellAliveNow), 1.0f, -1.0f, 5, &colour, &lift);
    EXPECT_NEAR(colour.w, 0.9f, 1e-5f);
}

TEST_F(CellDrawing, FrozenTint)
{
    Vec4 colour;
    float lift;
    // With 8 s left the frozen tint replaces the red of a living cell entirely.
    CellLook(MakeCell(CellAliveNow | CellAlivePrev, CellFrozen, 8.0f), 0.5f, 0.0f, 5, &colour, &lift);
    ExpectColour(colour, 0, 1, 1, 1); // pure hueGood while more than a second is left
    // With 0.25 s left the mix is 0.25 toward hueGood: red 1 - 0.25 = 0.75, alpha 0.2 * 0.75 + 1 *
    // 0.25 = 0.4.
    CellLook(MakeCell(0, CellFrozen, 0.25f), 0.0f, 0.0f, 5, &colour, &lift);
    // A quarter of the way from the faint white to hueGood.
    ExpectColour(colour, 0.75f, 1.0f, 1.0f, 0.2f * 0.75f + 0.25f);
    // The frozen tint changes colour only; a dead frozen cell keeps lift 0.
    EXPECT_EQ(lift, 0.0f);
}

// Near-boss and popping each take one draw, and an empty field adds one for the twinkle. Touched
// and frozen take none, so all three markers on an empty field make 3 draws.
TEST_F(CellDrawing, OverridesAndTheirRandomDraws)
{
    struct Case {
        const char* name;
        uint8_t markers;
        int livingCount;
        int draws;
    } cases[] = {
        {"plain cell, living field", 0, 10, 0},
        {"plain cell, empty field twinkles", 0, 0, 1},
        {"near the boss", CellNearBoss, 10, 1},
        {"popping", CellPopping, 10, 1},
        {"touched draws nothing here", CellTouched, 10, 0},
        {"frozen draws nothing", CellFrozen, 10, 0},
        {"all of them on an empty field", CellNearBoss | CellPopping | CellFrozen, 0, 3},
    };
    for (const Case& k : cases) {
        // A frozenTime of 4 s keeps the frozen cases in the pure-tint range above one second.
        Cell cell = MakeCell(0, k.markers, 4.0f);
        Vec4 colour;
        float lift;
        uint32_t before = gRandomState;
        CellLook(cell, 0.5f, 0.0f, k.livingCount, &colour, &lift);
        EXPECT_EQ(DrawsBetween(before, gRandomState), k.draws) << k.name;
    }

    // The values: near-boss red from 0.4 to 0.5, popping grey from 0.7 to 1,
    // popping last so it wins over the frozen tint.
    SeedRandom(1234);
    // The first fraction after seed 1234 is recorded. Each CellLook below is reseeded to 1234, so
    // its single draw returns this same r.
    float r = RandomFraction();
    SeedRandom(1234);
    Vec4 colour;
    float lift;
    CellLook(MakeCell(0, CellNearBoss), 0.0f, 0.0f, 10, &colour, &lift);
    // Green and blue are half of red, so near-boss red runs from 0.4 to 0.5 as r goes from 0 to 1.
    float v = 0.4f + 0.1f * r;
    ExpectColour(colour, v, v / 2, v / 2, 1);
    SeedRandom(1234);
    // With 8 s of freeze left the frozen tint would be pure hueGood, so grey here shows that
    // popping overrides it. This call makes one draw, because the cell is not near the boss and
    // the field is not empty.
    CellLook(MakeCell(0, CellPopping | CellFrozen, 8.0f), 0.0f, 0.0f, 10, &colour, &lift);
    float g = 0.7f + 0.3f * r;
    ExpectColour(colour, g, g, g, 1);
}

TEST_F(CellDrawing, TwinkleOnlyBelowTheThreshold)
{
    // Find a seed whose next draw is below 0.005 and one above it.
    uint32_t low = 0, high = 0;
    bool haveLow = false, haveHigh = false;
    // Seeds are tried from 1 upward, and the loop ends only once both a low and a high first draw
    // have been found.
    for (uint32_t seed = 1; !(haveLow && haveHigh); seed++) {
        SeedRandom(seed);
        float r = RandomFraction();
        if (r < 0.005f && !haveLow) {
            low = seed;
            haveLow = true;
        } else if (r >= 0.005f && !haveHigh) {
            high = seed;
            haveHigh = true;
        }
    }
    Vec4 colour;
    float lift;
    SeedRandom(low);
    // On an empty field a plain dead cell turns full white (alpha 1) only when its draw is below
    // 0.005; otherwise it stays faint at alpha 0.2.
    CellLook(MakeCell(0), 0.0f, 0.0f, 0, &colour, &lift);
    ExpectColour(colour, 1, 1, 1, 1);
    SeedRandom(high);
    CellLook(MakeCell(0), 0.0f, 0.0f, 0, &colour, &lift);
    ExpectColour(colour, 1, 1, 1, 0.2f);
}

TEST_F(CellDrawing, HalfBubbles)
{
    struct Case {
        const char* name;
        uint8_t markers;
        float frac;
        bool drawn;
        float alpha, size;
    } cases[] = {
        {"plain cell", 0, 0.5f, false, 0, 0},
        {"near the boss only", CellNearBoss, 0.5f, false, 0, 0},
        {"popping, just popped", CellPopping, 0.0f, true, 0.4f, 1.9f},
        {"popping, end of period", CellPopping, 1.0f, true, 0.0f, 11.9f},
        {"touched", CellTouched, 0.7f, true, 0.4f, 1.9f},
        {"popping and touched", CellPopping | CellTouched, 0.5f, true, 0.2f, 6.9f},
    };
    for (const Case& k : cases) {
        Vec4 colour{};
        float size = 0;
        uint32_t before = gRandomState;
        bool drawn = HalfBubbleLook(MakeCell(0, k.markers), k.frac, 2.0f, &colour, &size);
        SCOPED_TRACE(k.name);
        EXPECT_EQ(drawn, k.drawn);
        EXPECT_EQ(DrawsBetween(before, gRandomState), k.drawn ? 1 : 0);
        if (drawn) {
            EXPECT_NEAR(colour.w, k.alpha, 1e-5f);
            EXPECT_NEAR(size, k.size, 1e-5f);
            // The red channel, taken from the draw, stays within 0.7 to 1.
            EXPECT_GE(colour.x, 0.7f);
            EXPECT_LE(colour.x, 1.0f);
        }
    }
}
