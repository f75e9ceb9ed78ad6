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

class HostNode : public INode {
  public:
    HostNode(HostScene* scene, const char* name, bool root = false);
    ~HostNode() override;

    SClass_ID SuperClassID() override { return BASENODE_CLASS_ID; }
    Class_ID ClassID() override { return root_ ? ROOTNODE_CLASS_ID : NODE_CLASS_ID; }
    const char* GetName() override { return name_.c_str(); }
    void SetName(const char* name) override { name_ = name ? name : ""; }
    BOOL IsRootNode() override { return root_; }
    INode* GetParentNode() override { return parent_; }
    int NumberOfChildren() override { return (int)children_.size(); }
    INode* GetChildNode(int i) override;
    void AttachChild(INode* child, int keepTM = 1) override;
    Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr) override;
    Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) override;
    Matrix3 GetObjTMBeforeWSM(TimeValue t, Interval* valid = nullptr) override { return GetObjectTM(t, valid); }
    Matrix3 GetObjTMAfterWSM(TimeValue t, Interval* valid = nullptr) override { return GetObjectTM(t, valid); }
    void SetNodeTM(TimeValue t, const Matrix3& tm) override;
    const ObjectState& EvalWorldState(TimeValue t, BOOL evalHidden = TRUE) override;
    Object* GetObjectRef() override { return object_; }
    void SetObjectRef(Object* o) override;
    Mtl* GetMtl() override { return mtl_; }
    void SetMtl(Mtl* m) override;
    float GetVisibility(TimeValue t, Interval* valid = nullptr) override;
    void SetVisibility(TimeValue t, float vis) override;
    int IsHidden() override { return hidden_; }
    void Hide(BOOL onOff) override { hidden_ = onOff != 0; }
    int Selected() override { return selected_; }
    void Select(bool on) { selected_ = on; }
    int CastShadows() override { return castShadows_; }
    int RcvShadows() override { return rcvShadows_; }
    void SetCastShadows(BOOL onOff) override { castShadows_ = onOff != 0; }
    void SetRcvShadows(BOOL onOff) override { rcvShadows_ = onOff != 0; }
    void GetUserPropBuffer(std::string& buf) override { buf = userProps_; }
    void SetUserPropBuffer(const char* buf) override { userProps_ = buf ? buf : ""; }
    BOOL GetUserPropString(const char* key, std::string& value) override;
    BOOL GetUserPropInt(const char* key, int& value) override;
    BOOL GetUserPropFloat(const char* key, float& value) override;
    BOOL UserPropExists(const char* key) override;
    void SetUserPropString(const char* key, const char* value) override;
    BOOL IsAnimated() override;
    int HasNoteTracks() override { return noteTracks_.empty() ? 0 : 1; }
    int NumNoteTracks() override { return (int)noteTracks_.size(); }
    NoteTrack* GetNoteTrack(int i) override;
    AppDataChunk* GetAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub) override;
    void AddAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub, uint32_t len, void* data) override;
    BOOL RemoveAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub) override;
    void SetBoneNodeOnOff(BOOL onOff, TimeValue) override { boneOn_ = onOff != 0; }
    BOOL GetBoneNodeOnOff() override { return boneOn_; }
    void SetBoneAutoAlign(BOOL onOff) override { boneAutoAlign_ = onOff != 0; }
    void SetBoneFreezeLen(BOOL onOff) override { boneFreezeLen_ = onOff != 0; }
    BOOL GetBoneFreezeLen() override { return boneFreezeLen_; }
    void SetBoneScaleType(int type) override { boneScaleType_ = type; }
    int GetBoneScaleType() override { return boneScaleType_; }
    void ShowBone(int boneVis) override { boneVis_ = boneVis; }
    int GetBoneVis() override { return boneVis_; }
    void SetRenderable(BOOL onOff) override { renderable_ = onOff != 0; }

    // Host-side access for the scene file reader and the dump.
    std::vector<TransformKey>& Keys() { return keys_; }
    void AddKey(const TransformKey& k);
    Matrix3 LocalTM(TimeValue t);
    void SetObjectOffset(const Matrix3& m) { offset_ = m; }
    Matrix3 ObjectOffset() const { return offset_; }
    DefNoteTrack& AddNoteTrack();
    const std::vector<AppDataChunk>& AppData() const { return appData_; }
    const std::string& UserProps() const { return userProps_; }
    bool Renderable() const { return renderable_; }
    void DetachFromParent();

  private:
    friend class HostScene;
    HostScene* scene_;
    std::string name_;
    bool root_;
    HostNode* parent_ = nullptr;
    std::vector<HostNode*> children_;
    std::vector<TransformKey> keys_;
    Matrix3 offset_;
    Object* object_ = nullptr;
    ObjectState state_;
    Mtl* mtl_ = nullptr;
    float visibility_ = 1.0f;
    bool hidden_ = false, selected_ = false, castShadows_ = true, rcvShadows_ = true, renderable_ = true;
    std::string userProps_;
    std::vector<DefNoteTrack> noteTracks_;
    std::vector<AppDataChunk> appData_;
    bool boneOn_ = false, boneAutoAlign_ = true, boneFreezeLen_ = false;
    int boneScaleType_ = 0, boneVis_ = 0;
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

    HostNode* Root() { return root_.get(); }
    // A new node under the parent (the root when null).
    HostNode* CreateNode(const char* name, HostNode* parent = nullptr);
    // Every node but the root, parents before children, in child order.
    std::vector<HostNode*> Nodes();
    HostNode* FindNode(const std::string& name);
    // The scene owns every material given to a node.
    void AdoptMaterial(Mtl* m);
    Mtl* FindMaterial(const std::string& name);
    const std::vector<Mtl*>& Materials() const { return materials_; }
    // Removes every node and material.
    void Reset();

    int TicksPerFrame() const { return ticksPerFrame_; }
    void SetTicksPerFrame(int tpf) { ticksPerFrame_ = tpf > 0 ? tpf : 1; }
    int FrameRate() const { return TIME_TICKSPERSEC / ticksPerFrame_ > 0 ? TIME_TICKSPERSEC / ticksPerFrame_ : 1; }
    void SetFrameRate(int rate);
    Interval AnimRange() const { return range_; }
    void SetAnimRange(Interval r) { range_ = r; }
    TimeValue Time() const { return time_; }
    void SetTime(TimeValue t) { time_ = t; }
    bool Animating() const { return animate_ && suspend_ == 0; }
    void SetAnimate(bool on) { animate_ = on; }
    void Suspend() {
        ++suspend_;
        saved_.push_back(animate_);
    }
    void Resume();

  private:
    friend class HostNode;
    std::unique_ptr<HostNode> root_;
    std::vector<std::unique_ptr<HostNode>> owned_;
    std::vector<Mtl*> materials_;
    int ticksPerFrame_ = 160;
    Interval range_{0, 100 * 160};
    TimeValue time_ = 0;
    bool animate_ = false;
    int suspend_ = 0;
    std::vector<bool> saved_;
};

