// The cell field: Life patterns, the block breaker, frozen cells, the living
// count, Clear and Seed, the grid lookups and the period keys.
#include "cell_field.h"
#include "frame_timer.h"
#include "game_state.h"
#include "input.h"
#include "random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace {

using CellSet = std::set<std::pair<int, int>>; // (column, row)

// A field whose next Step runs exactly one generation per call of Generation.
class FieldTest : public GameStateTest {
protected:
    CellField field{80, 80};

    void SetUp() override { gDt = 0.5f; }

    void Place(const CellSet& alive)
    {
        for (auto [c, r] : alive)
            field.CellAt(c, r, nullptr)->history |= CellAliveNow;
    }

    // Shifts the placed pattern into the previous generation and runs the
    // rule once: one Step with gDt equal to the period.
    void Generation()
    {
        field.stepPeriod = 0.5f;
        gDt = 0.5f;
        field.Step();
    }

    CellSet AliveNow()
    {
        CellSet out;
        for (int r = 0; r < field.rows; r++)
            for (int c = 0; c < field.columns; c++)
                if (field.CellAt(c, r, nullptr)->history & CellAliveNow)
                    out.insert({c, r});
        return out;
    }
};

// Plain Life without the breaker, on interior cells only (the ring dies).
CellSet PlainLife(const CellSet& alive)
{
    CellSet out;
    for (int r = 1; r <= 78; r++)
        for (int c = 1; c <= 78; c++) {
            int n = 0;
            for (int dr = -1; dr <= 1; dr++)
                for (int dc = -1; dc <= 1; dc++)
                    if ((dr || dc) && alive.count({c + dc, r + dr}))
                        n++;
            if (n == 3 || (n == 2 && alive.count({c, r})))
                out.insert({c, r});
        }
    return out;
}

CellSet Shifted(const CellSet& cells, int dc, int dr)
{
    CellSet out;
    for (auto [c, r] : cells)
        out.insert({c + dc, r + dr});
    return out;
}

CellSet Block(int c, int r)
{
    return {{c, r}, {c + 1, r}, {c, r + 1}, {c + 1, r + 1}};
}

} // namespace

