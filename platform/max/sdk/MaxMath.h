// Points, matrices, boxes, colours and Euler angles of the host SDK subset.
// Matrices use the host's row-vector order: a point p is transformed as p * M,
// and "local * parent" gives the world transform.
#pragma once

#include <cstdint>

struct Point3 {
    float x = 0, y = 0, z = 0;
    Point3() = default;
    Point3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    Point3 operator+(const Point3& p) const { return {x + p.x, y + p.y, z + p.z}; }
    Point3 operator-(const Point3& p) const { return {x - p.x, y - p.y, z - p.z}; }
    Point3 operator-() const { return {-x, -y, -z}; }
    Point3 operator*(float f) const { return {x * f, y * f, z * f}; }
    Point3 operator/(float f) const { return {x / f, y / f, z / f}; }
    Point3& operator+=(const Point3& p) {
        x += p.x;
        y += p.y;
        z += p.z;
        return *this;
    }
    Point3& operator-=(const Point3& p) {
        x -= p.x;
        y -= p.y;
        z -= p.z;
        return *this;
    }
    Point3& operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    bool operator==(const Point3& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const Point3& p) const { return !(*this == p); }
    // Dot product.
    float operator%(const Point3& p) const { return x * p.x + y * p.y + z * p.z; }
    // Cross product.
    Point3 operator^(const Point3& p) const { return {y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x}; }
    float Length() const;
    float LengthSquared() const { return x * x + y * y + z * z; }
    // Index of the component with the largest magnitude.
    int MaxComponent() const;
};
inline Point3 operator*(float f, const Point3& p) {
    return p * f;
}
Point3 Normalize(const Point3& p);
float Length(const Point3& p);
inline float DotProd(const Point3& a, const Point3& b) {
    return a % b;
}
inline Point3 CrossProd(const Point3& a, const Point3& b) {
    return a ^ b;
}

using UVVert = Point3;

struct Color {
    float r = 0, g = 0, b = 0;
    Color() = default;
    Color(float ar, float ag, float ab) : r(ar), g(ag), b(ab) {}
    bool operator==(const Color& c) const { return r == c.r && g == c.g && b == c.b; }
};

class Matrix3 {
  public:
    Matrix3() { IdentityMatrix(); }
    explicit Matrix3(int init) {
        if (init)
            IdentityMatrix();
        else
            Zero();
    }
    Matrix3(const Point3& r0, const Point3& r1, const Point3& r2, const Point3& r3) {
        m[0] = r0;
        m[1] = r1;
        m[2] = r2;
        m[3] = r3;
    }
    void IdentityMatrix();
    void Zero();
    Point3 GetRow(int i) const { return m[i]; }
    void SetRow(int i, const Point3& p) { m[i] = p; }
    Point3& operator[](int i) { return m[i]; }
    const Point3& operator[](int i) const { return m[i]; }
    Point3 GetTrans() const { return m[3]; }
    void SetTrans(const Point3& p) { m[3] = p; }
    void NoTrans() { m[3] = Point3(0, 0, 0); }
    // Removes rotation and keeps scale: rows become scaled axes.
    void NoRot();
    void NoScale();
    // Post-concatenation: M = M * T, M = M * R, M = M * S.
    void Translate(const Point3& p) { m[3] += p; }
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);
    void Scale(const Point3& s);
    // Pre-concatenation: M = T * M and so on.
    void PreTranslate(const Point3& p);
    void PreRotateX(float angle);
    void PreRotateY(float angle);
    void PreRotateZ(float angle);
    void PreScale(const Point3& s);
    // Determinant of the 3x3 rotation-scale part.
    float Det3() const;
    // True when the matrix mirrors (negative determinant).
    bool Parity() const { return Det3() < 0.0f; }
    Point3 VectorTransform(const Point3& p) const;
    void Orthogonalize();
    void ValidateFlags() {}
    Matrix3 operator*(const Matrix3& b) const;
    Matrix3& operator*=(const Matrix3& b) {
        *this = *this * b;
        return *this;
    }
    bool operator==(const Matrix3& b) const;
    bool Equals(const Matrix3& b, float eps = 1e-6f) const;

  private:
    Point3 m[4];
};

Point3 operator*(const Point3& p, const Matrix3& m);
Point3 VectorTransform(const Matrix3& m, const Point3& p);
Matrix3 Inverse(const Matrix3& m);
Matrix3 TransMatrix(const Point3& p);
Matrix3 ScaleMatrix(const Point3& s);
Matrix3 RotateXMatrix(float angle);
Matrix3 RotateYMatrix(float angle);
Matrix3 RotateZMatrix(float angle);

// Euler angle orders; angles are radians, applied in the named axis order.
enum {
    EULERTYPE_XYZ = 0,
    EULERTYPE_XZY = 1,
    EULERTYPE_YZX = 2,
    EULERTYPE_YXZ = 3,
    EULERTYPE_ZXY = 4,
    EULERTYPE_ZYX = 5,
};
void EulerToMatrix(const float* ang, Matrix3& mat, int type = EULERTYPE_XYZ);
void MatrixToEuler(const Matrix3& mat, float* ang, int type = EULERTYPE_XYZ);

class Box3 {
  public:
    Point3 pmin, pmax;
    Box3() { Init(); }
    Box3(const Point3& a, const Point3& b) : pmin(a), pmax(b) {}
    void Init();
    bool IsEmpty() const;
    Point3 Min() const { return pmin; }
    Point3 Max() const { return pmax; }
    Point3 Center() const { return (pmin + pmax) * 0.5f; }
    Point3 Width() const { return pmax - pmin; }
    Box3& operator+=(const Point3& p);
    Box3& operator+=(const Box3& b);
    // The box around the eight transformed corners.
    Box3 operator*(const Matrix3& m) const;
};

constexpr float PI = 3.14159265358979323846f;
constexpr float DegToRad(float d) {
    return d * (PI / 180.0f);
}
constexpr float RadToDeg(float r) {
    return r * (180.0f / PI);
}
