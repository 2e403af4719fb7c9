// Spline paths: creation, handles, evaluation, walking and frames.
#include "game_state.h"
#include "spline.h"

#include <cmath>
#include <vector>
#include <gtest/gtest.h>

#include "frame_timer.h"

// Checks each component within the tolerance; a tolerance of 0 demands exact equality.
static void ExpectVec3(const Vec3& v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Builds a path with handles computed. Tests that only check links and walker fields call
// CreateSplinePath directly.
static SplineWalker* MakePath(std::initializer_list<Vec3> points)
{
    std::vector<Vec3> list(points);
    SplineWalker* walker = CreateSplinePath(list.data(), (int)list.size());
    ComputeSplineHandles(walker);
    return walker;
}

// Each test starts from the game's state at load.
using Spline = GameStateTest;

TEST_F(Spline, CreationRefusesBadCountsAndSetsUpTheWalker)
{
    Vec3 p[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(CreateSplinePath(nullptr, 3), nullptr);
    // Zero, negative and 65536 point counts are all refused.
    for (int count : {0, -1, 65536})
        EXPECT_EQ(CreateSplinePath(p, count), nullptr) << count;

    SplineWalker* w = CreateSplinePath(p, 3);
    ASSERT_NE(w, nullptr);
    // A fresh walker holds t = -1; the first advance or frame puts it at 0 of the first segment.
    EXPECT_EQ(w->t, -1.0f);
    EXPECT_EQ(w->speed, 1.0f);
    EXPECT_EQ(w->atStart, 1);
    EXPECT_EQ(w->atEnd, 0);
    EXPECT_EQ(w->path->type, kSplineBezier);
    EXPECT_EQ(w->path->count, 3);
    const SplinePoint* pts = w->path->points;
    // Points are linked as a chain: each point's successor is the next index and its predecessor
    // the previous one, and the ends have counts of zero.
    EXPECT_EQ(pts[0].prevCount, 0);
    EXPECT_EQ(pts[0].nextCount, 1);
    EXPECT_EQ(pts[1].next[0], 2);
    EXPECT_EQ(pts[1].prev[0], 0);
    EXPECT_EQ(pts[2].prev[0], 1);
    EXPECT_EQ(pts[2].nextCount, 0);
    EXPECT_EQ(pts[2].id, 2);
    // Each point's up vector starts as +z.
    ExpectVec3(pts[1].up, 0, 0, 1, 0);
    EXPECT_EQ(pts[1].branchTable[0] + pts[1].branchTable[8], 0);

    // A single point is a path with neither successor nor predecessor.
    SplineWalker* one = CreateSplinePath(p, 1);
    ASSERT_NE(one, nullptr);
    ComputeSplineHandles(one);
    EXPECT_EQ(one->idx[1], 0);
    Mat4 frame;
    gDt = 0.1f;
    GetSplineFrame(one, &frame);
    // Even with gDt at 0.1, the first frame lands at t = 0.
    EXPECT_EQ(one->t, 0.0f);
}

TEST_F(Spline, HandlesFollowTheChordThroughTheNeighbours)
{
    // For inner point 1, the chord from point 0 to point 2 is (10, 10, 0). The handles sit at the
    // point ± 0.2 × chord, giving (8, -2, 0) and (12, 2, 0). The handles at the path's ends sit on
    // the end points.
    SplineWalker* w = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 5}});
    const SplinePoint* pts = w->path->points;
    ExpectVec3(pts[0].outHandle, 0, 0, 0);
    ExpectVec3(pts[1].inHandle, 8, -2, 0);
    ExpectVec3(pts[1].outHandle, 12, 2, 0);
    ExpectVec3(pts[3].inHandle, 0, 10, 5);
    EXPECT_EQ(w->idx[0], 0);
    EXPECT_EQ(w->idx[1], 1);

    // Coinciding neighbours: the chord stays zero and the handles sit on the point.
    SplineWalker* back = MakePath({{1, 1, 1}, {4, 1, 1}, {1, 1, 1}});
    ExpectVec3(back->path->points[1].inHandle, 4, 1, 1);
    ExpectVec3(back->path->points[1].outHandle, 4, 1, 1);
}

