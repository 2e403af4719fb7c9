// Matrix products and their order, the angle convention, inverses, rotation
// builders, placement round trips, planes and the LU solver.
#include "matrix.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

// Compares all 16 elements one by one, so a failure names the element; a tolerance of 0 demands
// exact equality.
static void ExpectMatNear(const Mat4& a, const Mat4& b, float tolerance, const char* what = "")
{
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << what << " element " << i;
}

// Bit-for-bit equality, stricter than ==, which for example tells -0 from +0. The tests use it to
// prove that aliased calls give exactly what separate outputs give.
static bool SameBits(const Mat4& a, const Mat4& b)
{
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// Column i sits at elements 4i to 4i+2 (column-major, as OpenGL stores it); element 4i+3 is not
// checked.
static void ExpectColumn(const Mat4& m, int i, float x, float y, float z, float tolerance = 1e-6f)
{
    EXPECT_NEAR(m.m[4 * i], x, tolerance) << "column " << i;
    EXPECT_NEAR(m.m[4 * i + 1], y, tolerance) << "column " << i;
    EXPECT_NEAR(m.m[4 * i + 2], z, tolerance) << "column " << i;
}

// A matrix with no zero entries and a non-trivial row 3, for aliasing tests.
static Mat4 Dense(float seed)
{
    Mat4 m;
    // The entries follow a quadratic in i; seed 0.5, for example, gives 0.5, 0.82 and 1.04 for i =
    // 0, 1 and 2.
    for (int i = 0; i < 16; i++)
        m.m[i] = seed + 0.37f * i - 0.05f * i * i;
    return m;
}

TEST(Matrix, ColumnsAreTheBodyAxesInOpenGLOrder)
{
    Mat4 m;
    Mat4Identity(&m);
    m.m[3] = 7.0f;
    Vec3 v = {1, 2, 3};
    Mat4SetColumn(&m, 0, &v);
    EXPECT_EQ(m.m[0], 1.0f);
    EXPECT_EQ(m.m[2], 3.0f);
    EXPECT_EQ(m.m[3], 7.0f); // element 4i+3 untouched
    // Elements 12 to 14 hold the translation, and Position() reads them as column 3.
    Mat4Translation(&m, 4, 5, 6);
    EXPECT_EQ(m.m[12], 4.0f);
    EXPECT_EQ(m.m[14], 6.0f);
    EXPECT_EQ(m.Position()->y, 5.0f);
    // Forward() is column 1 and returns a pointer into the matrix, so writing through it changes
    // m[4].
    m.Forward()->x = 9.0f;
    EXPECT_EQ(m.m[4], 9.0f);
    // Up() is column 2 and Right() is column 0; both point into m itself.
    EXPECT_EQ(m.Up(), m.Column(2));
    EXPECT_EQ(&m.Right()->x, &m.m[0]);
    Vec3 got;
    Mat4GetColumn(&m, 3, &got);
    EXPECT_EQ(Vec3Equal(&got, m.Position()), 1);

    Mat4 s;
    Mat4Scaling(&s, 2, 3, 4);
    // Scaling puts the factors on the diagonal, with 1 at m[15] and zero everywhere else.
    const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(s.m, expected, sizeof expected), 0);
}

TEST(Matrix, MultiplyAppliesTheFirstArgumentFirst)
{
    Mat4 move, turn, out;
    Mat4Translation(&move, 1, 0, 0);
    Mat4FromEuler(&turn, 90, 0, 0);
    Mat4Multiply(&out, &move, &turn); // move, then turn: (1, 0, 0) goes to (0, 1, 0)
    // In float, cos 90 degrees is about -4.4e-8, not 0, so the x of the result is checked against
    // that value.
    EXPECT_NEAR(out.m[12], -4.4e-8f, 1e-8f);
    EXPECT_NEAR(out.m[13], 1.0f, 1e-7f);
    EXPECT_EQ(out.m[14], 0.0f);

    // The output may alias either input, and the result must match the separate output bit for
    // bit.
    Mat4 a = move, b = turn;
    Mat4Multiply(&a, &a, &turn);
    EXPECT_TRUE(SameBits(a, out)) << "out = a";
    Mat4Multiply(&b, &move, &b);
    EXPECT_TRUE(SameBits(b, out)) << "out = b";

    // Squaring in place, with all three pointers the same.
    Mat4 square, self = Dense(0.5f);
    Mat4Multiply(&square, &self, &self);
    Mat4Multiply(&self, &self, &self);
    EXPECT_TRUE(SameBits(self, square)) << "out = a = b";
}

