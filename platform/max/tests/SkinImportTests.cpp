// The Skin modifier's import interface: bones and per-vertex weights as an
// importer sets them.
#include <gtest/gtest.h>

#include <vector>

#include "HostScene.h"

namespace {

TEST(SkinImport, WeightsNameOnlyAddedBones) {
    HostScene scene;
    HostNode* a = scene.CreateNode("A");
    HostNode* b = scene.CreateNode("B");
    HostNode* skinned = scene.CreateNode("Skinned");
    SkinModifier skin;
    auto* import = static_cast<ISkinImportData*>(skin.GetInterface(I_SKINIMPORTDATA));
    ASSERT_TRUE(import);
    EXPECT_TRUE(import->AddBoneEx(a, FALSE));
    EXPECT_FALSE(import->AddBoneEx(a, FALSE));
    const std::vector<INode*> bones{b, a};
    // Bone b has not been added yet, so its 0.25 is dropped; a keeps 0.75 and is not scaled up to
    // 1.
    EXPECT_TRUE(import->AddWeights(skinned, 1, bones, {0.25f, 0.75f}));
    // Weighting vertex 1 alone makes two points, and vertex 0 exists without bones.
    ASSERT_EQ(skin.GetNumPoints(), 2);
    EXPECT_EQ(skin.GetNumAssignedBones(0), 0);
    ASSERT_EQ(skin.GetNumAssignedBones(1), 1);
    EXPECT_EQ(skin.GetAssignedBone(1, 0), 0);
    EXPECT_EQ(skin.GetBoneWeight(1, 0), 0.75f);
    // A bone added later counts for the same list.
    EXPECT_TRUE(import->AddBoneEx(b, FALSE));
    EXPECT_TRUE(import->AddWeights(skinned, 1, bones, {0.25f, 0.75f}));
    // The second call replaces the vertex's weights, as adding to them would give three. Entries
    // follow the list, b first, while bone numbers follow the order of adding: a is 0, b is 1.
    ASSERT_EQ(skin.GetNumAssignedBones(1), 2);
    EXPECT_EQ(skin.GetAssignedBone(1, 0), 1);
    EXPECT_EQ(skin.GetBoneWeight(1, 0), 0.25f);
    EXPECT_FALSE(import->AddWeights(skinned, 2, bones, {1.0f}));
    EXPECT_FALSE(import->AddWeights(skinned, -1, bones, {0.5f, 0.5f}));
}

}  // namespace
