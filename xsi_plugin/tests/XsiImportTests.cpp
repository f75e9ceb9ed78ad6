// The importer's driver and scene builder, checked through the host scene:
// option sequence, read errors, frame rate, start models, nodes, meshes,
// materials, records, animation keys and the example scenes' dumps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "PathName.h"
#include "TestFiles.h"
#include "XsiAppData.h"
#include "XsiGoldenText.h"
#include "XsiImportSupport.h"
#include "XsiImportText.h"
#include "XsiTestSupport.h"

namespace {

using namespace xsitext;

// Lists the nodes in scene order, each with its direct parent's name in front, as in "Group/Leaf".
// A child of the root node gets no prefix, and only one level is shown, so a grandparent never
// appears.
std::vector<std::string> NodeNames(HostScene& scene) {
    std::vector<std::string> names;
    for (HostNode* n : scene.Nodes()) {
        INode* p = n->GetParentNode();
        names.push_back((p && !p->IsRootNode() ? std::string(p->GetName()) + "/" : std::string()) + n->GetName());
    }
    return names;
}

// Returns null for a null node, a node without an object and an object of another class, so
// callers can assert on the result. The class ID test is what makes the static_cast valid.
TriObject* MeshOf(HostNode* n) {
    Object* o = n ? n->GetObjectRef() : nullptr;
    return o && o->ClassID() == triObjectClassID ? static_cast<TriObject*>(o) : nullptr;
}

// ---- examples ------------------------------------------------------------------

// Each example imports to the scene dump beside it (NAME.import.dump).
TEST(XsiImportExamples, DumpsMatch) {
    // A new session for each example keeps the options, scene and message boxes of one import out
    // of the next.
    for (const char* name : {"box", "animated", "all_templates", "skinned_arm", "character"}) {
        CImportSession s;
        EXPECT_EQ(s.Import(ExamplesDir() + name + ".xsi"), 1) << name;
        const std::string expected = testsupport::ReadFileText(ExamplesDir() + name + ".import.dump");
        const std::string actual = s.Dump();
        // A missing or empty dump must fail by itself, not count as a scene that happens to be
        // empty.
        EXPECT_FALSE(expected.empty()) << name;
        // SameSceneDump decides whether the dumps agree. Only after it says no is the new dump
        // written beside the expected one, for comparing by hand, and the plain text comparison
        // run to print the difference.
        if (!SameSceneDump(actual, expected)) {
            testsupport::WriteFileText(ExamplesDir() + name + ".import.actual", actual);
            EXPECT_EQ(actual, expected) << name;
        }
    }
}

// ---- option sequence and reading -----------------------------------------------

TEST(XsiImportDriver, CancelReadsNothingAndSavesNoOptions) {
    // The dialog edits m_meshes and then answers 0. The import still returns 1, since a cancel is
    // not a failure, and "Kept" survives because the scene is not reset. The config file holds
    // what Import wrote before the dialog, so m_meshes is still true there.
    CImportSession s;
    s.shell.dialogAnswer = 0;
    s.shell.edit = [](CXsiImportOptions& o) { o.m_meshes = false; };
    s.scene.CreateNode("Kept");
    const std::string cfg = base::NativePath(XsiConfigPath(s.folder.Path(), kXsiImportConfigName));
    EXPECT_EQ(s.ImportText(Model("A", Quad("A")), false), 1);
    EXPECT_EQ(s.shell.dialogs, 1);
    EXPECT_EQ(NodeNames(s.scene), std::vector<std::string>{"Kept"});
    CXsiImportOptions saved;
    ASSERT_TRUE(saved.LoadConfig(cfg));
    EXPECT_TRUE(saved.m_meshes);
}

TEST(XsiImportDriver, OptionsAreSavedAndTheEndFrameComesFromTheScene) {
    // With prompts off no dialog runs, so the edit callback never sets m_substitute, yet the
    // options are still saved with the scene's end frame. The range ends at tick 160 * 20 - 1 =
    // 3199, one tick short of frame 20, and must be saved as 20, not cut down to 19.
    for (bool suppress : {false, true}) {
        CImportSession s;
        s.scene.SetAnimRange(Interval(0, 160 * 20 - 1));
        s.shell.edit = [](CXsiImportOptions& o) { o.m_substitute = true; };
        EXPECT_EQ(s.ImportText(Model("A", Quad("A")), suppress), 1);
        EXPECT_EQ(s.shell.dialogs, suppress ? 0 : 1);
        CXsiImportOptions saved;
        ASSERT_TRUE(saved.LoadConfig(base::NativePath(XsiConfigPath(s.folder.Path(), kXsiImportConfigName))));
        EXPECT_EQ(saved.m_endFrame, 20);
        EXPECT_EQ(saved.m_substitute, !suppress);
    }
}

// An answer of -1 differs from a cancel: both leave the scene without the model, but this one
// returns 0 where a cancel returns 1.
TEST(XsiImportDriver, ADialogThatCannotBeShownImportsNothingAndFails) {
    CImportSession s;
    s.shell.dialogAnswer = -1;
    EXPECT_EQ(s.ImportText(Model("A", Quad("A")), false), 0);
    EXPECT_TRUE(s.scene.Nodes().empty());
}

// Each case gives the text, the prompt setting, and the result, box text and nodes that must
// follow. An empty message means that no box may appear. The same broken text fails with nothing
// built when prompts are on, but returns 1 and keeps the model read before the error when they are
// off.
TEST(XsiImportDriver, ReadErrors) {
    struct Case {
        const char* what;
        std::string text;
        bool suppress;
        int result;
        std::string message;
        std::vector<std::string> nodes;
    };
    const std::string before = Model("First", Quad("First"));
    const Case cases[] = {
        {"header refused", "xsi 0200txt 0032\n", false, 0, "Only version 3 supported", {}},
        {"text error shown",
         before + "SI_Model MDL-Bad {\nSI_Bogus {\n}\n}\n",
         false,
         0,
         "Invalid header in SI_Model",
         {}},
        {"text error, prompts off: what was read is built",
         before + "SI_Model MDL-Bad {\nSI_Bogus {\n}\n}\n",
         true,
         1,
         "",
         {"First"}},
        {"tokenizer error: empty text, no box", before + "SI_Scene Scene {\n\"FRAMES\",\nx,\n}\n", false, 0, "", {}},
        {"tokenizer error, prompts off", before + "SI_Scene Scene {\n\"FRAMES\",\nx,\n}\n", true, 1, "", {"First"}},
    };
    for (const Case& c : cases) {
        CImportSession s;
        const std::string path = s.folder.File("case.xsi");
        // A text that brings its own header is written as it stands, so that the refused version
        // reaches the importer; the others get the valid header put in front.
        const bool headerCase = c.text.rfind("xsi ", 0) == 0;
        testsupport::WriteFileText(path, headerCase ? c.text : "xsi 0300txt 0032\n" + c.text);
        EXPECT_EQ(s.Import(path, c.suppress), c.result) << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(s.shell.boxes.empty()) << c.what;
        } else {
            // The size must be asserted before boxes[0] is read, because indexing an empty vector
            // is undefined.
            ASSERT_EQ(s.shell.boxes.size(), 1u) << c.what;
            EXPECT_EQ(s.shell.boxes[0].text, c.message) << c.what;
        }
        EXPECT_EQ(NodeNames(s.scene), c.nodes) << c.what;
    }
}

