// Export speed at two sizes each, the larger twice the smaller (the baseline
// of the same run): a time ratio near 2 is linear growth; the target is at
// most 2.3.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Tarpon.h"
#include "HostScene.h"
#include "SceneFile.h"
#include "RecordingShell.h"
#include "TestFiles.h"

namespace {

// Builds a flat mesh of unit squares with two triangles each. Squares share no vertices, so 12
// triangles make 6 squares with 24 vertices, but all of them use the same four texture vertices.
// An odd count is rounded down by the integer division.
void Grid(HostNode* node, int tris) {
    TriObject* tri = CreateNewTriObject();
    Mesh& m = tri->GetMesh();
    int quads = tris / 2;
    m.setNumVerts(quads * 4);
    m.setNumFaces(quads * 2);
    m.setNumTVerts(4);
    m.setNumTVFaces(quads * 2);
    m.setTVert(0, 0, 0, 0);
    m.setTVert(1, 1, 0, 0);
    m.setTVert(2, 1, 1, 0);
    m.setTVert(3, 0, 1, 0);
    for (int q = 0; q < quads; ++q) {
        // Squares lie in rows of 500: number 1203 lands at x = 203, y = 2.
        float x = (float)(q % 500), y = (float)(q / 500);
        // The comparisons add 0 or 1, so corners 0 to 3 sit at offsets (0,0), (1,0), (1,1) and
        // (0,1), counter-clockwise seen from above.
        for (int c = 0; c < 4; ++c) m.setVert(q * 4 + c, x + (c == 1 || c == 2), y + (c >= 2), 0);
        m.faces[(size_t)q * 2].setVerts(q * 4, q * 4 + 1, q * 4 + 2);
        m.faces[(size_t)q * 2 + 1].setVerts(q * 4 + 2, q * 4 + 3, q * 4);
        m.tvFace[(size_t)q * 2].setTVerts(0, 1, 2);
        m.tvFace[(size_t)q * 2 + 1].setTVerts(2, 3, 0);
    }
    node->SetObjectRef(tri);
}

// Times DoExport alone, as the host interfaces are built before the clock starts. Prompts are
// suppressed, so a PVF export writes a single frame instead of asking.
double Seconds(SceneExport& exp, HostScene& scene, const std::string& path) {
    HostInterface ip(scene);
    HostExpInterface ei(scene);
    auto t0 = std::chrono::steady_clock::now();
    exp.DoExport(path.c_str(), &ei, &ip, TRUE, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Scene text of n dummies, each the child of the one before (deep) or all
// at the top (flat).
std::string DummyScene(int n, bool deep) {
    std::string text = "maxscene 1\n";
    for (int i = 0; i < n; ++i) {
        text += "node N" + std::to_string(i) + "\n";
        // For i = 2 this names N1, which the text already holds. The first node has no parent, so
        // a deep scene is one chain of n levels.
        if (deep && i > 0) text += " parent N" + std::to_string(i - 1) + "\n";
        text += " dummy\n key 0 pos 1 0 0\nend\n";
    }
    return text;
}

// Times of 0.10 and 0.21 seconds print a ratio of 2.10. The target is printed for comparison and
// does not affect the exit code.
void Report(const char* figure, double small, double large, const char* smallName, const char* largeName) {
    std::printf("RESULT tarpon %s_%s=%.4fs %s_%s=%.4fs ratio=%.2f target<=2.3\n", figure, smallName, small, figure,
                largeName, large, large / small);
}

}  // namespace

int main() {
    RecordingShell shell;
    shell.debugOn = false;
    testsupport::TempFolder folder("tarpon_bench");
    const std::string& dir = folder.Path();

    {  // PVF: one mesh of 100k and 200k triangles
        double t[2];
        int sizes[2] = {100000, 200000};
        for (int i = 0; i < 2; ++i) {
            HostScene scene;
            Grid(scene.CreateNode("Grid"), sizes[i]);
            PvfExport exp(shell);
            t[i] = Seconds(exp, scene, dir + "/b.pvf");
        }
        Report("pvf", t[0], t[1], "100k_tris", "200k_tris");
    }
    {  // KM1: 2,500 and 5,000 nodes of 12 triangles
        double t[2];
        int sizes[2] = {2500, 5000};
        for (int i = 0; i < 2; ++i) {
            HostScene scene;
            for (int n = 0; n < sizes[i]; ++n) {
                HostNode* node = scene.CreateNode(std::string("Box").append(std::to_string(n)).c_str());
                Grid(node, 12);
                // The polyentity class keeps the node on the mesh branch of the KM1 writer, and
                // both pairs are also copied to the node's record, so the property scan is part of
                // the timing.
                node->SetUserPropBuffer("\"classname\" = \"polyentity\"\r\n\"health\" = \"10\"\r\n");
            }
            Km1Export exp(shell);
            t[i] = Seconds(exp, scene, dir + "/b.km1");
        }
        Report("km1", t[0], t[1], "2500_nodes", "5000_nodes");
    }
    // In the deep scene the last of 100,000 nodes has 99,999 ancestors. Walking up the whole chain
    // for each node would be quadratic and push the ratio towards 4, which the flat scene could
    // not show.
    for (bool deep : {true, false}) {  // scenes of 50k and 100k nodes: read, then every world transform (KM1)
        double load[2], km1[2];
        int sizes[2] = {50000, 100000};
        for (int i = 0; i < 2; ++i) {
            std::string text = DummyScene(sizes[i], deep);
            HostScene scene;
            std::string err;
            // The clock starts after the scene text is built, so only the reading is measured.
            auto t0 = std::chrono::steady_clock::now();
            if (!LoadSceneText(text, "bench", scene, err)) {
                std::fprintf(stderr, "bench: %s\n", err.c_str());
                return 1;
            }
            load[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            Km1Export exp(shell);
            km1[i] = Seconds(exp, scene, dir + "/n.km1");
        }
        Report(deep ? "scene_deep" : "scene_flat", load[0], load[1], "50k_nodes", "100k_nodes");
        Report(deep ? "km1_deep" : "km1_flat", km1[0], km1[1], "50k_nodes", "100k_nodes");
    }
    {  // PXF: 100 nodes over 5,000 and 10,000 frames
        double t[2];
        int frames[2] = {5000, 10000};
        for (int i = 0; i < 2; ++i) {
            HostScene scene;
            // The range is given in ticks, so the frame count is multiplied by the ticks of one
            // frame.
            scene.SetAnimRange(Interval(0, frames[i] * scene.TicksPerFrame()));
            for (int n = 0; n < 100; ++n) {
                HostNode* node = scene.CreateNode(std::string("N").append(std::to_string(n)).c_str());
                Grid(node, 2);
                TransformKey a, b;
                a.hasParams = b.hasParams = true;
                // The second key falls on the end of the animation range; 3600 degrees are ten
                // full turns over the whole run.
                b.t = frames[i] * scene.TicksPerFrame();
                b.pos = Point3(100, 0, 0);
                b.rotDeg = Point3(0, 0, 3600);
                node->AddKey(a);
                node->AddKey(b);
                DefNoteTrack& notes = node->AddNoteTrack();
                // A note every 100 frames gives 50 per node for 5,000 frames and 100 for 10,000,
                // so the notes double along with the frames and a ratio near 2 still means linear
                // growth.
                for (int k = 0; k < frames[i]; k += 100) notes.AddKey(k * scene.TicksPerFrame(), "note");
            }
            PxfExport exp(shell);
            t[i] = Seconds(exp, scene, dir + "/b.pxf");
        }
        Report("pxf", t[0], t[1], "5000_frames", "10000_frames");
    }
    return 0;
}
