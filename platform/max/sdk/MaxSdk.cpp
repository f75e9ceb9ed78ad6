/*
 * Keeps the state behind the plug-in SDK classes in plain memory: keyed parameters, bounding
 * boxes, mesh normals, modifier stacks, skin and Physique weights, and materials. Data comes in
 * through setters and is read back by index; the index getters defined here check the range and
 * give null, zero, -1 or a default point outside it. Objects, modifiers, maps and sub-materials
 * handed over become the receiver's and are freed with DeleteThis, while bones and nodes are
 * borrowed. Two orders matter: build normals after vertices and faces are set, and add bones
 * before the weights that name them.
 */
#include "max.h"

#include "StringFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// ---- debug output and custom controls --------------------------------------

namespace {
void (*g_debugSink)(const char*) = nullptr;
int g_customControlsInit = 0;
}  // namespace

void SetDebugPrintSink(void (*sink)(const char* text)) {
    g_debugSink = sink;
}
bool DebugPrintActive() {
    return g_debugSink != nullptr;
}

// The sink is tested before formatting, so a call with output off costs no string work. The sink
// gets a pointer into a local string that dies when the call returns; a sink that keeps the text
// must copy it.
void DebugPrint(const char* format, ...) {
    if (!g_debugSink) return;
    va_list ap;
    va_start(ap, format);
    std::string text = base::FormatV(format, ap);
    va_end(ap);
    g_debugSink(text.c_str());
}

void InitCustomControls(HINSTANCE) {
    ++g_customControlsInit;
}
int CustomControlsInitCount() {
    return g_customControlsInit;
}

// A request for 0 bytes asks for 1, because malloc(0) may return null and the caller could not
// tell that from running out of memory.
void* MAX_malloc(size_t size) {
    return std::malloc(size ? size : 1);
}
void MAX_free(void* p) {
    std::free(p);
}

// ---- parameter blocks ----------------------------------------------------------

BOOL IParamBlock2::SetValue(int id, TimeValue t, float v) {
    // The search keeps at most one key per id and time, so setting the same pair twice replaces
    // the value. New keys go to the end.
    for (auto& k : m_keys)
        if (k.id == id && k.t == t) {
            k.v = v;
            return TRUE;
        }
    m_keys.push_back({id, t, v});
    return TRUE;
}

// The value of the latest key at or before t, else the earliest key.
BOOL IParamBlock2::GetValue(int id, TimeValue t, float& v) const {
    const Key* best = nullptr;
    const Key* first = nullptr;
    for (const auto& k : m_keys) {
        if (k.id != id) continue;
        if (!first || k.t < first->t) first = &k;
        // With keys at 0 and 100, time 50 picks the key at 0 and time 100 picks its own; time -5
        // finds no best and falls back to first, the key at 0.
        if (k.t <= t && (!best || k.t > best->t)) best = &k;
    }
    if (!best) best = first;
    if (!best) return FALSE;
    v = best->v;
    return TRUE;
}

int IParamBlock2::NumParams() const {
    int n = 0;
    // Highest id plus one, not a count of the ids in use: ids 0 and 3 give 4, and no keys give 0.
    for (const auto& k : m_keys) n = k.id + 1 > n ? k.id + 1 : n;
    return n;
}

// ---- objects ----------------------------------------------------------------------

int Object::CanConvertToType(Class_ID cid) {
    return cid == ClassID() ? 1 : 0;
}

Object* Object::ConvertToType(TimeValue, Class_ID cid) {
    return cid == ClassID() ? this : nullptr;
}

void Object::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) {
    box.Init();
}

void Object::GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) {
    Box3 local;
    GetLocalBoundBox(t, node, vpt, local);
    // An empty box has nothing to transform and a null node has no transform, so both cases hand
    // back the local box.
    if (local.IsEmpty() || !node) {
        box = local;
        return;
    }
    box = local * node->GetObjectTM(t);
}

int TriObject::CanConvertToType(Class_ID cid) {
    return cid == triObjectClassID ? 1 : 0;
}

Object* TriObject::ConvertToType(TimeValue, Class_ID cid) {
    return cid == triObjectClassID ? this : nullptr;
}

void TriObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) {
    box = mesh.getBoundingBox();
}

TriObject* CreateNewTriObject() {
    return new TriObject;
}

void DummyObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) {
    box = m_box;
}

BoneObject::BoneObject() {
    m_pblock.SetValue(0, 0, 10.0f);
    m_pblock.SetValue(1, 0, 10.0f);
    m_pblock.SetValue(2, 0, 0.9f);
    m_pblock.SetValue(3, 0, 10.0f);
}

