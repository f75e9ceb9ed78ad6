/*
 * Writes the collected scene nodes as records of key/value pairs and tables. Km1Writer::Run adds a
 * header record, sends each node to WriteMesh or WriteThing, then appends the node's user
 * properties and origin. The records are built in memory under one root and reach TR_WriteFile
 * only after the last node, so a cancelled or failed run stops before that call. Table failures
 * are kept in m_ok and m_error, bad numbers in m_finite, and Run acts on both. Vertex and face
 * numbers run on from node to node.
 */
#include <cctype>
#include <cmath>
#include <string>

#include "NodeCollector.h"
#include "SaveFile.h"
#include "StringFormat.h"
#include "TextCompare.h"
#include "TarponExport.h"
#include "TarponShell.h"
#include "TrTable.h"

namespace {

// Keeps five significant digits per coordinate: 1234.567 becomes 1234.6.
std::string P5(const Point3& p) {
    return base::Format("%.5g %.5g %.5g", p.x, p.y, p.z);
}
// Gives up to six significant digits without trailing zeros: 45.0 becomes 45, and 1234567 becomes
// 1.23457E+06.
std::string G(float f) {
    return base::Format("%G", (double)f);
}

// Adds the pairs of a user-property text: quoted key, then quoted value.
void AddUserPropPairs(TR_Record* rec, const std::string& text) {
    // Longer keys and values are cut to this many characters; the scan still goes on after the
    // closing quote.
    const size_t kMax = 999;
    size_t i = 0;
    // Takes the text between the next two quotes and moves i past the second, so successive calls
    // alternate between key and value. Anything outside quotes, such as the equals sign, is
    // skipped.
    auto quoted = [&](std::string& out) -> bool {
        size_t open = text.find('"', i);
        if (open == std::string::npos) return false;
        size_t close = text.find('"', open + 1);
        if (close == std::string::npos) return false;
        out = text.substr(open + 1, std::min(close - open - 1, kMax));
        i = close + 1;
        return true;
    };
    // The text "health" = "10" gives the pair health and 10. A last key without a complete value
    // is dropped, since a pair is added only when both reads succeed.
    std::string key, value;
    while (quoted(key) && quoted(value)) TR_AddPair(rec, key.c_str(), value.c_str());
}

// The initial values are what a face gets when no material can be found for it.
struct FaceMaterial {
    std::string name = "default";
    Color ambient;
    float selfIllum = 0;
};

FaceMaterial MaterialOf(Mtl* mtl, int matId, TimeValue t) {
    FaceMaterial fm;
    // The modulo wraps material ids beyond the last slot: id 7 with 3 sub-materials picks slot 1.
    // Testing the count first avoids a division by zero.
    if (mtl && mtl->NumSubMtls() > 0) mtl = mtl->GetSubMtl(matId % mtl->NumSubMtls());
    if (!mtl) return fm;  // no material, or an empty sub-material slot
    std::string name = mtl->GetName();
    size_t dot = name.find('.');
    // Drops everything from the first dot, so brick.tga becomes brick. A name that starts with a
    // dot stays whole, because the cut would leave nothing.
    if (dot != std::string::npos && dot != 0) name = name.substr(0, dot);
    fm.name = name;
    fm.ambient = mtl->GetAmbient(0, FALSE);
    auto* stdMtl = dynamic_cast<StdMat*>(mtl);
    // A standard material is read at the export time; the general call takes a sub-material number
    // and a back-face flag, not a time.
    fm.selfIllum = stdMtl ? stdMtl->GetSelfIllum(t) : mtl->GetSelfIllum(0, FALSE);
    return fm;
}

// Holds the state of one export. Counters, flags and root are not reset, so each export needs a
// new writer.
class Km1Writer {
  public:
    Km1Writer(Interface* ip, const ExportContext& ctx) : m_ip(ip), m_ctx(ctx) {}
    // Frees the record tree on every way out of Run, so its early returns need no cleanup of their
    // own.
    ~Km1Writer() { TR_FreeRecords(m_root); }

    int Run(const char* name, ExpInterface* ei);

