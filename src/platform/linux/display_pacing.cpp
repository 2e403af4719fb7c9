// Frame pacing over the monotonic clock and the GLX swap-interval extensions.
#include "display_pacing.h"

#include "fixed_step_clock.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <ctime>

static int64_t MonotonicMicroseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Uses the monotonic clock, so changes to the wall clock never stretch or skip a wait.
    return (int64_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

void SleepUntilFrameDue(uint32_t minMs)
{
    static int64_t last = 0;
    int64_t now = MonotonicMicroseconds();
    int64_t due = last + (int64_t)minMs * 1000;
    // When last is zero, on the first call, there is no wait. Example: minMs 16, last 1000000 and
    // now 1010000 give due 1016000 and a 6000 µs sleep, i.e. {0, 6000000} ns.
    if (last != 0 && now < due) {
        int64_t wait = due - now;
        timespec pause = {(time_t)(wait / 1000000), (long)(wait % 1000000) * 1000};
        nanosleep(&pause, nullptr);
        now = MonotonicMicroseconds();
    }
    // Records the time after the sleep, so the next frame's interval is measured from when this
    // call returns.
    last = now;
    // Each paced frame also moves the fixed-step clock by one step, when that clock is on.
    FixedStepFramePaced();
}

void EnableGlxSwapInterval()
{
    typedef int (*SwapIntervalMesa)(unsigned int);
    typedef int (*SwapIntervalSgi)(int);
    // Tries the Mesa extension first and falls back to SGI; an interval of 1 means one display
    // refresh per swap.
    if (auto mesa = (SwapIntervalMesa)glXGetProcAddressARB((const GLubyte*)"glXSwapIntervalMESA")) {
        mesa(1);
        return;
    }
    if (auto sgi = (SwapIntervalSgi)glXGetProcAddressARB((const GLubyte*)"glXSwapIntervalSGI"))
        sgi(1);
}
