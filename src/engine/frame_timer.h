// The frame timer: turns the platform's millisecond clock into each frame's
// time step. gDt (scaled by gTimeScale, capped) drives the world; gRawDt
// (unscaled) drives the camera rates, menus and swarms.
#pragma once

#include <cstdint>

extern float gDt;         // seconds, scaled and capped; 1.0 before the first frame
extern float gRawDt;      // seconds, unscaled and uncapped; 1.0 before the first frame
extern float gTimeScale;  // 1 normally, 0.01 while paused (set by the HUD pass)
extern float gMaxDt;      // the cap of gDt, 1/15 s
extern float gFrameClock;     // seconds since the first reading, this frame
extern float gPrevFrameClock; // the same, previous frame
extern float gFpsSum;
extern int32_t gFpsFrames;
extern float gFps;        // diagnostics only: the average over 61 frames

// Once per frame: reads ElapsedMilliseconds() and advances the timer.
void UpdateFrameTime();

// The timer step for a given clock reading in milliseconds; UpdateFrameTime
// calls it with the platform clock. The step is the unsigned difference from
// the previous reading, so the 32-bit wrap is an ordinary frame.
void AdvanceFrameTime(uint32_t nowMs);

// For tests: forgets the previous frame's reading, so the next step is
// measured from 0 as at start.
void ResetFrameClock();

// UpdateFrameTime calls so far: when two readings differ, a frame has run
// between them.
extern uint32_t gFramesTimed;

// Frame holds. A test clock of the platform side can stand still at a frame
// it was told to hold at; while it does, the program's idle and display
// callbacks run no frame, so the world, the random sequence included, stays
// as the last frame left it however long the hold lasts. The clock installs
// its query (a test driver with holds of its own may install another); with
// none, frames always run.
typedef bool (*FrameHoldQuery)();
void SetFrameHoldQuery(FrameHoldQuery query);
// Whether frames stand still now.
bool FramesHeld();
