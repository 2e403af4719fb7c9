// The Windows side's own state behind the platform seam.
#pragma once

#include <cstdint>

extern uint32_t gClockBase; // ms; the first ElapsedMilliseconds reading, 0 until then
