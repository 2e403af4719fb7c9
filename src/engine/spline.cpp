// Spline paths: evaluation through basis tables, walkers that step from
// segment to segment, their orientation frames and the tube drawing.
#include "spline.h"

#include <GL/gl.h>
#include <cstdio>

#include "frame_timer.h"

// Basis tables in column order, applied as table x (t^3, t^2, t, 1): row i
// holds the polynomial weight of control point i. The D1 and D2 tables are
// the first and second derivatives of the same weights.
static const Mat4 kBezierBasis = {{-1, 3, -3, 1, 3, -6, 3, 0, -3, 3, 0, 0, 1, 0, 0, 0}};
// Each derivative table is the base table differentiated in t. Its t^3 column is zero, its t^2
// column is 3 x the base t^3 column, and so on; for example -1, 3, -3, 1 becomes -3, 9, -9, 3.
static const Mat4 kBezierBasisD1 = {{0, 0, 0, 0, -3, 9, -9, 3, 6, -12, 6, 0, -3, 3, 0, 0}};
// Only the t and 1 columns are left: 6 x the base t^3 column and 2 x the base t^2 column.
static const Mat4 kBezierBasisD2 = {{0, 0, 0, 0, 0, 0, 0, 0, -6, 18, -18, 6, 6, -12, 6, 0}};

#define SIXTH(v) ((float)(v) / 6.0f)
// The weights are the Bezier-style ones divided by 6. At t = 0 the constant column gives 1/6, 4/6,
// 1/6, 0, so a segment starts at (p0 + 4 p1 + p2) / 6 and not on a control point.
static const Mat4 kBSplineBasis = {{SIXTH(-1), SIXTH(3), SIXTH(-3), SIXTH(1), SIXTH(3), SIXTH(-6), SIXTH(3), 0,
                                    SIXTH(-3), 0, SIXTH(3), 0, SIXTH(1), SIXTH(4), SIXTH(1), 0}};
static const Mat4 kBSplineBasisD1 = {{0, 0, 0, 0, SIXTH(-3), SIXTH(9), SIXTH(-9), SIXTH(3), SIXTH(6), SIXTH(-12),
                                      SIXTH(6), 0, SIXTH(-3), 0, SIXTH(3), 0}};
static const Mat4 kBSplineBasisD2 = {{0, 0, 0, 0, 0, 0, 0, 0, SIXTH(-6), SIXTH(18), SIXTH(-18), SIXTH(6), SIXTH(6),
                                      SIXTH(-12), SIXTH(6), 0}};
#undef SIXTH

// Point links are uint16_t, so this is the most points a path can index.
static const int kMaxSplinePoints = 65535;
// This bounds the ring array that DrawSplineTube keeps on the stack.
static const int kMaxTubeSides = 256;

SplineWalker* CreateSplinePath(const Vec3* points, int count)
{
    // Null points or a count of 0 return null silently. Negative counts and counts over the limit
    // are refused by the check below, which prints a message.
    if (!points || count == 0)
        return nullptr;
    if (count < 1 || count > kMaxSplinePoints) {
        printf("spline path of %d points refused (1 to %d)\n", count, kMaxSplinePoints);
        return nullptr;
    }

    SplinePath* path = new SplinePath();
    path->type = kSplineBezier;
    // The () value-initialises every point, so branchTable, the handles and the unused prev/next
    // slots start at zero.
    path->points = new SplinePoint[count]();
    path->count = count;
    path->reserved = 0;

    SplineWalker* walker = new SplineWalker();
    walker->path = path;
    // With t at -1 and atStart set, the first advance clamps t to 0 instead of stepping backwards.
    walker->t = -1.0f;
    walker->speed = 1.0f;
    walker->velocity = 0.0f;
    walker->branchChoice = 0;
    walker->history = 0;
    walker->atEnd = 0;
    walker->atStart = 1;

    for (int i = 0; i < count; i++) {
        SplinePoint& p = path->points[i];
        p.position = points[i];
        p.nextCount = 1;
        p.prevCount = 1;
        // The last point's next[0] holds count, one past the end. Stepping and reset never follow
        // it, because both test nextCount first, and nextCount is zeroed below.
        p.next[0] = (uint16_t)(i + 1);
        // Each point links back to its neighbour, so a backward step retraces the path.
        p.prev[0] = (uint16_t)(i > 0 ? i - 1 : 0);
        p.id = (uint16_t)i;
        Vec3Set(&p.up, 0, 0, 1);
    }
    // Zeroing these counts marks the path's ends. A one-point path has both counts 0 on the same
    // point.
    path->points[0].prevCount = 0;
    path->points[count - 1].nextCount = 0;
    return walker;
}

