/*
 * Implements the vector, matrix, Euler angle and box arithmetic for row vectors. Rows 0 to 2 of a
 * matrix are the images of the axes and row 3 is the translation, so in A * B the left matrix acts
 * first. The Rotate and Scale methods multiply on the right and their Pre forms on the left, all
 * through operator*. EulerToMatrix and MatrixToEuler share one table of axis orders, and boxes use
 * an inverted range to mean empty.
 */
#include "MaxMath.h"

#include <algorithm>
#include <cmath>

float Point3::Length() const {
    // Squares in double, because a component of 1e20 would overflow a float when squared.
    return (float)std::sqrt((double)x * x + (double)y * y + (double)z * z);
}

int Point3::MaxComponent() const {
    float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    // Ties go to the lower index: (2, -2, 1) gives 0.
    if (ax >= ay && ax >= az) return 0;
    return ay >= az ? 1 : 2;
}

float Length(const Point3& p) {
    return p.Length();
}

Point3 Normalize(const Point3& p) {
    float l = p.Length();
    // A zero vector comes back unchanged, so the result isn't always of unit length.
    return l == 0.0f ? p : p / l;
}

void Matrix3::IdentityMatrix() {
    m[0] = Point3(1, 0, 0);
    m[1] = Point3(0, 1, 0);
    m[2] = Point3(0, 0, 1);
    m[3] = Point3(0, 0, 0);
}

void Matrix3::Zero() {
    for (auto& r : m) r = Point3(0, 0, 0);
}

void Matrix3::NoRot() {
    // Scale is read as row length, which is never negative, so mirroring is lost here. NoScale
    // keeps it, as it only divides rows by their lengths.
    float sx = m[0].Length(), sy = m[1].Length(), sz = m[2].Length();
    m[0] = Point3(sx, 0, 0);
    m[1] = Point3(0, sy, 0);
    m[2] = Point3(0, 0, sz);
}

void Matrix3::NoScale() {
    for (int i = 0; i < 3; ++i) m[i] = Normalize(m[i]);
}

// Multiplying on the right also turns row 3, so the position swings around the origin. PreRotateX
// leaves the position where it is.
void Matrix3::RotateX(float a) {
    *this = *this * RotateXMatrix(a);
}
void Matrix3::RotateY(float a) {
    *this = *this * RotateYMatrix(a);
}
void Matrix3::RotateZ(float a) {
    *this = *this * RotateZMatrix(a);
}
void Matrix3::Scale(const Point3& s) {
    *this = *this * ScaleMatrix(s);
}
// Moves along the matrix's own axes: with x scaled by 2, a step of (1, 0, 0) shifts the position
// by 2.
void Matrix3::PreTranslate(const Point3& p) {
    *this = TransMatrix(p) * *this;
}
void Matrix3::PreRotateX(float a) {
    *this = RotateXMatrix(a) * *this;
}
void Matrix3::PreRotateY(float a) {
    *this = RotateYMatrix(a) * *this;
}
void Matrix3::PreRotateZ(float a) {
    *this = RotateZMatrix(a) * *this;
}
void Matrix3::PreScale(const Point3& s) {
    *this = ScaleMatrix(s) * *this;
}

float Matrix3::Det3() const {
    return m[0] % (m[1] ^ m[2]);
}

Point3 Matrix3::VectorTransform(const Point3& p) const {
    return m[0] * p.x + m[1] * p.y + m[2] * p.z;
}

void Matrix3::Orthogonalize() {
    // Row 0 keeps its direction and the other two are rebuilt from it with cross products. The
    // result is right-handed, so a mirrored matrix loses its mirroring. Each row gets back its own
    // former length.
    Point3 x = Normalize(m[0]);
    Point3 y = Normalize(m[2] ^ x);
    Point3 z = x ^ y;
    m[0] = x * m[0].Length();
    m[1] = y * m[1].Length();
    m[2] = z * m[2].Length();
}

Matrix3 Matrix3::operator*(const Matrix3& b) const {
    Matrix3 r(0);
    // The axis rows are directions and take no translation from b; row 3 is a point and does.
    for (int i = 0; i < 3; ++i) r.m[i] = b.VectorTransform(m[i]);
    r.m[3] = b.VectorTransform(m[3]) + b.m[3];
    return r;
}

bool Matrix3::operator==(const Matrix3& b) const {
    for (int i = 0; i < 4; ++i)
        if (m[i] != b.m[i]) return false;
    return true;
}

bool Matrix3::Equals(const Matrix3& b, float eps) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(m[i][j] - b.m[i][j]) > eps) return false;
    return true;
}

Point3 operator*(const Point3& p, const Matrix3& m) {
    return m.VectorTransform(p) + m.GetTrans();
}
Point3 VectorTransform(const Matrix3& m, const Point3& p) {
    return m.VectorTransform(p);
}

Matrix3 Inverse(const Matrix3& a) {
    const Point3 r0 = a[0], r1 = a[1], r2 = a[2];
    float det = a.Det3();
    Matrix3 inv(0);
    // A singular matrix gives the identity, with no other sign to the caller.
    if (det == 0.0f) return Matrix3(1);
    float id = 1.0f / det;
    // Adjugate of the 3x3 part (rows of the inverse are columns of the cofactors).
    Point3 c0 = r1 ^ r2, c1 = r2 ^ r0, c2 = r0 ^ r1;
    inv[0] = Point3(c0.x, c1.x, c2.x) * id;
    inv[1] = Point3(c0.y, c1.y, c2.y) * id;
    inv[2] = Point3(c0.z, c1.z, c2.z) * id;
    // Undoes the translation in the inverted axes, so rows 0 to 2 must be set first. For a scale
    // of 2 and a translation of (4, 0, 0) it gives (-2, 0, 0).
    inv[3] = -inv.VectorTransform(a[3]);
    return inv;
}