  private:
    Interface* m_ip;
    // A reference, so the caller's context must live until Run returns.
    const ExportContext& m_ctx;
    TR_Record* m_root = nullptr;
    // Once false it stays false: Run then starts no further node and does not write the file.
    bool m_ok = true;
    std::string m_error;
    bool m_finite = true;  // every value of the current node is a finite number
    // Number of the current mesh's first vertex. After a first mesh of 24 vertices, the next one
    // starts at 24.
    int m_vertexBase = 0;
    // Counts faces over the whole file, not per mesh.
    int m_faceNumber = 0;

    void Finite(float v) {
        if (!std::isfinite(v)) m_finite = false;
    }
    void Finite(const Point3& p) {
        if (!IsFinite(p)) m_finite = false;
    }
    // Keeps the first failure of the table writer and why it failed.
    void Check(int r, const char* why) {
        if (!r && m_ok) {
            m_ok = false;
            m_error = why;
        }
    }
    void Check(int r, const TR_Record* rec) { Check(r, TR_RecordError(rec)); }
    void Check(int r, const TR_Table* table) { Check(r, TR_TableError(table)); }
    // Callers must test for null. If only the attaching to the root fails, the record is still
    // returned and the failure shows in m_ok.
    TR_Record* NewRecord() {
        TR_Record* r = nullptr;
        Check(TR_NewRecord(&r), "TR_NewRecord: Unable to allocate memory.");
        if (r) Check(TR_AddRecord(m_root, r), m_root);
        return r;
    }
    void Pair(TR_Record* r, const char* k, const std::string& v) { Check(TR_AddPair(r, k, v.c_str()), r); }
    // A named table of the record with its rows preset and its columns named.
    TR_Table* Table(TR_Record* rec, const char* name, int rows, int cols, const char* const* colNames) {
        // The table is attached to the record before it is filled, so it can be reached from the
        // root from then on. colNames needs at least cols entries.
        TR_Table* t = nullptr;
        Check(TR_NewTable(&t), "TR_NewTable: Unable to allocate memory.");
        if (!t) return nullptr;
        Check(TR_AddTable(rec, t), rec);
        Check(TR_SetTableName(t, name), t);
        Check(TR_SetTableRows(t, rows), t);
        Check(TR_SetTableCols(t, cols), t);
        for (int c = 0; c < cols; ++c) Check(TR_SetColName(t, c, colNames[c]), t);
        return t;
    }
    // False tells Run to leave out the rest of the node. When a table cannot be made the result is
    // still true, as Check has the failure and Run stops on that.
    bool WriteMesh(INode* node, TriObject* tri, const std::string& name, bool defaultClass, TimeValue t,
                   TR_Record*& rec);
    bool WriteThing(INode* node, TriObject* tri, Object* obj, const std::string& name, TimeValue t, TR_Record*& rec);
};

bool Km1Writer::WriteMesh(INode* node, TriObject* tri, const std::string& name, bool defaultClass, TimeValue t,
                          TR_Record*& rec) {
    Mesh& mesh = tri->GetMesh();
    Matrix3 objTM = node->GetObjectTM(t);
    // Returns before NewRecord, so a mesh without faces leaves no record behind.
    if (mesh.getNumFaces() == 0) return false;
    // Brings the mesh's normals up to date before getFaceNormal reads them in the face loop.
    mesh.buildRenderNormals();
    Mtl* mtl = node->GetMtl();
    rec = NewRecord();
    if (!rec) return false;
    // Only for nodes without a class name of their own; the others get theirs when Run copies the
    // user properties.
    if (defaultClass) Pair(rec, "classname", "world");
    Pair(rec, "name", name);
    Check(TR_AddIntPair(rec, "cast_shadows", node->CastShadows()), rec);
    Check(TR_AddIntPair(rec, "rcv_shadows", node->RcvShadows()), rec);

    const int nv = mesh.getNumVerts(), nf = mesh.getNumFaces();
    const char* vcols[4] = {"index", "x", "y", "z"};
    TR_Table* vt = Table(rec, "vertices", nv, 4, vcols);
    if (!vt) return true;
    for (int v = 0; v < nv; ++v) {
        Point3 p = mesh.verts[(size_t)v] * objTM;
        Finite(p);
        // Cells are added from left to right, so the order of these calls must match vcols. With a
        // base of 24, vertex 3 gets index 27.
        Check(TR_AddIntCell(vt, v, m_vertexBase + v), vt);
        Check(TR_AddFloatCell(vt, v, p.x), vt);
        Check(TR_AddFloatCell(vt, v, p.y), vt);
        Check(TR_AddFloatCell(vt, v, p.z), vt);
    }

    // The six texture coordinate columns come last in fcols, so an untextured mesh can simply use
    // the first 13 names.
    const bool textured = mesh.getNumTVFaces() > 0;
    const char* fcols[19] = {
        "index",     "vert0",     "vert1",     "vert2",    "nx", "ny", "nz", "texture", "smoothing_group",
        "ambient_r", "ambient_g", "ambient_b", "emmisive", "u0", "v0", "u1", "v1",      "u2",
        "v2"};
    TR_Table* ft = Table(rec, "faces", nf, textured ? 19 : 13, fcols);
    if (!ft) return true;
    for (int f = 0; f < nf; ++f) {
        const Face& face = mesh.faces[(size_t)f];
        Point3 n = mesh.getFaceNormal(f);
        FaceMaterial fm = MaterialOf(mtl, face.getMatID(), t);
        Check(TR_AddIntCell(ft, f, m_faceNumber++), ft);
        // Shifted by the same base as the vertex table: corner 5 of a mesh that starts at 24
        // refers to vertex 29.
        for (int c = 0; c < 3; ++c) Check(TR_AddIntCell(ft, f, (int)face.v[c] + m_vertexBase), ft);
        Check(TR_AddFloatCell(ft, f, n.x), ft);
        Check(TR_AddFloatCell(ft, f, n.y), ft);
        Check(TR_AddFloatCell(ft, f, n.z), ft);
        Check(TR_AddCell(ft, f, fm.name.c_str()), ft);
        Check(TR_AddIntCell(ft, f, (int)face.smGroup), ft);
        Check(TR_AddFloatCell(ft, f, fm.ambient.r), ft);
        Check(TR_AddFloatCell(ft, f, fm.ambient.g), ft);
        Check(TR_AddFloatCell(ft, f, fm.ambient.b), ft);
        Check(TR_AddFloatCell(ft, f, fm.selfIllum * 0.1f), ft);
        if (textured) {
            for (int c = 0; c < 3; ++c) {
                UVVert uv;
                // The range tests guard the array reads. A face without usable texture coordinates
                // still gets its six cells, which keeps the row as long as the others.
                if (f < mesh.getNumTVFaces()) {
                    uint32_t ti = mesh.tvFace[(size_t)f].t[c];
                    if (ti < (uint32_t)mesh.getNumTVerts()) uv = mesh.tVerts[ti];
                }
                Check(TR_AddFloatCell(ft, f, uv.x), ft);
                Check(TR_AddFloatCell(ft, f, uv.y), ft);
            }
        }
    }
    return true;
}

// Describes a node that is not a world or polyentity mesh. A mesh with a cameraspot actor type is
// written as a volume; anything else is sorted by superclass, and a kind not handled there gets
// just a name and a normal here. tri is null when the object could not be converted.
bool Km1Writer::WriteThing(INode* node, TriObject* tri, Object* obj, const std::string& name, TimeValue t,
                           TR_Record*& rec) {
    Matrix3 nodeTM = node->GetNodeTM(t);
    rec = NewRecord();
    if (!rec) return false;
    Pair(rec, "name", name);
    std::string actor;
    if (!node->GetUserPropString("\"actortype\"", actor)) actor = "unknownactor";
    actor = base::ToLower(actor);
    // Compares 11 characters, the opening quote and cameraspot, so a quoted CameraSpot2 matches
    // too after lowercasing.
    if (tri && actor.compare(0, 11, "\"cameraspot") == 0) {
        Mesh& mesh = tri->GetMesh();
        Matrix3 objTM = node->GetObjectTM(t);
        if (mesh.getNumFaces() == 0) return false;
        Box3 box = mesh.getBoundingBox();
        Point3 centroid = box.Center() * objTM;
        // The radius is measured in the xy plane: a vertex 3 away in x and 4 in y counts as 5,
        // whatever its height.
        float radius = 0;
        for (const Point3& v : mesh.verts) {
            Point3 w = v * objTM;
            float dx = w.x - centroid.x, dy = w.y - centroid.y;
            radius = std::max(radius, std::sqrt(dx * dx + dy * dy));
        }
        // Cameras and lights look down their local negative z axis; VectorTransform turns that
        // axis into world space without adding the node's position.
        Point3 dir = nodeTM.VectorTransform(Point3(0, 0, -1));
        // Rotation is removed from a copy, so the bounds are those of the object's own box and do
        // not turn with the node.
        Matrix3 noRot = objTM;
        noRot.NoRot();
        Point3 mn = box.pmin * noRot, mx = box.pmax * noRot;
        // These calls only set a flag. The pairs are still added, and Run gives up the export once
        // the node is finished.
        Finite(centroid);
        Finite(radius);
        Finite(dir);
        Finite(mn);
        Finite(mx);
        Pair(rec, "centroid", P5(centroid));
        Pair(rec, "direction", P5(dir));
        Pair(rec, "radius", G(radius));
        Pair(rec, "minX", G(mn.x));
        Pair(rec, "minY", G(mn.y));
        Pair(rec, "minZ", G(mn.z));
        Pair(rec, "maxX", G(mx.x));
        Pair(rec, "maxY", G(mx.y));
        Pair(rec, "maxZ", G(mx.z));
    } else {
        Class_ID cid = obj->ClassID();
        switch (obj->SuperClassID()) {
        case CAMERA_CLASS_ID:
            if (cid == SIMPLE_CAM_CLASS_ID) Pair(rec, "thingtype", "CAMERA");
            break;
        case LIGHT_CLASS_ID: {
            auto* light = dynamic_cast<LightObject*>(obj);
            if (!light) break;  // not a light, whatever it claims
            LightState ls;
            Interval valid;
            // Must come before the pairs below, which take cone, color, intensity and attenuation
            // from ls.
            light->EvalLightState(t, valid, &ls);
            Pair(rec, "classname", "thing");
            if (cid == OMNI_LIGHT_CLASS_ID) {
                Pair(rec, "thingtype", "OMNILIGHT");
            } else if (cid == FSPOT_LIGHT_CLASS_ID || cid == SPOT_LIGHT_CLASS_ID) {
                Pair(rec, "thingtype", "SPOTLIGHT");
                Point3 dir = nodeTM.VectorTransform(Point3(0, 0, -1));
                Finite(dir);
                Pair(rec, "direction", P5(dir));
                Pair(rec, "hotspot", G(ls.hotsize));
                Pair(rec, "falloff", G(ls.fallsize));
                if (light->GetSpotShape() == RECT_LIGHT) Pair(rec, "aspect", G(light->GetAspect(0)));
            }
            Pair(rec, "color", base::Format("%.5g %.5g %.5g", ls.color.r, ls.color.g, ls.color.b));
            Pair(rec, "intensity", G(ls.intens));
            Pair(rec, "attenuation", base::Format("%.5g %.5g", ls.attenStart, ls.attenEnd));
            break;
        }
        case HELPER_CLASS_ID:
            if (cid == DUMMY_CLASS_ID) Pair(rec, "thingtype", "DUMMY");
            break;
        default: break;
        }
    }
    // The node's local x axis in world space; an unrotated, unscaled node gives 1 0 0.
    Point3 normal = nodeTM.VectorTransform(Point3(1, 0, 0));
    Finite(normal);
    Pair(rec, "normal", P5(normal));
    return true;
}

// Shows a message for each failure itself, so the caller only has to translate the result code.
int Km1Writer::Run(const char* name, ExpInterface* ei) {
    TimeValue t = m_ip->GetTime();
    NodeCollector nodes(ei->theScene, t, m_ip, m_ctx.exportSelected);
    // An empty collection counts as success, but no file is written.
    if (nodes.Count() == 0) {
        ShowExportMessage(m_ctx.shell, IDS_NO_DATA, IDS_CAPTION, kMbOk);
        return kWriteOk;
    }
    // The root has to exist first, because NewRecord attaches each record to it.
    Check(TR_NewRecord(&m_root), "TR_NewRecord: Unable to allocate memory.");
    TR_Record* header = NewRecord();
    if (header) {
        Box3 bounds = nodes.WorldBounds();
        // An empty box has no meaningful corners to subtract.
        Point3 d = bounds.IsEmpty() ? Point3() : bounds.pmax - bounds.pmin;
        Pair(header, "classname", "maxexport");
        Pair(header, "version", "3");
        // Counts collected nodes of every kind, lights and helpers included, before meshes without
        // faces are passed over.
        Check(TR_AddIntPair(header, "numpoly", nodes.Count()), header);
        Check(TR_AddFloatPair(header, "xDelta", d.x), header);
        Check(TR_AddFloatPair(header, "yDelta", d.y), header);
        Check(TR_AddFloatPair(header, "zDelta", d.z), header);
    }
    const int n = nodes.Count();
    for (int i = 0; i < n && m_ok; ++i) {
        const NodeCollector::Entry& item = nodes.Item(i);
        INode* node = item.node;
        bool made = false;
        // made tells whether the conversion created a new object, which this loop must then
        // delete.
        TriObject* tri = ConvertToTri(item.object, t, made);
        const std::string nodeName = Km1NodeName(node->GetName());
        std::string cls;
        bool defaultClass = false;
        if (node->GetUserPropString("\"classname\"", cls)) {
            cls = base::ToLower(cls);
        } else {
            cls = "world";
            defaultClass = true;
        }
        // A class read from the properties may still carry its quotes, so both spellings are
        // tested. A mesh of any other class goes to WriteThing.
        const bool meshBranch =
            tri && (cls == "world" || cls == "\"world\"" || cls == "polyentity" || cls == "\"polyentity\"");
        TR_Record* rec = nullptr;
        bool complete;
        int vertices = 0;
        if (meshBranch) {
            complete = WriteMesh(node, tri, nodeName, defaultClass, t, rec);
            // Read while the mesh still exists; a converted one is deleted just below.
            vertices = tri->GetMesh().getNumVerts();
        } else {
            complete = WriteThing(node, tri, item.object, nodeName, t, rec);
        }
        if (made) tri->DeleteThis();
        if (!complete) continue;
        std::string props;
        node->GetUserPropBuffer(props);
        AddUserPropPairs(rec, props);
        Point3 origin = node->GetNodeTM(t).GetTrans();
        Finite(origin);
        // One test covers the numbers noted by WriteMesh or WriteThing as well as the origin.
        if (!m_finite) {
            ShowExportText(m_ctx.shell, OutOfRangeText(node->GetName()), IDS_CAPTION, kMbOk);
            return kWriteFailed;
        }
        Pair(rec, "origin", base::Format("%g %g %g", origin.x, origin.y, origin.z));
        // Raised only after WriteMesh has used the old base for vertices and faces; a thing adds
        // 0.
        m_vertexBase += vertices;
        // The long long factor keeps 100 * i from overflowing int; node 1 of 3 reports 33.
        m_ip->ProgressUpdate((int)(100LL * i / n));
        if (CancelConfirmed(m_ctx.shell, m_ip)) return kWriteStopped;
    }
    // Also reached when the root or header failed, since the loop then does not run at all.
    if (!m_ok) {
        ShowExportText(m_ctx.shell, m_error, IDS_CAPTION, kMbOk);
        return kWriteFailed;
    }
    std::string why;
    int w = TR_WriteFile(name, m_root, &why);
    if (w == TR_WRITE_NOT_CREATED) {
        ShowFileMessage(m_ctx.shell, IDS_CANT_CREATE, name, why);
        return kWriteNotCreated;
    }
    if (w != TR_WRITE_OK) {
        ShowFileMessage(m_ctx.shell, IDS_WRITE_ERROR, name, why);
        return kWriteFailed;
    }
    return kWriteOk;
}

}  // namespace

// Replaces separators, quotes and line breaks and puts the rest in upper case: "Box #1" becomes
// BOX__1. Different names can end up equal, as "box 1" and "Box_1" do. Null gives an empty name.
std::string Km1NodeName(const char* name) {
    std::string s = name ? name : "";
    for (char& c : s) {
        if (c == ' ' || c == '/' || c == '#' || c == '"' || c == '\r' || c == '\n')
            c = '_';
        else
            c = base::ToUpperAscii(c);
    }
    return s;
}

int WriteKm1File(const char* name, ExpInterface* ei, Interface* ip, const ExportContext& ctx) {
    Km1Writer w(ip, ctx);
    return w.Run(name, ei);
}
