// The importer's bones pass (IK chains, joints, effectors) and skin-weights
// pass, checked through the host scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XsiImportSupport.h"
#include "XsiImportText.h"

namespace {

using namespace xsitext;

// Scenes are put together as dotXSI text, imported through a CImportSession and then examined as
// host nodes. Joints named by an IK root become bone nodes, and envelopes become a SkinModifier on
// the mesh they deform. Options have to be set before ImportText. It returns 1 even when parts
// were left out; what was left out shows in s.shell.boxes, and tests that expect such a warning
// pass false as the second argument.
bool IsBone(HostNode* n) {
    return n && n->GetObjectRef() && n->GetObjectRef()->ClassID() == BONE_OBJ_CLASSID;
}

// Gives an empty string both for a missing node and for one directly below the scene root, so a
// test has to check separately that the node exists.
std::string ParentOf(HostNode* n) {
    INode* p = n ? n->GetParentNode() : nullptr;
    return p && !p->IsRootNode() ? p->GetName() : "";
}

int CountNamed(HostScene& scene, const std::string& name) {
    int n = 0;
    for (HostNode* node : scene.Nodes()) n += name == node->GetName();
    return n;
}

// Looks only at the first modifier and gives null in every other case: no node, no object, no
// modifiers or a modifier of another type.
SkinModifier* SkinOf(HostNode* n) {
    auto* d = n ? dynamic_cast<IDerivedObject*>(n->GetObjectRef()) : nullptr;
    return d && d->NumModifiers() > 0 ? dynamic_cast<SkinModifier*>(d->GetModifier(0)) : nullptr;
}

// ---- chains --------------------------------------------------------------------------

// The exporter's layout: a root model holding SI_IK_Root, joints nested in
// it, the effector a child of the root model.
std::string Chain(const std::string& effectorName, bool effectorModel) {
    // The text is built from the inside out, because B has to be nested in A. The joint lengths
    // differ, 3 for A and 2 for B, so a mix-up would show.
    const std::string b = Model("B", Transform("B", {2, 0, 0}) + IKJoint(2.0));
    const std::string a = Model("A", Transform("A", {1, 0, 0}) + IKJoint(3.0) + b);
    // The effector is a sibling of A in the file, not a child of B, the last joint.
    const std::string c =
        effectorModel ? Model(effectorName, Transform(effectorName, {1, 0, 0}) + "SI_IK_Effector {\n0,\n}\n") : "";
    return Model("Body", Quad("Body") + Model("R", IKRoot({"A", "B"}, effectorName) + a + c));
}

TEST(XsiImportBones, ChainWithGeneratedEffector) {
    CImportSession s;
    ASSERT_EQ(s.ImportText(Chain("A-gen-eff", false)), 1);
    HostNode* a = s.Node("A");
    HostNode* b = s.Node("B");
    ASSERT_TRUE(IsBone(a));
    ASSERT_TRUE(IsBone(b));
    // R has no node of its own, so A hangs below Body, the nearest model above that has one.
    EXPECT_EQ(ParentOf(a), "Body");
    EXPECT_EQ(ParentOf(b), "A");
    // An effector named this way needs no model: it gives neither a node nor a warning, whereas
    // any other unknown name is reported.
    EXPECT_FALSE(s.Node("A-gen-eff"));
    // The nodes are Body, A and B.
    EXPECT_EQ(s.scene.Nodes().size(), 3u);
    IParamBlock2* pa = a->GetObjectRef()->GetParamBlock(0);
    // Parameter 3 takes the number given to IKJoint.
    EXPECT_EQ(pa->GetFloat(3, 0), 3.0f);
    EXPECT_EQ(pa->GetFloat(0, 0), 1.0f);
    EXPECT_TRUE(a->GetBoneNodeOnOff());
    EXPECT_TRUE(a->GetBoneFreezeLen());
    EXPECT_EQ(a->GetBoneScaleType(), 0);
    EXPECT_EQ(a->GetBoneVis(), 0);
    EXPECT_TRUE(s.shell.boxes.empty());
}

TEST(XsiImportBones, ChainWithEffectorModel) {
    CImportSession s;
    ASSERT_EQ(s.ImportText(Chain("C", true)), 1);
    HostNode* c = s.Node("C");
    ASSERT_TRUE(IsBone(c));
    // Although C lies beside A in the file, its bone is attached to the last joint of the chain.
    EXPECT_EQ(ParentOf(c), "B");
    // The effector has no IKJoint to give a length, so it gets 1.
    EXPECT_EQ(c->GetObjectRef()->GetParamBlock(0)->GetFloat(3, 0), 1.0f);
}

TEST(XsiImportBones, BonesOffBuildsNoChain) {
    CImportSession s;
    s.options.m_bones = false;
    ASSERT_EQ(s.ImportText(Chain("C", true)), 1);
    // Only Body, which has a mesh, remains.
    EXPECT_EQ(s.scene.Nodes().size(), 1u);
}

// A joint that holds geometry below it already has a node from the mesh
// pass: the bones pass makes that node the bone.
TEST(XsiImportBones, JointAboveGeometryKeepsOneNode) {
    CImportSession s;
    // Skin's mesh below J is what makes the mesh pass create J before the bones pass runs.
    const std::string joint = Model("J", Transform("J", {1, 0, 0}) + IKJoint(2.0) + Model("Skin", Quad("Skin")));
    ASSERT_EQ(s.ImportText(Model("R", IKRoot({"J"}, "R-Gen-Eff") + joint)), 1);
    EXPECT_EQ(CountNamed(s.scene, "J"), 1);
    EXPECT_TRUE(IsBone(s.Node("J")));
    EXPECT_EQ(ParentOf(s.Node("Skin")), "J");
}

// Names of joints or effectors that no child model has stop the chain there.
TEST(XsiImportBones, MissingJointOrEffectorStopsTheChain) {
    // In the first case A has an IKJoint but the chain stops before reaching it, so it is no bone.
    // In the others A is already made when the unknown name is met, and it stays.
    const struct {
        std::string text;
        std::vector<std::string> bones;
    } cases[] = {
        {Model("R", IKRoot({"Nobody"}, "R-Gen-Eff") + Model("A", IKJoint(1) + Null("n"))), {}},
        {Model("R", IKRoot({"A", "Nobody"}, "R-Gen-Eff") + Model("A", IKJoint(1))), {"A"}},
        {Model("R", IKRoot({"A"}, "Nobody") + Model("A", IKJoint(1))), {"A"}},
    };
    for (const auto& c : cases) {
        CImportSession s;
        EXPECT_EQ(s.ImportText(c.text, false), 1);
        std::vector<std::string> bones;
        for (HostNode* n : s.scene.Nodes())
            if (IsBone(n)) bones.push_back(n->GetName());
        EXPECT_EQ(bones, c.bones) << c.text;
        // One warning for each import, naming the model that was not found.
        ASSERT_EQ(s.shell.boxes.size(), 1u) << c.text;
        EXPECT_NE(s.shell.boxes[0].text.find("Nobody"), std::string::npos) << s.shell.boxes[0].text;
        EXPECT_EQ(s.shell.boxes[0].type, kCalderaMbOk | kCalderaMbIconWarning);
    }
}

TEST(XsiImportBones, BasePoseKeyOneFrameBefore) {
    CImportSession s;
    const std::string joint = Model("A", Transform("A", {1, 0, 0}) + BasePose("A", {5, 0, 0}) + IKJoint(2.0));
    ASSERT_EQ(s.ImportText(Model("R", IKRoot({"A"}, "R-Gen-Eff") + joint)), 1);
    HostNode* a = s.Node("A");
    ASSERT_TRUE(a);
    // Time -160 is one frame before 0: 4800 ticks a second at 30 frames a second. The base pose's
    // x of 5 differs from the transform's 1, so the two cannot be confused.
    EXPECT_EQ(a->GetNodeTM(-160).GetTrans(), Point3(5, 0, 0));
    // The length is keyed at that time as well, not only the position.
    EXPECT_EQ(a->GetObjectRef()->GetParamBlock(0)->GetFloat(3, -160), 2.0f);
}

// A joint below a model that has no node is keyed in world space from the
// transforms of the file.
TEST(XsiImportBones, AnimatedJointBelowAStaticRootModel) {
    CImportSession s;
    s.options.m_baseposeTransforms = false;
    const std::string joint =
        Model("A", Transform("A", {0, 0, 0}) + IKJoint(2.0) + Curve("A", "TRANSLATION-X", {0, 1, 2}));
    ASSERT_EQ(s.ImportText(Model("R", Transform("R", {0, 100, 0}) + IKRoot({"A"}, "R-Gen-Eff") + joint)), 1);
    HostNode* a = s.Node("A");
    ASSERT_TRUE(a);
    // R's file position (0, 100, 0) is (0, 0, 100) in the host, because file y is host z. The
    // curve adds x = f, so frame 2 gives (2, 0, 100).
    for (int f = 0; f < 3; ++f) EXPECT_EQ(WorldAt(s.scene, a, f), Point3(float(f), 0, 100)) << f;
}

// ---- envelopes -----------------------------------------------------------------------

std::string SkinnedQuad(const std::vector<std::string>& envelopes, const std::string& bonePrefix = "") {
    // Each bone model holds a null so that it gets a node for the envelopes to refer to. The
    // prefix changes the bones' names only.
    const std::string bones = Model(bonePrefix + "Bone01", Null("b1")) + Model(bonePrefix + "Bone02", Null("b2"));
    return Model("Body", Quad("Body")) + bones + EnvelopeList(envelopes);
}

TEST(XsiImportEnvelopes, WeightsThroughTheSkinModifier) {
    CImportSession s;
    // Weights are percentages listed by vertex: 50 becomes 0.5. This list ends after three, so
    // vertex 3 gets 0 from Bone01.
    const std::string e1 = Envelope("MDL-Body", "MDL-Bone01", {50, 100, 0});
    const std::string e2 = Envelope("MDL-Body", "MDL-Bone02", {50, 0, 100, 25});
    ASSERT_EQ(s.ImportText(SkinnedQuad({e1, e2})), 1);
    SkinModifier* skin = SkinOf(s.Node("Body"));
    ASSERT_TRUE(skin);
    ASSERT_EQ(skin->GetNumBones(), 2);
    EXPECT_EQ(skin->GetBone(0), s.Node("Bone01"));
    EXPECT_EQ(skin->GetBone(1), s.Node("Bone02"));
    ASSERT_EQ(skin->GetNumPoints(), 4);
    const float expected[4][2] = {{0.5f, 0.5f}, {1, 0}, {0, 1}, {0, 0.25f}};
    for (int v = 0; v < 4; ++v) {
        // Both bones are assigned to every vertex, even with weight 0. Vertex 3 adds up to only
        // 0.25, so weights are not scaled to a sum of 1.
        ASSERT_EQ(skin->GetNumAssignedBones(v), 2);
        for (int b = 0; b < 2; ++b) {
            EXPECT_EQ(skin->GetAssignedBone(v, b), b);
            EXPECT_FLOAT_EQ(skin->GetBoneWeight(v, b), expected[v][b]) << v << " " << b;
        }
    }
    // The skin sits on a derived object, and the mesh stays unchanged beneath it.
    auto* derived = static_cast<IDerivedObject*>(s.Node("Body")->GetObjectRef());
    EXPECT_EQ(derived->GetObjRef()->ClassID(), triObjectClassID);
}

// Deformers are found by the name their node was given (after the dot);
// those that name no node are left out with a warning.
TEST(XsiImportEnvelopes, DeformerNames) {
    // "Rig.Bone01" gives a node named Bone01, and the MDL- prefix is optional. Case matters:
    // "MDL-bone01" finds nothing.
    const struct {
        std::string prefix;
        std::string deformer;
        int bones;
        bool warned;
    } cases[] = {
        {"", "MDL-Bone01", 1, false}, {"Rig.", "MDL-Rig.Bone01", 1, false}, {"", "Bone01", 1, false},
        {"", "MDL-bone01", 0, true},  {"", "MDL-Nobody", 0, true},
    };
    for (const auto& c : cases) {
        CImportSession s;
        ASSERT_EQ(s.ImportText(SkinnedQuad({Envelope("MDL-Body", c.deformer, {100, 100, 100, 100})}, c.prefix), false),
                  1);
        SkinModifier* skin = SkinOf(s.Node("Body"));
        // With no deformer found there may be no skin at all, which counts as 0 bones.
        EXPECT_EQ(skin ? skin->GetNumBones() : 0, c.bones) << c.deformer;
        EXPECT_EQ(s.shell.boxes.size(), c.warned ? 1u : 0u) << c.deformer;
    }
}

// Weights for vertices the skinned mesh does not have are left out, with
// one warning.
TEST(XsiImportEnvelopes, WeightsBeyondTheMesh) {
    CImportSession s;
    // The quad has 4 vertices, so 12 and 10 weights both run past its end, yet only one box
    // appears for the two envelopes.
    const std::string e1 = Envelope("MDL-Body", "MDL-Bone01", std::vector<double>(12, 100));
    const std::string e2 = Envelope("MDL-Body", "MDL-Bone02", std::vector<double>(10, 50));
    ASSERT_EQ(s.ImportText(SkinnedQuad({e1, e2}), false), 1);
    SkinModifier* skin = SkinOf(s.Node("Body"));
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->GetNumPoints(), 4);
    ASSERT_EQ(s.shell.boxes.size(), 1u);
    EXPECT_NE(s.shell.boxes[0].text.find("Body"), std::string::npos);
}

