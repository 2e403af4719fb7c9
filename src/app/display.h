// The display callback and the shared 3-D drawing routines.
#pragma once

void OnDisplay();

// The frame OnDisplay shows, drawn into the back buffer and not yet swapped.
void DrawFrame();

// Clears the frame and loads the projection and the camera's view.
void BeginFrame();

// Called at the end of every frame before the buffer swap; does nothing.
void EndFrameHook();

// The frustum BeginFrame loads for a window: left, right, bottom, top at the
// near plane (distance 1). A zero width or height counts as 1.
void FrameFrustum(int width, int height, float out[4]);
