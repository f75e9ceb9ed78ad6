// Reading of SI_Mesh and what it holds, and of the surface and cluster
// templates.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "XsiErrors.h"
#include "XsiKeywordTables.h"
#include "XsiLimits.h"
#include "XsiRead.h"
#include "XsiScene.h"

using namespace xsiread;
using namespace xsitables;

namespace {

// Splits a list-type text at each '|' and looks the parts up; an empty or
// unknown part throws. A '|' at the end adds no part.
std::vector<int> ParseListTypes(const char* text, const char* error) {
    // "A|B|" gives two types and "A||B" throws at the empty middle part. A null or empty text
    // throws too, so the result has at least one entry.
    std::vector<int> types;
    std::string_view rest(text ? text : "");
    for (;;) {
        size_t bar = rest.find('|');
        std::string_view part = bar == std::string_view::npos ? rest : rest.substr(0, bar);
        // An empty part is turned into -1 without a lookup, so it takes the same error path as an
        // unknown word.
        int id = part.empty() ? -1 : Lookup(part, kListTypes);
        if (id < 0) throw error;
        types.push_back(id);
        if (bar == std::string_view::npos) break;
        rest = rest.substr(bar + 1);
        if (rest.empty()) break;
    }
    return types;
}

// The count must have passed CheckCount, since the whole vector is allocated before the first
// number is read. If a read throws midway, the vector keeps its full length with zeros in the
// places not reached.
void ReadTriples(CTokenizer* tok, std::vector<CXsiIndexTriple>& out, int count) {
    out.assign(static_cast<size_t>(count), CXsiIndexTriple{});
    for (CXsiIndexTriple& t : out) {
        t.a = ReadInt(tok);
        t.b = ReadInt(tok);
        t.c = ReadInt(tok);
    }
}

// The single-index form of ReadTriples, with the same need for a checked count and the same zeros
// after a failure.
void ReadInts(CTokenizer* tok, std::vector<int>& out, int count) {
    out.assign(static_cast<size_t>(count), 0);
    for (int& v : out) v = ReadInt(tok);
}

// The index lists that follow a face list's vertex indices, in the order of
// their list types; each read list is marked as present.
template <class Face, class ReadList>
void ReadListsByType(Face& face, const std::vector<int>& types, ReadList read) {
    // The order of types is the order of the lists in the text, so it must not be sorted or
    // reduced. A type that occurs twice is read twice into the same vector, and the later list
    // replaces the earlier one.
    for (int type : types) {
        switch (type) {
        case XSI_LIST_NORMAL:
            read(face.m_Normals);
            // Set only after the list was read in full. A list that fails on its first read stays
            // unmarked, and the range checks below then ignore its partial contents.
            face.m_bHasNormals = true;
            break;
        case XSI_LIST_COLOR:
            read(face.m_Colors);
            face.m_bHasColors = true;
            break;
        default:
            read(face.m_UVs);
            face.m_bHasUVs = true;
            break;
        }
    }
}

// With a count of 0 no index passes, so a face list with corners fails when the mesh has no
// matching entries.
bool InRange(int v, int count) {
    return v >= 0 && v < count;
}

bool TriplesInRange(const std::vector<CXsiIndexTriple>& v, int count) {
    for (const CXsiIndexTriple& t : v)
        if (!InRange(t.a, count) || !InRange(t.b, count) || !InRange(t.c, count)) return false;
    return true;
}

bool IntsInRange(const std::vector<int>& v, int count) {
    for (int i : v)
        if (!InRange(i, count)) return false;
    return true;
}

}  // namespace

// ---- SI_Mesh ----

void CSIMesh::Read(CTokenizer* tok, CXsiScene* scene) {
    try {
        ReadBody(tok, scene);
    } catch (...) {
        // CSIModel::Read links the mesh before reading it, so a partly read mesh stays in the
        // model after the error. Its face lists are therefore brought in line with the shapes that
        // did arrive, and the same exception then goes on.
        DropFacesOutOfRange();
        throw;
    }
    Invalidate();
    // The check waits for the end of the block because a face list may stand before the shape it
    // refers to.
    CheckIndices();
}

