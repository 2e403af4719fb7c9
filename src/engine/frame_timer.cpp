// Frame time from the millisecond clock.
#include "frame_timer.h"

#include "platform/platform.h"

float gDt = 1.0f;
float gRawDt = 1.0f;
float gTimeScale = 1.0f;
float gMaxDt = 0.06666667f;
float gFrameClock = 0.0f;
float gPrevFrameClock = 0.0f;
float gFpsSum = 0.0f;
int32_t gFpsFrames = 0;
float gFps = 0.0f;

uint32_t gFramesTimed = 0;

static uint32_t sPrevFrameMs = 0;
static FrameHoldQuery sHoldQuery = nullptr;

void AdvanceFrameTime(uint32_t nowMs)
{
    gPrevFrameClock = gFrameClock;
    gFrameClock = (float)nowMs * 0.001f;
    // The difference of the 32-bit counts, not of the float clocks: a float
    // clock loses whole milliseconds after a few hours of play.
    uint32_t stepMs = nowMs - sPrevFrameMs;
    sPrevFrameMs = nowMs;

    gDt = (float)stepMs * 0.001f;
    gRawDt = gDt;
    gDt = gDt * gTimeScale;
    if (gDt > gMaxDt)
        gDt = gMaxDt;
    if (gDt < 0.0f)
        gDt = 0.00001f;
    if (gDt == 0.0f)
        return;

    gFpsSum += 1.0f / gDt;
    gFpsFrames += 1;
    if (gFpsFrames > 60) {
        gFps = gFpsSum / (float)gFpsFrames;
        gFpsSum = 0.0f;
        gFpsFrames = 0;
    }
}

void UpdateFrameTime()
{
    gFramesTimed++;
    AdvanceFrameTime(ElapsedMilliseconds());
}

void ResetFrameClock()
{
    sPrevFrameMs = 0;
}

void SetFrameHoldQuery(FrameHoldQuery query)
{
    sHoldQuery = query;
}

bool FramesHeld()
{
    return sHoldQuery && sHoldQuery();
}
