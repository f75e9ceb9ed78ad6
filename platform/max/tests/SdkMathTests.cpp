/*
 * Checks the SDK math against known results: Euler angles through a matrix and back, row-vector
 * products with inverse and parity, and box unions with the empty case. Each test builds its own
 * values, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MaxMath.h"

TEST(MaxMath, EulerRoundTripEveryOrder) {
    const float ang[3] = {0.3f, -0.7f, 1.2f};
    for (int type = 0; type < 6; ++type) {
        Matrix3 m;
        EulerToMatrix(ang, m, type);
        float back[3];
        MatrixToEuler(m, back, type);
        Matrix3 again;
        EulerToMatrix(back, again, type);
        EXPECT_TRUE(m.Equals(again, 1e-5f)) << "type " << type;
        // The angles themselves come back only because the middle one, -0.7, lies within a quarter
        // turn of zero; other triples give the same rotation.
        EXPECT_NEAR(back[0], ang[0], 1e-5f) << "type " << type;
        EXPECT_NEAR(back[1], ang[1], 1e-5f) << "type " << type;
        EXPECT_NEAR(back[2], ang[2], 1e-5f) << "type " << type;
    }
}

TEST(MaxMath, EulerIgnoresScaleAndHandlesGimbalLock) {
    const float ang[3] = {0.4f, 1.5707963f, 0.0f};
    Matrix3 m;
    EulerToMatrix(ang, m, EULERTYPE_XYZ);
    m = ScaleMatrix(Point3(2, 3, 4)) * m;
    float back[3];
    MatrixToEuler(m, back, EULERTYPE_XYZ);
    Matrix3 r, expect;
    EulerToMatrix(back, r, EULERTYPE_XYZ);
    EulerToMatrix(ang, expect, EULERTYPE_XYZ);
    // With the middle angle at a quarter turn the outer two turn about one axis, so the matrices
    // are compared and not the angles.
    EXPECT_TRUE(r.Equals(expect, 1e-3f));
}

TEST(MaxMath, RowVectorOrderAndInverse) {
    Matrix3 local = RotateZMatrix(DegToRad(90));
    local.SetTrans(Point3(1, 0, 0));
    Matrix3 parent = TransMatrix(Point3(0, 0, 5));
    Matrix3 world = local * parent;
    Point3 p = Point3(1, 0, 0) * world;
    // The local matrix applies first: (1,0,0) turns to (0,1,0), moves to (1,1,0), and the parent
    // lifts it to (1,1,5).
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    EXPECT_NEAR(p.z, 5.0f, 1e-6f);
    Matrix3 id = world * Inverse(world);
    EXPECT_TRUE(id.Equals(Matrix3(1), 1e-6f));
    EXPECT_FALSE(world.Parity());
    EXPECT_TRUE((ScaleMatrix(Point3(-1, 1, 1)) * world).Parity());
}

TEST(MaxMath, BoxUnionAndTransform) {
    Box3 b;
    EXPECT_TRUE(b.IsEmpty());
    b += Point3(1, 2, 3);
    b += Box3(Point3(-1, 0, 0), Point3(0, 5, 1));
    EXPECT_EQ(b.pmin, Point3(-1, 0, 0));
    EXPECT_EQ(b.pmax, Point3(1, 5, 3));
    Box3 t = b * TransMatrix(Point3(10, 0, 0));
    EXPECT_EQ(t.pmin, Point3(9, 0, 0));
    Box3 e;
    e += Box3();
    EXPECT_TRUE(e.IsEmpty());
}
