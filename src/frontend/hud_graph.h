// The HUD's graph of living cells over time. The field restarts it whenever
// it is cleared; the HUD fills and draws it.
#pragma once

#include <cstdint>

// Samples taken since the last restart (the ring holds the last 60).
extern int32_t gGraphSampleCount;
