// How a level's field looks: the sky walls, the sloped rim, the refill
// beacons, and the colour, height and half-bubble of each cell.
#pragma once

#include "cell_field.h"
#include "vector.h"

extern float gSkyPhase[3]; // degrees, red, green and blue; advanced by DrawSky on gDt
extern float gWavePhase;   // turns, 0 to 1; advanced by CellField::Draw on gDt

// The colour of a cell and its rise above the wave for this frame: the blend
// of the old and new generation states by frac (0 to 1 of the step period),
// the wave's alpha (wave = the row's sine, 0 when waves are off), then the
// twinkle (only when livingCount is 0), near-boss, frozen and popping
// overrides. Draws one random number for the twinkle, one for near-boss and
// one for popping, each only when it applies, in that order.
void CellLook(const Cell& cell, float frac, float wave, int livingCount, Vec4* colour, float* lift);

// The half-bubble over a popping or touched cell: false (and no random
// draw) for any other cell; otherwise one random draw, its colour and its
// width in world units.
bool HalfBubbleLook(const Cell& cell, float frac, float spacing, Vec4* colour, float* size);

// The height of a cell's generation state blend alone (0 dead, 1 alive or
// just died), without the wave.
float CellStateHeight(const Cell& cell, float frac);