// Two envelopes of 10 and 12 weights set vertices 0 to 11; the shorter one
// gives 0 past its end.
TEST(XsiImportEnvelopes, ShorterEnvelopeGivesZero) {
    CImportSession s;
    std::vector<V3> points;
    for (int i = 0; i < 12; ++i) points.push_back({double(i), 0, 0});
    // All 12 points are used by the triangles, so the mesh has a vertex for every weight of the
    // longer list.
    const std::string body = Model("Body", MeshText("Body", points, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    const std::string bones = Model("Bone01", Null("b1")) + Model("Bone02", Null("b2"));
    const std::string list = EnvelopeList({Envelope("MDL-Body", "MDL-Bone01", std::vector<double>(10, 40)),
                                           Envelope("MDL-Body", "MDL-Bone02", std::vector<double>(12, 60))});
    ASSERT_EQ(s.ImportText(body + bones + list), 1);
    SkinModifier* skin = SkinOf(s.Node("Body"));
    ASSERT_TRUE(skin);
    ASSERT_EQ(skin->GetNumPoints(), 12);
    // Vertex 9 holds the last of Bone01's ten weights, 40 percent. Vertex 10 is the first past its
    // end and gets 0, while Bone02 still gives 0.6 at vertex 11.
    EXPECT_FLOAT_EQ(skin->GetBoneWeight(9, 0), 0.4f);
    EXPECT_FLOAT_EQ(skin->GetBoneWeight(10, 0), 0.0f);
    EXPECT_FLOAT_EQ(skin->GetBoneWeight(11, 1), 0.6f);
}

TEST(XsiImportEnvelopes, PointWeightsOffAddsNoSkin) {
    CImportSession s;
    s.options.m_pointWeights = false;
    ASSERT_EQ(s.ImportText(SkinnedQuad({Envelope("MDL-Body", "MDL-Bone01", {100})})), 1);
    // With the option off the body keeps its plain mesh, and the envelope in the file is passed
    // over.
    EXPECT_FALSE(SkinOf(s.Node("Body")));
}

}  // namespace
