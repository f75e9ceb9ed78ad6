/*
 * Exports small described scenes through Km1Export and checks the KM1 text that comes out, from
 * the header record down to single table rows. ExportKm1 runs the exporter on a fixture and hands
 * back the whole file, and RecordOf cuts one node's record out of it so that a test can look at
 * that node alone. RecordOf has to be given the name as the exporter writes it, in upper case. The
 * last test checks results, messages and the absence of a file when there is nothing to export,
 * the user cancels or the file cannot be created.
 */
#include "Tarpon.h"
#include "SceneFixture.h"
#include "TarponExport.h"

namespace {

// The check on the result does not end the test, so the file is read and returned even when
// DoExport gives something other than expect.
std::string ExportKm1(SceneFixture& f, const std::string& name, int expect = 1) {
    std::string path = f.Dir() + name + ".km1";
    Km1Export exp(f.shell);
    EXPECT_EQ(exp.DoExport(path.c_str(), &f.ei, &f.ip, TRUE, 0), expect);
    return testsupport::ReadFileText(path);
}

// The record of a node, from its opening brace to the matching closing one.
std::string RecordOf(const std::string& text, const std::string& name) {
    // The indent, the quotes and the line end are part of the pattern, so a longer name that
    // starts the same does not match. A node without a record gives an empty string.
    size_t at = text.find("    \"name\" \"" + name + "\"\r\n");
    if (at == std::string::npos) return "";
    // The nearest opening brace before the name is the record's own, because the name line comes
    // ahead of the nested vertex and face tables.
    size_t start = text.rfind("{\r\n", at);
    int depth = 0;
    for (size_t pos = start; pos < text.size();) {
        size_t eol = text.find("\r\n", pos);
        std::string line = text.substr(pos, eol - pos);
        // Whole lines are compared, so a brace inside a quoted value does not count. For a mesh
        // the depth goes 1, 2, 1, 2, 1, 0: the record opens, each of the two tables opens and
        // closes, then the record closes.
        if (line == "{") ++depth;
        if (line == "}" && --depth == 0) return text.substr(start, eol + 2 - start);
        pos = eol + 2;
    }
    return "";
}

}  // namespace

// The name holds a space, a slash and a hash, and each must turn into an underscore. The position
// key moves the triangle by 1 2 3, so the table must hold world positions: the corner at 1 0 0 is
// written as 2 2 3.
TEST(Km1, HeaderAndMeshRecordLayout) {
    SceneFixture f(Header() +
                   "material \"stone.tga\"\n ambient 0.25 0.5 1\n selfillum 0.5\nend\n"
                   "node \"door 1/a#b\"\n mesh\n  v 0 0 0\n  v 1 0 0\n  v 0 1 0\n  f 0 1 2 smooth 3\n end\n"
                   " material \"stone.tga\"\n key 0 pos 1 2 3\n castshadows 0\nend\n");
    std::string text = ExportKm1(f, "km1_layout");
    // The two numbers after a table's name are its rows and columns: 3 vertices of 4 columns, and
    // 1 face of 13 (index, three corners, three normal parts, texture, smoothing group, three
    // ambient parts, emmisive). The deltas are the extent of the scene, 1 by 1 by 0 for this flat
    // triangle. A selfillum of 0.5 comes out as 0.05, and the texture loses its .tga.
    EXPECT_EQ(text,
              "{\r\n"
              "    \"classname\" \"maxexport\"\r\n"
              "    \"version\" \"3\"\r\n"
              "    \"numpoly\" \"1\"\r\n"
              "    \"xDelta\" \"1\"\r\n"
              "    \"yDelta\" \"1\"\r\n"
              "    \"zDelta\" \"0\"\r\n"
              "}\r\n"
              "{\r\n"
              "    \"classname\" \"world\"\r\n"
              "    \"name\" \"DOOR_1_A_B\"\r\n"
              "    \"cast_shadows\" \"0\"\r\n"
              "    \"rcv_shadows\" \"1\"\r\n"
              "    \"origin\" \"1 2 3\"\r\n"
              "{\r\n"
              "table vertices 3 4 index x y z \r\n"
              " 0 1 2 3\r\n"
              " 1 2 2 3\r\n"
              " 2 1 3 3\r\n"
              "}\r\n"
              "{\r\n"
              "table faces 1 13 index vert0 vert1 vert2 nx ny nz texture smoothing_group ambient_r ambient_g ambient_b "
              "emmisive \r\n"
              " 0 0 1 2 0 0 1 stone 3 0.25 0.5 1 0.05\r\n"
              "}\r\n"
              "}\r\n");
    EXPECT_EQ(f.ip.Calls().progressTitles, (std::vector<std::string>{"Exporting KM1 file"}));
}

