/*
 * Tests the model reader end to end: fixture builders make model, skeleton and animation list
 * bytes, a helper puts them in a temporary folder, and a CModel is constructed from there. The
 * expectations then compare what the model exposes, and the exact messages it reported while
 * loading, with the fixture's numbers. Damage is simulated by cutting the bytes short or
 * overwriting single values before they reach the disk. A second helper recomputes the model's
 * heap use from its public lists, to be held against the total the reader charged. Pose and vertex
 * weight decoding are also tested directly, without files.
 */
#include "EntityTestSupport.h"
#include "TestFiles.h"
#include "Model.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Writes a model, its skeleton and its animation list under dir/models/t/.
struct SModelFiles {
    // Creates the folder up front, since the later writes go straight to paths inside it.
    explicit SModelFiles(const testsupport::TempFolder& dir) : m_dir(dir) {
        std::filesystem::create_directories(m_dir.File("models/t"));
    }
    // A null skeleton or list is skipped, not deleted, so a file from an earlier Write in the same
    // folder stays and is seen by the next Load.
    void Write(const SFixtureModel& m, const SFixtureSkeleton* sk, const std::string* frames) {
        auto qmx = BuildModelFile(m);
        WriteBytes("models/t/t.QMX", qmx);
        if (sk) {
            auto qax = BuildSkeletonFile(*sk);
            WriteBytes("models/t/t.QAX", qax);
        }
        if (frames) testsupport::WriteFileText(m_dir.File("models/t/t.frames"), *frames);
    }
    void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
        testsupport::WriteFileText(m_dir.File(name),
                                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // The collector is a local that dies on return, so only what the constructor reports is
    // gathered. The caller's vector is replaced, not appended to, which lets one vector serve
    // several loads in a row.
    std::unique_ptr<CModel> Load(std::vector<std::string>* messages = nullptr, const char* file = "models/t/t.QMX") {
        CCollectMessages collect;
        auto model = std::make_unique<CModel>(m_dir.Path().c_str(), file, &collect);
        if (messages) *messages = collect.m_messages;
        return model;
    }
    // Held by reference: the TempFolder must be declared before this object and outlive it.
    const testsupport::TempFolder& m_dir;
};

// The skeleton is named without its extension; the reader looks for models/t/t.QAX, the path Write
// uses.
SFixtureModel TestModel() {
    SFixtureModel m = MakeSoldierModel();
    m.skeletonName = "models/t/t";
    return m;
}

// What a model holds on the heap, from what it shows: each record, array
// and name too long to be kept in its string, with the allocator's
// bookkeeping, the frames and the poses.
std::size_t Block(std::size_t bytes) {
    // Every separate allocation pays the overhead once, so the sums below depend on how many
    // blocks there are as well as on their sizes.
    return bytes + CModel::kHeapBlockOverhead;
}
template <class T>
std::size_t ArrayBytes(const std::vector<T>& v) {
    // An empty vector owns no block and so costs nothing, not even the overhead. Size is counted,
    // not capacity, so a reader that let its arrays grow with spare room would hold more than this
    // shows.
    return v.empty() ? 0 : Block(v.size() * sizeof(T));
}
std::size_t TextBytes(const char* text) {
    std::size_t n = text ? std::strlen(text) : 0;
    // The capacity of an empty string is the length that fits inside the string object itself.
    // Where that is 15, a 15-character name costs 0 and a 16-character one costs a block of 17
    // bytes, its closing zero included.
    return n <= std::string().capacity() ? 0 : Block(n + 1);
}
std::size_t HeldBytes(const CModel& m) {
    std::size_t n = 0;
    for (const CModelSurfaceInfo* s = m.GetSurfaces(); s; s = s->GetNext())
        n += Block(sizeof(CModelSurfaceInfo)) + TextBytes(s->GetName()) +
             TextBytes(s->shaderName ? s->shaderName->c_str() : nullptr) + ArrayBytes(s->children);
    for (const CModelLOD* l = m.GetLODs(); l; l = l->GetNext()) {
        n += Block(sizeof(CModelLOD));
        for (const CModelSurface* s = l->surfaces.First(); s; s = s->GetNext())
            n += Block(sizeof(CModelSurface)) + ArrayBytes(s->vertices) + ArrayBytes(s->triangles) +
                 ArrayBytes(s->boneRefs);
    }
    for (const CModelBone* b = m.GetBones(); b; b = b->GetNext())
        n += Block(sizeof(CModelBone)) + TextBytes(b->GetName()) + ArrayBytes(b->children);
    // Three bytes for each bone in each frame, in one block: the soldier's 60 frames and 12 bones
    // give 60 * 12 * 3 = 2160. The counts are widened before multiplying so that the product is
    // not formed in int.
    std::size_t frames = static_cast<std::size_t>(m.GetFrameCount()) * static_cast<std::size_t>(m.GetBoneCount()) * 3;
    if (frames > 0) n += Block(frames);
    if (m.GetPoseCount() > 0) n += Block(static_cast<std::size_t>(m.GetPoseCount()) * sizeof(CModelPose));
    for (const CModelAnimation* a = m.GetAnimations(); a; a = a->GetNext())
        n += Block(sizeof(CModelAnimation)) + TextBytes(a->GetName());
    return n;
}

template <class T>
std::vector<std::string> ListNames(const T* item) {
    std::vector<std::string> r;
    // A null name is listed as an empty one, because building a std::string from a null pointer is
    // undefined.
    for (; item; item = item->GetNext()) r.push_back(item->GetName() ? item->GetName() : "");
    return r;
}

}  // namespace

