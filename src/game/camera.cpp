// The camera's frame, its orbit by the players' rates, the follow step and
// the view it loads for every frame.
#include "camera.h"

#include "frame_timer.h"
#include "game_mode.h"
#include "hub.h"
#include "player.h"

#include <GL/gl.h>
#include <cmath>

// The identity until CameraReset, so a view applied before start-up is finite.
Mat4 gCamFrame = {{
    1.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 1.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 1.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 1.0f,
}};
// The columns of gCamFrame: side, forward, up and eye position.
const CamColumn gCamSide{0};
const CamColumn gCamForward{1};
const CamColumn gCamUp{2};
const CamColumn gCamEye{3};
Vec3 gCamTarget = {0.0f, 0.0f, 0.0f};
// Per-second rates for yaw, zoom and pitch, scaled by the raw frame time in CameraOrbitByInput.
float gCamInput[3] = {0.0f, 0.0f, 0.0f};

// In GL's column-major order this maps frame x to x, frame y (forward) to -z and frame z (up) to
// y. A camera looking along its forward column with up on top then matches GL's view down -z.
const Mat4 BasicCorrectionMat = {{
    1.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, -1.0f, 0.0f,
    0.0f, 1.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 1.0f,
}};

// Whether the level-start flight is under way: the hub's flight clock runs.
static bool LevelStartFlightUnderWay()
{
    return gLevelStartClock > 0.0f;
}

Vec3 CamColumn::Get() const
{
    Vec3 v;
    Mat4GetColumn(&gCamFrame, index, &v);
    return v;
}

void CamColumn::Set(const Vec3& v) const
{
    Mat4SetColumn(&gCamFrame, index, &v);
}

void CameraReset()
{
    Vec3Set(&gCamTarget, 0.0f, 0.0f, 2.0f);
    Mat4Identity(&gCamFrame);
    // The frame was just reset to identity, so the basis is rebuilt with a world-z up hint.
    gCamEye.Set(Vec3{-50.0f, -8.0f, 4.0f});
    CameraRebuildBasis();
}

// side = forward x up, up = side x forward, then all three normalised in
// the order side, forward, up.
static void CompleteBasis(Vec3 forward, Vec3 up)
{
    Vec3 side;
    // The two cross products make the vectors mutually perpendicular. Their lengths are normalised
    // only afterwards.
    Vec3Cross(&side, &forward, &up);
    Vec3Cross(&up, &side, &forward);
    Vec3Normalize(&side);
    Vec3Normalize(&forward);
    Vec3Normalize(&up);
    gCamSide.Set(side);
    gCamForward.Set(forward);
    gCamUp.Set(up);
}

void CameraRebuildBasis()
{
    Vec3 eye = gCamEye.Get();
    Vec3 forward;
    // Aims forward at the target, with the previous up as a hint. CameraOrthonormalize picks its
    // hint so that the hint is never nearly parallel to forward.
    Vec3Sub(&forward, &gCamTarget, &eye);
    CompleteBasis(forward, gCamUp.Get());
}

void CameraOrthonormalize()
{
    Vec3 forward = gCamForward.Get();
    Vec3 up;
    // When forward is within a few degrees of vertical, world y becomes the hint instead of world
    // z.
    if (std::fabs(forward.z) > 0.99f)
        Vec3Set(&up, 0.0f, 1.0f, 0.0f);
    else
        Vec3Set(&up, 0.0f, 0.0f, 1.0f);
    CompleteBasis(forward, up);
}

void CameraOrbit(float yaw, float zoom, float pitch)
{
    Vec3 eye = gCamEye.Get();
    // The eye is carried along forward by its distance, so it stands on the target before the
    // rotation.
    float d = Vec3Distance(&gCamTarget, &eye);
    Vec3 forward = gCamForward.Get();
    Vec3AddScaled(&eye, &eye, d, &forward);
    gCamEye.Set(eye); // the eye now stands at the pivot

    // Both rotations are about the frame's own axes: yaw about its up, then pitch about its side.
    Mat4RotateLocal(&gCamFrame, yaw, 0.0f, 0.0f, 1.0f, &gCamFrame);
    Mat4RotateLocal(&gCamFrame, pitch, 1.0f, 0.0f, 0.0f, &gCamFrame);

    // The eye backs out by the old distance minus zoom, never closer than 1. A distance of 10 with
    // zoom 3 gives 7, and zoom 12 gives 1.
    float dNew = d - zoom;
    if (dNew < 1.0f)
        dNew = 1.0f;
    forward = gCamForward.Get();
    eye = gCamEye.Get();
    Vec3AddScaled(&eye, &eye, -dNew, &forward);
    gCamEye.Set(eye);
    CameraRebuildBasis();
}

