// SI_Mesh with its shapes and face lists, and the surface and cluster
// templates that hang on a model.
#pragma once

#include <cstdint>
#include <vector>

#include "XsiKeywords.h"
#include "XsiModel.h"
#include "XsiPrefixIndex.h"
#include "XsiSceneTemplates.h"
#include "XsiTemplate.h"
#include "XsiValues.h"

// Keeps the geometry read for a model as flat arrays and answers questions about it by running
// number. Read fills the objects; the three kinds of face list then give their triangle count,
// vertex corners and UV corners in the same form, so CSIMesh can present its lists as one row of
// triangles and its shapes as one row of vertices or UVs. Strip lists, polygon lists and the mesh
// hold mutable prefix indexes for these lookups, with m_indexed telling whether they are current.
// Code that changes the faces or shapes has to clear that flag before the next question.
class CSIShape : public CXsiTemplate {
  public:
    CSIShape() : m_Name("SHP-Unknown-ORG") {}
    void Read(CTokenizer* tok, CXsiScene* scene);

    CSIShape* GetNext() const { return m_pNext; }
    int GetPositionCount() const { return m_nPositionCount; }
    int GetNormalCount() const { return m_nNormalCount; }
    int GetColorCount() const { return m_nColorCount; }
    int GetUVCount() const { return m_nUVCount; }
    void GetPosition(int i, double& x, double& y, double& z) const;
    void GetUV(int i, double& u, double& v) const;
    void NormalizeUVs();

    // CXsiList walks its items through this field, so a shape can stand in only one list at a
    // time.
    CSIShape* m_pNext = nullptr;
    CXsiText m_Name;
    int m_nPositionCount = 0, m_nNormalCount = 0, m_nColorCount = 0, m_nUVCount = 0;
    bool m_bHasPositions = false, m_bHasNormals = false, m_bHasColors = false, m_bHasUVs = false;
    std::vector<CXsiVector3> m_Positions;
    std::vector<CXsiVector3> m_Normals;
    std::vector<CXsiRGBA> m_Colors;
    std::vector<CXsiUV> m_UVs;
};

class CSITriangleList : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);

    int GetTriangleCount() const { return m_nTriangleCount; }
    void GetTriangle(int j, int& a, int& b, int& c) const;
    void GetTriangleUV(int j, int& a, int& b, int& c) const;
    const char* GetMaterial() const { return m_Material.Get(); }
    // Empties the list (its material stays).
    void DropFaces() {
        // The count goes to zero together with the arrays it describes. The m_bHas flags keep
        // their values, so after this a flag can be true while its array is empty.
        m_nTriangleCount = 0;
        m_Vertices.clear();
        m_Normals.clear();
        m_Colors.clear();
        m_UVs.clear();
    }

    CSITriangleList* m_pNext = nullptr;
    CXsiText m_Name;
    CXsiText m_Material;
    int m_nTriangleCount = 0;
    std::vector<CXsiIndexTriple> m_Vertices;
    bool m_bHasNormals = false, m_bHasColors = false, m_bHasUVs = false;
    // Corners index normals, colors and UVs apart from the vertices, so one vertex can carry
    // different UVs in different triangles.
    std::vector<CXsiIndexTriple> m_Normals, m_Colors, m_UVs;
};

class CSITriStrip : public CXsiTemplate {
  public:
    explicit CSITriStrip(int n);

    // Each vertex after the first two closes one more triangle: 5 vertices give 3. With fewer than
    // two the result is negative, which XsiPrefixIndex::Add takes as no items.
    int GetTriangleCount() const { return m_nVertexCount - 2; }
    void GetTriangle(int j, int& a, int& b, int& c) const;
    void GetTriangleUV(int j, int& a, int& b, int& c) const;

    CSITriStrip* m_pNext = nullptr;
    // Has no default value, so the constructor has to set it.
    int m_nVertexCount;
    std::vector<int> m_Vertices;
    bool m_bHasNormals = false, m_bHasColors = false, m_bHasUVs = false;
    std::vector<int> m_Normals, m_Colors, m_UVs;
};

