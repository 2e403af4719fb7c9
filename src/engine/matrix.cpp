// Matrix products, transforms, inverses, rotation builders, conversions to
// and from a placement, planes and the LU solver.
#include "matrix.h"

#include <cmath>
#include <cstring>

// Element (row r, column c) of a column-order matrix.
#define M(mat, r, c) ((mat)[4 * (c) + (r)])

// Writes rows 0 to 2 of column i and leaves row 3 alone; column 3 holds the translation.
void Mat4SetColumn(Mat4* m, int i, const Vec3* v)
{
    m->m[4 * i] = v->x;
    m->m[4 * i + 1] = v->y;
    m->m[4 * i + 2] = v->z;
}

void Mat4GetColumn(const Mat4* m, int i, Vec3* out)
{
    out->x = m->m[4 * i];
    out->y = m->m[4 * i + 1];
    out->z = m->m[4 * i + 2];
}

void Mat4Copy(Mat4* dst, const Mat4* src)
{
    std::memmove(dst->m, src->m, sizeof dst->m);
}

void Mat4Identity(Mat4* m)
{
    // Entries 0, 5, 10 and 15, the only ones where i % 5 == 0, form the diagonal.
    for (int i = 0; i < 16; i++)
        m->m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Mat4Translation(Mat4* m, float x, float y, float z)
{
    Mat4Identity(m);
    m->m[12] = x;
    m->m[13] = y;
    m->m[14] = z;
}

void Mat4Scaling(Mat4* m, float sx, float sy, float sz)
{
    for (int i = 0; i < 16; i++)
        m->m[i] = 0.0f;
    m->m[0] = sx;
    m->m[5] = sy;
    m->m[10] = sz;
    m->m[15] = 1.0f;
}

// out := left.right; out must be separate storage.
static void Product(float* out, const float* left, const float* right)
{
    for (int c = 0; c < 4; c++) {
        for (int r = 0; r < 4; r++) {
            float sum = 0.0f;
            for (int k = 0; k < 4; k++)
                sum += M(left, r, k) * M(right, k, c);
            M(out, r, c) = sum;
        }
    }
}

// Both inputs are copied, so out may be a or b. The result is b.a: on a column vector, a acts
// first, then b.
void Mat4Multiply(Mat4* out, const Mat4* a, const Mat4* b)
{
    Mat4 first = *a;
    Mat4 second = *b;
    Product(out->m, second.m, first.m);
}

// m := m.other, with other acting first, in m's frame. other is read while m is written, so other
// must not be m.
void Mat4MultiplyLocal(Mat4* m, const Mat4* other)
{
    Mat4 self = *m;
    for (int c = 0; c < 4; c++) {
        for (int r = 0; r < 4; r++) {
            float sum = 0.0f;
            for (int k = 0; k < 4; k++)
                sum += M(self.m, r, k) * M(other->m, k, c);
            M(m->m, r, c) = sum;
        }
    }
}

// m := other.m, with other acting after m, in world axes; the same aliasing rule holds.
void Mat4MultiplyGlobal(Mat4* m, const Mat4* other)
{
    Mat4 self = *m;
    for (int c = 0; c < 4; c++) {
        for (int r = 0; r < 4; r++) {
            float sum = 0.0f;
            for (int k = 0; k < 4; k++)
                sum += M(other->m, r, k) * M(self.m, k, c);
            M(m->m, r, c) = sum;
        }
    }
}

// Uses only the upper 3 x 3, so the vector is a direction and is not moved by the translation. The
// result is built before it is stored, so out may be v; the same holds for the two transforms
// below.
void Mat4RotateVec3(Vec3* out, const Vec3* v, const Mat4* m)
{
    const float* a = m->m;
    Vec3 r = {a[0] * v->x + a[4] * v->y + a[8] * v->z, a[1] * v->x + a[5] * v->y + a[9] * v->z,
              a[2] * v->x + a[6] * v->y + a[10] * v->z};
    *out = r;
}

void Mat4TransformPoint(Vec3* out, const Vec3* p, const Mat4* m)
{
    const float* a = m->m;
    Vec3 r = {a[0] * p->x + a[4] * p->y + a[8] * p->z + a[12],
              a[1] * p->x + a[5] * p->y + a[9] * p->z + a[13],
              a[2] * p->x + a[6] * p->y + a[10] * p->z + a[14]};
    *out = r;
}

void Mat4TransformVec4(Vec4* out, const Vec4* v, const Mat4* m)
{
    const float* a = m->m;
    Vec4 r = {a[0] * v->x + a[4] * v->y + a[8] * v->z + a[12] * v->w,
              a[1] * v->x + a[5] * v->y + a[9] * v->z + a[13] * v->w,
              a[2] * v->x + a[6] * v->y + a[10] * v->z + a[14] * v->w,
              a[3] * v->x + a[7] * v->y + a[11] * v->z + a[15] * v->w};
    *out = r;
}

// Both inverses write out's 3 x 3 from m's columns as they go, which is why
// out must not be m.
void Mat4InverseOrthogonal(Mat4* out, const Mat4* m)
{
    // Suits columns that are orthogonal but not of unit length (rotation with scale). Each row of
    // the inverse is the column divided by its squared length: a column (2, 0, 0) has lengthSq 4
    // and gives row (0.5, 0, 0). Columns must be nonzero.
    const float* a = m->m;
    float* o = out->m;
    for (int i = 0; i < 3; i++) {
        float lengthSq = M(a, 0, i) * M(a, 0, i) + M(a, 1, i) * M(a, 1, i) + M(a, 2, i) * M(a, 2, i);
        for (int k = 0; k < 3; k++)
            M(o, i, k) = M(a, k, i) / lengthSq;
    }
    // The new translation is -(inverse 3 x 3).t, where t is the old column 3.
    for (int i = 0; i < 3; i++)
        M(o, i, 3) = -(M(o, i, 0) * a[12] + M(o, i, 1) * a[13] + M(o, i, 2) * a[14]);
    o[3] = o[7] = o[11] = 0.0f;
    o[15] = 1.0f;
}

void Mat4InverseRigid(Mat4* out, const Mat4* m)
{
    const float* a = m->m;
    float* o = out->m;
    // The transpose alone inverts the 3 x 3 only when its columns are orthonormal.
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++)
            M(o, i, k) = M(a, k, i);
    for (int i = 0; i < 3; i++)
        M(o, i, 3) = -(M(o, i, 0) * a[12] + M(o, i, 1) * a[13] + M(o, i, 2) * a[14]);
    o[3] = o[7] = o[11] = 0.0f;
    o[15] = 1.0f;
}