// A classname from the user properties replaces the default "world". With "polyentity" the node
// still gets its geometry tables; with "door" it becomes a plain record without them.
TEST(Km1, ClassnamePropertyDecidesTheBranch) {
    SceneFixture f(Header() +
                   "node Poly\n box 1 1 1\n userprop \"\\\"classname\\\" = \\\"polyentity\\\"\"\nend\n"
                   "node Door\n box 1 1 1\n userprop \"\\\"classname\\\" = \\\"door\\\" \\\"open\\\" 1\"\nend\n");
    std::string text = ExportKm1(f, "km1_class");
    std::string poly = RecordOf(text, "POLY");
    EXPECT_EQ(poly.find("\"classname\" \"world\""), std::string::npos);
    EXPECT_NE(poly.find("    \"classname\" \"polyentity\"\r\n"), std::string::npos);
    EXPECT_NE(poly.find("table vertices 8 4"), std::string::npos);
    std::string door = RecordOf(text, "DOOR");
    // Comparing the full record proves that no table is written and that "open" is missing. Its
    // value 1 is not quoted, so the key has no partner and is dropped.
    EXPECT_EQ(door,
              "{\r\n"
              "    \"name\" \"DOOR\"\r\n"
              "    \"normal\" \"1 0 0\"\r\n"
              "    \"classname\" \"door\"\r\n"
              "    \"origin\" \"0 0 0\"\r\n"
              "}\r\n");
}

// Numbers run on across nodes instead of starting again at 0. A box has 8 vertices and 12 faces,
// so A takes vertices 0 to 7 and faces 0 to 11, and B starts at vertex 8 and face 12. B's first
// face has local corners 0 2 3, which become 8 10 11.
TEST(Km1, RunningVertexAndFaceNumbers) {
    SceneFixture f(Header() + "node A\n box 1 1 1\nend\nnode B\n box 1 1 1\nend\n");
    std::string b = RecordOf(ExportKm1(f, "km1_numbers"), "B");
    EXPECT_NE(b.find("\r\n 8 -0.5"), std::string::npos);
    EXPECT_NE(b.find("\r\n 15 "), std::string::npos);
    EXPECT_NE(b.find("\r\n 12 8 10 11 "), std::string::npos);  // face 12 uses vertices from 8
}

// Three slots are filled here: a.tga, an empty one and .hidden. A face's material number wraps
// around the slot count, so 5 picks slot 2, 1 picks the empty slot and 3 picks slot 0.
TEST(Km1, SubMaterialsAndNames) {
    SceneFixture f(Header() +
                   "multimaterial Multi\n material \"a.tga\"\n end\n empty\n material \".hidden\"\n end\nend\n"
                   "node M\n mesh\n  v 0 0 0\n  v 1 0 0\n  v 0 1 0\n"
                   "  f 0 1 2 mtl 5\n  f 0 1 2 mtl 1\n  f 0 1 2 mtl 3\n end\n material Multi\nend\n");
    std::string m = RecordOf(ExportKm1(f, "km1_mtl"), "M");
    // The dot that starts ".hidden" is not taken for the start of an extension, otherwise the
    // texture name would be empty.
    EXPECT_NE(m.find("\r\n 0 0 1 2 0 0 1 .hidden 0 "), std::string::npos) << m;
    // An empty slot gives the texture name "default" with zero ambient and emmisive values.
    EXPECT_NE(m.find("\r\n 1 0 1 2 0 0 1 default 0 0 0 0 0\r\n"), std::string::npos) << m;
    EXPECT_NE(m.find("\r\n 2 0 1 2 0 0 1 a 0 "), std::string::npos) << m;
}

