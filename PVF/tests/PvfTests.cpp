/*
 * Exports described scenes to PVF and checks the file line by line, along with the messages, the
 * return values and the files left in the folder. Some tests call WritePvfFile directly to see its
 * detailed result. Others go through PvfExport::DoExport, which adds the question about multiple
 * frames and turns the result into the 1 or 0 that the host sees. The fixture's shell hands out
 * prepared answers in order and records each message, so answers must be set before the export
 * starts.
 */
#include "SaveFile.h"
#include "Tarpon.h"
#include "SceneFixture.h"
#include "TarponExport.h"

namespace {

// Splits at CRLF. A line end at the close of the text adds no empty line, so the size is the true
// number of lines, and a last line without an ending is kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t e = text.find("\r\n", pos);
        if (e == std::string::npos) {
            out.push_back(text.substr(pos));
            break;
        }
        out.push_back(text.substr(pos, e - pos));
        pos = e + 2;
    }
    return out;
}

const char* kTexturedTri =
    "node Tri\n mesh\n  v 0 0 0\n  v 1 0 0\n  v 0 1 0\n  tv 0.25 0.5\n  tv 1 0\n  tv 0 1\n  f 0 1 2\n  tf 0 1 2\n end\n"
    " key 0 pos 1 2 3\nend\n";

}  // namespace

TEST(Pvf, OneBoxFileLayout) {
    SceneFixture f(Header() + "node Box\n box 2 2 2\n key 0 pos 0 0 0\nend\n");
    std::string dir = f.Dir();
    std::string out = dir + "box.pvf";
    ASSERT_EQ(WritePvfFile(out.c_str(), &f.ei, &f.ip, f.Context()), kWriteOk);
    std::string text = testsupport::ReadFileText(out);
    auto lines = Lines(text);
    // 26 lines: two of header, then the blank line, the two counts and the origin, then 8 vertices
    // and 12 faces.
    ASSERT_EQ(lines.size(), 2u + 4u + 8u + 12u);
    EXPECT_EQ(lines[0], "Plova Triangles");
    EXPECT_EQ(lines[1], "Version 2");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "vertices 8");
    EXPECT_EQ(lines[4], "faces 12");
    EXPECT_EQ(lines[5], "origin 0.001000 0.001000 0.001000");  // a node at the world origin
    EXPECT_EQ(lines[6], "vertex -1.000 -1.000 0.000");
    // Corners are counted from 1 in this format, so the box's first face 0 2 3 is written as 1 3
    // 4. A mesh without texture vertices gets zeros for its six texture values.
    EXPECT_EQ(lines[14], "face  ( 1 3 4 ) 0.000 0.000 0.000 0.000 0.000 0.000");
    // The first line feed must come directly after the first carriage return.
    EXPECT_EQ(text.find('\n') - 1, text.find('\r'));
    EXPECT_TRUE(f.shell.messages.empty());
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"box.pvf"}));
}