void Mat4AxisRotation(Mat4* m, float degrees, float x, float y, float z)
{
    float s, c;
    SinCosDeg(degrees, &s, &c);
    float* o = m->m;
    // An axis within 0.999 of +z or -z is snapped to it, because the general form divides by x*x +
    // y*y, which vanishes there. Positive degrees turn x toward y about +z.
    if (z >= 0.999f) {
        o[0] = c;  o[1] = s;  o[2] = 0.0f;
        o[4] = -s; o[5] = c;  o[6] = 0.0f;
        o[8] = 0.0f; o[9] = 0.0f; o[10] = 1.0f;
    } else if (z <= -0.999f) {
        o[0] = c;  o[1] = -s; o[2] = 0.0f;
        o[4] = s;  o[5] = c;  o[6] = 0.0f;
        o[8] = 0.0f; o[9] = 0.0f; o[10] = 1.0f;
    } else {
        // The axis must be of unit length. With q = z*z, the diagonal entries reduce to the usual
        // x*x + c*(1 - x*x).
        float t = 1.0f - c;
        float xx = x * x;
        float yy = y * y;
        float flat = xx + yy;
        float q = 1.0f - xx - yy;
        o[0] = xx + c * (q * xx + yy) / flat;
        o[1] = t * x * y + s * z;
        o[2] = t * x * z - s * y;
        o[4] = t * x * y - s * z;
        o[5] = yy + c * (xx + q * yy) / flat;
        o[6] = t * y * z + s * x;
        o[8] = t * x * z + s * y;
        o[9] = t * y * z - s * x;
        o[10] = q + c * flat;
    }
    o[3] = o[7] = o[11] = 0.0f;
    o[12] = o[13] = o[14] = 0.0f;
    o[15] = 1.0f;
}

