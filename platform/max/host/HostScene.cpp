#include "HostScene.h"

#include <algorithm>
#include <cstdlib>

#include "TextCompare.h"

namespace {

Matrix3 ParamMatrix(const Point3& pos, const Point3& rotDeg, const Point3& scale) {
    float ang[3] = {DegToRad(rotDeg.x), DegToRad(rotDeg.y), DegToRad(rotDeg.z)};
    Matrix3 r;
    EulerToMatrix(ang, r, EULERTYPE_XYZ);
    Matrix3 m = ScaleMatrix(scale) * r;
    m.SetTrans(pos);
    return m;
}

Point3 Lerp(const Point3& a, const Point3& b, float f) {
    return a + (b - a) * f;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Splits the user-property buffer into lines and finds "key = value".
bool FindUserProp(const std::string& buf, const std::string& key, std::string* value, size_t* lineStart,
                  size_t* lineEnd) {
    size_t pos = 0;
    while (pos <= buf.size()) {
        size_t nl = buf.find('\n', pos);
        size_t end = nl == std::string::npos ? buf.size() : nl;
        std::string line = buf.substr(pos, end - pos);
        size_t eq = line.find('=');
        if (eq != std::string::npos && base::EqualsNoCase(Trim(line.substr(0, eq)), Trim(key))) {
            if (value) *value = Trim(line.substr(eq + 1));
            if (lineStart) *lineStart = pos;
            if (lineEnd) *lineEnd = nl == std::string::npos ? buf.size() : nl + 1;
            return true;
        }
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return false;
}

}  // namespace

// ---- HostNode -------------------------------------------------------------------

HostNode::HostNode(HostScene* scene, const char* name, bool root)
    : scene_(scene), name_(name ? name : ""), root_(root) {}

HostNode::~HostNode() {
    if (object_) object_->DeleteThis();
    for (auto& c : appData_) MAX_free(c.data);
}

INode* HostNode::GetChildNode(int i) {
    return i >= 0 && (size_t)i < children_.size() ? children_[(size_t)i] : nullptr;
}

void HostNode::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // Searched from the end: a node just made is the last child.
    auto it = std::find(sib.rbegin(), sib.rend(), this);
    if (it != sib.rend()) sib.erase(std::next(it).base());
    parent_ = nullptr;
}

void HostNode::AttachChild(INode* childNode, int keepTM) {
    auto* child = static_cast<HostNode*>(childNode);
    if (!child || child == this || child->root_) return;
    // Refuse to make a node a child of its own descendant.
    for (HostNode* p = this; p; p = p->parent_)
        if (p == child) return;
    std::vector<std::pair<TimeValue, Matrix3>> worlds;
    if (keepTM) {
        for (auto& k : child->keys_) worlds.emplace_back(k.t, child->GetNodeTM(k.t));
        if (worlds.empty()) worlds.emplace_back(0, child->GetNodeTM(0));
    }
    child->DetachFromParent();
    child->parent_ = this;
    children_.push_back(child);
    if (keepTM) {
        child->keys_.clear();
        for (auto& w : worlds) {
            TransformKey k;
            k.t = w.first;
            k.m = w.second * Inverse(GetNodeTM(w.first));
            child->AddKey(k);
        }
    }
}

void HostNode::AddKey(const TransformKey& key) {
    TransformKey k = key;
    if (k.hasParams) k.m = ParamMatrix(k.pos, k.rotDeg, k.scale);
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), k.t, [](const TransformKey& a, TimeValue t) { return a.t < t; });
    if (it != keys_.end() && it->t == k.t)
        *it = k;
    else
        keys_.insert(it, k);
}

Matrix3 HostNode::LocalTM(TimeValue t) {
    if (keys_.empty()) return Matrix3(1);
    if (t <= keys_.front().t) return keys_.front().m;
    if (t >= keys_.back().t) return keys_.back().m;
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), t, [](TimeValue v, const TransformKey& a) { return v < a.t; });
    const TransformKey& b = *it;
    const TransformKey& a = *(it - 1);
    if (!a.hasParams || !b.hasParams || b.t == a.t) return a.m;
    float f = (float)(t - a.t) / (float)(b.t - a.t);
    return ParamMatrix(Lerp(a.pos, b.pos, f), Lerp(a.rotDeg, b.rotDeg, f), Lerp(a.scale, b.scale, f));
}

