/*
 * Writes a mesh as an SI_Mesh template with two parts: a shape holding positions, normals and
 * texture coordinates, and a triangle list that refers to them by index. The order in which the
 * shape writes its entries is therefore fixed by the indices. Texture coordinates come from the
 * mesh, or are made face by face when the material is face mapped. The node's matrix is used to
 * correct the positions and to choose the corner order.
 */
#include "XsiExportMesh.h"

#include "XsiExportTransforms.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr int kNext[3] = {1, 2, 0};
constexpr int kPartner[3] = {2, 0, 1};
// The two tables are the halves of the unit square, cut from (0,0) to (1,1). In both, entries 2
// and 0 are the ends of that cut, which MakeFaceUV relies on.
const Point3 kTableA[3] = {Point3(0, 0, 0), Point3(1, 0, 0), Point3(1, 1, 0)};
const Point3 kTableB[3] = {Point3(1, 1, 0), Point3(0, 1, 0), Point3(0, 0, 0)};

void Counted(CXsiWriter& w, int indent, int count, const char* kind) {
    w.IntLine(indent, count);
    w.QuotedLine(indent, kind);
}

void Corners(CXsiWriter& w, int indent, int a, int b, int c) {
    w.WriteIndent(indent + CXsiWriter::kIndentStep);
    for (int v : {a, b, c}) {
        w.WriteInt(v);
        w.WriteString(",");
    }
    w.NewLine();
}

void WriteUV(CXsiWriter& w, int indent, float u, float v) {
    w.WriteIndent(indent + CXsiWriter::kIndentStep);
    w.WritePositionComponent(u);
    w.WriteString(",");
    w.WritePositionComponent(v);
    w.WriteString(",");
    w.NewLine();
}

void WriteShape(CXsiWriter& w, const Matrix3& o, Mesh& mesh, Mtl* material, std::string_view name, int indent) {
    bool identity = true;
    const Matrix3 r = ShapeResidual(o, identity);
    const bool faceMapped = IsFaceMapped(material);
    w.OpenTemplate(indent, "SI_Shape", "SHP-" + XsiName(name) + "-ORG");
    // Must run before the getNormal calls below, which read what it computes.
    mesh.buildNormals();
    const int uvCount = material && !faceMapped ? mesh.getNumTVerts() : 0;
    w.IntLine(indent, uvCount != 0 || faceMapped ? 3 : 2);
    w.QuotedLine(indent, "ORDERED");
    w.NewLine();
    const int n = mesh.getNumVerts();
    Counted(w, indent, n, "POSITION");
    for (int i = 0; i < n; ++i) {
        // Vertices are row vectors, so the residual applies first and the node's own transform
        // after it.
        const Point3 p = identity ? mesh.getVert(i) : mesh.getVert(i) * r;
        w.WriteIndent(indent + CXsiWriter::kIndentStep);
        w.WritePoint(p.x, p.y, p.z);
        w.NewLine();
    }
    w.NewLine();
    Counted(w, indent, n, "NORMAL");
    for (int i = 0; i < n; ++i) {
        const Point3 p = mesh.getNormal(i);
        w.WriteIndent(indent + CXsiWriter::kIndentStep);
        w.WritePoint(p.x, p.y, p.z);
        w.NewLine();
    }
    w.NewLine();
    if (uvCount != 0) {
        Counted(w, indent, uvCount, "TEX_COORD_UV");
        for (int i = 0; i < uvCount; ++i) WriteUV(w, indent, mesh.getTVert(i).x, mesh.getTVert(i).y);
        w.NewLine();
    } else if (faceMapped) {
        // Face-mapped corners are not shared, so there are three entries a face, in face order.
        Counted(w, indent, 3 * mesh.getNumFaces(), "TEX_COORD_UV");
        for (const Face& f : mesh.faces) {
            Point3 corners[3];
            MakeFaceUV(f, corners);
            for (const Point3& c : corners) WriteUV(w, indent, c.x, c.y);
        }
        w.NewLine();
    }
    w.CloseTemplate(indent);
}

