// Whole exports through DoExport over scenes described in code, each file read
// back with the project's reader and compared with what was exported.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "XsiCustom.h"
#include "XsiExportRun.h"
#include "XsiMesh.h"
#include "XsiSceneTemplates.h"

namespace {

// Each test builds an XsiExportRun from scene text, changes the scene, the shell's answers or the
// progress interface where it needs to, and only then calls Export. Export returns 1 for success
// and 0 for failure, and a cancelled export counts as 1. The result is checked as raw text in
// run.text, which can also show that something is absent, and as models found by name through
// run.Model. Message boxes collect in run.shell.m_boxes, which tells a quiet run from one that
// warned. Several tests share kBoxScene, so a change to it reaches the golden file and the strings
// they search for.
const char kBoxScene[] = R"(maxscene 1
framerate 30
range 0 0
material Stone
  diffuse 0.5 0.25 1
  shininess 0.5
  map 1 "S:/Base/Textures/Rock.tga" 1 64 32
end
node "my box"
  box 2 4 6
  material Stone
  key 0 pos 1 2 3 rot 0 0 90
end
)";

// The ASSERT ends only this helper, so the calling test goes on after a null transform. The
// tolerance covers the rounding of floats written with six decimals.
void ExpectTranslation(CSITransform* t, float x, float y, float z) {
    ASSERT_NE(t, nullptr);
    float tx, ty, tz;
    t->GetTranslation(tx, ty, tz);
    EXPECT_NEAR(tx, x, 1e-5) << t->GetName();
    EXPECT_NEAR(ty, y, 1e-5) << t->GetName();
    EXPECT_NEAR(tz, z, 1e-5) << t->GetName();
}

TEST(XsiExportScene, BoxSceneMatchesItsGoldenFileAndReadsBack) {
    XsiExportRun run(kBoxScene);
    ASSERT_EQ(run.Export(), 1);
    ExpectGolden(run.text, "box.xsi");
    CXsiScene& read = run.Read();
    ASSERT_NE(read.GetMaterialLibrary(), nullptr);
    // The scene text has no node of this name: the exporter adds the model itself and hangs the
    // scene's top nodes below it.
    CSIModel* root = run.Model("model_root");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetNulls(), nullptr);
    EXPECT_STREQ(root->GetNulls()->GetName(), "model_root");
    EXPECT_NE(root->GetFirstBasePose(), nullptr);
    // The node is called "my box"; the blank becomes an underscore in the file.
    CSIModel* box = run.Model("my_box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetParent(), root);
    ExpectTranslation(box->GetFirstTransform(), 1, 3, -2);  // host (x, y, z) is (x, z, -y)
    ASSERT_NE(box->GetMeshes(), nullptr);
    // A box has 8 shared corners, and its 6 sides of two triangles each make 12.
    EXPECT_EQ(box->GetMeshes()->GetVertexCount(), 8);
    EXPECT_EQ(box->GetMeshes()->GetTriangleCount(), 12);
    EXPECT_STREQ(box->GetMeshes()->GetMaterialName(0), "Stone");
    ASSERT_NE(box->GetCustomPSets(), nullptr);  // the generated set, path stripped
    // Of "S:/Base/Textures/Rock.tga" the part from the textures folder on is kept, in lower case
    // and with backslashes.
    EXPECT_NE(run.text.find("\"Shader\",\"Text\",\"textures\\rock.tga\","), std::string::npos);
    EXPECT_NE(run.text.find("\"tester\""), std::string::npos);
    EXPECT_NE(run.text.find("\"Fri Dec 18 08:17:29 2026\""), std::string::npos);
    EXPECT_EQ(run.ip.Calls().progressTitles.at(0), "Saving .xsi...");
    // Starts and ends must match, or the host's progress bar would be left open.
    EXPECT_EQ(run.ip.Calls().progressStarts, 1);
    EXPECT_EQ(run.ip.Calls().progressEnds, 1);
}