void ComputeSplineHandles(SplineWalker* walker)
{
    SplinePath* path = walker->path;
    SplinePoint* pts = path->points;
    int count = path->count;

    pts[0].outHandle = pts[0].position;
    // For each inner point, the chord is the unit direction from the previous to the next point.
    // The handles lie on it at 0.4 of the spacing to each neighbour, measured along the chord. For
    // example, points at x = 0, 1, 3 give an inHandle at 0.6 and an outHandle at 1.8.
    for (int i = 1; i < count - 1; i++) {
        const Vec3* before = &pts[i - 1].position;
        const Vec3* here = &pts[i].position;
        const Vec3* after = &pts[i + 1].position;
        Vec3 chord, in, out;
        Vec3Sub(&chord, after, before);
        Vec3Normalize(&chord);
        Vec3Sub(&in, here, before);
        Vec3Sub(&out, after, here);
        float a = Vec3Dot(&in, &chord);
        float b = Vec3Dot(&out, &chord);
        Vec3AddScaled(&pts[i].inHandle, here, -0.4f * a, &chord);
        Vec3AddScaled(&pts[i].outHandle, here, 0.4f * b, &chord);
    }
    pts[count - 1].inHandle = pts[count - 1].position;
    // The reset happens after the handles are set, so the walker's first segment already has valid
    // control points.
    ResetSplineWalker(walker, 0);
}

void ResetSplineWalker(SplineWalker* walker, int index)
{
    const SplinePath* path = walker->path;
    // An out-of-range index prints a message and leaves the walker unchanged.
    if (index < 0 || index >= path->count) {
        printf("spline point %d is out of range\n", index);
        return;
    }
    const SplinePoint* pts = path->points;
    for (int k = 0; k < 4; k++)
        walker->idx[k] = index;
    // A Bezier segment needs two points and a B-spline needs four. Slots are filled by following
    // next[0] from idx[0]; the walk stops at an end, and slots it never reaches keep `index`.
    int last = path->type == kSplineBezier ? 1 : 3;
    for (int k = 1; k <= last; k++) {
        const SplinePoint& from = pts[walker->idx[k - 1]];
        if (from.nextCount == 0)
            break;
        walker->idx[k] = from.next[0];
    }
}

// Weighted sum of four vectors.
static void Blend(Vec3* out, const Vec4* w, const Vec3* p0, const Vec3* p1, const Vec3* p2, const Vec3* p3)
{
    out->x = w->x * p0->x + w->y * p1->x + w->z * p2->x + w->w * p3->x;
    out->y = w->x * p0->y + w->y * p1->y + w->z * p2->y + w->w * p3->y;
    out->z = w->x * p0->z + w->y * p1->z + w->z * p2->z + w->w * p3->z;
}

void EvaluateSpline(const SplinePath* path, int flags, float t, const int idx[4], SplineEval* result)
{
    const SplinePoint* pts = path->points;
    bool bezier = path->type == kSplineBezier;
    const Vec3 *c0, *c1, *c2, *c3;
    // A Bezier segment reads only idx[0] and idx[1], using their positions and the handles between
    // them. A B-spline reads the four positions.
    if (bezier) {
        c0 = &pts[idx[0]].position;
        c1 = &pts[idx[0]].outHandle;
        c2 = &pts[idx[1]].inHandle;
        c3 = &pts[idx[1]].position;
    } else {
        c0 = &pts[idx[0]].position;
        c1 = &pts[idx[1]].position;
        c2 = &pts[idx[2]].position;
        c3 = &pts[idx[3]].position;
    }

    Vec4 power = {t * t * t, t * t, t, 1.0f};
    Vec4 w;
    // The base weights are computed only when position or up is asked for. w is then overwritten
    // for each derivative requested.
    if (flags & (kSplinePosition | kSplineUp))
        Mat4TransformVec4(&w, &power, bezier ? &kBezierBasis : &kBSplineBasis);
    if (flags & kSplinePosition)
        Blend(&result->position, &w, c0, c1, c2, c3);
    if (flags & kSplineUp) {
        // Bezier paths have no per-point up, so the result is the constant (0, 0, 1).
        if (bezier)
            Vec3Set(&result->up, 0, 0, 1);
        else
            Blend(&result->up, &w, &pts[idx[0]].up, &pts[idx[1]].up, &pts[idx[2]].up, &pts[idx[3]].up);
    }
    if (flags & kSplineFirstDerivative) {
        Mat4TransformVec4(&w, &power, bezier ? &kBezierBasisD1 : &kBSplineBasisD1);
        Blend(&result->firstDerivative, &w, c0, c1, c2, c3);
    }
    if (flags & kSplineSecondDerivative) {
        Mat4TransformVec4(&w, &power, bezier ? &kBezierBasisD2 : &kBSplineBasisD2);
        Blend(&result->secondDerivative, &w, c0, c1, c2, c3);
    }
}

