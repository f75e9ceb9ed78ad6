// The host core: a scene of nodes with keyed transforms, objects, materials,
// note tracks, user properties and app data, and the host interfaces that
// plug-ins call (Interface, the export and import interfaces). Portable; the
// windows of the host (progress window, main window) come through HostUi.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "max.h"

class HostScene;

// A transform key of a node, local to its parent. Keys given as position,
// Euler rotation (degrees, XYZ) and scale interpolate between each other;
// a key set as a matrix holds until the next key.
struct TransformKey {
    TimeValue t = 0;
    bool hasParams = false;
    Point3 pos, rotDeg, scale{1, 1, 1};
    Matrix3 m;
};
// The matrix of position, Euler rotation (degrees, XYZ) and scale.
Matrix3 TransformMatrix(const Point3& pos, const Point3& rotDeg, const Point3& scale);

class HostNode : public INode {
  public:
    HostNode(HostScene* scene, const char* name, bool root = false);
    ~HostNode() override;

    SClass_ID SuperClassID() override { return BASENODE_CLASS_ID; }
    Class_ID ClassID() override { return m_root ? ROOTNODE_CLASS_ID : NODE_CLASS_ID; }
    const char* GetName() override { return m_name.c_str(); }
    void SetName(const char* name) override { m_name = name ? name : ""; }
    BOOL IsRootNode() override { return m_root; }
    INode* GetParentNode() override { return m_parent; }
    int NumberOfChildren() override { return (int)m_children.size(); }
    INode* GetChildNode(int i) override;
    void AttachChild(INode* child, int keepTM = 1) override;
    Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr) override;
    Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) override;
    Matrix3 GetObjTMBeforeWSM(TimeValue t, Interval* valid = nullptr) override { return GetObjectTM(t, valid); }
    Matrix3 GetObjTMAfterWSM(TimeValue t, Interval* valid = nullptr) override { return GetObjectTM(t, valid); }
    void SetNodeTM(TimeValue t, const Matrix3& tm) override;
    const ObjectState& EvalWorldState(TimeValue t, BOOL evalHidden = TRUE) override;
    Object* GetObjectRef() override { return m_object; }
    void SetObjectRef(Object* o) override;
    Mtl* GetMtl() override { return m_mtl; }
    void SetMtl(Mtl* m) override;
    float GetVisibility(TimeValue t, Interval* valid = nullptr) override;
    void SetVisibility(TimeValue t, float vis) override;
    int IsHidden() override { return m_hidden; }
    void Hide(BOOL onOff) override { m_hidden = onOff != 0; }
    int Selected() override { return m_selected; }
    void Select(bool on) { m_selected = on; }
    int CastShadows() override { return m_castShadows; }
    int RcvShadows() override { return m_rcvShadows; }
    void SetCastShadows(BOOL onOff) override { m_castShadows = onOff != 0; }
    void SetRcvShadows(BOOL onOff) override { m_rcvShadows = onOff != 0; }
    void GetUserPropBuffer(std::string& buf) override { buf = m_userProps; }
    void SetUserPropBuffer(const char* buf) override { m_userProps = buf ? buf : ""; }
    BOOL GetUserPropString(const char* key, std::string& value) override;
    BOOL GetUserPropInt(const char* key, int& value) override;
    BOOL GetUserPropFloat(const char* key, float& value) override;
    BOOL UserPropExists(const char* key) override;
    void SetUserPropString(const char* key, const char* value) override;
    BOOL IsAnimated() override;
    int HasNoteTracks() override { return m_noteTracks.empty() ? 0 : 1; }
    int NumNoteTracks() override { return (int)m_noteTracks.size(); }
    NoteTrack* GetNoteTrack(int i) override;
    AppDataChunk* GetAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub) override;
    void AddAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub, uint32_t len, void* data) override;
    BOOL RemoveAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub) override;
    void SetBoneNodeOnOff(BOOL onOff, TimeValue) override { m_boneOn = onOff != 0; }
    BOOL GetBoneNodeOnOff() override { return m_boneOn; }
    void SetBoneAutoAlign(BOOL onOff) override { m_boneAutoAlign = onOff != 0; }
    void SetBoneFreezeLen(BOOL onOff) override { m_boneFreezeLen = onOff != 0; }
    BOOL GetBoneFreezeLen() override { return m_boneFreezeLen; }
    void SetBoneScaleType(int type) override { m_boneScaleType = type; }
    int GetBoneScaleType() override { return m_boneScaleType; }
    void ShowBone(int boneVis) override { m_boneVis = boneVis; }
    int GetBoneVis() override { return m_boneVis; }
    void SetRenderable(BOOL onOff) override { m_renderable = onOff != 0; }

    // Host-side access for the scene file reader and the dump.
    const std::vector<TransformKey>& Keys() const { return m_keys; }
    void AddKey(const TransformKey& k);
    Matrix3 LocalTM(TimeValue t);
    void SetObjectOffset(const Matrix3& m) { m_offset = m; }
    Matrix3 ObjectOffset() const { return m_offset; }
    DefNoteTrack& AddNoteTrack();
    const std::vector<AppDataChunk>& AppData() const { return m_appData; }
    const std::string& UserProps() const { return m_userProps; }
    bool Renderable() const { return m_renderable; }
    void DetachFromParent();

  private:
    friend class HostScene;
    HostScene* m_scene;
    std::string m_name;
    bool m_root;
    HostNode* m_parent = nullptr;
    std::vector<HostNode*> m_children;
    std::vector<TransformKey> m_keys;
    // The world transform at one time, good while the scene's transform
    // stamp is the one it was made at.
    Matrix3 m_world;
    TimeValue m_worldTime = 0;
    uint64_t m_worldStamp = 0;
    Matrix3 m_offset;
    Object* m_object = nullptr;
    ObjectState m_state;
    Mtl* m_mtl = nullptr;
    float m_visibility = 1.0f;
    bool m_hidden = false, m_selected = false, m_castShadows = true, m_rcvShadows = true, m_renderable = true;
    std::string m_userProps;
    std::vector<DefNoteTrack> m_noteTracks;
    std::vector<AppDataChunk> m_appData;
    bool m_boneOn = false, m_boneAutoAlign = true, m_boneFreezeLen = false;
    int m_boneScaleType = 0, m_boneVis = 0;
};

