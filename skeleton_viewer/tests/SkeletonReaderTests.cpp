/*
 * Checks how parsed skeleton text becomes a Skeleton: elements that hold sets, which hold actions
 * by pose key and name, plus a registry that links transitions to their target actions. Most cases
 * build text in memory through Load, then look actions up with Filed or through the tree made for
 * display. Others read real files to cover unreadable paths and refused values. Pose tables have
 * to be loaded before the skeleton, because the reader turns pose names into numbers with them.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "Skeleton.h"
#include "SkeletonFiles.h"
#include "SkeletonReporter.h"
#include "SkeletonTree.h"
#include "TestFiles.h"
#include "SkeletonTestPoses.h"

namespace {

// Torso appears twice with different bones to show which one wins, and the second PCJ is empty to
// show that a bare block still adds an entry. Load appends the actions of each test to this text.
const char* kInfo =
    "SkeletonInfo {\n"
    "  QMXFile \"models\\soldier\\soldier.qmx\"\n"
    "  MaxSpeed 250\n"
    "  Skelement { Name Torso Bone spine Bone1 neck Parent Body }\n"
    "  Skelement { Name Body Bone pelvis }\n"
    "  Skelement { Name Torso Bone other }\n"
    "  PCJ { Name Aim H 60 BoneAim { Name neck Fwd -Y Up +X Right bogus } }\n"
    "  PCJ { }\n"
    "}\n";

// Keeps the pose tables beside the skeleton because the display key and the tree need them again
// after the load. The unique_ptr makes this type movable but not copyable.
struct Loaded {
    PoseTables poses;
    std::unique_ptr<Skeleton> skeleton;
    SkeletonWarningList warnings;
};

// Runs the parser and the reader on one joined text. Passing an empty info gives a skeleton text
// with no SkeletonInfo group, which is how that case is tested.
Loaded Load(const std::string& actions, const char* info = kInfo) {
    Loaded l;
    l.poses = PosesFrom(kSmallPoses);
    GroupParser p;
    p.Parse(std::string(info) + actions, true, false);
    l.skeleton = ReadSkeleton(p.Root(), "S:\\base\\skeletons\\t.skl", "S:\\base\\", l.poses, l.warnings);
    return l;
}

// Walks element, set, pose key and name in turn, and gives nullptr at the first level that is
// missing, so a test can assert on the result. Pose key 0 is the key of an action that names no
// poses, which is Full+None+Normal+Stand with the small tables.
const Action* Filed(const Skeleton& s, const std::string& element, const std::string& set, std::uint32_t poseKey,
                    const std::string& name) {
    auto e = s.elements.find(element);
    if (e == s.elements.end()) return nullptr;
    auto st = e->second->sets.find(set);
    if (st == e->second->sets.end()) return nullptr;
    auto k = st->second->actions.find(poseKey);
    if (k == st->second->actions.end()) return nullptr;
    auto a = k->second.find(name);
    return a == k->second.end() ? nullptr : a->second;
}

}  // namespace

TEST(SkeletonReader, InfoElementsAndPcj) {
    Loaded l = Load("");
    const Skeleton& s = *l.skeleton;
    EXPECT_TRUE(l.warnings.warnings.empty());
    EXPECT_EQ(s.path, "S:\\base\\skeletons\\t.skl");
    EXPECT_EQ(s.qmxFile, "models\\soldier\\soldier.qmx");
    // The text has no FramesFile, so this is the default.
    EXPECT_EQ(s.framesFile, "<NONE>");
    EXPECT_EQ(s.maxSpeed, 250);
    ASSERT_EQ(s.elements.size(), 2u);
    EXPECT_EQ(s.elements.at("Torso")->bone, "spine");  // a repeated name keeps the first
    EXPECT_EQ(s.elementNamesRead, (std::vector<std::string>{"Torso", "Body", "Torso"}));  // as read
    EXPECT_EQ(s.elements.at("Torso")->parent, "Body");
    EXPECT_EQ(s.elements.at("Body")->bone1, "");
    ASSERT_EQ(s.pcjs.size(), 2u);
    EXPECT_EQ(s.pcjs[0].h, 60);
    EXPECT_EQ(s.pcjs[0].v, 45);
    EXPECT_EQ(s.pcjs[0].boneAim.name, "neck");
    // Directions are stored as numbers: -Y reads as 5, +X as 1, and the unknown word bogus as 0.
    EXPECT_EQ(s.pcjs[0].boneAim.fwd, 5);
    EXPECT_EQ(s.pcjs[0].boneAim.up, 1);
    EXPECT_EQ(s.pcjs[0].boneAim.right, 0);
    // No BoneExtra was given, so 1, 3 and 2 are the defaults. A missing block therefore differs
    // from an unknown word, which gives 0.
    EXPECT_EQ(s.pcjs[0].boneExtra.fwd, 1);
    EXPECT_EQ(s.pcjs[0].boneExtra.up, 3);
    EXPECT_EQ(s.pcjs[0].boneExtra.right, 2);
}

TEST(SkeletonReader, ActionsAnimationFilesAndDefaults) {
    Loaded l = Load(
        "Action { Name WalkFwd Primitive DMove Skelement Torso Speed 90 NewStance Crouch\n"
        "  AnimationFile { File walk_fwd.anm } AnimationFile { File b.anm Chance 30 }\n"
        "  Transition { ToAction x } }\n");
    EXPECT_TRUE(l.warnings.warnings.empty());
    const Action* a = Filed(*l.skeleton, "Torso", "DMove", 0, "WalkFwd");
    ASSERT_NE(a, nullptr);
    // The third part joins health, item pose, mood and stance. The action names none of them, so
    // each shows its entry at index 0. NewStance is kept apart and does not change the key.
    EXPECT_EQ(a->key, "Torso|DMove|Full+None+Normal+Stand|WalkFwd");
    EXPECT_EQ(ActionDisplayKey(*a, l.poses), "Torso|DMove|Full+None+Normal+Stand|WalkFwd");
    EXPECT_EQ(a->newStance, 1);
    ASSERT_EQ(a->animationFiles.size(), 2u);
    EXPECT_EQ(a->animationFiles[0].file, "walk_fwd.anm");
    // The first file gives no Chance and gets 100; the second keeps its own 30.
    EXPECT_EQ(a->animationFiles[0].chance, 100);
    EXPECT_EQ(a->animationFiles[1].chance, 30);
    ASSERT_EQ(a->transitions.size(), 1u);
    const Transition& t = a->transitions[0];
    // The transition gives nothing but ToAction, so this and the next checks pin the defaults,
    // among them a duration of 150.
    EXPECT_EQ(t.sync, kSyncFirstFrame);
    EXPECT_EQ(t.duration, 150);
    EXPECT_EQ(t.randomDuration, 0);
    EXPECT_FALSE(t.reverse);
    EXPECT_EQ(t.animationFile, "");
    EXPECT_FALSE(a->unsynchronised);
    ASSERT_NE(t.target, nullptr);
    EXPECT_TRUE(t.target->IsPlaceholder());
    // ToAction leaves out the element, and the reader puts the action's own in front: x inside a
    // Torso action becomes Torso|x. Nothing defines that key, so the target stays a placeholder.
    EXPECT_EQ(t.target->key, "Torso|x");
}

TEST(SkeletonReader, ForwardTransitionsReachLaterActions) {
    Loaded l = Load(
        "Action { Name Idle Primitive Stationary Skelement Body\n"
        "  Transition { ToAction \"DMove|Full+None+Normal+Stand|Walk\" Sync \"Equal Percent\" Reverse yes\n"
        "    Duration 80 RandomDur 20 AnimationFile { } }\n"
        "  Transition { ToAction \"Stationary|Full+None+Normal+Stand|Idle\" Sync None } }\n"
        "Action { Name Walk Primitive DMove Skelement Body\n"
        "  Transition { ToAction \"Stationary|Full+None+Normal+Stand|Idle\" } }\n");
    const Skeleton& s = *l.skeleton;
    const Action* idle = Filed(s, "Body", "Stationary", 0, "Idle");
    const Action* walk = Filed(s, "Body", "DMove", 0, "Walk");
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(idle->transitions.size(), 2u);
    // The self transition names the set, so it goes first.
    EXPECT_EQ(idle->transitions[0].target, idle);
    EXPECT_EQ(idle->transitions[0].sync, kSyncNone);
    const Transition& toWalk = idle->transitions[1];
    // Idle refers to Walk before Walk has been read. Comparing pointers proves that the transition
    // ends at the very action that was filed, not at a separate object with the same key.
    EXPECT_EQ(toWalk.target, walk);
    EXPECT_FALSE(toWalk.target->IsPlaceholder());
    EXPECT_EQ(toWalk.sync, kSyncEqualPercent);
    EXPECT_TRUE(toWalk.reverse);
    EXPECT_EQ(toWalk.duration, 80);
    EXPECT_EQ(toWalk.randomDuration, 20);
    // An empty AnimationFile block gives this marker, whereas a transition without the block gives
    // an empty string.
    EXPECT_EQ(toWalk.animationFile, "<NO FILE>");
    // One of the two transitions has Sync None, and that is enough to set the flag although the
    // other is synchronised.
    EXPECT_TRUE(idle->unsynchronised);
    EXPECT_EQ(walk->transitions[0].target, idle);
    EXPECT_TRUE(s.registry.UnfilledPlaceholders().empty());
}

TEST(SkeletonReader, DuplicatesAndUnfiledActionsAreOwnedOnce) {
    Loaded l = Load(
        "Action { Name Run Primitive DMove Skelement Body AnimationFile { File first.anm } }\n"
        "Action { Name Run Primitive DMove Skelement Body AnimationFile { File second.anm }\n"
        "  Transition { ToAction never } }\n"
        // Another spelling of the primitive: another key, same set, pose key and name.
        "Action { Name Run Primitive dmove Skelement Body AnimationFile { File third.anm } }\n");
    const Skeleton& s = *l.skeleton;
    EXPECT_TRUE(l.warnings.warnings.empty());
    const Action* run = Filed(s, "Body", "DMove", 0, "Run");
    ASSERT_NE(run, nullptr);
    // The second Run has the same key as the first, so its file is not added and no warning is
    // given: the first definition wins.
    ASSERT_EQ(run->animationFiles.size(), 1u);
    EXPECT_EQ(run->animationFiles[0].file, "first.anm");
    EXPECT_EQ(s.elements.at("Body")->sets.size(), 1u);
    // Run, the dmove Run (not filed) and the placeholder "Body|never".
    EXPECT_EQ(s.registry.Size(), 3u);
    // The placeholder comes from the transition inside the second Run, which is registered even
    // though that Run's animation file is dropped.
    ASSERT_EQ(s.registry.UnfilledPlaceholders().size(), 1u);
    EXPECT_EQ(s.registry.UnfilledPlaceholders()[0]->key, "Body|never");
    std::vector<SkeletonTreeItem> tree = BuildSkeletonTree(s, l.poses);
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].text, "Body");
    ASSERT_EQ(tree[0].children.size(), 1u);
    // Body holds one set with one pose group and one action, so the dmove Run that was not filed
    // does not show up as a second entry.
    ASSERT_EQ(tree[0].children[0].children.size(), 1u);
    EXPECT_EQ(tree[0].children[0].children[0].children.size(), 1u);
}

TEST(SkeletonReader, ActionsThatCannotBeFiledWarn) {
    Loaded l = Load(
        "Action { Name A Primitive DMove Skelement Arm }\n"
        "Action { Name B Primitive Walk Skelement Body }\n"
        "Action { Name C Skelement Body }\n"
        "Action { Name D Primitive Attack Skelement Body }\n");
    // A names an element that does not exist, B a primitive that is not known, and C no primitive
    // at all. D is valid and adds no warning.
    EXPECT_EQ(l.warnings.warnings, std::vector<std::string>(3, "Warning: Could Not Add Action For Some Reaon..."));
    // A failed action must leave nothing behind: no Arm element, and below, no extra set in Body
    // besides Attack.
    EXPECT_EQ(l.skeleton->elements.count("Arm"), 0u);
    ASSERT_EQ(l.skeleton->elements.at("Body")->sets.size(), 1u);
    EXPECT_NE(Filed(*l.skeleton, "Body", "Attack", 0, "D"), nullptr);
}

TEST(SkeletonReader, NoSkeletonInfo) {
    Loaded l = Load("Action { Name A Primitive DMove Skelement Body }\n", "");
    // The order matters: first the missing info, then the action, which has no element to go into.
    // The result is still a usable empty skeleton with default values, not a null pointer.
    ASSERT_EQ(l.warnings.warnings.size(), 2u);
    EXPECT_EQ(l.warnings.warnings[0], "Warning: Could not find Skeleton Info In File... \n Creating Empty Skeleton...");
    EXPECT_EQ(l.warnings.warnings[1], "Warning: Could Not Add Action For Some Reaon...");
    EXPECT_TRUE(l.skeleton->elements.empty());
    EXPECT_EQ(l.skeleton->qmxFile, "<NONE>");
    EXPECT_EQ(l.skeleton->maxSpeed, 100);
    EXPECT_TRUE(BuildSkeletonTree(*l.skeleton, l.poses).empty());
}

TEST(SkeletonReader, TreeGroupsActionsByPoseText) {
    Loaded l = Load(
        "Action { Name W2 Primitive DMove Skelement Body Stance Crouch }\n"
        "Action { Name W1 Primitive DMove Skelement Body Stance Crouch }\n"
        "Action { Name S Primitive DMove Skelement Body }\n"
        "Action { Name I Primitive Stationary Skelement Body }\n"
        // Stance 33 is stored as 1, so Z files under Crouch.
        "Action { Name Z Primitive DMove Skelement Body Stance Odd }\n");
    std::vector<SkeletonTreeItem> tree = BuildSkeletonTree(*l.skeleton, l.poses);
    ASSERT_EQ(tree.size(), 2u);
    const SkeletonTreeItem& body = tree[0];
    ASSERT_EQ(body.children.size(), 2u);
    EXPECT_EQ(body.children[0].text, "DMove");
    EXPECT_EQ(body.children[1].text, "Stationary");
    const SkeletonTreeItem& moves = body.children[0];
    ASSERT_EQ(moves.children.size(), 2u);
    // By text Crouch would come before Stand, and Crouch was also read first. The groups follow
    // the pose values instead, Stand 0 before Crouch 1.
    EXPECT_EQ(moves.children[0].text, "Full+None+Normal+Stand");
    EXPECT_EQ(moves.children[1].text, "Full+None+Normal+Crouch");
    ASSERT_EQ(moves.children[1].children.size(), 3u);
    // Actions within a group are ordered by name, so W1 comes before W2 although it was read after
    // it.
    EXPECT_EQ(moves.children[1].children[0].text, "W1");
    EXPECT_EQ(moves.children[1].children[2].text, "Z");
    ASSERT_NE(moves.children[1].children[0].action, nullptr);
    EXPECT_EQ(moves.children[1].children[0].action->name, "W1");
    EXPECT_EQ(tree[1].text, "Torso");
    // An element without actions still gets its own entry in the tree.
    EXPECT_TRUE(tree[1].children.empty());
}

TEST(SkeletonReader, StudioSkeletons) {
    PoseTables poses;
    SkeletonWarningList w;
    const std::string base = SKELETON_STUDIO_BASE;
    ASSERT_TRUE(LoadPosesFile(base + "ext_data/KVT3.poses", poses, w));
    auto soldier = LoadSkeletonFile(base + "skeletons/soldier.skl", kModelsFolder, poses, w);
    ASSERT_NE(soldier, nullptr);
    EXPECT_TRUE(w.warnings.empty());
    EXPECT_EQ(soldier->modelsFolder + soldier->qmxFile, "S:\\base\\models\\soldier\\soldier.qmx");
    EXPECT_TRUE(soldier->registry.UnfilledPlaceholders().empty());
    auto broken = LoadSkeletonFile(base + "skeletons/broken.skl", kModelsFolder, poses, w);
    ASSERT_NE(broken, nullptr);
    // The same warning list serves every load here, so the sizes add up: 2 from the broken file, 3
    // after the missing one, 4 after the folder. A broken file still gives a skeleton; an
    // unreadable one gives nullptr.
    EXPECT_EQ(w.warnings.size(), 2u);
    // A missing file and a folder are both files that cannot be read.
    EXPECT_EQ(LoadSkeletonFile(base + "skeletons/missing.skl", kModelsFolder, poses, w), nullptr);
    EXPECT_EQ(w.warnings.size(), 3u);
    EXPECT_EQ(LoadSkeletonFile(base + "skeletons", kModelsFolder, poses, w), nullptr);
    ASSERT_EQ(w.warnings.size(), 4u);
    EXPECT_EQ(w.warnings[3], "Error: Could Not Read Skeleton File " + base + "skeletons");
}

// A folder or a pipe given as the poses file or the skeleton is a file that
// cannot be read: the reader's own warning, never a read that waits for ever.
TEST(SkeletonReader, FoldersAndPipesAreNotRead) {
    testsupport::TempFolder folder;
    std::vector<std::string> specials = {folder.Path()};
#ifndef _WIN32
    const std::string pipe = folder.File("pipe");
    // Nothing opens the writing end, so a plain blocking open for reading would hang the test
    // here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    specials.push_back(pipe);
#endif
    for (const std::string& path : specials) {
        PoseTables poses = PosesFrom(kSmallPoses);
        SkeletonWarningList w;
        base::ReadResult read = LoadPosesFile(path, poses, w);
        EXPECT_EQ(read.status, base::ReadStatus::NotAFile) << path;
        EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
        EXPECT_EQ(poses.Stance.IndexOf("Crouch"), 1) << path;  // kept as they were
        // The returned pointer cannot say why a load failed, so the reason comes back through this
        // optional last argument.
        base::ReadResult skeletonRead;
        EXPECT_EQ(LoadSkeletonFile(path, kModelsFolder, poses, w, &skeletonRead), nullptr) << path;
        EXPECT_EQ(skeletonRead.status, base::ReadStatus::NotAFile) << path;
        EXPECT_EQ(w.warnings, (std::vector<std::string>{"Warning: Could Not Find Poses Data File",
                                                        "Error: Could Not Read Skeleton File " + path}));
    }
}

TEST(SkeletonReader, ValueWithControlCharactersIsRefusedWithWarning) {
    PoseTables poses = PosesFrom(kSmallPoses);
    testsupport::TempFolder folder;
    const std::string path = folder.File("control_chars.skl");
    // The quoted QMXFile value runs over a line end, so it contains a carriage return and a line
    // feed, and its second half reads like a viewer command of its own.
    ASSERT_TRUE(testsupport::WriteFileText(
        path, "SkeletonInfo {\r\n QMXFile \"models\\a.qmx\r\nmodel_loadprimary x\"\r\n FramesFile f.frames\r\n}\r\n"));
    SkeletonWarningList w;
    auto s = LoadSkeletonFile(path, kModelsFolder, poses, w);
    ASSERT_NE(s, nullptr);
    // The whole value is dropped and the default stays; no part before the line end is kept.
    // Reading goes on, so FramesFile is still taken.
    EXPECT_EQ(s->qmxFile, "<NONE>");
    EXPECT_EQ(s->framesFile, "f.frames");
    ASSERT_EQ(w.warnings.size(), 1u);
    EXPECT_NE(w.warnings[0].find("Control Characters"), std::string::npos);
    EXPECT_NE(w.warnings[0].find("line 2"), std::string::npos);
}

TEST(SkeletonReader, EachLoadStartsWithAnEmptyRegistry) {
    const std::string walk = "Action { Name Walk Primitive DMove Skelement Body }\n";
    const std::string toWalk =
        "Action { Name Idle Primitive Stationary Skelement Body\n"
        "  Transition { ToAction \"DMove|Full+None+Normal+Stand|Walk\" } }\n";
    Loaded first = Load(walk + toWalk);
    const Action* firstWalk = Filed(*first.skeleton, "Body", "DMove", 0, "Walk");
    ASSERT_NE(firstWalk, nullptr);
    EXPECT_EQ(Filed(*first.skeleton, "Body", "Stationary", 0, "Idle")->transitions[0].target, firstWalk);

    // The next file neither reaches the earlier file's actions nor finds its
    // own action taken by an earlier one of the same key.
    Loaded second = Load(toWalk);
    const Action* idle = Filed(*second.skeleton, "Body", "Stationary", 0, "Idle");
    ASSERT_NE(idle, nullptr);
    ASSERT_EQ(idle->transitions.size(), 1u);
    EXPECT_TRUE(idle->transitions[0].target->IsPlaceholder());
    // Idle and the placeholder for the Walk that this text does not define.
    EXPECT_EQ(second.skeleton->registry.Size(), 2u);
    // Destroying the first skeleton before the third load would expose a reader that still held
    // pointers into it.
    first.skeleton.reset();
    Loaded third = Load(walk);
    const Action* thirdWalk = Filed(*third.skeleton, "Body", "DMove", 0, "Walk");
    ASSERT_NE(thirdWalk, nullptr);
    EXPECT_EQ(thirdWalk->element, third.skeleton->elements.at("Body").get());
    // The third load defined a Walk with the same key, but it must not fill the placeholder that
    // belongs to the second skeleton.
    EXPECT_TRUE(second.skeleton->registry.UnfilledPlaceholders().size() == 1u);
}
