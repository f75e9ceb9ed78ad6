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

void* MAX_malloc(size_t size) {
    return std::malloc(size ? size : 1);
}
void MAX_free(void* p) {
    std::free(p);
}

// ---- parameter blocks ----------------------------------------------------------

BOOL IParamBlock2::SetValue(int id, TimeValue t, float v) {
    for (auto& k : keys_)
        if (k.id == id && k.t == t) {
            k.v = v;
            return TRUE;
        }
    keys_.push_back({id, t, v});
    return TRUE;
}

// The value of the latest key at or before t, else the earliest key.
BOOL IParamBlock2::GetValue(int id, TimeValue t, float& v) const {
    const Key* best = nullptr;
    const Key* first = nullptr;
    for (const auto& k : keys_) {
        if (k.id != id) continue;
        if (!first || k.t < first->t) first = &k;
        if (k.t <= t && (!best || k.t > best->t)) best = &k;
    }
    if (!best) best = first;
    if (!best) return FALSE;
    v = best->v;
    return TRUE;
}

int IParamBlock2::NumParams() const {
    int n = 0;
    for (const auto& k : keys_) n = k.id + 1 > n ? k.id + 1 : n;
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
    box = box_;
}

BoneObject::BoneObject() {
    pblock_.SetValue(0, 0, 10.0f);
    pblock_.SetValue(1, 0, 10.0f);
    pblock_.SetValue(2, 0, 0.9f);
    pblock_.SetValue(3, 0, 10.0f);
}

