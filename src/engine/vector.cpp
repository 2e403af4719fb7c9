// Vector arithmetic and the degree-based trigonometry of the math library.
#include "vector.h"

#include <cmath>

// Component-wise arithmetic on two-, three- and four-float vectors, and degree-based trigonometry
// built on two angle conversions that share the file's pi. Lengths are summed and rooted in
// double, then rounded to float. Normalising divides only when the length reaches kNormalizeMin.
// The inverse sine and tangent are truncated odd-power series that first reduce their argument to
// a range where the series converges well, then map the result back to the true quadrant.
static const float kNormalizeMin = 0.0001f;

void Vec2Set(Vec2* v, float x, float y)
{
    v->x = x;
    v->y = y;
}

void Vec2Add(Vec2* out, const Vec2* a, const Vec2* b)
{
    out->x = a->x + b->x;
    out->y = a->y + b->y;
}

void Vec2Scale(Vec2* out, float s, const Vec2* a)
{
    out->x = s * a->x;
    out->y = s * a->y;
}

void Vec2AddScaled(Vec2* out, const Vec2* a, float s, const Vec2* b)
{
    out->x = a->x + s * b->x;
    out->y = a->y + s * b->y;
}

float Vec2Length(const Vec2* v)
{
    // Each square is formed in double, so components near the float maximum do not overflow before
    // the root.
    return (float)std::sqrt((double)v->x * v->x + (double)v->y * v->y);
}

float Vec2Normalize(Vec2* v)
{
    float length = Vec2Length(v);
    if (length >= kNormalizeMin) {
        v->x /= length;
        v->y /= length;
    }
    return length;
}

// Works wholly in float, unlike Vec2Distance, so the two can disagree slightly beyond squaring.
float Vec2DistanceSq(const Vec2* a, const Vec2* b)
{
    float dx = a->x - b->x;
    float dy = a->y - b->y;
    return dx * dx + dy * dy;
}

float Vec2Distance(const Vec2* a, const Vec2* b)
{
    // b - a rather than a - b; the length is the same either way.
    Vec2 d = {b->x - a->x, b->y - a->y};
    return Vec2Length(&d);
}

void Vec3Set(Vec3* v, float x, float y, float z)
{
    v->x = x;
    v->y = y;
    v->z = z;
}

void Vec3Copy(Vec3* dst, const Vec3* src)
{
    dst->x = src->x;
    dst->y = src->y;
    dst->z = src->z;
}

void Vec3Negate(Vec3* out, const Vec3* a)
{
    out->x = -a->x;
    out->y = -a->y;
    out->z = -a->z;
}

int Vec3Equal(const Vec3* a, const Vec3* b)
{
    return (a->x == b->x && a->y == b->y && a->z == b->z) ? 1 : 0;
}

void Vec3Add(Vec3* out, const Vec3* a, const Vec3* b)
{
    out->x = a->x + b->x;
    out->y = a->y + b->y;
    out->z = a->z + b->z;
}

void Vec3Sub(Vec3* out, const Vec3* a, const Vec3* b)
{
    out->x = a->x - b->x;
    out->y = a->y - b->y;
    out->z = a->z - b->z;
}

