// Windows service stand-ins over POSIX.
#include "win32.h"

#include "fixed_step_clock.h"

#include <ctime>

// A negative value means no fake count is set. SetFakePerformanceCounter stores its argument here
// as it is, so any negative argument brings back the real clock.
static int64_t sFakeCounter = -1;

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = 1000000; // microseconds: count x 1000 stays far from overflow
    return 1;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    // A fake count from the test hook wins. Next comes the fixed-step clock, and only then the
    // system's monotonic clock.
    if (sFakeCounter >= 0) {
        count->QuadPart = sFakeCounter;
        return 1;
    }
    if (FixedStepClockOn()) {
        count->QuadPart = FixedStepMicroseconds();
        return 1;
    }
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and nanoseconds become microseconds to match the frequency of 1000000; for example 3
    // s and 250000 ns give 3000250.
    count->QuadPart = (int64_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
    return 1;
}

void SetFakePerformanceCounter(int64_t count)
{
    sFakeCounter = count;
}

LONG RegOpenKeyExA(HKEY, const char*, DWORD, DWORD, HKEY* result)
{
    // The open fails every time and hands back a null key, so callers never get a key to query.
    if (result)
        *result = nullptr;
    return ERROR_FILE_NOT_FOUND;
}

LONG RegQueryValueExA(HKEY, const char*, DWORD*, DWORD*, BYTE*, DWORD*)
{
    return ERROR_FILE_NOT_FOUND;
}

LONG RegCloseKey(HKEY)
{
    return ERROR_SUCCESS;
}
