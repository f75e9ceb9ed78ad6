// Import and export as a pair: a scene exported, imported and exported again
// writes the same file; a dotXSI file imported and exported reaches a fixed
// point after the first cycle. Built once the exporter's DoExport is there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "XsiImportSupport.h"
#include "XsiTestSupport.h"

namespace {

// The words of a dotXSI text, split at blanks and commas (a quoted text is
// one word), without the user and the time of SI_FileInfo.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',')) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    for (size_t i = 0; i + 4 < words.size(); ++i)
        if (words[i] == "SI_FileInfo" && words[i + 1] == "{") {
            // project, user, time, originator: user and time may differ.
            words.erase(words.begin() + static_cast<long>(i) + 3, words.begin() + static_cast<long>(i) + 5);
            break;
        }
    return words;
}

// Equal word for word, numbers within the rounding of six decimals.
::testing::AssertionResult SameXsi(const std::string& a, const std::string& b) {
    const std::vector<std::string> wa = Words(a), wb = Words(b);
    for (size_t i = 0; i < std::min(wa.size(), wb.size()); ++i) {
        if (wa[i] == wb[i]) continue;
        char* ea = nullptr;
        char* eb = nullptr;
        const double da = std::strtod(wa[i].c_str(), &ea), db = std::strtod(wb[i].c_str(), &eb);
        if (*ea || *eb || ea == wa[i].c_str() || std::fabs(da - db) > 2e-6 * std::max(1.0, std::fabs(da)))
            return ::testing::AssertionFailure() << "word " << i << ": " << wa[i] << " vs " << wb[i];
    }
    if (wa.size() != wb.size()) return ::testing::AssertionFailure() << wa.size() << " words vs " << wb.size();
    return ::testing::AssertionSuccess();
}

TEST(XsiRoundTrip, ComparatorSkipsOnlyUserAndTime) {
    const std::string a =
        "SI_FileInfo {\n    \"p\",\n    \"ann\",\n    \"Sat Dec 19 10:00:00 2026\",\n    \"o\",\n}\n1.000000,";
    const std::string b =
        "SI_FileInfo {\n    \"p\",\n    \"bob\",\n    \"Sun Dec 20 11:11:11 2026\",\n    \"o\",\n}\n1.0000001,";
    EXPECT_TRUE(SameXsi(a, b));
    EXPECT_FALSE(SameXsi(a, "SI_FileInfo {\n\"q\",\n\"ann\",\n\"t\",\n\"o\",\n}\n1.000000,"));
    EXPECT_FALSE(SameXsi(a, b + "\n2,"));
    EXPECT_FALSE(SameXsi("0.500000,", "0.500100,"));
}

}  // namespace

#include "XsiExport.h"

namespace {

// Exports the session's scene to the file and returns its text.
std::string Export(CImportSession& s, const std::string& path) {
    HostExpInterface ei(s.scene);
    CXsiExport exporter(s.shell);
    EXPECT_EQ(exporter.DoExport(path.c_str(), &ei, &s.ip, TRUE, 0), 1);
    return testsupport::ReadFileText(path);
}

// A quad with UVs in (0, 1]: the importer moves coordinates of 0 to 1, so
// a scene from elsewhere would change in its first cycle.
TriObject* Quad() {
    TriObject* tri = CreateNewTriObject();
    Mesh& mesh = tri->GetMesh();
    mesh.setNumVerts(4);
    mesh.setVert(0, 0, 0, 0);
    mesh.setVert(1, 1, 0, 0);
    mesh.setVert(2, 0, 1, 0);
    mesh.setVert(3, 1, 1, 1);
    mesh.setNumFaces(2);
    mesh.faces[0].setVerts(0, 1, 2);
    mesh.faces[1].setVerts(2, 1, 3);
    for (Face& f : mesh.faces) f.setEdgeVisFlags(1, 1, 1);
    mesh.setNumTVerts(4);
    for (int i = 0; i < 4; ++i) mesh.setTVert(i, 0.5f + 0.5f * float(i % 2), 0.5f + 0.5f * float(i / 2), 0);
    mesh.setNumTVFaces(2);
    mesh.tvFace[0].setTVerts(0, 1, 2);
    mesh.tvFace[1].setTVerts(2, 1, 3);
    return tri;
}

// A scene of the kinds the pair carries: a textured mesh, an animated mesh
// and a two-bone chain.
void BuildScene(HostScene& scene) {
    StdMat* m = NewDefaultStdMat();
    m->SetName("Paint");
    m->SetDiffuse(Color(0.8f, 0.2f, 0.1f), 0);
    BitmapTex* tex = NewDefaultBitmapTex();
    tex->SetName("paint_tex");
    tex->SetMapName("maps\\paint.tga");
    m->SetSubTexmap(ID_DI, tex);
    m->EnableMap(ID_DI, TRUE);

    HostNode* box = scene.CreateNode("Box");
    box->SetObjectRef(Quad());
    box->SetMtl(m);
    box->SetNodeTM(0, TransMatrix(Point3(1, 2, 3)));

    HostNode* spinner = scene.CreateNode("Spinner");
    spinner->SetObjectRef(Quad());
    for (int f = 0; f < 5; ++f) {
        TransformKey k;
        k.t = f * scene.TicksPerFrame();
        k.hasParams = true;
        k.pos = Point3(float(f), 0, 0);
        k.rotDeg = Point3(0, 0, float(10 * f));
        spinner->AddKey(k);
    }
    scene.SetAnimRange(Interval(0, 4 * scene.TicksPerFrame()));

    HostNode* upper = scene.CreateNode("Upper");
    upper->SetObjectRef(new BoneObject);
    upper->SetNodeTM(0, TransMatrix(Point3(0, 0, 5)));
    HostNode* lower = scene.CreateNode("Lower", upper);
    lower->SetObjectRef(new BoneObject);
    lower->SetNodeTM(0, TransMatrix(Point3(4, 0, 5)));
}

TEST(XsiRoundTrip, SceneExportImportExport) {
    CImportSession s;
    BuildScene(s.scene);
    const std::string e1 = Export(s, s.folder.File("e1.xsi"));
    ASSERT_FALSE(e1.empty());
    CImportSession t;
    ASSERT_EQ(t.Import(s.folder.File("e1.xsi")), 1);
    const std::string e2 = Export(t, t.folder.File("e2.xsi"));
    EXPECT_TRUE(SameXsi(e1, e2));
}

// Files that hold only what the writer writes reach a fixed point.
TEST(XsiRoundTrip, ExamplesReachAFixedPoint) {
    for (const char* name : {"box", "skinned_arm", "character"}) {
        const std::string file = ExamplesDir() + name + ".xsi";
        if (testsupport::ReadFileText(file).empty()) continue;
        CImportSession a;
        ASSERT_EQ(a.Import(file), 1) << name;
        const std::string e1 = Export(a, a.folder.File("e1.xsi"));
        CImportSession b;
        ASSERT_EQ(b.Import(a.folder.File("e1.xsi")), 1) << name;
        const std::string e2 = Export(b, b.folder.File("e2.xsi"));
        EXPECT_TRUE(SameXsi(e1, e2)) << name;
    }
}

}  // namespace
