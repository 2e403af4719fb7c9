// The tests' fixed-step frame clock (see the header).
#include "fixed_step_clock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

static int sStepMs = -1; // -1 before the variable is read, 0 for the real clock
static int64_t sFrames = 0;
static int64_t sHoldAt = -1;

static int StepMs()
{
    if (sStepMs >= 0)
        return sStepMs;
    sStepMs = 0;
    const char* text = getenv("KIPS_FRAME_STEP_MS");
    if (!text || !*text)
        return sStepMs;
    char* end = nullptr;
    errno = 0;
    long value = strtol(text, &end, 10);
    if (errno == 0 && *end == 0 && value >= 1 && value <= 1000)
        sStepMs = (int)value;
    else
        printf("KIPS_FRAME_STEP_MS is not a whole number of milliseconds from 1 to 1000; "
               "the real clock runs\n");
    return sStepMs;
}

bool FixedStepClockOn()
{
    return StepMs() > 0;
}

int64_t FixedStepMicroseconds()
{
    return sFrames * StepMs() * 1000;
}

void FixedStepFramePaced()
{
    if (!FixedStepClockOn())
        return;
    if (sHoldAt >= 0 && sFrames >= sHoldAt)
        return;
    sFrames++;
}

int64_t FixedStepFrames()
{
    return sFrames;
}

void HoldFixedStepClockAt(int64_t frame)
{
    sHoldAt = frame;
}

void ResetFixedStepClock()
{
    sStepMs = -1;
    sFrames = 0;
    sHoldAt = -1;
}
