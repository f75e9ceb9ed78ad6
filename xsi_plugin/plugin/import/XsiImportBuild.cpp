// Nodes, meshes, dummies, materials and records from the template tree.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "XsiAppData.h"
#include "XsiImport.h"
#include "XsiScene.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kShininessPerPower = 0.003389830508474576f;

// A file value as a float (beyond a float's range it is the largest one).
float ToFloat(double v) {
    // Casting a double outside the float range is undefined, hence the two tests first. 1e300
    // becomes FLT_MAX.
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

int HostShading(int fileShading) {
    switch (fileShading) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 3;
    default: return 1;
    }
}

Color ToColor(double r, double g, double b) {
    return Color(ToFloat(r), ToFloat(g), ToFloat(b));
}

// Corners preset to -1 fail here if they were never filled in, and a count of 0 rejects every
// triple.
bool InRange(int a, int b, int c, int count) {
    return a >= 0 && b >= 0 && c >= 0 && a < count && b < count && c < count;
}

}  // namespace

// The inverse axis change of the exporter's Decompose: a file translation of (1, 3, -2) becomes
// (1, 2, 3) in the host. The order of the steps matters. Scale comes first, then the rotations
// about X, Z and Y, and translation last, so that it is neither scaled nor turned.
Matrix3 TransformToMatrix(const CSITransform& t) {
    Matrix3 m(1);
    m.Scale(Point3(ToFloat(t.m_dScale[0]), ToFloat(t.m_dScale[2]), ToFloat(t.m_dScale[1])));
    m.RotateX(ToFloat(t.m_dRotation[0]) * kDegToRad);
    m.RotateZ(ToFloat(t.m_dRotation[1]) * kDegToRad);
    m.RotateY(-ToFloat(t.m_dRotation[2]) * kDegToRad);
    m.Translate(Point3(ToFloat(t.m_dTranslation[0]), -ToFloat(t.m_dTranslation[2]), ToFloat(t.m_dTranslation[1])));
    return m;
}

// Works from the parent down, because a child needs its parent's node to hang from and to take its
// matrix from. A model without geometry, or one whose node cannot be made, ends the walk for its
// whole subtree. A node found by name keeps its place in the scene.
void CXsiImport::BuildModel(CSIModel* model, INode* parent) {
    if (!model || !model->HasGeometry()) return;
    INode* node = nullptr;
    if (m_options.m_substitute) node = FindNodeByName(NameAfterDot(model->GetName()), nullptr);
    if (!node) {
        ImpNode* imp = CreateChildNode(parent);
        node = imp ? imp->GetINode() : nullptr;
        if (!node) return;
    }
    SetupNode(model, node);
    BuildObject(model, node);
    for (CSIModel* c = model->GetFirstChild(); c; c = c->GetNext()) BuildModel(c, node);
}

void CXsiImport::SetupNode(CSIModel* model, INode* node) {
    // Must run before SetHostNode below: once the model has a host node, ModelTransform returns
    // that node's matrix instead of the file's. With base poses the matrix is set at time -1,
    // which leaves time 0 to the animation.
    node->SetNodeTM(m_options.m_baseposeTransforms ? -1 : 0, ModelTransform(model));
    node->SetName(NameAfterDot(model->GetName()).c_str());
    IndexNode(node);
    node->SetVisibility(0, model->IsVisible() ? 1.0f : -1.0f);
    if (m_options.m_animations) ImportAnimation(node, model);
    // From here on the children's transforms are taken from this node, so it is set only after the
    // matrix and the keys are in place.
    model->SetHostNode(node);
}

// A base pose is used as a world matrix and returned without the parent's. The static transform is
// relative and is multiplied up the chain until a model with a host node, a base pose in use, or
// no parent ends the climb.
Matrix3 CXsiImport::ModelTransform(CSIModel* model) {
    if (!model) return Matrix3(1);
    if (INode* node = model->GetHostNode()) return node->GetNodeTM(m_options.m_baseposeTransforms ? -1 : 0);
    if (m_options.m_baseposeTransforms && model->GetFirstBasePose())
        return TransformToMatrix(*model->GetFirstBasePose());
    const Matrix3 local = model->GetFirstTransform() ? TransformToMatrix(*model->GetFirstTransform()) : Matrix3(1);
    return local * ModelTransform(model->GetParent());
}