TEST(Pvf, NodesMergeMirrorSwapsCornersAndTexturesFollow) {
    SceneFixture f(Header() + "node A\n box 2 2 2\n key 0 pos 5 0 0\nend\n" + kTexturedTri +
                   "node M\n mesh\n  v 0 0 0\n  v 1 0 0\n  v 0 1 0\n  tv 0.25 0.5\n  tv 1 0\n  tv 0 1\n  f 0 1 2\n  tf "
                   "0 1 2\n end\n"
                   " key 0 scale -1 1 1\nend\n");
    std::string out = f.Dir() + "m.pvf";
    ASSERT_EQ(WritePvfFile(out.c_str(), &f.ei, &f.ip, f.Context()), kWriteOk);
    auto lines = Lines(testsupport::ReadFileText(out));
    // The three nodes share one list: 8 + 3 + 3 vertices and 12 + 1 + 1 faces.
    EXPECT_EQ(lines[3], "vertices 14");
    EXPECT_EQ(lines[4], "faces 14");
    // The origin is the last node's position.
    EXPECT_EQ(lines[5], "origin 0.001000 0.001000 0.001000");
    EXPECT_EQ(lines[6], "vertex 4.000 -1.000 0.000");
    EXPECT_EQ(lines[14], "vertex 1.000 2.000 3.000");
    EXPECT_EQ(lines[17], "vertex 0.000 0.000 0.000");
    EXPECT_EQ(lines[18], "vertex -1.000 0.000 0.000");
    // Face lines start after 6 + 14 vertex lines.
    EXPECT_EQ(lines[20 + 12], "face  ( 9 10 11 ) 0.250 0.500 1.000 0.000 0.000 1.000");
    // Scaling x by -1 turns the triangle inside out, so its first two corners change places: 12 13
    // 14 becomes 13 12 14. The texture pairs have to move with them, which puts 1 0 ahead of 0.25
    // 0.5.
    EXPECT_EQ(lines[20 + 13], "face  ( 13 12 14 ) 1.000 0.000 0.250 0.500 0.000 1.000");
}

TEST(Pvf, ThingsOnlyWriteAnEmptyFileAndNothingCollectedShowsMessage) {
    // Lights and cameras are collected, so this is not the "No data" case, but they bring no
    // triangles and the file holds its six fixed lines.
    SceneFixture f(Header() + "node L\n light omni\nend\nnode C\n camera\nend\n");
    std::string dir = f.Dir();
    ASSERT_EQ(WritePvfFile((dir + "t.pvf").c_str(), &f.ei, &f.ip, f.Context()), kWriteOk);
    auto lines = Lines(testsupport::ReadFileText(dir + "t.pvf"));
    EXPECT_EQ(lines[3], "vertices 0");
    EXPECT_EQ(lines[4], "faces 0");
    EXPECT_EQ(lines.size(), 6u);

    SceneFixture hidden(Header() + "node B\n box 1 1 1\n hidden\nend\n");
    // A hidden node is not collected. The writer stops with a message before it makes a file, and
    // DoExport below still reports 1.
    EXPECT_EQ(WritePvfFile((dir + "h.pvf").c_str(), &hidden.ei, &hidden.ip, hidden.Context()), kWriteStopped);
    EXPECT_TRUE(f.shell.messages.empty());
    ASSERT_EQ(hidden.shell.messages.size(), 1u);
    EXPECT_EQ(hidden.shell.messages[0].text, "No data to export");
    EXPECT_EQ(hidden.shell.messages[0].caption, "PVF EXPORT");
    EXPECT_FALSE(std::filesystem::exists(dir + "h.pvf"));
    PvfExport exp(hidden.shell);
    EXPECT_EQ(exp.DoExport((dir + "h.pvf").c_str(), &hidden.ei, &hidden.ip, TRUE), 1);
}

TEST(Pvf, CannotCreateFailsTheExport) {
    SceneFixture f(Header() + "node B\n box 1 1 1\nend\n");
    PvfExport exp(f.shell);
    EXPECT_EQ(exp.DoExport("/nonexistent-folder/x/out.pvf", &f.ei, &f.ip, TRUE), 0);
    ASSERT_EQ(f.shell.messages.size(), 1u);
    // The file is named, and why it cannot be made.
    EXPECT_THAT(f.shell.messages[0].text,
                testing::MatchesRegex("Can't create output file /nonexistent-folder/x/out\\.pvf: .+"));
    EXPECT_EQ(f.ip.Calls().progressTitles, (std::vector<std::string>{"Exporting TRI file"}));
    // The progress display must be closed on the failing path too, or the host would be left with
    // it open.
    EXPECT_EQ(f.ip.Calls().progressEnds, 1);
}

