// The shared linear congruential generator.
#include "random.h"

uint32_t gRandomState = 0x02750250u;

static const int32_t kRandomMax = 0x7FFFFFBF;

int32_t RandomInt()
{
    gRandomState = gRandomState * 1103515245u + 12345u;
    // Fold negative states to their magnitude without forming abs(INT_MIN):
    // the magnitude of a negative state is (2^32 - state), taken unsigned.
    uint32_t magnitude = (gRandomState & 0x80000000u) ? 0u - gRandomState : gRandomState;
    if (magnitude == 0x80000000u) // the state -2^31
        return 0;
    return magnitude > (uint32_t)kRandomMax ? kRandomMax : (int32_t)magnitude;
}

float RandomFraction()
{
    return (float)RandomInt() / 2147483648.0f;
}

void SeedRandom(uint32_t seed)
{
    gRandomState = seed;
}
