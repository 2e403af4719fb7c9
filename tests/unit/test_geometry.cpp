// Geometric queries: clamps, closest points, point-in-triangle tests, plane
// helpers, decomposition and the frame builders.
#include "geometry.h"

#include <cmath>
#include <gtest/gtest.h>

// Compares component by component within the tolerance; a tolerance of 0 asks for exact equality.
static void ExpectVec3(const Vec3& v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST(Geometry, SignedPowerClampAndFalloff)
{
    struct Case {
        float a;
        int n;
        float scale, limit, result;
    } cases[] = {
        {2, 3, 1, 100, 8}, {2, 3, 1, 5, 5},   {-2, 2, 1, 100, -4}, {2, 0, 3, 100, 6},
        {0, 2, 1, -5, 5},  {-3, 1, 2, 100, -6}, {0.5f, 2, 4, 100, 1}, {-2, -4, 1, 100, -2},
    };
    // Worked cases: 2 cubed times scale 1 is 8, cut to 5 by limit 5. The sign of a is kept, so -2
    // squared gives -4. Powers 0 and -4 act as power 1 (2 * 3 = 6, and -2 stays -2). 0.5 squared
    // times 4 is 1, and a zero base with limit -5 gives 5.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SignedPowerClamp(c.a, c.n, c.scale, c.limit), c.result) << c.a << " " << c.n;

    EXPECT_FLOAT_EQ(Falloff(1, 0.03f), 0.5f);
    EXPECT_FLOAT_EQ(Falloff(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(Falloff(1, 0), 1.0f);
}

TEST(Geometry, FourComponentAndInverseRotation)
{
    Mat4 m;
    Mat4FromEuler(&m, 30, 20, 10);
    Vec3 at = {1, 2, 3};
    Mat4SetColumn(&m, 3, &at);
    // Index 7 enters w as the factor of y, so w = 0.5 * -1 + 1 = 0.5, while x, y and z match the
    // three-component transform.
    m.m[7] = 0.5f;
    Vec3 p = {4, -1, 2};
    Vec4 out;
    Mat4TransformPoint4(&out, &p, &m);
    Vec3 moved;
    Mat4TransformPoint(&moved, &p, &m);
    ExpectVec3({out.x, out.y, out.z}, moved.x, moved.y, moved.z);
    EXPECT_FLOAT_EQ(out.w, 0.5f * -1 + 1);

    // The inverse rotation undoes the rotation of a rigid matrix.
    Vec3 turned;
    Mat4RotateVec3(&turned, &p, &m);
    Mat4InverseRotateVec3(&out, &turned, &m);
    ExpectVec3({out.x, out.y, out.z}, 4, -1, 2);
    // The inverse rotation writes w as 1 in the four-component output.
    EXPECT_EQ(out.w, 1.0f);
}

TEST(Geometry, DecomposeAndComposeRoundTrip)
{
    Mat4 m;
    Coord c = {{1, 2, 3}, 40, -15, 25};
    Mat4FromCoord(&m, &c);
    Mat4ScaleAxes(&m, 2, 0.5f, 3, &m);
    m.m[3] = 9; // row 3 of the source does not reach rot

    Vec3 pos, scale;
    Mat4 rot;
    // Filled with 7 so that any element Decompose leaves unwritten would stand out against the
    // pure rotation.
    for (float& v : rot.m)
        v = 7.0f;
    Mat4Decompose(&m, &pos, &rot, &scale);
    ExpectVec3(pos, 1, 2, 3, 0);
    ExpectVec3(scale, 2, 0.5f, 3);
    Mat4 pure;
    Mat4FromEuler(&pure, 40, -15, 25);
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(rot.m[i], pure.m[i], 1e-6f) << i;

    Mat4 back;
    Vec3 none = {0, 0, 0};
    Mat4Copy(&pure, &rot);
    Mat4SetColumn(&pure, 3, &pos);
    Mat4Compose(&back, &none, &pure, &scale);
    // Index 3 holds the 9 that Decompose dropped, so it alone is left out of the round trip.
    for (int i = 0; i < 16; i++) {
        if (i != 3) {
            EXPECT_NEAR(back.m[i], m.m[i], 1e-5f) << i;
        }
    }

    // Compose adds the offset before scaling the axes, and may work in place.
    Vec3 offset = {10, 0, -1}, twice = {2, 2, 2};
    Mat4 same = pure;
    // Output and input are the same matrix. Position (1, 2, 3) plus offset (10, 0, -1) gives (11,
    // 2, 2), and the first axis doubles.
    Mat4Compose(&same, &offset, &same, &twice);
    ExpectVec3(*same.Position(), 11, 2, 2, 0);
    EXPECT_FLOAT_EQ(same.m[0], 2 * pure.m[0]);
}

TEST(Geometry, PlaneHelpers)
{
    Plane tilted;
    Vec3 normal = {0, 3, 4}, point = {0, 0, 5};
    PlaneFromNormalPoint(&tilted, &normal, &point); // n = (0, 0.6, 0.8), d = 4
    Vec3 p = {2, 5, 1}, onPlane;
    PlaneProjectPoint(&tilted, &p, &onPlane);
    EXPECT_NEAR(Vec3Dot(&tilted.n, &onPlane), tilted.d, 1e-5f);
    // The projection leaves x alone because the normal has no x part.
    EXPECT_NEAR(onPlane.x, 2.0f, 1e-6f);
    // 4 minus n dot p, where n dot p = 0.6 * 5 + 0.8 * 1 = 3.8.
    EXPECT_FLOAT_EQ(PlaneOffset(&tilted, &p), 4 - (3 + 0.8f));
    // The point of the plane above (2, 5): 0.6*5 + 0.8 z = 4.
    EXPECT_FLOAT_EQ(PlaneHeightAt(&tilted, &p), 1.25f);
    // Projecting in place must give the same point exactly.
    PlaneProjectPoint(&tilted, &p, &p);
    ExpectVec3(p, onPlane.x, onPlane.y, onPlane.z, 0);
}

TEST(Geometry, ClosestPointOnSegment)
{
    Vec3 a = {0, 0, 0}, b = {10, 0, 0};
    struct Case {
        Vec3 p, expected;
    } cases[] = {
        {{5, 3, 0}, {5, 0, 0}}, {{-2, 1, 0}, {0, 0, 0}}, {{12, 1, 0}, {10, 0, 0}}, {{10, 5, 5}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 out;
        ClosestPointOnSegment(&c.p, &a, &b, &out);
        ExpectVec3(out, c.expected.x, c.expected.y, c.expected.z);
    }
    // The far point would clamp to the end (0.03, 0, 0), yet the result is exactly a, so a segment
    // this short is treated as its first end.
    Vec3 shortEnd = {0.03f, 0, 0}, far = {50, 50, 50}, out; // squared length 0.0009
    ClosestPointOnSegment(&far, &a, &shortEnd, &out);
    ExpectVec3(out, 0, 0, 0, 0);
}

struct TrianglePointCase {
    Vec3 p;
    int inside;
};

// Corners and edge points, such as (2, 0) and (2, 2) on the long edge, count as inside; (3, 3)
// lies just past that edge.
static const TrianglePointCase kTrianglePoints[] = {
    {{1, 1, 0}, 1}, {{2, 0, 0}, 1}, {{0, 0, 0}, 1}, {{4, 0, 0}, 1}, {{0, 4, 0}, 1}, {{2, 2, 0}, 1},
    {{0, 2, 0}, 1}, {{3, 3, 0}, 0}, {{-1, 1, 0}, 0}, {{5, 0, 0}, 0}, {{-1, 0, 0}, 0}, {{1, -1, 0}, 0},
};

TEST(Geometry, PointInTriangleEitherWinding)
{
    Vec3 a = {0, 0, 0}, b = {4, 0, 0}, c = {0, 4, 0};
    // swap 1 reverses the winding by exchanging b and c. The edge vectors follow the ordered
    // corners (c12 = p1 - a, c23 = p2 - p1, c31 = a - p2), and both windings must give the same
    // answers.
    for (int swap = 0; swap < 2; swap++) {
        const Vec3* p1 = swap ? &c : &b;
        const Vec3* p2 = swap ? &b : &c;
        Vec3 c12, c23, c31;
        Vec3Sub(&c12, p1, &a);
        Vec3Sub(&c23, p2, p1);
        Vec3Sub(&c31, &a, p2);
        for (const TrianglePointCase& t : kTrianglePoints)
            EXPECT_EQ(PointInTriangle(&t.p, &a, p1, p2, &c12, &c23, &c31), t.inside)
                << t.p.x << "," << t.p.y << " swap " << swap;
    }

    // A triangle standing in the x-z plane.
    Vec3 u = {0, 1, 0}, v = {4, 1, 0}, w = {0, 1, 4}, c12, c23, c31;
    Vec3Sub(&c12, &v, &u);
    Vec3Sub(&c23, &w, &v);
    Vec3Sub(&c31, &u, &w);
    Vec3 in = {1, 1, 1}, out = {3, 1, 3};
    EXPECT_EQ(PointInTriangle(&in, &u, &v, &w, &c12, &c23, &c31), 1);
    EXPECT_EQ(PointInTriangle(&out, &u, &v, &w, &c12, &c23, &c31), 0);

    // Collinear corners make no triangle.
    Vec3 l0 = {0, 0, 0}, l1 = {2, 0, 0}, l2 = {4, 0, 0}, onLine = {1, 0, 0};
    Vec3Sub(&c12, &l1, &l0);
    Vec3Sub(&c23, &l2, &l1);
    Vec3Sub(&c31, &l0, &l2);
    // (1, 0, 0) lies between l0 and l1 and still gives 0.
    EXPECT_EQ(PointInTriangle(&onLine, &l0, &l1, &l2, &c12, &c23, &c31), 0);
}

TEST(Geometry, ClosestPointOnTriangle)
{
    Vec3 a = {0, 0, 0}, b = {4, 0, 0}, c = {0, 4, 0};
    struct Case {
        Vec3 p;
        float limit, result;
        Vec3 out, normal;
    } cases[] = {
        {{1, 1, 3}, 0, 9, {1, 1, 0}, {0, 0, 1}},
        {{1, 1, -3}, 0, 9, {1, 1, 0}, {0, 0, -1}},
        {{1, 1, 3}, 10, 9, {1, 1, 0}, {0, 0, 1}},
        {{1, 1, 3}, -1, 9, {1, 1, 0}, {0, 0, 1}},
        {{6, -2, 1}, 0, 9, {4, 0, 0}, {0, 0, 1}},
        {{5, 5, 0}, 0, 18, {2, 2, 0}, {0, 0, 1}},
        {{-1, 2, 2}, 0, 5, {0, 2, 0}, {0, 0, 1}}, // nearest on edge c-a
    };
    // Results are squared distances. (1, 1, 3) to (1, 1, 0) gives 9; (6, -2, 1) to corner b gives
    // 4 + 4 + 1 = 9; (5, 5, 0) to (2, 2, 0) on the long edge gives 18. Limits 0 and -1 accept any
    // distance, and 10 accepts 9. The normal is flipped to -z for the point below.
    for (const Case& t : cases) {
        Vec3 out, normal;
        EXPECT_FLOAT_EQ(ClosestPointOnTriangle(&t.p, &a, &b, &c, t.limit, &out, &normal), t.result)
            << t.p.x << "," << t.p.y << "," << t.p.z;
        ExpectVec3(out, t.out.x, t.out.y, t.out.z);
        ExpectVec3(normal, t.normal.x, t.normal.y, t.normal.z);
    }

    // Beyond the limit: -1, the projection in out, normal untouched.
    Vec3 p = {1, 1, 3}, out, normal = {7, 7, 7};
    // A limit of 5 refuses the squared distance 9 although the plain distance 3 is below it, so
    // the limit is weighed against the squared distance.
    EXPECT_EQ(ClosestPointOnTriangle(&p, &a, &b, &c, 5, &out, &normal), -1.0f);
    ExpectVec3(out, 1, 1, 0);
    ExpectVec3(normal, 7, 7, 7, 0);
}

TEST(Geometry, PointInTriangleAndQuad2D)
{
    Vec3 a = {0, 0, 0}, b = {4, 0, 0}, c = {0, 4, 0};
    for (int swap = 0; swap < 2; swap++) {
        for (const TrianglePointCase& t : kTrianglePoints) {
            // Setting z to 9 must not change the answer, and swap 1 passes the corners in the
            // other winding.
            Vec3 lifted = {t.p.x, t.p.y, 9}; // z is ignored
            int expected = t.inside;
            EXPECT_EQ(swap ? PointInTriangle2D(&lifted, &a, &c, &b) : PointInTriangle2D(&lifted, &a, &b, &c),
                      expected)
                << t.p.x << "," << t.p.y << " swap " << swap;
        }
    }
    // Collinear corners: every point on their line counts as inside, others not.
    Vec3 l0 = {0, 0, 0}, l1 = {2, 0, 0}, l2 = {4, 0, 0};
    Vec3 onLine = {7, 0, 0}, offLine = {1, 1, 0};
    // (7, 0) lies past both end corners yet still counts as inside.
    EXPECT_EQ(PointInTriangle2D(&onLine, &l0, &l1, &l2), 1);
    EXPECT_EQ(PointInTriangle2D(&offLine, &l0, &l1, &l2), 0);

    Vec3 q0 = {0, 0, 0}, q1 = {4, 0, 0}, q2 = {4, 4, 0}, q3 = {0, 4, 0};
    struct QuadCase {
        float x, y;
        int inside;
    } quad[] = {{1, 3, 1}, {3, 1, 1}, {3, 3, 1}, {1, 1, 1}, {2, 2, 1}, {5, 5, 0}, {-0.5f, 2, 0}, {4, 4, 1}};
    // Points sit on each side of both diagonals; the corner (4, 4) counts as inside, and (-0.5,
    // 2), just left of the square, does not.
    for (const QuadCase& q : quad) {
        Vec3 p = {q.x, q.y, -3};
        EXPECT_EQ(PointInQuad2D(&p, &q0, &q1, &q2, &q3), q.inside) << q.x << "," << q.y;
    }

    Vec2 u = {2, 3}, v = {5, 7};
    // u.x * v.y - u.y * v.x = 14 - 15 = -1.
    EXPECT_FLOAT_EQ(Cross2D(&u, &v), 2 * 7 - 3 * 5);
}

TEST(Geometry, FrameAlongAndFacing)
{
    Mat4 m;
    // Filled with 5 so that any element the builder leaves unwritten stays visible.
    for (float& v : m.m)
        v = 5.0f;
    Vec3 pos = {1, 2, 3}, dir = {0.6f, 0.8f, 0};
    // Distance 2 along dir from pos gives (1 + 1.2, 2 + 1.6, 3) = (2.2, 3.6, 3). Right is dir
    // turned a quarter about z, (-0.8, 0.6, 0), and up comes out as (0, 0, -1).
    Mat4FrameAlong(&m, &pos, &dir, 2);
    ExpectVec3(*m.Right(), -0.8f, 0.6f, 0);
    ExpectVec3(*m.Forward(), 0.6f, 0.8f, 0);
    ExpectVec3(*m.Up(), 0, 0, -1);
    ExpectVec3(*m.Position(), 2.2f, 3.6f, 3);
    EXPECT_EQ(m.m[15], 1.0f);
    EXPECT_EQ(m.m[3] + m.m[7] + m.m[11], 15.0f); // row 3 above the corner is not written

    Vec3 upward = {0, 0, 1};
    // A direction straight up along z still gets a full frame: right is (0, -1, 0) and up is (-1,
    // 0, 0).
    Mat4FrameAlong(&m, &pos, &upward, 0);
    ExpectVec3(*m.Right(), 0, -1, 0);
    ExpectVec3(*m.Up(), -1, 0, 0);

    Vec3 up = {0, 0, 1};
    // Forward points against dir, (-0.6, -0.8, 0), right takes the given up (0, 0, 1), and the
    // position moves along dir as in Mat4FrameAlong.
    Mat4FrameFacing(&m, &pos, &dir, &up, 2);
    ExpectVec3(*m.Right(), 0, 0, 1);
    ExpectVec3(*m.Forward(), -0.6f, -0.8f, 0);
    ExpectVec3(*m.Up(), 0.8f, -0.6f, 0);
    ExpectVec3(*m.Position(), 2.2f, 3.6f, 3);

    // With dir parallel to up there is no sideways axis, so right and up come out as zero vectors.
    Mat4FrameFacing(&m, &pos, &upward, &upward, 1);
    ExpectVec3(*m.Right(), 0, 0, 0, 0);
    ExpectVec3(*m.Up(), 0, 0, 0, 0);
}

TEST(Geometry, LookAtFrame)
{
    struct Case {
        Vec3 from, to;
        float roll, heading, pitch;
    } cases[] = {
        {{1, 2, 3}, {11, 2, 3}, 0, -90, 0},
        {{1, 2, 3}, {-9, 2, 3}, 0, 90, 0},
        {{1, 2, 3}, {1, 12, 3}, 0, 0, 0},
        {{1, 2, 3}, {1, 2, 13}, 5, 0, 90},
        {{0, 0, 0}, {0, -1, 0}, 0, 180, 0},
        {{0, 0, 0}, {3, 4, 5}, 0, -36.8134f, 45.0037f},
    };
    // Heading is in degrees from +y: +x gives -90, -x gives 90 and -y gives 180. A target straight
    // up gives pitch 90, the roll argument is stored as given, and pos takes from.
    for (const Case& c : cases) {
        Mat4 m;
        Coord coord = {};
        MakeLookAtFrame(&c.from, &c.to, &m, &coord, c.roll);
        EXPECT_NEAR(coord.heading, c.heading, 1e-4f) << c.to.x << "," << c.to.y << "," << c.to.z;
        EXPECT_NEAR(coord.pitch, c.pitch, 1e-4f) << c.to.x << "," << c.to.y << "," << c.to.z;
        EXPECT_EQ(coord.roll, c.roll);
        ExpectVec3(coord.pos, c.from.x, c.from.y, c.from.z, 0);
        ExpectVec3(*m.Position(), c.from.x, c.from.y, c.from.z, 0);
        // Forward points at the target within the angle series' error.
        Vec3 toward;
        Vec3Sub(&toward, &c.to, &c.from);
        Vec3Normalize(&toward);
        EXPECT_GT(Vec3Dot(m.Forward(), &toward), 0.9999f);
    }

    Vec3 from = {1, 2, 3}, near = {1.00005f, 2, 3};
    Mat4 m;
    Coord coord = {{0, 0, 0}, 11, 22, 33};
    // A target 0.00005 away gives a plain translation to from. Heading, pitch and roll keep their
    // old values (roll stays 33, not 5), while pos still takes from.
    MakeLookAtFrame(&from, &near, &m, &coord, 5);
    Mat4 plain;
    Mat4Translation(&plain, 1, 2, 3);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m.m[i], plain.m[i]) << i;
    EXPECT_EQ(coord.heading, 11.0f);
    EXPECT_EQ(coord.pitch, 22.0f);
    EXPECT_EQ(coord.roll, 33.0f);
    ExpectVec3(coord.pos, 1, 2, 3, 0);
}