void CameraOrbitByInput()
{
    CameraOrbit(gCamInput[0] * gRawDt, gCamInput[1] * gRawDt, gCamInput[2] * gRawDt);
}

static Vec3 DrawPosition(const Player* player)
{
    Vec3 p;
    Mat4GetColumn(&player->draw, 3, &p);
    return p;
}

void CameraFollowPlayers()
{
    Player* first = gPlayers;
    if (!first)
        return;
    // The height band below uses the distance as it was before this call adjusts it.
    float d0 = first->cameraDistance;
    float hi = 0.8f * d0;
    float lo = 0.4f * d0;

    Vec3 centre{0.0f, 0.0f, 0.0f};
    int n = 0;
    for (Player* p = gPlayers; p; p = p->next) {
        Vec3 pos = DrawPosition(p);
        Vec3Add(&centre, &centre, &pos);
        n++;
    }
    // n is at least 1 here, since the first player exists.
    Vec3Scale(&centre, 1.0f / (float)n, &centre);

    float spread = 0.0f;
    for (Player* p = gPlayers; p; p = p->next) {
        Vec3 pos = DrawPosition(p);
        float dist = Vec3Distance(&centre, &pos);
        if (dist > spread)
            spread = dist;
    }

    // With several players, the distance closes in at 3 per second while above 8. It never drops
    // below three times the spread, so a spread of 5 keeps it at 15 or more.
    if (n > 1) {
        float d = first->cameraDistance;
        if (d > 8.0f)
            d -= 3.0f * gRawDt;
        if (3.0f * spread > d)
            d = 3.0f * spread;
        // gRawDt is uncapped: one long stall must not shrink the distance
        // through zero and turn the view round. 6 is the controls' floor.
        if (d < 6.0f)
            d = 6.0f;
        first->cameraDistance = d;
    }
    float dist = first->cameraDistance;

    Vec3 eye = gCamEye.Get();
    Vec3 away;
    Vec3Sub(&away, &centre, &eye);
    Vec3Normalize(&away);
    // The eye keeps its bearing from the centre and moves to the chosen distance along that line.
    Vec3AddScaled(&eye, &centre, -dist, &away);

    // The eye height is held between 0.4 and 0.8 of the distance above the centre; this clamp can
    // change the actual distance.
    if (eye.z < centre.z + lo)
        eye.z = centre.z + lo;
    if (eye.z > centre.z + hi)
        eye.z = centre.z + hi;

    // In game mode 2, outside the level-start flight, the eye stays within 50 units of the world
    // origin horizontally.
    if (gGameMode == 2 && !LevelStartFlightUnderWay()) {
        Vec3 h{eye.x, eye.y, 0.0f};
        if (Vec3Length(&h) > 50.0f) {
            Vec3Normalize(&h);
            eye.x = 50.0f * h.x;
            eye.y = 50.0f * h.y;
        }
    }
    gCamEye.Set(eye);

    Vec3 lift{0.0f, 0.0f, 1.75f};
    Vec3Add(&gCamTarget, &centre, &lift);
    CameraRebuildBasis();
    // Re-deriving up from world z removes any roll left by orbiting.
    CameraOrthonormalize();
}

void CameraApplyView()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(BasicCorrectionMat.m);
    Mat4 view;
    // The inverse of the camera frame turns world coordinates into camera coordinates, after the
    // correction axes.
    Mat4InverseOrthogonal(&view, &gCamFrame);
    glMultMatrixf(view.m);
}

void CameraAxisView(int axis, int sign)
{
    Vec3 eye = gCamEye.Get();
    float d = Vec3Distance(&gCamTarget, &eye);
    Mat4Identity(&gCamFrame);
    float v[3] = {0.0f, 0.0f, 0.0f};
    // With an axis outside 0 to 2, the offset stays zero, so the eye lands on the target.
    if (axis >= 0 && axis <= 2)
        v[axis] = (float)sign * d;
    Vec3 offset{v[0], v[1], v[2]};
    Vec3Add(&eye, &gCamTarget, &offset);
    gCamEye.Set(eye);
    Vec3 forward{-v[0], -v[1], -v[2]};
    Vec3 up;
    // Looking along z uses world y as the up hint; the other axes use world z.
    if (axis == 2)
        Vec3Set(&up, 0.0f, 1.0f, 0.0f);
    else
        Vec3Set(&up, 0.0f, 0.0f, 1.0f);
    CompleteBasis(forward, up);
}
