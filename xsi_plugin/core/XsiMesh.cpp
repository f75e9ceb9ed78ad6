/*
 * Answers queries on a mesh by flat vertex, UV and triangle numbers, although the data lies in
 * linked lists of shapes, polygon lists, triangle lists and strip lists. The first query builds an
 * index of running totals; Locate then turns a flat number into a list element and a number local
 * to it, and the getter passes the call on. The indexes are caches that const methods fill, so
 * they have to be dropped when the lists change. Getters leave their outputs untouched for a
 * number out of range, so callers should set them first.
 */
#include "XsiMesh.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

// Totals are summed in 64 bits and brought into 0 to INT_MAX here, so a huge sum can't wrap to a
// negative count.
int ClampInt(int64_t v) {
    return v > INT_MAX ? INT_MAX : (v < 0 ? 0 : static_cast<int>(v));
}

// A position outside the vector reads as index 0, which covers index data shorter than the counts
// claim.
int IntAt(const std::vector<int>& v, int64_t i) {
    return (i >= 0 && i < static_cast<int64_t>(v.size())) ? v[static_cast<size_t>(i)] : 0;
}

// Smallest k >= 0 for which m + k lies in (0, 1], for m <= 1.
double UnitShift(double m) {
    // With m = -1.25, floor(1.25) + 1 is 2, giving 0.75; with m = 0 the shift is 1, and with m = 1
    // it is 0.
    return std::floor(-m) + 1.0;
}

}  // namespace

// ---- CSIShape ----

void CSIShape::GetPosition(int i, double& x, double& y, double& z) const {
    // The count and the vector's size are separate values, so both are checked.
    if (i < 0 || i >= m_nPositionCount || static_cast<size_t>(i) >= m_Positions.size()) return;
    const CXsiVector3& p = m_Positions[static_cast<size_t>(i)];
    x = p.x;
    y = p.y;
    z = p.z;
}

void CSIShape::GetUV(int i, double& u, double& v) const {
    if (i < 0 || i >= m_nUVCount || static_cast<size_t>(i) >= m_UVs.size()) return;
    u = m_UVs[static_cast<size_t>(i)].u;
    v = m_UVs[static_cast<size_t>(i)].v;
}

void CSIShape::NormalizeUVs() {
    if (m_UVs.empty()) return;
    // Starting at 1 means coordinates are never moved down: if all lie above 1, the shift is 0.
    // The shift is a whole number for the entire shape, so distances between UVs stay. For u of
    // -0.25 and 0.5 it is 1, giving 0.75 and 1.5.
    double mu = 1.0, mv = 1.0;
    for (const CXsiUV& t : m_UVs) {
        if (std::isfinite(t.u)) mu = std::min(mu, t.u);
        if (std::isfinite(t.v)) mv = std::min(mv, t.v);
    }
    double ku = UnitShift(mu), kv = UnitShift(mv);
    // Values that aren't finite took no part in the minimum and are left as they are.
    for (CXsiUV& t : m_UVs) {
        if (std::isfinite(t.u)) t.u += ku;
        if (std::isfinite(t.v)) t.v += kv;
    }
}

// ---- CSITriangleList ----

void CSITriangleList::GetTriangle(int j, int& a, int& b, int& c) const {
    if (j < 0 || j >= m_nTriangleCount || static_cast<size_t>(j) >= m_Vertices.size()) return;
    const CXsiIndexTriple& t = m_Vertices[static_cast<size_t>(j)];
    a = t.a;
    b = t.b;
    c = t.c;
}

void CSITriangleList::GetTriangleUV(int j, int& a, int& b, int& c) const {
    if (j < 0 || j >= m_nTriangleCount) return;
    // A valid triangle without UV indices gets zeros, unlike one out of range, whose outputs stay
    // unset.
    if (!m_bHasUVs || static_cast<size_t>(j) >= m_UVs.size()) {
        a = b = c = 0;
        return;
    }
    const CXsiIndexTriple& t = m_UVs[static_cast<size_t>(j)];
    a = t.a;
    b = t.b;
    c = t.c;
}

// ---- CSITriStrip ----

CSITriStrip::CSITriStrip(int n) : m_nVertexCount(n), m_Vertices(static_cast<size_t>(std::max(n, 0)), 0) {}

// Triangle j uses the three entries from j on, and even triangles swap the last two so that
// neighbours face the same way. For 10, 11, 12, 13, triangle 0 is 10, 12, 11 and triangle 1 is 11,
// 12, 13: they cross the shared edge 11-12 in opposite directions.
static void StripCorners(const std::vector<int>& v, int j, int& a, int& b, int& c) {
    int64_t k = j;
    if (j % 2 == 0) {
        a = IntAt(v, k);
        b = IntAt(v, k + 2);
        c = IntAt(v, k + 1);
    } else {
        a = IntAt(v, k);
        b = IntAt(v, k + 1);
        c = IntAt(v, k + 2);
    }
}

void CSITriStrip::GetTriangle(int j, int& a, int& b, int& c) const {
    if (j < 0 || j >= GetTriangleCount()) return;
    StripCorners(m_Vertices, j, a, b, c);
}