int GenLight::EvalLightState(TimeValue, Interval& valid, LightState* ls) {
    valid = FOREVER();
    if (ls) {
        *ls = m_state;
        // The type follows the class id and replaces whatever m_state.type holds; an id that is
        // neither omni nor directional comes out as spot.
        ls->type = m_classId == OMNI_LIGHT_CLASS_ID                                        ? OMNI_LGT
                   : (m_classId == DIR_LIGHT_CLASS_ID || m_classId == TDIR_LIGHT_CLASS_ID) ? DIRECT_LGT
                                                                                           : SPOT_LGT;
    }
    return 1;
}

// ---- meshes -------------------------------------------------------------------------

void Face::setEdgeVisFlags(int va, int vb, int vc) {
    flags &= ~EDGE_ALL;
    if (va) flags |= EDGE_A;
    if (vb) flags |= EDGE_B;
    if (vc) flags |= EDGE_C;
}

bool Mesh::setNumVerts(int n) {
    // Rejected before the cast, since a negative count turned into size_t would ask for a huge
    // vector; the mesh stays as it was. The three setters below do the same.
    if (n < 0) return false;
    verts.resize((size_t)n);
    return true;
}

bool Mesh::setNumFaces(int n) {
    if (n < 0) return false;
    faces.resize((size_t)n);
    return true;
}

bool Mesh::setNumTVerts(int n) {
    if (n < 0) return false;
    tVerts.resize((size_t)n);
    return true;
}

bool Mesh::setNumTVFaces(int n) {
    if (n < 0) return false;
    tvFace.resize((size_t)n);
    return true;
}

void Mesh::buildNormals() {
    m_faceNormals.assign(faces.size(), Point3());
    m_vertNormals.assign(verts.size(), Point3());
    for (size_t f = 0; f < faces.size(); ++f) {
        const Face& fc = faces[f];
        // A face that names a missing vertex keeps the default normal and adds nothing to its
        // vertices.
        if (fc.v[0] >= verts.size() || fc.v[1] >= verts.size() || fc.v[2] >= verts.size()) continue;
        const Point3& a = verts[fc.v[0]];
        const Point3& b = verts[fc.v[1]];
        const Point3& c = verts[fc.v[2]];
        // Normalized before it is added below, so faces count equally at a shared vertex whatever
        // their area. The winding matters: swapping two corners flips the normal.
        Point3 n = Normalize((b - a) ^ (c - b));
        n = Point3(n.x + 0.0f, n.y + 0.0f, n.z + 0.0f);  // no negative zeros
        m_faceNormals[f] = n;
        for (int k = 0; k < 3; ++k) m_vertNormals[fc.v[k]] += n;
    }
    for (auto& n : m_vertNormals) n = Normalize(n);
}

Point3 Mesh::getFaceNormal(int f) const {
    if (f < 0 || (size_t)f >= m_faceNormals.size()) return Point3();
    return m_faceNormals[(size_t)f];
}

void Mesh::setFaceNormal(int f, const Point3& n) {
    if (f < 0) return;
    // Grows to the face count when that covers f, else to f + 1: with 10 faces, index 2 makes 10
    // entries; with 1 face, index 4 makes 5.
    if ((size_t)f >= m_faceNormals.size())
        m_faceNormals.resize(faces.size() > (size_t)f ? faces.size() : (size_t)f + 1);
    m_faceNormals[(size_t)f] = n;
}

Point3 Mesh::getNormal(int v) const {
    if (v < 0 || (size_t)v >= m_vertNormals.size()) return Point3();
    return m_vertNormals[(size_t)v];
}

void Mesh::buildBoundingBox() {
    m_bbox.Init();
    for (const auto& p : verts) m_bbox += p;
}

Box3 Mesh::getBoundingBox(const Matrix3* tm) {
    Box3 b;
    for (const auto& p : verts) b += tm ? p * *tm : p;
    return b;
}

// ---- derived objects and modifiers ------------------------------------------------

