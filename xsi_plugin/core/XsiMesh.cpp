#include "XsiMesh.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

int ClampInt(int64_t v) {
    return v > INT_MAX ? INT_MAX : (v < 0 ? 0 : static_cast<int>(v));
}

int IntAt(const std::vector<int>& v, int64_t i) {
    return (i >= 0 && i < static_cast<int64_t>(v.size())) ? v[static_cast<size_t>(i)] : 0;
}

// Index of the last prefix entry not above j (prefix starts with 0, ascending).
size_t FindSlot(const std::vector<int64_t>& prefix, int64_t j) {
    auto it = std::upper_bound(prefix.begin(), prefix.end(), j);
    return static_cast<size_t>(it - prefix.begin()) - 1;
}

// The same, trying the slot of the previous question and the one after it
// first, so that walking j upwards costs constant time.
size_t FindSlot(const std::vector<int64_t>& prefix, int64_t j, size_t& hint) {
    size_t h = hint;
    if (h + 1 < prefix.size() && prefix[h] <= j && j < prefix[h + 1]) return h;
    if (h + 2 < prefix.size() && prefix[h + 1] <= j && j < prefix[h + 2]) return hint = h + 1;
    return hint = FindSlot(prefix, j);
}

// Smallest k >= 0 for which m + k lies in (0, 1], for m <= 1.
double UnitShift(double m) {
    return std::floor(-m) + 1.0;
}

}  // namespace

// ---- CSIShape ----

void CSIShape::GetPosition(int i, double& x, double& y, double& z) const {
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
    double mu = 1.0, mv = 1.0;
    for (const CXsiUV& t : m_UVs) {
        if (std::isfinite(t.u)) mu = std::min(mu, t.u);
        if (std::isfinite(t.v)) mv = std::min(mv, t.v);
    }
    double ku = UnitShift(mu), kv = UnitShift(mv);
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
    m_StripIndex.clear();
    m_FirstTriangle.assign(1, 0);
    for (const CSITriStrip* s = m_Strips.First(); s; s = s->m_pNext) {
        m_StripIndex.push_back(s);
        m_FirstTriangle.push_back(m_FirstTriangle.back() + std::max(s->GetTriangleCount(), 0));
    }
    m_nHint = 0;
    m_bIndexed = true;
}

int CSITriStripList::GetTriangleCount() const {
    if (!m_bIndexed) BuildIndex();
    return ClampInt(m_FirstTriangle.back());
}

const CSITriStrip* CSITriStripList::Locate(int& j) const {
    if (!m_bIndexed) BuildIndex();
    if (j < 0 || j >= m_FirstTriangle.back()) return nullptr;
    size_t slot = FindSlot(m_FirstTriangle, j, m_nHint);
    j -= static_cast<int>(m_FirstTriangle[slot]);
    return m_StripIndex[slot];
}

void CSITriStripList::GetTriangle(int j, int& a, int& b, int& c) const {
    if (const CSITriStrip* s = Locate(j)) s->GetTriangle(j, a, b, c);
}

void CSITriStripList::GetTriangleUV(int j, int& a, int& b, int& c) const {
    if (const CSITriStrip* s = Locate(j)) s->GetTriangleUV(j, a, b, c);
}

// ---- CSIPolygonList ----

void CSIPolygonList::BuildIndex() const {
    m_FirstTriangle.assign(1, 0);
    m_FirstCorner.assign(1, 0);
    size_t n = std::min(static_cast<size_t>(std::max(m_nPolygonCount, 0)), m_Sizes.size());
    m_FirstTriangle.reserve(n + 1);
    m_FirstCorner.reserve(n + 1);
    for (size_t p = 0; p < n; ++p) {
        int size = m_Sizes[p];
        m_FirstTriangle.push_back(m_FirstTriangle.back() + std::max(size - 2, 0));
        m_FirstCorner.push_back(m_FirstCorner.back() + std::max(size, 0));
    }
    m_nHint = 0;
    m_bIndexed = true;
}

int CSIPolygonList::GetTriangleCount() const {
    if (!m_bIndexed) BuildIndex();
    return ClampInt(m_FirstTriangle.back());
}

bool CSIPolygonList::Locate(int j, int64_t& s, int& k) const {
    if (!m_bIndexed) BuildIndex();
    if (j < 0 || j >= m_FirstTriangle.back()) return false;
    // Polygons of fewer than three corners hold no triangle; the slot found
    // is the last polygon whose first triangle is not above j, which is the
    // one that holds it.
    size_t slot = FindSlot(m_FirstTriangle, j, m_nHint);
    s = m_FirstCorner[slot];
    k = static_cast<int>(j - m_FirstTriangle[slot]);
    return true;
}

