// Small drawing aids for finding one's way in a scene while debugging; the
// game itself does not call them.
#pragma once

// A line loop square of the given size centred on (cx, cy) at height z.
void DrawSquareOutline(float cx, float cy, float z, float size);

// An 11 x 11 grid of blue unit squares at z = -1, 2 apart, around the origin.
void DrawDebugGrid();

// Formatted text of at most 254 characters in GLUT's mono-spaced stroke font,
// at window pixel (x, y) from the lower left, size pixels tall.
void DrawDebugText(unsigned x, unsigned y, unsigned size, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