TEST(XsiImportDriver, AFileThatCannotBeReadIsAFailedImport) {
    // The first name was never written to the folder, and "." names a directory, which exists but
    // cannot be read as a file. Both must end in one box with some text and an untouched scene.
    for (const char* name : {"nothing.xsi", "."}) {
        CImportSession s;
        EXPECT_EQ(s.Import(s.folder.File(name), false), 0) << name;
        ASSERT_EQ(s.shell.boxes.size(), 1u) << name;
        EXPECT_FALSE(s.shell.boxes[0].text.empty()) << name;
        EXPECT_TRUE(s.scene.Nodes().empty()) << name;
    }
}

// Every import, read or refused, ends with the process-wide tokenizer
// deleted: the next one starts fresh.
TEST(XsiImportDriver, EachImportLeavesNoTokenizerBehind) {
    // Deleting first makes the next GetTokenizer call start a new tokenizer, whose flags are the
    // reference value for the loop.
    GetTokenizer()->Delete();
    const uint32_t fresh = GetTokenizer()->GetFlags();
    for (const char* text : {"xsi 0300txt 0032\n", "xsi 0200txt 0032\n"}) {
        // Flipping the top bit marks the present tokenizer. If the import kept it, the flags read
        // afterwards would still differ from the fresh ones, so equality shows that it was
        // replaced. One text has an accepted header and the other a refused one, which covers both
        // ways out.
        GetTokenizer()->SetFlags(fresh ^ 0x80000000u);
        CImportSession s;
        const std::string path = s.folder.File("t.xsi");
        testsupport::WriteFileText(path, text);
        s.Import(path, false);
        EXPECT_EQ(GetTokenizer()->GetFlags(), fresh) << text;
    }
    // Leaves no tokenizer state for tests that run later in the same process.
    GetTokenizer()->Delete();
}

