#include "game_state.h"
#include "random.h"

#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using Random = GameStateTest;

TEST_F(Random, FirstValuesFromTheInitialState)
{
    const int32_t expected[] = {865694647, 1339959630, 1921092207, 2049962876, 1887609861};
    for (int32_t value : expected)
        EXPECT_EQ(RandomInt(), value);
}

// The state after one step is seed x 1103515245 + 12345; choose seeds whose
// next state is a given value through the multiplier's inverse modulo 2^32.
static uint32_t SeedGiving(uint32_t state)
{
    uint32_t inverse = 1103515245u; // Newton's iteration for the inverse of an odd number
    for (int i = 0; i < 5; i++)
        inverse *= 2u - 1103515245u * inverse;
    return (state - 12345u) * inverse;
}

TEST_F(Random, FoldAtTheExtremeStates)
{
    struct Case {
        uint32_t state;
        int32_t result;
    } cases[] = {
        {0x80000000u, 0},          {0x80000001u, 0x7FFFFFBF}, {0x80000040u, 0x7FFFFFBF},
        {0x80000041u, 0x7FFFFFBF}, {0x80000042u, 0x7FFFFFBE}, {0x7FFFFFC0u, 0x7FFFFFBF},
        {0x7FFFFFFFu, 0x7FFFFFBF}, {0x7FFFFFBFu, 0x7FFFFFBF}, {0u, 0},
        {0xFFFFFFFFu, 1},          {5u, 5},
    };
    for (const Case& c : cases) {
        SeedRandom(SeedGiving(c.state));
        EXPECT_EQ(RandomInt(), c.result) << std::hex << c.state;
        EXPECT_EQ(gRandomState, c.state);
    }
}

TEST_F(Random, FractionStaysBelowOneInSinglePrecision)
{
    SeedRandom(SeedGiving(0x7FFFFFFFu));
    float f = RandomFraction();
    EXPECT_LT(f, 1.0f);
    EXPECT_EQ(f, 2147483520.0f / 2147483648.0f);
}