// Joins all meshes of the model into one tri-object, since a node shows a single object, or gives
// the node a dummy when there is nothing to show. The material, property sets and null records
// follow.
void CXsiImport::BuildObject(CSIModel* model, INode* node) {
    int64_t vertices = 0, triangles = 0, uvs = 0;
    for (CSIMesh* mesh = model->GetMeshes(); mesh; mesh = mesh->GetNext()) {
        vertices += mesh->GetVertexCount();
        triangles += mesh->GetTriangleCount();
        uvs += mesh->GetUVCount();
    }
    // The totals are summed in 64 bits so that they can be checked before being narrowed to the
    // int the host's calls take.
    if (triangles > 0 && vertices > 0 && vertices <= INT32_MAX && uvs <= INT32_MAX) {
        TriObject* tri = CreateNewTriObject();
        Mesh& out = tri->GetMesh();
        out.setNumVerts(static_cast<int>(vertices));
        int v = 0;
        for (CSIMesh* mesh = model->GetMeshes(); mesh; mesh = mesh->GetNext())
            for (int i = 0; i < mesh->GetVertexCount(); ++i, ++v) {
                double x = 0, y = 0, z = 0;
                mesh->GetVertex(i, x, y, z);
                // The same axis change as for translations: (1, 3, -2) is stored as (1, 2, 3).
                out.setVert(v, ToFloat(x), -ToFloat(z), ToFloat(y));
            }
        if (uvs > 0) {
            out.setNumTVerts(static_cast<int>(uvs));
            int t = 0;
            for (CSIMesh* mesh = model->GetMeshes(); mesh; mesh = mesh->GetNext()) {
                mesh->NormalizeUVs();
                for (int i = 0; i < mesh->GetUVCount(); ++i, ++t) {
                    double u = 0, w = 0;
                    mesh->GetUV(i, u, w);
                    out.setTVert(t, ToFloat(u), ToFloat(w), 0.0f);
                }
            }
        }
        // A face whose corners name no vertex or UV of its own mesh is left
        // out, with its texture face.
        std::vector<TVFace> tvFaces;
        out.faces.reserve(static_cast<size_t>(triangles));
        if (uvs > 0) tvFaces.reserve(static_cast<size_t>(triangles));
        // File indices count from 0 in each mesh, so the sizes of the meshes before are added. If
        // the first mesh has 4 vertices, corner 2 of the second is vertex 6.
        int64_t vertexBase = 0, uvBase = 0;
        bool skipped = false;
        for (CSIMesh* mesh = model->GetMeshes(); mesh; mesh = mesh->GetNext()) {
            const int meshVertices = mesh->GetVertexCount();
            const int meshUVs = mesh->GetUVCount();
            for (int j = 0; j < mesh->GetTriangleCount(); ++j) {
                int a = -1, b = -1, c = -1;
                mesh->GetTriangle(j, a, b, c);
                int ta = 0, tb = 0, tc = 0;
                bool ok = InRange(a, b, c, meshVertices);
                // A mesh without UVs skips this test, so its faces are kept even when other meshes
                // of the model have UVs.
                if (ok && uvs > 0 && meshUVs > 0) {
                    ta = tb = tc = -1;
                    mesh->GetTriangleUV(j, ta, tb, tc);
                    ok = InRange(ta, tb, tc, meshUVs);
                }
                if (!ok) {
                    skipped = true;
                    continue;
                }
                Face f;
                f.setVerts(static_cast<int>(a + vertexBase), static_cast<int>(b + vertexBase),
                           static_cast<int>(c + vertexBase));
                f.setEdgeVisFlags(EDGE_VIS, EDGE_VIS, EDGE_VIS);
                out.faces.push_back(f);
                // One texture face is added for each face kept, so both lists have the same length
                // and order.
                if (uvs > 0) {
                    // A mesh without UVs of its own maps to the model's first one.
                    TVFace tf;
                    if (meshUVs > 0)
                        tf.setTVerts(static_cast<int>(ta + uvBase), static_cast<int>(tb + uvBase),
                                     static_cast<int>(tc + uvBase));
                    tvFaces.push_back(tf);
                }
            }
            // Advances by the full counts even when faces were skipped, because all vertices and
            // UVs were copied above.
            vertexBase += meshVertices;
            uvBase += meshUVs;
        }
        if (skipped) Warn("Faces whose vertex or UV indices lie outside their mesh were left out.");
        out.setSmoothFlags(0);
        out.buildNormals();
        out.buildBoundingBox();
        out.InvalidateEdgeList();
        node->SetObjectRef(tri);
        BuildMaterial(model, node, out);
        if (uvs > 0) out.tvFace = std::move(tvFaces);
    } else {
        // The dummy keeps the node in the hierarchy, so its children still have a parent.
        node->SetObjectRef(new DummyObject);
    }
    uint32_t index = 0;
    for (CXSICustomPSet* set = model->GetCustomPSets(); set; set = set->GetNext(), ++index)
        CPSetAppData(*set, node, index);
    // Restarts so that nulls are numbered from 0 independently of the property sets.
    index = 0;
    for (CSINull* null = model->GetNulls(); null; null = null->GetNext(), ++index) CNullAppData(*null, node, index);
}