TEST(XsiImportDriver, EachImportStartsANewSceneUnlessSubstituting) {
    // "Old" is not named by the file. It disappears when the import resets the scene and stays,
    // ahead of the added "A", when substituting.
    for (bool substitute : {false, true}) {
        CImportSession s;
        s.options.m_substitute = substitute;
        s.scene.CreateNode("Old");
        EXPECT_EQ(s.ImportText(Model("A", Quad("A"))), 1);
        const std::vector<std::string> expected =
            substitute ? std::vector<std::string>{"Old", "A"} : std::vector<std::string>{"A"};
        EXPECT_EQ(NodeNames(s.scene), expected);
    }
}

// A rate below one frame a second, or none, leaves the host's rate.
TEST(XsiImportDriver, FrameRate) {
    // The host counts 4800 ticks a second, so 25 frames a second gives 4800 / 25 = 192. The rate
    // is cut to a whole number first: 24.9 becomes 24 and gives 200, and 0.5 becomes 0 and leaves
    // the default 160. At 10000 the division would give 0 ticks, so the result is held at 1.
    const struct {
        std::string scene;
        int ticksPerFrame;
    } cases[] = {
        {Scene(25), 192},  {Scene(24.9), 200}, {Scene(0.5), 160}, {Scene(0), 160},
        {Scene(-30), 160}, {Scene(10000), 1},  {"", 160},
    };
    for (const auto& c : cases) {
        CImportSession s;
        EXPECT_EQ(s.ImportText(c.scene + Model("A", Quad("A"))), 1) << c.scene;
        EXPECT_EQ(s.scene.TicksPerFrame(), c.ticksPerFrame) << c.scene;
    }
}

// "model_root" gives way to its children, and top-level models after it
// are built too.
TEST(XsiImportDriver, StartModels) {
    // A nested "model_root" is dissolved as well, so A, B and C all end up at the top level in
    // file order. One without children adds nothing and does not stop the models after it. The
    // name is compared with case: "Model_Root" is an ordinary model and keeps its node and its
    // child.
    const std::string a = Model("A", Quad("A")), b = Model("B", Quad("B")), c = Model("C", Quad("C"));
    const struct {
        std::string text;
        std::vector<std::string> nodes;
    } cases[] = {
        {Model("model_root", a + b), {"A", "B"}},
        {Model("model_root", "") + c, {"C"}},
        {Model("model_root", ""), {}},
        {Model("model_root", a) + c, {"A", "C"}},
        {Model("model_root", Model("model_root", a) + b) + c, {"A", "B", "C"}},
        {Model("Model_Root", a), {"Model_Root", "Model_Root/A"}},
    };
    for (const auto& c : cases) {
        CImportSession s;
        EXPECT_EQ(s.ImportText(c.text), 1);
        EXPECT_EQ(NodeNames(s.scene), c.nodes) << c.text;
    }
}

// ---- nodes and objects -----------------------------------------------------------

TEST(XsiImportBuild, NodesObjectsAndHierarchy) {
    CImportSession s;
    // One position and no face list: the model has a mesh, but nothing that could become a host
    // mesh object.
    const std::string empty =
        "SI_Mesh MSH-E {\nSI_Shape SHP-E-ORG {\n1,\n\"ORDERED\",\n1,\n\"POSITION\",\n0,0,0,\n}\n}\n";
    ASSERT_EQ(s.ImportText(Model("NoFaces", empty) + Model("Group", Model("Scene.Leaf", Quad("L"))) +
                           Model("Nothing", Transform("Nothing", {1, 2, 3}))),
              1);
    // "Nothing" has only a transform, with no mesh and no child, so it gets no node. "Group" has
    // no mesh either but is needed as the parent of "Leaf", so it stands in the scene with a dummy
    // object, as does "NoFaces".
    EXPECT_EQ(NodeNames(s.scene), (std::vector<std::string>{"NoFaces", "Group", "Group/Leaf"}));
    EXPECT_EQ(s.Node("NoFaces")->GetObjectRef()->ClassID(), DUMMY_CLASS_ID);
    EXPECT_EQ(s.Node("Group")->GetObjectRef()->ClassID(), DUMMY_CLASS_ID);
    ASSERT_TRUE(MeshOf(s.Node("Leaf")));
}