// The windows of the host; the Windows program shows real ones, tests script them.
class HostUi {
  public:
    virtual ~HostUi() = default;
    virtual HWND MainWindow() { return nullptr; }
    virtual void ProgressStart(const char* title, bool showBar) {
        (void)title;
        (void)showBar;
    }
    virtual void ProgressUpdate(int pct, bool showPct, const char* title) {
        (void)pct;
        (void)showPct;
        (void)title;
    }
    virtual void ProgressEnd() {}
    // True when the user asked to cancel since the last call.
    virtual bool CancelRequested() { return false; }
    virtual void Redraw() {}
};

class HostScene {
  public:
    HostScene();
    ~HostScene();
    HostScene(const HostScene&) = delete;
    HostScene& operator=(const HostScene&) = delete;

    HostNode* Root() { return m_root.get(); }
    // A new node under the parent (the root when null).
    HostNode* CreateNode(const char* name, HostNode* parent = nullptr);
    // Every node but the root, parents before children, in child order.
    std::vector<HostNode*> Nodes();
    HostNode* FindNode(const std::string& name);
    // The scene owns every material given to a node.
    void AdoptMaterial(Mtl* m);
    Mtl* FindMaterial(const std::string& name);
    const std::vector<Mtl*>& Materials() const { return m_materials; }
    // Removes every node and material.
    void Reset();

    int TicksPerFrame() const { return m_ticksPerFrame; }
    void SetTicksPerFrame(int tpf) { m_ticksPerFrame = tpf > 0 ? tpf : 1; }
    int FrameRate() const { return TIME_TICKSPERSEC / m_ticksPerFrame > 0 ? TIME_TICKSPERSEC / m_ticksPerFrame : 1; }
    void SetFrameRate(int rate);
    Interval AnimRange() const { return m_range; }
    void SetAnimRange(Interval r) { m_range = r; }
    TimeValue Time() const { return m_time; }
    void SetTime(TimeValue t) { m_time = t; }
    bool Animating() const { return m_animate; }
    void SetAnimate(bool on) { m_animate = on; }
    // Saves the animate mode and switches it off; animate on and off still
    // work until Resume gives the saved mode back.
    void Suspend() {
        ++m_suspend;
        m_saved.push_back(m_animate);
        m_animate = false;
    }
    void Resume();
    // Changes whenever a node's keys or parent change (world transforms
    // made before then are out of date).
    uint64_t TransformStamp() const { return m_transformStamp; }
    void TransformsChanged() { ++m_transformStamp; }