class CSITriStripList : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);

    int GetTriangleCount() const;
    void GetTriangle(int j, int& a, int& b, int& c) const;
    void GetTriangleUV(int j, int& a, int& b, int& c) const;
    const char* GetMaterial() const { return m_Material.Get(); }
    // Empties the list (its material stays).
    void DropFaces() {
        // Deleting the strips leaves the pointers in m_strips dangling; clearing m_indexed below
        // marks them as stale.
        m_Strips.DeleteAll();
        m_nStripCount = 0;
        m_indexed = false;
    }

    CSITriStripList* m_pNext = nullptr;
    CXsiText m_Name;
    int m_nStripCount = 0;
    CXsiList<CSITriStrip> m_Strips;
    CXsiText m_Material;

  private:
    // Strip that holds triangle j, and j within it.
    const CSITriStrip* Locate(int& j) const;
    // Const so that const lookups can call it; what it changes in the object is limited to the
    // mutable members below.
    void BuildIndex() const;
    mutable std::vector<const CSITriStrip*> m_strips;
    // Strips of 5, 2 and 4 vertices hold 3, 0 and 2 triangles and start at 0, 3 and 3. Triangle 3
    // is therefore triangle 0 of the third strip, and the empty one is passed over.
    mutable XsiPrefixIndex m_triangles;  // per strip
    mutable bool m_indexed = false;
};

class CSIPolygonList : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);

    int GetTriangleCount() const;
    void GetTriangle(int j, int& a, int& b, int& c) const;
    void GetTriangleUV(int j, int& a, int& b, int& c) const;
    const char* GetMaterial() const { return m_Material.Get(); }
    // Empties the list (its material stays).
    void DropFaces() {
        // Both counts and the sizes describe the same arrays, so they are reset as one step;
        // m_indexed follows because the offsets came from the old sizes.
        m_nPolygonCount = m_nIndexCount = 0;
        m_Sizes.clear();
        m_Vertices.clear();
        m_Normals.clear();
        m_Colors.clear();
        m_UVs.clear();
        m_indexed = false;
    }

    CSIPolygonList* m_pNext = nullptr;
    CXsiText m_Name;
    CXsiText m_Material;
    int m_nPolygonCount = 0;
    int m_nIndexCount = 0;
    std::vector<int> m_Sizes;
    std::vector<int> m_Vertices;
    bool m_bHasNormals = false, m_bHasColors = false, m_bHasUVs = false;
    std::vector<int> m_Normals, m_Colors, m_UVs;

  private:
    // Offset s of the polygon's first corner and j within it; false when out of range.
    bool Locate(int j, int64_t& s, int& k) const;
    void BuildIndex() const;
    // Two indexes are kept because a polygon has fewer triangles than corners. Polygons of 4 and 3
    // corners start their triangles at 0 and 2 but their corners at 0 and 4, so triangle 2 belongs
    // to the polygon whose corners begin at 4.
    mutable XsiPrefixIndex m_triangles;  // per polygon
    mutable XsiPrefixIndex m_corners;    // per polygon
    mutable bool m_indexed = false;
};

class CSIShapeAnimation : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);

    CSIShapeAnimation* m_pNext = nullptr;
    CXsiText m_Name;
    int m_nShapeCount = 0;
    CXsiText m_Interpolation;
    // Held by value, unlike the linked shapes of CSIMesh: a pointer to an element is good only
    // until the vector is resized.
    std::vector<CSIShape> m_Shapes;
    CSIFCurve m_FCurve;
};

class CSIMesh : public CXsiTemplate {
  public:
    explicit CSIMesh(const char* name = nullptr);
    void Read(CTokenizer* tok, CXsiScene* scene);

    CSIMesh* GetNext() const { return m_pNext; }
    const char* GetName() const { return m_Name.Get(); }
    void AddShape(CSIShape* shape);
    void AddPolygonList(CSIPolygonList* list);

