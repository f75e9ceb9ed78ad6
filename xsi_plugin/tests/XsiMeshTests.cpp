// Meshes: what is read and the questions the importer asks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "XsiErrors.h"
#include "XsiTestSupport.h"

namespace {

// Vertex i lies at x = i and UV i at v = i, so a coordinate read back shows which index was used.
// The first number counts the element arrays: two with UVs, one without.
std::string Shape(int positions, int uvs = 0) {
    std::string s =
        "SI_Shape { " + std::to_string(uvs ? 2 : 1) + ", \"ORDERED\", " + std::to_string(positions) + ", \"POSITION\",";
    for (int i = 0; i < positions; ++i) s += " " + std::to_string(i) + ",0,0,";
    if (uvs) {
        s += " " + std::to_string(uvs) + ", \"TEX_COORD_UV\",";
        for (int i = 0; i < uvs; ++i) s += " 0," + std::to_string(i) + ",";
    }
    return s + " }\n";
}

// Reads one mesh inside a model; returns it (the scene is kept in `r`).
const CSIMesh* ReadMesh(CReadResult& r, const std::string& body) {
    // The returned mesh belongs to the scene in r, so it is valid only as long as r is kept and
    // not read into again. After a failed read the result is null, but r still holds the error for
    // the caller to check.
    r = ReadXsi("SI_Model A { SI_Mesh {\n" + body + "} }");
    if (!r.result.ok || !r.scene->GetModels()) return nullptr;
    return r.scene->GetModels()->GetMeshes();
}

struct Tri {
    int a, b, c;
    bool operator==(const Tri& o) const { return a == o.a && b == o.b && c == o.c; }
};

Tri TriangleOf(const CSIMesh* m, int j) {
    // The corners start at -1, which is no valid index, so a query that writes nothing can be told
    // from one that answers 0.
    Tri t{-1, -1, -1};
    m->GetTriangle(j, t.a, t.b, t.c);
    return t;
}

TEST(XsiMesh, TriangleListPolygonListOrderAndFans) {
    CReadResult r;
    // The polygon list's numbers are 2 polygons, 7 corners in all, and sizes 4 and 3. The
    // four-cornered one is split as a fan from its first corner into 0,1,2 and 0,2,3, which gives
    // 2 + 1 polygon triangles and 5 with the triangle list.
    const CSIMesh* m = ReadMesh(r, Shape(7, 1) +
                                       "SI_TriangleList { 2, \"TEX_COORD_UV\", \"tri\", 0,1,2, 3,4,5, 0,0,0, 0,0,0, }\n"
                                       "SI_PolygonList { 2, \"TEX_COORD_UV\", \"poly\", 7, 4, 3, 0,1,2,3, 4,5,6,"
                                       " 0,0,0,0,0,0,0, }\n");
    ASSERT_NE(m, nullptr) << XsiDescribe(r.result);
    EXPECT_EQ(m->GetVertexCount(), 7);
    ASSERT_EQ(m->GetTriangleCount(), 5);
    // Polygon lists come first, whatever the file order.
    EXPECT_EQ(TriangleOf(m, 0), (Tri{0, 1, 2}));
    EXPECT_EQ(TriangleOf(m, 1), (Tri{0, 2, 3}));
    EXPECT_EQ(TriangleOf(m, 2), (Tri{4, 5, 6}));
    EXPECT_EQ(TriangleOf(m, 3), (Tri{0, 1, 2}));
    EXPECT_EQ(TriangleOf(m, 4), (Tri{3, 4, 5}));
    // Out of range: outputs untouched.
    EXPECT_EQ(TriangleOf(m, 5), (Tri{-1, -1, -1}));
    EXPECT_EQ(TriangleOf(m, -1), (Tri{-1, -1, -1}));
    // The argument counts face lists, not triangles: triangle 1 still belongs to "poly", while
    // name 1 is "tri". Past the last list the answer is null.
    EXPECT_STREQ(m->GetMaterialName(0), "poly");
    EXPECT_STREQ(m->GetMaterialName(1), "tri");
    EXPECT_EQ(m->GetMaterialName(2), nullptr);
    double x = -1, y = -1, z = -1;
    m->GetVertex(6, x, y, z);
    EXPECT_EQ(x, 6.0);
    // Resetting x shows that the query for vertex 7, one past the end, leaves its outputs alone.
    x = -1;
    m->GetVertex(7, x, y, z);
    EXPECT_EQ(x, -1.0);
}

TEST(XsiMesh, StripsAndTheirTriangleOrder) {
    CReadResult r;
    const CSIMesh* m = ReadMesh(r, Shape(9, 9) +
                                       "SI_TriStripList { 2, \"TEX_COORD_UV\", \"s\",\n"
                                       " SI_TriStrip { 5, 0,1,2,3,4, 8,7,6,5,4, }\n"
                                       " SI_TriStrip { 4, 5,6,7,8, 0,1,2,3, } }\n");
    ASSERT_NE(m, nullptr) << XsiDescribe(r.result);
    ASSERT_EQ(m->GetTriangleCount(), 5);
    // A strip of n vertices gives n - 2 triangles. Even ones swap their last two corners and odd
    // ones do not, which keeps the facing the same along the strip: 0,2,1, then 1,2,3, then 2,4,3.
    EXPECT_EQ(TriangleOf(m, 0), (Tri{0, 2, 1}));
    EXPECT_EQ(TriangleOf(m, 1), (Tri{1, 2, 3}));
    EXPECT_EQ(TriangleOf(m, 2), (Tri{2, 4, 3}));
    // Triangle numbers run on across strips, while the swapping starts again with each strip.
    EXPECT_EQ(TriangleOf(m, 3), (Tri{5, 7, 6}));
    Tri uv{-1, -1, -1};
    m->GetTriangleUV(1, uv.a, uv.b, uv.c);
    // UV corners follow the same pattern as the vertices: triangle 1 takes entries 1, 2 and 3 of
    // 8,7,6,5,4.
    EXPECT_EQ(uv, (Tri{7, 6, 5}));
    m->GetTriangleUV(4, uv.a, uv.b, uv.c);
    EXPECT_EQ(uv, (Tri{1, 2, 3}));
}

TEST(XsiMesh, StripListTypesKeepThePlaceOfTheirLastPart) {
    // NORMAL takes place 3, so place 1 is empty and only vertex indices follow.
    CReadResult r;
    const CSIMesh* m = ReadMesh(r, Shape(3) +
                                       "SI_TriStripList { 1, \"NORMAL|COLOR|NORMAL\", \"s\","
                                       " SI_TriStrip { 3, 0,1,2, } }\n");
    ASSERT_NE(m, nullptr) << XsiDescribe(r.result);
    // The strip holds three vertex indices and nothing else, so the read can succeed only when
    // neither normals nor colours are expected.
    const CSITriStrip* s = m->m_StripLists.First()->m_Strips.First();
    EXPECT_FALSE(s->m_bHasNormals);
    EXPECT_FALSE(s->m_bHasColors);
}

TEST(XsiMesh, UVCornersAndListTypeOrder) {
    CReadResult r;
    // The order of names in the list type decides which index group holds the UVs: the first one
    // in the first list, the second one in the next. The names match in any case, and a trailing
    // bar is accepted.
    const CSIMesh* m = ReadMesh(r, Shape(3, 3) + "SI_Shape { 1, \"ORDERED\", 3, \"NORMAL\", 0,0,1, 0,0,1, 0,0,1, }\n" +
                                       "SI_TriangleList { 1, \"tex_coord_uv|normal\", \"\", 0,1,2, 2,1,0, 1,1,1, }\n"
                                       "SI_TriangleList { 1, \"NORMAL|TEX_COORD_UV\", \"\", 0,1,2, 1,1,1, 2,0,1, }\n"
                                       "SI_TriangleList { 1, \"NORMAL|\", \"\", 0,1,2, 0,0,0, }\n");
    ASSERT_NE(m, nullptr) << XsiDescribe(r.result);
    Tri uv{-1, -1, -1};
    m->GetTriangleUV(0, uv.a, uv.b, uv.c);
    EXPECT_EQ(uv, (Tri{2, 1, 0}));
    m->GetTriangleUV(1, uv.a, uv.b, uv.c);
    EXPECT_EQ(uv, (Tri{2, 0, 1}));
    m->GetTriangleUV(2, uv.a, uv.b, uv.c);
    // A list without UVs writes zeros rather than leaving the outputs as they were; they still
    // held 2,0,1 from the query before.
    EXPECT_EQ(uv, (Tri{0, 0, 0}));
    // An empty material text counts as a name.
    EXPECT_STREQ(m->GetMaterialName(0), "");
}

TEST(XsiMesh, IndexedShapes) {
    CReadResult r;
    const CSIMesh* m = ReadMesh(r,
                                "SI_Shape { 1, \"indexed\", 3, \"POSITION\", 0, 1,1,1, 1, 2,2,2, 2, 3,3,3, }\n"
                                "SI_Shape { 1, \"INDEXED\", 3, \"POSITION\", 5, 1,1,1, 0, 2,2,2, 1, 3,3,3, }\n");
    ASSERT_NE(m, nullptr) << XsiDescribe(r.result);
    const CSIShape* a = m->m_Shapes.First();
    ASSERT_EQ(a->GetPositionCount(), 3);
    double x, y, z;
    a->GetPosition(2, x, y, z);
    EXPECT_EQ(x, 3.0);
    const CSIShape* b = a->GetNext();
    // The second shape declares 3 positions but gives them the indices 5, 0 and 1, so it has to
    // grow beyond 3 and ends with 8 places. Places that no entry filled, such as 7, read as zero.
    ASSERT_EQ(b->GetPositionCount(), 8);
    b->GetPosition(5, x, y, z);
    EXPECT_EQ(x, 1.0);
    b->GetPosition(1, x, y, z);
    EXPECT_EQ(x, 3.0);
    b->GetPosition(7, x, y, z);
    EXPECT_EQ(x, 0.0);
    // All places count, filled or not: 3 from the first shape and 8 from the second.
    EXPECT_EQ(m->GetVertexCount(), 11);
}

TEST(XsiMesh, ShapeAnimationAndFCurvePlacement) {
    CReadResult r;
    const CSIMesh* m = ReadMesh(r, Shape(1) +
                                       "SI_ShapeAnimation { \"LINEAR\", 1,"
                                       " SI_Shape { 1, \"ORDERED\", 1, \"POSITION\", 0,0,1, }"
                                       " SI_FCurve { \"A\", \"X\", \"LINEAR\", 1, 1, 1, 0, 1, } }\n");
    ASSERT_NE(m, nullptr) << XsiDescribe(r.result);
    ASSERT_NE(m->m_ShapeAnimations.First(), nullptr);
    // The curve inside the animation block is accepted and is not counted as a shape.
    EXPECT_EQ(m->m_ShapeAnimations.First()->m_nShapeCount, 1);
    EXPECT_EQ(m->GetVertexCount(), 1);  // animation shapes do not count
}

TEST(XsiMesh, NormalizeUVs) {
    struct Case {
        double in[2], out[2];
    };
    // The shift is a whole number, added to all values of one axis when its smallest is not above
    // zero. A smallest value of 0 gives a shift of 1, and -1.5 gives 2, so -1.5 and 0 become 0.5
    // and 2. At -1e30 the extra 1 is lost to double precision and the smallest value ends at
    // exactly 0.
    const Case cases[] = {
        {{0.25, 3}, {0.25, 3}},
        {{0, 0.5}, {1, 1.5}},
        {{-1.5, 0}, {0.5, 2}},
        {{-1e30, 0}, {0, 1e30}},
    };
    for (const Case& c : cases) {
        CSIShape s;
        s.m_UVs = {{c.in[0], 0.5}, {c.in[1], 0.5}};
        s.m_nUVCount = 2;
        s.NormalizeUVs();
        EXPECT_DOUBLE_EQ(s.m_UVs[0].u, c.out[0]) << c.in[0];
        EXPECT_DOUBLE_EQ(s.m_UVs[1].u, c.out[1]) << c.in[1];
        // The v values are positive already, so a shift of u must not move them.
        EXPECT_EQ(s.m_UVs[0].v, 0.5);
    }
    // Non-finite values are left alone and do not steer the shift.
    CSIShape s;
    double nan = std::numeric_limits<double>::quiet_NaN();
    double inf = std::numeric_limits<double>::infinity();
    s.m_UVs = {{nan, -inf}, {-0.5, 0.25}};
    s.m_nUVCount = 2;
    s.NormalizeUVs();
    EXPECT_TRUE(std::isnan(s.m_UVs[0].u));
    EXPECT_EQ(s.m_UVs[0].v, -inf);
    EXPECT_EQ(s.m_UVs[1].u, 0.5);
    // The -inf beside it is not taken as the smallest v. That leaves 0.25, which is positive and
    // needs no shift.
    EXPECT_EQ(s.m_UVs[1].v, 0.25);
}

TEST(XsiMesh, BadFaceListsAreRejected) {
    // The bad values are sizes that do not add up to the corner count, polygons and strips with
    // fewer than three corners, negative counts, counts far beyond the numbers that follow, and
    // indices outside the shape. Four positions allow vertex indices 0 to 3, so 4 and -1 are both
    // refused. In the last COLOR case the vertices are in range, but the shape has no colours for
    // index 0 to name.
    const struct {
        std::string body;
        const char* error;
    } cases[] = {
        {Shape(4) + "SI_PolygonList { 1, \"NORMAL\", \"m\", 5, 4, 0,1,2,3,0, 0,0,0,0,0, }", xsierr::kListPolygon},
        {Shape(4) + "SI_PolygonList { 2, \"NORMAL\", \"m\", 5, 3, 2, 0,1,2,3,0, 0,0,0,0,0, }", xsierr::kListPolygon},
        {Shape(4) + "SI_PolygonList { -1, \"NORMAL\", \"m\", 0, }", xsierr::kListPolygon},
        {Shape(4) + "SI_TriStripList { 1, \"NORMAL\", \"m\", SI_TriStrip { 2, 0,1, 0,1, } }", xsierr::kListStrip},
        {Shape(4) + "SI_TriangleList { -2, \"NORMAL\", \"m\", }", xsierr::kListTriangle},
        {Shape(4) + "SI_TriangleList { 100000000, \"NORMAL\", \"m\", 0,1,2, }", xsierr::kListTriangle},
        {Shape(4) + "SI_TriangleList { 1, \"COLOR\", \"m\", 0,1,4, 0,0,0, }", xsierr::kIndexMesh},
        {Shape(4) + "SI_TriangleList { 1, \"COLOR\", \"m\", 0,1,-1, 0,0,0, }", xsierr::kIndexMesh},
        {Shape(4) + "SI_TriangleList { 1, \"COLOR\", \"m\", 0,1,2, 0,0,0, }", xsierr::kIndexMesh},
        {"SI_Shape { 1, \"ORDERED\", -3, \"POSITION\", }", xsierr::kCountShape},
        {"SI_Shape { 1, \"ORDERED\", 2000000000, \"POSITION\", 0,0,0, }", xsierr::kCountShape},
        {"SI_Shape { 1, \"INDEXED\", 1, \"POSITION\", -1, 0,0,0, }", xsierr::kIndexShape},
        {"SI_Shape { 1, \"INDEXED\", 1, \"POSITION\", 2000000000, 0,0,0, }", xsierr::kIndexShape},
        {"SI_ShapeAnimation { \"L\", -1, }", xsierr::kCountShapeAnimation},
    };
    for (const auto& c : cases) {
        CReadResult r;
        ReadMesh(r, c.body);
        // The text must be refused by the mesh reader with its own message, not by the tokenizer,
        // so the numbers themselves have to be well formed.
        EXPECT_FALSE(r.result.tokenizerError) << c.body;
        EXPECT_EQ(r.result.text, c.error) << c.body;
    }
}

// A mesh whose read fails keeps what it read, but no face that names an
// entry its shapes do not hold.
TEST(XsiMesh, FailedMeshKeepsOnlyFacesInRange) {
    const char* lists[] = {
        "SI_TriangleList { 1, \"NORMAL\", \"t\", 0,1,9, 0,0,0, }",
        "SI_PolygonList { 1, \"NORMAL\", \"p\", 3, 3, 0,1,9, 0,0,0, }",
        "SI_TriStripList { 1, \"NORMAL\", \"s\", SI_TriStrip { 3, 0,1,9, 0,0,0, } }",
    };
    for (const char* bad : lists) {
        // The face lists stand before the shapes, so their indices cannot be compared with the
        // shapes while they are being read. The closing SI_FCurve is not allowed directly in a
        // mesh and makes the read fail after the shapes are in.
        CReadResult r = ReadXsi(std::string("SI_Model A { SI_Mesh {\n") + bad +
                                "SI_TriangleList { 1, \"NORMAL\", \"ok\", 0,1,2, 0,0,0, }\n" + Shape(4) +
                                "SI_Shape { 1, \"ORDERED\", 1, \"NORMAL\", 0,0,1, }\nSI_FCurve { } } }");
        EXPECT_EQ(r.result.text, xsierr::kHeaderMesh) << bad;
        const CSIMesh* m = r.scene->GetModels()->GetMeshes();
        ASSERT_NE(m, nullptr);
        // Vertex 9 does not exist among the four, so the face naming it must be gone. The good
        // list's single triangle is then number 0.
        ASSERT_EQ(m->GetTriangleCount(), 1) << bad;
        EXPECT_TRUE(TriangleOf(m, 0) == (Tri{0, 1, 2})) << bad;
        EXPECT_NE(m->GetMaterialName(0), nullptr);
    }
}

TEST(XsiMesh, TriangleQueriesNeverLeaveTheirArrays) {
    // Lists put together by hand, with sizes that do not fit their arrays.
    CSIPolygonList p;
    p.m_nPolygonCount = 3;
    // The sizes add up to 10 corners, but only 3 vertices are stored, and a polygon of size 1
    // cannot form a triangle. The loop also asks for numbers below and above the range.
    p.m_Sizes = {5, 1, 4};
    p.m_Vertices = {0, 1, 2};
    p.m_nIndexCount = 3;
    int a = -1, b = -1, c = -1;
    // Nothing is expected of the values here; an access outside the arrays is what would make the
    // test fail, most clearly under a memory checker.
    for (int j = -1; j < p.GetTriangleCount() + 2; ++j) p.GetTriangle(j, a, b, c);
    p.GetTriangleUV(0, a, b, c);
    EXPECT_EQ(a, 0);
    CSITriStrip s(2);
    // Two vertices do not make a triangle, so the count is 0 and must not turn negative.
    EXPECT_EQ(s.GetTriangleCount(), 0);
    s.GetTriangle(0, a, b, c);
    CSITriangleList t;
    t.m_nTriangleCount = 4;
    // The count claims four triangles while the index array is still empty, so the query has to
    // look at the array as well as the count.
    t.GetTriangle(3, a, b, c);
}

TEST(XsiMesh, NamesAndNurbsMaterials) {
    CSIMesh unnamed;
    EXPECT_STREQ(unnamed.GetName(), "MSH-Unknown");
    // The two materials differ only in the case of their names and in power, 1 and 2. Both must be
    // kept, so this comparison respects case.
    CReadResult r = ReadXsi(
        "SI_Model A { SI_NurbsSurface { 0,0,1,1,0, 1,1, 0, 1, 1, 0,0, 0,0,0,1,"
        " SI_Material m { 1,1,1,1, 1, 1,1,1, 0,0,0, 1, 0,0,0, }"
        " SI_Material M { 1,1,1,1, 2, 1,1,1, 0,0,0, 1, 0,0,0, } } }");
    ASSERT_TRUE(r.result.ok) << XsiDescribe(r.result);
    const CSINurbsSurface* n = r.scene->GetModels()->m_NurbsSurfaces.First();
    ASSERT_NE(n->m_pMaterial, nullptr);
    ASSERT_NE(n->m_pMaterial->m_pSmaller, nullptr);
    // "M" sorts before "m" in ASCII, so the second material hangs on the smaller side of the
    // first; its power shows that it is the right one.
    EXPECT_EQ(n->m_pMaterial->m_pSmaller->GetPower(), 2.0);
    // A NURBS surface alone does not count as geometry for the model.
    EXPECT_FALSE(r.scene->GetModels()->HasGeometry());
}

}  // namespace