// Each case switches one option and looks for two strings. The absent one shows that the option
// took effect; the present one shows that the rest was still written, since an empty file would
// pass the absent check alone.
TEST(XsiExportScene, OptionsChooseWhatIsWritten) {
    struct Case {
        const char* what;
        std::function<void(CXsiExportOptions&)> edit;
        const char* present;
        const char* absent;
    };
    const Case cases[] = {
        {"no meshes", [](CXsiExportOptions& o) { o.m_meshes = false; }, "SI_Null my_box", "SI_Mesh"},
        {"no SRT transforms", [](CXsiExportOptions& o) { o.m_srtTransforms = false; }, "BASEPOSE-model_root", "SRT-"},
        {"no base poses", [](CXsiExportOptions& o) { o.m_baseposeTransforms = false; }, "SRT-my_box", "BASEPOSE-"},
        {"no shader set", [](CXsiExportOptions& o) { o.m_shaderNamesPSet = false; }, "SI_Mesh", "XSI_CustomPSet"},
        {"full texture paths", [](CXsiExportOptions& o) { o.m_localTextureNames = false; },
         "\"S:/Base/Textures/Rock.tga\"", "\"Rock.tga\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run for each case keeps an edited option from reaching the next one.
        XsiExportRun run(kBoxScene);
        ASSERT_EQ(run.Export(c.edit), 1);
        // Leaving a template out must still give a file that the reader accepts.
        run.Read();
        EXPECT_NE(run.text.find(c.present), std::string::npos);
        // In the texture case the searched name includes its opening quote, so the end of the full
        // path, which follows a slash, does not match it.
        EXPECT_EQ(run.text.find(c.absent), std::string::npos);
    }
}

TEST(XsiExportScene, FlattenWritesEveryModelAtTheTopWithWorldTransforms) {
    XsiExportRun run(R"(maxscene 1
node Parent
  dummy
  key 0 pos 10 0 0
end
node Child
  parent Parent
  dummy
  key 0 pos 1 0 0
end
)");
    ASSERT_EQ(run.Export([](CXsiExportOptions& o) { o.m_flatten = true; }), 1);
    CSIModel* child = run.Model("Child");
    ASSERT_NE(child, nullptr);
    // Null means that not even the added model_root stands above the child.
    EXPECT_EQ(child->GetParent(), nullptr);
    // The world position is 10 + 1 = 11; relative to Parent it would be 1.
    ExpectTranslation(child->GetFirstTransform(), 11, 0, 0);
}

TEST(XsiExportScene, CancelInTheDialogWritesNothingAndSucceeds) {
    XsiExportRun run(kBoxScene);
    // An answer of 0 is the user's cancel. It is no error, so Export returns 1, but neither the
    // output nor the cfg file may appear.
    run.shell.m_dialogAnswer = 0;
    EXPECT_EQ(run.Export(), 1);
    EXPECT_FALSE(std::filesystem::exists(run.out));
    EXPECT_FALSE(std::filesystem::exists(run.folder.File("Corrie.cfg")));
}

TEST(XsiExportScene, ADialogThatCannotBeShownFails) {
    XsiExportRun run(kBoxScene);
    // An answer of -1 means that the dialog never opened. Unlike a cancel this returns 0 and tells
    // the user in one message box.
    run.shell.m_dialogAnswer = -1;
    EXPECT_EQ(run.Export(), 0);
    EXPECT_FALSE(std::filesystem::exists(run.out));
    EXPECT_EQ(run.shell.m_boxes.size(), 1u);
}

TEST(XsiExportScene, CancelOnTheProgressBarStillWritesAWholeFile) {
    // Declared before the run, which gets its address, so that it is destroyed after it.
    CancelAfter ui(1);
    XsiExportRun run(R"(maxscene 1
node A
  dummy
end
node B
  dummy
end
)",
                     &ui);
    ASSERT_EQ(run.Export(), 1);
    // Reading succeeds only if the templates begun before the cancel were closed. B, the later
    // node, is then missing from a well-formed file.
    run.Read();
    EXPECT_EQ(run.Model("B"), nullptr);
}