TEST(Matrix, LocalAndGlobalProducts)
{
    Mat4 m = Dense(1.0f), other = Dense(-2.0f), expected;
    Mat4Multiply(&expected, &other, &m); // m . other
    Mat4 local = m;
    // Tolerance 0: the local product must equal the plain product with other applied first.
    Mat4MultiplyLocal(&local, &other);
    ExpectMatNear(local, expected, 0, "local");

    Mat4Multiply(&expected, &m, &other); // other . m
    Mat4 global = m;
    Mat4MultiplyGlobal(&global, &other);
    ExpectMatNear(global, expected, 0, "global");
}

TEST(Matrix, VectorTransformsMayWorkInPlace)
{
    Mat4 m;
    Coord c = {{1, 2, 3}, 30, 20, 10};
    Mat4FromCoord(&m, &c);
    m.m[3] = 0.5f; // row 3 is ignored by the point transform, used by the Vec4 one

    Vec3 p = {4, -5, 6}, rotated, moved;
    Mat4RotateVec3(&rotated, &p, &m);
    Mat4TransformPoint(&moved, &p, &m);
    // The point transform minus the rotation leaves the coord's translation (1, 2, 3), and the
    // rotation keeps the length.
    EXPECT_NEAR(moved.x - rotated.x, 1.0f, 1e-5f);
    EXPECT_NEAR(moved.y - rotated.y, 2.0f, 1e-5f);
    EXPECT_NEAR(moved.z - rotated.z, 3.0f, 1e-5f);
    EXPECT_NEAR(Vec3Length(&rotated), Vec3Length(&p), 1e-5f);

    Vec3 q = p;
    // In place must give exactly the separate result.
    Mat4RotateVec3(&q, &q, &m);
    EXPECT_EQ(Vec3Equal(&q, &rotated), 1);
    q = p;
    Mat4TransformPoint(&q, &q, &m);
    EXPECT_EQ(Vec3Equal(&q, &moved), 1);

    Vec4 v = {4, -5, 6, 2}, full;
    Mat4TransformVec4(&full, &v, &m);
    // With row 3 now (0.5, 0, 0, 1), w = 0.5 * 4 + 1 * 2 = 4, and the translation enters x scaled
    // by the input w of 2.
    EXPECT_NEAR(full.w, 0.5f * 4 + 2, 1e-6f);
    EXPECT_NEAR(full.x, rotated.x + 2 * 1, 1e-5f);
    Mat4TransformVec4(&v, &v, &m);
    EXPECT_TRUE(v.x == full.x && v.y == full.y && v.z == full.z && v.w == full.w);
}

