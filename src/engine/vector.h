// Small vector types and the angle functions of the engine's math library.
// Angles are degrees everywhere; the inverse functions are the engine's own
// series, and their small errors are part of how the game behaves.
#pragma once

// Plain runs of single-precision floats and nothing else, so that records can
// embed them and a Mat4 column can be read and written as a Vec3.
struct Vec2 {
    float x, y;
};

struct Vec3 {
    float x, y, z; // z points up in the world
};

// Also every colour: x, y, z, w are red, green, blue and alpha, each 0 to 1.
struct Vec4 {
    float x, y, z, w;
};

static_assert(sizeof(Vec2) == 2 * sizeof(float), "Vec2 must be two bare floats");
static_assert(sizeof(Vec3) == 3 * sizeof(float), "Vec3 must be three bare floats");
static_assert(sizeof(Vec4) == 4 * sizeof(float), "Vec4 must be four bare floats");

// Every function below works on storage the caller owns; a vector result is
// written through the first argument. None allocates, keeps a pointer or
// fails. Every one accepts an output that is also one of its inputs: the
// component-wise ones read each component before writing it and Vec3Cross
// works in a temporary.
//
// Normalising divides only when the length is at least 0.0001 and otherwise
// leaves the vector exactly as it was (no default direction is put in); the
// length is returned either way, so a result below 0.0001 means "degenerate".

void Vec2Set(Vec2* v, float x, float y);
void Vec2Add(Vec2* out, const Vec2* a, const Vec2* b);
void Vec2Scale(Vec2* out, float s, const Vec2* a);
void Vec2AddScaled(Vec2* out, const Vec2* a, float s, const Vec2* b); // a + s*b
float Vec2Length(const Vec2* v);
float Vec2Normalize(Vec2* v);
float Vec2DistanceSq(const Vec2* a, const Vec2* b);
float Vec2Distance(const Vec2* a, const Vec2* b);

void Vec3Set(Vec3* v, float x, float y, float z);
void Vec3Copy(Vec3* dst, const Vec3* src);
void Vec3Negate(Vec3* out, const Vec3* a);
// 1 when x, y and z each compare equal, else 0; no tolerance, NaN never equal.
int Vec3Equal(const Vec3* a, const Vec3* b);
void Vec3Add(Vec3* out, const Vec3* a, const Vec3* b);
void Vec3Sub(Vec3* out, const Vec3* a, const Vec3* b); // a - b
float Vec3Dot(const Vec3* a, const Vec3* b);
float Vec3Length(const Vec3* v);
float Vec3DistanceSq(const Vec3* a, const Vec3* b);
float Vec3Distance(const Vec3* a, const Vec3* b);
float Vec3Normalize(Vec3* v);
void Vec3Cross(Vec3* out, const Vec3* a, const Vec3* b); // a x b
void Vec3Scale(Vec3* out, float s, const Vec3* a);
void Vec3AddScaled(Vec3* out, const Vec3* a, float s, const Vec3* b);          // a + s*b
void Vec3Combine(Vec3* out, float s, const Vec3* a, float t, const Vec3* b);   // s*a + t*b

void Vec4Set(Vec4* v, float x, float y, float z, float w);
void Vec4Copy(Vec4* dst, const Vec4* src);
void Vec4Scale(Vec4* out, float s, const Vec4* a); // all four components, alpha too

// Degrees to radians: degrees x 3.1415927 / 180, rounded to a float.
float DegToRad(float degrees);

// Sine and cosine of an angle in degrees, each taken at double precision and
// rounded to a float. The float cosine of 90 is about -4.4e-8, not 0.
void SinCosDeg(float degrees, float* sine, float* cosine);
// Sine over cosine with no guard: TanDeg(90) is about -2.29e7.
float TanDeg(float degrees);
// -90 to 90; arguments beyond +-0.999999 (outside -1 to 1 too) give +-90.
float ArcSinDeg(float x);
float ArcCosDeg(float x); // 90 - ArcSinDeg(x)
// The angle of the vector (x, y) from +x towards +y, in (-180, 180]. Note y
// comes first. Components in [-0.0001, 0.0001) count as zero, so (0, 0)
// gives 90. Within 0.0943 degree of the true angle (worst at 45 degrees).
float ArcTan2Deg(float y, float x);
