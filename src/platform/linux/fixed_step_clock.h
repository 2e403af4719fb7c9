// The tests' frame clock. With KIPS_FRAME_STEP_MS set to a whole number of
// milliseconds (1 to 1000), the stand-in counters of both sides read the
// number of paced frames times that step instead of the real time, so every
// frame lasts exactly one step however busy the machine is. Frame pacing still
// sleeps on the real clock, so a run stays watchable. Unset, the real clock runs.
//
// KIPS_FRAME_HOLD_AT, a whole number of frames, holds the clock from the start
// once it has advanced that far (as HoldFixedStepClockAt does). While the
// clock stands still at a hold, no frame runs (see FramesHeld in
// frame_timer.h): the program only paces and keeps frame N on the screen.
// Whenever the clock first stands still at a hold it prints "frame clock:
// held at frame N": by then frame N has been drawn.
#pragma once

#include <cstdint>

// Whether the variable asked for the fixed step (read once, on first use,
// with the hold variable).
bool FixedStepClockOn();

// Frames paced so far times the step, in microseconds.
int64_t FixedStepMicroseconds();

// Called by the frame pacing once per frame: advances the clock by one step
// unless it is held at the frame reached.
void FixedStepFramePaced();

// Frames the clock has advanced over so far.
int64_t FixedStepFrames();

// Holds the clock once it has advanced over frame frames: from then on no
// frame runs. A negative frame lets it run again.
void HoldFixedStepClockAt(int64_t frame);

// Whether the last paced frame stood still at a hold.
bool FixedStepClockHeld();

// Whether the clock stands still at a hold it has reached, so the next
// frame must not run (the frame timer's hold query).
bool FixedStepClockHolds();

// Forgets the variables' values, the frames and the hold (for tests).
void ResetFixedStepClock();
