/*
 * Checks that pose text turns into tables translating between names and indexes, both from strings
 * parsed in memory and from files on disk. Groups may number their entries or list pairs of
 * labels, and both forms end up behind the same lookups. A failed name lookup gives 0 and a failed
 * index lookup gives an empty string, so a 0 alone does not prove that a name exists. Later cases
 * load twice into one set of tables to show what survives.
 */
#include <gtest/gtest.h>

#include "SkeletonFiles.h"
#include "SkeletonReporter.h"
#include "SkeletonTree.h"
#include "SkeletonTestPoses.h"

TEST(SkeletonPoses, IndexedAndLabelGroups) {
    PoseTables poses = PosesFrom(
        "Stance { 0 Stand 1 Crouch -1 unused }\n"
        "Mood { 0 Normal 1 Alert 2 Angry }\n"
        "ItemPose { Pistol OneHand Rifle TwoHand Sword OneHand }\n"
        "Item { 0 None 1 Pistol }\n");
    // Stance reports 70 with three pairs given, while Mood below reports 3 for its three pairs.
    EXPECT_EQ(poses.Stance.Count(), 70);
    EXPECT_EQ(poses.Stance.NameOf(1), "Crouch");
    EXPECT_EQ(poses.Stance.NameOf(2), "");
    EXPECT_EQ(poses.Stance.IndexOf("Crouch"), 1);
    EXPECT_EQ(poses.Stance.IndexOf("Fly"), 0);
    EXPECT_EQ(poses.Stance.IndexOf("unused"), 0);  // -1 names nothing
    EXPECT_EQ(poses.Mood.Count(), 3);
    EXPECT_EQ(poses.Mood.NameOf(2), "Angry");
    // The second word of each pair is numbered by first appearance: OneHand gets 0, TwoHand gets
    // 1, and the OneHand repeated for Sword adds nothing.
    ASSERT_EQ(poses.ItemPose.Count(), 2);
    EXPECT_EQ(poses.ItemPose.NameOf(0), "OneHand");
    EXPECT_EQ(poses.ItemPose.NameOf(1), "TwoHand");
    EXPECT_EQ(poses.ItemPose.IndexOf("TwoHand"), 1);
    EXPECT_EQ(poses.Item.NameOf(1), "Pistol");
    EXPECT_EQ(poses.Health.Count(), 0);  // group missing
}

TEST(SkeletonPoses, BadNumbersNameNothing) {
    // Pairs: 5 past the table of 4, -3, a non-number, a number with a tail.
    PoseTables poses = PosesFrom("Mood { 0 Normal 5 Far -3 Neg abc Word 1x Tail }");
    // The count follows the pairs read, not the names stored: five pairs, one usable name.
    EXPECT_EQ(poses.Mood.Count(), 5);
    EXPECT_EQ(poses.Mood.NameOf(0), "Normal");
    for (const char* name : {"Far", "Neg", "Word", "Tail"}) EXPECT_EQ(poses.Mood.IndexOf(name), 0) << name;
    for (int v : {1, 2, 3, 4}) EXPECT_EQ(poses.Mood.NameOf(v), "") << v;
    for (int v : {5, 70, 1000000, -1, -70}) EXPECT_EQ(poses.Mood.NameOf(v), "") << v;
}

TEST(SkeletonPoses, ReloadOverwritesInPlaceAndKeepsOldNames) {
    PoseTables poses = PosesFrom("Mood { 0 Normal 1 Alert 2 Angry }");
    GroupParser p;
    p.Parse("Mood { 0 Calm 1 Alert }", true, false);
    LoadPoses(p.Root(), poses);
    // The count shrinks from 3 to 2, yet Angry still maps to 2, so an index from IndexOf can lie
    // outside the current count.
    EXPECT_EQ(poses.Mood.Count(), 2);
    EXPECT_EQ(poses.Mood.NameOf(0), "Calm");
    EXPECT_EQ(poses.Mood.IndexOf("Angry"), 2);  // the name map is never emptied
    p.Parse("Stance { 0 Stand }", true, false);
    LoadPoses(p.Root(), poses);
    EXPECT_EQ(poses.Mood.NameOf(0), "Calm");  // a missing group changes nothing
}

TEST(SkeletonPoses, MissingPosesFileWarnsAndLeavesListsBare) {
    PoseTables poses;
    SkeletonWarningList w;
    EXPECT_FALSE(LoadPosesFile("no/such/dir/KVT3.poses", poses, w));
    EXPECT_FALSE(LoadPosesFile(std::string(SKELETON_STUDIO_BASE) + "ext_data", poses, w));  // a folder
    EXPECT_EQ(w.warnings, std::vector<std::string>(2, "Warning: Could Not Find Poses Data File"));
    EXPECT_EQ(PoseListItems("STANCE", poses.Stance), std::vector<std::string>{"STANCE"});
    EXPECT_EQ(poses.Health.IndexOf("Full"), 0);
}

TEST(SkeletonPoses, StudioPosesFile) {
    PoseTables poses;
    SkeletonWarningList w;
    ASSERT_TRUE(LoadPosesFile(std::string(SKELETON_STUDIO_BASE) + "ext_data/KVT3.poses", poses, w));
    EXPECT_TRUE(w.warnings.empty());
    EXPECT_EQ(poses.Stance.Count(), 70);
    EXPECT_EQ(PoseListItems("HEALTH", poses.Health), (std::vector<std::string>{"HEALTH", "Full", "Hurt", "Critical"}));
    EXPECT_EQ(PoseListItems("ITEM POSE", poses.ItemPose),
              (std::vector<std::string>{"ITEM POSE", "None", "OneHand", "TwoHand"}));
    EXPECT_EQ(poses.DamageType.NameOf(0), "none");
    EXPECT_EQ(poses.CommunicationGroup.NameOf(2), "Salute");
}