TEST(ModelReader, ReadsTheSoldier) {
    testsupport::TempFolder dir("entity");
    SModelFiles files(dir);
    SFixtureSkeleton sk = MakeSoldierSkeleton();
    std::string frames = BuildAnimationList(SoldierAnimationPaths());
    files.Write(TestModel(), &sk, &frames);
    std::vector<std::string> messages;
    auto model = files.Load(&messages);
    // The streamed messages[0] is evaluated only when the expectation fails, so the empty vector
    // of a good run is never indexed.
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_FALSE(model->IsDamaged());
    EXPECT_EQ(ListNames(model->GetBones()),
              (std::vector<std::string>{"pelvis", "spine", "neck", "head", "l_upperarm", "l_forearm", "r_upperarm",
                                        "r_forearm", "l_thigh", "l_calf", "r_thigh", "r_calf"}));
    EXPECT_EQ(ListNames(model->GetSurfaces()), (std::vector<std::string>{"body", "head", "helmet", "arms", "legs"}));
    EXPECT_EQ(ListNames(model->GetAnimations()), (std::vector<std::string>{"idle", "walk", "run", "attack", "die"}));
    EXPECT_EQ(model->GetFrameCount(), 60);
    EXPECT_EQ(model->GetPoseCount(), 60);
    EXPECT_EQ(model->GetBoneCount(), 12);
    EXPECT_STREQ(model->GetModelName(), "soldier");
    EXPECT_EQ(model->GetModelVersion(), 6);
    EXPECT_EQ(model->GetSkeletonVersion(), 3);
    // Frames refer to poses by index and may share them: in frame 13, bone 0 uses pose 13 but bone
    // 5 uses pose 1. Frame 60 is one past the last of the 60 frames and gives -1.
    EXPECT_EQ(model->GetFramePoseIndex(13, 0), 13);
    EXPECT_EQ(model->GetFramePoseIndex(13, 5), 1);
    EXPECT_EQ(model->GetFramePoseIndex(60, 0), -1);
    EXPECT_EQ(model->GetBones()->GetNext()->children, std::vector<std::int32_t>{2});

    CVector3 mins, maxs;
    ASSERT_TRUE(model->GetBounds(0, 0, mins, maxs));
    // Stored box x -22..22, y -6..6, z 0..70, turned a quarter about Z.
    EXPECT_FLOAT_EQ(mins[0], -6);
    // The new y is minus the stored x, so its minimum comes from the stored maximum: -(22) = -22.
    // This box is symmetric and would look the same turned the other way; the lopsided boxes in
    // BoundsWalkTheHierarchySafely fix the direction.
    EXPECT_FLOAT_EQ(mins[1], -22);
    EXPECT_FLOAT_EQ(mins[2], 0);
    EXPECT_FLOAT_EQ(maxs[0], 6);
    EXPECT_FLOAT_EQ(maxs[1], 22);
    EXPECT_FLOAT_EQ(maxs[2], 70);
    EXPECT_FALSE(model->GetBounds(1, 0, mins, maxs));
    EXPECT_FALSE(model->GetBounds(0, 60, mins, maxs));
    // After a refused call the box is inside out, minimum above maximum, so the values of the
    // earlier good call are not left behind.
    EXPECT_FLOAT_EQ(mins[0], 99999);
    EXPECT_FLOAT_EQ(maxs[0], -99999);

    const CModelSurface* body = model->GetLODs()->surfaces.First();
    EXPECT_EQ(body->GetVertexCount(), 8);
    EXPECT_EQ(body->GetTriangleCount(), 12);
    EXPECT_EQ(body->boneRefs, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(body->vertices[0].GetWeightCount(), 1);
    // A lone weight is not rounded up to 1. Weights have ten bits, and here only the low eight are
    // set: 255 / 1023 is about 0.249.
    EXPECT_NEAR(body->vertices[0].GetWeight(0), 255.0f / 1023.0f, 1e-6);
}

TEST(ModelReader, ExtensionsAndMissingFiles) {
    testsupport::TempFolder dir("entity");
    SModelFiles files(dir);
    std::vector<std::string> messages;
    // No such file is written, yet nothing is reported: this extension gives a model without bones
    // or bounds.
    auto md3 = files.Load(&messages, "models/t/thing.MD3");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(md3->GetBones(), nullptr);
    CVector3 mins, maxs;
    EXPECT_FALSE(md3->GetBounds(0, 0, mins, maxs));
    // Neither this file nor t.obj exists, but the complaint is about the format, so the extension
    // is judged before a missing file is reported.
    files.Load(&messages, "models/t/noextension");
    EXPECT_EQ(messages, std::vector<std::string>{"Unsupported model format"});
    files.Load(&messages, "models/t/t.obj");
    EXPECT_EQ(messages, std::vector<std::string>{"Unsupported model format"});

    files.Load(&messages, "models/t/gone.qmx");
    // This message shows the path with backslashes throughout, while the missing skeleton message
    // uses forward slashes; each expected text is converted to match.
    std::string expected = dir.Path() + "/models/t/gone.qmx not found.";
    for (char& c : expected) {
        if (c == '/') c = '\\';
    }
    EXPECT_EQ(messages, std::vector<std::string>{expected});

    // The right letters in the wrong order: the accepted magic has the 2 first and the Q last.
    files.WriteBytes("models/t/bad.QMX", std::vector<unsigned char>{'Q', 'M', 'X', '2', 0, 0});
    files.Load(&messages, "models/t/bad.QMX");
    EXPECT_EQ(messages, std::vector<std::string>{"Unknown QXM model file format"});
}

TEST(ModelReader, MissingSkeletonKeepsSurfacesAndAnimations) {
    testsupport::TempFolder dir("entity");
    SModelFiles files(dir);
    // Each entry tests one rule of the list. Folders go, with either slash, and so does the last
    // extension only: jump.final.xsi becomes jump.final. Nested braces belong to their entry,
    // quotes are dropped, and neither the block without a name nor the entry after it yields an
    // animation.
    std::string frames = "anims/run.xsi { a { b } }\nwalk { }\n\"c:\\x\\jump.final.xsi\" {}\n{ } after {}\n";
    SFixtureModel m = TestModel();
    files.Write(m, nullptr, &frames);
    auto bytes = BuildModelFile(m);
    bytes[0] = '2';
    bytes[1] = 'x';
    bytes[2] = 'm';
    bytes[3] = 'q';  // lower-case magic is accepted
    files.WriteBytes("models/t/t.QMX", bytes);
    std::vector<std::string> messages;
    auto model = files.Load(&messages);
    std::string expected = dir.Path() + "/models/t/t.QAX skeleton not found.";
    for (char& c : expected) {
        if (c == '\\') c = '/';
    }
    EXPECT_EQ(messages, std::vector<std::string>{expected});
    EXPECT_EQ(model->GetSurfaceCount(), 5);
    EXPECT_EQ(ListNames(model->GetAnimations()), (std::vector<std::string>{"run", "walk", "jump.final"}));
    CVector3 mins, maxs;
    EXPECT_FALSE(model->GetBounds(0, 0, mins, maxs));
}

TEST(ModelReader, BoundsWalkTheHierarchySafely) {
    testsupport::TempFolder dir("entity");
    SModelFiles files(dir);
    SFixtureSkeleton sk = MakeSoldierSkeleton();
    SFixtureModel m;
    m.skeletonName = "models/t/t";
    m.surfaces.resize(4);
    // Of these only 1 is a usable child: 7 is past the four surfaces, -3 is negative and 0 is the
    // surface itself. Surface 1 points back to 0 and to itself, so a walk that did not remember
    // where it had been would never end.
    m.surfaces[0].children = {1, 7, -3, 0};  // bad indexes and a cycle back to 0
    m.surfaces[1].children = {0, 1};
    AddBox(m.surfaces[0], 0, 0, 0, 1, 1, 1);
    AddBox(m.surfaces[1], -5, 0, 0, 1, 2, 3);
    AddBox(m.surfaces[2], -100, -100, -100, 100, 100, 100);  // not reachable
    m.surfaces[3].name = "";                                 // empty name, still a record
    files.Write(m, &sk, nullptr);
    std::vector<std::string> messages;
    auto model = files.Load(&messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ListNames(model->GetSurfaces()), (std::vector<std::string>{"", "", "", ""}));
    CVector3 mins, maxs;
    // Surfaces 0 and 1 together span x -5..1, y 0..2, z 0..3. Turned, that is x 0..2, y -1..5, z
    // 0..3. Had surface 2 been visited, the values would be near 100.
    ASSERT_TRUE(model->GetBounds(0, 5, mins, maxs));
    EXPECT_FLOAT_EQ(mins[0], 0);   // y min
    EXPECT_FLOAT_EQ(mins[1], -1);  // -x max
    EXPECT_FLOAT_EQ(maxs[0], 2);   // y max
    EXPECT_FLOAT_EQ(maxs[1], 5);   // -x min
    EXPECT_FLOAT_EQ(maxs[2], 3);

    // No vertex visited: no box.
    SFixtureModel empty;
    empty.skeletonName = "models/t/t";
    empty.surfaces.resize(2);
    // The only box sits on surface 1, which is not a child of surface 0, so the walk from 0 meets
    // no vertices.
    AddBox(empty.surfaces[1], 0, 0, 0, 1, 1, 1);
    files.Write(empty, &sk, nullptr);
    model = files.Load(&messages);
    EXPECT_FALSE(model->GetBounds(0, 0, mins, maxs));
    EXPECT_FLOAT_EQ(mins[2], 99999);
    EXPECT_FLOAT_EQ(maxs[2], -99999);
}

TEST(ModelReader, PoseAndNameDecoding) {
    unsigned char identity[14];
    // Stores seven 16-bit values, low byte first: four for the rotation, then three for the
    // translation.
    auto put = [&](int i, unsigned v) {
        identity[2 * i] = static_cast<unsigned char>(v);
        identity[2 * i + 1] = static_cast<unsigned char>(v >> 8);
    };
    // In the rotation 2 * 16383 stands for 0 and 3 * 16383 for 1, so w = 1 with the rest 0 gives
    // the identity matrix.
    put(0, 3 * 16383);  // w = 1
    put(1, 2 * 16383);
    put(2, 2 * 16383);
    put(3, 2 * 16383);
    // Translations count in 64ths from -512: (512 * 64 + 64) / 64 - 512 = 1, and a stored 0 is
    // -512.
    put(4, 512 * 64 + 64);  // tx = 1
    put(5, 512 * 64);
    put(6, 0);  // tz = -512
    CModelPose p = DecodePose(identity);
    EXPECT_NEAR(p.m[0][0], 1, 1e-4);
    EXPECT_NEAR(p.m[1][1], 1, 1e-4);
    EXPECT_NEAR(p.m[0][1], 0, 1e-4);
    EXPECT_FLOAT_EQ(p.m[0][3], 1);
    EXPECT_FLOAT_EQ(p.m[1][3], 0);
    EXPECT_FLOAT_EQ(p.m[2][3], -512);

    SModelVertex v;
    // The top two bits hold the number of weights less one, so 3 means four. Weight 1 has its bone
    // slot from bit 5 and its two high bits from bit 22; with the low byte 0xFF that makes 3 * 256
    // + 255 = 1023, the full weight.
    v.boneWord = (3u << 30) | (5u << 5) | (0x3u << 22);  // four weights; weight 1 high bits 3
    v.weights[1] = 0xFF;
    EXPECT_EQ(v.GetWeightCount(), 4);
    EXPECT_EQ(v.GetWeightBoneSlot(1), 5);
    EXPECT_NEAR(v.GetWeight(1), 1023.0f / 1023.0f, 1e-6);

    // A 64-character name without its zero is bounded by the field.
    testsupport::TempFolder dir("entity");
    SModelFiles files(dir);
    SFixtureModel m = TestModel();
    auto bytes = BuildModelFile(m);
    // Fills bytes 8 to 71, the whole name field, so that no closing zero is left in it.
    std::memset(bytes.data() + 8, 'n', 64);
    files.WriteBytes("models/t/t.QMX", bytes);
    auto model = files.Load();
    EXPECT_EQ(std::string(model->GetModelName()), std::string(64, 'n'));
}

TEST(ModelReader, TruncatedAndCorruptedFilesNeverCrash) {
    testsupport::TempFolder dir("entity");
    SModelFiles files(dir);
    SFixtureModel m = TestModel();
    m.lodCount = 2;
    SFixtureSkeleton sk = MakeSoldierSkeleton();
    auto qmx = BuildModelFile(m);
    auto qax = BuildSkeletonFile(sk);
    // The skeleton is whole while the model is being cut, so the single message expected can only
    // be about the model.
    files.WriteBytes("models/t/t.QAX", qax);
    // Starts at 4 to keep the magic intact; a shorter file could be refused for its format
    // instead. The step of 7 makes the cuts fall at each position within a four-byte value: 4, 11,
    // 18, 25.
    for (std::size_t n = 4; n < qmx.size(); n += 7) {
        files.WriteBytes("models/t/t.QMX", std::vector<unsigned char>(qmx.begin(), qmx.begin() + static_cast<long>(n)));
        std::vector<std::string> messages;
        auto model = files.Load(&messages);
        ASSERT_EQ(messages.size(), 1u) << n;
        EXPECT_NE(messages[0].find("is truncated or damaged."), std::string::npos) << n;
        EXPECT_TRUE(model->IsDamaged());
    }
    files.WriteBytes("models/t/t.QMX", qmx);
    // Starts at 0, so even an empty skeleton file counts as damaged and not as missing.
    for (std::size_t n = 0; n < qax.size(); n += 5) {
        files.WriteBytes("models/t/t.QAX", std::vector<unsigned char>(qax.begin(), qax.begin() + static_cast<long>(n)));
        std::vector<std::string> messages;
        auto model = files.Load(&messages);
        ASSERT_EQ(messages.size(), 1u) << n;
        EXPECT_NE(messages[0].find("skeleton is truncated or damaged."), std::string::npos) << n;
        EXPECT_EQ(model->GetSurfaceCount(), 5);  // the model itself is whole
        EXPECT_LE(model->GetBoneRecordCount(), 12);
    }
    // Hostile counts and offsets.
    struct {
        std::size_t at;
        std::int32_t value;
    } pokes[] = {{0x90, 0x7fffffff}, {0x94, -8}, {0x98, 0x7fffffff}, {0x98, -1}, {0xA4, 0x7ffffff0}};
    for (const auto& p : pokes) {
        // Each round spoils a fresh copy, so one bad value is tested at a time.
        auto bad = qmx;
        std::memcpy(bad.data() + p.at, &p.value, 4);
        files.WriteBytes("models/t/t.QMX", bad);
        std::vector<std::string> messages;
        files.Load(&messages);
        EXPECT_EQ(messages.size(), 1u) << p.at;
    }
    // Puts the good model back, as the last round above left a spoiled one on disk.
    files.WriteBytes("models/t/t.QMX", qmx);
    struct {
        std::size_t at;
        std::int32_t value;
    } skPokes[] = {{0x4C, 0x7fffffff}, {0x54, 0x7fffffff}, {0x54, 0}, {0x58, -100}, {0x60, 0x7fffffff}};
    for (const auto& p : skPokes) {
        auto bad = qax;
        std::memcpy(bad.data() + p.at, &p.value, 4);
        files.WriteBytes("models/t/t.QAX", bad);
        // No result is compared here: the round passes if the load returns.
        files.Load();
    }
}

// The readers charge their budget with what they make, so a file cannot
// make the model take more than a few times the file's size: a model of a
// hundred thousand four-byte detail levels is cut off, not read whole.
TEST(ModelReader, ChargedMemoryIsWhatTheModelHolds) {
    testsupport::TempFolder dir("entity");
    SModelFiles files(dir);
    SFixtureModel soldier = TestModel();
    // These long names exceed what a string keeps inside itself, so their heap blocks enter the
    // sum; the usual short names would leave that part of the charge untested.
    soldier.surfaces[0].name = std::string(40, 's');
    soldier.surfaces[0].shader = std::string(63, 'h');
    soldier.lodCount = 3;
    SFixtureSkeleton sk = MakeSoldierSkeleton();
    sk.bones[0].name = std::string(30, 'b');
    std::vector<std::string> paths = SoldierAnimationPaths();
    paths.push_back("anims/" + std::string(50, 'a') + ".xsi");
    std::string frames = BuildAnimationList(paths);
    SFixtureModel levels = MakeManyLodModel(50);
    levels.skeletonName = "models/t/t";
    // The entries refer to the models and do not copy them, so soldier and levels must outlive the
    // array.
    struct {
        const char* what;
        const SFixtureModel& model;
    } whole[] = {{"soldier", soldier}, {"50 detail levels", levels}};
    for (const auto& c : whole) {
        files.Write(c.model, &sk, &frames);
        std::vector<std::string> messages;
        auto model = files.Load(&messages);
        EXPECT_TRUE(messages.empty()) << c.what << ": " << messages[0];
        EXPECT_EQ(model->GetLODCount(), c.model.lodCount) << c.what;
        // Equality is wanted, not a limit: charging too little would let a file take more than its
        // budget, and charging too much would refuse good files.
        EXPECT_EQ(model->GetChargedBytes(), HeldBytes(*model)) << c.what;
    }

    SFixtureModel many = MakeManyLodModel(100000);
    // Names a skeleton that is never written, so the t.QAX left by the loop above is not picked up
    // and the first message is known.
    many.skeletonName = "models/t/none";
    auto qmx = BuildModelFile(many);
    files.WriteBytes("models/t/t.QMX", qmx);
    std::vector<std::string> messages;
    auto model = files.Load(&messages);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("none.QAX skeleton not found."), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("t.QMX is truncated or damaged."), std::string::npos) << messages[1];
    EXPECT_TRUE(model->IsDamaged());
    EXPECT_LT(model->GetLODCount(), 100000);
    // The levels read before the cut stay in the model, and the charge must still match them.
    EXPECT_EQ(model->GetChargedBytes(), HeldBytes(*model));
    // With four bytes of file to a level, this allows about 16 bytes of memory for each, less than
    // a level record with its overhead needs, so all 100000 cannot fit. The 4096 is a fixed
    // allowance on top.
    EXPECT_LE(HeldBytes(*model), 4 * qmx.size() + 4096);
}

