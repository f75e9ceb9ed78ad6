// Meshes as the exporter writes them, read back by the reader.
#include <gtest/gtest.h>

#include <string>

#include "XsiExportMesh.h"
#include "XsiMesh.h"
#include "XsiModel.h"
#include "XsiTestSupport.h"

namespace {

// A box: 8 vertices, 12 faces, one texture vertex a vertex.
void MakeBox(Mesh& mesh) {
    mesh.setNumVerts(8);
    // The bits of the index are the coordinates: bit 0 is x, bit 1 is y and bit 2 is z, so vertex
    // 3 lies at (1, 1, 0).
    for (int i = 0; i < 8; ++i) mesh.setVert(i, float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1));
    const int faces[12][3] = {{0, 2, 3}, {3, 1, 0}, {4, 5, 7}, {7, 6, 4}, {0, 1, 5}, {5, 4, 0},
                              {1, 3, 7}, {7, 5, 1}, {3, 2, 6}, {6, 7, 3}, {2, 0, 4}, {4, 6, 2}};
    mesh.setNumFaces(12);
    mesh.setNumTVFaces(12);
    for (int f = 0; f < 12; ++f) {
        mesh.faces[(size_t)f].setVerts(faces[f][0], faces[f][1], faces[f][2]);
        mesh.faces[(size_t)f].flags = 3;  // edges 0 and 1 visible
        // Texture faces use the same indices as the faces, so a corner's UV index equals its
        // vertex index.
        mesh.tvFace[(size_t)f].setTVerts(faces[f][0], faces[f][1], faces[f][2]);
    }
    mesh.setNumTVerts(8);
    // All eight UVs differ, from (0, 1) to (0.875, 0.125), so none of them can be merged with
    // another.
    for (int i = 0; i < 8; ++i) mesh.setTVert(i, 0.125f * i, 1 - 0.125f * i, 0);
}

// The writer holds only the mesh, so it is wrapped in a model, through which the tests then reach
// it.
CReadResult ReadMesh(const CXsiWriter& w) {
    return ReadXsi("SI_Model MDL-Box {\n" + w.Text() + "}\n");
}

TEST(XsiExportMesh, MeshReadsBackWithMaterialAndUVs) {
    Mesh mesh;
    MakeBox(mesh);
    StdMat* m = NewDefaultStdMat();
    CXsiWriter w;
    WriteMesh(w, mesh, Matrix3(), m, "Stone", "Box 01", 4);
    CReadResult read = ReadMesh(w);
    ASSERT_TRUE(read.result.ok) << read.result.text << " line " << read.result.line << "\n" << w.Text();
    CSIMesh* got = read.scene->GetModels()->GetMeshes();
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got->GetName(), "MSH-Box_01");
    EXPECT_EQ(got->GetVertexCount(), 8);
    EXPECT_EQ(got->GetTriangleCount(), 12);
    // Corners that share a texture vertex share its UV: the 36 corners of the 12 faces still give
    // 8.
    EXPECT_EQ(got->GetUVCount(), 8);
    EXPECT_STREQ(got->GetMaterialName(0), "Stone");
    double x, y, z;
    got->GetVertex(3, x, y, z);  // host (1, 1, 0) is (x, z, -y)
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(z, -1.0);
    int a, b, c;
    got->GetTriangle(0, a, b, c);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    // No scene node holds this material, so the test deletes it itself.
    delete m;
}

TEST(XsiExportMesh, FaceMappedMaterialsGiveThreeUVsAFace) {
    Mesh mesh;
    MakeBox(mesh);
    StdMat* m = NewDefaultStdMat();
    // Face mapping makes the mesh's own eight texture vertices irrelevant: each face gets three
    // generated UVs, 12 * 3 = 36.
    m->SetFaceMap(TRUE);
    CXsiWriter w;
    WriteMesh(w, mesh, Matrix3(), m, "Tiles", "Box", 0);
    CReadResult read = ReadMesh(w);
    ASSERT_TRUE(read.result.ok) << read.result.text << "\n" << w.Text();
    CSIMesh* got = read.scene->GetModels()->GetMeshes();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetUVCount(), 36);
    int a, b, c;
    got->GetTriangleUV(11, a, b, c);
    // UVs are numbered in face order, so the last corner of face 11 is 11 * 3 + 2 = 35.
    EXPECT_EQ(c, 35);
    delete m;
}

TEST(XsiExportMesh, MirroredAndPlainWindingAndNoMaterial) {
    Mesh mesh;
    MakeBox(mesh);
    Matrix3 mirror;
    // A negative scale on one axis turns faces inside out, so the writer has to reverse the
    // corners: 0, 2, 3 becomes 3, 2, 0.
    mirror.Scale(Point3(-1, 1, 1));
    CXsiWriter w;
    WriteMesh(w, mesh, mirror, nullptr, "", "Box", 0);
    CReadResult read = ReadMesh(w);
    ASSERT_TRUE(read.result.ok) << read.result.text << "\n" << w.Text();
    CSIMesh* got = read.scene->GetModels()->GetMeshes();
    ASSERT_NE(got, nullptr);
    // The mesh does have texture vertices, but without a material no UVs are written.
    EXPECT_EQ(got->GetUVCount(), 0);
    int a, b, c;
    got->GetTriangle(0, a, b, c);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 0);
}

// Bit i of the flags is set when edge i is visible, and the lowest clear bit picks the hidden
// edge; when none is clear, edge 2 is taken. The vertex before that edge's number is then compared
// with the one at it, wrapping round, to choose the table. For flags 1 edge 1 is hidden and v[0] =
// 0 is below v[1] = 1, so table A is read from row 1: (1, 0), (1, 1), then round to (0, 0).
TEST(XsiExportMesh, FaceUVCornersFromTheFirstHiddenEdge) {
    struct Case {
        uint32_t flags;  // edge visibility bits
        int v[3];
        Point3 corners[3];
    };
    const Case cases[] = {
        // edge 0 hidden; v[2] is not below v[0]: table B from row 2
        {0, {0, 1, 2}, {Point3(0, 0, 0), Point3(1, 1, 0), Point3(0, 1, 0)}},
        // edge 1 hidden; v[0] below v[1]: table A from row 1
        {1, {0, 1, 2}, {Point3(1, 0, 0), Point3(1, 1, 0), Point3(0, 0, 0)}},
        // all visible: edge 2; v[1] not below v[2]: table B from row 0
        {7, {2, 1, 0}, {Point3(1, 1, 0), Point3(0, 1, 0), Point3(0, 0, 0)}},
        // edge 2 hidden; v[1] below v[2]: table A from row 0
        {3, {0, 1, 2}, {Point3(0, 0, 0), Point3(1, 0, 0), Point3(1, 1, 0)}},
    };
    for (const Case& c : cases) {
        Face f;
        f.setVerts(c.v[0], c.v[1], c.v[2]);
        f.flags = c.flags;
        Point3 corners[3];
        MakeFaceUV(f, corners);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(corners[i], c.corners[i]) << c.flags << " corner " << i;
    }
}

}  // namespace