// out := other.rotation, the turn applied in other's own axes; out may be other.
void Mat4RotateLocal(Mat4* out, float degrees, float x, float y, float z, const Mat4* other)
{
    Mat4 rotation;
    Mat4AxisRotation(&rotation, degrees, x, y, z);
    Mat4Multiply(out, &rotation, other);
}

// out := rotation.other, the turn about world axes.
void Mat4RotateGlobal(Mat4* out, const Mat4* other, float degrees, float x, float y, float z)
{
    Mat4 rotation;
    Mat4AxisRotation(&rotation, degrees, x, y, z);
    Mat4Multiply(out, other, &rotation);
}

// Scales columns 0 to 2, the local axes (m.diag(s)), and keeps the translation. The work is
// element by element, so out may be m.
void Mat4ScaleAxes(Mat4* out, float sx, float sy, float sz, const Mat4* m)
{
    const float scale[3] = {sx, sy, sz};
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 4; r++)
            M(out->m, r, c) = M(m->m, r, c) * scale[c];
    for (int r = 0; r < 4; r++)
        M(out->m, r, 3) = M(m->m, r, 3);
}

// Scales rows 0 to 2 of every column, translation included (diag(s).m): scaling in world axes
// about the origin.
void Mat4ScaleRows(Mat4* out, const Mat4* m, float sx, float sy, float sz)
{
    const float scale[3] = {sx, sy, sz};
    for (int c = 0; c < 4; c++) {
        for (int r = 0; r < 3; r++)
            M(out->m, r, c) = M(m->m, r, c) * scale[r];
        M(out->m, 3, c) = M(m->m, 3, c);
    }
}

void Mat4TranslateLocal(Mat4* out, float x, float y, float z, const Mat4* m)
{
    // The new translation is m.(x, y, z, 1), computed before anything is written, so out may be m.
    // Example: if m's column 0 is (0, 1, 0), x = 1 moves the position +1 along world y.
    float moved[4];
    for (int r = 0; r < 4; r++)
        moved[r] = x * M(m->m, r, 0) + y * M(m->m, r, 1) + z * M(m->m, r, 2) + M(m->m, r, 3);
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 4; r++)
            M(out->m, r, c) = M(m->m, r, c);
    for (int r = 0; r < 4; r++)
        M(out->m, r, 3) = moved[r];
}

// The nine entries of Rz(heading).Rx(pitch).Ry(roll), column by column.
static void EulerEntries(float heading, float pitch, float roll, float e[9])
{
    float sh, ch, sp, cp, sr, cr;
    SinCosDeg(heading, &sh, &ch);
    SinCosDeg(pitch, &sp, &cp);
    SinCosDeg(roll, &sr, &cr);
    // Column 1 (e[3..5]) is the forward axis (-sin h cos p, cos h cos p, sin p), which Mat4ToCoord
    // reads back; heading 0 with pitch 0 faces +y.
    e[0] = ch * cr - sh * sp * sr;
    e[1] = sh * cr + ch * sp * sr;
    e[2] = -cp * sr;
    e[3] = -sh * cp;
    e[4] = ch * cp;
    e[5] = sp;
    e[6] = ch * sr + sh * sp * cr;
    e[7] = sh * sr - ch * sp * cr;
    e[8] = cp * cr;
}

