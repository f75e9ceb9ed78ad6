/*
 * Checks how the text of an action group becomes a primitive: its kind, its two parameters and the
 * packed numbers of its pose. Each test with poses fills its tables from text, wraps a body in an
 * Action group and compares what the created primitive reports. The same tables serve creation,
 * which turns names into values, and PoseText, which turns the values back into names.
 */
#include <gtest/gtest.h>

#include "ActionPrimitive.h"
#include "SkeletonTestPoses.h"

namespace {

// The parser and its groups are gone on return, so the primitive must not depend on them. The
// result is null when the body names no known kind.
std::unique_ptr<ActionPrimitive> Make(const std::string& body, const PoseTables& poses) {
    GroupParser p;
    p.Parse("Action { " + body + " }", true, false);
    return CreatePrimitive(*p.Root().FindGroup("Action", false), poses);
}

}  // namespace

// Names match whole and without regard to case: "dmove" is 6, but "DMoveX" is 0. A kind outside
// the table gives an empty name.
TEST(SkeletonPrimitive, Kinds) {
    struct Case {
        const char* name;
        int kind;
    } cases[] = {{"Damage", 1}, {"attack", 2}, {"INVENTORY", 3}, {"Communication", 4}, {"Interaction", 5},
                 {"dmove", 6},  {"HMove", 7},  {"VMove", 8},     {"Stationary", 9},    {"script", 10},
                 {"None", 0},   {"Walk", 0},   {"", 0},          {"DMoveX", 0}};
    for (const Case& c : cases) EXPECT_EQ(PrimitiveKind(c.name), c.kind) << c.name;
    EXPECT_EQ(PrimitiveName(6), "DMove");
    EXPECT_EQ(PrimitiveName(11), "");
    EXPECT_EQ(PrimitiveName(-1), "");
}

// The kind decides which pairs fill the two parameters: DMove takes Speed and Angle and passes
// over X, while Attack takes VAngle and HAngle and passes over Speed.
TEST(SkeletonPrimitive, CreateReadsKindAndParameters) {
    PoseTables poses = PosesFrom(kSmallPoses);
    auto move = Make("Primitive dmove Speed 90 Angle -45 X 7", poses);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->Kind(), kPrimitiveDMove);
    EXPECT_EQ(move->Param1(), 90.0f);
    EXPECT_EQ(move->Param2(), -45.0f);
    auto attack = Make("Primitive Attack VAngle 12 HAngle 3 Speed 9", poses);
    EXPECT_EQ(attack->Param1(), 12.0f);
    EXPECT_EQ(attack->Param2(), 3.0f);
    auto script = Make("Primitive Script X 4", poses);
    EXPECT_EQ(script->Param1(), 4.0f);
    EXPECT_EQ(script->Param2(), 0.0f);
    EXPECT_EQ(Make("Primitive Walk", poses), nullptr);
    EXPECT_EQ(Make("Name NoPrimitive", poses), nullptr);
}

TEST(SkeletonPrimitive, PoseWordKeyAndText) {
    PoseTables poses = PosesFrom(kSmallPoses);
    auto crouch = Make("Primitive Stationary Stance Crouch", poses);
    EXPECT_EQ(crouch->PoseWord(), 1u);
    EXPECT_EQ(crouch->PoseKey(), 1u);
    EXPECT_EQ(crouch->Stance(), 1u);
    EXPECT_EQ(crouch->PoseText(poses), "Full+None+Normal+Crouch");

    // Stance 33 keeps its five low bits.
    auto odd = Make("Primitive Stationary Stance Odd", poses);
    EXPECT_EQ(odd->Stance(), 1u);

    auto full = Make("Primitive Stationary Health Hurt Item TwoHand Mood Alert", poses);
    // Stance starts at bit 0, mood at 5, item pose at 10 and health at 15, so this pose is 32768 +
    // 2048 + 32 = 34848.
    EXPECT_EQ(full->PoseWord(), (1u << 15) | (2u << 10) | (1u << 5));
    EXPECT_EQ(full->PoseText(poses), "Hurt+TwoHand+Alert+Stand");
}

// The words are 32768 and 4096, yet the keys agree. An ActionSet files by pose key first, so such
// actions share an entry and only their names keep them apart there.
TEST(SkeletonPrimitive, HealthAndItemPoseCollideInPoseKey) {
    PoseTables poses = PosesFrom("Health { 0 Full 1 Hurt }\nItemPose { a P0 b P1 c P2 d P3 e P4 }\n");
    auto hurt = Make("Primitive Stationary Health Hurt Item P0", poses);
    auto item4 = Make("Primitive Stationary Health Full Item P4", poses);
    EXPECT_NE(hurt->PoseWord(), item4->PoseWord());
    EXPECT_EQ(hurt->PoseKey(), item4->PoseKey());
}

TEST(SkeletonPrimitive, DamageWord) {
    PoseTables poses = PosesFrom(kSmallPoses);
    auto plain = Make("Primitive Damage", poses);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->PoseText(poses), "Full+None+Normal+Stand+none+none+none");
    EXPECT_EQ(plain->PoseKey(), 0u);

    auto hit = Make("Primitive damage DamageType Pierce DamageLevel Light HitRegion Head VAngle 5", poses);
    auto* d = dynamic_cast<DamagePrimitive*>(hit.get());
    ASSERT_NE(d, nullptr);
    // Type starts at bit 0, level at 5 and region at 9: 1 + 32 + 512 = 545. The pose itself is all
    // zero here, so the key is just 545 shifted above the 17 low bits.
    EXPECT_EQ(d->DamageWord(), 1u | (1u << 5) | (1u << 9));
    EXPECT_EQ(d->PoseKey(), d->DamageWord() << 17);
    EXPECT_EQ(d->PoseText(poses), "Full+None+Normal+Stand+Pierce+Light+Head");
    EXPECT_EQ(d->Param1(), 5.0f);
}