float Vec3Dot(const Vec3* a, const Vec3* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

float Vec3Length(const Vec3* v)
{
    return (float)std::sqrt((double)v->x * v->x + (double)v->y * v->y + (double)v->z * v->z);
}

float Vec3DistanceSq(const Vec3* a, const Vec3* b)
{
    float dx = a->x - b->x;
    float dy = a->y - b->y;
    float dz = a->z - b->z;
    return dx * dx + dy * dy + dz * dz;
}

float Vec3Distance(const Vec3* a, const Vec3* b)
{
    Vec3 d = {b->x - a->x, b->y - a->y, b->z - a->z};
    return Vec3Length(&d);
}

float Vec3Normalize(Vec3* v)
{
    float length = Vec3Length(v);
    if (length >= kNormalizeMin) { // false for NaN too: the vector stays as it was
        v->x /= length;
        v->y /= length;
        v->z /= length;
    }
    return length;
}

void Vec3Cross(Vec3* out, const Vec3* a, const Vec3* b)
{
    Vec3 r = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    *out = r;
}

void Vec3Scale(Vec3* out, float s, const Vec3* a)
{
    out->x = s * a->x;
    out->y = s * a->y;
    out->z = s * a->z;
}

void Vec3AddScaled(Vec3* out, const Vec3* a, float s, const Vec3* b)
{
    out->x = a->x + s * b->x;
    out->y = a->y + s * b->y;
    out->z = a->z + s * b->z;
}

void Vec3Combine(Vec3* out, float s, const Vec3* a, float t, const Vec3* b)
{
    out->x = s * a->x + t * b->x;
    out->y = s * a->y + t * b->y;
    out->z = s * a->z + t * b->z;
}

void Vec4Set(Vec4* v, float x, float y, float z, float w)
{
    v->x = x;
    v->y = y;
    v->z = z;
    v->w = w;
}

void Vec4Copy(Vec4* dst, const Vec4* src)
{
    dst->x = src->x;
    dst->y = src->y;
    dst->z = src->z;
    dst->w = src->w;
}

void Vec4Scale(Vec4* out, float s, const Vec4* a)
{
    out->x = s * a->x;
    out->y = s * a->y;
    out->z = s * a->z;
    out->w = s * a->w;
}

// ---------------------------------------------------------------------------
// Angles

static const double kPi = 3.1415927; // the game's own value of pi

float DegToRad(float degrees)
{
    return (float)((double)degrees * kPi / 180.0);
}

static float RadToDeg(float radians)
{
    return (float)((double)radians * 180.0 / kPi);
}

void SinCosDeg(float degrees, float* sine, float* cosine)
{
    // r holds the angle already rounded to float radians, so the double sine and cosine inherit
    // that rounding; that is why cos 90 is not exactly 0.
    double r = DegToRad(degrees);
    *sine = (float)std::sin(r);
    *cosine = (float)std::cos(r);
}

float TanDeg(float degrees)
{
    float s, c;
    SinCosDeg(degrees, &s, &c);
    return s / c;
}

float ArcSinDeg(float x)
{
    if (x > 0.999999f)
        return 90.0f;
    if (x < -0.999999f)
        return -90.0f;

    // Near +-1 the series converges slowly: fold to the complementary angle.
    bool folded = !(x > -0.70710677f && x < 0.70710677f);
    // Folding uses asin x = ±(90 - asin √(1 - x²)); e.g. x = 0.8 gives s = 0.6, about 36.87
    // degrees, and a result of 90 - 36.87 = 53.13.
    float s = x;
    if (folded) {
        s = (float)std::sqrt(1.0 - (double)x * x);
        if (x < 0.0f)
            s = -s;
    }

    float a = s;
    // Below 0.001 the cubic term is under about 2e-10, so s itself is used as the angle.
    if (!(s > -0.001f && s < 0.001f)) {
        float s2 = s * s;
        float p3 = s * s2;
        float p5 = p3 * s2;
        float p7 = p5 * s2;
        float p9 = p7 * s2;
        // Odd powers up to the ninth; after folding |s| is at most about 0.7071.
        a = s + 0.16666667f * p3 + 0.075f * p5 + 0.04464286f * p7 + 0.047446f * p9;
    }

    float d = RadToDeg(a);
    if (!folded)
        return d;
    // For x = -0.8, s = -0.6 and d ≈ -36.87, so -90 - d = -53.13.
    return x < 0.0f ? -90.0f - d : 90.0f - d;
}

float ArcCosDeg(float x)
{
    return 90.0f - ArcSinDeg(x);
}

static bool CountsAsZero(float v)
{
    // Half-open: -0.0001 counts as zero, +0.0001 does not.
    return v >= -0.0001f && v < 0.0001f;
}

float ArcTan2Deg(float y, float x)
{
    float b;
    // x is tested first, so (0, 0) and (0, 5) give 90, and (0, -5) becomes -90 through the sign
    // step below.
    if (CountsAsZero(x)) {
        b = 90.0f;
    } else if (CountsAsZero(y)) {
        b = 0.0f;
    } else {
        float p = std::fabs(y);
        float q = std::fabs(x);
        // The series runs on the smaller-over-larger ratio (at most 1); steep angles take the
        // complement. For y = 3, x = 1: r = 1/3, t ≈ 0.32175 rad ≈ 18.43 degrees, b ≈ 71.57.
        bool steep = p > q;
        float r = steep ? q / p : p / q;
        float t = 0.0f;
        if (!(r < 0.0001f)) {
            float r2 = r * r;
            float p3 = r * r2;
            float p5 = p3 * r2;
            float p7 = p5 * r2;
            float p9 = p7 * r2;
            t = r - p3 * 0.33333334f + p5 * 0.2f - p7 * 0.14285715f + p9 * 0.063235f;
        }
        t = RadToDeg(t);
        b = steep ? 90.0f - t : t;
    }
    // Reflect into the real quadrant: (y = -3, x = -1) turns 71.57 into 108.43 and then -108.43.
    if (x < -0.0001f)
        b = 180.0f - b;
    if (y < -0.0001f)
        b = -b;
    return b;
}