void Mat4SetEulerRotation(Mat4* m, float heading, float pitch, float roll)
{
    float e[9];
    EulerEntries(heading, pitch, roll, e);
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++)
            M(m->m, r, c) = e[3 * c + r];
}

void Mat3FromEuler(Mat3* m3, float heading, float pitch, float roll)
{
    EulerEntries(heading, pitch, roll, m3->m);
}

void Mat4FromEuler(Mat4* m, float heading, float pitch, float roll)
{
    Mat4Identity(m);
    Mat4SetEulerRotation(m, heading, pitch, roll);
}

void Mat4FromCoord(Mat4* m, const Coord* coord)
{
    Mat4FromEuler(m, coord->heading, coord->pitch, coord->roll);
    Mat4SetColumn(m, 3, &coord->pos);
}

void Mat4ToCoord(const Mat4* m, Coord* coord)
{
    // Inverts EulerEntries: forward is column 1 and left is column 0 negated. Pitch comes out
    // within -90..90. Example: heading 30 and pitch 0 give forward (-0.5, 0.866, 0), h = 1 and q =
    // 0.866, so 30 degrees, kept positive because forward.x < 0.
    Mat4GetColumn(m, 3, &coord->pos);
    Vec3 forward, left;
    Mat4GetColumn(m, 1, &forward);
    Mat4GetColumn(m, 0, &left);
    Vec3Negate(&left, &left);

    Vec3 flat = {forward.x, forward.y, 0.0f};
    float h = Vec3Length(&flat);

    if (h < 0.001f) {
        // Forward is vertical: no heading; the turn about it reads as roll.
        coord->heading = 0.0f;
        float roll = ArcCosDeg(m->m[0]);
        if ((left.y > 0.0f) == (forward.z > 0.0f))
            roll = -roll;
        coord->roll = roll;
        coord->pitch = 90.0f;
    } else {
        float q = flat.y / h;
        // The clamps keep rounding from taking ArcCosDeg outside its domain.
        float heading = q > 1.0f ? 0.0f : ArcCosDeg(q);
        if (forward.x > 0.0f)
            heading = -heading;
        coord->heading = heading;

        // flat.forward / h equals h, the cosine of the pitch; the sign is taken from forward.z
        // below.
        q = Vec3Dot(&flat, &forward) / h;
        coord->pitch = q >= 1.0f ? 0.0f : ArcCosDeg(q);
    }
    if (forward.z < 0.0f)
        coord->pitch = -coord->pitch;

    if (h >= 0.001f) {
        Vec3 flatLeft = {-flat.y, flat.x, 0.0f};
        // For a matrix built by EulerEntries this is cos(roll), and left.z carries the sign of
        // sin(roll).
        float q = Vec3Dot(&flatLeft, &left) / Vec3Length(&flatLeft);
        float roll;
        if (q >= 1.0f)
            roll = 0.0f;
        else if (q <= -1.0f)
            roll = 180.0f;
        else
            roll = ArcCosDeg(q);
        if (left.z < 0.0f)
            roll = -roll;
        coord->roll = roll;
    }
}

// The normal is (p1 - p0) x (p2 - p1), normalized, so its direction follows the points' winding; d
// = n.p0, so each point x on the plane has n.x = d. Example: (0,0,0), (1,0,0), (1,1,0) give n =
// (0,0,1) and d = 0.
void PlaneFromPoints(Plane* plane, const Vec3* p0, const Vec3* p1, const Vec3* p2)
{
    Vec3 e0, e1;
    Vec3Sub(&e0, p1, p0);
    Vec3Sub(&e1, p2, p1);
    Vec3Cross(&plane->n, &e0, &e1);
    Vec3Normalize(&plane->n);
    plane->d = Vec3Dot(&plane->n, p0);
}

void PlaneFromNormalPoint(Plane* plane, const Vec3* normal, const Vec3* point)
{
    Vec3 n = *normal;
    Vec3Normalize(&n);
    plane->n = n;
    plane->d = Vec3Dot(&n, point);
}