// Reads the children in whatever order they come until the closing brace. Each is linked to the
// mesh before its own Read, so one that fails midway is still owned by the mesh and is seen by
// DropFacesOutOfRange.
void CSIMesh::ReadBody(CTokenizer* tok, CXsiScene* scene) {
    {
        KeywordTableScope scope(tok, kMesh);
        ReadName(tok, scene, m_Name);
        Open(tok);
        for (;;) {
            int type = NextType(tok);
            if (type == XSI_RBRACE) break;
            // Done before every child, since each of them changes what the mesh holds.
            Invalidate();
            switch (type) {
            case XSI_SI_Shape: {
                CSIShape* shape = new CSIShape;
                AddShape(shape);
                shape->Read(tok, scene);
                break;
            }
            case XSI_SI_TriangleList: {
                CSITriangleList* list = new CSITriangleList;
                m_TriangleLists.Append(list);
                list->Read(tok, scene);
                break;
            }
            case XSI_SI_TriStripList: {
                CSITriStripList* list = new CSITriStripList;
                m_StripLists.Append(list);
                list->Read(tok, scene);
                break;
            }
            case XSI_SI_PolygonList: {
                CSIPolygonList* list = new CSIPolygonList;
                AddPolygonList(list);
                list->Read(tok, scene);
                break;
            }
            case XSI_SI_ShapeAnimation: {
                CSIShapeAnimation* animation = new CSIShapeAnimation;
                m_ShapeAnimations.Append(animation);
                animation->Read(tok, scene);
                break;
            }
            default: BadHeader(tok, xsierr::kHeaderMesh);
            }
        }
    }
}

namespace {

// Entries of the mesh's shapes that face-list corners may name.
struct CornerCounts {
    // An index is valid from 0 up to, but not including, its count.
    int vertices, normals, colors, uvs;
};

// Vertex indices are always tested, the other lists only when their flag says they were read.
bool InRange(const CSITriangleList& l, const CornerCounts& n) {
    return TriplesInRange(l.m_Vertices, n.vertices) && (!l.m_bHasNormals || TriplesInRange(l.m_Normals, n.normals)) &&
           (!l.m_bHasColors || TriplesInRange(l.m_Colors, n.colors)) &&
           (!l.m_bHasUVs || TriplesInRange(l.m_UVs, n.uvs));
}

bool InRange(const CSIPolygonList& l, const CornerCounts& n) {
    return IntsInRange(l.m_Vertices, n.vertices) && (!l.m_bHasNormals || IntsInRange(l.m_Normals, n.normals)) &&
           (!l.m_bHasColors || IntsInRange(l.m_Colors, n.colors)) && (!l.m_bHasUVs || IntsInRange(l.m_UVs, n.uvs));
}

// One bad strip makes the whole list fail; a list without strips passes.
bool InRange(const CSITriStripList& l, const CornerCounts& n) {
    for (const CSITriStrip* s = l.m_Strips.First(); s; s = s->m_pNext)
        if (!IntsInRange(s->m_Vertices, n.vertices) || (s->m_bHasNormals && !IntsInRange(s->m_Normals, n.normals)) ||
            (s->m_bHasColors && !IntsInRange(s->m_Colors, n.colors)) || (s->m_bHasUVs && !IntsInRange(s->m_UVs, n.uvs)))
            return false;
    return true;
}

}  // namespace

// Every corner names an entry of the mesh's own shapes.
void CSIMesh::CheckIndices() const {
    // The counts are taken once and used for all three kinds of face list. With 8 vertices, a
    // corner index of 7 passes and 8 throws.
    CornerCounts n{GetVertexCount(), GetNormalCount(), GetColorCount(), GetUVCount()};
    for (const CSITriangleList* l = m_TriangleLists.First(); l; l = l->m_pNext)
        if (!InRange(*l, n)) throw xsierr::kIndexMesh;
    for (const CSIPolygonList* l = m_PolygonLists.First(); l; l = l->m_pNext)
        if (!InRange(*l, n)) throw xsierr::kIndexMesh;
    for (const CSITriStripList* l = m_StripLists.First(); l; l = l->m_pNext)
        if (!InRange(*l, n)) throw xsierr::kIndexMesh;
}