// The successor or predecessor to take among `count` links (count >= 1).
static int BranchChoice(int branchChoice, int count)
{
    // Out-of-range choices wrap or fall back to 0. For example, branchChoice 3 with 2 links gives
    // 1, branchChoice 5 with 1 link gives 0, and branchChoice -1 gives 0.
    if (count > 2)
        count = 2; // a point holds two links
    int choice = branchChoice < count ? branchChoice : branchChoice % count;
    return choice < 0 ? 0 : choice;
}

void StepSplineSegment(const SplinePath* path, int direction, SplineWalker* walker)
{
    const SplinePoint* pts = path->points;
    bool bezier = path->type == kSplineBezier;
    int* idx = walker->idx;

    if (direction == 1) {
        // Any forward step attempt leaves the start, even one that then stops at the end.
        walker->atStart = 0;
        if (walker->atEnd)
            return;
        // The point being left is the segment's last control point, and the indices then shift
        // down by one. The choice enters history at bit 0 for Bezier or bit 2 for B-spline, after
        // the old bits shift right.
        const SplinePoint& leaving = pts[bezier ? idx[1] : idx[3]];
        if (leaving.nextCount == 0) {
            walker->atEnd = 1;
            walker->t = 1.0f;
            return;
        }
        int choice = BranchChoice(walker->branchChoice, leaving.nextCount);
        int arrived = leaving.next[choice];
        walker->history = (walker->history >> 1) | (bezier ? choice : choice << 2);
        idx[0] = idx[1];
        if (bezier) {
            idx[1] = arrived;
        } else {
            idx[1] = idx[2];
            idx[2] = idx[3];
            idx[3] = arrived;
        }
    } else {
        walker->atEnd = 0;
        if (walker->atStart)
            return;
        int left = idx[0];
        const SplinePoint& leaving = pts[left];
        if (leaving.prevCount == 0) {
            walker->atStart = 1;
            walker->t = 0.0f;
            return;
        }
        int choice = BranchChoice(walker->branchChoice, leaving.prevCount);
        int arrived = leaving.prev[choice];
        // B-spline history shifts left and keeps three bits. Bit 0 is set when the point reached
        // does not have the point just left as its first successor.
        walker->history = bezier ? 0 : (walker->history << 1) & 7;
        if (pts[arrived].next[0] != left)
            walker->history |= 1;
        if (!bezier) {
            idx[3] = idx[2];
            idx[2] = idx[1];
        }
        idx[1] = idx[0];
        idx[0] = arrived;
    }
}

void AdvanceSplineWalker(SplineWalker* walker, SplineEval* result)
{
    const SplinePath* path = walker->path;
    // t moves only when speed points away from the end already reached. Moving at all clears the
    // flag for the opposite end.
    if ((walker->speed > 0.0f && !walker->atEnd) || (walker->speed < 0.0f && !walker->atStart)) {
        float delta = walker->speed * gDt;
        walker->t += delta;
        if (delta < 0.0f)
            walker->atEnd = 0;
        if (delta > 0.0f)
            walker->atStart = 0;
    }
    // These loops cross several segments in one frame when needed. For example, t 0.7 with speed 2
    // and gDt 0.3 gives 1.3, which becomes 0.3 in the next segment. Hitting an end sets t and the
    // flag, which ends the loop.
    while (walker->t >= 1.0f && !walker->atEnd) {
        walker->t -= 1.0f;
        StepSplineSegment(path, 1, walker);
    }
    while (walker->t < 0.0f && !walker->atStart) {
        walker->t += 1.0f;
        StepSplineSegment(path, -1, walker);
    }
    if (walker->t < 0.0f)
        walker->t = 0.0f;
    if (walker->t > 1.0f)
        walker->t = 1.0f;

    EvaluateSpline(path, kSplinePosition | kSplineFirstDerivative | kSplineUp, walker->t, walker->idx, result);
    // velocity is the tangent length per unit of t, not per second.
    walker->velocity = Vec3Length(&result->firstDerivative);
}

