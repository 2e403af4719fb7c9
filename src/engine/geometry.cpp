// Geometric queries and extra matrix utilities of the math library.
#include "geometry.h"

#include <cmath>

// Example: a = -2, n = 3, scale = 0.5, limit = 3 gives |a|^3 = 8, then 4, capped to 3, returned as
// -3.
float SignedPowerClamp(float a, int n, float scale, float limit)
{
    float magnitude = std::fabs(a);
    float e = magnitude;
    for (int i = 1; i < n; i++)
        e *= magnitude;
    float v = e * scale;
    if (limit < v)
        v = limit;
    return a > 0.0f ? v : -v;
}

// With b = 0.03, k is 1: a = 0 gives 0, a = 1 gives 0.5 and a = 3 gives 0.75, so the result rises
// from 0 towards 1 as a grows (for positive k).
float Falloff(float a, float b)
{
    float k = b / 0.03f;
    return 1.0f - k / (k + a);
}

void Mat4TransformPoint4(Vec4* out, const Vec3* p, const Mat4* m)
{
    Vec4 full = {p->x, p->y, p->z, 1.0f};
    Mat4TransformVec4(out, &full, m);
}

// When m's three axes are orthonormal, the transpose is the inverse rotation, so this takes v from
// world into m's axes.
void Mat4InverseRotateVec3(Vec4* out, const Vec3* v, const Mat4* m)
{
    const Vec3* x = m->Column(0);
    const Vec3* y = m->Column(1);
    const Vec3* z = m->Column(2);
    Vec4 r = {Vec3Dot(x, v), Vec3Dot(y, v), Vec3Dot(z, v), 1.0f};
    *out = r;
}

void Mat4Decompose(const Mat4* m, Vec3* pos, Mat4* rot, Vec3* scale)
{
    Mat4GetColumn(m, 3, pos);
    float* lengths[3] = {&scale->x, &scale->y, &scale->z};
    // Example: an axis column (0, 3, 4) gives scale 5 and the unit axis (0, 0.6, 0.8).
    for (int i = 0; i < 3; i++) {
        Vec3 axis;
        Mat4GetColumn(m, i, &axis);
        float length = Vec3Length(&axis);
        *lengths[i] = length;
        Vec3Set(&axis, axis.x / length, axis.y / length, axis.z / length);
        Mat4SetColumn(rot, i, &axis);
        // Clears the fourth entry of each axis column; the loop leaves the translation column to
        // the lines after it.
        rot->m[4 * i + 3] = 0.0f;
    }
    rot->m[12] = rot->m[13] = rot->m[14] = 0.0f;
    rot->m[15] = 1.0f;
}

void Mat4Compose(Mat4* out, const Vec3* offset, const Mat4* m, const Vec3* scale)
{
    // The offset goes into the copy's translation before Mat4ScaleAxes runs on the copy.
    Mat4Copy(out, m);
    Vec3Add(out->Position(), out->Position(), offset);
    Mat4ScaleAxes(out, scale->x, scale->y, scale->z, out);
}

void PlaneProjectPoint(const Plane* plane, const Vec3* p, Vec3* out)
{
    // Example: n = (0, 0, 1), d = 2, p = (1, 1, 5) gives offset -3 and out = (1, 1, 2).
    float offset = plane->d - Vec3Dot(&plane->n, p);
    Vec3AddScaled(out, p, offset, &plane->n);
}

void ClosestPointOnSegment(const Vec3* p, const Vec3* a, const Vec3* b, Vec3* out)
{
    Vec3 diff;
    Vec3Sub(&diff, b, a);
    float lengthSq = Vec3Dot(&diff, &diff);
    // A squared length of 0.001 is a segment shorter than about 0.032, taken as the single point
    // a.
    if (lengthSq <= 0.001f) {
        Vec3Copy(out, a);
        return;
    }
    // t is diff.(p - a) over the squared length. Example: a = origin, b = (2, 0, 0), p = (1, 5, 0)
    // gives t = 0.5 and out = (1, 0, 0).
    float t = (Vec3Dot(&diff, p) - Vec3Dot(&diff, a)) / lengthSq;
    if (t <= 0.0f)
        Vec3Copy(out, a);
    else if (t >= 1.0f)
        Vec3Copy(out, b);
    else
        Vec3AddScaled(out, a, t, &diff);
}

static float Component(const Vec3* v, int axis)
{
    return axis == 0 ? v->x : axis == 1 ? v->y : v->z;
}

static float AbsSum(const Vec3* v)
{
    return std::fabs(v->x) + std::fabs(v->y) + std::fabs(v->z);
}

