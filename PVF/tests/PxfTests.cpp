/*
 * Runs PxfExport on small scenes written as text and checks the files it leaves on disk. Most
 * tests build a SceneFixture, export through Export, which parses the written file back, and
 * compare the fields with values worked out from the scene's keys. What the user would have seen
 * is checked through the fixture's recording shell. The naming, angle and frame time helpers are
 * also called directly with fixed inputs.
 */
#include "Tarpon.h"
#include "PxfFile.h"
#include "SceneFixture.h"
#include "TarponExport.h"

namespace {

// A PXF file as pxfdump's reader reads it back.
struct PxfFile : PxfData {
    bool ok = false;
    std::string magic;
};

PxfFile ReadPxf(const std::string& bytes) {
    PxfFile p;
    p.magic = bytes.substr(0, 4);
    // The parser's error text is dropped, so a test sees a bad file only as ok being false.
    std::string error;
    p.ok = ParsePxf(bytes, p, error);
    return p;
}

// A node that turns about Z by `step` degrees per frame from `from`.
std::string Spin(const std::string& name, float from, float step, int frames) {
    std::string s = "node " + name + "\n box 1 1 1\n";
    // Both ends are included, so there are frames + 1 keys. The x position equals the frame
    // number, which makes every step move by 1 in x.
    for (int k = 0; k <= frames; ++k) {
        // Keys are wrapped into -180..180, so neighbouring keys can differ by nearly a full turn
        // although the step is small: from 179 with step 2 the keys are 179 and -179.
        float a = from + step * k;
        while (a > 180) a -= 360;
        while (a < -180) a += 360;
        s += " key " + std::to_string(k) + " pos " + std::to_string(k) + " 0 0 rot 0 0 " + std::to_string(a) + "\n";
    }
    return s + "end\n";
}

// Reads back the chosen path itself, so the result is of use only when one node is exported. With
// several nodes the files get per-node names, and the tests read those themselves.
PxfFile Export(SceneFixture& f, const std::string& path, uint32_t options = 0) {
    PxfExport exp(f.shell);
    EXPECT_EQ(exp.DoExport(path.c_str(), &f.ei, &f.ip, TRUE, options), 1);
    return ReadPxf(testsupport::ReadFileText(path));
}

}  // namespace

TEST(Pxf, HeaderAndRecordsFieldByField) {
    SceneFixture f(Header(0, 3) + Spin("Box", 10, 5, 3));
    std::string out = f.Dir() + "one.pxf";
    PxfFile p = Export(f, out);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.magic, "PXFF");
    EXPECT_EQ(p.version, 2);
    // Frames 0 to 3 are four poses but only three steps between them, and a record holds one step.
    EXPECT_EQ(p.frameCount, 3);
    EXPECT_EQ(p.frameTime, 32);  // 160 ticks per frame
    EXPECT_EQ(p.noteCount, 0);
    ASSERT_EQ(p.frames.size(), 3u);
    for (const auto& r : p.frames) {
        EXPECT_NEAR(r.dx, 1.0f, 1e-5f);
        EXPECT_NEAR(r.dy, 0.0f, 1e-5f);
        EXPECT_NEAR(r.dAngle2, 0.0f, 1e-3f);  // about Y
        EXPECT_NEAR(r.dAngle3, 5.0f, 1e-3f);  // about Z
        EXPECT_NEAR(r.dAngle1, 0.0f, 1e-3f);  // about X
        EXPECT_EQ(r.firstNote, -1);
        EXPECT_EQ(r.noteCount, 0);
    }
    EXPECT_EQ(f.ip.Calls().progressTitles, (std::vector<std::string>{"Exporting PXF file"}));
}

TEST(Pxf, AngleWrapsBothWaysAndKeepsSpinning) {
    struct Case {
        float from, step;
        int frames;
    };
    // The first two cases cross 180 degrees once in each direction. The others turn further than a
    // full circle, such as 40 steps of 10 making 400 degrees, and each record must still hold the
    // plain step.
    const Case cases[] = {{179, 2, 1}, {-179, -2, 1}, {150, 10, 40}, {-150, -10, 40}, {100, 50, 20}};
    for (const auto& c : cases) {
        SceneFixture f(Header(0, c.frames) + Spin("Box", c.from, c.step, c.frames));
        PxfFile p = Export(f, f.Dir() + "w.pxf");
        ASSERT_EQ(p.frames.size(), (size_t)c.frames);
        for (size_t k = 0; k < p.frames.size(); ++k)
            EXPECT_NEAR(p.frames[k].dAngle3, c.step, 1e-2f)
                << "from " << c.from << " step " << c.step << " record " << k;
    }
    // The first angle is moved by whole turns until it lies within 180 degrees of the second: -179
    // + 360 = 181, and -173 + 720 = 547 next to 545. An angle that is already near, like 20 next
    // to 10, stays as it is.
    EXPECT_FLOAT_EQ(PxfCorrectAngle(-179, 179), 181);
    EXPECT_FLOAT_EQ(PxfCorrectAngle(179, -179), -181);
    EXPECT_FLOAT_EQ(PxfCorrectAngle(-173, 545), 547);
    EXPECT_FLOAT_EQ(PxfCorrectAngle(20, 10), 20);
}

