/*
 * Keeps a node tree in memory and answers 3ds Max style scene, export and import calls on it. The
 * scene owns its nodes and adopted materials, while nodes own their object and app data and link
 * to each other by raw pointers. Keys are stored relative to the parent; world matrices are worked
 * out on demand by walking up the parents and cached per node for one time. That cache is checked
 * against a scene-wide stamp, so code that changes keys or moves an existing node must call
 * TransformsChanged, or GetNodeTM keeps returning old matrices.
 */
#include "HostScene.h"

#include <algorithm>
#include <cstdlib>

#include "TextCompare.h"

namespace {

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
    // pos may equal the size: an empty buffer or one ending in a newline gives one last empty
    // line, which has no '=' and ends the search. The first matching line wins, and its value runs
    // from the first '=' on, so "a = b=c" yields "b=c".
    size_t pos = 0;
    while (pos <= buf.size()) {
        size_t nl = buf.find('\n', pos);
        size_t end = nl == std::string::npos ? buf.size() : nl;
        std::string line = buf.substr(pos, end - pos);
        size_t eq = line.find('=');
        if (eq != std::string::npos && base::EqualsNoCase(Trim(line.substr(0, eq)), Trim(key))) {
            if (value) *value = Trim(line.substr(eq + 1));
            if (lineStart) *lineStart = pos;
            // The range takes in the newline, so a caller replacing it removes the whole line.
            if (lineEnd) *lineEnd = nl == std::string::npos ? buf.size() : nl + 1;
            return true;
        }
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return false;
}

}  // namespace

// Vectors are rows here, so the left factor acts first: scale, then rotation. The translation is
// set last, which keeps pos from being scaled or rotated.
Matrix3 TransformMatrix(const Point3& pos, const Point3& rotDeg, const Point3& scale) {
    float ang[3] = {DegToRad(rotDeg.x), DegToRad(rotDeg.y), DegToRad(rotDeg.z)};
    Matrix3 r;
    EulerToMatrix(ang, r, EULERTYPE_XYZ);
    Matrix3 m = ScaleMatrix(scale) * r;
    m.SetTrans(pos);
    return m;
}

// ---- HostNode -------------------------------------------------------------------

HostNode::HostNode(HostScene* scene, const char* name, bool root)
    : m_scene(scene), m_name(name ? name : ""), m_root(root) {}

// Frees the object and app data this node owns. The material is left alone because the scene
// deletes it.
HostNode::~HostNode() {
    if (m_object) m_object->DeleteThis();
    for (auto& c : m_appData) MAX_free(c.data);
}

INode* HostNode::GetChildNode(int i) {
    return i >= 0 && (size_t)i < m_children.size() ? m_children[(size_t)i] : nullptr;
}

void HostNode::DetachFromParent() {
    if (!m_parent) return;
    auto& sib = m_parent->m_children;
    // Searched from the end: a node just made is the last child.
    auto it = std::find(sib.rbegin(), sib.rend(), this);
    // A reverse iterator's base() lies one element past the one it refers to, so it is advanced
    // first. For children A, B, C with it at C, next(it).base() is the forward iterator to C.
    if (it != sib.rend()) sib.erase(std::next(it).base());
    m_parent = nullptr;
    m_scene->TransformsChanged();
}

// With keepTM the child stays where it is in the world at its key times, and its keys are
// rewritten relative to the new parent. A null child, a root, the node itself or one of its
// ancestors is ignored.
void HostNode::AttachChild(INode* childNode, int keepTM) {
    auto* child = static_cast<HostNode*>(childNode);
    if (!child || child == this || child->m_root) return;
    // Refuse to make a node a child of its own descendant (a node without
    // children has none).
    if (!child->m_children.empty())
        for (HostNode* p = this; p; p = p->m_parent)
            if (p == child) return;
    // World matrices must be sampled before the child is detached, while the old parent still
    // counts. A child without keys is sampled at time 0 and so ends up with one key there.
    std::vector<std::pair<TimeValue, Matrix3>> worlds;
    if (keepTM) {
        for (auto& k : child->m_keys) worlds.emplace_back(k.t, child->GetNodeTM(k.t));
        if (worlds.empty()) worlds.emplace_back(0, child->GetNodeTM(0));
    }
    child->DetachFromParent();
    child->m_parent = this;
    m_children.push_back(child);
    m_scene->TransformsChanged();
    if (keepTM) {
        child->m_keys.clear();
        m_scene->TransformsChanged();
        for (auto& w : worlds) {
            TransformKey k;
            k.t = w.first;
            // World is local times parent, so local is world times the parent's inverse. With the
            // parent moved to x = 10 and the child's world at x = 4, the new key holds x = -6.
            k.m = w.second * Inverse(GetNodeTM(w.first));
            child->AddKey(k);
        }
    }
}

