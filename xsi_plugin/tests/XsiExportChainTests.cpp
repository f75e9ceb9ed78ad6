// IK chains of bones and the envelopes of Skin and Physique, exported from
// scene descriptions and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XsiExportRun.h"
#include "XsiSceneTemplates.h"

namespace {

// R -> B1 -> B2 (the last bone LENGTH long) -> Hand (a mesh); R also has Side.
std::string ChainScene(const char* lastLength) {
    // The length is pasted in as text and changes nothing else: Hand stays 5 along X from B2 even
    // when the bone is shorter. Positions are relative to the parent node.
    return std::string(R"(maxscene 1
node R
  bone 4
  key 0 pos 0 0 10
end
node B1
  parent R
  bone 4
  key 0 pos 4 0 0
end
node B2
  parent B1
  bone )") +
           lastLength +
           R"(
  key 0 pos 4 0 0
end
node Hand
  parent B2
  box 1 1 1
  key 0 pos 5 0 0
end
node Side
  parent R
  dummy
  key 0 pos 0 1 0
end
)";
}

// The effector's name goes last, so one comparison covers the order of the joints and the
// effector. The same bone can be the last joint and the effector, as B2 is for a short last bone,
// or the effector can be an extra model.
std::vector<std::string> JointNames(CSIIKRoot* root) {
    std::vector<std::string> names;
    for (int i = 0; i < root->GetJointCount(); ++i) names.push_back(root->GetJointName(i));
    names.push_back(root->GetEffectorName());
    return names;
}

// A null model, a model without a parent and an unnamed parent all give "", so a comparison with a
// real name fails instead of crashing.
std::string ParentName(CSIModel* m) {
    return m && m->GetParent() && m->GetParent()->GetName() ? m->GetParent()->GetName() : "";
}

// Fault: the root's children after the first were lost, and a last bone's
// first child that is no bone became the effector, losing its object.
TEST(XsiExportChain, EveryChildOfAChainIsWrittenAndTheEffectorIsMadeForIt) {
    XsiExportRun run(ChainScene("5"));
    ASSERT_EQ(run.Export(), 1);
    run.Read();
    CSIModel* root = run.Model("R-Root");
    ASSERT_NE(root, nullptr) << run.text;
    ASSERT_NE(root->GetIKRoot(), nullptr);
    EXPECT_EQ(JointNames(root->GetIKRoot()), (std::vector<std::string>{"R", "B1", "B2", "R-Gen-Eff"}));
    for (const char* joint : {"R", "B1", "B2"}) {
        ASSERT_NE(run.Model(joint), nullptr) << joint;
        EXPECT_NE(run.Model(joint)->GetIKJoint(), nullptr) << joint;
    }
    EXPECT_EQ(ParentName(run.Model("R")), "R-Root");
    EXPECT_EQ(ParentName(run.Model("B1")), "R");
    EXPECT_EQ(ParentName(run.Model("B2")), "B1");
    // The bone's length and Hand's offset are both 5 here, so this value does not show which of
    // them the joint takes.
    EXPECT_NEAR(run.Model("B2")->GetIKJoint()->GetLength(), 5, 1e-6);
    CSIModel* effector = run.Model("R-Gen-Eff");
    ASSERT_NE(effector, nullptr);
    EXPECT_NE(effector->GetIKEffector(), nullptr);
    EXPECT_EQ(ParentName(effector), "R-Root");
    float x, y, z;
    effector->GetFirstTransform()->GetTranslation(x, y, z);  // at Hand, relative to R
    // The offsets of B1, B2 and Hand add up to 4 + 4 + 5 = 13 along X. R's own position, 10 along
    // Z, is not part of it.
    EXPECT_NEAR(x, 13, 1e-5);
    EXPECT_NEAR(y, 0, 1e-5);
    EXPECT_NEAR(z, 0, 1e-5);

    CSIModel* hand = run.Model("Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(hand->GetMeshes(), nullptr);
    EXPECT_EQ(ParentName(hand), "B2");
    CSIModel* side = run.Model("Side");
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(ParentName(side), "R");
    ExpectGolden(run.text, "chain.xsi");
}

// With length 2 instead of 5, B2 itself ends the chain: it is an effector and no joint, and it
// moves up under R-Root. No R-Gen-Eff is made, and Hand must stay below B2 so that its object is
// kept.
TEST(XsiExportChain, AShortLastBoneIsTheEffectorAndKeepsItsChildren) {
    XsiExportRun run(ChainScene("2"));
    ASSERT_EQ(run.Export(), 1);
    run.Read();
    CSIModel* root = run.Model("R-Root");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetIKRoot(), nullptr);
    EXPECT_EQ(JointNames(root->GetIKRoot()), (std::vector<std::string>{"R", "B1", "B2"}));
    CSIModel* b2 = run.Model("B2");
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b2->GetIKJoint(), nullptr);
    EXPECT_NE(b2->GetIKEffector(), nullptr);
    EXPECT_EQ(ParentName(b2), "R-Root");
    EXPECT_EQ(run.Model("R-Gen-Eff"), nullptr);
    EXPECT_EQ(ParentName(run.Model("Hand")), "B2");
    EXPECT_NE(run.Model("Side"), nullptr);
}