void CSIPolygonList::GetTriangle(int j, int& a, int& b, int& c) const {
    int64_t s;
    int k;
    if (!Locate(j, s, k)) return;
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

void CSIMesh::AddShape(CSIShape* shape) {
    m_Shapes.Append(shape);
    Invalidate();
}

void CSIMesh::AddPolygonList(CSIPolygonList* list) {
    m_PolygonLists.Append(list);
    Invalidate();
}

void CSIMesh::BuildIndex() const {
    m_Faces.clear();
    m_FirstTriangle.assign(1, 0);
    auto add = [&](int kind, const void* list, int count) {
        m_Faces.push_back({kind, list});
        m_FirstTriangle.push_back(m_FirstTriangle.back() + std::max(count, 0));
    };
    for (const CSIPolygonList* l = m_PolygonLists.First(); l; l = l->m_pNext) add(0, l, l->GetTriangleCount());
    for (const CSITriangleList* l = m_TriangleLists.First(); l; l = l->m_pNext) add(1, l, l->GetTriangleCount());
    for (const CSITriStripList* l = m_StripLists.First(); l; l = l->m_pNext) add(2, l, l->GetTriangleCount());

    m_ShapeIndex.clear();
    m_FirstVertex.assign(1, 0);
    m_FirstUV.assign(1, 0);
    for (const CSIShape* s = m_Shapes.First(); s; s = s->m_pNext) {
        m_ShapeIndex.push_back(s);
        m_FirstVertex.push_back(m_FirstVertex.back() + std::max(s->m_nPositionCount, 0));
        m_FirstUV.push_back(m_FirstUV.back() + std::max(s->m_nUVCount, 0));
    }
    m_nHint = m_nVertexHint = m_nUVHint = 0;
    m_bIndexed = true;
}

int CSIMesh::GetVertexCount() const {
    if (!m_bIndexed) BuildIndex();
    return ClampInt(m_FirstVertex.back());
}

int CSIMesh::GetUVCount() const {
    if (!m_bIndexed) BuildIndex();
    return ClampInt(m_FirstUV.back());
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
    if (!m_bIndexed) BuildIndex();
    return ClampInt(m_FirstTriangle.back());
}

const CSIShape* CSIMesh::LocateShape(int& i, bool uv) const {
    if (!m_bIndexed) BuildIndex();
    const std::vector<int64_t>& prefix = uv ? m_FirstUV : m_FirstVertex;
    if (i < 0 || i >= prefix.back()) return nullptr;
    size_t slot = FindSlot(prefix, i, uv ? m_nUVHint : m_nVertexHint);
    i -= static_cast<int>(prefix[slot]);
    return m_ShapeIndex[slot];
}

void CSIMesh::GetVertex(int i, double& x, double& y, double& z) const {
    if (const CSIShape* s = LocateShape(i, false)) s->GetPosition(i, x, y, z);
}

void CSIMesh::GetUV(int i, double& u, double& v) const {
    if (const CSIShape* s = LocateShape(i, true)) s->GetUV(i, u, v);
}

const CSIMesh::FaceList* CSIMesh::Locate(int& j) const {
    if (!m_bIndexed) BuildIndex();
    if (j < 0 || j >= m_FirstTriangle.back()) return nullptr;
    size_t slot = FindSlot(m_FirstTriangle, j, m_nHint);
    j -= static_cast<int>(m_FirstTriangle[slot]);
    return &m_Faces[slot];
}

void CSIMesh::GetTriangle(int j, int& a, int& b, int& c) const {
    const FaceList* f = Locate(j);
    if (!f) return;
    switch (f->kind) {
    case 0: static_cast<const CSIPolygonList*>(f->list)->GetTriangle(j, a, b, c); break;
    case 1: static_cast<const CSITriangleList*>(f->list)->GetTriangle(j, a, b, c); break;
    default: static_cast<const CSITriStripList*>(f->list)->GetTriangle(j, a, b, c); break;
    }
}

void CSIMesh::GetTriangleUV(int j, int& a, int& b, int& c) const {
    const FaceList* f = Locate(j);
    if (!f) return;
    switch (f->kind) {
    case 0: static_cast<const CSIPolygonList*>(f->list)->GetTriangleUV(j, a, b, c); break;
    case 1: static_cast<const CSITriangleList*>(f->list)->GetTriangleUV(j, a, b, c); break;
    default: static_cast<const CSITriStripList*>(f->list)->GetTriangleUV(j, a, b, c); break;
    }
}

const char* CSIMesh::GetMaterialName(int k) const {
    if (k < 0) return nullptr;
    for (const CSIPolygonList* l = m_PolygonLists.First(); l; l = l->m_pNext)
        if (l->m_Material.Get() && k-- == 0) return l->m_Material.Get();
    for (const CSITriangleList* l = m_TriangleLists.First(); l; l = l->m_pNext)
        if (l->m_Material.Get() && k-- == 0) return l->m_Material.Get();
    for (const CSITriStripList* l = m_StripLists.First(); l; l = l->m_pNext)
        if (l->m_Material.Get() && k-- == 0) return l->m_Material.Get();
    return nullptr;
}

void CSIMesh::NormalizeUVs() {
    for (CSIShape* s = m_Shapes.First(); s; s = s->m_pNext) s->NormalizeUVs();
}