TEST(XsiImportBuild, MeshesOfAModelBecomeOneMesh) {
    CImportSession s;
    // The quad brings 4 vertices and 2 faces, this triangle 3 and 1, which makes the 7 and 3
    // expected below.
    const std::string second = MeshText("T", {{5, 6, 7}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    ASSERT_EQ(s.ImportText(Model("M", Quad("Q") + second)), 1);
    TriObject* tri = MeshOf(s.Node("M"));
    ASSERT_TRUE(tri);
    Mesh& m = tri->GetMesh();
    ASSERT_EQ(m.getNumVerts(), 7);
    ASSERT_EQ(m.getNumFaces(), 3);
    EXPECT_EQ(m.verts[4], Point3(5, -7, 6));  // file y up becomes z up
    // The second mesh's indices 0, 1, 2 are moved up by the 4 vertices already in the merged mesh.
    // Without that shift its face would use corners of the quad.
    EXPECT_EQ(m.faces[2].v[0], 4u);
    EXPECT_EQ(m.faces[2].v[1], 5u);
    EXPECT_EQ(m.faces[2].v[2], 6u);
    EXPECT_EQ(m.faces[0].getEdgeVis(0) + m.faces[0].getEdgeVis(1) + m.faces[0].getEdgeVis(2), 3);
}

// A mesh without UVs beside one with UVs keeps its faces; its texture faces
// name the model's first UV.
TEST(XsiImportBuild, UVsOfMixedMeshes) {
    CImportSession s;
    const std::string withUV = MeshText("U", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, "", 3);
    ASSERT_EQ(s.ImportText(Model("M", Quad("Q") + withUV)), 1);
    Mesh& m = MeshOf(s.Node("M"))->GetMesh();
    EXPECT_EQ(m.getNumFaces(), 3);
    // The host pairs texture faces with mesh faces by index, so the quad's two faces need entries
    // although they have no UVs. They add no texture vertices, so the count stays at 3, and the
    // triangle's own UV indices start at 0.
    ASSERT_EQ(m.getNumTVFaces(), 3);
    EXPECT_EQ(m.getNumTVerts(), 3);
    EXPECT_EQ(m.tvFace[0].t[0], 0u);
    EXPECT_EQ(m.tvFace[2].t[1], 1u);
    EXPECT_TRUE(s.shell.boxes.empty());
}

TEST(XsiImportBuild, TransformsAndVisibility) {
    CImportSession s;
    // Without this option there is no base pose key, so the nodes hold just the transform of the
    // file.
    s.options.m_baseposeTransforms = false;
    ASSERT_EQ(s.ImportText(Model("P", Transform("P", {1, 2, 3}) + Quad("P") + "SI_Visibility {\n0,\n}\n" +
                                          Model("C", Transform("C", {10, 0, 0}) + Quad("C")))),
              1);
    HostNode* p = s.Node("P");
    // File (1,2,3) becomes host (x, -z, y) = (1,-3,2). The child's (10,0,0) is local to its
    // parent, so its world position is (11,-3,2).
    EXPECT_EQ(p->GetNodeTM(0).GetTrans(), Point3(1, -3, 2));
    EXPECT_EQ(p->GetVisibility(0), -1.0f);
    EXPECT_EQ(s.Node("C")->GetNodeTM(0).GetTrans(), Point3(11, -3, 2));
    // The child keeps its own visibility of 1 although its parent's file value of 0 was set to -1
    // on the host.
    EXPECT_EQ(s.Node("C")->GetVisibility(0), 1.0f);
}

TEST(XsiImportBuild, BasePoseIsTheWorldTransformAtMinusOneTick) {
    CImportSession s;
    // The session leaves m_baseposeTransforms at its default, which this test relies on. P has a
    // base pose at x 4; C has none, so its ordinary transform is used below the parent's base pose
    // and gives 4 + 10 = 14 at tick -1.
    ASSERT_EQ(s.ImportText(Model("P", Transform("P", {1, 0, 0}) + BasePose("P", {4, 0, 0}) + Quad("P") +
                                          Model("C", Transform("C", {10, 0, 0}) + Quad("C")))),
              1);
    HostNode* p = s.Node("P");
    ASSERT_EQ(p->Keys().size(), 1u);
    EXPECT_EQ(p->Keys()[0].t, -1);
    EXPECT_EQ(p->GetNodeTM(-1).GetTrans(), Point3(4, 0, 0));
    EXPECT_EQ(s.Node("C")->GetNodeTM(-1).GetTrans(), Point3(14, 0, 0));
}

TEST(XsiImportBuild, TransformToMatrixInvertsTheFileAxes) {
    CSITransform t;
    t.m_dScale[0] = 2;
    t.m_dScale[1] = 3;
    t.m_dScale[2] = 4;
    t.m_dRotation[0] = 90;
    t.m_dTranslation[0] = 1;
    t.m_dTranslation[1] = 2;
    t.m_dTranslation[2] = 3;
    Matrix3 m = TransformToMatrix(t);
    EXPECT_EQ(m.GetTrans(), Point3(1, -3, 2));
    // x scale 2, file z scale on the host's y axis, then 90 degrees about X.
    EXPECT_NEAR(m[0].x, 2, 1e-5);
    // Rows 1 and 2 are the host's scaled y and z axes. The turn takes (0,4,0) to (0,0,4), and
    // (0,0,3) to (0,-3,0). A tolerance is needed because the cosine of 90 degrees is not exactly
    // zero in floating point.
    EXPECT_NEAR(m[1].z, 4, 1e-5);
    EXPECT_NEAR(m[2].y, -3, 1e-5);
}

TEST(XsiImportBuild, NameAfterDot) {
    // The cut is made at the first dot, so later dots stay in the name. A name without a dot comes
    // back whole, and null gives an empty string.
    EXPECT_EQ(NameAfterDot("Scene.Box"), "Box");
    EXPECT_EQ(NameAfterDot("a.b.c"), "b.c");
    EXPECT_EQ(NameAfterDot("Box"), "Box");
    EXPECT_EQ(NameAfterDot(""), "");
    EXPECT_EQ(NameAfterDot(nullptr), "");
}

TEST(XsiImportBuild, SubstituteReplacesTheNamedNode) {
    CImportSession s;
    // The file model sits at the top level, while the scene's "Box" lies under "Group". The match
    // is made by the name after the dot, wherever the node is in the hierarchy.
    s.options.m_substitute = true;
    HostNode* group = s.scene.CreateNode("Group");
    HostNode* box = s.scene.CreateNode("Box", group);
    box->SetObjectRef(new DummyObject);
    ASSERT_EQ(s.ImportText(Model("Scene.Box", Transform("Box", {0, 0, 5}) + Quad("B") + "SI_Visibility {\n0,\n}\n")),
              1);
    EXPECT_EQ(NodeNames(s.scene), (std::vector<std::string>{"Group", "Group/Box"}));
    // The pointer taken before the import is still the node in use: its object, visibility and
    // transform were replaced in place, and its parent was kept.
    EXPECT_TRUE(MeshOf(box));
    EXPECT_EQ(box->GetVisibility(0), -1.0f);
    EXPECT_EQ(box->GetNodeTM(0).GetTrans(), Point3(0, -5, 0));
}

TEST(XsiImportBuild, RecordsOfParameterSetsAndNulls) {
    CImportSession s;
    const std::string sets =
        "XSI_CustomPSet Model.Game {\n\"NODE\",\n1,\n\"shader\",\n\"Text\",\n\"metal\",\n}\n"
        "XSI_CustomPSet Other {\n\"\",\n0,\n}\n";
    ASSERT_EQ(s.ImportText(Model("M", Quad("M") + sets + Null("Scene.Null1") + Null("N2"))), 1);
    HostNode* n = s.Node("M");
    CPSetAppData psets;
    CNullAppData nulls;
    // Records are numbered from 0 for each kind, so two parameter sets fill 0 and 1, and the nulls
    // start at 0 again. The first free number gives null, which ends a walk over them.
    EXPECT_TRUE(psets.GetRecord(n, 0));
    EXPECT_TRUE(psets.GetRecord(n, 1));
    EXPECT_FALSE(psets.GetRecord(n, 2));
    AppDataChunk* null1 = nulls.GetRecord(n, 0);
    ASSERT_TRUE(null1);
    // The chunk holds 4 bytes ahead of the name and then the 11 characters of "Scene.Null1", with
    // no terminator. The length must therefore be passed when making the string. Unlike a node
    // name, this one keeps the part before the dot.
    ASSERT_EQ(null1->length, 4u + 11u);
    EXPECT_EQ(std::string(static_cast<const char*>(null1->data) + 4, 11), "Scene.Null1");
    EXPECT_TRUE(nulls.GetRecord(n, 1));
}

// ---- materials ---------------------------------------------------------------------

TEST(XsiImportMaterials, StandardMaterialFromTheFile) {
    // Shininess maps power 5 to 300 onto 0 to 1: 50 gives (50 - 5) / 295 = 45 / 295. The shading
    // numbers are translated rather than copied, and both 3 and the unlisted 7 end as host shading
    // 1.
    const struct {
        int shading;
        double power;
        int hostShading;
        float shininess;
    } cases[] = {{0, 5, 0, 0.0f}, {1, 300, 2, 1.0f}, {2, 50, 3, 45.0f / 295}, {3, 5, 1, 0}, {7, 5, 1, 0}};
    for (const auto& c : cases) {
        CImportSession s;
        // The mesh asks for "lib.red" and the library holds "Lib.Red", so the lookup must ignore
        // case. The host material is then named without the library part.
        ASSERT_EQ(s.ImportText(Library({Material("Lib.Red", c.shading, c.power)}) + Model("M", Quad("M", "lib.red"))),
                  1);
        auto* m = dynamic_cast<StdMat*>(s.Node("M")->GetMtl());
        ASSERT_TRUE(m) << c.shading;
        EXPECT_STREQ(m->GetName(), "Red");
        EXPECT_EQ(m->GetShading(), c.hostShading) << c.shading;
        EXPECT_NEAR(m->GetShininess(0), c.shininess, 1e-6) << c.power;
        EXPECT_EQ(m->GetShinStr(0), 1.0f);
        EXPECT_EQ(m->GetDiffuse(0), Color(0.8f, 0.1f, 0.2f));
        EXPECT_EQ(m->GetSpecular(0), Color(0.3f, 0.4f, 0.5f));
        EXPECT_EQ(m->GetAmbient(0), Color(0.1f, 0.2f, 0.3f));
        EXPECT_FALSE(m->GetSubTexmap(ID_DI));
    }
}

TEST(XsiImportMaterials, TextureInTheDiffuseSlot) {
    CImportSession s;
    ASSERT_EQ(s.ImportText(Library({Material("Stone", 2, 50, "Lib.stone_tex")}) + Model("M", Quad("M", "Stone"))), 1);
    auto* m = dynamic_cast<StdMat*>(s.Node("M")->GetMtl());
    ASSERT_TRUE(m);
    auto* map = dynamic_cast<BitmapTex*>(m->GetSubTexmap(ID_DI));
    ASSERT_TRUE(map);
    EXPECT_STREQ(map->GetName(), "stone_tex");
    // The map's name loses the part before the dot, but the file path is used exactly as the
    // texture block gives it.
    EXPECT_STREQ(map->GetMapName(), "maps\\Lib.stone_tex.tga");
    EXPECT_TRUE(m->MapEnabled(ID_DI));
    EXPECT_EQ(m->GetTexmapAmt(ID_DI, 0), 1.0f);
    // The opacity has to come from the numbers of the texture block, because the material's own
    // fourth colour value is 1.
    EXPECT_FLOAT_EQ(m->GetOpacity(0), 0.75f);
    EXPECT_TRUE(m->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED));
    EXPECT_EQ(s.ip.Calls().activatedTextures, 1);
}

// Nodes that share a material of the file share one host material.
TEST(XsiImportMaterials, OneHostMaterialPerFileMaterial) {
    CImportSession s;
    // "RED" finds "Red", so A and B must hold the same pointer and the scene ends with two
    // materials for three users. A name that the library lacks, or an empty one, leaves the node
    // without a material and does not fail the import.
    ASSERT_EQ(s.ImportText(Library({Material("Red", 2, 50), Material("Blue", 2, 50)}) + Model("A", Quad("A", "Red")) +
                           Model("B", Quad("B", "RED")) + Model("C", Quad("C", "Blue")) +
                           Model("D", Quad("D", "Unknown")) + Model("E", Quad("E"))),
              1);
    EXPECT_EQ(s.scene.Materials().size(), 2u);
    EXPECT_EQ(s.Node("A")->GetMtl(), s.Node("B")->GetMtl());
    EXPECT_NE(s.Node("A")->GetMtl(), s.Node("C")->GetMtl());
    EXPECT_FALSE(s.Node("D")->GetMtl());
    EXPECT_FALSE(s.Node("E")->GetMtl());
}

// ---- animation ------------------------------------------------------------------------

std::string Animated(const std::string& name, int frames, const std::string& extra = "") {
    // The curve's value at frame f is f, so a node's world x names the frame it was evaluated at.
    // The extra text goes inside the model's block, which lets callers nest child models.
    std::vector<double> xs;
    for (int f = 0; f < frames; ++f) xs.push_back(f);
    return Model(name, Transform(name, {0, 0, 0}) + Quad(name) + Curve(name, "TRANSLATION-X", xs) + extra);
}

TEST(XsiImportAnimation, OneKeyPerFrame) {
    CImportSession s;
    // With the base pose on there could be a key at tick -1 as well, and the count below would not
    // be just the ten frames.
    s.options.m_baseposeTransforms = false;
    ASSERT_EQ(s.ImportText(Animated("A", 10)), 1);
    HostNode* a = s.Node("A");
    ASSERT_EQ(a->Keys().size(), 10u);
    for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(a->Keys()[size_t(f)].t, f * 160);
        EXPECT_EQ(WorldAt(s.scene, a, f), Point3(float(f), 0, 0));
    }
    EXPECT_EQ(s.scene.AnimRange().Start(), 0);
    // Ten frames run from 0 to 9, so the range ends at the last key, 9 * 160 = 1440, and not at
    // frame 10.
    EXPECT_EQ(s.scene.AnimRange().End(), 9 * 160);
    EXPECT_FALSE(s.scene.Animating());
}

