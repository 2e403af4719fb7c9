// Vector operations, normalising, aliasing and the angle series.
#include "vector.h"

#include <cmath>
#include <gtest/gtest.h>

// Compares each component separately within the tolerance, so a failure names the axis; the
// default 1e-6 suits results that should be exact up to rounding.
static void ExpectVec3(const Vec3& v, float x, float y, float z, float tolerance = 1e-6f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST(Vector, NormalizeDividesOnlyAboveTheThreshold)
{
    // Each case gives the input, the length Vec3Normalize must return, and the vector it must
    // leave behind. The second input has length sqrt(25e-10 + 9e-10 + 1e-10) ≈ 0.0000592, below
    // the 0.0001 threshold, so it comes back unchanged. The zero vector likewise returns 0 and
    // stays zero.
    struct Case {
        Vec3 in;
        float length;
        Vec3 out;
    } cases[] = {
        {{3, 0, 4}, 5.0f, {0.6f, 0, 0.8f}},
        {{0.00005f, 0.00003f, 0.00001f}, 0.0000592f, {0.00005f, 0.00003f, 0.00001f}},
        {{0, 0, 0}, 0.0f, {0, 0, 0}},
        {{0, -0.0001f, 0}, 0.0001f, {0, -1, 0}}, // exactly the threshold divides
    };
    for (const Case& c : cases) {
        Vec3 v = c.in;
        // The returned value is the length before any division, for divided and undivided vectors
        // alike.
        EXPECT_NEAR(Vec3Normalize(&v), c.length, 1e-7f);
        ExpectVec3(v, c.out.x, c.out.y, c.out.z);
    }
    // A tiny vector is left bit for bit as it was.
    Vec3 tiny = {0.00005f, 0.00003f, 0.00001f};
    Vec3 before = tiny;
    Vec3Normalize(&tiny);
    // Vec3Equal compares without tolerance, so this fails if the function rescales the vector by
    // even one rounding step.
    EXPECT_EQ(Vec3Equal(&tiny, &before), 1);

    // NaN: the length is NaN and the vector is not touched.
    Vec3 bad = {NAN, 1, 0};
    EXPECT_TRUE(std::isnan(Vec3Normalize(&bad)));
    // Only y is checked because x is NaN, and a NaN never compares equal.
    EXPECT_EQ(bad.y, 1.0f);

    Vec2 v2 = {0, -2};
    EXPECT_FLOAT_EQ(Vec2Normalize(&v2), 2.0f);
    EXPECT_FLOAT_EQ(v2.y, -1.0f);
    // The 2D version follows the same rule: a length of 0.00001 is below the threshold, so both
    // the vector and the returned length stay 0.00001.
    Vec2 small2 = {0.00001f, 0};
    EXPECT_FLOAT_EQ(Vec2Normalize(&small2), 0.00001f);
    EXPECT_FLOAT_EQ(small2.x, 0.00001f);
}

TEST(Vector, EqualHasNoTolerance)
{
    Vec3 a = {1, 2, 3};
    EXPECT_EQ(Vec3Equal(&a, &a), 1);
    for (int axis = 0; axis < 3; axis++) {
        Vec3 b = a;
        // Picks one component in turn. nextafter toward 10 raises it by a single float step, since
        // 1, 2 and 3 all lie below 10, and even that difference must make the vectors unequal.
        float* component = axis == 0 ? &b.x : axis == 1 ? &b.y : &b.z;
        *component = std::nextafter(*component, 10.0f);
        EXPECT_EQ(Vec3Equal(&a, &b), 0) << axis;
    }
    Vec3 n = {NAN, 0, 0};
    // NaN never equals itself, so the comparison is by value and not by address: a vector holding
    // a NaN is unequal even to itself.
    EXPECT_EQ(Vec3Equal(&n, &n), 0);
}

TEST(Vector, ArgumentOrderOfTheScaledOperations)
{
    Vec3 a = {1, 2, 3};
    Vec3 b = {-1, 0, 2};
    Vec3 out;
    // Scale takes the factor before the vector: 2 × (1, 2, 3) = (2, 4, 6).
    Vec3Scale(&out, 2.0f, &a);
    ExpectVec3(out, 2, 4, 6);
    Vec3AddScaled(&out, &a, 3.0f, &b); // a + 3b
    // (1 − 3, 2 + 0, 3 + 6) = (−2, 2, 9).
    ExpectVec3(out, -2, 2, 9);
    Vec3Combine(&out, 2.0f, &a, -1.0f, &b); // 2a - b
    // (2 + 1, 4 − 0, 6 − 2) = (3, 4, 4).
    ExpectVec3(out, 3, 4, 4);
    Vec3Sub(&out, &a, &b);
    ExpectVec3(out, 2, 2, 1);
    Vec3Cross(&out, &a, &b); // (2*2 - 3*0, 3*-1 - 1*2, 1*0 - 2*-1)
    ExpectVec3(out, 4, -5, 2);
    // The dot product is −1 + 0 + 6 = 5. The difference a − b = (2, 2, 1) gives a squared distance
    // of 9 and a distance of 3.
    EXPECT_FLOAT_EQ(Vec3Dot(&a, &b), 5.0f);
    EXPECT_FLOAT_EQ(Vec3DistanceSq(&a, &b), 4 + 4 + 1);
    EXPECT_FLOAT_EQ(Vec3Distance(&a, &b), 3.0f);

    Vec2 p = {1, 1};
    Vec2 q = {4, 5};
    Vec2 o2;
    // p + 2q = (1 + 8, 1 + 10) = (9, 11). q − p = (3, 4) gives a squared distance of 25 and a
    // distance of 5, and |q| = sqrt(16 + 25).
    Vec2AddScaled(&o2, &p, 2.0f, &q);
    EXPECT_FLOAT_EQ(o2.x, 9.0f);
    EXPECT_FLOAT_EQ(o2.y, 11.0f);
    EXPECT_FLOAT_EQ(Vec2DistanceSq(&p, &q), 25.0f);
    EXPECT_FLOAT_EQ(Vec2Distance(&p, &q), 5.0f);
    EXPECT_FLOAT_EQ(Vec2Length(&q), std::sqrt(41.0f));

    Vec4 colour = {1, 0.5f, 0.25f, 0.8f};
    Vec4 faded;
    // The scale applies to all four components, so 0.8 × 0.5 gives 0.4.
    Vec4Scale(&faded, 0.5f, &colour);
    EXPECT_FLOAT_EQ(faded.w, 0.4f); // alpha is scaled too
}

// Every vector operation must give the same result when its output is one of
// its inputs.
TEST(Vector, OutputMayBeAnInput)
{
    const Vec3 a0 = {1, 2, 3};
    const Vec3 b0 = {-4, 0.5f, 2};
    struct Op {
        const char* name;
        bool readsB;
        void (*run)(Vec3* out, const Vec3* a, const Vec3* b);
    } ops[] = {
        {"add", true, [](Vec3* o, const Vec3* a, const Vec3* b) { Vec3Add(o, a, b); }},
        {"sub", true, [](Vec3* o, const Vec3* a, const Vec3* b) { Vec3Sub(o, a, b); }},
        {"cross", true, [](Vec3* o, const Vec3* a, const Vec3* b) { Vec3Cross(o, a, b); }},
        {"addscaled", true, [](Vec3* o, const Vec3* a, const Vec3* b) { Vec3AddScaled(o, a, 1.5f, b); }},
        {"combine", true, [](Vec3* o, const Vec3* a, const Vec3* b) { Vec3Combine(o, 2.0f, a, -3.0f, b); }},
        {"scale", false, [](Vec3* o, const Vec3* a, const Vec3*) { Vec3Scale(o, -2.0f, a); }},
        {"negate", false, [](Vec3* o, const Vec3* a, const Vec3*) { Vec3Negate(o, a); }},
        {"copy", false, [](Vec3* o, const Vec3* a, const Vec3*) { Vec3Copy(o, a); }},
    };
    for (const Op& op : ops) {
        // The reference result is written to an output distinct from both inputs.
        Vec3 expected;
        op.run(&expected, &a0, &b0);
        Vec3 a = a0, b = b0;
        // With the output aliased to the first input, the result must still match the reference.
        op.run(&a, &a, &b);
        EXPECT_EQ(Vec3Equal(&a, &expected), 1) << op.name << " out = a";
        // Unary operations never read b, so aliasing the output to b would test nothing.
        if (op.readsB) {
            // The previous run overwrote a, so it is restored before the output goes into b.
            a = a0;
            op.run(&b, &a, &b);
            EXPECT_EQ(Vec3Equal(&b, &expected), 1) << op.name << " out = b";
        }
        Vec3 same = a0;
        Vec3 both;
        // The reference is computed with both inputs being one vector and a separate output. The
        // next line is then compared against it, with output and both inputs all one object.
        op.run(&both, &a0, &a0);
        op.run(&same, &same, &same);
        EXPECT_EQ(Vec3Equal(&same, &both), 1) << op.name << " out = a = b";
    }

    Vec2 p = {1, 2}, q = {3, -1}, e;
    Vec2Add(&e, &p, &q);
    Vec2Add(&p, &p, &q);
    // These are exact comparisons, like Vec3Equal above, since aliasing must not change even the
    // rounding.
    EXPECT_TRUE(p.x == e.x && p.y == e.y);
    p = {1, 2};
    Vec2AddScaled(&e, &p, 2.0f, &q);
    Vec2AddScaled(&q, &p, 2.0f, &q);
    EXPECT_TRUE(q.x == e.x && q.y == e.y);
    Vec2Scale(&e, 3.0f, &p);
    Vec2Scale(&p, 3.0f, &p);
    EXPECT_TRUE(p.x == e.x && p.y == e.y);

    Vec4 c = {0.2f, 0.4f, 0.6f, 1.0f}, ce;
    Vec4Scale(&ce, 0.5f, &c);
    Vec4Scale(&c, 0.5f, &c);
    EXPECT_TRUE(c.x == ce.x && c.y == ce.y && c.z == ce.z && c.w == ce.w);
}

TEST(Angles, ArcTan2TakesYFirstAndUsesTheEnginesSeries)
{
    // Cases with tolerance 0 are exact axis results. The others carry the error of the engine's
    // series, e.g. 45.0943 for (1, 1). The pair {1, 2} and {2, 1} gives 26.56 and 63.44, which
    // holds only when y comes first. (0, 0) yields 90. The last case has y/x = 0.00005 and comes
    // out as exactly 0.
    struct Case {
        float y, x, degrees, tolerance;
    } cases[] = {
        {0, 0, 90, 0},           {0, -1, 180, 0},          {-1, 0, -90, 0},
        {1, 0, 90, 0},           {0, 1, 0, 0},             {1, 1, 45.0943f, 1e-4f},
        {-1, -1, -134.9057f, 1e-4f}, {1, 2, 26.5618f, 1e-4f}, {2, 1, 63.4382f, 1e-4f},
        {3, -4, 143.1866f, 1e-4f},
        // -0.0001 counts as zero, +0.0001 does not.
        {1, -0.0001f, 90, 0},    {-0.0001f, 1, 0, 0},      {0.0001f, 1, 0.00573f, 1e-5f},
        {-1, 0.0001f, -89.99427f, 1e-4f},
        // Below the series threshold the angle snaps to the axis.
        {0.00005f * 1000, 1000, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ArcTan2Deg(c.y, c.x), c.degrees, c.tolerance) << c.y << ", " << c.x;
}

TEST(Angles, ArcTan2StaysInItsRangeAndNearTheTrueAngle)
{
    // Covers the whole circle in one-degree steps. The sine and cosine are scaled by 3 so the
    // inputs are not of unit length.
    for (int i = -179; i <= 180; i++) {
        float s, c;
        SinCosDeg((float)i, &s, &c);
        float a = ArcTan2Deg(3.0f * s, 3.0f * c);
        EXPECT_GT(a, -180.0f);
        EXPECT_LE(a, 180.0f);
        float error = std::fabs(a - (float)i);
        // The error is measured around the circle, so 180 against −180 counts as 0. The bound
        // 0.0944 sits just above the 0.0943 deviation seen at 45 degrees.
        EXPECT_LE(std::fmin(error, 360.0f - error), 0.0944f) << i;
    }
}

TEST(Angles, ArcSinThresholdsAndFold)
{
    // Inputs at or beyond ±1 (0.9999995, 1.5, −7) give exactly ±90. 0.0005 gives 0.0286479, which
    // is 0.0005 radians in degrees. The neighbouring floats 0.7071067 and 0.70710677 land on
    // either side of 45 (44.9963 and 45.0037), and the negative input mirrors the positive one.
    struct Case {
        float x, degrees, tolerance;
    } cases[] = {
        {0.9999995f, 90, 0}, {1.5f, 90, 0},         {-1, -90, 0},          {-7, -90, 0},
        {0.0005f, 0.0286479f, 1e-6f},             {0.70710677f, 45.0037f, 1e-4f},
        {0.7071067f, 44.9963f, 1e-4f},            {-0.70710677f, -45.0037f, 1e-4f},
        {0.5f, 30.0011f, 1e-4f},                  {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ArcSinDeg(c.x), c.degrees, c.tolerance) << c.x;
    // The expected 59.9989 is 90 − 30.0011, the ArcSinDeg(0.5) value above, and 180 is 90 − (−90).
    EXPECT_NEAR(ArcCosDeg(0.5f), 59.9989f, 1e-4f);
    EXPECT_FLOAT_EQ(ArcCosDeg(-1.0f), 180.0f);
    // Checks 201 inputs from −1 to 1 in steps of 0.01, each within 0.004 degrees of the library
    // arcsine converted to degrees.
    for (int i = -100; i <= 100; i++) {
        float x = i / 100.0f;
        EXPECT_NEAR(ArcSinDeg(x), std::asin(x) * 180.0 / M_PI, 0.004) << x;
    }
}

TEST(Angles, SineCosineAndTangent)
{
    float s, c;
    SinCosDeg(30.0f, &s, &c);
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.8660254f);
    SinCosDeg(90.0f, &s, &c);
    EXPECT_EQ(s, 1.0f);
    EXPECT_NEAR(c, -4.37e-8f, 0.01e-8f); // the float cosine of 90 degrees is not 0
    EXPECT_FLOAT_EQ(TanDeg(45.0f), 1.0f);
    // The tangent at 90 degrees is finite: a sine of 1 over the float cosine of −4.37e-8 gives
    // about −2.29e7.
    EXPECT_NEAR(TanDeg(90.0f) / -2.29e7f, 1.0f, 0.01f);
    EXPECT_FALSE(std::isinf(TanDeg(90.0f)));
    // 180 degrees converts to exactly the float nearest to pi.
    EXPECT_EQ(DegToRad(180.0f), 3.1415927f);
}