class HostViewport : public ViewExp {
  public:
    explicit HostViewport(int id) : id_(id) {}
    int GetViewID() override { return id_; }

  private:
    int id_;
};

class HostInterface : public Interface {
  public:
    HostInterface(HostScene& scene, HostUi* ui = nullptr);
    HWND GetMAXHWnd() override { return ui_ ? ui_->MainWindow() : nullptr; }
    BOOL ProgressStart(const char* title, BOOL dispBar, ProgressFn fn, void* arg) override;
    void ProgressUpdate(int pct, BOOL showPct = TRUE, const char* title = nullptr) override;
    void ProgressEnd() override;
    BOOL GetCancel() override;
    void SetCancel(BOOL sw) override { cancel_ = sw != 0; }
    Interval GetAnimRange() override { return scene_.AnimRange(); }
    void SetAnimRange(Interval range) override { scene_.SetAnimRange(range); }
    TimeValue GetTime() override { return scene_.Time(); }
    void SetTime(TimeValue t, BOOL redraw = TRUE) override;
    INode* GetRootNode() override { return scene_.Root(); }
    const char* GetDir(int which) override;
    ViewExp* GetActiveViewport() override { return &viewports_[0]; }
    ViewExp* GetViewport(int i) override;
    void ReleaseViewport(ViewExp*) override {}
    void* CreateInstance(SClass_ID superID, Class_ID classID) override;
    void ActivateTexture(Texmap* map, Mtl* mtl, int subNum = -1) override;
    int GetTicksPerFrame() override { return scene_.TicksPerFrame(); }
    int GetFrameRate() override { return scene_.FrameRate(); }
    void SetFrameRate(int rate) override { scene_.SetFrameRate(rate); }
    void AnimateOn() override { scene_.SetAnimate(true); }
    void AnimateOff() override { scene_.SetAnimate(false); }
    BOOL IsAnimating() override { return scene_.Animating(); }
    void SuspendAnimate() override { scene_.Suspend(); }
    void ResumeAnimate() override { scene_.Resume(); }
    void RedrawViews(TimeValue) override {
        if (ui_) ui_->Redraw();
    }

    void SetDir(int which, const std::string& dir);
    // Record of what the plug-in asked for, for the dump and tests.
    struct Record {
        std::vector<std::string> progressTitles;
        std::vector<int> progressPercents;
        int progressStarts = 0, progressEnds = 0, cancelQueries = 0;
        int activatedTextures = 0;
    };
    const Record& Calls() const { return calls_; }
    bool ProgressOpen() const { return progressOpen_; }

  private:
    HostScene& scene_;
    HostUi* ui_;
    bool cancel_ = false;
    bool progressOpen_ = false;
    HostViewport viewports_[4]{HostViewport(0), HostViewport(1), HostViewport(2), HostViewport(3)};
    std::vector<std::pair<int, std::string>> dirs_;
    Record calls_;
};

// The scene as the export interface offers it.
class HostExpInterface : public ExpInterface, public IScene {
  public:
    explicit HostExpInterface(HostScene& scene) : scene_(scene) { theScene = this; }
    int EnumTree(ITreeEnumProc* proc) override;

  private:
    HostScene& scene_;
};

class HostImpInterface : public ImpInterface {
  public:
    explicit HostImpInterface(HostScene& scene) : scene_(scene) {}
    ~HostImpInterface() override;
    ImpNode* CreateNode() override;
    void AddNodeToScene(ImpNode* node) override;
    void SetAnimRange(Interval range) override { scene_.SetAnimRange(range); }
    Interval GetAnimRange() override { return scene_.AnimRange(); }
    int NewScene() override {
        impNodes_.clear();
        scene_.Reset();
        return 1;
    }
    void RedrawViews() override {}

  private:
    HostScene& scene_;
    std::vector<std::unique_ptr<ImpNode>> impNodes_;
};