int GenLight::EvalLightState(TimeValue, Interval& valid, LightState* ls) {
    valid = FOREVER();
    if (ls) {
        *ls = state_;
        ls->type = cid_ == OMNI_LIGHT_CLASS_ID                                   ? OMNI_LGT
                   : (cid_ == DIR_LIGHT_CLASS_ID || cid_ == TDIR_LIGHT_CLASS_ID) ? DIRECT_LGT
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
    faceNormals_.assign(faces.size(), Point3());
    vertNormals_.assign(verts.size(), Point3());
    for (size_t f = 0; f < faces.size(); ++f) {
        const Face& fc = faces[f];
        if (fc.v[0] >= verts.size() || fc.v[1] >= verts.size() || fc.v[2] >= verts.size()) continue;
        const Point3& a = verts[fc.v[0]];
        const Point3& b = verts[fc.v[1]];
        const Point3& c = verts[fc.v[2]];
        Point3 n = Normalize((b - a) ^ (c - b));
        n = Point3(n.x + 0.0f, n.y + 0.0f, n.z + 0.0f);  // no negative zeros
        faceNormals_[f] = n;
        for (int k = 0; k < 3; ++k) vertNormals_[fc.v[k]] += n;
    }
    for (auto& n : vertNormals_) n = Normalize(n);
}

Point3 Mesh::getFaceNormal(int f) const {
    if (f < 0 || (size_t)f >= faceNormals_.size()) return Point3();
    return faceNormals_[(size_t)f];
}

void Mesh::setFaceNormal(int f, const Point3& n) {
    if (f < 0) return;
    if ((size_t)f >= faceNormals_.size()) faceNormals_.resize(faces.size() > (size_t)f ? faces.size() : (size_t)f + 1);
    faceNormals_[(size_t)f] = n;
}

Point3 Mesh::getNormal(int v) const {
    if (v < 0 || (size_t)v >= vertNormals_.size()) return Point3();
    return vertNormals_[(size_t)v];
}

void Mesh::buildBoundingBox() {
    bbox_.Init();
    for (const auto& p : verts) bbox_ += p;
}

Box3 Mesh::getBoundingBox(const Matrix3* tm) {
    Box3 b;
    for (const auto& p : verts) b += tm ? p * *tm : p;
    return b;
}

// ---- derived objects and modifiers ------------------------------------------------

namespace {
class DerivedObject : public IDerivedObject {
  public:
    explicit DerivedObject(Object* base) : base_(base) {}
    ~DerivedObject() override {
        for (auto* m : mods_) m->DeleteThis();
        if (base_) base_->DeleteThis();
    }
    int NumModifiers() override { return (int)mods_.size(); }
    Modifier* GetModifier(int i) override { return i >= 0 && (size_t)i < mods_.size() ? mods_[(size_t)i] : nullptr; }
    void AddModifier(Modifier* mod, ModContext*, int before) override {
        if (!mod) return;
        if (before < 0 || (size_t)before > mods_.size()) before = 0;
        mods_.insert(mods_.begin() + before, mod);
    }
    Object* GetObjRef() override { return base_; }
    Object* FindBaseObject() override { return base_ ? base_->FindBaseObject() : nullptr; }
    ObjectState Eval(TimeValue t) override { return base_ ? base_->Eval(t) : ObjectState(); }
    int CanConvertToType(Class_ID cid) override { return base_ ? base_->CanConvertToType(cid) : 0; }
    Object* ConvertToType(TimeValue t, Class_ID cid) override { return base_ ? base_->ConvertToType(t, cid) : nullptr; }
    void GetLocalBoundBox(TimeValue t, INode* n, ViewExp* v, Box3& b) override {
        if (base_)
            base_->GetLocalBoundBox(t, n, v, b);
        else
            b.Init();
    }
    void GetWorldBoundBox(TimeValue t, INode* n, ViewExp* v, Box3& b) override {
        if (base_)
            base_->GetWorldBoundBox(t, n, v, b);
        else
            b.Init();
    }

  private:
    Object* base_;
    std::vector<Modifier*> mods_;
};
}  // namespace

IDerivedObject* CreateDerivedObject(Object* base) {
    return new DerivedObject(base);
}

void* SkinModifier::GetInterface(uint32_t id) {
    if (id == I_SKIN) return static_cast<ISkin*>(this);
    if (id == I_SKINIMPORTDATA) return static_cast<ISkinImportData*>(this);
    return nullptr;
}

INode* SkinModifier::GetBone(int i) {
    return i >= 0 && (size_t)i < bones_.size() ? bones_[(size_t)i] : nullptr;
}

BOOL SkinModifier::AddBoneEx(INode* bone, BOOL) {
    if (!bone) return FALSE;
    for (auto* b : bones_)
        if (b == bone) return FALSE;
    bones_.push_back(bone);
    return TRUE;
}

BOOL SkinModifier::AddWeights(INode*, int vertex, const std::vector<INode*>& bones, const std::vector<float>& weights) {
    if (vertex < 0 || bones.size() != weights.size()) return FALSE;
    if ((size_t)vertex >= points_.size()) points_.resize((size_t)vertex + 1);
    auto& pt = points_[(size_t)vertex];
    pt.clear();
    for (size_t i = 0; i < bones.size(); ++i) {
        for (size_t b = 0; b < bones_.size(); ++b)
            if (bones_[b] == bones[i]) {
                pt.push_back({(int)b, weights[i]});
                break;
            }
    }
    return TRUE;
}

int SkinModifier::GetNumAssignedBones(int v) {
    return v >= 0 && (size_t)v < points_.size() ? (int)points_[(size_t)v].size() : 0;
}

int SkinModifier::GetAssignedBone(int v, int i) {
    if (i < 0 || i >= GetNumAssignedBones(v)) return -1;
    return points_[(size_t)v][(size_t)i].bone;
}

float SkinModifier::GetBoneWeight(int v, int i) {
    if (i < 0 || i >= GetNumAssignedBones(v)) return 0.0f;
    return points_[(size_t)v][(size_t)i].weight;
}

namespace {
class PhyRigid : public IPhyRigidVertex {
  public:
    explicit PhyRigid(INode* n) : n_(n) {}
    int GetVertexType() override { return RIGID_TYPE; }
    INode* GetNode() override { return n_; }

  private:
    INode* n_;
};

class PhyBlended : public IPhyBlendedRigidVertex {
  public:
    explicit PhyBlended(const std::vector<PhysiqueModifier::Link>& l) : l_(l) {}
    int GetVertexType() override { return RIGID_BLENDED_TYPE; }
    int GetNumberNodes() override { return (int)l_.size(); }
    INode* GetNode(int i) override { return i >= 0 && (size_t)i < l_.size() ? l_[(size_t)i].node : nullptr; }
    float GetWeight(int i) override { return i >= 0 && (size_t)i < l_.size() ? l_[(size_t)i].weight : 0.0f; }

  private:
    std::vector<PhysiqueModifier::Link> l_;
};

class PhyContext : public IPhyContextExport {
  public:
    explicit PhyContext(PhysiqueModifier* m) : m_(m) {}
    int GetNumberVertices() override { return (int)m_->vertices.size(); }
    void ConvertToRigid(BOOL) override {}
    void AllowBlending(BOOL) override {}
    IPhyVertexExport* GetVertexInterface(int i) override {
        if (i < 0 || (size_t)i >= m_->vertices.size()) return nullptr;
        const auto& links = m_->vertices[(size_t)i];
        if (links.empty()) return nullptr;
        if (links.size() == 1) return new PhyRigid(links[0].node);
        return new PhyBlended(links);
    }
    void ReleaseVertexInterface(IPhyVertexExport* v) override { delete v; }

  private:
    PhysiqueModifier* m_;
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
    for (auto* m : maps_)
        if (m) m->DeleteThis();
}

Texmap* StdMat::GetSubTexmap(int i) {
    return i >= 0 && i < STD_NUM_MAPS ? maps_[i] : nullptr;
}

void StdMat::SetSubTexmap(int i, Texmap* m) {
    if (i < 0 || i >= STD_NUM_MAPS) {
        if (m) m->DeleteThis();
        return;
    }
    if (maps_[i] && maps_[i] != m) maps_[i]->DeleteThis();
    maps_[i] = m;
}

void StdMat::SetTexmapAmt(int i, float amt, TimeValue) {
    if (i >= 0 && i < STD_NUM_MAPS) amounts_[i] = amt;
}

float StdMat::GetTexmapAmt(int i, TimeValue) const {
    return i >= 0 && i < STD_NUM_MAPS ? amounts_[i] : 0.0f;
}

void StdMat::EnableMap(int i, BOOL on) {
    if (i >= 0 && i < STD_NUM_MAPS) enabled_[i] = on != 0;
}

BOOL StdMat::MapEnabled(int i) const {
    return i >= 0 && i < STD_NUM_MAPS && enabled_[i];
}

uint32_t StdMat::Requirements(int) {
    return faceMap_ ? MTLREQ_FACEMAP : 0;
}

StdMat* NewDefaultStdMat() {
    return new StdMat;
}

MultiMtl::~MultiMtl() {
    for (auto* m : subs_)
        if (m) m->DeleteThis();
}

Mtl* MultiMtl::GetSubMtl(int i) {
    return i >= 0 && (size_t)i < subs_.size() ? subs_[(size_t)i] : nullptr;
}

void MultiMtl::SetNumSubMtls(int n) {
    if (n < 0) n = 0;
    for (size_t i = (size_t)n; i < subs_.size(); ++i)
        if (subs_[i]) subs_[i]->DeleteThis();
    subs_.resize((size_t)n, nullptr);
}

void MultiMtl::SetSubMtl(int i, Mtl* m) {
    if (i < 0) {
        if (m) m->DeleteThis();
        return;
    }
    if ((size_t)i >= subs_.size()) subs_.resize((size_t)i + 1, nullptr);
    if (subs_[(size_t)i] && subs_[(size_t)i] != m) subs_[(size_t)i]->DeleteThis();
    subs_[(size_t)i] = m;
}

MultiMtl* NewDefaultMultiMtl() {
    return new MultiMtl;
}