TEST(Pvf, ConfirmedCancelLeavesNoPartialFileAndKeepsTheOldOne) {
    SceneFixture f(Header() + "node A\n box 1 1 1\nend\nnode B\n box 1 1 1\nend\n");
    std::string dir = f.Dir();
    std::string out = dir + "c.pvf";
    // An older file under the same name shows whether a cancelled export touches the target.
    ASSERT_TRUE(base::SaveBytes(out, "old"));
    f.ui.cancelAtUpdate = 1;
    f.shell.answers = {kIdNo, kIdYes};  // multiple frames? no; really cancel? yes
    PvfExport exp(f.shell);
    EXPECT_EQ(exp.DoExport(out.c_str(), &f.ei, &f.ip, FALSE), 1);
    ASSERT_EQ(f.shell.messages.size(), 2u);
    EXPECT_EQ(f.shell.messages[0].text, "Do you want to export multiple frames?");
    EXPECT_EQ(f.shell.messages[1].text, "Really Cancel");
    EXPECT_EQ(f.shell.messages[1].caption, "Question");
    EXPECT_EQ(testsupport::ReadFileText(out), "old");
    // The folder listing also catches a temporary file left behind under another name.
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"c.pvf"}));
}

TEST(Pvf, CancelAnsweredNoGoesOn) {
    SceneFixture f(Header() + "node A\n box 1 1 1\nend\nnode B\n box 1 1 1\nend\n");
    std::string out = f.Dir() + "c.pvf";
    f.ui.cancelAtUpdate = 1;
    // One answer is enough, because WritePvfFile does not ask about multiple frames; DoExport
    // does.
    f.shell.answers = {kIdNo};
    ASSERT_EQ(WritePvfFile(out.c_str(), &f.ei, &f.ip, f.Context()), kWriteOk);
    // Both boxes must be there, 8 vertices each, which shows that the export carried on after the
    // question.
    EXPECT_EQ(Lines(testsupport::ReadFileText(out))[3], "vertices 16");
    // Answering No must clear the host's cancel flag, or a later check would see the same cancel
    // again.
    EXPECT_FALSE(f.ip.GetCancel());
}

TEST(Pvf, MultipleFramesWriteOneFilePerFrameAtItsTime) {
    // The keys move the box from x 0 to 2 over two frames, so each frame's origin shows the time
    // at which it was sampled: frame 1 must give 1.
    SceneFixture f(Header(0, 2) + "node A\n box 1 1 1\n key 0 pos 0 0 0\n key 2 pos 2 0 0\nend\n");
    std::string dir = f.Dir();
    f.shell.answers = {kIdYes};
    PvfExport exp(f.shell);
    EXPECT_EQ(exp.DoExport((dir + "scene.pvf").c_str(), &f.ei, &f.ip, FALSE), 1);
    for (int i = 0; i < 3; ++i) {
        auto lines = Lines(testsupport::ReadFileText(dir + "scene00" + std::to_string(i) + ".pvf"));
        ASSERT_GT(lines.size(), 6u);
        // The 0.001 values stand in only when the whole position is zero. At frames 1 and 2 the
        // zero y and z are written as they are.
        EXPECT_EQ(lines[5], i == 0 ? "origin 0.001000 0.001000 0.001000"
                                   : "origin " + std::to_string(i) + ".000000 0.000000 0.000000");
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "scene.pvf"));
}

TEST(Pvf, FrameNames) {
    struct Case {
        const char* in;
        int frame;
        const char* out;
    };
    // The frame number is padded to three digits but may grow, as 1000 does, and the ending is
    // always a lower-case .pvf. A dot in a folder name is not an extension, and neither is one
    // that starts the file name, so ".pvf" is kept whole.
    const Case cases[] = {
        {"scene.pvf", 0, "scene000.pvf"},
        {"c:\\out\\Scene.PVF", 12, "c:\\out\\Scene012.pvf"},
        {"c:\\my.folder\\scene", 1, "c:\\my.folder\\scene001.pvf"},
        {"/tmp/v1.2/scene", 2, "/tmp/v1.2/scene002.pvf"},
        {"scene", 3, "scene003.pvf"},
        {".pvf", 4, ".pvf004.pvf"},
        {"a.b.pvf", 1000, "a.b1000.pvf"},
    };
    for (const auto& c : cases) EXPECT_EQ(PvfFrameName(c.in, c.frame), c.out) << c.in;
}