TEST(Km1, TexturedFacesGetUvColumns) {
    SceneFixture f(Header() +
                   "node T\n mesh\n  v 0 0 0\n  v 1 0 0\n  v 0 1 0\n  tv 0.5 0.25\n  tv 1 0\n  tv 0 1\n"
                   "  f 0 1 2\n  tf 0 1 2\n end\nend\n");
    std::string t = RecordOf(ExportKm1(f, "km1_uv"), "T");
    // Six texture columns join the 13 plain ones, a u and a v for each corner, which makes 19.
    EXPECT_NE(t.find("table faces 1 19 "), std::string::npos);
    EXPECT_NE(t.find("emmisive u0 v0 u1 v1 u2 v2 \r\n"), std::string::npos);
    EXPECT_NE(t.find(" default 0 0 0 0 0 0.5 0.25 1 0 0 1\r\n"), std::string::npos) << t;
    // A texture corner past the texture vertices (negative as an int) reads as 0 0.
    static_cast<TriObject*>(f.scene.FindNode("T")->GetObjectRef())->mesh.tvFace[0].t[2] = 0xffffffffu;
    // The same scene is exported again after its mesh was changed in place. The last pair turns
    // from 0 1 into 0 0, while the two good corners keep their values.
    t = RecordOf(ExportKm1(f, "km1_uv_bad"), "T");
    EXPECT_NE(t.find(" default 0 0 0 0 0 0.5 0.25 1 0 0 0\r\n"), std::string::npos) << t;
}

// Lights, cameras and dummies are written as "thing" records with a thingtype. Spotter and Flat
// are meshes whose user properties make them camera spots, which are described by their bounds
// instead of by tables.
TEST(Km1, ThingsLightsCamerasDummiesAndSpots) {
    SceneFixture f(Header() +
                   "node Omni\n light omni\n color 1 0.5 0.25\n intensity 2\n atten 10 20\nend\n"
                   "node Spot\n light spot\n shape rect\n aspect 1.5\n hotspot 30\n falloff 40\nend\n"
                   "node Cam\n camera\nend\n"
                   "node Dum\n dummy\n key 0 pos 1 1 1\nend\n"
                   "node Spotter\n mesh\n  v -1 -1 0\n  v 3 -1 0\n  v -1 3 5\n  f 0 1 2\n end\n"
                   " userprop \"\\\"actortype\\\" = \\\"CameraSpot01\\\"\"\n"
                   " userprop \"\\\"classname\\\" = \\\"spot\\\"\"\nend\n"
                   "node Flat\n mesh\n  v 0 0 0\n end\n userprop \"\\\"actortype\\\" = \\\"cameraspot\\\"\"\n"
                   " userprop \"\\\"classname\\\" = \\\"spot\\\"\"\nend\n");
    std::string text = ExportKm1(f, "km1_things");
    EXPECT_EQ(RecordOf(text, "OMNI"),
              "{\r\n"
              "    \"name\" \"OMNI\"\r\n"
              "    \"classname\" \"thing\"\r\n"
              "    \"thingtype\" \"OMNILIGHT\"\r\n"
              "    \"color\" \"1 0.5 0.25\"\r\n"
              "    \"intensity\" \"2\"\r\n"
              "    \"attenuation\" \"10 20\"\r\n"
              "    \"normal\" \"1 0 0\"\r\n"
              "    \"origin\" \"0 0 0\"\r\n"
              "}\r\n");
    // The fields of a spot light must follow each other in this order. Without a rotation key the
    // light points down the z axis, hence 0 0 -1.
    std::string spot = RecordOf(text, "SPOT");
    EXPECT_NE(spot.find("\"thingtype\" \"SPOTLIGHT\"\r\n    \"direction\" \"0 0 -1\"\r\n    \"hotspot\" \"30\"\r\n"
                        "    \"falloff\" \"40\"\r\n    \"aspect\" \"1.5\"\r\n"),
              std::string::npos)
        << spot;
    EXPECT_NE(RecordOf(text, "CAM").find("\"thingtype\" \"CAMERA\""), std::string::npos);
    EXPECT_NE(
        RecordOf(text, "DUM").find("\"thingtype\" \"DUMMY\"\r\n    \"normal\" \"1 0 0\"\r\n    \"origin\" \"1 1 1\""),
        std::string::npos);
    std::string spotter = RecordOf(text, "SPOTTER");
    // The mesh spans -1 to 3 in x and y and 0 to 5 in z, so its centre is 1 1 2.5. The radius is
    // measured in the horizontal plane: the square root of 2*2 + 2*2 is 2.82843, and the half
    // height of 2.5 plays no part.
    EXPECT_NE(spotter.find("\"centroid\" \"1 1 2.5\"\r\n    \"direction\" \"0 0 -1\"\r\n    \"radius\" \"2.82843\"\r\n"
                           "    \"minX\" \"-1\""),
              std::string::npos)
        << spotter;
    // Flat has a vertex but no face. Its record ends after the name, and not even its user
    // properties are written.
    EXPECT_EQ(RecordOf(text, "FLAT"), "{\r\n    \"name\" \"FLAT\"\r\n}\r\n");
    // The count is of collected nodes, not of meshes or faces, so all six are in it, Flat
    // included.
    EXPECT_NE(text.find("\"numpoly\" \"6\""), std::string::npos);
}