TEST(Matrix, EulerConvention)
{
    // The float cosine of 90 degrees, used in the expected columns where an exact 0 would
    // otherwise be.
    const float kCos90 = -4.4e-8f;
    struct Case {
        float heading, pitch, roll;
        int column;
        Vec3 expected;
    } cases[] = {
        {90, 0, 0, 1, {-1, kCos90, 0}},  // heading 90 faces -x
        {0, 90, 0, 1, {0, kCos90, 1}},   // pitch lifts forward towards +z
        {0, 0, 90, 0, {kCos90, 0, -1}},  // roll turns right towards -z
        {0, 0, 90, 2, {1, 0, kCos90}},
        {0, 0, 0, 3, {0, 0, 0}},
    };
    // Each case checks one column to within 1e-8, and checks that row 3 stays (0, 0, 0, 1); the
    // column-3 case shows there is no translation.
    for (const Case& c : cases) {
        Mat4 m;
        Mat4FromEuler(&m, c.heading, c.pitch, c.roll);
        ExpectColumn(m, c.column, c.expected.x, c.expected.y, c.expected.z, 1e-8f);
        EXPECT_EQ(m.m[15], 1.0f);
        EXPECT_EQ(m.m[3] + m.m[7] + m.m[11], 0.0f);
    }

    // The rotation is Rz(heading).Rx(pitch).Ry(roll): roll first.
    Mat4 rz, rx, ry, partial, composed, direct;
    Mat4AxisRotation(&rz, 30, 0, 0, 1);
    Mat4AxisRotation(&rx, 20, 1, 0, 0);
    Mat4AxisRotation(&ry, 10, 0, 1, 0);
    Mat4Multiply(&partial, &ry, &rx);
    Mat4Multiply(&composed, &partial, &rz);
    Mat4FromEuler(&direct, 30, 20, 10);
    ExpectMatNear(direct, composed, 1e-6f, "euler");

    Mat3 m3;
    Mat3FromEuler(&m3, 30, 20, 10);
    // The 3 x 3 form must equal the upper-left block of the 4 x 4 exactly, read with stride 3
    // instead of 4.
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++)
            EXPECT_EQ(m3.m[3 * c + r], direct.m[4 * c + r]);

    // SetEulerRotation leaves translation and row 3 alone.
    Mat4 kept = Dense(3.0f);
    Mat4SetEulerRotation(&kept, 30, 20, 10);
    Mat4 reference = Dense(3.0f);
    // Dense gives every element a known value, so any write to these indices would show.
    for (int i : {3, 7, 11, 12, 13, 14, 15})
        EXPECT_EQ(kept.m[i], reference.m[i]) << i;
    // The rotation part still equals a fresh FromEuler.
    EXPECT_EQ(kept.m[5], direct.m[5]);
}