// Fault: an output file that cannot be made, or a failed write, was success.
TEST(XsiExportScene, AFileThatCannotBeWrittenIsAFailureAndLeavesNothing) {
    XsiExportRun run(kBoxScene);
    // Nothing creates this folder, so the output file cannot be made.
    const std::string missing = run.folder.File("no such folder") + "/out.xsi";
    EXPECT_EQ(run.Export({}, TRUE, missing), 0);
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The box appears although the second argument, which silences warnings, is TRUE: a failure is
    // reported either way.
    ASSERT_EQ(run.shell.m_boxes.size(), 1u);
    EXPECT_NE(run.shell.m_boxes[0].text.find(missing), std::string::npos) << run.shell.m_boxes[0].text;
    EXPECT_EQ(run.shell.m_boxes[0].caption, "XSI Export");

    // An earlier file stays as it was when the new one cannot replace it.
    const std::string folderAsFile = run.folder.File("taken");
    // A folder with the output's name cannot be replaced by a file, so this export fails at its
    // target and not for want of a parent folder.
    std::filesystem::create_directory(folderAsFile);
    EXPECT_EQ(run.Export({}, TRUE, folderAsFile), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folderAsFile));
    // A failed export must also clear away any temporary file it made in the target's folder.
    for (const auto& e : std::filesystem::directory_iterator(run.folder.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// Fault: children of nodes without a model were nested under the grandparent
// with transforms relative to the skipped node.
TEST(XsiExportScene, ChildrenOfSkippedNodesKeepTheirPlace) {
    XsiExportRun run(R"(maxscene 1
node Holder
  dummy
  key 0 pos 100 0 0
end
node Lamp
  parent Holder
  light omni
  key 0 pos 10 0 0
end
node Shade
  parent Lamp
  dummy
  key 0 pos 1 0 0
end
)");
    ASSERT_EQ(run.Export(), 1);
    EXPECT_EQ(run.Model("Lamp"), nullptr);
    CSIModel* shade = run.Model("Shade");
    ASSERT_NE(shade, nullptr);
    ASSERT_NE(shade->GetParent(), nullptr);
    EXPECT_STREQ(shade->GetParent()->GetName(), "Holder");
    // Lamp is a light and gets no model, so its offset has to go into Shade's: 10 + 1 = 11
    // relative to Holder. The world position would be 111, and Shade's own offset alone only 1.
    ExpectTranslation(shade->GetFirstTransform(), 11, 0, 0);
}

// Fault: animation was sampled from tick 0 instead of the range's start.
TEST(XsiExportScene, AnimationIsSampledFromTheRangesStart) {
    // The position equals the frame number at both keys, so each sampled value tells which frame
    // it was taken from.
    XsiExportRun run(R"(maxscene 1
framerate 30
range 10 14
node Mover
  dummy
  key 10 pos 10 0 0
  key 14 pos 14 0 0
end
)");
    ASSERT_EQ(run.Export(), 1);
    CSIModel* mover = run.Model("Mover");
    ASSERT_NE(mover, nullptr);
    CSIFCurve* x = nullptr;
    for (CSIFCurve* c = mover->GetFCurves(); c; c = c->GetNext())
        if (std::string(c->GetName()) == "Mover-TRANSLATION-X") x = c;
    ASSERT_NE(x, nullptr) << run.text;
    ASSERT_EQ(x->GetKeyCount(), 5);  // frames 10 to 14
    const double* keys = x->GetKeys();
    // A key is stored as its time followed by its values, so with one value the stride is 2. For i
    // = 3, keys[6] is the time 3 and keys[7] the position 13.
    const int stride = x->GetKeyValueCount() + 1;
    for (int i = 0; i < 5; ++i) {
        // Key times count from the start of the range: frame 10 is written as 0.
        EXPECT_EQ(keys[i * stride], i);
        EXPECT_NEAR(keys[i * stride + 1], 10 + i, 1e-4) << "key " << i;
    }
}

// Fault: infinities and NaN were written as text the reader rejects or as a
// silent 0; they are now written as the largest value, and named once.
TEST(XsiExportScene, NonFiniteValuesReadBackAndAreNamedOnce) {
    const std::string scene = R"(maxscene 1
node Far
  dummy
end
node Near
  dummy
end
)";
    for (BOOL suppress : {FALSE, TRUE}) {
        XsiExportRun run(scene);
        TransformKey key;
        // One key holds all three kinds of non-finite value, so a warning for each value would
        // show as more than one box.
        key.m.SetTrans(Point3(INFINITY, NAN, -INFINITY));
        run.scene.FindNode("Far")->AddKey(key);
        ASSERT_EQ(run.Export({}, suppress), 1);
        run.Read();
        EXPECT_NE(run.text.find("4294967295.000000"), std::string::npos);
        EXPECT_NE(run.text.find("-4294967295.000000"), std::string::npos);
        EXPECT_EQ(run.text.find("inf"), std::string::npos);
        if (suppress) {
            // Suppressing silences the warning only; the values are still replaced and the file
            // still reads back.
            EXPECT_TRUE(run.shell.m_boxes.empty());
        } else {
            ASSERT_EQ(run.shell.m_boxes.size(), 1u);
            EXPECT_NE(run.shell.m_boxes[0].text.find("Far"), std::string::npos);
            // Only the node with the bad values may be named.
            EXPECT_EQ(run.shell.m_boxes[0].text.find("Near"), std::string::npos);
            EXPECT_EQ(run.shell.m_boxes[0].type, kCalderaMbOk | kCalderaMbIconWarning);
        }
    }
}

// Fault: a re-export wrote the generated "Game" set and the model's null again
// beside the records that already hold them.
TEST(XsiExportScene, RecordsOfGeneratedTemplatesAreNotDoubled) {
    // "Game" with propagation NODE and no parameters; a null named Scene.Keeper.
    XsiExportRun run(R"(maxscene 1
material Stone
  map 1 "rock.tga" 1 8 8
end
node Keeper
  dummy
  material Stone
  appdata 0x22bd6d16 0x7fbe3d5e 0 0400000047616d65040000004e4f44450000000000
  appdata 0x641d768c 0x2b5010bf 0 0c0000005363656e652e4b6565706572
end
)");
    ASSERT_EQ(run.Export(), 1);
    run.Read();
    // Both are counted because each wrong number means something else: 0 is a lost record, 2 a
    // doubled one. Each search resumes one character after the last hit, so no hit is counted
    // twice.
    size_t games = 0, nulls = 0;
    for (size_t at = run.text.find("XSI_CustomPSet Game"); at != std::string::npos;
         at = run.text.find("XSI_CustomPSet Game", at + 1))
        ++games;
    for (size_t at = run.text.find("SI_Null Keeper"); at != std::string::npos;
         at = run.text.find("SI_Null Keeper", at + 1))
        ++nulls;
    EXPECT_EQ(games, 1u) << run.text;
    EXPECT_EQ(nulls, 1u) << run.text;
}

}  // namespace