TEST(XsiImportAnimation, AnimationsOffKeysNothing) {
    CImportSession s;
    s.options.m_animations = false;
    s.options.m_baseposeTransforms = false;
    ASSERT_EQ(s.ImportText(Animated("A", 10)), 1);
    // The one key left is the model's static transform; the ten values of the curve are ignored.
    EXPECT_EQ(s.Node("A")->Keys().size(), 1u);
}

// The range covers the longest animation, whichever model comes last.
TEST(XsiImportAnimation, RangeCoversEveryModel) {
    // Both orders are tried because a range set from each model in turn would end at frame 3 when
    // "Short" comes last.
    for (bool longFirst : {true, false}) {
        CImportSession s;
        const std::string a = Animated("Long", 10), b = Animated("Short", 4);
        ASSERT_EQ(s.ImportText(longFirst ? a + b : b + a), 1);
        EXPECT_EQ(s.scene.AnimRange().End(), 9 * 160) << longFirst;
    }
}

// A static parent's transform applies to every frame of its animated child.
TEST(XsiImportAnimation, StaticParentContributesItsTransform) {
    // The parent is once a mesh and once a dummy without geometry; its file y of 100 must reach
    // the child as host z 100 in both. The child's own curve supplies x.
    for (bool parentHasGeometry : {true, false}) {
        CImportSession s;
        s.options.m_baseposeTransforms = false;
        const std::string parent =
            Model("P", Transform("P", {0, 100, 0}) + (parentHasGeometry ? Quad("P") : "") + Animated("C", 3));
        ASSERT_EQ(s.ImportText(parent), 1);
        HostNode* c = s.Node("C");
        ASSERT_TRUE(c);
        for (int f = 0; f < 3; ++f) EXPECT_EQ(WorldAt(s.scene, c, f), Point3(float(f), 0, 100)) << f;
    }
}

TEST(XsiImportAnimation, ChildOfAnAnimatedParentFollowsIt) {
    CImportSession s;
    s.options.m_baseposeTransforms = false;
    // C has no curve of its own, so its x equals the parent's. D moves by f inside a parent that
    // also moves by f, which gives 2f: at frame 2 the parent is at 2 and D at 4.
    ASSERT_EQ(s.ImportText(Animated("P", 3, Model("C", Transform("C", {0, 1, 0}) + Quad("C")) + Animated("D", 3))), 1);
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(WorldAt(s.scene, s.Node("C"), f), Point3(float(f), 0, 1)) << f;
        EXPECT_EQ(WorldAt(s.scene, s.Node("D"), f), Point3(float(2 * f), 0, 0)) << f;
    }
}

}  // namespace
