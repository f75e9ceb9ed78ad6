// Per-frame transforms built from a model's curves.
#include <gtest/gtest.h>

#include <string>

#include "XsiErrors.h"
#include "XsiTestSupport.h"

namespace {

// Each key in keys is a position and a value, and count is the number of such pairs, not of
// numbers: "0, 5, 2, 7, 1.9, 9," goes with 3. The keys must end with their own comma, since only a
// space and the closing brace are added after them.
std::string Curve(const char* parameter, const std::string& keys, int count) {
    return std::string("SI_FCurve { \"A\", \"") + parameter + "\", \"LINEAR\", 1, 1, " + std::to_string(count) + ", " +
           keys + " }\n";
}

TEST(XsiFrames, BuildFollowsKeysAndCopiesEarlierNodes) {
    // The scene runs at one frame a second, so a key at 2 seconds falls on frame 2 and the list
    // holds frames 0 to 2.
    CReadResult r = ReadXsi(
        "SI_Scene { \"SECONDS\", 0, 2, 1, }\n"
        "SI_Model A { SI_Transform SRT-A { 2,2,2, 0,0,0, 0,0,0, }\n" +
        Curve("SCALING-X", "0, 5, 2, 7, 1.9, 9,", 3) + Curve("ROTATION", "0, 1,", 1) + "}");
    ASSERT_TRUE(r.result.ok) << XsiDescribe(r.result);
    CSIModel* m = r.scene->GetModels();
    m->BuildFrameTransforms();
    ASSERT_EQ(m->GetFrameTransformCount(), 3);
    const CSITransform* n0 = m->GetFrameTransforms();
    const CSITransform* n1 = n0->GetNext();
    const CSITransform* n2 = n1->GetNext();
    EXPECT_EQ(n0->m_dScale[0], 5.0);
    // The curve sets only the X scale, so Y still comes from SRT-A.
    EXPECT_EQ(n0->m_dScale[1], 2.0);
    // Frame 1 has no key and repeats the 5 of frame 0; nothing is interpolated towards frame 2.
    EXPECT_EQ(n1->m_dScale[0], 5.0);
    EXPECT_EQ(n2->m_dScale[0], 9.0);  // 1.9 finds the cursor at frame 2
    EXPECT_STREQ(n2->GetName(), "SRT-A");
    // A rebuild starts over.
    m->BuildFrameTransforms();
    EXPECT_EQ(m->GetFrameTransformCount(), 3);
}

TEST(XsiFrames, SecondsAreScaledByTheFrameRate) {
    CReadResult r = ReadXsi(
        "SI_Scene { \"SECONDS\", 0, 2, 30, }\n"
        "SI_Model A {\n" +
        Curve("TRANSLATION-Y", "0, 1, 0.5, 2,", 2) + "}");
    ASSERT_TRUE(r.result.ok) << XsiDescribe(r.result);
    CSIModel* m = r.scene->GetModels();
    m->BuildFrameTransforms();
    // The last key lies at 0.5 * 30 = frame 15, which makes 16 nodes counting frame 0.
    ASSERT_EQ(m->GetFrameTransformCount(), 16);
    const CSITransform* t = m->GetFrameTransforms();
    for (int i = 0; i < 15; ++i) t = t->GetNext();
    EXPECT_EQ(t->m_dTranslation[1], 2.0);
    EXPECT_EQ(m->GetFrameTransforms()->m_dTranslation[1], 1.0);
}

// A parameter without an axis suffix sets no component and adds no frames, even with a key at 4.
TEST(XsiFrames, ThreeComponentCurvesBuildNothing) {
    CReadResult r =
        ReadXsi("SI_Model A {\n" + Curve("ROTATION", "0, 1, 4, 2,", 2) + Curve("TRANSLATION", "0, 1,", 1) + "}");
    ASSERT_TRUE(r.result.ok);
    r.scene->GetModels()->BuildFrameTransforms();
    EXPECT_EQ(r.scene->GetModels()->GetFrameTransforms(), nullptr);
}

// Far keys fail while reading, before any node is built. The check is on the scaled frame: 100000
// seconds at 30 is frame 3000000 and fails, while frame 1000000 still reads.
TEST(XsiFrames, FarKeyFramesAreAnError) {
    CReadResult frames = ReadXsi("SI_Model A {\n" + Curve("SCALING-X", "2000000000, 1,", 1) + "}");
    EXPECT_EQ(frames.result.text, xsierr::kKeyFrame);
    CReadResult seconds =
        ReadXsi("SI_Scene { \"SECONDS\", 0, 2, 30, }\nSI_Model A {\n" + Curve("SCALING-X", "100000, 1,", 1) + "}");
    EXPECT_EQ(seconds.result.text, xsierr::kKeyFrame);
    CReadResult inRange = ReadXsi("SI_Model A {\n" + Curve("SCALING-X", "1000000, 1,", 1) + "}");
    EXPECT_TRUE(inRange.result.ok);
}

TEST(XsiFrames, BaseposeIsTheStartWithoutATransform) {
    CReadResult r = ReadXsi("SI_Model A { SI_Transform BASEPOSE-A { 1,1,1, 0,0,0, 4,5,6, }\n" +
                            Curve("SCALING-Z", "1, 3,", 1) + "}");
    ASSERT_TRUE(r.result.ok);
    CSIModel* m = r.scene->GetModels();
    m->BuildFrameTransforms();
    ASSERT_EQ(m->GetFrameTransformCount(), 2);
    // Frame 0 has no key here, so it shows the base pose unchanged; the Z scale becomes 3 only at
    // frame 1.
    EXPECT_EQ(m->GetFrameTransforms()->m_dTranslation[2], 6.0);
    EXPECT_EQ(m->GetFrameTransforms()->m_dScale[2], 1.0);
    EXPECT_EQ(m->GetFrameTransforms()->GetNext()->m_dScale[2], 3.0);
}

}  // namespace
