// Setbacks: the electric barriers of a level, parsed from 21 compiled-in
// text maps into the field's segment store, and drawn as flickering walls.
#pragma once

#include "cell_field.h"
#include "level_records.h" // the loading reads gCurrentLevel, gDifficulty and the entry number
#include "vector.h"

#include <cstdint>

const int kSetbackMapCount = 21;  // difficulty x 7 + entry number
const int kSetbackRows = 19;
const int kSetbackColumns = 39;
const int kSetbackMapSize = kSetbackRows * kSetbackColumns; // 741, no terminator counted
const int kMaxSetbacks = 100;     // the field's store

// Each map is exactly kSetbackMapSize characters, row 0 first. '.', '=' and
// '|' are blanks; every other character is a marker, and each occurrence of
// a marker is joined to its next occurrence in reading order.
extern const char* const gSetbackMaps[kSetbackMapCount];

extern float gZapPhase; // animation clock of the zap texture
extern float gZapFrame; // texture row: 0, 0.25, 0.5 or 0.75

// The ground point (z = 0) of a map position (column p mod 39, row p / 39).
Vec3 SetbackGridPoint(int position);
// Parses one map of kSetbackMapSize characters into at most capacity
// segments; returns how many were stored.
int ParseSetbackMap(const char* map, SetbackSegment* out, int capacity);

// Fills the field's setbacks from the map of the level being started
// (gDifficulty x 7 + the entry number of gLevelRecords[gCurrentLevel]). A
// map index outside the 21, or a level outside 0 to 6, loads no barriers and
// prints one line.
void LoadSetbacks(CellField* field);
// Draws the field's setbacks and advances the zap animation. Leaves face
// culling and texturing off and blending on.
void DrawSetbacks(CellField* field);