TEST(Matrix, AxisRotationNearTheVerticalAndOffUnitAxes)
{
    Mat4 aboutZ, aboutMinusZ, m;
    Mat4AxisRotation(&aboutZ, 25, 0, 0, 1);
    Mat4AxisRotation(&aboutMinusZ, -25, 0, 0, 1);
    // Column 0 of a 25-degree turn about +z is (cos 25, sin 25, 0).
    ExpectColumn(aboutZ, 0, std::cos(25 * M_PI / 180), std::sin(25 * M_PI / 180), 0);

    struct Case {
        float x, y, z;
        const Mat4* exact; // null when the general formula must be used
    } cases[] = {
        {0, 0.04f, 0.9992f, &aboutZ},
        {0, 0.0447f, 0.999f, &aboutZ},
        {0, 0, -1, &aboutMinusZ},
        {0, -0.0447f, -0.999f, &aboutMinusZ},
        {0, 0.0632f, 0.998f, nullptr},
    };
    for (const Case& c : cases) {
        Mat4AxisRotation(&m, 25, c.x, c.y, c.z);
        if (c.exact)
            EXPECT_TRUE(SameBits(m, *c.exact)) << c.y << ", " << c.z;
        else
            EXPECT_FALSE(SameBits(m, aboutZ)) << c.y << ", " << c.z;
    }

    // Pins the diagonal for a non-unit axis to fixed values; the z entry differs from x and y.
    Mat4AxisRotation(&m, 40, 0.5f, 0.5f, 0.5f);
    EXPECT_NEAR(m.m[0], 0.82453f, 1e-5f);
    EXPECT_NEAR(m.m[5], 0.82453f, 1e-5f);
    EXPECT_NEAR(m.m[10], 0.88302f, 1e-5f);

    // For a unit axis it is the right-handed rotation (Rodrigues).
    float x = 0.48f, y = -0.6f, z = 0.64f, deg = 70;
    Mat4AxisRotation(&m, deg, x, y, z);
    // The Rodrigues terms are computed in double, and expected is laid out column by column to
    // match m's storage.
    double s = std::sin(deg * M_PI / 180), c = std::cos(deg * M_PI / 180), t = 1 - c;
    const double expected[9] = {t * x * x + c,     t * x * y + s * z, t * x * z - s * y,
                                t * x * y - s * z, t * y * y + c,     t * y * z + s * x,
                                t * x * z + s * y, t * y * z - s * x, t * z * z + c};
    for (int col = 0; col < 3; col++)
        for (int r = 0; r < 3; r++)
            EXPECT_NEAR(m.m[4 * col + r], expected[3 * col + r], 1e-6) << col << "," << r;
    // The result has no translation and row 3 stays (0, 0, 0, 1).
    EXPECT_EQ(m.m[12] + m.m[13] + m.m[14] + m.m[3] + m.m[7] + m.m[11], 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
}

TEST(Matrix, RotateLocalTurnsAboutTheBodysOwnAxis)
{
    // A body pitched up 90 degrees: its own z axis is world -y.
    Mat4 body, local, global, r;
    // Pitch 90 turns the body's up axis onto world -y; the position is then set to x = 5.
    Mat4FromEuler(&body, 0, 90, 0);
    Mat4Translation(&r, 0, 0, 0);
    body.m[12] = 5;
    Mat4RotateLocal(&local, 90, 0, 0, 1, &body);
    // Turning about its own up leaves its up axis where it was ...
    ExpectColumn(local, 2, body.m[8], body.m[9], body.m[10], 1e-6f);
    ExpectColumn(local, 3, 5, 0, 0);
    // ... while turning about the world z moves the position too.
    Mat4RotateGlobal(&global, &body, 90, 0, 0, 1);
    // A 90-degree turn about world z sends the position (5, 0, 0) to (0, 5, 0).
    ExpectColumn(global, 3, 0, 5, 0, 1e-6f);

    Mat4 same = body;
    // Both helpers accept an output that aliases the body and give identical bits.
    Mat4RotateLocal(&same, 90, 0, 0, 1, &same);
    EXPECT_TRUE(SameBits(same, local));
    same = body;
    Mat4RotateGlobal(&same, &same, 90, 0, 0, 1);
    EXPECT_TRUE(SameBits(same, global));
}

TEST(Matrix, ScaleAndTranslateHelpersMayWorkInPlace)
{
    const Mat4 m = Dense(0.25f);
    Mat4 axes, rows, moved, s, t, expected;

    // ScaleAxes multiplies m's columns 0, 1 and 2 by 2, 3 and 4, which is the product with S
    // applied first.
    Mat4ScaleAxes(&axes, 2, 3, 4, &m);
    Mat4Scaling(&s, 2, 3, 4);
    Mat4Multiply(&expected, &s, &m); // m . S
    ExpectMatNear(axes, expected, 1e-6f, "axes");

    // ScaleRows scales rows 0 to 2 instead, which is the product with S applied last.
    Mat4ScaleRows(&rows, &m, 2, 3, 4);
    Mat4Multiply(&expected, &m, &s); // S . m
    ExpectMatNear(rows, expected, 1e-6f, "rows");

    // The position moves by (1, -2, 3) along m's own axes; the larger values need tolerance 1e-5.
    Mat4TranslateLocal(&moved, 1, -2, 3, &m);
    Mat4Translation(&t, 1, -2, 3);
    Mat4Multiply(&expected, &t, &m); // m . T
    ExpectMatNear(moved, expected, 1e-5f, "translate");

    Mat4 inPlace = m;
    Mat4ScaleAxes(&inPlace, 2, 3, 4, &inPlace);
    EXPECT_TRUE(SameBits(inPlace, axes));
    inPlace = m;
    Mat4ScaleRows(&inPlace, &inPlace, 2, 3, 4);
    EXPECT_TRUE(SameBits(inPlace, rows));
    inPlace = m;
    Mat4TranslateLocal(&inPlace, 1, -2, 3, &inPlace);
    EXPECT_TRUE(SameBits(inPlace, moved));
}

TEST(Matrix, InversesUndoTheirMatrix)
{
    Mat4 m, inverse, product, identity;
    Mat4Identity(&identity);
    Coord c = {{1, 2, 3}, 30, 20, 10};
    Mat4FromCoord(&m, &c);
    // After scaling by 2, 3 and 0.5, the axes are orthogonal but no longer unit length, and
    // InverseOrthogonal must still undo the matrix.
    Mat4ScaleAxes(&m, 2, 3, 0.5f, &m);

    Mat4InverseOrthogonal(&inverse, &m);
    Mat4Multiply(&product, &m, &inverse);
    ExpectMatNear(product, identity, 2e-6f, "inverse after m");
    Mat4Multiply(&product, &inverse, &m);
    ExpectMatNear(product, identity, 2e-6f, "m after inverse");

    // Row 3 is ignored by InverseOrthogonal: arbitrary values there, and m[15] = 0, give the same
    // bits.
    Mat4 garbage = m, fromGarbage;
    garbage.m[3] = 5;
    garbage.m[7] = -3;
    garbage.m[11] = 8;
    garbage.m[15] = 0;
    Mat4InverseOrthogonal(&fromGarbage, &garbage);
    EXPECT_TRUE(SameBits(fromGarbage, inverse));

    Mat4 rigid;
    Mat4FromCoord(&rigid, &c);
    // For a rotation plus a translation, the rigid and orthogonal inverses agree to within 1e-6.
    Mat4InverseRigid(&inverse, &rigid);
    Mat4Multiply(&product, &rigid, &inverse);
    ExpectMatNear(product, identity, 2e-6f, "rigid");
    Mat4 orthogonal;
    Mat4InverseOrthogonal(&orthogonal, &rigid);
    ExpectMatNear(orthogonal, inverse, 1e-6f, "rigid vs orthogonal");
}

TEST(Matrix, CoordRoundTrips)
{
    struct Case {
        Coord in;
        float heading, pitch, roll, tolerance;
    } cases[] = {
        {{{1, 2, 3}, 10, 90, 0}, 0, 90, 10, 1e-3f},
        {{{1, 2, 3}, 10, -90, 0}, 0, -90, -10, 1e-3f},
        {{{0, 0, 0}, 30, 20, 10}, 30.0011f, 20.0001f, 10.0f, 1e-4f},
        {{{0, 0, 0}, 0, 0, 0}, 0, 0, 0, 0},
        {{{0, 0, 0}, -120, 35, -150}, -120, 35, -150, 0.01f},
        {{{0, 0, 0}, 170, -60, 100}, 170, -60, 100, 0.01f},
        // The float sine of 180 degrees is slightly negative: roll 180 reads back as -180.
        {{{0, 0, 0}, -90, 0, 180}, -90, 0, -180, 0.01f},
    };
    for (const Case& c : cases) {
        Mat4 m;
        Mat4FromCoord(&m, &c.in);
        // out is zeroed first, and the position must come back exactly.
        Coord out = {};
        Mat4ToCoord(&m, &out);
        EXPECT_EQ(Vec3Equal(&out.pos, &c.in.pos), 1);
        EXPECT_NEAR(out.heading, c.heading, c.tolerance) << c.in.heading << " " << c.in.pitch << " " << c.in.roll;
        EXPECT_NEAR(out.pitch, c.pitch, c.tolerance) << c.in.heading << " " << c.in.pitch << " " << c.in.roll;
        EXPECT_NEAR(out.roll, c.roll, c.tolerance) << c.in.heading << " " << c.in.pitch << " " << c.in.roll;
    }
}

TEST(Matrix, Planes)
{
    Vec3 p0 = {1, 0, 0}, p1 = {0, 1, 0}, p2 = {0, 0, 1};
    Plane plane;
    // Points on the three unit axes give the normal (1, 1, 1)/√3 ≈ 0.57735, and the same distance
    // d.
    PlaneFromPoints(&plane, &p0, &p1, &p2);
    EXPECT_NEAR(plane.n.x, 0.57735f, 1e-5f);
    EXPECT_NEAR(plane.n.y, 0.57735f, 1e-5f);
    EXPECT_NEAR(plane.n.z, 0.57735f, 1e-5f);
    EXPECT_NEAR(plane.d, 0.57735f, 1e-5f);

    Vec3 q0 = {1, 1, 1}, q1 = {2, 2, 2}, q2 = {4, 4, 4};
    // Collinear points give an all-zero plane.
    PlaneFromPoints(&plane, &q0, &q1, &q2);
    EXPECT_EQ(plane.n.x, 0.0f);
    EXPECT_EQ(plane.n.y, 0.0f);
    EXPECT_EQ(plane.n.z, 0.0f);
    EXPECT_EQ(plane.d, 0.0f);

    Vec3 normal = {0, 0, 2}, point = {5, 5, 3};
    // The normal (0, 0, 2) becomes (0, 0, 1), and d = n · point = 3.
    PlaneFromNormalPoint(&plane, &normal, &point);
    EXPECT_EQ(plane.n.z, 1.0f);
    EXPECT_EQ(plane.d, 3.0f);
    EXPECT_EQ(normal.z, 2.0f); // the caller's normal is not normalised in place
}

TEST(Matrix, LuDecomposeAndSolve)
{
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float lu[16];
    int index[4] = {-1, -1, -1, -1};
    // The identity needs no row swaps, so index comes back 0, 1, 2, 3.
    EXPECT_EQ(Mat4LuDecompose(lu, identity, index), 1);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(index[i], i);
    // index[3] is marked to show the 3 x 3 leaves it alone; 210 packs index 0, 1, 2 as decimal
    // digits.
    index[3] = -1;
    EXPECT_EQ(Mat3LuDecompose(lu, identity, index), 1);
    EXPECT_EQ(index[0] + index[1] * 10 + index[2] * 100, 210);
    EXPECT_EQ(index[3], -1);

    struct Singular {
        const char* name;
        float a[16];
    } singular[] = {
        {"zero row", {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 9, 1, 0, 0, 1}},
        {"equal rows", {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 2, 0, 1, 1}},
    };
    // Both matrices are singular in their upper-left 3 x 3 block as well (a zero row, and equal
    // rows 0 and 2), so both decompositions must return 0.
    for (const Singular& s : singular) {
        EXPECT_EQ(Mat4LuDecompose(lu, s.a, index), 0) << s.name;
        EXPECT_EQ(Mat3LuDecompose(lu, s.a, index), 0) << s.name;
    }

    // Solving reproduces x; the rows are read row by row.
    const float a[16] = {2, -1, 0, 3, 1, 4, -2, 0, 0, 5, 1, -1, 3, 0, 2, 1};
    const float x[4] = {1.5f, -2, 0.25f, 3};
    float b[4];
    for (int i = 0; i < 4; i++)
        b[i] = a[4 * i] * x[0] + a[4 * i + 1] * x[1] + a[4 * i + 2] * x[2] + a[4 * i + 3] * x[3];
    ASSERT_EQ(Mat4LuDecompose(lu, a, index), 1);
    // Solve overwrites b with the solution.
    Mat4LuSolve(lu, index, b);
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(b[i], x[i], 1e-5f) << i;

    // In place, and the 3 x 3 leaves the rest of lu as it was.
    float inPlace[16];
    std::memcpy(inPlace, a, sizeof inPlace);
    // Decompose may work in place; the 3 x 3 touches only elements 4i + j with i and j below 3.
    ASSERT_EQ(Mat3LuDecompose(inPlace, inPlace, index), 1);
    for (int i : {3, 7, 11, 12, 13, 14, 15})
        EXPECT_EQ(inPlace[i], a[i]) << i;
    float b3[3];
    for (int i = 0; i < 3; i++)
        b3[i] = a[4 * i] * x[0] + a[4 * i + 1] * x[1] + a[4 * i + 2] * x[2];
    Mat3LuSolve(inPlace, index, b3);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(b3[i], x[i], 1e-5f) << i;

    // A system whose first right-hand entries are zero (the forward pass skips them).
    float zeroLead[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; i++)
        zeroLead[i] = a[4 * i + 3]; // x = (0, 0, 0, 1)
    // The decomposition's result was already checked above, so it is not checked again here.
    Mat4LuDecompose(lu, a, index);
    Mat4LuSolve(lu, index, zeroLead);
    EXPECT_NEAR(zeroLead[3], 1.0f, 1e-6f);
    EXPECT_NEAR(zeroLead[0], 0.0f, 1e-6f);
}