void GetSplineFrame(SplineWalker* walker, Mat4* out)
{
    SplineEval e;
    AdvanceSplineWalker(walker, &e);
    // Only the tangent is re-evaluated here. The position and up from the advance stay as they
    // were.
    if (Vec3Length(&e.firstDerivative) < 0.0001f) {
        // At the path's ends the handles sit on the points and the tangent vanishes.
        float t = walker->t < 0.5f ? 0.001f : 0.999f;
        EvaluateSpline(walker->path, kSplineFirstDerivative, t, walker->idx, &e);
    }
    Vec3 right, up;
    // The two cross products make up perpendicular to the tangent while keeping it on the side of
    // the evaluated up. The result is an orthonormal frame once normalised.
    Vec3Cross(&right, &e.firstDerivative, &e.up);
    Vec3Cross(&up, &right, &e.firstDerivative);
    Vec3Normalize(&right);
    Vec3Normalize(&up);
    Vec3Normalize(&e.firstDerivative);

    Mat4SetColumn(out, 0, &right);
    Mat4SetColumn(out, 1, &e.firstDerivative);
    Mat4SetColumn(out, 2, &up);
    Mat4SetColumn(out, 3, &e.position);
    // These indices make the bottom row 0, 0, 0, 1, so the frame is an affine matrix.
    out->m[3] = out->m[7] = out->m[11] = 0.0f;
    out->m[15] = 1.0f;
}

void GetSplineFrameAhead(const SplineWalker* walker, Mat4* out, float ahead)
{
    // The copy may still step segments when t + ahead passes 0 or 1. None of that is written back.
    SplineWalker copy = *walker;
    copy.t += ahead;
    copy.speed = 0.0f;
    GetSplineFrame(&copy, out);
}

void DrawSplineTube(const SplineWalker* walker, float radius, int ringsPerSegment, int sides, float uBase,
                    float vBase)
{
    if (sides < 1 || ringsPerSegment < 1)
        return;
    if (sides > kMaxTubeSides)
        sides = kMaxTubeSides;

    Vec3 ring[kMaxTubeSides];
    // The ring lies in the local x-z plane, perpendicular to the frame's forward column. Angle 0
    // is (0, 0, radius).
    for (int i = 0; i < sides; i++) {
        float s, c;
        SinCosDeg((float)i * 360.0f / (float)sides, &s, &c);
        Vec3Set(&ring[i], radius * s, 0.0f, radius * c);
    }

    // Resetting atStart and t on the copy starts the tube at the beginning of the walker's current
    // segment, whatever the walker's own state.
    SplineWalker copy = *walker;
    copy.t = 0.0f;
    copy.speed = 0.0f;
    copy.velocity = 0.0f;
    copy.branchChoice = 0;
    copy.history = 0;
    copy.atEnd = 0;
    copy.atStart = 1;

    // GetSplineFrame on the copy, with speed 0, only carries t across segments. With 4 rings per
    // segment, t goes 0.25, 0.5, 0.75, 1 and then into the next segment, until the last segment
    // sets atEnd.
    const float step = 1.0f / (float)ringsPerSegment;
    Mat4 a, b;
    GetSplineFrame(&copy, &b);
    while (!copy.atEnd) {
        copy.t += step;
        a = b;
        GetSplineFrame(&copy, &b);
        glBegin(GL_TRIANGLE_STRIP);
        // The sides + 1 vertex pairs close the strip. ring[0] is repeated with u = uBase + sides.
        for (int i = 0; i <= sides; i++) {
            const Vec3* corner = &ring[i % sides];
            Vec3 p;
            Mat4TransformPoint(&p, corner, &a);
            // Every strip maps v from vBase to vBase + 1.
            glTexCoord2f(uBase + (float)i, vBase);
            glVertex3f(p.x, p.y, p.z);
            Mat4TransformPoint(&p, corner, &b);
            glTexCoord2f(uBase + (float)i, vBase + 1.0f);
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
    }
}

void GetSplinePointPosition(const SplinePath* path, int index, Vec3* out)
{
    *out = path->points[index].position;
}

int GetSplinePointId(const SplinePath* path, int index)
{
    return path->points[index].id;
}

int FindSplinePointById(const SplinePath* path, int start, int id)
{
    // A negative start searches from 0.
    for (int i = start < 0 ? 0 : start; i < path->count; i++)
        if (path->points[i].id == id)
            return i;
    return -1;
}

int GetSplineBranchPoint(const SplineWalker* walker, int k)
{
    if (k < 0 || k > 3)
        return -1;
    // Every point that CreateSplinePath makes has an all-zero branchTable. On such paths a nonzero
    // history gives point 0, or -1 when the entry is 9 or more.
    if (walker->history == 0)
        return walker->idx[k];
    int entry = walker->history >> k;
    if (entry < 0 || entry >= 9)
        return -1;
    return walker->path->points[walker->idx[k]].branchTable[entry];
}

void GetSplineFrameAt(SplinePath* path, const int idx[4], float t, Mat4* out)
{
    // Zeroing the walker clears atEnd and atStart, so GetSplineFrame can still step the indices
    // when t lies outside 0..1.
    SplineWalker temp = {};
    temp.path = path;
    temp.speed = 0.0f;
    temp.t = t;
    for (int k = 0; k < 4; k++)
        temp.idx[k] = idx[k];
    GetSplineFrame(&temp, out);
}