// The axis of v's largest magnitude; ties go to the lower axis.
static int DominantAxis(const Vec3* v)
{
    float ax = std::fabs(v->x), ay = std::fabs(v->y), az = std::fabs(v->z);
    if (ax >= ay && ax >= az)
        return 0;
    return ay >= az ? 1 : 2;
}

int PointInTriangle(const Vec3* p, const Vec3* a, const Vec3* b, const Vec3* c, const Vec3* c12, const Vec3* c23,
                    const Vec3* c31)
{
    Vec3 normal;
    Vec3Cross(&normal, c12, c23);
    // Zero cross product of two edges: the three corners are collinear.
    if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f)
        return 0;

    Vec3 k1, k2, k3, toCorner;
    Vec3Sub(&toCorner, a, p);
    Vec3Cross(&k1, &toCorner, c12);
    Vec3Sub(&toCorner, b, p);
    Vec3Cross(&k2, &toCorner, c23);
    Vec3Sub(&toCorner, c, p);
    Vec3Cross(&k3, &toCorner, c31);

    // Inside the triangle, k1, k2 and k3 all point along the normal in the same direction, so
    // their signs are compared on k1's largest axis.
    if (AbsSum(&k1) > 0.0001f) {
        int k = DominantAxis(&k1);
        if (Component(&k1, k) < 0.0f)
            return (Component(&k2, k) <= 0.0f && Component(&k3, k) <= 0.0f) ? 1 : 0;
        return (Component(&k2, k) >= 0.0f && Component(&k3, k) >= 0.0f) ? 1 : 0;
    }
    // p lies on the line through a and b.
    if (AbsSum(&k2) < 0.001f)
        return 1;
    int k = DominantAxis(&k2);
    if (Component(&k2, k) < 0.0f)
        return Component(&k3, k) <= 0.0f ? 1 : 0;
    return Component(&k3, k) >= 0.0f ? 1 : 0;
}

float ClosestPointOnTriangle(const Vec3* p, const Vec3* a, const Vec3* b, const Vec3* c, float limit, Vec3* out,
                             Vec3* normal)
{
    Plane plane;
    PlaneFromPoints(&plane, a, b, c);
    Vec3 fromA;
    Vec3Sub(&fromA, p, a);
    // The side is judged from the unprojected p, before out is written.
    bool behind = Vec3Dot(&fromA, &plane.n) < 0.0f;

    PlaneProjectPoint(&plane, p, out);
    float r = Vec3DistanceSq(p, out);
    // Every point of the plane is at least as far from p as the projection, so no triangle point
    // can come within limit.
    if (limit > 0.0f && limit < r)
        return -1.0f;

    Vec3 c12, c23, c31;
    Vec3Sub(&c12, b, a);
    Vec3Sub(&c23, c, b);
    Vec3Sub(&c31, a, c);
    // p minus its projection is perpendicular to the plane, so the edge point nearest the
    // projection is also nearest p; distances are still measured from p.
    if (!PointInTriangle(out, a, b, c, &c12, &c23, &c31)) {
        Vec3 projected = *out;
        const Vec3* edges[3][2] = {{a, b}, {b, c}, {c, a}};
        for (int i = 0; i < 3; i++) {
            Vec3 candidate;
            ClosestPointOnSegment(&projected, edges[i][0], edges[i][1], &candidate);
            float distance = Vec3DistanceSq(p, &candidate);
            // i == 0 makes the first edge replace the plane distance held in r.
            if (i == 0 || distance < r) {
                *out = candidate;
                r = distance;
            }
        }
    }
    if (behind)
        Vec3Negate(normal, &plane.n);
    else
        Vec3Copy(normal, &plane.n);
    return r;
}

float PlaneOffset(const Plane* plane, const Vec3* p)
{
    return plane->d - Vec3Dot(&plane->n, p);
}

float PlaneHeightAt(const Plane* plane, const Vec3* p)
{
    // Moving p by t along z gives n.(p + t z) = d, so t = (d - n.p) / n.z. Example: n = (0, 0, 1),
    // d = 2, p.z = 5 gives 2.
    return p->z + (plane->d - Vec3Dot(&plane->n, p)) / plane->n.z;
}

float Cross2D(const Vec2* a, const Vec2* b)
{
    return a->x * b->y - a->y * b->x;
}

// Cross2D(e1 - e0, e0 - p) on x and y.
static float EdgeSide(const Vec3* p, const Vec3* e0, const Vec3* e1)
{
    Vec2 edge = {e1->x - e0->x, e1->y - e0->y};
    Vec2 back = {e0->x - p->x, e0->y - p->y};
    return Cross2D(&edge, &back);
}