// The text stops inside the node Body, so that modifiers can be appended to it. Each user must add
// the closing "end" after them.
const char kSkinned[] = R"(maxscene 1
node R
  bone 4
end
node B1
  parent R
  bone 4
  key 0 pos 4 0 0
end
node Body
  mesh
    v 0 0 0
    v 1 0 0
    v 0 1 0
    f 0 1 2
  end
)";

struct Envelope {
    std::string model, deformer;
    std::vector<double> weights;
    // Weights are compared exactly, which works because the fractions used, such as 0.25, turn
    // into whole percentages without rounding.
    bool operator==(const Envelope& o) const {
        return model == o.model && deformer == o.deformer && weights == o.weights;
    }
};

// The test library prints envelopes through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Envelope& e) {
    os << e.model << " " << e.deformer;
    for (double w : e.weights) os << " " << w;
    return os;
}

// Flattens the lists in file order. That order is part of what the tests compare, so envelopes
// written in another order fail.
std::vector<Envelope> Envelopes(CXsiScene& scene) {
    std::vector<Envelope> all;
    for (CSIEnvelopeList* list = scene.GetEnvelopeLists(); list; list = list->GetNext())
        for (CSIEnvelope* e = list->GetFirstEnvelope(); e; e = e->GetNext()) {
            Envelope got{e->GetEnvelope(), e->GetDeformer(), {}};
            for (int i = 0; i < e->GetWeightCount(); ++i) got.weights.push_back(e->GetWeight(i));
            all.push_back(got);
        }
    return all;
}

TEST(XsiExportChain, EnvelopesOfSkinAndPhysique) {
    struct Case {
        const char* what;
        const char* modifiers;
        std::vector<Envelope> expected;
    };
    // Weights come out as percentages, one for each of Body's three vertices, with 0 where the
    // bone does not hold the vertex. In the first case point 1 is 0.25 on R and 0.75 on B1, giving
    // {100, 25, 0} and {0, 75, 0}. With two derived objects the envelopes of the later one come
    // first.
    const Case cases[] = {
        {"skin",
         "skin\nbone R\nbone B1\npoint 0 R 1\npoint 1 R 0.25 B1 0.75\nend\n",
         {{"MDL-Body", "MDL-R", {100, 25, 0}}, {"MDL-Body", "MDL-B1", {0, 75, 0}}}},
        {"physique: rigid and blended vertices, the bones newest first",
         "physique\nvertex 0 R\nvertex 1 R 0.5 B1 0.5\nend\n",
         {{"MDL-Body", "MDL-B1", {0, 50, 0}}, {"MDL-Body", "MDL-R", {100, 50, 0}}}},
        {"two skins in one derived object: the first",
         "skin\nbone R\npoint 0 R 1\nend\nskin\nbone B1\nend\n",
         {{"MDL-Body", "MDL-R", {100, 0, 0}}}},
        {"a skin in each of two derived objects: both",
         "skin\nbone R\npoint 0 R 1\nend\nderived\nskin\nbone B1\npoint 2 B1 1\nend\n",
         {{"MDL-Body", "MDL-B1", {0, 0, 100}}, {"MDL-Body", "MDL-R", {100, 0, 0}}}},
        {"no modifiers", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XsiExportRun run(std::string(kSkinned) + c.modifiers + "end\n");
        ASSERT_EQ(run.Export(), 1);
        EXPECT_EQ(Envelopes(run.Read()), c.expected);
        // Without envelopes the list template must be absent altogether, not written empty.
        EXPECT_EQ(run.text.find("SI_EnvelopeList") != std::string::npos, !c.expected.empty());
    }
}

TEST(XsiExportChain, PointWeightsOffWritesNoEnvelopes) {
    XsiExportRun run(std::string(kSkinned) + "skin\nbone R\npoint 0 R 1\nend\nend\n");
    // The same skin gives an envelope when the option keeps the value the dialog leaves, so the
    // empty result comes from switching it off.
    ASSERT_EQ(run.Export([](CXsiExportOptions& o) { o.m_pointWeights = false; }), 1);
    EXPECT_TRUE(Envelopes(run.Read()).empty());
}

}  // namespace