namespace {
// Holds a base object and a list of modifiers and owns both. Evaluation, conversion and boxes go
// straight to the base; the modifiers are stored and listed but not applied.
class DerivedObject : public IDerivedObject {
  public:
    explicit DerivedObject(Object* base) : m_base(base) {}
    ~DerivedObject() override {
        for (auto* m : m_mods) m->DeleteThis();
        if (m_base) m_base->DeleteThis();
    }
    int NumModifiers() override { return (int)m_mods.size(); }
    Modifier* GetModifier(int i) override { return i >= 0 && (size_t)i < m_mods.size() ? m_mods[(size_t)i] : nullptr; }
    void AddModifier(Modifier* mod, ModContext*, int before) override {
        if (!mod) return;
        // A position equal to the size appends; a negative or larger one means the front. With two
        // modifiers, 2 appends and 3 becomes 0.
        if (before < 0 || (size_t)before > m_mods.size()) before = 0;
        m_mods.insert(m_mods.begin() + before, mod);
    }
    Object* GetObjRef() override { return m_base; }
    Object* FindBaseObject() override { return m_base ? m_base->FindBaseObject() : nullptr; }
    ObjectState Eval(TimeValue t) override { return m_base ? m_base->Eval(t) : ObjectState(); }
    int CanConvertToType(Class_ID cid) override { return m_base ? m_base->CanConvertToType(cid) : 0; }
    Object* ConvertToType(TimeValue t, Class_ID cid) override {
        return m_base ? m_base->ConvertToType(t, cid) : nullptr;
    }
    void GetLocalBoundBox(TimeValue t, INode* n, ViewExp* v, Box3& b) override {
        if (m_base)
            m_base->GetLocalBoundBox(t, n, v, b);
        else
            b.Init();
    }
    void GetWorldBoundBox(TimeValue t, INode* n, ViewExp* v, Box3& b) override {
        if (m_base)
            m_base->GetWorldBoundBox(t, n, v, b);
        else
            b.Init();
    }

  private:
    Object* m_base;
    std::vector<Modifier*> m_mods;
};
}  // namespace

IDerivedObject* CreateDerivedObject(Object* base) {
    return new DerivedObject(base);
}

void* SkinModifier::GetInterface(uint32_t id) {
    // The cast picks the right base subobject before the pointer becomes void*. With several bases
    // their addresses differ, so the caller must cast back to exactly this interface.
    if (id == I_SKIN) return static_cast<ISkin*>(this);
    if (id == I_SKINIMPORTDATA) return static_cast<ISkinImportData*>(this);
    return nullptr;
}

INode* SkinModifier::GetBone(int i) {
    return i >= 0 && (size_t)i < m_bones.size() ? m_bones[(size_t)i] : nullptr;
}

BOOL SkinModifier::AddBoneEx(INode* bone, BOOL) {
    // emplace tests for a duplicate and assigns the index in one step: the index is the size
    // before push_back, so the map and the vector agree.
    if (!bone || !m_boneIndex.emplace(bone, (int)m_bones.size()).second) return FALSE;
    m_bones.push_back(bone);
    // A bone unknown earlier may be cached as -1; dropping the cached list makes the next
    // AddWeights look its bones up again.
    m_lastBones.clear();
    return TRUE;
}

BOOL SkinModifier::AddWeights(INode*, int vertex, const std::vector<INode*>& bones, const std::vector<float>& weights) {
    if (vertex < 0 || bones.size() != weights.size()) return FALSE;
    if ((size_t)vertex >= m_points.size()) m_points.resize((size_t)vertex + 1);
    auto& pt = m_points[(size_t)vertex];
    pt.clear();
    if (bones != m_lastBones) {
        m_lastBones = bones;
        m_lastIndices.clear();
        for (INode* b : bones) {
            auto found = m_boneIndex.find(b);
            m_lastIndices.push_back(found == m_boneIndex.end() ? -1 : found->second);
        }
    }
    pt.reserve(bones.size());
    // Bones that were not added through AddBoneEx have index -1 and are dropped with their weight;
    // the remaining weights are not rescaled.
    for (size_t i = 0; i < bones.size(); ++i)
        if (m_lastIndices[i] >= 0) pt.push_back({m_lastIndices[i], weights[i]});
    return TRUE;
}

int SkinModifier::GetNumAssignedBones(int v) {
    return v >= 0 && (size_t)v < m_points.size() ? (int)m_points[(size_t)v].size() : 0;
}

int SkinModifier::GetAssignedBone(int v, int i) {
    if (i < 0 || i >= GetNumAssignedBones(v)) return -1;
    return m_points[(size_t)v][(size_t)i].bone;
}

float SkinModifier::GetBoneWeight(int v, int i) {
    if (i < 0 || i >= GetNumAssignedBones(v)) return 0.0f;
    return m_points[(size_t)v][(size_t)i].weight;
}

namespace {
class PhyRigid : public IPhyRigidVertex {
  public:
    explicit PhyRigid(INode* n) : m_node(n) {}
    int GetVertexType() override { return RIGID_TYPE; }
    INode* GetNode() override { return m_node; }

  private:
    INode* m_node;
};

class PhyBlended : public IPhyBlendedRigidVertex {
  public:
    explicit PhyBlended(const std::vector<PhysiqueModifier::Link>& l) : m_links(l) {}
    int GetVertexType() override { return RIGID_BLENDED_TYPE; }
    int GetNumberNodes() override { return (int)m_links.size(); }
    INode* GetNode(int i) override { return i >= 0 && (size_t)i < m_links.size() ? m_links[(size_t)i].node : nullptr; }
    float GetWeight(int i) override { return i >= 0 && (size_t)i < m_links.size() ? m_links[(size_t)i].weight : 0.0f; }

