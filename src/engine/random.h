// The game's one shared pseudo-random sequence (linear congruential). Every
// run draws the same sequence: the order of draws is part of the game.
#pragma once

#include <cstdint>

extern uint32_t gRandomState;

// 0 to 0x7FFFFFBF (2^31 - 65): divided by 2^31 in single precision the
// quotient stays below 1.
int32_t RandomInt();

// A fraction in [0, 1): RandomInt() / 2^31, formed in single precision.
float RandomFraction();

void SeedRandom(uint32_t seed);