TEST(Pxf, NotesFallDueAtTheirFrames) {
    // Cutting the last 4 characters removes Spin's closing "end\n", so that the notes land inside
    // the node; the added text closes it again.
    SceneFixture f(Header(0, 6) + Spin("Box", 0, 1, 6).substr(0, Spin("Box", 0, 1, 6).size() - 4) +
                   " note 0 \"start\"\n note 3 \"three\"\n note 4.2 \"a\"\n note 4.7 \"b\"\nend\n");
    PxfFile p = Export(f, f.Dir() + "n.pxf");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.noteCount, 4);
    EXPECT_EQ(p.notes, (std::vector<std::string>{"start", "three", "a", "b"}));
    // Record k describes frame k + 1.
    EXPECT_EQ(p.frames[2].firstNote, 1);
    EXPECT_EQ(p.frames[2].noteCount, 1);
    // Notes between two frames fall due at the later one: 4.2 and 4.7 both belong to frame 5,
    // which is record 4.
    EXPECT_EQ(p.frames[4].firstNote, 2);
    EXPECT_EQ(p.frames[4].noteCount, 2);
    // The note at frame 0 is stored as note 0, but no record points to it, because the first
    // record already describes frame 1.
    for (int k : {0, 1, 3, 5}) EXPECT_EQ(p.frames[(size_t)k].firstNote, -1);
}

TEST(Pxf, OneFrameRangeHasHeaderAndNotesOnly) {
    SceneFixture f(Header(5, 5) + "node Box\n box 1 1 1\n note 5 \"only\"\nend\n");
    PxfFile p = Export(f, f.Dir() + "s.pxf");
    ASSERT_TRUE(p.ok);
    // A single frame has no step to record, yet its note is still written.
    EXPECT_EQ(p.frameCount, 0);
    EXPECT_TRUE(p.frames.empty());
    EXPECT_EQ(p.notes, (std::vector<std::string>{"only"}));
}

TEST(Pxf, PerNodeFilesAndCompanionText) {
    SceneFixture f(Header(0, 1) + "node \"Arm:L\"\n box 1 1 1\nend\nnode Leg\n box 1 1 1\nend\n");
    std::string dir = f.Dir();
    // The name shows several rules at once: pxf files get a lower-case base name, the colon in the
    // node name becomes an underscore, and the ending TEST asks for a companion text, which keeps
    // the case as typed.
    PxfFile p = Export(f, dir + "SceneTEST.PXF");
    EXPECT_TRUE(ReadPxf(testsupport::ReadFileText(dir + "scenetest_Arm_L.pxf")).ok);
    EXPECT_TRUE(ReadPxf(testsupport::ReadFileText(dir + "scenetest_Leg.pxf")).ok);
    std::string text = testsupport::ReadFileText(dir + "SceneTEST_Leg.txt");
    // Searching backwards from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(text.rfind(dir + "SceneTEST.PXF - Leg\r\n\r\n  1:(", 0), 0u) << text;
    EXPECT_FALSE(f.shell.debugLines.empty());
}

TEST(Pxf, FileNames) {
    struct Case {
        const char* chosen;
        const char* node;
        bool perNode;
        const char* out;
    };
    // Only the base name is lower-cased; folder and node name keep their case. The dot in My.Dir
    // is not taken for an extension, and characters such as / and ? in a node name become
    // underscores.
    const Case cases[] = {
        {"C:\\Out\\Scene.PXF", "Box", false, "C:\\Out\\scene.pxf"},
        {"C:\\Out\\Scene.PXF", "Box", true, "C:\\Out\\scene_Box.pxf"},
        {"C:\\My.Dir\\scene", "Box", true, "C:\\My.Dir\\scene_Box.pxf"},
        {"scene.p", "a/b?c", true, "scene_a_b_c.pxf"},
    };
    for (const auto& c : cases) EXPECT_EQ(PxfNodeFileName(c.chosen, c.node, c.perNode), c.out) << c.chosen;
    EXPECT_TRUE(PxfWantsCompanion("x\\MyTest.pxf"));
    EXPECT_FALSE(PxfWantsCompanion("est.pxf"));
    EXPECT_EQ(PxfCompanionName("D:\\Anim\\RunTEST.PXF", "Hip"), "D:\\Anim\\RunTEST_Hip.txt");
}