// Only regular files are read: a folder or a pipe in a model file's place is
// a file that cannot be opened (a pipe would otherwise be read until memory
// runs out, or wait for a writer for ever).
TEST(ModelReader, FoldersAndPipesAreNotRead) {
    testsupport::TempFolder dir("entity");
    SModelFiles files(dir);
    // The folder has a valid extension and does exist, so neither of those checks alone would turn
    // it away.
    std::filesystem::create_directories(dir.File("models/t/folder.QMX"));
    std::vector<std::string> messages;
    files.Load(&messages, "models/t/folder.QMX");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("folder.QMX not found."), std::string::npos) << messages[0];
#ifndef _WIN32
    // Writes no skeleton or list, because mkfifo fails if the name is already taken.
    files.Write(TestModel(), nullptr, nullptr);
    ASSERT_EQ(mkfifo(dir.File("models/t/t.QAX").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.File("models/t/t.frames").c_str(), 0600), 0);
    // Nothing ever writes to these pipes, so a plain blocking open for reading would hang the test
    // here.
    auto model = files.Load(&messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("t.QAX skeleton not found."), std::string::npos) << messages[0];
    EXPECT_EQ(model->GetSurfaceCount(), 5);
    // The pipe in place of the list adds no message, only an empty list of animations; the one
    // message is for the skeleton.
    EXPECT_EQ(model->GetAnimationCount(), 0);
#endif
}