  private:
    friend class HostNode;
    uint64_t m_transformStamp = 1;
    std::unique_ptr<HostNode> m_root;
    std::vector<std::unique_ptr<HostNode>> m_owned;
    std::vector<Mtl*> m_materials;
    int m_ticksPerFrame = 160;
    Interval m_range{0, 100 * 160};
    TimeValue m_time = 0;
    bool m_animate = false;
    int m_suspend = 0;
    std::vector<bool> m_saved;
};

// A new object of a class the host knows (tri-object, bone, dummy, the
// cameras and lights, any shape), or null.
Object* CreateHostObject(SClass_ID superID, Class_ID classID);

class HostViewport : public ViewExp {
  public:
    explicit HostViewport(int id) : m_id(id) {}
    int GetViewID() override { return m_id; }

  private:
    int m_id;
};

class HostInterface : public Interface {
  public:
    HostInterface(HostScene& scene, HostUi* ui = nullptr);
    HWND GetMAXHWnd() override { return m_ui ? m_ui->MainWindow() : nullptr; }
    BOOL ProgressStart(const char* title, BOOL dispBar, ProgressFn fn, void* arg) override;
    void ProgressUpdate(int pct, BOOL showPct = TRUE, const char* title = nullptr) override;
    void ProgressEnd() override;
    BOOL GetCancel() override;
    void SetCancel(BOOL sw) override { m_cancel = sw != 0; }
    Interval GetAnimRange() override { return m_scene.AnimRange(); }
    void SetAnimRange(Interval range) override { m_scene.SetAnimRange(range); }
    TimeValue GetTime() override { return m_scene.Time(); }
    void SetTime(TimeValue t, BOOL redraw = TRUE) override;
    INode* GetRootNode() override { return m_scene.Root(); }
    const char* GetDir(int which) override;
    ViewExp* GetActiveViewport() override { return &m_viewports[0]; }
    ViewExp* GetViewport(int i) override;
    void ReleaseViewport(ViewExp*) override {}
    void* CreateInstance(SClass_ID superID, Class_ID classID) override;
    void ActivateTexture(Texmap* map, Mtl* mtl, int subNum = -1) override;
    int GetTicksPerFrame() override { return m_scene.TicksPerFrame(); }
    int GetFrameRate() override { return m_scene.FrameRate(); }
    void SetFrameRate(int rate) override { m_scene.SetFrameRate(rate); }
    void AnimateOn() override { m_scene.SetAnimate(true); }
    void AnimateOff() override { m_scene.SetAnimate(false); }
    BOOL IsAnimating() override { return m_scene.Animating(); }
    void SuspendAnimate() override { m_scene.Suspend(); }
    void ResumeAnimate() override { m_scene.Resume(); }
    void RedrawViews(TimeValue) override {
        if (m_ui) m_ui->Redraw();
    }

    void SetDir(int which, const std::string& dir);
    // Record of what the plug-in asked for, for the dump and tests.
    struct Record {
        std::vector<std::string> progressTitles;
        std::vector<int> progressPercents;
        int progressStarts = 0, progressEnds = 0, cancelQueries = 0;
        int activatedTextures = 0;
    };
    const Record& Calls() const { return m_calls; }
    bool ProgressOpen() const { return m_progressOpen; }

  private:
    HostScene& m_scene;
    HostUi* m_ui;
    bool m_cancel = false;
    bool m_progressOpen = false;
    HostViewport m_viewports[4]{HostViewport(0), HostViewport(1), HostViewport(2), HostViewport(3)};
    std::vector<std::pair<int, std::string>> m_dirs;
    Record m_calls;
};

// The scene as the export interface offers it.
class HostExpInterface : public ExpInterface, public IScene {
  public:
    explicit HostExpInterface(HostScene& scene) : m_scene(scene) { theScene = this; }
    int EnumTree(ITreeEnumProc* proc) override;

  private:
    HostScene& m_scene;
};

class HostImpInterface : public ImpInterface {
  public:
    explicit HostImpInterface(HostScene& scene) : m_scene(scene) {}
    ~HostImpInterface() override;
    ImpNode* CreateNode() override;
    void AddNodeToScene(ImpNode* node) override;
    void SetAnimRange(Interval range) override { m_scene.SetAnimRange(range); }
    Interval GetAnimRange() override { return m_scene.AnimRange(); }
    int NewScene() override {
        m_impNodes.clear();
        m_scene.Reset();
        return 1;
    }
    void RedrawViews() override {}

  private:
    HostScene& m_scene;
    std::vector<std::unique_ptr<ImpNode>> m_impNodes;
};