// After a failed read: face lists whose corners name entries the shapes
// read so far do not hold lose their faces, so that no question about the
// mesh answers with such an index.
void CSIMesh::DropFacesOutOfRange() {
    Invalidate();
    // These are the counts of the shapes read before the failure. A face list that came ahead of
    // its shape loses its faces if the read broke off before that shape, even though its indices
    // might have fitted later. The test is per list, so a single bad corner empties all of it.
    CornerCounts n{GetVertexCount(), GetNormalCount(), GetColorCount(), GetUVCount()};
    for (CSITriangleList* l = m_TriangleLists.First(); l; l = l->m_pNext)
        if (!InRange(*l, n)) l->DropFaces();
    for (CSIPolygonList* l = m_PolygonLists.First(); l; l = l->m_pNext)
        if (!InRange(*l, n)) l->DropFaces();
    for (CSITriStripList* l = m_StripLists.First(); l; l = l->m_pNext)
        if (!InRange(*l, n)) l->DropFaces();
    // Needed a second time because DropFaces may have changed the lists since the call at the top.
    Invalidate();
}

// ---- SI_Shape ----

namespace {

// Numbers per entry, indexed by the kind that ReadEnum returns from kShapeArrays, so the two
// tables must keep the same order.
constexpr int kEntryValues[] = {3, 3, 4, 2};  // POSITION, NORMAL, COLOR, TEX_COORD_UV

// Scratch space for one entry of any kind; ReadEntry fills only the member its kind uses and the
// getter passed to ReadShapeArray picks that one out.
struct ShapeEntry {
    CXsiVector3 vector;
    CXsiRGBA color;
    CXsiUV uv;
};

// Kinds 0 and 1 are both three numbers and share the vector member; the default case is kind 3,
// the UV pair.
void ReadEntry(CTokenizer* tok, int kind, ShapeEntry& e) {
    switch (kind) {
    case 0:
    case 1:
        e.vector.x = ReadDouble(tok);
        e.vector.y = ReadDouble(tok);
        e.vector.z = ReadDouble(tok);
        break;
    case 2: e.color.Read(tok, nullptr); break;
    default:
        e.uv.u = ReadDouble(tok);
        e.uv.v = ReadDouble(tok);
        break;
    }
}

// Reads one array of a shape into `array` (ORDERED or INDEXED form).
template <class T, class Get>
void ReadShapeArray(CTokenizer* tok, CXsiScene* scene, int kind, int count, bool indexed, std::vector<T>& array,
                    Get get) {
    // Needs a checked count, since all entries are allocated here. Entries that no index names
    // keep the default value.
    array.assign(static_cast<size_t>(count), T{});
    ShapeEntry e;
    // In the ordered form the position in the text is the index, so the array keeps exactly count
    // entries.
    if (!indexed) {
        for (int i = 0; i < count; ++i) {
            ReadEntry(tok, kind, e);
            array[static_cast<size_t>(i)] = get(e);
        }
        return;
    }
    int64_t fill = 0;
    for (int i = 0; i < count; ++i) {
        // The index is read as a floating-point number and cut toward zero further down, so 2.9
        // means 2 and -0.5 means 0.
        double raw = ReadDouble(tok);
        ReadEntry(tok, kind, e);
        // The range is tested on the raw number, before the cast to an integer, which is undefined
        // for values that do not fit. The test for finite values is needed because a NaN would
        // pass both comparisons. The upper limit is kXsiMaxSparseIndex, or count where that is
        // larger.
        if (!std::isfinite(raw) || raw <= -1.0 || raw >= static_cast<double>(std::max(kXsiMaxSparseIndex, count)))
            throw xsierr::kIndexShape;
        int64_t index = static_cast<int64_t>(std::trunc(raw));
        if (index >= static_cast<int64_t>(array.size())) {
            // Grows to hold this index and one place for each entry still to come. With count 4
            // and index 10 at i = 1, the size becomes 13, and 13 - 4 = 9 entries are charged to
            // the scene. An index of 20 at i = 2 then gives 22 and charges only the further 9. The
            // charge comes before the resize, so a refused one allocates nothing.
            int64_t size = index + count - i;
            UseSparse(scene, size - std::max<int64_t>(static_cast<int64_t>(array.size()), count), xsierr::kIndexShape);
            array.resize(static_cast<size_t>(size), T{});
        }
        if (fill + 1 < index) {
            for (int64_t k = fill + 1; k < index; ++k)
                array[static_cast<size_t>(k)] = array[static_cast<size_t>(k - 1)];
            fill = index;
        } else {
            ++fill;
        }
        array[static_cast<size_t>(index)] = get(e);
    }
}

}  // namespace