namespace {

// The example character exports to the example file beside it (which the
// importer's tests read); XSI_UPDATE_GOLDEN=1 writes it again.
TEST(XsiExportScene, TheCharacterExampleExportsToItsExampleFile) {
    XsiExportRun run(testsupport::ReadFileText(std::string(XSI_EXAMPLES_MAX) + "/character.scene"));
    ASSERT_EQ(run.Export({}, TRUE), 1);
    run.Read();
    const std::string path = std::string(XSI_EXAMPLES_XSI) + "/character.xsi";
    // The user's name and the time differ between runs, so they are cut from both sides of the
    // comparison.
    const std::string produced = WithoutUserAndTime(run.text);
    const char* update = std::getenv("XSI_UPDATE_GOLDEN");
    // Written before the comparison below, so an updating run compares against the text it has
    // just stored.
    if (update && *update == '1') testsupport::WriteFileText(path, LfText(run.text));
    EXPECT_TRUE(produced == WithoutUserAndTime(testsupport::ReadFileText(path))) << produced;
    for (const char* model : {"Pelvis", "Thigh-Root", "Thigh", "Shin", "Foot", "Body", "Target"})
        EXPECT_NE(run.Model(model), nullptr) << model;
    // Envelopes hang on the scene and not on a model, so the loop over model names would not
    // notice their loss.
    EXPECT_NE(run.read->GetEnvelopeLists(), nullptr);
}

}  // namespace