TEST(Km1, UserPropertyScan) {
    SceneFixture f(Header() +
                   "node A\n dummy\n userprop \"\\\"k1\\\" = \\\"v 1\\\"\"\n"
                   " userprop \"\\\"" +
                   std::string(1200, 'x') +
                   "\\\" = \\\"long\\\"\"\n"
                   " userprop \"\\\"k2\\\" = 5\"\n userprop \"\\\"k3\\\" = \\\"three\\\"\"\n"
                   " userprop \"\\\"open\"\nend\n");
    std::string a = RecordOf(ExportKm1(f, "km1_props"), "A");
    EXPECT_NE(a.find("    \"k1\" \"v 1\"\r\n"), std::string::npos);
    // A key of 1200 characters is cut to 999. The rest of it is skipped, so "long" is still read
    // as its value and the pairs after it stay in step.
    EXPECT_NE(a.find("    \"" + std::string(999, 'x') + "\" \"long\"\r\n"), std::string::npos);
    // k2's value is not quoted: the next quoted text (the key k3) becomes its value,
    // and the last key has an unclosed value, so it is dropped.
    EXPECT_NE(a.find("    \"k2\" \"k3\"\r\n"), std::string::npos) << a;
    // Once k3 has been used up as a value, "three" is read as the next key. The space at the end
    // of the pattern looks for it in that place, followed by a value.
    EXPECT_EQ(a.find("\"three\" "), std::string::npos);
}

TEST(Km1, NothingCancelAndCannotCreate) {
    SceneFixture none(Header());
    std::string dir = none.Dir();
    RecordingShell shell;
    Km1Export exp(shell);
    // An empty scene counts as success for the host, although the user is told and no file is
    // made.
    EXPECT_EQ(exp.DoExport((dir + "n.km1").c_str(), &none.ei, &none.ip, TRUE, 0), 1);
    EXPECT_EQ(shell.messages.back().text, "No data to export");
    EXPECT_FALSE(std::filesystem::exists(dir + "n.km1"));

    SceneFixture f(Header() + "node A\n box 1 1 1\nend\nnode B\n box 1 1 1\nend\n");
    // The fixture asks for a cancel at the first progress update, and the single recorded answer
    // confirms it. A confirmed cancel also returns 1, so the host does not report a failure.
    f.ui.cancelAtUpdate = 1;
    shell.answers = {kIdYes};
    EXPECT_EQ(exp.DoExport((dir + "c.km1").c_str(), &f.ei, &f.ip, TRUE, 0), 1);
    EXPECT_FALSE(std::filesystem::exists(dir + "c.km1"));
    // Failing to create the file is the one case here that returns 0. The message must name the
    // path and give a reason after the colon.
    EXPECT_EQ(exp.DoExport("/nonexistent-folder/x/c.km1", &f.ei, &f.ip, TRUE, 0), 0);
    EXPECT_THAT(shell.messages.back().text,
                testing::MatchesRegex("Can't create output file /nonexistent-folder/x/c\\.km1: .+"));
}