// The header gives the number of arrays and one form for all of them; then each array brings its
// own count and kind. A kind that occurs twice replaces the array read before.
void CSIShape::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    int arrays = ReadInt(tok);
    char* formText = GetText(tok, scene);
    int form = tok->LookupKeywordId(formText, kShapeForms);
    // The raw buffer belongs to this method, so it is freed before the throw below can leave.
    delete[] formText;
    if (form < 0) throw xsierr::kShapeForm;
    Comma(tok);
    // kShapeForms gives 1 for the form in which each entry is preceded by its index.
    bool indexed = form == 1;
    for (int a = 0; a < arrays; ++a) {
        int count = ReadInt(tok);
        int kind = ReadEnum(tok, scene, kShapeArrays);
        if (kind < 0) throw xsierr::kShapeArray;
        // The least text one entry can take: an ordered position needs 3 values of 2 bytes, so 6,
        // and an indexed one 8 because of its index. CheckCount uses it to refuse a count that the
        // rest of the input cannot hold before ReadShapeArray allocates.
        int64_t perEntry = (kEntryValues[kind] + (indexed ? 1 : 0)) * kXsiMinValueBytes;
        CheckCount(tok, count, perEntry, xsierr::kCountShape);
        switch (kind) {
        case 0:
            ReadShapeArray(tok, scene, kind, count, indexed, m_Positions, [](const ShapeEntry& e) { return e.vector; });
            // Taken from the array and not from count, since a sparse index may have made it
            // longer. Count and flag are set only after the array was read, so a failure leaves
            // both as they were.
            m_nPositionCount = static_cast<int>(m_Positions.size());
            m_bHasPositions = true;
            break;
        case 1:
            ReadShapeArray(tok, scene, kind, count, indexed, m_Normals, [](const ShapeEntry& e) { return e.vector; });
            m_nNormalCount = static_cast<int>(m_Normals.size());
            m_bHasNormals = true;
            break;
        case 2:
            ReadShapeArray(tok, scene, kind, count, indexed, m_Colors, [](const ShapeEntry& e) { return e.color; });
            m_nColorCount = static_cast<int>(m_Colors.size());
            m_bHasColors = true;
            break;
        default:
            ReadShapeArray(tok, scene, kind, count, indexed, m_UVs, [](const ShapeEntry& e) { return e.uv; });
            m_nUVCount = static_cast<int>(m_UVs.size());
            m_bHasUVs = true;
            break;
        }
    }
    Close(tok);
}

// ---- face lists ----

void CSITriangleList::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    int count = ReadInt(tok);
    CXsiText typeText;
    ReadText(tok, scene, typeText);
    ReadText(tok, scene, m_Material);
    // The types are parsed after the material because both texts stand in the header, and before
    // CheckCount because their number decides how long a triangle's text is.
    std::vector<int> types = ParseListTypes(typeText.Get(), xsierr::kListTriangle);
    // Three corners, each with a vertex index and one index per list type. With one type that is 3
    // * 2 * 2 = 12 bytes per triangle.
    CheckCount(tok, count, 3 * kXsiMinValueBytes * static_cast<int64_t>(1 + types.size()), xsierr::kListTriangle);
    m_nTriangleCount = count;
    ReadTriples(tok, m_Vertices, count);
    // Every further list has the same count as m_Vertices, so entry i of each belongs to triangle
    // i.
    ReadListsByType(*this, types, [&](std::vector<CXsiIndexTriple>& list) { ReadTriples(tok, list, count); });
    Close(tok);
}

