// The HUD's graph of living cells over time. It restarts whenever the field
// is cleared (the level start, the game start and the level end each restart
// it beside the field's clear); the HUD fills and draws it.
#pragma once

#include <cstdint>

const int kGraphSamples = 60;

// Samples taken since the last restart (the ring holds the last 60).
extern int32_t gGraphSampleCount;
extern int32_t gGraphSamples[kGraphSamples]; // ring of living-cell counts
extern int32_t gGraphHead;   // next entry to write, 0 to 59; also the oldest sample
extern float gGraphTimer;    // seconds towards the next sample, 0 to 1

// Starts the graph again: no samples taken (the ring's entries stay and are
// overwritten one per frame).
void RestartCellGraph();

// One frame's sampling on gDt: a sample every frame until the ring holds 60
// since the last restart, then one a second. Returns the highlighted bar
// (gGraphTimer x 60, truncated).
int StepCellGraph(int32_t livingCount);
// Bar height in pixels of a sample: count / 20, truncated, at most 50.
int GraphBarHeight(int32_t count);
// The sampling and the drawing of the graph with the current count as text,
// in the HUD's 640 x 480 overlay.
void DrawCellGraph();