TEST_F(Spline, BezierEvaluationMatchesTheBernsteinForm)
{
    SplineWalker* w = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    const SplinePath* path = w->path;
    // idx {0, 1, 1, 1} picks the segment from point 0 to point 1. Its four Bézier controls are
    // point 0, its out handle, point 1's in handle, and point 1.
    const int idx[4] = {0, 1, 1, 1};
    Vec3 c[4] = {path->points[0].position, path->points[0].outHandle, path->points[1].inHandle,
                 path->points[1].position};
    for (float t : {0.0f, 0.25f, 0.6f, 1.0f}) {
        SplineEval e;
        EvaluateSpline(path, kSplinePosition | kSplineFirstDerivative | kSplineSecondDerivative | kSplineUp, t,
                       idx, &e);
        float u = 1 - t;
        float b[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
        // The first and second derivatives of the cubic Bernstein weights, used to check the
        // derivative outputs.
        float d[4] = {-3 * u * u, 3 * u * u - 6 * t * u, 6 * t * u - 3 * t * t, 3 * t * t};
        float dd[4] = {6 * u, -12 * u + 6 * t, 6 * u - 12 * t, 6 * t};
        Vec3 p = {0, 0, 0}, dp = {0, 0, 0}, ddp = {0, 0, 0};
        for (int i = 0; i < 4; i++) {
            Vec3AddScaled(&p, &p, b[i], &c[i]);
            Vec3AddScaled(&dp, &dp, d[i], &c[i]);
            Vec3AddScaled(&ddp, &ddp, dd[i], &c[i]);
        }
        ExpectVec3(e.position, p.x, p.y, p.z, 1e-4f);
        ExpectVec3(e.firstDerivative, dp.x, dp.y, dp.z, 1e-4f);
        ExpectVec3(e.secondDerivative, ddp.x, ddp.y, ddp.z, 1e-4f);
        ExpectVec3(e.up, 0, 0, 1, 0);
    }

    // Only the asked parts are written.
    SplineEval e;
    // Fields filled with 7s show whether the evaluation wrote them.
    Vec3Set(&e.firstDerivative, 7, 7, 7);
    Vec3Set(&e.up, 7, 7, 7);
    EvaluateSpline(path, kSplinePosition, 0.5f, idx, &e);
    ExpectVec3(e.firstDerivative, 7, 7, 7, 0);
    ExpectVec3(e.up, 7, 7, 7, 0);
}

TEST_F(Spline, BSplineEvaluation)
{
    // The handles are computed for a Bézier path before the type is switched to B-spline. The
    // first four points coincide, and the last one differs.
    SplineWalker* w = MakePath({{2, 3, 4}, {2, 3, 4}, {2, 3, 4}, {2, 3, 4}, {0, 0, 6}});
    SplinePath* path = w->path;
    path->type = kSplineBSpline;
    path->points[2].up = {0, 1, 0};
    const int same[4] = {0, 1, 2, 3};
    SplineEval e;
    // With four coincident controls, the curve is that point and its derivative is zero.
    EvaluateSpline(path, kSplinePosition | kSplineFirstDerivative, 0.3f, same, &e);
    ExpectVec3(e.position, 2, 3, 4);
    ExpectVec3(e.firstDerivative, 0, 0, 0);

    // At t = 0 a uniform B-spline sits at (P0 + 4 P1 + P2) / 6; its up is
    // blended from the points' up vectors with the same weights.
    const int moving[4] = {1, 2, 3, 4};
    EvaluateSpline(path, kSplinePosition | kSplineUp, 0.0f, moving, &e);
    ExpectVec3(e.position, 2, 3, 4);
    EvaluateSpline(path, kSplinePosition | kSplineUp | kSplineSecondDerivative, 1.0f, moving, &e);
    // At t = 1 the weights 1, 4, 1 over points 2, 3 and 4 give ((2 + 8 + 0) / 6, (3 + 12 + 0) / 6,
    // (4 + 16 + 6) / 6).
    ExpectVec3(e.position, (4 * 2 + 2 + 0) / 6.0f, (4 * 3 + 3 + 0) / 6.0f, (4 * 4 + 4 + 6) / 6.0f);
    ExpectVec3(e.up, 0, 1 / 6.0f, 5 / 6.0f); // at t = 1 point 1 has no weight
    EvaluateSpline(path, kSplineUp, 0.0f, moving, &e);
    // At t = 0, point 2's up (0, 1, 0) takes weight 4/6 and the +z of points 1 and 3 takes 2/6.
    // The blend is not normalised.
    ExpectVec3(e.up, 0, 4 / 6.0f, 2 / 6.0f);
    // Second derivative at t = 1 is P1 - 2 P2 + P3 over points 2, 3, 4.
    EvaluateSpline(path, kSplineSecondDerivative, 1.0f, moving, &e);
    ExpectVec3(e.secondDerivative, 2 - 4 + 0, 3 - 6 + 0, 4 - 8 + 6);

    // A B-spline walker spans four points and shifts them one at a time.
    ResetSplineWalker(w, 0);
    EXPECT_EQ(w->idx[3], 3);
    // atEnd is cleared by hand before stepping forward from the reset walker.
    w->atEnd = 0;
    StepSplineSegment(path, 1, w);
    EXPECT_EQ(w->idx[0], 1);
    EXPECT_EQ(w->idx[3], 4);
    // No fifth point follows point 4, so this forward step sets atEnd.
    StepSplineSegment(path, 1, w);
    EXPECT_EQ(w->atEnd, 1);
    // The backward step clears atEnd and shifts the window back to points 0 to 3.
    StepSplineSegment(path, -1, w);
    EXPECT_EQ(w->atEnd, 0);
    EXPECT_EQ(w->idx[0], 0);
    EXPECT_EQ(w->idx[3], 3);
}

TEST_F(Spline, WalkerKeepsTheRemainderAndStopsAtTheEnd)
{
    SplineWalker* w = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // Each advance adds speed × gDt to t, 0.5 × 0.1 = 0.05 here, so the 19 advances after the
    // first bring t to 0.95.
    w->speed = 0.5f;
    gDt = 0.1f;
    SplineEval e;
    AdvanceSplineWalker(w, &e); // a new walker starts at t 0 of its first segment
    EXPECT_EQ(w->t, 0.0f);
    EXPECT_EQ(w->atStart, 1);
    for (int frame = 1; frame <= 19; frame++)
        AdvanceSplineWalker(w, &e);
    EXPECT_NEAR(w->t, 0.95f, 1e-5f);
    EXPECT_EQ(w->atStart, 0);
    EXPECT_EQ(w->idx[0], 0);

    gDt = 0.3f; // 0.95 + 0.15 steps to the next segment with 0.1 left over
    AdvanceSplineWalker(w, &e);
    EXPECT_NEAR(w->t, 0.1f, 1e-5f);
    EXPECT_EQ(w->idx[0], 1);
    EXPECT_EQ(w->idx[1], 2);
    EXPECT_EQ(w->history, 0);

    // At 0.15 per advance from 0.1, t passes 1 within six advances; it is then held at 1 on the
    // last point, (10, 10, 0).
    for (int frame = 0; frame < 10; frame++)
        AdvanceSplineWalker(w, &e);
    EXPECT_EQ(w->atEnd, 1);
    EXPECT_EQ(w->t, 1.0f);
    ExpectVec3(e.position, 10, 10, 0);
    AdvanceSplineWalker(w, &e);
    EXPECT_EQ(w->t, 1.0f);
    EXPECT_EQ(w->idx[0], 1);

    // Backwards: a negative speed clears atEnd and retraces the path.
    w->speed = -2.0f;
    gDt = 0.3f;
    // -2 × 0.3 = -0.6 per advance. From 1.0 t goes to 0.4; the next advance crosses 0 and carries
    // the -0.2 into the previous segment, at 0.8.
    AdvanceSplineWalker(w, &e);
    EXPECT_EQ(w->atEnd, 0);
    EXPECT_NEAR(w->t, 0.4f, 1e-5f);
    EXPECT_EQ(w->idx[0], 1);
    AdvanceSplineWalker(w, &e);
    EXPECT_NEAR(w->t, 0.8f, 1e-5f);
    EXPECT_EQ(w->idx[0], 0);
    EXPECT_EQ(w->idx[1], 1);
    EXPECT_EQ(w->history, 0);
    // From 0.8 the next advance gives 0.2, and the one after clamps at t = 0 with atStart set.
    AdvanceSplineWalker(w, &e);
    AdvanceSplineWalker(w, &e);
    EXPECT_EQ(w->atStart, 1);
    EXPECT_EQ(w->t, 0.0f);
    ExpectVec3(e.position, 0, 0, 0);
    EXPECT_EQ(w->velocity, 0.0f); // the end handles make the derivative vanish
}

TEST_F(Spline, BranchesAndHistory)
{
    // Point 0 branches to points 1 and 2.
    SplineWalker* w = MakePath({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
    SplinePoint* pts = w->path->points;
    pts[0].nextCount = 2;
    pts[0].next[1] = 2;
    pts[2].prevCount = 1;
    pts[2].prev[0] = 0;
    struct Case {
        int branchChoice, arrived, history;
    } cases[] = {{0, 1, 0}, {1, 2, 1}, {3, 2, 1}, {2, 1, 0}, {-1, 1, 0}};
    for (const Case& c : cases) {
        ResetSplineWalker(w, 0);
        w->idx[1] = 0; // leave point 0 on the next forward step
        w->atEnd = 0;
        w->history = 0;
        w->branchChoice = c.branchChoice;
        StepSplineSegment(w->path, 1, w);
        EXPECT_EQ(w->idx[1], c.arrived) << c.branchChoice;
        EXPECT_EQ(w->history, c.history) << c.branchChoice;
    }
    // A backward step onto a point whose first successor is not the point
    // left marks the history.
    w->idx[0] = 2;
    w->idx[1] = 2;
    w->atStart = 0;
    w->branchChoice = 0;
    // Direction 0 steps backward here. Point 2's predecessor is point 0, and point 0's first
    // successor is point 1, not point 2.
    StepSplineSegment(w->path, 0, w);
    EXPECT_EQ(w->idx[0], 0);
    EXPECT_EQ(w->idx[1], 2);
    EXPECT_EQ(w->history, 1);
}

TEST_F(Spline, FramesAreOrthonormalAndPointAlongThePath)
{
    // The path rises and turns. Forty frames at 0.07 per frame cover 2.8 of its three segments.
    SplineWalker* w = MakePath({{0, 0, 0}, {10, 0, 2}, {10, 10, 4}, {0, 10, 0}});
    w->speed = 0.7f;
    gDt = 0.1f;
    for (int frame = 0; frame < 40; frame++) {
        Mat4 m;
        GetSplineFrame(w, &m);
        const Vec3* right = m.Right();
        const Vec3* forward = m.Forward();
        const Vec3* up = m.Up();
        EXPECT_NEAR(Vec3Length(right), 1.0f, 1e-5f) << frame;
        EXPECT_NEAR(Vec3Length(forward), 1.0f, 1e-5f) << frame;
        EXPECT_NEAR(Vec3Length(up), 1.0f, 1e-5f) << frame;
        EXPECT_NEAR(Vec3Dot(right, forward), 0.0f, 1e-5f) << frame;
        EXPECT_NEAR(Vec3Dot(up, forward), 0.0f, 1e-5f) << frame;
        EXPECT_GT(up->z, 0.0f) << frame;
        EXPECT_EQ(m.m[15], 1.0f);
        // Only the sum of m[3], m[7] and m[11] is checked to be zero.
        EXPECT_EQ(m.m[3] + m.m[7] + m.m[11], 0.0f);
    }
}

TEST_F(Spline, TwoPointPathIsAStraightLineWithTangentsFromInsideTheEnds)
{
    SplineWalker* w = MakePath({{1, 2, 3}, {1, 12, 3}});
    const SplinePoint* pts = w->path->points;
    // On a two-point path both handles sit on the points, so the cubic is a straight line whose
    // derivative is zero at both ends.
    ExpectVec3(pts[0].outHandle, 1, 2, 3, 0);
    ExpectVec3(pts[1].inHandle, 1, 12, 3, 0);

    SplineEval e;
    const int idx[4] = {0, 1, 0, 0};
    EvaluateSpline(w->path, kSplinePosition | kSplineFirstDerivative, 0.5f, idx, &e);
    // The midpoint of (1, 2, 3) and (1, 12, 3) is (1, 7, 3).
    ExpectVec3(e.position, 1, 7, 3);
    EvaluateSpline(w->path, kSplineFirstDerivative, 0.0f, idx, &e);
    ExpectVec3(e.firstDerivative, 0, 0, 0, 0);

    gDt = 0.1f;
    w->speed = 0.5f;
    Mat4 m;
    GetSplineFrame(w, &m); // at t 0: tangent taken at 0.001
    // The tiny derivative there carries float noise of the order of 1e-5.
    ExpectVec3(*m.Forward(), 0, 1, 0, 1e-4f);
    ExpectVec3(*m.Right(), 1, 0, 0, 1e-4f);
    ExpectVec3(*m.Up(), 0, 0, 1, 1e-4f);
    ExpectVec3(*m.Position(), 1, 2, 3);
    // t = 5 is clamped to 1, and atEnd is set.
    w->t = 5.0f; // past the end: at t 1, tangent taken at 0.999
    GetSplineFrame(w, &m);
    EXPECT_EQ(w->atEnd, 1);
    ExpectVec3(*m.Forward(), 0, 1, 0, 1e-4f);
    ExpectVec3(*m.Position(), 1, 12, 3);
}

TEST_F(Spline, VerticalTangentGivesADegenerateFrame)
{
    // The tangent is parallel to the +z up vector, so the right and up axes come out zero while
    // forward stays (0, 0, 1).
    SplineWalker* w = MakePath({{0, 0, 0}, {0, 0, 10}});
    Mat4 m;
    // gDt 0 keeps t at 0.5 during the frame call.
    gDt = 0.0f;
    w->t = 0.5f;
    GetSplineFrame(w, &m);
    ExpectVec3(*m.Forward(), 0, 0, 1);
    ExpectVec3(*m.Right(), 0, 0, 0, 0);
    ExpectVec3(*m.Up(), 0, 0, 0, 0);
}

TEST_F(Spline, FrameAheadLeavesTheWalkerAlone)
{
    SplineWalker* w = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    w->t = 0.95f;
    w->atStart = 0;
    w->speed = 2.0f;
    SplineWalker before = *w;
    Mat4 ahead, direct;
    // A lookahead of 0.1 in t from 0.95 lands at 0.05 in the next segment. It is not scaled by the
    // speed of 2, and the walker itself is left unchanged.
    GetSplineFrameAhead(w, &ahead, 0.1f);
    EXPECT_EQ(w->t, before.t);
    EXPECT_EQ(w->idx[0], before.idx[0]);
    EXPECT_EQ(w->speed, 2.0f);

    // The next segment, from point 1 to point 2, where the lookahead frame should land.
    const int next[4] = {1, 2, 2, 2};
    GetSplineFrameAt(w->path, next, 0.05f, &direct);
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(ahead.m[i], direct.m[i], 1e-5f) << i;
}

TEST_F(Spline, PointQueries)
{
    SplineWalker* w = MakePath({{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    SplinePath* path = w->path;
    Vec3 p;
    GetSplinePointPosition(path, 2, &p);
    ExpectVec3(p, 4, 5, 6, 0);
    EXPECT_EQ(GetSplinePointId(path, 3), 3);
    // Ids start equal to the index. After point 3 takes id 1, a search from index 2 skips point 1
    // and finds point 3. A missing id gives -1.
    path->points[3].id = 1;
    EXPECT_EQ(FindSplinePointById(path, 0, 1), 1);
    EXPECT_EQ(FindSplinePointById(path, 2, 1), 3);
    EXPECT_EQ(FindSplinePointById(path, 0, 9), -1);

    // With history 0, the branch point for argument 1 is point idx[1] itself.
    w->idx[1] = 2;
    EXPECT_EQ(GetSplineBranchPoint(w, 1), 2);
    path->points[2].branchTable[3] = 77;
    w->history = 6; // 6 >> 1 = 3
    EXPECT_EQ(GetSplineBranchPoint(w, 1), 77);
    // Argument 4 yields -1, and so does history 40 with argument 0.
    EXPECT_EQ(GetSplineBranchPoint(w, 4), -1);
    w->history = 40;
    EXPECT_EQ(GetSplineBranchPoint(w, 0), -1);
}
