// A hidden freeglut window with a current GL context, for the tests that draw
// or upload textures. Needs $DISPLAY (the test script provides an Xvfb).
#pragma once

#include "vector.h"

#include <vector>

// Creates the window on first use (640 x 480, double-buffered RGBA with
// depth) and makes its context current; then puts the context's state back
// as it was when the window was made (every attribute, the client state, the
// matrix stacks, no pending error), so a test starts from the same GL state
// whatever drew before it. Called first thing by every window test.
void EnsureGlWindow();

// Reads the back buffer's pixels (RGBA, bottom row first) after drawing.
std::vector<unsigned char> ReadPixels(int x, int y, int width, int height);

// Loads the game's projection for a 640 x 480 frame and a camera at eye
// looking at target.
void LookFrom(const Vec3& eye, const Vec3& target);

// Clears the colour (to black) and depth buffers.
void ClearFrame();
