// Reads arbitrary bytes as dotXSI text and asks the tree what the importer
// asks of it.
#include <cstddef>
#include <cstdint>

#include "XsiDump.h"
#include "XsiLoad.h"
#include "XsiScene.h"

// Siblings are taken in the loop and children by recursion, so stack use grows with the depth of
// the tree but not with its width.
static void Ask(CSIModel* model) {
    for (; model; model = model->GetNext()) {
        model->BuildFrameTransforms();
        model->HasIK();
        model->HasGeometry();
        for (CSIMesh* mesh = model->GetMeshes(); mesh; mesh = mesh->GetNext()) {
            int a = 0, b = 0, c = 0;
            double x = 0, y = 0, z = 0;
            // The cap bounds the time spent on one mesh, however many vertices it claims.
            for (int i = 0; i < mesh->GetVertexCount() && i < 4096; ++i) mesh->GetVertex(i, x, y, z);
            mesh->NormalizeUVs();
            for (int i = 0; i < mesh->GetUVCount() && i < 4096; ++i) mesh->GetUV(i, x, y);
            // Runs from one before the first triangle to one past the last on purpose: with 2
            // triangles it asks for -1, 0, 1 and 2.
            for (int j = -1; j <= mesh->GetTriangleCount() && j < 4096; ++j) {
                mesh->GetTriangle(j, a, b, c);
                mesh->GetTriangleUV(j, a, b, c);
            }
            // The call in the condition is the whole work; it stops at the first null name.
            for (int k = 0; k < 4 && mesh->GetMaterialName(k); ++k) {
            }
        }
        Ask(model->GetFirstChild());
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CXsiScene scene;
    // The result is not looked at, so whatever a failed load leaves in the scene is walked too.
    XsiLoadText(scene, reinterpret_cast<const char*>(data), size, XsiImportTokenizer().Get());
    Ask(scene.GetModels());
    // Asks each envelope for its last weight, which is index -1 when it has none.
    for (CSIEnvelopeList* l = scene.GetEnvelopeLists(); l; l = l->GetNext())
        for (CSIEnvelope* e = l->GetFirstEnvelope(); e; e = e->GetNext()) e->GetWeight(e->GetWeightCount() - 1);
    CSIMaterialLibrary* lib = scene.GetMaterialLibrary();
    lib->FindMaterial("a");
    XsiDumpScene(scene);
    return 0;
}