  private:
    std::vector<PhysiqueModifier::Link> m_links;
};

// Reads the modifier's vertex list in place, so the modifier must outlive the context.
class PhyContext : public IPhyContextExport {
  public:
    explicit PhyContext(PhysiqueModifier* m) : m_modifier(m) {}
    int GetNumberVertices() override { return (int)m_modifier->vertices.size(); }
    void ConvertToRigid(BOOL) override {}
    void AllowBlending(BOOL) override {}
    IPhyVertexExport* GetVertexInterface(int i) override {
        if (i < 0 || (size_t)i >= m_modifier->vertices.size()) return nullptr;
        const auto& links = m_modifier->vertices[(size_t)i];
        // The number of links decides: none gives null, one a rigid vertex, more a blended vertex
        // with its own copy of the links.
        if (links.empty()) return nullptr;
        if (links.size() == 1) return new PhyRigid(links[0].node);
        return new PhyBlended(links);
    }
    void ReleaseVertexInterface(IPhyVertexExport* v) override { delete v; }

  private:
    PhysiqueModifier* m_modifier;
};
}  // namespace

void* PhysiqueModifier::GetInterface(uint32_t id) {
    return id == I_PHYINTERFACE ? static_cast<IPhysiqueExport*>(this) : nullptr;
}

IPhyContextExport* PhysiqueModifier::GetContextInterface(INode* node) {
    if (skinNode && node != skinNode) return nullptr;
    return new PhyContext(this);
}

void PhysiqueModifier::ReleaseContextInterface(IPhyContextExport* c) {
    delete c;
}

// ---- materials -----------------------------------------------------------------------

BitmapTex* NewDefaultBitmapTex() {
    return new BitmapTex;
}

StdMat::StdMat() = default;

StdMat::~StdMat() {
    for (auto* m : m_maps)
        if (m) m->DeleteThis();
}

Texmap* StdMat::GetSubTexmap(int i) {
    return i >= 0 && i < STD_NUM_MAPS ? m_maps[i] : nullptr;
}

void StdMat::SetSubTexmap(int i, Texmap* m) {
    // Ownership passes even when the index is out of range, so the map is deleted here rather than
    // left to the caller.
    if (i < 0 || i >= STD_NUM_MAPS) {
        if (m) m->DeleteThis();
        return;
    }
    // Setting the same map again must not delete it, or the slot would point at freed memory.
    if (m_maps[i] && m_maps[i] != m) m_maps[i]->DeleteThis();
    m_maps[i] = m;
}

void StdMat::SetTexmapAmt(int i, float amt, TimeValue) {
    if (i >= 0 && i < STD_NUM_MAPS) m_amounts[i] = amt;
}

float StdMat::GetTexmapAmt(int i, TimeValue) const {
    return i >= 0 && i < STD_NUM_MAPS ? m_amounts[i] : 0.0f;
}

void StdMat::EnableMap(int i, BOOL on) {
    if (i >= 0 && i < STD_NUM_MAPS) m_enabled[i] = on != 0;
}

BOOL StdMat::MapEnabled(int i) const {
    return i >= 0 && i < STD_NUM_MAPS && m_enabled[i];
}

uint32_t StdMat::Requirements(int) {
    return m_faceMap ? MTLREQ_FACEMAP : 0;
}

StdMat* NewDefaultStdMat() {
    return new StdMat;
}

MultiMtl::~MultiMtl() {
    for (auto* m : m_subs)
        if (m) m->DeleteThis();
}

Mtl* MultiMtl::GetSubMtl(int i) {
    return i >= 0 && (size_t)i < m_subs.size() ? m_subs[(size_t)i] : nullptr;
}

void MultiMtl::SetNumSubMtls(int n) {
    if (n < 0) n = 0;
    // Materials past the new end are deleted before resize drops their pointers; growing adds null
    // slots.
    for (size_t i = (size_t)n; i < m_subs.size(); ++i)
        if (m_subs[i]) m_subs[i]->DeleteThis();
    m_subs.resize((size_t)n, nullptr);
}

void MultiMtl::SetSubMtl(int i, Mtl* m) {
    if (i < 0) {
        if (m) m->DeleteThis();
        return;
    }
    // Grows on demand: setting slot 3 of a one-slot material makes four slots, with 1 and 2 null.
    if ((size_t)i >= m_subs.size()) m_subs.resize((size_t)i + 1, nullptr);
    if (m_subs[(size_t)i] && m_subs[(size_t)i] != m) m_subs[(size_t)i]->DeleteThis();
    m_subs[(size_t)i] = m;
}

MultiMtl* NewDefaultMultiMtl() {
    return new MultiMtl;
}
