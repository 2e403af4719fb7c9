// The tests' fixed-step frame clock (see the header).
#include "fixed_step_clock.h"

#include "frame_timer.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

static int sStepMs = -1; // -1 before the variables are read, 0 for the real clock
static int64_t sFrames = 0;
static int64_t sHoldAt = -1;
static bool sHeld = false;      // the last paced frame stood still
static bool sAnnounced = false; // the current hold has been printed

// A whole number from low to high, or -1.
static long WholeNumber(const char* text, long low, long high)
{
    if (!text || !*text)
        return -1;
    char* end = nullptr;
    errno = 0;
    long value = strtol(text, &end, 10);
    if (errno != 0 || *end != 0 || value < low || value > high)
        return -1;
    return value;
}

static int StepMs()
{
    if (sStepMs >= 0)
        return sStepMs;
    sStepMs = 0;
    const char* text = getenv("KIPS_FRAME_STEP_MS");
    if (!text || !*text)
        return sStepMs;
    long value = WholeNumber(text, 1, 1000);
    if (value > 0)
        sStepMs = (int)value;
    else
        printf("KIPS_FRAME_STEP_MS is not a whole number of milliseconds from 1 to 1000; "
               "the real clock runs\n");
    const char* hold = getenv("KIPS_FRAME_HOLD_AT");
    if (sStepMs > 0 && hold && *hold) {
        long frame = WholeNumber(hold, 0, 1000000000L);
        if (frame >= 0)
            HoldFixedStepClockAt(frame);
        else
            printf("KIPS_FRAME_HOLD_AT is not a whole number of frames; the clock runs on\n");
    }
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

bool FixedStepClockHolds()
{
    return FixedStepClockOn() && sHoldAt >= 0 && sFrames >= sHoldAt;
}

// The program's callbacks ask the frame timer whether frames are held; it
// asks this clock from the start.
[[maybe_unused]] static const bool sHoldQueryInstalled =
    (SetFrameHoldQuery(FixedStepClockHolds), true);

void FixedStepFramePaced()
{
    if (!FixedStepClockOn())
        return;
    sHeld = FixedStepClockHolds();
    if (!sHeld) {
        sFrames++;
        return;
    }
    if (!sAnnounced) {
        sAnnounced = true;
        printf("frame clock: held at frame %" PRId64 "\n", sFrames);
        fflush(stdout);
    }
}

int64_t FixedStepFrames()
{
    return sFrames;
}

void HoldFixedStepClockAt(int64_t frame)
{
    sHoldAt = frame;
    sAnnounced = false;
}

bool FixedStepClockHeld()
{
    return sHeld;
}

void ResetFixedStepClock()
{
    sStepMs = -1;
    sFrames = 0;
    sHoldAt = -1;
    sHeld = false;
    sAnnounced = false;
}