void CSITriStrip::GetTriangleUV(int j, int& a, int& b, int& c) const {
    if (j < 0 || j >= GetTriangleCount()) return;
    if (!m_bHasUVs) {
        a = b = c = 0;
        return;
    }
    StripCorners(m_UVs, j, a, b, c);
}

// ---- CSITriStripList ----

void CSITriStripList::BuildIndex() const {
    m_strips.clear();
    m_triangles.Clear();
    for (const CSITriStrip* s = m_Strips.First(); s; s = s->m_pNext) {
        m_strips.push_back(s);
        m_triangles.Add(s->GetTriangleCount());
    }
    m_indexed = true;
}

int CSITriStripList::GetTriangleCount() const {
    if (!m_indexed) BuildIndex();
    return ClampInt(m_triangles.Total());
}

// Changes j from a number in the whole list to one within the returned strip. With strips of 3 and
// 5 triangles, j = 4 becomes triangle 1 of the second strip.
const CSITriStrip* CSITriStripList::Locate(int& j) const {
    if (!m_indexed) BuildIndex();
    size_t strip;
    int64_t k;
    if (!m_triangles.Locate(j, strip, k)) return nullptr;
    j = static_cast<int>(k);
    return m_strips[strip];
}

void CSITriStripList::GetTriangle(int j, int& a, int& b, int& c) const {
    if (const CSITriStrip* s = Locate(j)) s->GetTriangle(j, a, b, c);
}

void CSITriStripList::GetTriangleUV(int j, int& a, int& b, int& c) const {
    if (const CSITriStrip* s = Locate(j)) s->GetTriangleUV(j, a, b, c);
}

// ---- CSIPolygonList ----

void CSIPolygonList::BuildIndex() const {
    m_triangles.Clear();
    m_corners.Clear();
    size_t n = std::min(static_cast<size_t>(std::max(m_nPolygonCount, 0)), m_Sizes.size());
    m_triangles.Reserve(n);
    m_corners.Reserve(n);
    for (size_t p = 0; p < n; ++p) {
        // A polygon of n corners is cut into n - 2 triangles.
        m_triangles.Add(static_cast<int64_t>(m_Sizes[p]) - 2);
        // Corners are added even for a polygon without triangles, because its indices still take
        // up room before the next polygon's.
        m_corners.Add(m_Sizes[p]);
    }
    m_indexed = true;
}

int CSIPolygonList::GetTriangleCount() const {
    if (!m_indexed) BuildIndex();
    return ClampInt(m_triangles.Total());
}

bool CSIPolygonList::Locate(int j, int64_t& s, int& k) const {
    if (!m_indexed) BuildIndex();
    // Polygons of fewer than three corners hold no triangle and are passed over.
    size_t polygon;
    int64_t offset;
    if (!m_triangles.Locate(j, polygon, offset)) return false;
    s = m_corners.Start(polygon);
    k = static_cast<int>(offset);
    return true;
}

void CSIPolygonList::GetTriangle(int j, int& a, int& b, int& c) const {
    int64_t s;
    int k;
    if (!Locate(j, s, k)) return;
    // Triangles fan out from the polygon's first corner. For sizes 4 and 3, triangle 1 uses
    // entries 0, 2, 3, and triangle 2 starts the second polygon with entries 4, 5, 6.
    a = IntAt(m_Vertices, s);
    b = IntAt(m_Vertices, s + k + 1);
    c = IntAt(m_Vertices, s + k + 2);
}

void CSIPolygonList::GetTriangleUV(int j, int& a, int& b, int& c) const {
    int64_t s;
    int k;
    if (!Locate(j, s, k)) return;
    if (!m_bHasUVs) {
        a = b = c = 0;
        return;
    }
    a = IntAt(m_UVs, s);
    b = IntAt(m_UVs, s + k + 1);
    c = IntAt(m_UVs, s + k + 2);
}

// ---- CSIMesh ----

CSIMesh::CSIMesh(const char* name) {
    // "MSH-" and the name given; a mesh made without one is "MSH-Unknown".
    std::string text = "MSH-";
    text += name ? name : "Unknown";
    m_Name.Set(text.c_str());
}

// The list takes ownership and deletes the shape with itself.
void CSIMesh::AddShape(CSIShape* shape) {
    m_Shapes.Append(shape);
    Invalidate();
}

void CSIMesh::AddPolygonList(CSIPolygonList* list) {
    m_PolygonLists.Append(list);
    Invalidate();
}