TEST(Pvf, BadIndicesAreCheckedNotFollowed) {
    SceneFixture f(Header() + "node A\n box 1 1 1\nend\n");
    auto* tri = static_cast<TriObject*>(f.scene.FindNode("A")->GetObjectRef());
    tri->mesh.faces[0].v[2] = 99;           // a corner past the vertices
    tri->mesh.faces[3].v[0] = 0xffffffffu;  // one that is negative as an int
    // With one texture vertex, index 0 is the only good one. Corners not changed below point to it
    // and read as 0.5 0.25.
    tri->mesh.setNumTVerts(1);
    tri->mesh.setTVert(0, 0.5f, 0.25f, 0);
    tri->mesh.setNumTVFaces(12);
    tri->mesh.tvFace[1].t[0] = 7;  // texture corners past the texture vertices
    tri->mesh.tvFace[2].t[1] = 0xffffffffu;
    std::string out = f.Dir() + "b.pvf";
    ASSERT_EQ(WritePvfFile(out.c_str(), &f.ei, &f.ip, f.Context()), kWriteOk);
    auto lines = Lines(testsupport::ReadFileText(out));
    // Faces 0 and 3 each have a bad vertex corner and are left out whole, so 10 of the 12 remain.
    // A bad texture corner does not cost the face.
    EXPECT_EQ(lines[4], "faces 10");
    // Faces 1 and 2 are the first two face lines; their bad corners read as 0 0.
    EXPECT_EQ(lines[6 + 8], "face  ( 4 2 1 ) 0.000 0.000 0.500 0.250 0.500 0.250");
    EXPECT_EQ(lines[6 + 9], "face  ( 5 6 8 ) 0.500 0.250 0.000 0.000 0.500 0.250");
}

TEST(Pvf, SceneBuiltInCodeMatchesItsDescription) {
    SceneFixture text(Header() + "node Box\n box 2 2 2\n key 0 pos 1 2 3 rot 0 0 90\nend\n");
    SceneFixture code(Header());
    HostNode* node = code.scene.CreateNode("Box");
    auto* tri = static_cast<TriObject*>(code.ip.CreateInstance(GEOMOBJECT_CLASS_ID, triObjectClassID));
    const auto* box = static_cast<TriObject*>(text.scene.FindNode("Box")->GetObjectRef());
    // The mesh is copied from the described box, so the two scenes can differ only in how the node
    // was built and placed.
    tri->mesh = box->mesh;
    node->SetObjectRef(tri);
    Matrix3 tm = RotateZMatrix(DegToRad(90));
    // The translation is set after the rotation matrix is made, so the node turns in place and
    // still ends up at 1 2 3.
    tm.SetTrans(Point3(1, 2, 3));
    node->SetNodeTM(0, tm);
    std::string dir = text.Dir();
    ASSERT_EQ(WritePvfFile((dir + "text.pvf").c_str(), &text.ei, &text.ip, text.Context()), kWriteOk);
    ASSERT_EQ(WritePvfFile((dir + "code.pvf").c_str(), &code.ei, &code.ip, code.Context()), kWriteOk);
    EXPECT_EQ(testsupport::ReadFileText(dir + "code.pvf"), testsupport::ReadFileText(dir + "text.pvf"));
    // Two equal files could both be wrong, so the origin is checked against its known value as
    // well.
    EXPECT_EQ(Lines(testsupport::ReadFileText(dir + "code.pvf"))[5], "origin 1.000000 2.000000 3.000000");
}
