// 4 x 4 placement matrices, the heading/pitch/roll convention, planes and a
// small LU solver: the matrix half of the engine's math library.
#pragma once

#include "vector.h"

// Sixteen floats in OpenGL column order: element (row r, column c) is m[4c + r],
// so `mat.m` goes to glLoadMatrixf / glMultMatrixf unchanged. Vectors are
// columns and a matrix maps p to M.p. Columns 0, 1, 2 are the images of the
// local x (right), y (forward) and z (up) axes; column 3 (m[12..14]) is the
// position. Row 3 (m[3], m[7], m[11], m[15]) is 0, 0, 0, 1 in every matrix
// the builders make.
struct Mat4 {
    float m[16];

    // The first three floats of a column, read and written in place as a Vec3.
    Vec3* Column(int i) { return reinterpret_cast<Vec3*>(&m[4 * i]); }
    const Vec3* Column(int i) const { return reinterpret_cast<const Vec3*>(&m[4 * i]); }
    Vec3* Right() { return Column(0); }
    Vec3* Forward() { return Column(1); }
    Vec3* Up() { return Column(2); }
    Vec3* Position() { return Column(3); }
    const Vec3* Right() const { return Column(0); }
    const Vec3* Forward() const { return Column(1); }
    const Vec3* Up() const { return Column(2); }
    const Vec3* Position() const { return Column(3); }
};

// A 3 x 3 rotation, element (r, c) at m[3c + r].
struct Mat3 {
    float m[9];
};

// A placement: position, then the three angles in degrees.
struct Coord {
    Vec3 pos;
    float heading, pitch, roll;
};

// n.p = d for every point p on the plane; n is of unit length unless the
// normal it was made from was shorter than 0.0001, when n holds it unchanged.
struct Plane {
    Vec3 n;
    float d;
};

static_assert(sizeof(Mat4) == 16 * sizeof(float), "Mat4 must be sixteen bare floats");
static_assert(sizeof(Plane) == 4 * sizeof(float), "Plane must be four consecutive floats");

// Angles: heading turns about z, pitch about x, roll about y, in degrees; a
// placement's rotation is Rz(heading).Rx(pitch).Ry(roll) (roll applied first),
// each right-handed. Heading 90 turns the forward axis from +y to -x, a
// positive pitch lifts it towards +z, a positive roll turns +x towards -z.
//
// All storage is the caller's; nothing allocates or fails. "May alias" below
// means the result pointer may be the same as the named input; where a
// function says "must not alias" the result is wrong if it does.

void Mat4SetColumn(Mat4* m, int i, const Vec3* v); // element 4i+3 untouched; i = 3 is the position
void Mat4GetColumn(const Mat4* m, int i, Vec3* out);
void Mat4Copy(Mat4* dst, const Mat4* src);
void Mat4Identity(Mat4* m);
void Mat4Translation(Mat4* m, float x, float y, float z);
void Mat4Scaling(Mat4* m, float sx, float sy, float sz);

// out := b.a, the transform that applies a first and b after it. out may
// alias a, b or both (both inputs are copied first).
void Mat4Multiply(Mat4* out, const Mat4* a, const Mat4* b);
// m := m.other (other applied first, in m's own frame). other must not alias m.
void Mat4MultiplyLocal(Mat4* m, const Mat4* other);
// m := other.m (m applied first). other must not alias m.
void Mat4MultiplyGlobal(Mat4* m, const Mat4* other);

// out := the upper-left 3 x 3 times v (no translation). out may alias v.
void Mat4RotateVec3(Vec3* out, const Vec3* v, const Mat4* m);
// out := the 3 x 3 times p plus the translation; row 3 ignored. out may alias p.
void Mat4TransformPoint(Vec3* out, const Vec3* p, const Mat4* m);
// out := m.v over all four rows and columns. out may alias v.
void Mat4TransformVec4(Vec4* out, const Vec4* v, const Mat4* m);

// Inverse of an affine m whose three axes are mutually orthogonal, of any
// non-zero lengths (unchecked). m's row 3 is never read; out's is 0, 0, 0, 1.
// out must not alias m.
void Mat4InverseOrthogonal(Mat4* out, const Mat4* m);
// Inverse of a rotation plus translation (the transpose trick). out must not
// alias m.
void Mat4InverseRigid(Mat4* out, const Mat4* m);

// Rotation by degrees about the unit axis (x, y, z), zero translation. The
// axis is not normalised; z >= 0.999 or z <= -0.999 gives the exact rotation
// about +z or -z. An axis with x = y = 0 and |z| < 0.999 gives NaNs.
void Mat4AxisRotation(Mat4* m, float degrees, float x, float y, float z);
// out := other.R: the rotation applied before other, about other's own axis
// (what glRotatef does to the current matrix). out may alias other.
void Mat4RotateLocal(Mat4* out, float degrees, float x, float y, float z, const Mat4* other);
// out := R.other: the rotation applied after other, about the world axis.
// out may alias other.
void Mat4RotateGlobal(Mat4* out, const Mat4* other, float degrees, float x, float y, float z);
// out := m.S: columns 0, 1, 2 (all four rows) times sx, sy, sz; column 3
// copied. out may alias m.
void Mat4ScaleAxes(Mat4* out, float sx, float sy, float sz, const Mat4* m);
// out := S.m: rows 0, 1, 2 of all four columns (translation too) times sx,
// sy, sz; row 3 copied. out may alias m.
void Mat4ScaleRows(Mat4* out, const Mat4* m, float sx, float sy, float sz);
// out := m.T(x, y, z): a move along m's own axes. out may alias m.
void Mat4TranslateLocal(Mat4* out, float x, float y, float z, const Mat4* m);

// Writes only the nine rotation entries; translation and row 3 untouched.
void Mat4SetEulerRotation(Mat4* m, float heading, float pitch, float roll);
void Mat3FromEuler(Mat3* m3, float heading, float pitch, float roll);
// The rotation, zero translation, row 3 = 0, 0, 0, 1.
void Mat4FromEuler(Mat4* m, float heading, float pitch, float roll);
void Mat4FromCoord(Mat4* m, const Coord* coord);
// Reads position and angles back from a matrix with unit axes. The angles
// carry the error of the ArcCosDeg series (30, 20, 10 come back as 30.0011,
// 20.0001, 10.0). With the forward axis vertical the heading is 0 and the
// turn about it is reported as roll.
void Mat4ToCoord(const Mat4* m, Coord* coord);

// n := (p1 - p0) x (p2 - p1), normalised; d := n.p0. Collinear points give
// n = (0, 0, 0) and d = 0.
void PlaneFromPoints(Plane* plane, const Vec3* p0, const Vec3* p1, const Vec3* p2);
// n := normal, normalised; d := n.point.
void PlaneFromNormalPoint(Plane* plane, const Vec3* normal, const Vec3* point);

// LU decomposition (Crout, implicit partial pivoting) and solving. a and lu
// are sixteen floats read ROW BY ROW: element (i, j) is at index 4i + j, so a
// Mat4's m array is read as its transpose. The 3 x 3 versions use and write
// only the upper-left 3 x 3 of lu. index receives n row numbers (3 or 4).
// Returns 1, or 0 when the matrix is singular (a zero row, or an exactly zero
// pivot). lu may alias a.
int Mat3LuDecompose(float* lu, const float* a, int* index);
int Mat4LuDecompose(float* lu, const float* a, int* index);
// b (n floats) := the solution x of a.x = b, after a successful decompose.
void Mat3LuSolve(const float* lu, const int* index, float* b);
void Mat4LuSolve(const float* lu, const int* index, float* b);