// ---------------------------------------------------------------------------
// LU decomposition on row-wise 4 x 4 storage, n = 3 or 4.

#define LU(i, j) lu[4 * (i) + (j)]

// Crout decomposition with partial pivoting scaled by each row's largest element. Returns 0 for an
// all-zero row or an exactly zero pivot, and 1 otherwise. lu may be a, which decomposes in place;
// L's unit diagonal is not stored.
static int LuDecompose(float* lu, const float* a, int* index, int n)
{
    if (lu != a)
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                LU(i, j) = a[4 * i + j];

    float vv[4];
    for (int i = 0; i < n; i++) {
        float big = 0.0f;
        for (int j = 0; j < n; j++) {
            float magnitude = std::fabs(LU(i, j));
            if (magnitude > big)
                big = magnitude;
        }
        if (big == 0.0f)
            return 0;
        // vv holds 1 / the row's largest magnitude, so pivots are compared relative to their rows.
        // Rows (1, 1000) and (2, 1) in column 0 give merits 0.001 and 1, so the second row is
        // chosen.
        vv[i] = 1.0f / big;
    }

    for (int j = 0; j < n; j++) {
        for (int i = 0; i < j; i++) {
            float sum = LU(i, j);
            for (int k = 0; k < i; k++)
                sum -= LU(i, k) * LU(k, j);
            LU(i, j) = sum;
        }
        float big = 0.0f;
        int imax = j;
        for (int i = j; i < n; i++) {
            float sum = LU(i, j);
            for (int k = 0; k < j; k++)
                sum -= LU(i, k) * LU(k, j);
            LU(i, j) = sum;
            float merit = vv[i] * std::fabs(sum);
            if (merit >= big) { // on a tie the later row wins
                big = merit;
                imax = i;
            }
        }
        if (imax != j) {
            for (int k = 0; k < n; k++) {
                float swap = LU(imax, k);
                LU(imax, k) = LU(j, k);
                LU(j, k) = swap;
            }
            // The scale moves with the swapped row; row j's own scale is not needed again.
            vv[imax] = vv[j];
        }
        index[j] = imax;
        if (LU(j, j) == 0.0f)
            return 0;
        if (j < n - 1) {
            float inverse = 1.0f / LU(j, j);
            for (int i = j + 1; i < n; i++)
                LU(i, j) *= inverse;
        }
    }
    return 1;
}

static void LuSolve(const float* lu, const int* index, float* b, int n)
{
    // Solves in place: b becomes x, with the swaps replayed in index order. first marks the first
    // nonzero entry of the permuted b, so forward substitution skips the leading zeros.
    int first = -1;
    for (int i = 0; i < n; i++) {
        int p = index[i];
        float sum = b[p];
        b[p] = b[i];
        if (first >= 0) {
            for (int j = first; j < i; j++)
                sum -= LU(i, j) * b[j];
        } else if (sum != 0.0f) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; i--) {
        float sum = b[i];
        for (int j = i + 1; j < n; j++)
            sum -= LU(i, j) * b[j];
        b[i] = sum / LU(i, i);
    }
}

#undef LU

// Rows stay 4 floats apart even for n = 3, so a 3 x 3 is read from the top-left of row-wise 4 x 4
// storage, not from the packed 9 floats that Mat3FromEuler writes.
int Mat3LuDecompose(float* lu, const float* a, int* index)
{
    return LuDecompose(lu, a, index, 3);
}

int Mat4LuDecompose(float* lu, const float* a, int* index)
{
    return LuDecompose(lu, a, index, 4);
}

void Mat3LuSolve(const float* lu, const int* index, float* b)
{
    LuSolve(lu, index, b, 3);
}

void Mat4LuSolve(const float* lu, const int* index, float* b)
{
    LuSolve(lu, index, b, 4);
}