void WriteTriangleList(CXsiWriter& w, const Matrix3& o, Mesh& mesh, Mtl* material, const std::string& materialName,
                       int indent) {
    // A negative determinant means the matrix mirrors, which turns the winding round. The corners
    // are then written last to first, so 4, 7, 9 becomes 9, 7, 4.
    const bool reversed = o.Det3() < 0;
    const bool faceMapped = IsFaceMapped(material);
    const int uvCount = material && !faceMapped && mesh.getNumTVFaces() > 0 ? mesh.getNumTVerts() : 0;
    const int faces = mesh.getNumFaces();
    w.OpenTemplate(indent, "SI_TriangleList");
    w.IntLine(indent, faces);
    w.QuotedLine(indent, uvCount != 0 || faceMapped ? "NORMAL|TEX_COORD_UV" : "NORMAL");
    w.QuotedLine(indent, material ? materialName : std::string());
    w.NewLine();
    auto corners = [&](const uint32_t* c) {
        if (reversed)
            Corners(w, indent, (int)c[2], (int)c[1], (int)c[0]);
        else
            Corners(w, indent, (int)c[0], (int)c[1], (int)c[2]);
    };
    // One index list can serve twice because the shape writes one normal a vertex, in vertex
    // order.
    for (int pass = 0; pass < 2; ++pass) {  // vertex indices, then the same as normal indices
        for (const Face& f : mesh.faces) corners(f.v);
        w.NewLine();
    }
    if (uvCount != 0) {
        // Faces beyond the end of the texture face list use their vertex indices, so the list
        // still has an entry for each face.
        for (int i = 0; i < faces; ++i)
            corners(i < mesh.getNumTVFaces() ? mesh.tvFace[(size_t)i].t : mesh.faces[(size_t)i].v);
        w.NewLine();
    } else if (faceMapped) {
        // Matches the unshared coordinates made in WriteShape: face 2 uses entries 6, 7 and 8.
        for (int i = 0; i < faces; ++i) Corners(w, indent, 3 * i, 3 * i + 1, 3 * i + 2);
    }
    w.CloseTemplate(indent);
}

}  // namespace

// Finds the part of the matrix that scale, rotation and translation cannot express, such as shear.
// It rebuilds p from the decomposed parts and returns o * Inverse(p), so the residual followed by
// p gives o again. When identity is set, callers can skip the multiplication.
Matrix3 ShapeResidual(const Matrix3& o, bool& identity) {
    const XsiDecomposed d = Decompose(o);
    Matrix3 p;
    // The decomposed values have the second and third axes exchanged relative to p, with a sign
    // change. A translation of (1, 2, 3) goes into p as (1, -3, 2), and the scale swaps the same
    // two axes without the sign.
    p.Scale(Point3(float(d.m_scale[0]), float(d.m_scale[2]), float(d.m_scale[1])));
    p.RotateX(d.m_rotation[0] * kDegToRad);
    p.RotateZ(d.m_rotation[1] * kDegToRad);
    p.RotateY(-d.m_rotation[2] * kDegToRad);
    p.Translate(Point3(d.m_translation[0], -d.m_translation[2], d.m_translation[1]));
    identity = p.Equals(Matrix3(), 0.0001f);
    return identity ? Matrix3() : o * Inverse(p);
}

bool IsFaceMapped(Mtl* material) {
    return material && (material->Requirements(-1) & MTLREQ_FACEMAP) != 0;
}

// Puts the cut of the unit square on the face's first hidden edge, the first whose flag bit is
// clear, or on edge 2 when none is. With bits 0 and 1 set and vertices 4, 7, 9, e is 2 and row is
// 0; 7 < 9 picks kTableA, giving (0,0), (1,0), (1,1). Edge 2 then joins (1,1) to (0,0).
void MakeFaceUV(const Face& face, Point3 corners[3]) {
    int e = 2;
    for (int i = 0; i < 3; ++i)
        if (!(face.flags & (1u << i))) {
            e = i;
            break;
        }
    // Turns the table so that the ends of edge e receive entries 2 and 0. For e = 0, row 2 gives
    // corner 0 entry 2 and corner 1 entry 0.
    const int row = 2 - e;
    const Point3* table = face.v[kPartner[e]] < face.v[e] ? kTableA : kTableB;
    corners[0] = table[row];
    corners[1] = table[kNext[row]];
    corners[2] = table[kNext[kNext[row]]];
}

void WriteMesh(CXsiWriter& w, Mesh& mesh, const Matrix3& o, Mtl* material, const std::string& materialName,
               std::string_view name, int indent) {
    w.OpenTemplate(indent, "SI_Mesh", "MSH-" + XsiName(name));
    WriteShape(w, o, mesh, material, name, indent + CXsiWriter::kIndentStep);
    w.NewLine();
    WriteTriangleList(w, o, mesh, material, materialName, indent + CXsiWriter::kIndentStep);
    w.NewLine();
    w.CloseTemplate(indent);
}