// A node takes one material: the first name found at index 0 of its meshes, in order. If there is
// no name, or the library does not know it, the node's material is left alone.
void CXsiImport::BuildMaterial(CSIModel* model, INode* node, Mesh&) {
    const char* name = nullptr;
    for (CSIMesh* mesh = model->GetMeshes(); mesh && !name; mesh = mesh->GetNext()) name = mesh->GetMaterialName(0);
    if (!name) return;
    CSIMaterial* material = m_scene->GetMaterialLibrary()->FindMaterial(name);
    if (!material) return;
    if (Mtl* made = MaterialFor(material)) node->SetMtl(made);
}

Mtl* CXsiImport::MaterialFor(CSIMaterial* material) {
    // One host material for each material of the file, however many nodes use it.
    auto found = m_materials.find(material);
    if (found != m_materials.end()) return found->second;
    StdMat* m = NewDefaultStdMat();
    m->SetName(NameAfterDot(material->GetName()).c_str());
    m->SetShading(HostShading(material->GetShadingModel()));
    const CXsiRGBA& d = material->GetDiffuse();
    const CXsiRGB& a = material->GetAmbient();
    const CXsiRGB& s = material->GetSpecular();
    m->SetDiffuse(ToColor(d.GetRed(), d.GetGreen(), d.GetBlue()), 0);
    m->SetAmbient(ToColor(a.GetRed(), a.GetGreen(), a.GetBlue()), 0);
    m->SetSpecular(ToColor(s.GetRed(), s.GetGreen(), s.GetBlue()), 0);
    // Maps a power of 5 to 0 and one of 300 to 1, as 295 times the factor is 1.
    m->SetShininess(ToFloat((material->GetPower() - 5.0) * kShininessPerPower), 0);
    m->SetShinStr(1.0f, 0);
    if (CSITexture2D* texture = material->GetFirstTexture()) {
        BitmapTex* map = NewDefaultBitmapTex();
        // Opacity is set only when there is a texture, since the transparency is read from it:
        // 0.25 gives 0.75.
        m->SetOpacity(ToFloat(1.0 - texture->GetTransparency()), 0);
        map->SetMapName(texture->GetImageFileName());
        map->SetName(NameAfterDot(texture->GetName()).c_str());
        m->SetSubTexmap(ID_DI, map);
        m->SetTexmapAmt(ID_DI, 1.0f, 0);
        m->EnableMap(ID_DI, TRUE);
        m->SetMtlFlag(MTL_TEX_DISPLAY_ENABLED, TRUE);
        m_interface->ActivateTexture(map, m, -1);
    }
    m_materials.emplace(material, m);
    return m;
}