    int GetVertexCount() const;
    int GetNormalCount() const;
    int GetUVCount() const;
    int GetColorCount() const;
    int GetTriangleCount() const;
    void GetVertex(int i, double& x, double& y, double& z) const;
    void GetUV(int i, double& u, double& v) const;
    void GetTriangle(int j, int& a, int& b, int& c) const;
    void GetTriangleUV(int j, int& a, int& b, int& c) const;
    const char* GetMaterialName(int k) const;
    void NormalizeUVs();

    CSIMesh* m_pNext = nullptr;
    CXsiText m_Name;
    CXsiList<CSIShape> m_Shapes;
    CXsiList<CSITriangleList> m_TriangleLists;
    CXsiList<CSITriStripList> m_StripLists;
    CXsiList<CSIPolygonList> m_PolygonLists;
    CXsiList<CSIShapeAnimation> m_ShapeAnimations;

  private:
    // The face list classes have no common virtual triangle methods, so kind tells which type to
    // cast list to. It must match the real type, as a cast from void is not checked. The entry
    // does not own the list.
    struct FaceList {
        int kind;  // 0 polygon, 1 triangle, 2 strip list
        const void* list;
    };
    void BuildIndex() const;
    // Face list that holds triangle j, and j within it.
    const FaceList* Locate(int& j) const;
    // The vertex or UV corners of triangle j, from the face list that holds it.
    void Corners(int j, bool uv, int& a, int& b, int& c) const;
    // Shape that holds entry i of the given array, and i within it.
    const CSIShape* LocateShape(int& i, bool uv) const;
    // One flag covers the face and the shape indexes. The lists are public, so a change made
    // directly to them does not pass through here by itself.
    void Invalidate() { m_indexed = false; }
    void ReadBody(CTokenizer* tok, CXsiScene* scene);
    void CheckIndices() const;
    void DropFacesOutOfRange();

    mutable std::vector<FaceList> m_faces;
    mutable XsiPrefixIndex m_triangles;  // per face list
    mutable std::vector<const CSIShape*> m_shapes;
    // Vertices and UVs are counted apart because a shape can hold different numbers of them. With
    // shapes of 8 and 6 positions, vertex 10 is entry 2 of the second shape.
    mutable XsiPrefixIndex m_vertices, m_uvs;  // per shape
    mutable bool m_indexed = false;
};

class CSINurbsSurface : public CXsiTemplate {
  public:
    CSINurbsSurface() = default;
    // The surface owns its material, and copying is deleted because two copies would delete it
    // twice. The inline delete needs the full definition of CSIMaterial at this point.
    ~CSINurbsSurface() override { delete m_pMaterial; }
    CSINurbsSurface(const CSINurbsSurface&) = delete;
    CSINurbsSurface& operator=(const CSINurbsSurface&) = delete;
    void Read(CTokenizer* tok, CXsiScene* scene);

    CSINurbsSurface* m_pNext = nullptr;
    CXsiText m_Name;
    int m_nValue1 = 0, m_nValue2 = 0;
    bool m_bFlag1 = true, m_bFlag2 = true;
    int m_nValue3 = 0;
    int m_nKnotCount1 = 0, m_nKnotCount2 = 0;
    std::vector<double> m_Knots1, m_Knots2;
    int m_nControlPointCount = 0;
    int m_nValue4 = 0, m_nValue5 = 0;
    std::vector<CXsiVector4> m_ControlPoints;
    CSIMaterial* m_pMaterial = nullptr;
    CXsiList<CSITexture2D> m_Textures;
};

// Only the name is kept. The presence of a patch surface is enough for CSIModel::HasGeometry.
class CSIPatchSurface : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CSIPatchSurface* m_pNext = nullptr;
    CXsiText m_Name;
};

class CXSISurfaceMesh : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CXSISurfaceMesh* m_pNext = nullptr;
    CXsiText m_Name;
    // CSIModel::HasGeometry asks whether a surface mesh exists, not whether this list has items.
    CXsiList<CSINurbsSurface> m_Surfaces;
};

class CSICluster : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CSICluster* m_pNext = nullptr;
    CXsiText m_Name;
    CXsiText m_Text1, m_Text2, m_Text3;
    int m_nIndexCount = 0;
    std::vector<int> m_Indices;
};