Matrix3 HostNode::GetNodeTM(TimeValue t, Interval* valid) {
    if (valid) *valid = Interval(t, t);
    if (root_) return Matrix3(1);
    // Local times each parent's local, walked without recursion.
    Matrix3 m = LocalTM(t);
    for (HostNode* p = parent_; p && !p->root_; p = p->parent_) m = m * p->LocalTM(t);
    return m;
}

Matrix3 HostNode::GetObjectTM(TimeValue t, Interval* valid) {
    return offset_ * GetNodeTM(t, valid);
}

void HostNode::SetNodeTM(TimeValue t, const Matrix3& tm) {
    if (root_) return;
    Matrix3 local = tm;
    if (parent_ && !parent_->root_) local = tm * Inverse(parent_->GetNodeTM(t));
    TransformKey k;
    k.t = t;
    k.m = local;
    if (!scene_->Animating() && keys_.size() <= 1) keys_.clear();
    AddKey(k);
}

const ObjectState& HostNode::EvalWorldState(TimeValue t, BOOL) {
    state_ = object_ ? object_->Eval(t) : ObjectState();
    return state_;
}

void HostNode::SetObjectRef(Object* o) {
    if (o == object_) return;
    // A derived object made over the current object keeps it; anything else replaces it.
    bool wrapped = false;
    if (o && object_ && o->SuperClassID() == GEN_DERIVOB_CLASS_ID) {
        for (Object* inner = static_cast<IDerivedObject*>(o)->GetObjRef(); inner;) {
            if (inner == object_) {
                wrapped = true;
                break;
            }
            if (inner->SuperClassID() != GEN_DERIVOB_CLASS_ID) break;
            inner = static_cast<IDerivedObject*>(inner)->GetObjRef();
        }
    }
    if (object_ && !wrapped) object_->DeleteThis();
    object_ = o;
}

void HostNode::SetMtl(Mtl* m) {
    if (m) scene_->AdoptMaterial(m);
    mtl_ = m;
}

float HostNode::GetVisibility(TimeValue t, Interval* valid) {
    if (valid) *valid = Interval(t, t);
    return visibility_;
}

void HostNode::SetVisibility(TimeValue, float vis) {
    visibility_ = vis;
}

BOOL HostNode::GetUserPropString(const char* key, std::string& value) {
    return key && FindUserProp(userProps_, key, &value, nullptr, nullptr);
}

BOOL HostNode::GetUserPropInt(const char* key, int& value) {
    std::string s;
    if (!GetUserPropString(key, s)) return FALSE;
    value = std::atoi(s.c_str());
    return TRUE;
}

BOOL HostNode::GetUserPropFloat(const char* key, float& value) {
    std::string s;
    if (!GetUserPropString(key, s)) return FALSE;
    value = (float)std::strtod(s.c_str(), nullptr);
    return TRUE;
}

BOOL HostNode::UserPropExists(const char* key) {
    return key && FindUserProp(userProps_, key, nullptr, nullptr, nullptr);
}

void HostNode::SetUserPropString(const char* key, const char* value) {
    if (!key) return;
    std::string line = std::string(key) + " = " + (value ? value : "") + "\r\n";
    size_t b = 0, e = 0;
    if (FindUserProp(userProps_, key, nullptr, &b, &e)) {
        userProps_.replace(b, e - b, line);
    } else {
        if (!userProps_.empty() && userProps_.back() != '\n') userProps_ += "\r\n";
        userProps_ += line;
    }
}

BOOL HostNode::IsAnimated() {
    for (size_t i = 1; i < keys_.size(); ++i)
        if (!(keys_[i].m == keys_[0].m)) return TRUE;
    return FALSE;
}

NoteTrack* HostNode::GetNoteTrack(int i) {
    return i >= 0 && (size_t)i < noteTracks_.size() ? &noteTracks_[(size_t)i] : nullptr;
}

