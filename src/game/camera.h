// The one look-at camera of the intro, the hub and the levels: a frame of
// three unit axes and an eye point, turned by the players' rates and kept
// behind the players by the follow step.
#pragma once

#include "matrix.h"
#include "vector.h"

// One named column of gCamFrame (x, y, z of that column; its fourth element
// stays that of the identity). Reads and writes go through the frame itself.
struct CamColumn {
    int index; // 0 side, 1 forward, 2 up, 3 eye
    Vec3 Get() const;
    void Set(const Vec3& v) const;
};

// Columns: side (camera x, right), forward (y, the viewing direction), up (z)
// and the eye position. Whole-frame rotations and the view inversion act on
// the matrix; everything else uses the named columns.
extern Mat4 gCamFrame;
extern const CamColumn gCamSide;
extern const CamColumn gCamForward;
extern const CamColumn gCamUp;
extern const CamColumn gCamEye;

extern Vec3 gCamTarget; // the point looked at

// Per-frame rates set by the players' controls: yaw in degrees per second,
// zoom in units per second (positive moves closer), pitch in degrees per second.
extern float gCamInput[3];

// Turns the camera's axes into OpenGL eye space: forward becomes -z, up +y.
extern const Mat4 BasicCorrectionMat;

// Eye (-50, -8, 4) looking at (0, 0, 2); called once at start-up.
void CameraReset();
// Forward, side and up from the eye, the target and the current up.
void CameraRebuildBasis();
// Side and up from forward and the world up (world y when forward is
// within about 8 degrees of vertical).
void CameraOrthonormalize();
// Turns about the point looked at by yaw degrees about the camera's up and
// pitch degrees about its side, and moves zoom units closer (never nearer
// than 1).
void CameraOrbit(float yaw, float zoom, float pitch);
// CameraOrbit with the gCamInput rates over the unscaled frame time.
void CameraOrbitByInput();
// Keeps the camera behind the players at the first player's distance, in a
// band of heights and, in the hub, within 50 of the middle. Does nothing
// while no player exists.
void CameraFollowPlayers();
// Loads the view as the modelview matrix (leaves GL_MODELVIEW current).
void CameraApplyView();
// A view along a world axis (0 x, 1 y, 2 z) from the side of sign.
void CameraAxisView(int axis, int sign);