TEST(Pxf, TwoNodesOneFileNameWarnsAndKeepsTheFirst) {
    // Both node names turn into s_a_b.pxf. Only the first node moves, by 1 in x, so the dx checked
    // below tells whose file was kept.
    SceneFixture f(Header(0, 1) +
                   "node \"a/b\"\n box 1 1 1\n key 0 pos 1 0 0\n key 1 pos 2 0 0\nend\n"
                   "node \"a?b\"\n box 1 1 1\nend\n");
    std::string dir = f.Dir();
    PxfFile p = Export(f, dir + "s.pxf");
    ASSERT_EQ(f.shell.messages.size(), 1u);
    EXPECT_NE(f.shell.messages[0].text.find("s_a_b.pxf"), std::string::npos);
    PxfFile kept = ReadPxf(testsupport::ReadFileText(dir + "s_a_b.pxf"));
    ASSERT_EQ(kept.frames.size(), 1u);
    EXPECT_NEAR(kept.frames[0].dx, 1.0f, 1e-6f);
}

// The expected values fit whole-number division: 5000 / 160 = 31 and 1000 / 31 = 32, while 4800
// and 5000 both give 1 and so 1000. Above 5000 that quotient would be 0, and the values there
// equal ticks / 5.
TEST(Pxf, FrameTimeFormula) {
    EXPECT_EQ(PxfFrameTime(160), 32);
    EXPECT_EQ(PxfFrameTime(4800), 1000);
    EXPECT_EQ(PxfFrameTime(5000), 1000);
    EXPECT_EQ(PxfFrameTime(6000), 1200);  // more than 5000 ticks per frame
    SceneFixture f("maxscene 1\nticksperframe 9600\nrange 0 2\nnode Box\n box 1 1 1\nend\n");
    PxfFile p = Export(f, f.Dir() + "s.pxf");
    EXPECT_EQ(p.frameTime, 1920);
    EXPECT_EQ(p.frameCount, 2);
}

TEST(Pxf, SelectedOnlyAndErrors) {
    SceneFixture f(Header(0, 1) + "node A\n box 1 1 1\nend\nnode B\n box 1 1 1\n selected\nend\n");
    std::string dir = f.Dir();
    Export(f, dir + "s.pxf", SCENE_EXPORT_SELECTED);
    EXPECT_TRUE(std::filesystem::exists(dir + "s.pxf"));  // one node: no per-node name
    PxfExport exp(f.shell);
    // Without the selected-only option both nodes are exported, so the name in the message carries
    // the first node's _A.
    EXPECT_EQ(exp.DoExport("/nonexistent-folder/x/s.pxf", &f.ei, &f.ip, TRUE, 0), 0);
    EXPECT_THAT(f.shell.messages.back().text,
                testing::MatchesRegex("Can't create output file /nonexistent-folder/x/s_A\\.pxf: .+"));

    SceneFixture none(Header(0, 1));
    // The exporter was built on f's shell, so the message arrives there although the scene belongs
    // to the other fixture. An empty scene is reported but does not count as a failure.
    EXPECT_EQ(exp.DoExport((dir + "n.pxf").c_str(), &none.ei, &none.ip, TRUE, 0), 1);
    EXPECT_EQ(f.shell.messages.back().text, "No data to export");
}

TEST(Pxf, ConfirmedCancelDeletesTheCurrentFile) {
    SceneFixture f(Header(0, 5) + Spin("A", 0, 1, 5) + Spin("B", 0, 1, 5));
    std::string dir = f.Dir();
    f.ui.cancelAtUpdate = 8;  // in the second node
    // Without this scripted answer the shell would answer No to a Yes/No box, and the cancel would
    // not be confirmed.
    f.shell.answers = {kIdYes};
    PxfExport exp(f.shell);
    // A confirmed cancel still returns 1. The file finished before it stays, and only the one in
    // progress goes.
    EXPECT_EQ(exp.DoExport((dir + "c.pxf").c_str(), &f.ei, &f.ip, TRUE, 0), 1);
    EXPECT_TRUE(std::filesystem::exists(dir + "c_A.pxf"));
    EXPECT_FALSE(std::filesystem::exists(dir + "c_B.pxf"));
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"c_A.pxf"}));
}