void CSIPolygonList::Read(CTokenizer* tok, CXsiScene* scene) {
    m_indexed = false;
    ReadName(tok, scene, m_Name);
    Open(tok);
    int polygons = ReadInt(tok);
    CXsiText typeText;
    ReadText(tok, scene, typeText);
    ReadText(tok, scene, m_Material);
    int indices = ReadInt(tok);
    std::vector<int> types = ParseListTypes(typeText.Get(), xsierr::kListPolygon);
    CheckCount(tok, polygons, kXsiMinValueBytes, xsierr::kListPolygon);
    CheckCount(tok, indices, kXsiMinValueBytes * static_cast<int64_t>(1 + types.size()), xsierr::kListPolygon);
    // Each count may fit alone while both together do not. With 100 bytes left and one list type,
    // 30 polygons need 60 bytes and 20 indices need 80; each passes its own check, but the sum of
    // 140 throws. The two checks before this have already ruled out negative counts.
    if (static_cast<int64_t>(polygons) * kXsiMinValueBytes +
            static_cast<int64_t>(indices) * kXsiMinValueBytes * static_cast<int64_t>(1 + types.size()) >
        static_cast<int64_t>(tok->GetBytesLeft()))
        throw xsierr::kListPolygon;
    m_nPolygonCount = polygons;
    m_nIndexCount = indices;
    ReadInts(tok, m_Sizes, polygons);
    // Summed in 64 bits, since the sizes come from the input and could overflow an int.
    int64_t corners = 0;
    for (int size : m_Sizes) {
        if (size < 3) throw xsierr::kListPolygon;
        corners += size;
    }
    // The sizes cut the flat index list into polygons, so they must add up exactly: sizes 4 and 3
    // need 7 indices.
    if (corners != indices) throw xsierr::kListPolygon;
    ReadInts(tok, m_Vertices, indices);
    ReadListsByType(*this, types, [&](std::vector<int>& list) { ReadInts(tok, list, indices); });
    Close(tok);
    m_indexed = false;
}

void CSITriStripList::Read(CTokenizer* tok, CXsiScene* scene) {
    m_indexed = false;
    ReadName(tok, scene, m_Name);
    Open(tok);
    int strips = ReadInt(tok);
    CXsiText typeText;
    ReadText(tok, scene, typeText);
    ReadText(tok, scene, m_Material);
    std::vector<int> parts = ParseListTypes(typeText.Get(), xsierr::kListStrip);
    // Each list type keeps the place of its last part; places count from 1.
    std::vector<int> byPlace(parts.size() + 2, -1);
    // Indexed by list type, so the ids in kListTypes must stay within 0 to 2. A 0 means the type
    // has not occurred yet, which works because places start at 1.
    int placeOf[3] = {0, 0, 0};
    for (size_t i = 0; i < parts.size(); ++i) {
        int type = parts[i];
        // A repeated type gives up its earlier place. For types A, B, B place 2 is emptied and B
        // moves to place 3.
        if (placeOf[type]) byPlace[static_cast<size_t>(placeOf[type])] = -1;
        placeOf[type] = static_cast<int>(i + 1);
        byPlace[i + 1] = type;
    }
    // A strip reads them by place, up to the first place none keeps.
    std::vector<int> types;
    // Stops at the first emptied place, so A, B, B leaves only A, and A, B, A leaves nothing
    // because place 1 is empty. The spare last element of byPlace stays -1.
    for (size_t place = 1; place < byPlace.size() && byPlace[place] >= 0; ++place) types.push_back(byPlace[place]);
    // The shortest strip block: its keyword, braces and a count.
    CheckCount(tok, strips, 16, xsierr::kListStrip);
    m_nStripCount = strips;
    for (int s = 0; s < strips; ++s) {
        tok->ExpectToken(XSI_SI_TriStrip, 0u, 0u);
        Open(tok);
        int n = ReadInt(tok);
        // A strip needs three corners for its first triangle; this also turns away negative counts
        // before the constructor gets one.
        if (n < 3) throw xsierr::kListStrip;
        CheckCount(tok, n, kXsiMinValueBytes, xsierr::kListStrip);
        CSITriStrip* strip = new CSITriStrip(n);
        // Appended before its indices are read, so the list owns the strip if one of them throws.
        m_Strips.Append(strip);
        for (int& v : strip->m_Vertices) v = ReadInt(tok);
        // Each strip repeats the same sequence of lists, with as many entries as it has vertices.
        ReadListsByType(*strip, types, [&](std::vector<int>& list) { ReadInts(tok, list, n); });
        Close(tok);
    }
    Close(tok);
    m_indexed = false;
}

void CSIShapeAnimation::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    ReadText(tok, scene, m_Interpolation);
    int count = ReadInt(tok);
    // The shortest shape: its keyword, braces, a count and a form.
    CheckCount(tok, count, 16, xsierr::kCountShapeAnimation);
    // Cleared first so that resize makes every shape anew and none keeps arrays from an earlier
    // read.
    m_Shapes.clear();
    m_Shapes.resize(static_cast<size_t>(count));
    m_nShapeCount = count;
    for (CSIShape& shape : m_Shapes) {
        // These shapes are stored in the animation itself and are not passed to the mesh's
        // AddShape. Exactly count of them must follow, then one curve.
        tok->ExpectToken(XSI_SI_Shape, 0u, 0u);
        shape.Read(tok, scene);
    }
    tok->ExpectToken(XSI_SI_FCurve, 0u, 0u);
    m_FCurve.Read(tok, scene);
    Close(tok);
}

