// Transforms, visibility and f-curves: decomposition into dotXSI's axes, and
// what the reader reads back.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "XsiExportTransforms.h"
#include "XsiModel.h"
#include "XsiTestSupport.h"

namespace {

// Host matrices made from known angles, scales and translations go through Decompose, and then
// through the writer and back through the reader. Both paths expect the same change of axes, host
// (x, y, z) to file (x, z, -y): scales swap their last two entries, and the third rotation and
// translation change sign. Decompose yields degrees while Build takes radians, hence this factor.
constexpr double kDeg = 57.29578;

// The rows are scaled after the rotation is set, so each scale belongs to one of the node's own
// axes. The translation is set last and stays unscaled.
Matrix3 Build(const float angles[3], const float scale[3], const Point3& t) {
    Matrix3 m;
    EulerToMatrix(angles, m, EULERTYPE_XZY);
    for (int i = 0; i < 3; ++i) m.SetRow(i, m.GetRow(i) * scale[i]);
    m.SetTrans(t);
    return m;
}

TEST(XsiExportTransforms, DecomposeIntoTheFileAxes) {
    struct Case {
        float angles[3];
        float scale[3];  // of host rows 0, 1, 2
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}},
        {{0.3f, -0.2f, 0.5f}, {2, 3, 4}},
        {{-1.0f, 0.7f, -0.1f}, {1.0000005f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        const XsiDecomposed d = Decompose(Build(c.angles, c.scale, Point3(1, 2, 3)));
        EXPECT_NEAR(d.m_scale[0], c.scale[0], 1e-5);
        // Scales {2, 3, 4} come back as 2, 4, 3. The angles keep their indices, because
        // EULERTYPE_XZY already lists them in the order x, z, y.
        EXPECT_NEAR(d.m_scale[1], c.scale[2], 1e-5);
        EXPECT_NEAR(d.m_scale[2], c.scale[1], 1e-5);
        EXPECT_NEAR(d.m_rotation[0], c.angles[0] * kDeg, 1e-3);
        EXPECT_NEAR(d.m_rotation[1], c.angles[1] * kDeg, 1e-3);
        EXPECT_NEAR(d.m_rotation[2], -c.angles[2] * kDeg, 1e-3);
        EXPECT_EQ(d.m_translation[0], 1.0f);
        EXPECT_EQ(d.m_translation[1], 3.0f);
        EXPECT_EQ(d.m_translation[2], -2.0f);
    }
    // A scale within 1e-6 of 1 is exactly 1.
    const float nearOne[3] = {1.0000005f, 1, 1};
    const float none[3] = {0, 0, 0};
    // 1.0000005 is about 5e-7 away from 1, inside the limit, so the comparison can be exact.
    EXPECT_EQ(Decompose(Build(none, nearOne, Point3(0, 0, 0))).m_scale[0], 1.0);
    // A mirroring negates the scales and rotations.
    const float mirror[3] = {-2, 1, 1};
    const float turn[3] = {0.25f, 0, 0};
    // Only row 0 is mirrored, yet all three scales come back negative. Their product is negative
    // too, so the handedness is kept.
    const XsiDecomposed m = Decompose(Build(turn, mirror, Point3(0, 0, 0)));
    EXPECT_LT(m.m_scale[0], 0);
    EXPECT_LT(m.m_scale[1], 0);
    EXPECT_LT(m.m_scale[2], 0);
}

TEST(XsiExportTransforms, TransformsVisibilityAndCurvesReadBack) {
    const float angles[3] = {0.3f, -0.2f, 0.5f};
    const float scale[3] = {2, 3, 4};
    CXsiWriter w;
    // The functions below write only templates nested in a model, so the test supplies the model's
    // braces itself.
    w.WriteString("SI_Model MDL-Box_01 {\n");
    WriteTransform(w, Build(angles, scale, Point3(1, 2, 3)), false, "Box 01", 4);
    WriteTransform(w, Matrix3(), true, "Box 01", 4);
    WriteVisibility(w, false, 4);
    // The infinity is what makes WroteNonFinite true below.
    const float keys[3] = {0.5f, -1.0f, std::numeric_limits<float>::infinity()};
    WriteFCurve(w, keys, 3, "Box 01", "TRANSLATION-X", 4);
    w.WriteString("}\n");
    EXPECT_TRUE(w.WroteNonFinite());
    EXPECT_NE(w.Text().find("    SI_Transform SRT-Box_01 {\n        2.000000,\n"), std::string::npos) << w.Text();

    CReadResult read = ReadXsi(w.Text());
    ASSERT_TRUE(read.result.ok) << read.result.text << " line " << read.result.line << "\n" << w.Text();
    CSIModel* model = read.scene->GetModels();
    ASSERT_NE(model, nullptr);
    CSITransform* srt = model->GetFirstTransform();
    ASSERT_NE(srt, nullptr);
    EXPECT_STREQ(srt->GetName(), "SRT-Box_01");
    float sx, sy, sz, tx, ty, tz;
    double rx, ry, rz;
    srt->GetScale(sx, sy, sz);
    srt->GetRotation(rx, ry, rz);
    srt->GetTranslation(tx, ty, tz);
    EXPECT_NEAR(sx, 2, 1e-5);
    EXPECT_NEAR(sy, 4, 1e-5);
    EXPECT_NEAR(sz, 3, 1e-5);
    EXPECT_NEAR(rx, 0.3 * kDeg, 1e-3);
    EXPECT_NEAR(rz, -0.5 * kDeg, 1e-3);
    EXPECT_EQ(tx, 1.0f);
    EXPECT_EQ(ty, 3.0f);
    EXPECT_EQ(tz, -2.0f);
    ASSERT_NE(model->GetFirstBasePose(), nullptr);
    EXPECT_STREQ(model->GetFirstBasePose()->GetName(), "BASEPOSE-Box_01");
    EXPECT_FALSE(model->IsVisible());

    CSIFCurve* curve = model->GetFCurves();
    ASSERT_NE(curve, nullptr);
    EXPECT_STREQ(curve->GetName(), "Box_01-TRANSLATION-X");
    ASSERT_EQ(curve->GetKeyCount(), 3);
    const double* k = curve->GetKeys();
    ASSERT_NE(k, nullptr);
    // Keys lie in pairs of frame and value: even entries are frames, odd ones values.
    EXPECT_EQ(k[0], 0.0);
    EXPECT_EQ(k[1], 0.5);
    EXPECT_EQ(k[3], -1.0);
    EXPECT_NEAR(k[5], kXsiLargestValue, 1.0);  // an infinity as the largest value the reader reads
}

}  // namespace