TEST_F(FieldTest, ConstructionAndBounds)
{
    EXPECT_EQ(field.columns, 80);
    EXPECT_EQ(field.rows, 80);
    EXPECT_EQ(field.cellCount, 6400);
    EXPECT_EQ(field.spacing, 2.0f);
    EXPECT_EQ(field.stepPeriod, 0.5f);
    EXPECT_EQ(field.livingCount, 0);
    EXPECT_EQ(field.setbackCount, 0);
    float minX, maxX, minY, maxY;
    field.GetBounds(&minX, &maxX, &minY, &maxY);
    EXPECT_FLOAT_EQ(minX, -80.0f);
    EXPECT_FLOAT_EQ(maxX, 80.0f);
    EXPECT_FLOAT_EQ(minY, -69.28f);
    EXPECT_FLOAT_EQ(maxY, 69.28f);
    field.GetBounds(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(FieldTest, EmptyFieldStaysEmptyAndSilent)
{
    uint32_t before = gRandomState;
    for (int i = 0; i < 20; i++)
        Generation();
    EXPECT_TRUE(AliveNow().empty());
    EXPECT_EQ(field.livingCount, 0);
    EXPECT_EQ(gRandomState, before); // no sizzle pitch was drawn
}

TEST_F(FieldTest, OscillatorsStillLifeAndGlider)
{
    struct Case {
        const char* name;
        CellSet start;
        int generations;
        CellSet expected;
    };
    CellSet blinker = {{20, 20}, {21, 20}, {22, 20}};
    CellSet beacon = Block(10, 50);
    for (auto cell : Block(12, 52))
        beacon.insert(cell);
    CellSet beehive = {{21, 30}, {22, 30}, {20, 31}, {23, 31}, {21, 32}, {22, 32}};
    CellSet glider = Shifted({{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 20, 20);
    const Case cases[] = {
        {"blinker turns", blinker, 1, {{21, 19}, {21, 20}, {21, 21}}},
        {"blinker returns", blinker, 2, blinker},
        {"beacon loses its inner corners", beacon, 1, PlainLife(beacon)},
        {"beacon returns", beacon, 2, beacon},
        {"beehive stays", beehive, 3, beehive},
        {"glider moves (+1, +1)", glider, 4, Shifted(glider, 1, 1)},
        {"glider moves (+3, +3)", glider, 12, Shifted(glider, 3, 3)},
    };
    for (const Case& c : cases) {
        CellField f(80, 80);
        for (auto [col, row] : c.start)
            f.CellAt(col, row, nullptr)->history |= CellAliveNow;
        for (int g = 0; g < c.generations; g++) {
            f.stepPeriod = 0.5f;
            gDt = 0.5f;
            f.Step();
        }
        CellSet got;
        for (int i = 0; i < f.cellCount; i++)
            if (f.cells[i].history & CellAliveNow)
                got.insert({i % 80, i / 80});
        EXPECT_EQ(got, c.expected) << c.name;
    }
    EXPECT_EQ(PlainLife(beacon).size(), 6u);
}

TEST_F(FieldTest, BlockBreakerInEveryQuadrant)
{
    struct Case {
        int c, r;
        CellSet expected;
    };
    const Case cases[] = {
        {10, 10, {{9, 11}, {10, 9}, {10, 11}, {11, 10}, {11, 11}}},
        {60, 10, {{60, 10}, {60, 11}, {61, 9}, {61, 11}, {62, 11}}},
        {10, 60, {{9, 60}, {10, 60}, {10, 62}, {11, 60}, {11, 61}}},
        {60, 60, {{60, 60}, {60, 61}, {61, 60}, {61, 62}, {62, 60}}},
        // Column and row 40 fall in the upper halves.
        {39, 39, {{38, 40}, {39, 38}, {39, 40}, {40, 39}, {40, 40}}},
        {40, 40, {{40, 40}, {40, 41}, {41, 40}, {41, 42}, {42, 40}}},
        // Near the edges the breaker still fires (c, r <= 77) and may give
        // birth on the outer ring.
        {1, 1, {{0, 2}, {1, 0}, {1, 2}, {2, 1}, {2, 2}}},
        {77, 77, {{77, 77}, {77, 78}, {78, 77}, {78, 79}, {79, 77}}},
    };
    for (const Case& k : cases) {
        CellField f(80, 80);
        for (auto [col, row] : Block(k.c, k.r))
            f.CellAt(col, row, nullptr)->history |= CellAliveNow;
        f.stepPeriod = 0.5f;
        gDt = 0.5f;
        f.Step();
        CellSet got;
        for (int i = 0; i < f.cellCount; i++)
            if (f.cells[i].history & CellAliveNow)
                got.insert({i % 80, i / 80});
        EXPECT_EQ(got, k.expected) << "block at " << k.c << ", " << k.r;
    }
}

TEST_F(FieldTest, BlocksThatAreNotBrokenFollowLife)
{
    struct Case {
        const char* name;
        CellSet start;
    };
    CellSet ringed = Block(20, 20);
    ringed.insert({19, 19}); // a corner of the ring
    CellSet ringedSide = Block(60, 60);
    ringedSide.insert({62, 61});
    const Case cases[] = {
        {"block with a living ring corner", ringed},
        {"block with a living ring side", ringedSide},
        {"block at column 78", Block(78, 20)},
        {"block at row 78", Block(20, 78)},
    };
    for (const Case& k : cases) {
        CellField f(80, 80);
        for (auto [col, row] : k.start)
            f.CellAt(col, row, nullptr)->history |= CellAliveNow;
        f.stepPeriod = 0.5f;
        gDt = 0.5f;
        f.Step();
        CellSet got;
        for (int i = 0; i < f.cellCount; i++)
            if (f.cells[i].history & CellAliveNow)
                got.insert({i % 80, i / 80});
        EXPECT_EQ(got, PlainLife(k.start)) << k.name;
    }
}

TEST_F(FieldTest, BorderCellCountsOnceThenDies)
{
    // Two interior cells and one border cell made alive between generations:
    // the border cell helps a birth, and is itself dead afterwards.
    Place({{0, 10}, {1, 9}, {1, 11}});
    Generation();
    EXPECT_EQ(AliveNow(), CellSet({{1, 10}}));
}

TEST_F(FieldTest, AccumulatedTimeRunsAllGenerationsInOneFrame)
{
    CellSet glider = Shifted({{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 10, 10);
    Place(glider);
    field.stepPeriod = 0.5f;
    field.stepClock = 9.0f; // left from a period of 10 s
    gDt = 0.01f;
    field.Step();
    CellSet expected = glider;
    for (int g = 0; g < 18; g++)
        expected = PlainLife(expected);
    EXPECT_EQ(AliveNow(), expected);
    EXPECT_NEAR(field.stepClock, 0.01f, 1e-4f);
}

TEST_F(FieldTest, FrozenCellNeverCountsAcrossTwoGenerationsInOneFrame)
{
    // A blinker would give birth at (21, 19); that cell is frozen. With two
    // generations in one frame it must not count as a neighbour in the second.
    Place({{20, 20}, {21, 20}, {22, 20}});
    Cell* frozen = field.CellAt(21, 19, nullptr);
    frozen->markers |= CellFrozen;
    frozen->frozenTime = 8.0f;
    field.stepPeriod = 0.5f;
    field.stepClock = 0.5f;
    gDt = 0.5f;
    field.Step();
    // Generation 1 leaves (21, 20), (21, 21); generation 2 leaves nothing.
    // (Counting the frozen cell would give the row (20..22, 20) back.)
    EXPECT_TRUE(AliveNow().empty());
    EXPECT_EQ(frozen->markers & CellFrozen, CellFrozen);
    EXPECT_FLOAT_EQ(frozen->frozenTime, 7.5f);
}

TEST_F(FieldTest, FrozenCellStaysDeadAndThawsToZero)
{
    Cell* cell = field.CellAt(30, 30, nullptr);
    cell->history = CellAliveNow;
    cell->markers = CellFrozen;
    cell->frozenTime = 0.25f;
    field.stepPeriod = 10.0f; // no generation runs
    gDt = 0.2f;
    field.Step();
    EXPECT_EQ(cell->history & CellAliveNow, 0);
    EXPECT_EQ(cell->markers & CellFrozen, CellFrozen);
    cell->history |= CellAliveNow;
    field.Step();
    EXPECT_EQ(cell->markers & CellFrozen, 0);
    EXPECT_EQ(cell->frozenTime, 0.0f);
    EXPECT_EQ(cell->history & CellAliveNow, CellAliveNow); // thawed: may live again
}

TEST_F(FieldTest, LivingCountLagsOneGeneration)
{
    Place({{40, 40}}); // a lone cell dies in the first generation
    Generation();
    EXPECT_EQ(field.livingCount, 1); // counted before the generation
    Generation();
    EXPECT_EQ(field.livingCount, 1); // died, but alive in the previous generation
    Generation();
    EXPECT_EQ(field.livingCount, 0);
}

TEST_F(FieldTest, GenerationClearsMarkersButKeepsFrozen)
{
    Cell* cell = field.CellAt(5, 5, nullptr);
    cell->markers = CellPopping | CellTouched | CellNearBoss | CellFrozen;
    cell->frozenTime = 5.0f;
    Generation();
    EXPECT_EQ(cell->markers, CellFrozen);
    EXPECT_EQ(gSizzleCount, 0);
}

TEST_F(FieldTest, OneSizzleBetweenGenerations)
{
    field.CellAt(5, 5, nullptr)->markers |= CellPopping;
    field.stepPeriod = 10.0f;
    gDt = 0.01f;
    uint32_t before = gRandomState;
    field.Step();
    EXPECT_EQ(gSizzleCount, 1);
    uint32_t afterFirst = gRandomState;
    EXPECT_NE(afterFirst, before); // the pitch was drawn
    field.Step();
    EXPECT_EQ(gSizzleCount, 1);
    EXPECT_EQ(gRandomState, afterFirst); // no second sizzle
    // NearBoss is cleared at the start of every step.
    field.CellAt(6, 6, nullptr)->markers |= CellNearBoss;
    field.Step();
    EXPECT_EQ(field.CellAt(6, 6, nullptr)->markers & CellNearBoss, 0);
}

TEST_F(FieldTest, ClearLeavesNothingBehind)
{
    for (int i = 0; i < field.cellCount; i++) {
        field.cells[i].markers = 0xFF;
        field.cells[i].history = 0xFF;
        field.cells[i].frozenTime = 3.0f;
    }
    field.Clear();
    for (int i = 0; i < field.cellCount; i++) {
        ASSERT_EQ(field.cells[i].markers, 0);
        ASSERT_EQ(field.cells[i].history, 0);
        ASSERT_EQ(field.cells[i].frozenTime, 0.0f);
    }
}

TEST_F(FieldTest, SeedDrawsOncePerInteriorCell)
{
    field.CellAt(3, 3, nullptr)->markers = CellTouched;
    field.CellAt(3, 3, nullptr)->history = CellAliveBefore;
    uint32_t start = gRandomState;
    field.Seed();
    uint32_t end = gRandomState;

    // The same draws, replayed: 6084 of them, row-major, below 0.05 alive.
    gRandomState = start;
    CellSet expected;
    for (int r = 1; r <= 78; r++)
        for (int c = 1; c <= 78; c++)
            if (RandomFraction() < 0.05f)
                expected.insert({c, r});
    EXPECT_EQ(gRandomState, end);
    EXPECT_EQ(AliveNow(), expected);
    EXPECT_GT(expected.size(), 200u);
    EXPECT_LT(expected.size(), 420u);
    for (auto [c, r] : expected) {
        EXPECT_TRUE(c >= 1 && c <= 78 && r >= 1 && r <= 78);
    }
    // Nothing else of a cell changes.
    EXPECT_EQ(field.CellAt(3, 3, nullptr)->markers, CellTouched);
    EXPECT_EQ(field.CellAt(3, 3, nullptr)->history & CellAliveBefore, CellAliveBefore);
}

TEST_F(FieldTest, CellAtOutsideTheGrid)
{
    const int outside[][2] = {{80, 0}, {-1, 5}, {0, 80}, {5, -1}, {1000, 1000}};
    for (auto& p : outside) {
        int index = 123;
        EXPECT_EQ(field.CellAt(p[0], p[1], &index), nullptr);
        EXPECT_EQ(index, -1);
        EXPECT_EQ(field.CellAt(p[0], p[1], nullptr), nullptr);
    }
    int index = -5;
    EXPECT_EQ(field.CellAt(79, 79, &index), &field.cells[6399]);
    EXPECT_EQ(index, 6399);
}

TEST_F(FieldTest, EveryCellCentreRoundTrips)
{
    for (int i = 0; i < field.cellCount; i++) {
        Vec3 p;
        field.CellCenter(i, &p);
        int c = -1, r = -1, index = -1;
        Cell* cell = field.CellAtPos(&p, &c, &r, &index);
        ASSERT_EQ(index, i);
        ASSERT_EQ(cell, &field.cells[i]);
        ASSERT_EQ(c, i % 80);
        ASSERT_EQ(r, i / 80);
    }
    Vec3 p;
    field.CellCenter(0, &p);
    EXPECT_FLOAT_EQ(p.x, -80.0f);
    EXPECT_FLOAT_EQ(p.y, -69.28f);
    field.CellCenter(6399, &p);
    EXPECT_FLOAT_EQ(p.x, 79.0f);
    EXPECT_NEAR(p.y, 67.548f, 1e-4f);
}

TEST_F(FieldTest, CellAtPosClampsAndTruncatesTowardZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y;
        int column, row;
    } cases[] = {
        {1000, 1000, 79, 79},
        {-1000, -1000, 0, 0},
        {-70.6f, -72.744f, 4, 0}, // row -1 is odd: half a cell off the column
        {1e30f, -1e30f, 79, 0},
        {-inf, inf, 0, 79},
        {nan, nan, 0, 0},
        {nan, 0.0f, 0, 40},
    };
    for (const Case& k : cases) {
        Vec3 pos{k.x, k.y, 0.0f};
        int c = -1, r = -1, index = -1;
        Cell* cell = field.CellAtPos(&pos, &c, &r, &index);
        EXPECT_EQ(c, k.column) << k.x << ", " << k.y;
        EXPECT_EQ(r, k.row) << k.x << ", " << k.y;
        EXPECT_EQ(index, k.row * 80 + k.column);
        EXPECT_EQ(cell, &field.cells[index]);
        EXPECT_NE(field.CellAtPos(&pos, nullptr, nullptr, nullptr), nullptr);
    }
}

// Riders, shots and the boss go onto the ramps beyond the first and last
// rows: there the parity of the row before clamping decides the half-cell
// shift of the column.
TEST_F(FieldTest, CellAtPosOnTheRampsTestsTheRowBeforeClamping)
{
    struct Case {
        float x, y;
        int column, row;
    } cases[] = {
        {-0.6f, 72.0f, 40, 79},   // row 82, even: no shift
        {-0.6f, 74.0f, 39, 79},   // row 83, odd
        {-0.6f, -76.2f, 39, 0},   // row -3, odd
        {-0.6f, -75.0f, 40, 0},   // row -2, even
        {-0.6f, -70.84f, 40, 0},  // row -0.4 truncates to 0, even
        {-0.6f, 68.76f, 40, 79},  // row 80, even, above the odd last row
        {-85.1f, 72.0f, 0, 79},
        {85.3f, -76.2f, 79, 0},
    };
    for (const Case& k : cases) {
        Vec3 pos{k.x, k.y, 0.0f};
        int c = -1, r = -1;
        field.CellAtPos(&pos, &c, &r, nullptr);
        EXPECT_EQ(c, k.column) << k.x << ", " << k.y;
        EXPECT_EQ(r, k.row) << k.x << ", " << k.y;
    }
}

TEST_F(FieldTest, PopCells)
{
    Vec3 p;
    field.CellCenter(10 * 80 + 10, &p);
    EXPECT_FALSE(field.PopCells(&p, 0, 0)); // dead: nothing popped
    EXPECT_EQ(field.cells[810].markers, 0);

    field.cells[810].history = CellAlivePrev | CellAliveBefore;
    field.cells[811].history = CellAliveNow; // beside it, outside radius 0
    EXPECT_TRUE(field.PopCells(&p, 0, 0));
    EXPECT_EQ(field.cells[810].markers, CellPopping);
    EXPECT_EQ(field.cells[810].history, CellAliveBefore);
    EXPECT_EQ(field.cells[811].markers, 0);

    // Radius 1 at the corner: only the four cells inside the grid.
    for (int i = 0; i < field.cellCount; i++)
        field.cells[i].history = CellAliveNow;
    Vec3 corner{-1000.0f, -1000.0f, 0.0f};
    EXPECT_TRUE(field.PopCells(&corner, 1, 0));
    CellSet popped;
    for (int i = 0; i < field.cellCount; i++)
        if (field.cells[i].markers & CellPopping)
            popped.insert({i % 80, i / 80});
    EXPECT_EQ(popped, CellSet({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {10, 10}}));
}

TEST_F(FieldTest, PeriodKeys)
{
    struct Case {
        const char* name;
        int key1, key2; // the keys pressed (0: none)
        float start, expected;
    } cases[] = {
        {"'2' held drives it down to 0.05", '2', 0, 0.5f, 0.05f},
        {"'1' held drives it up to 10", '1', 0, 9.5f, 10.0f},
        {"'@' acts as '2'", '@', 0, 0.5f, 0.05f},
        {"'!' acts as '1'", '!', 0, 9.5f, 10.0f},
        {"both cancel", '1', '2', 3.0f, 3.0f},
    };
    for (const Case& k : cases) {
        CellField f(80, 80);
        f.stepPeriod = k.start;
        SetKeyState(k.key1, 1);
        if (k.key2)
            SetKeyState(k.key2, 1);
        gDt = 1.0f / 15.0f;
        for (int i = 0; i < 300; i++)
            f.Update();
        EXPECT_NEAR(f.stepPeriod, k.expected, 1e-4f) << k.name;
        SetKeyState(k.key1, 0);
        if (k.key2)
            SetKeyState(k.key2, 0);
    }
    // On the scaled frame time: a paused frame barely moves it.
    CellField f(80, 80);
    SetKeyState('1', 1);
    gDt = 0.01f * (1.0f / 15.0f);
    f.Update();
    EXPECT_NEAR(f.stepPeriod, 0.5f + gDt, 1e-6f);
    SetKeyState('1', 0);
    // Out-of-range periods set elsewhere are clamped by the next update.
    f.stepPeriod = 0.0f;
    f.Update();
    EXPECT_EQ(f.stepPeriod, 0.05f);
}