// ---- surfaces and clusters ----

void CSINurbsSurface::Read(CTokenizer* tok, CXsiScene* scene) {
    KeywordTableScope scope(tok, kNurbsSurface);
    ReadName(tok, scene, m_Name);
    Open(tok);
    m_nValue1 = ReadInt(tok);
    m_nValue2 = ReadInt(tok);
    m_bFlag1 = ReadBool(tok);
    m_bFlag2 = ReadBool(tok);
    m_nValue3 = ReadInt(tok);
    int knots1 = ReadInt(tok);
    int knots2 = ReadInt(tok);
    CheckCount(tok, knots1, kXsiMinValueBytes, xsierr::kCountNurbs);
    CheckCount(tok, knots2, kXsiMinValueBytes, xsierr::kCountNurbs);
    // Both knot vectors are allocated before either is read, so their sum must fit too: with 100
    // bytes left, 40 and 40 pass singly but need 160 bytes together. The cast keeps the addition
    // from overflowing.
    CheckCount(tok, static_cast<int64_t>(knots1) + knots2, kXsiMinValueBytes, xsierr::kCountNurbs);
    m_nKnotCount1 = knots1;
    m_nKnotCount2 = knots2;
    m_Knots1.assign(static_cast<size_t>(knots1), 0.0);
    m_Knots2.assign(static_cast<size_t>(knots2), 0.0);
    for (double& k : m_Knots1) k = ReadDouble(tok);
    for (double& k : m_Knots2) k = ReadDouble(tok);
    int points = ReadInt(tok);
    m_nValue4 = ReadInt(tok);
    m_nValue5 = ReadInt(tok);
    // A control point is four numbers, so it takes at least 8 bytes.
    CheckCount(tok, points, 4 * kXsiMinValueBytes, xsierr::kCountNurbs);
    m_nControlPointCount = points;
    m_ControlPoints.assign(static_cast<size_t>(points), CXsiVector4{});
    for (CXsiVector4& p : m_ControlPoints) {
        p.x = ReadDouble(tok);
        p.y = ReadDouble(tok);
        p.z = ReadDouble(tok);
        p.w = ReadDouble(tok);
    }
    for (;;) {
        int type = NextType(tok);
        if (type == XSI_RBRACE) return;
        if (type == XSI_SI_Material) {
            CSIMaterial* material = ReadUnlinked(new CSIMaterial, tok, scene);
            // The first material becomes m_pMaterial and later ones are handed to it. Each was
            // fully read beforehand, so a failed one never gets this far.
            if (!m_pMaterial)
                m_pMaterial = material;
            else
                m_pMaterial->InsertMaterial(material);
        } else if (type == XSI_SI_Texture2D) {
            CSITexture2D* texture = new CSITexture2D;
            m_Textures.Append(texture);
            texture->Read(tok, scene);
        } else {
            BadHeader(tok, xsierr::kHeaderNurbs);
        }
    }
}

void CSIPatchSurface::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    Close(tok);
}

void CXSISurfaceMesh::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    for (;;) {
        // Sets no keyword table of its own, so the keyword of the surface has to be known from the
        // caller's table.
        TokenPtr token = Next(tok);
        int type = TypeOf(token);
        if (type == XSI_RBRACE) return;
        if (type != XSI_SI_NurbsSurface) {
            BadHeader(tok, xsierr::kHeaderSurfaceMesh);
        }
        CSINurbsSurface* surface = new CSINurbsSurface;
        m_Surfaces.Append(surface);
        surface->Read(tok, scene);
    }
}

void CSICluster::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    ReadText(tok, scene, m_Text1);
    ReadText(tok, scene, m_Text2);
    ReadText(tok, scene, m_Text3);
    // ReadCount has checked the count against the input left and taken its comma, so m_Indices can
    // be allocated at once.
    int n = ReadCount(tok, kXsiMinValueBytes, xsierr::kCountCluster);
    m_nIndexCount = n;
    ReadInts(tok, m_Indices, n);
    Close(tok);
}