// Keeps m_keys sorted by time with one key per time, which the searches in LocalTM rely on. With
// keys at 0, 10 and 20, a key at 10 replaces the old one and a key at 15 goes in before 20.
void HostNode::AddKey(const TransformKey& key) {
    TransformKey k = key;
    // The parameters win over any matrix passed in, so that k.m agrees with what LocalTM
    // interpolates.
    if (k.hasParams) k.m = TransformMatrix(k.pos, k.rotDeg, k.scale);
    auto it =
        std::lower_bound(m_keys.begin(), m_keys.end(), k.t, [](const TransformKey& a, TimeValue t) { return a.t < t; });
    if (it != m_keys.end() && it->t == k.t)
        *it = k;
    else
        m_keys.insert(it, k);
    m_scene->TransformsChanged();
}

// Gives the transform relative to the parent. Times outside the key range hold the first or last
// key, and a node without keys is at identity.
Matrix3 HostNode::LocalTM(TimeValue t) {
    if (m_keys.empty()) return Matrix3(1);
    if (t <= m_keys.front().t) return m_keys.front().m;
    if (t >= m_keys.back().t) return m_keys.back().m;
    // t now lies strictly between the first and last key, so the first key after t exists and has
    // one before it.
    auto it =
        std::upper_bound(m_keys.begin(), m_keys.end(), t, [](TimeValue v, const TransformKey& a) { return v < a.t; });
    const TransformKey& b = *it;
    const TransformKey& a = *(it - 1);
    // Without parameters on both sides there is nothing to blend, so the earlier key's matrix is
    // held until the next key.
    if (!a.hasParams || !b.hasParams || b.t == a.t) return a.m;
    // Keys at 0 and 100 with t = 25 give f = 0.25, so x going from 0 to 8 is 2. Angles are blended
    // as plain degrees: 0 to 270 passes through 135 and does not take the short way round.
    float f = (float)(t - a.t) / (float)(b.t - a.t);
    return TransformMatrix(Lerp(a.pos, b.pos, f), Lerp(a.rotDeg, b.rotDeg, f), Lerp(a.scale, b.scale, f));
}

// The reported validity is just the instant t, so callers must ask again for other times. The
// cache holds one time per node, and asking for another time overwrites it.
Matrix3 HostNode::GetNodeTM(TimeValue t, Interval* valid) {
    if (valid) *valid = Interval(t, t);
    if (m_root) return Matrix3(1);
    const uint64_t stamp = m_scene->TransformStamp();
    if (m_worldStamp == stamp && m_worldTime == t) return m_world;
    // Up to the nearest ancestor whose world transform at t is known, then
    // down again, each node's world being its local times its parent's.
    std::vector<HostNode*> chain;
    // For C under B under A with A already cached, the chain is C, B. It is then run backwards: B
    // is its local times A's world, and C is its local times B's.
    HostNode* known = this;
    for (; known && !known->m_root && !(known->m_worldStamp == stamp && known->m_worldTime == t);
         known = known->m_parent)
        chain.push_back(known);
    // The walk ends at a cached node, at the root, or at null for a detached node. In the last two
    // cases the topmost node's local matrix is its world matrix.
    bool haveParent = known && !known->m_root;
    Matrix3 world = haveParent ? known->m_world : Matrix3(1);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        world = haveParent ? (*it)->LocalTM(t) * world : (*it)->LocalTM(t);
        haveParent = true;
        (*it)->m_world = world;
        (*it)->m_worldTime = t;
        (*it)->m_worldStamp = stamp;
    }
    return world;
}

Matrix3 HostNode::GetObjectTM(TimeValue t, Interval* valid) {
    // The offset acts before the node transform and applies to the object alone; children inherit
    // GetNodeTM without it.
    return m_offset * GetNodeTM(t, valid);
}

