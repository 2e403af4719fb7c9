// Smooth paths through control points (cubic Bezier or uniform B-spline),
// walkers that move along them in path segments per second, their frames
// and the textured tubes the hub draws along them.
#pragma once

#include <cstdint>

#include "matrix.h"
#include "vector.h"

enum SplineType : int16_t {
    kSplineBSpline = 0, // uniform cubic over points idx[0..3]
    kSplineBezier = 1,  // point idx[0], its outHandle, idx[1]'s inHandle, point idx[1]
};

// Flags of EvaluateSpline: which parts of the result to write.
enum SplineEvalFlags {
    kSplinePosition = 1,
    kSplineFirstDerivative = 2,
    kSplineSecondDerivative = 4,
    kSplineUp = 8,
};

struct SplinePoint {
    uint16_t nextCount, prevCount; // 0 at the path's ends
    uint16_t next[2], prev[2];     // point indices; a point may branch to two
    Vec3 position;
    Vec3 up; // used by B-spline paths only; (0, 0, 1) in every point made here
    Vec3 inHandle, outHandle;
    uint16_t id; // the point's number in the list it was made from
    uint16_t branchTable[9]; // zero in every point made here
};

struct SplinePath {
    int16_t type; // SplineType
    int count;
    int reserved; // 0
    SplinePoint* points; // count points, owned by the path
};

struct SplineWalker {
    SplinePath* path;   // made together with the walker; never freed
    float speed;        // path segments per second; negative moves backwards
    float t;            // 0 to 1 within the current segment (-1 in a new walker)
    float velocity;     // length of the first derivative at the last advance
    int idx[4];         // the current segment's point indices
    int atEnd, atStart; // reached the last / first point and stopped there
    int branchChoice;   // which successor or predecessor to take at a branch
    int history;        // branch history bits
};

struct SplineEval {
    Vec3 position;
    Vec3 firstDerivative;  // with respect to t
    Vec3 secondDerivative; // with respect to t
    Vec3 up;
};

// A Bezier path through count points (1 to 65535: indices are 16-bit) and a
// walker at its start with speed 1. Returns null for null points or a count
// out of range. Each point links to its neighbours both ways. Call
// ComputeSplineHandles next. Path and walker live for the whole process.
SplineWalker* CreateSplinePath(const Vec3* points, int count);

// Sets the Bezier handles from the point positions (0.4 of the neighbours'
// spacing along the chord through them; the end handles sit on the end
// points) and puts the walker at point 0.
void ComputeSplineHandles(SplineWalker* walker);

// Puts the walker's segment at a point; t and the flags are not touched.
void ResetSplineWalker(SplineWalker* walker, int index);

// Writes only the parts of result that flags asks for (SplineEvalFlags).
void EvaluateSpline(const SplinePath* path, int flags, float t, const int idx[4], SplineEval* result);

// Moves the walker one segment: direction 1 forward, any other backward.
// Stepping off an end sets atEnd (t := 1) or atStart (t := 0) instead.
void StepSplineSegment(const SplinePath* path, int direction, SplineWalker* walker);

// Advances t by speed x gDt, stepping segments as t passes 0 or 1, then
// writes position, first derivative and up and updates velocity.
void AdvanceSplineWalker(SplineWalker* walker, SplineEval* result);

// Advances the walker (so call it once per frame) and builds its frame:
// column 0 right, 1 the unit tangent (forward), 2 up, 3 the position.
void GetSplineFrame(SplineWalker* walker, Mat4* out);

// The frame of a copy of the walker that is `ahead` path segments further on
// (t larger by that much, speed 0); the walker itself does not change.
void GetSplineFrameAhead(const SplineWalker* walker, Mat4* out, float ahead);

// Draws a tube of the given radius from the walker's current segment to the
// path's end as triangle strips, ringsPerSegment rings per segment and
// `sides` sides (capped at 256). Texture u runs uBase + 0..sides around a
// ring, v steps by 1 per ring from vBase. The caller binds the texture and
// sets the colour. Draws nothing when either count is below 1.
void DrawSplineTube(const SplineWalker* walker, float radius, int ringsPerSegment, int sides, float uBase,
                    float vBase);

// Point queries; index must be a point of the path.
void GetSplinePointPosition(const SplinePath* path, int index, Vec3* out);
int GetSplinePointId(const SplinePath* path, int index);
// The first point index from `start` on whose id equals `id`, or -1.
int FindSplinePointById(const SplinePath* path, int start, int id);
// idx[k] (k 0 to 3) when history is 0, else entry history >> k of the branch
// table of point idx[k]; -1 when k or that entry is out of range.
int GetSplineBranchPoint(const SplineWalker* walker, int k);
// GetSplineFrame of a temporary walker with speed 0 at the four indices and t.
void GetSplineFrameAt(SplinePath* path, const int idx[4], float t, Mat4* out);