// Triangle numbers run through polygon lists, then triangle lists, then strip lists; another order
// would renumber them. Counts are copied here, so a list that grows later isn't noticed until the
// index is rebuilt.
void CSIMesh::BuildIndex() const {
    m_faces.clear();
    m_triangles.Clear();
    auto add = [&](int kind, const void* list, int count) {
        m_faces.push_back({kind, list});
        m_triangles.Add(count);
    };
    for (const CSIPolygonList* l = m_PolygonLists.First(); l; l = l->m_pNext) add(0, l, l->GetTriangleCount());
    for (const CSITriangleList* l = m_TriangleLists.First(); l; l = l->m_pNext) add(1, l, l->GetTriangleCount());
    for (const CSITriStripList* l = m_StripLists.First(); l; l = l->m_pNext) add(2, l, l->GetTriangleCount());

    m_shapes.clear();
    m_vertices.Clear();
    m_uvs.Clear();
    for (const CSIShape* s = m_Shapes.First(); s; s = s->m_pNext) {
        m_shapes.push_back(s);
        m_vertices.Add(s->m_nPositionCount);
        m_uvs.Add(s->m_nUVCount);
    }
    m_indexed = true;
}

int CSIMesh::GetVertexCount() const {
    if (!m_indexed) BuildIndex();
    return ClampInt(m_vertices.Total());
}

int CSIMesh::GetUVCount() const {
    if (!m_indexed) BuildIndex();
    return ClampInt(m_uvs.Total());
}

int CSIMesh::GetNormalCount() const {
    int64_t n = 0;
    for (const CSIShape* s = m_Shapes.First(); s; s = s->m_pNext) n += std::max(s->m_nNormalCount, 0);
    return ClampInt(n);
}

int CSIMesh::GetColorCount() const {
    int64_t n = 0;
    for (const CSIShape* s = m_Shapes.First(); s; s = s->m_pNext) n += std::max(s->m_nColorCount, 0);
    return ClampInt(n);
}

int CSIMesh::GetTriangleCount() const {
    if (!m_indexed) BuildIndex();
    return ClampInt(m_triangles.Total());
}

// Positions and UVs are numbered separately across the shapes, so uv picks which totals i is
// looked up in. On success i becomes the number within the returned shape.
const CSIShape* CSIMesh::LocateShape(int& i, bool uv) const {
    if (!m_indexed) BuildIndex();
    size_t shape;
    int64_t k;
    if (!(uv ? m_uvs : m_vertices).Locate(i, shape, k)) return nullptr;
    i = static_cast<int>(k);
    return m_shapes[shape];
}

void CSIMesh::GetVertex(int i, double& x, double& y, double& z) const {
    if (const CSIShape* s = LocateShape(i, false)) s->GetPosition(i, x, y, z);
}

void CSIMesh::GetUV(int i, double& u, double& v) const {
    if (const CSIShape* s = LocateShape(i, true)) s->GetUV(i, u, v);
}

const CSIMesh::FaceList* CSIMesh::Locate(int& j) const {
    if (!m_indexed) BuildIndex();
    size_t list;
    int64_t k;
    if (!m_triangles.Locate(j, list, k)) return nullptr;
    j = static_cast<int>(k);
    return &m_faces[list];
}

namespace {

template <class List>
void ListCorners(const void* list, bool uv, int j, int& a, int& b, int& c) {
    // The list arrives as a void pointer, so List must match the kind stored beside it in
    // BuildIndex.
    const List* l = static_cast<const List*>(list);
    if (uv)
        l->GetTriangleUV(j, a, b, c);
    else
        l->GetTriangle(j, a, b, c);
}

}  // namespace

void CSIMesh::Corners(int j, bool uv, int& a, int& b, int& c) const {
    // Locate rewrites j to the number within the list, which is what the calls below expect.
    const FaceList* f = Locate(j);
    if (!f) return;
    switch (f->kind) {
    case 0: ListCorners<CSIPolygonList>(f->list, uv, j, a, b, c); break;
    case 1: ListCorners<CSITriangleList>(f->list, uv, j, a, b, c); break;
    default: ListCorners<CSITriStripList>(f->list, uv, j, a, b, c); break;
    }
}

void CSIMesh::GetTriangle(int j, int& a, int& b, int& c) const {
    Corners(j, false, a, b, c);
}

void CSIMesh::GetTriangleUV(int j, int& a, int& b, int& c) const {
    Corners(j, true, a, b, c);
}

const char* CSIMesh::GetMaterialName(int k) const {
    if (k < 0) return nullptr;
    // k counts just the lists that have a material name, since k-- runs only after the name test.
    // If the second of three polygon lists has none, k = 1 gives the third's name. So k is not a
    // face list number.
    for (const CSIPolygonList* l = m_PolygonLists.First(); l; l = l->m_pNext)
        if (l->m_Material.Get() && k-- == 0) return l->m_Material.Get();
    for (const CSITriangleList* l = m_TriangleLists.First(); l; l = l->m_pNext)
        if (l->m_Material.Get() && k-- == 0) return l->m_Material.Get();
    for (const CSITriStripList* l = m_StripLists.First(); l; l = l->m_pNext)
        if (l->m_Material.Get() && k-- == 0) return l->m_Material.Get();
    return nullptr;
}

void CSIMesh::NormalizeUVs() {
    // Each shape gets its own shift, so equal UVs in two shapes may end up different.
    for (CSIShape* s = m_Shapes.First(); s; s = s->m_pNext) s->NormalizeUVs();
}