Matrix3 TransMatrix(const Point3& p) {
    Matrix3 r(1);
    r.SetTrans(p);
    return r;
}

Matrix3 ScaleMatrix(const Point3& s) {
    return Matrix3(Point3(s.x, 0, 0), Point3(0, s.y, 0), Point3(0, 0, s.z), Point3(0, 0, 0));
}

Matrix3 RotateXMatrix(float a) {
    // Computed in double so that every build rounds to the same floats.
    float c = (float)std::cos((double)a), s = (float)std::sin((double)a);
    return Matrix3(Point3(1, 0, 0), Point3(0, c, s), Point3(0, -s, c), Point3(0, 0, 0));
}

Matrix3 RotateYMatrix(float a) {
    // Computed in double so that every build rounds to the same floats.
    float c = (float)std::cos((double)a), s = (float)std::sin((double)a);
    return Matrix3(Point3(c, 0, -s), Point3(0, 1, 0), Point3(s, 0, c), Point3(0, 0, 0));
}

Matrix3 RotateZMatrix(float a) {
    // Computed in double so that every build rounds to the same floats.
    float c = (float)std::cos((double)a), s = (float)std::sin((double)a);
    return Matrix3(Point3(c, s, 0), Point3(-s, c, 0), Point3(0, 0, 1), Point3(0, 0, 0));
}

namespace {
Matrix3 AxisMatrix(int axis, float a) {
    return axis == 0 ? RotateXMatrix(a) : (axis == 1 ? RotateYMatrix(a) : RotateZMatrix(a));
}
// Axis order of each Euler type.
const int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
}  // namespace

void EulerToMatrix(const float* ang, Matrix3& mat, int type) {
    if (type < 0 || type > 5) type = 0;
    const int* o = kOrders[type];
    // ang follows the order of the axes, not x, y, z: for EULERTYPE_ZYX, ang[0] turns about z.
    mat = AxisMatrix(o[0], ang[0]) * AxisMatrix(o[1], ang[1]) * AxisMatrix(o[2], ang[2]);
}

// M = R_i(a) R_j(b) R_k(c) in row-vector order. For the even orders (i, j, k
// cyclic) row i holds (.., sign * -sin b at column k, ..); the general solution
// below uses the parity sign.
void MatrixToEuler(const Matrix3& src, float* ang, int type) {
    if (type < 0 || type > 5) type = 0;
    Matrix3 mat = src;
    mat.NoTrans();
    // With unit rows the elements are plain sines and cosines, which the formulas below need.
    mat.NoScale();
    const int i = kOrders[type][0], j = kOrders[type][1], k = kOrders[type][2];
    // +1 when (i, j, k) is a cyclic order of (0, 1, 2).
    const float p = ((j - i + 3) % 3 == 1) ? 1.0f : -1.0f;
    double sb = -p * (double)mat[i][k];
    // Rounding can push the sine just past 1, where asin would return NaN.
    sb = std::max(-1.0, std::min(1.0, sb));
    double b = std::asin(sb);
    double a, c;
    // Holds up to about 89.7 degrees. Beyond that cos b is so small that both atan2 calls would
    // work on rounding noise.
    if (std::fabs(sb) < 0.99999) {
        c = std::atan2(p * (double)mat[i][j], (double)mat[i][i]);
        a = std::atan2(p * (double)mat[j][k], (double)mat[k][k]);
    } else {
        // Near 90 degrees the first and third axes line up and only their combined turn is known,
        // so all of it goes to a. In XYZ order (10, 90, 20) degrees comes back as (-10, 90, 0),
        // which is the same rotation.
        c = 0.0;
        a = std::atan2(-p * (double)mat[k][j], (double)mat[j][j]);
    }
    ang[0] = (float)a;
    ang[1] = (float)b;
    ang[2] = (float)c;
}

void Box3::Init() {
    // Starts inverted, so the first point added becomes both the minimum and the maximum.
    pmin = Point3(1e30f, 1e30f, 1e30f);
    pmax = Point3(-1e30f, -1e30f, -1e30f);
}

bool Box3::IsEmpty() const {
    // One inverted axis is enough. A box around a single point has equal corners and is not empty.
    return pmin.x > pmax.x || pmin.y > pmax.y || pmin.z > pmax.z;
}

Box3& Box3::operator+=(const Point3& p) {
    pmin = Point3(std::min(pmin.x, p.x), std::min(pmin.y, p.y), std::min(pmin.z, p.z));
    pmax = Point3(std::max(pmax.x, p.x), std::max(pmax.y, p.y), std::max(pmax.z, p.z));
    return *this;
}

Box3& Box3::operator+=(const Box3& b) {
    // The inverted corners of an empty box would otherwise stretch this one to 1e30 both ways.
    if (b.IsEmpty()) return *this;
    *this += b.pmin;
    *this += b.pmax;
    return *this;
}

Box3 Box3::operator*(const Matrix3& m) const {
    Box3 r;
    if (IsEmpty()) return r;
    for (int c = 0; c < 8; ++c) {
        // The bits of c pick the corner: c = 5 takes the maximum x, minimum y and maximum z. All
        // eight are needed because a rotation can make any of them the extreme one.
        Point3 p((c & 1) ? pmax.x : pmin.x, (c & 2) ? pmax.y : pmin.y, (c & 4) ? pmax.z : pmin.z);
        r += p * m;
    }
    return r;
}
