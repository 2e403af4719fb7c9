// Geometric queries and extra matrix utilities of the math library: closest
// points, point-in-triangle tests, plane helpers and frame builders.
#pragma once

#include "matrix.h"
#include "vector.h"

// |a|^n (repeated multiplication; n <= 1 gives |a|) times scale, capped at
// limit, with the sign of a; a = 0 gives the negative cap.
float SignedPowerClamp(float a, int n, float scale, float limit);
// 1 - k / (k + a) with k = b / 0.03.
float Falloff(float a, float b);

// out := m.(p, 1) over all four rows.
void Mat4TransformPoint4(Vec4* out, const Vec3* p, const Mat4* m);
// out.xyz := the transposed 3 x 3 of m times v (column i of m dotted with v);
// out.w := 1.
void Mat4InverseRotateVec3(Vec4* out, const Vec3* v, const Mat4* m);

// pos := m's translation; scale := the lengths of its three axes; rot := the
// axes divided by those lengths, zero translation, row 3 = 0, 0, 0, 1. An
// axis of zero length gives non-finite entries.
void Mat4Decompose(const Mat4* m, Vec3* pos, Mat4* rot, Vec3* scale);
// out := m with offset added to its translation and its axes scaled by
// scale. out may alias m.
void Mat4Compose(Mat4* out, const Vec3* offset, const Mat4* m, const Vec3* scale);

// out := p moved along n onto the plane. out may alias p.
void PlaneProjectPoint(const Plane* plane, const Vec3* p, Vec3* out);
// out := the point of segment a-b closest to p (a when the segment's squared
// length is at most 0.001). out may alias p.
void ClosestPointOnSegment(const Vec3* p, const Vec3* a, const Vec3* b, Vec3* out);

// 1 when p (taken to lie in the triangle's plane) is inside the triangle a,
// b, c or on its edges, either winding; c12 = b - a, c23 = c - b, c31 = a - c.
// A degenerate triangle gives 0.
int PointInTriangle(const Vec3* p, const Vec3* a, const Vec3* b, const Vec3* c, const Vec3* c12, const Vec3* c23,
                    const Vec3* c31);
// The squared distance from p to the closest point of the triangle, written
// to out, with the triangle's normal turned towards p's side in normal. When
// 0 < limit < the squared distance to the plane it returns -1, leaves the
// projection of p in out and does not write normal.
float ClosestPointOnTriangle(const Vec3* p, const Vec3* a, const Vec3* b, const Vec3* c, float limit, Vec3* out,
                             Vec3* normal);

// d - n.p: how far to move p along n to reach the plane.
float PlaneOffset(const Plane* plane, const Vec3* p);
// The z of the plane's point above or below p (no guard for a vertical plane).
float PlaneHeightAt(const Plane* plane, const Vec3* p);

float Cross2D(const Vec2* a, const Vec2* b); // a.x b.y - a.y b.x
// The same tests on x and y only (z is ignored); edges count as inside. The
// quad is split along its diagonal b-d.
int PointInTriangle2D(const Vec3* p, const Vec3* a, const Vec3* b, const Vec3* c);
int PointInQuad2D(const Vec3* p, const Vec3* a, const Vec3* b, const Vec3* c, const Vec3* d);

// A frame at pos + dist.dir whose y axis is dir (expected of unit length), x
// horizontal to its left unless dir is near vertical, z = x cross y (not
// normalised). Elements 3, 7 and 11 of m are not written.
void Mat4FrameAlong(Mat4* m, const Vec3* pos, const Vec3* dir, float dist);
// A frame at pos + dist.dir whose y axis is -dir (looking back at pos), with
// x and z built from up (unnormalised; (0, 0, 1) when |dir.up| >= 0.95).
// Elements 3, 7 and 11 of m are not written.
void Mat4FrameFacing(Mat4* m, const Vec3* pos, const Vec3* dir, const Vec3* up, float dist);
// A placement at from whose forward axis points at to, with the given roll.
// When to lies within 0.0001 of from, m is the plain translation and coord's
// angles are left as they were (its pos is still set).
void MakeLookAtFrame(const Vec3* from, const Vec3* to, Mat4* m, Coord* coord, float roll);