// Takes a world matrix and stores it relative to the parent at time t.
void HostNode::SetNodeTM(TimeValue t, const Matrix3& tm) {
    if (m_root) return;
    Matrix3 local = tm;
    if (m_parent && !m_parent->m_root) local = tm * Inverse(m_parent->GetNodeTM(t));
    TransformKey k;
    k.t = t;
    k.m = local;
    // Outside animation, a node with at most one key is treated as static: the old key is dropped,
    // so the new pose holds at all times. With more keys, or while animating, only the key at t is
    // set.
    if (!m_scene->Animating() && m_keys.size() <= 1) {
        m_keys.clear();
        m_scene->TransformsChanged();
    }
    AddKey(k);
}

// The returned reference is to a member that the next call on this node overwrites, so copy the
// state if it must last.
const ObjectState& HostNode::EvalWorldState(TimeValue t, BOOL) {
    m_state = m_object ? m_object->Eval(t) : ObjectState();
    return m_state;
}

void HostNode::SetObjectRef(Object* o) {
    if (o == m_object) return;
    // A derived object made over the current object keeps it; anything else replaces it.
    bool wrapped = false;
    // Walks down the chain of derived objects, since the current object may sit several wrappers
    // deep. Deleting it while o still refers to it would leave o with a dangling pointer.
    for (auto* d = dynamic_cast<IDerivedObject*>(o); d && m_object;) {
        Object* inner = d->GetObjRef();
        if (inner == m_object) {
            wrapped = true;
            break;
        }
        d = dynamic_cast<IDerivedObject*>(inner);
    }
    if (m_object && !wrapped) m_object->DeleteThis();
    m_object = o;
}

// Assigning a material hands it to the scene, which deletes it in Reset. Passing null clears this
// node's pointer but leaves the material with the scene.
void HostNode::SetMtl(Mtl* m) {
    if (m) m_scene->AdoptMaterial(m);
    m_mtl = m;
}

float HostNode::GetVisibility(TimeValue t, Interval* valid) {
    if (valid) *valid = Interval(t, t);
    return m_visibility;
}

void HostNode::SetVisibility(TimeValue, float vis) {
    m_visibility = vis;
}

BOOL HostNode::GetUserPropString(const char* key, std::string& value) {
    return key && FindUserProp(m_userProps, key, &value, nullptr, nullptr);
}

// The result tells whether the key exists, not whether its text is a number: "abc" gives 0 and
// TRUE. When the key is missing, value is left untouched.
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
    return key && FindUserProp(m_userProps, key, nullptr, nullptr, nullptr);
}

void HostNode::SetUserPropString(const char* key, const char* value) {
    if (!key) return;
    std::string line = std::string(key) + " = " + (value ? value : "") + "\r\n";
    size_t b = 0, e = 0;
    if (FindUserProp(m_userProps, key, nullptr, &b, &e)) {
        // In "a = 1\r\nb = 2\r\n", setting a finds the range 0 to 7, so the line and its ending
        // are replaced together and b is untouched.
        m_userProps.replace(b, e - b, line);
    } else {
        // A last line without a newline is ended first, or the new property would run into its
        // value.
        if (!m_userProps.empty() && m_userProps.back() != '\n') m_userProps += "\r\n";
        m_userProps += line;
    }
}

// Compares matrices, not key counts, so several keys with the same matrix do not count as
// animation.
BOOL HostNode::IsAnimated() {
    for (size_t i = 1; i < m_keys.size(); ++i)
        if (!(m_keys[i].m == m_keys[0].m)) return TRUE;
    return FALSE;
}

NoteTrack* HostNode::GetNoteTrack(int i) {
    return i >= 0 && (size_t)i < m_noteTracks.size() ? &m_noteTracks[(size_t)i] : nullptr;
}

DefNoteTrack& HostNode::AddNoteTrack() {
    m_noteTracks.emplace_back();
    return m_noteTracks.back();
}

AppDataChunk* HostNode::GetAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub) {
    for (auto& c : m_appData)
        if (c.classID == cid && c.superClassID == sid && c.subID == sub) return &c;
    return nullptr;
}

// Takes over data, which is later released with MAX_free and so must come from the matching
// allocator. An older chunk with the same three ids is freed first, keeping the ids unique for
// GetAppDataChunk.
void HostNode::AddAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub, uint32_t len, void* data) {
    RemoveAppDataChunk(cid, sid, sub);
    AppDataChunk c;
    c.classID = cid;
    c.superClassID = sid;
    c.subID = sub;
    c.length = len;
    c.data = data;
    m_appData.push_back(c);
}

