// The you-win screen's sparkles: a green flash left at each click that fades
// out over two seconds. The menu record holds the records and their count and
// forwards its SpawnSparkle, UpdateSparkles and DrawSparkles here.
#pragma once
#include "matrix.h"

#include <cstdint>

struct MenuSparkle {
    Mat4 matrix; // turn about z, uniform scale, translation to the click (overlay units)
    float life;  // seconds left; free at 0 or below
};
const int kMenuSparkles = 100;

// Takes the first free record below *count, else the record at *count (the
// count grows), and gives it life 2 at the overlay point of window pixel
// (x, y) with half size `size`, turned at random; plays the splash sound.
// False, with nothing changed and no sound, when all 100 records are alive.
// A window size below one pixel counts as one pixel.
bool SpawnSparkleInWindow(MenuSparkle* sparkles, int32_t* count, float x, float y, float size,
                          int windowWidth, int windowHeight);
// The same with the window's size from GLUT.
bool SpawnSparkle(MenuSparkle* sparkles, int32_t* count, float x, float y, float size);
// Ages the live records by gRawDt; the count shrinks to just past the last
// one still alive (1 when none is).
void UpdateSparkles(MenuSparkle* sparkles, int32_t* count);
// The alpha of a sparkle with this much life left: min(life, 1).
float SparkleAlpha(float life);
// Every live record as a green quad of texture 57 in the current 2-D space
// with the blend function in force.
void DrawSparkles(const MenuSparkle* sparkles, int32_t count);