DefNoteTrack& HostNode::AddNoteTrack() {
    noteTracks_.emplace_back();
    return noteTracks_.back();
}

AppDataChunk* HostNode::GetAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub) {
    for (auto& c : appData_)
        if (c.classID == cid && c.superClassID == sid && c.subID == sub) return &c;
    return nullptr;
}

void HostNode::AddAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub, uint32_t len, void* data) {
    RemoveAppDataChunk(cid, sid, sub);
    AppDataChunk c;
    c.classID = cid;
    c.superClassID = sid;
    c.subID = sub;
    c.length = len;
    c.data = data;
    appData_.push_back(c);
}

BOOL HostNode::RemoveAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub) {
    for (auto it = appData_.begin(); it != appData_.end(); ++it) {
        if (it->classID == cid && it->superClassID == sid && it->subID == sub) {
            MAX_free(it->data);
            appData_.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// ---- HostScene --------------------------------------------------------------------

HostScene::HostScene() : root_(std::make_unique<HostNode>(this, "Scene Root", true)) {}

HostScene::~HostScene() {
    Reset();
}

HostNode* HostScene::CreateNode(const char* name, HostNode* parent) {
    owned_.push_back(std::make_unique<HostNode>(this, name));
    HostNode* n = owned_.back().get();
    HostNode* p = parent ? parent : root_.get();
    n->parent_ = p;
    p->children_.push_back(n);
    return n;
}

std::vector<HostNode*> HostScene::Nodes() {
    std::vector<HostNode*> out;
    std::vector<HostNode*> stack(root_->children_.rbegin(), root_->children_.rend());
    while (!stack.empty()) {
        HostNode* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

HostNode* HostScene::FindNode(const std::string& name) {
    for (HostNode* n : Nodes())
        if (name == n->GetName()) return n;
    return nullptr;
}

void HostScene::AdoptMaterial(Mtl* m) {
    if (!m) return;
    if (std::find(materials_.begin(), materials_.end(), m) == materials_.end()) materials_.push_back(m);
}

Mtl* HostScene::FindMaterial(const std::string& name) {
    for (Mtl* m : materials_)
        if (name == m->GetName()) return m;
    return nullptr;
}

void HostScene::Reset() {
    root_->children_.clear();
    owned_.clear();
    for (Mtl* m : materials_) m->DeleteThis();
    materials_.clear();
}

void HostScene::SetFrameRate(int rate) {
    if (rate < 1) rate = 1;
    ticksPerFrame_ = TIME_TICKSPERSEC / rate > 0 ? TIME_TICKSPERSEC / rate : 1;
}

void HostScene::Resume() {
    if (suspend_ == 0) return;
    --suspend_;
    animate_ = saved_.back();
    saved_.pop_back();
}

// ---- HostInterface ---------------------------------------------------------------

HostInterface::HostInterface(HostScene& scene, HostUi* ui) : scene_(scene), ui_(ui) {}

BOOL HostInterface::ProgressStart(const char* title, BOOL dispBar, ProgressFn fn, void* arg) {
    ++calls_.progressStarts;
    calls_.progressTitles.push_back(title ? title : "");
    progressOpen_ = true;
    cancel_ = false;
    if (ui_) ui_->ProgressStart(title ? title : "", dispBar != 0);
    if (fn) fn(arg);
    return TRUE;
}

void HostInterface::ProgressUpdate(int pct, BOOL showPct, const char* title) {
    calls_.progressPercents.push_back(pct);
    if (ui_) ui_->ProgressUpdate(pct, showPct != 0, title);
}

void HostInterface::ProgressEnd() {
    ++calls_.progressEnds;
    progressOpen_ = false;
    if (ui_) ui_->ProgressEnd();
}

BOOL HostInterface::GetCancel() {
    ++calls_.cancelQueries;
    if (!cancel_ && ui_ && ui_->CancelRequested()) cancel_ = true;
    return cancel_;
}

void HostInterface::SetTime(TimeValue t, BOOL redraw) {
    scene_.SetTime(t);
    if (redraw && ui_) ui_->Redraw();
}

const char* HostInterface::GetDir(int which) {
    for (auto& d : dirs_)
        if (d.first == which) return d.second.c_str();
    return "";
}

void HostInterface::SetDir(int which, const std::string& dir) {
    for (auto& d : dirs_)
        if (d.first == which) {
            d.second = dir;
            return;
        }
    dirs_.emplace_back(which, dir);
}

ViewExp* HostInterface::GetViewport(int i) {
    return i >= 0 && i < 4 ? &viewports_[i] : nullptr;
}

void* HostInterface::CreateInstance(SClass_ID superID, Class_ID cid) {
    switch (superID) {
    case GEOMOBJECT_CLASS_ID:
        if (cid == triObjectClassID) return static_cast<Object*>(CreateNewTriObject());
        if (cid == BONE_OBJ_CLASSID) return static_cast<Object*>(new BoneObject);
        break;
    case HELPER_CLASS_ID:
        if (cid == DUMMY_CLASS_ID) return static_cast<Object*>(new DummyObject);
        break;
    case CAMERA_CLASS_ID:
        if (cid == SIMPLE_CAM_CLASS_ID || cid == LOOKAT_CAM_CLASS_ID) return static_cast<Object*>(new GenCamera(cid));
        break;
    case LIGHT_CLASS_ID:
        if (cid == OMNI_LIGHT_CLASS_ID || cid == SPOT_LIGHT_CLASS_ID || cid == FSPOT_LIGHT_CLASS_ID ||
            cid == DIR_LIGHT_CLASS_ID || cid == TDIR_LIGHT_CLASS_ID)
            return static_cast<Object*>(new GenLight(cid));
        break;
    case OSM_CLASS_ID:
        if (cid == SKIN_CLASSID) return static_cast<Modifier*>(new SkinModifier);
        if (cid == PHYSIQUE_CLASS_ID) return static_cast<Modifier*>(new PhysiqueModifier);
        break;
    case MATERIAL_CLASS_ID:
        if (cid == DMTL_CLASS_ID) return static_cast<Mtl*>(NewDefaultStdMat());
        if (cid == MULTI_CLASS_ID) return static_cast<Mtl*>(NewDefaultMultiMtl());
        break;
    case TEXMAP_CLASS_ID:
        if (cid == BMTEX_CLASS_ID) return static_cast<Texmap*>(NewDefaultBitmapTex());
        break;
    default: break;
    }
    return nullptr;
}

void HostInterface::ActivateTexture(Texmap*, Mtl*, int) {
    ++calls_.activatedTextures;
}

// ---- export and import interfaces -------------------------------------------------

int HostExpInterface::EnumTree(ITreeEnumProc* proc) {
    if (!proc) return 0;
    // Depth-first, parents before children; a callback may skip children or abort.
    std::vector<HostNode*> stack;
    HostNode* root = scene_.Root();
    for (int i = root->NumberOfChildren() - 1; i >= 0; --i)
        stack.push_back(static_cast<HostNode*>(root->GetChildNode(i)));
    while (!stack.empty()) {
        HostNode* n = stack.back();
        stack.pop_back();
        int r = proc->callback(n);
        if (r == TREE_ABORT) return 0;
        if (r == TREE_IGNORECHILDREN) continue;
        for (int i = n->NumberOfChildren() - 1; i >= 0; --i)
            stack.push_back(static_cast<HostNode*>(n->GetChildNode(i)));
    }
    return 1;
}

namespace {
class HostImpNode : public ImpNode {
  public:
    explicit HostImpNode(HostNode* n) : n_(n) {}
    INode* GetINode() override { return n_; }
    void Reference(Object* obj) override { n_->SetObjectRef(obj); }
    void SetName(const char* name) override { n_->SetName(name); }
    void SetTransform(TimeValue t, const Matrix3& tm) override { n_->SetNodeTM(t, tm); }

  private:
    HostNode* n_;
};
}  // namespace

HostImpInterface::~HostImpInterface() = default;

ImpNode* HostImpInterface::CreateNode() {
    impNodes_.push_back(std::make_unique<HostImpNode>(scene_.CreateNode("")));
    return impNodes_.back().get();
}

void HostImpInterface::AddNodeToScene(ImpNode*) {}