int PointInTriangle2D(const Vec3* p, const Vec3* a, const Vec3* b, const Vec3* c)
{
    float s0 = EdgeSide(p, a, b);
    float s1 = EdgeSide(p, b, c);
    float s2 = EdgeSide(p, c, a);
    // Example: a (0, 0), b (1, 0), c (0, 1), p (0.2, 0.2) gives -0.2, -0.6 and -0.2, all negative,
    // so inside.
    if (s0 > 0.0f)
        return (s1 >= 0.0f && s2 >= 0.0f) ? 1 : 0;
    if (s0 < 0.0f)
        return (s1 <= 0.0f && s2 <= 0.0f) ? 1 : 0;
    // s0 zero puts p on line a-b; it then counts when s1 and s2 agree or s1 is zero.
    if ((s1 > 0.0f && s2 >= 0.0f) || (s1 < 0.0f && s2 <= 0.0f) || s1 == 0.0f)
        return 1;
    return 0;
}

int PointInQuad2D(const Vec3* p, const Vec3* a, const Vec3* b, const Vec3* c, const Vec3* d)
{
    return (PointInTriangle2D(p, a, b, d) || PointInTriangle2D(p, b, c, d)) ? 1 : 0;
}

void Mat4FrameAlong(Mat4* m, const Vec3* pos, const Vec3* dir, float dist)
{
    Vec3 at;
    Vec3AddScaled(&at, pos, dist, dir);
    Mat4SetColumn(m, 3, &at);
    m->m[15] = 1.0f;
    Mat4SetColumn(m, 1, dir);
    Vec3 left;
    // (0, -z, y) and (-y, x, 0) both have zero dot product with dir; for a unit dir the chosen one
    // has squared length at least 0.19, so normalising never divides by zero. Example: dir (0, 1,
    // 0) gives left (-1, 0, 0).
    if (dir->z >= 0.9f || dir->z <= -0.9f)
        Vec3Set(&left, 0.0f, -dir->z, dir->y);
    else
        Vec3Set(&left, -dir->y, dir->x, 0.0f);
    Vec3Normalize(&left);
    Mat4SetColumn(m, 0, &left);
    Vec3 z;
    Vec3Cross(&z, &left, dir);
    Mat4SetColumn(m, 2, &z);
}

void Mat4FrameFacing(Mat4* m, const Vec3* pos, const Vec3* dir, const Vec3* up, float dist)
{
    Vec3 at;
    Vec3AddScaled(&at, pos, dist, dir);
    Mat4SetColumn(m, 3, &at);
    m->m[15] = 1.0f;

    Vec3 x, y, z;
    Vec3Negate(&y, dir);
    // For unit dir and up, a dot near 1 means the cross product with up would be close to zero.
    if (std::fabs(Vec3Dot(dir, up)) >= 0.95f)
        Vec3Set(&x, 0.0f, 0.0f, 1.0f);
    else
        Vec3Copy(&x, up);
    Vec3Cross(&z, &x, &y);
    // Rebuilding x from y and z makes it perpendicular to y even when up was not.
    Vec3Cross(&x, &y, &z);
    Vec3Normalize(&x);
    Vec3Normalize(&z);
    Mat4SetColumn(m, 0, &x);
    Mat4SetColumn(m, 1, &y);
    Mat4SetColumn(m, 2, &z);
}

void MakeLookAtFrame(const Vec3* from, const Vec3* to, Mat4* m, Coord* coord, float roll)
{
    coord->pos = *from;
    Vec3 diff;
    Vec3Sub(&diff, to, from);
    float length = Vec3Length(&diff);
    if (length <= 0.0001f) {
        Mat4Translation(m, from->x, from->y, from->z);
        return;
    }
    Vec3Scale(&diff, 1.0f / length, &diff);
    coord->pitch = ArcSinDeg(diff.z);
    coord->roll = roll;
    // With y near zero the heading is chosen directly: 90 for a target towards -x, -90 towards +x,
    // 0 straight above or below.
    if (diff.y > -0.0001f && diff.y < 0.0001f) {
        if (diff.x < -0.0001f)
            coord->heading = 90.0f;
        else if (diff.x > 0.0001f)
            coord->heading = -90.0f;
        else
            coord->heading = 0.0f;
    } else {
        coord->heading = ArcTan2Deg(-diff.x, diff.y);
    }
    Mat4FromCoord(m, coord);
}