BOOL HostNode::RemoveAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub) {
    for (auto it = m_appData.begin(); it != m_appData.end(); ++it) {
        if (it->classID == cid && it->superClassID == sid && it->subID == sub) {
            MAX_free(it->data);
            m_appData.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// ---- HostScene --------------------------------------------------------------------

HostScene::HostScene() : m_root(std::make_unique<HostNode>(this, "Scene Root", true)) {}

HostScene::~HostScene() {
    Reset();
}

// The node is linked in at once, under the root if no parent is given. The scene keeps ownership,
// so callers must not delete the pointer.
HostNode* HostScene::CreateNode(const char* name, HostNode* parent) {
    m_owned.push_back(std::make_unique<HostNode>(this, name));
    HostNode* n = m_owned.back().get();
    HostNode* p = parent ? parent : m_root.get();
    n->m_parent = p;
    p->m_children.push_back(n);
    return n;
}

// Lists nodes depth-first without the root. Children are pushed in reverse so they come off in
// order: for A with children A1 and A2, then B, the result is A, A1, A2, B.
std::vector<HostNode*> HostScene::Nodes() {
    std::vector<HostNode*> out;
    std::vector<HostNode*> stack(m_root->m_children.rbegin(), m_root->m_children.rend());
    while (!stack.empty()) {
        HostNode* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

// Names need not be unique; the first match in Nodes() order is returned.
HostNode* HostScene::FindNode(const std::string& name) {
    for (HostNode* n : Nodes())
        if (name == n->GetName()) return n;
    return nullptr;
}

void HostScene::AdoptMaterial(Mtl* m) {
    if (!m) return;
    // A material shared by several nodes must be listed once, because Reset deletes each entry.
    if (std::find(m_materials.begin(), m_materials.end(), m) == m_materials.end()) m_materials.push_back(m);
}

Mtl* HostScene::FindMaterial(const std::string& name) {
    for (Mtl* m : m_materials)
        if (name == m->GetName()) return m;
    return nullptr;
}

void HostScene::Reset() {
    TransformsChanged();
    // The root survives a reset, so its raw child pointers are cleared before the nodes they refer
    // to are destroyed. Materials go last, after the nodes that point to them.
    m_root->m_children.clear();
    m_owned.clear();
    for (Mtl* m : m_materials) m->DeleteThis();
    m_materials.clear();
}

void HostScene::SetFrameRate(int rate) {
    if (rate < 1) rate = 1;
    // Whole-number division: with 4800 ticks per second, 30 frames give 160 ticks. A rate above
    // the tick count would give 0, so the result is held at 1 or more.
    m_ticksPerFrame = TIME_TICKSPERSEC / rate > 0 ? TIME_TICKSPERSEC / rate : 1;
}

// Undoes the latest suspend by restoring the animate state saved for it, so nested pairs unwind in
// reverse order. An extra call does nothing.
void HostScene::Resume() {
    if (m_suspend == 0) return;
    --m_suspend;
    m_animate = m_saved.back();
    m_saved.pop_back();
}

// ---- HostInterface ---------------------------------------------------------------

HostInterface::HostInterface(HostScene& scene, HostUi* ui) : m_scene(scene), m_ui(ui) {}

BOOL HostInterface::ProgressStart(const char* title, BOOL dispBar, ProgressFn fn, void* arg) {
    ++m_calls.progressStarts;
    m_calls.progressTitles.push_back(title ? title : "");
    m_progressOpen = true;
    m_cancel = false;
    if (m_ui) m_ui->ProgressStart(title ? title : "", dispBar != 0);
    // The callback runs here and returns before ProgressStart does.
    if (fn) fn(arg);
    return TRUE;
}

void HostInterface::ProgressUpdate(int pct, BOOL showPct, const char* title) {
    m_calls.progressPercents.push_back(pct);
    if (m_ui) m_ui->ProgressUpdate(pct, showPct != 0, title);
}

void HostInterface::ProgressEnd() {
    ++m_calls.progressEnds;
    m_progressOpen = false;
    if (m_ui) m_ui->ProgressEnd();
}

BOOL HostInterface::GetCancel() {
    ++m_calls.cancelQueries;
    // A cancel request is remembered, so later queries do not ask the UI again; ProgressStart
    // clears it.
    if (!m_cancel && m_ui && m_ui->CancelRequested()) m_cancel = true;
    return m_cancel;
}

void HostInterface::SetTime(TimeValue t, BOOL redraw) {
    m_scene.SetTime(t);
    if (redraw && m_ui) m_ui->Redraw();
}

// The pointer refers to the stored string, so a later SetDir may make it invalid. An unknown id
// gives an empty string, not null.
const char* HostInterface::GetDir(int which) {
    for (auto& d : m_dirs)
        if (d.first == which) return d.second.c_str();
    return "";
}

void HostInterface::SetDir(int which, const std::string& dir) {
    for (auto& d : m_dirs)
        if (d.first == which) {
            d.second = dir;
            return;
        }
    m_dirs.emplace_back(which, dir);
}

ViewExp* HostInterface::GetViewport(int i) {
    return i >= 0 && i < 4 ? &m_viewports[i] : nullptr;
}

// Returns a new object that the caller must take over, or null for an unsupported pair of ids.
// Shapes are the exception: they accept any class id.
Object* CreateHostObject(SClass_ID superID, Class_ID cid) {
    switch (superID) {
    case GEOMOBJECT_CLASS_ID:
        if (cid == triObjectClassID) return CreateNewTriObject();
        if (cid == BONE_OBJ_CLASSID) return new BoneObject;
        break;
    case HELPER_CLASS_ID:
        if (cid == DUMMY_CLASS_ID) return new DummyObject;
        break;
    case CAMERA_CLASS_ID:
        if (cid == SIMPLE_CAM_CLASS_ID || cid == LOOKAT_CAM_CLASS_ID) return new GenCamera(cid);
        break;
    case LIGHT_CLASS_ID:
        if (cid == OMNI_LIGHT_CLASS_ID || cid == SPOT_LIGHT_CLASS_ID || cid == FSPOT_LIGHT_CLASS_ID ||
            cid == DIR_LIGHT_CLASS_ID || cid == TDIR_LIGHT_CLASS_ID)
            return new GenLight(cid);
        break;
    case SHAPE_CLASS_ID: return new ShapeObject(cid);
    default: break;
    }
    return nullptr;
}

// The result must be cast back to the same base it was converted from: Object, Modifier, Mtl or
// Texmap. The casts matter because void* loses the type, and a base pointer can differ from the
// address of the full object.
void* HostInterface::CreateInstance(SClass_ID superID, Class_ID cid) {
    if (Object* o = CreateHostObject(superID, cid)) return o;
    switch (superID) {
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
    ++m_calls.activatedTextures;
}

// ---- export and import interfaces -------------------------------------------------

int HostExpInterface::EnumTree(ITreeEnumProc* proc) {
    if (!proc) return 0;
    // Depth-first, parents before children; a callback may skip children or abort.
    std::vector<HostNode*> stack;
    // The root itself is not passed to the callback. Its children are pushed in reverse so that
    // the first one is visited first.
    HostNode* root = m_scene.Root();
    for (int i = root->NumberOfChildren() - 1; i >= 0; --i)
        stack.push_back(static_cast<HostNode*>(root->GetChildNode(i)));
    while (!stack.empty()) {
        HostNode* n = stack.back();
        stack.pop_back();
        // Children are read after the callback, so changes it makes below n are seen. It must not
        // delete nodes still waiting on the stack. An abort returns 0, as a null proc does; a full
        // walk returns 1.
        int r = proc->callback(n);
        if (r == TREE_ABORT) return 0;
        if (r == TREE_IGNORECHILDREN) continue;
        for (int i = n->NumberOfChildren() - 1; i >= 0; --i)
            stack.push_back(static_cast<HostNode*>(n->GetChildNode(i)));
    }
    return 1;
}

namespace {
// Passes import calls on to a scene node it does not own. SetTransform goes through SetNodeTM, so
// importers give world matrices.
class HostImpNode : public ImpNode {
  public:
    explicit HostImpNode(HostNode* n) : m_node(n) {}
    INode* GetINode() override { return m_node; }
    void Reference(Object* obj) override { m_node->SetObjectRef(obj); }
    void SetName(const char* name) override { m_node->SetName(name); }
    void SetTransform(TimeValue t, const Matrix3& tm) override { m_node->SetNodeTM(t, tm); }

  private:
    HostNode* m_node;
};
}  // namespace

HostImpInterface::~HostImpInterface() = default;

ImpNode* HostImpInterface::CreateNode() {
    // The node joins the scene under the root right here, with an empty name until the importer
    // sets one. This object keeps the wrapper, so the returned pointer must not outlive it.
    m_impNodes.push_back(std::make_unique<HostImpNode>(m_scene.CreateNode("")));
    return m_impNodes.back().get();
}

// Nothing is left to do, since CreateNode has already linked the node into the tree.
void HostImpInterface::AddNodeToScene(ImpNode*) {}
