// The subset of the 3ds max 4 SDK that the suite's plug-ins use: class ids,
// class descriptors, import and export classes, the host interfaces, nodes,
// objects, meshes, materials, lights, cameras, modifiers, note tracks,
// app data and time. Portable: no windows.h here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "MaxMath.h"

// Handle and flag types shared with Win32 (same spelling and types as there,
// so both headers can be included together).
struct HWND__;
typedef HWND__* HWND;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef int BOOL;
typedef char TCHAR;
#ifndef TRUE
// Guarded because the Win32 headers define the same two macros.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// ---- time ------------------------------------------------------------------
typedef int TimeValue;
// Common frame rates divide into whole ticks: 4800 / 30 is 160 ticks a frame, 4800 / 25 is 192 and
// 4800 / 24 is 200.
constexpr TimeValue TIME_TICKSPERSEC = 4800;
// One above the smallest 32-bit int, so the two infinities are exact negatives of each other and
// negating either does not overflow.
constexpr TimeValue TIME_NegInfinity = -0x7fffffff;
constexpr TimeValue TIME_PosInfinity = 0x7fffffff;

// A closed span of ticks: both ends belong to it. The order of the ends is not checked, and a
// default interval is the single tick 0.
class Interval {
  public:
    Interval() = default;
    Interval(TimeValue s, TimeValue e) : start(s), end(e) {}
    TimeValue Start() const { return start; }
    TimeValue End() const { return end; }
    void Set(TimeValue s, TimeValue e) {
        start = s;
        end = e;
    }
    void SetStart(TimeValue s) { start = s; }
    void SetEnd(TimeValue e) { end = e; }
    // When start lies after end no time passes the test, so such an interval acts as empty.
    bool InInterval(TimeValue t) const { return t >= start && t <= end; }
    // The + 1 counts both ends: 0 to 160 gives 161, and a single tick gives 1.
    TimeValue Duration() const { return end - start + 1; }

  private:
    TimeValue start = 0, end = 0;
};
inline Interval FOREVER() {
    return Interval(TIME_NegInfinity, TIME_PosInfinity);
}

// ---- class ids ---------------------------------------------------------------
typedef uint32_t SClass_ID;

// Two 32-bit halves that are compared together. The default is all ones in both, which equals none
// of the ids defined below, so an unset id matches none of them.
class Class_ID {
  public:
    constexpr Class_ID() = default;
    constexpr Class_ID(uint32_t a, uint32_t b) : m_partA(a), m_partB(b) {}
    constexpr uint32_t PartA() const { return m_partA; }
    constexpr uint32_t PartB() const { return m_partB; }
    constexpr bool operator==(const Class_ID& c) const { return m_partA == c.m_partA && m_partB == c.m_partB; }
    constexpr bool operator!=(const Class_ID& c) const { return !(*this == c); }

  private:
    uint32_t m_partA = 0xffffffffu, m_partB = 0xffffffffu;
};

// Super class ids name the broad kind of a class and so tell what a pointer may be cast to; a
// Class_ID then picks the class within that kind.
constexpr SClass_ID BASENODE_CLASS_ID = 0x1;
constexpr SClass_ID GEN_DERIVOB_CLASS_ID = 0x2;
constexpr SClass_ID GEOMOBJECT_CLASS_ID = 0x10;
constexpr SClass_ID CAMERA_CLASS_ID = 0x20;
constexpr SClass_ID LIGHT_CLASS_ID = 0x30;
constexpr SClass_ID SHAPE_CLASS_ID = 0x40;
constexpr SClass_ID HELPER_CLASS_ID = 0x50;
constexpr SClass_ID OSM_CLASS_ID = 0x810;
constexpr SClass_ID SCENE_IMPORT_CLASS_ID = 0xA10;
constexpr SClass_ID SCENE_EXPORT_CLASS_ID = 0xA20;
constexpr SClass_ID UTILITY_CLASS_ID = 0x1020;
constexpr SClass_ID APPDATA_SUPER_CLASS_ID = 0xB60;
constexpr SClass_ID MATERIAL_CLASS_ID = 0xC00;
constexpr SClass_ID TEXMAP_CLASS_ID = 0xC10;

// A Class_ID need not be unique across super classes: the root node, the derived object and the
// standard material share (2, 0). Compare SuperClassID as well before casting.
constexpr Class_ID ROOTNODE_CLASS_ID(2, 0);
constexpr Class_ID NODE_CLASS_ID(1, 0);
constexpr Class_ID DERIVOB_CLASS_ID(2, 0);
constexpr Class_ID triObjectClassID(9, 0);
constexpr Class_ID DUMMY_CLASS_ID(0x876234, 0);
constexpr Class_ID BONE_OBJ_CLASSID(0x28bf6e8d, 0x2ecca840);
constexpr Class_ID LOOKAT_CAM_CLASS_ID(0x1001, 0);
constexpr Class_ID SIMPLE_CAM_CLASS_ID(0x1002, 0);
constexpr Class_ID OMNI_LIGHT_CLASS_ID(0x1011, 0);
constexpr Class_ID SPOT_LIGHT_CLASS_ID(0x1012, 0);
constexpr Class_ID DIR_LIGHT_CLASS_ID(0x1013, 0);
constexpr Class_ID FSPOT_LIGHT_CLASS_ID(0x1014, 0);
constexpr Class_ID TDIR_LIGHT_CLASS_ID(0x1015, 0);
constexpr Class_ID SKIN_CLASSID(0x95c723, 0x15666);
constexpr Class_ID PHYSIQUE_CLASS_ID(0x100, 0);
constexpr Class_ID DMTL_CLASS_ID(2, 0);
constexpr Class_ID MULTI_CLASS_ID(0x200, 0);
constexpr Class_ID BMTEX_CLASS_ID(0x240, 0);

// Modifier interface ids.
constexpr uint32_t I_SKIN = 0x10000;
// These ids go to Modifier::GetInterface, whose void* result must be cast to the matching type:
// ISkin for I_SKIN, ISkinImportData for this one and IPhysiqueExport for I_PHYINTERFACE.
constexpr uint32_t I_SKINIMPORTDATA = 0x20000;
constexpr uint32_t I_PHYINTERFACE = 0x100100;

// Host SDK version word of the plug-ins.
constexpr uint32_t VERSION_3DSMAX = 0x10680800;

// ---- forward declarations ----------------------------------------------------
class INode;
class Object;
class Mtl;
class Texmap;
class Interface;
class ViewExp;

// ---- debug output -------------------------------------------------------------
// Formats and sends a line to the debug output (the sink of this module).
void DebugPrint(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// There is one sink at a time: a later call replaces it, and null turns the output off.
void SetDebugPrintSink(void (*sink)(const char* text));
// True when debug output goes anywhere.
bool DebugPrintActive();

// ---- custom controls ---------------------------------------------------------
// Readies the host's custom controls for a plug-in module.
void InitCustomControls(HINSTANCE instance);
int CustomControlsInitCount();

// ---- parameter blocks ----------------------------------------------------------
class IParamBlock2 {
  public:
    // Values are steps, not curves: a key holds until the next one of the same id, and nothing is
    // interpolated between them.
    BOOL SetValue(int id, TimeValue t, float v);
    // Returns FALSE and leaves v alone when the id has no key.
    BOOL GetValue(int id, TimeValue t, float& v) const;
    // Relies on GetValue leaving v untouched on failure, so an id without keys reads as 0, just
    // like a stored 0. Call GetValue where the difference matters.
    float GetFloat(int id, TimeValue t = 0) const {
        float v = 0;
        GetValue(id, t, v);
        return v;
    }
    int NumParams() const;

  private:
    struct Key {
        int id;
        TimeValue t;
        float v;
    };
    // In order of insertion, not of time, which is why GetValue scans the whole list. SetValue
    // keeps each pair of id and time unique.
    std::vector<Key> m_keys;
};

// ---- app data -------------------------------------------------------------------
// One block of bytes kept on a node under (class id, super class id, sub id).
struct AppDataChunk {
    Class_ID classID;
    SClass_ID superClassID = 0;
    uint32_t subID = 0;
    uint32_t length = 0;
    // A plain pointer with no destructor behind it: copying the struct shares the block, and
    // freeing it is left to the holder.
    void* data = nullptr;
};
// Allocation for app data blocks handed to the host (the host frees them).
void* MAX_malloc(size_t size);
// For blocks from MAX_malloc. Memory from new, or from another C runtime's heap, must not come
// here.
void MAX_free(void* p);

// ---- animatable base -----------------------------------------------------------
class Animatable {
  public:
    // Virtual so that DeleteThis, called through a base pointer, runs the destructor of the real
    // class.
    virtual ~Animatable() = default;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    // Deletes the object in the module that made it.
    virtual void DeleteThis() { delete this; }
};

// ---- objects ---------------------------------------------------------------------
class ObjectState {
  public:
    ObjectState() = default;
    explicit ObjectState(Object* o) : obj(o) {}
    // Borrowed: the state has no destructor, and Object::Eval puts the object itself here, so do
    // not delete it through the state.
    Object* obj = nullptr;
};

// The defaults describe an object that converts to its own class alone, has no parameter block and
// an empty local box, and evaluates to itself. Subclasses override the parts that differ.
class Object : public Animatable {
  public:
    virtual int CanConvertToType(Class_ID cid);
    // Returns this object when it is already of the class, a new object
    // otherwise (the caller deletes a new object), or null.
    virtual Object* ConvertToType(TimeValue t, Class_ID cid);
    // Built on the virtual GetLocalBoundBox, so a subclass that overrides the local box gets a
    // matching world box without further work.
    virtual void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box);
    virtual void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box);
    // Goes with NumParamBlocks: override the two together, as BoneObject does, so that indices
    // below the count give a block.
    virtual IParamBlock2* GetParamBlock(int i) {
        (void)i;
        return nullptr;
    }
    virtual int NumParamBlocks() { return 0; }
    virtual ObjectState Eval(TimeValue t) {
        (void)t;
        return ObjectState(this);
    }
    // Derived objects answer their base object; others themselves.
    virtual Object* FindBaseObject() { return this; }
};

class GeomObject : public Object {
  public:
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
};

class HelperObject : public Object {
  public:
    SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
};

// ---- meshes -------------------------------------------------------------------------
constexpr uint32_t EDGE_A = 1, EDGE_B = 2, EDGE_C = 4, EDGE_ALL = 7;
constexpr int EDGE_INVIS = 0, EDGE_VIS = 1;

class Face {
  public:
    // Zero-based positions in Mesh::verts. They are not checked here; Mesh::buildNormals skips a
    // face whose index is too large.
    uint32_t v[3] = {0, 0, 0};
    uint32_t smGroup = 0;
    uint32_t flags = 0;  // bits 0-2: edge visibility; bits 16-31: material id
    // A negative index wraps to a huge unsigned value, -1 to 0xffffffff, which then fails the
    // range test in buildNormals.
    void setVerts(int a, int b, int c) {
        v[0] = (uint32_t)a;
        v[1] = (uint32_t)b;
        v[2] = (uint32_t)c;
    }
    uint32_t getVert(int i) const { return v[i]; }
    void setSmGroup(uint32_t s) { smGroup = s; }
    uint32_t getSmGroup() const { return smGroup; }
    int getMatID() const { return (int)(flags >> 16); }
    // Keeps the low 16 bits, where the edge flags live, and stores the low 16 bits of the id:
    // flags 7 with id 3 become 0x00030007, and id 65536 is stored as 0.
    void setMatID(int id) { flags = (flags & 0xffffu) | ((uint32_t)(id & 0xffff) << 16); }
    // Replaces the three edge bits together; a nonzero argument means visible. The material id in
    // the upper bits stays.
    void setEdgeVisFlags(int va, int vb, int vc);
    // Edges 0, 1 and 2 test EDGE_A, EDGE_B and EDGE_C: flags 5 give 1, 0 and 1.
    int getEdgeVis(int edge) const { return (flags >> edge) & 1; }
};

// Corner indices into Mesh::tVerts. As in the 3ds Max SDK, entry i of tvFace goes with entry i of
// faces, so corners that share a position can still have different texture coordinates.
class TVFace {
  public:
    uint32_t t[3] = {0, 0, 0};
    void setTVerts(int a, int b, int c) {
        t[0] = (uint32_t)a;
        t[1] = (uint32_t)b;
        t[2] = (uint32_t)c;
    }
    uint32_t getTVert(int i) const { return t[i]; }
};

// The geometry sits in public vectors that callers fill directly or through the setters; normals
// are derived from it and private. Editing the vectors does not refresh the normals, so call
// buildNormals afterwards.
class Mesh {
  public:
    std::vector<Point3> verts;
    std::vector<Face> faces;
    std::vector<UVVert> tVerts;
    std::vector<TVFace> tvFace;

    int getNumVerts() const { return (int)verts.size(); }
    int getNumFaces() const { return (int)faces.size(); }
    int getNumTVerts() const { return (int)tVerts.size(); }
    int getNumTVFaces() const { return (int)tvFace.size(); }
    // Existing entries are kept and new ones get default values. Shrinking leaves the faces alone,
    // so indices to removed vertices remain until the caller changes them.
    bool setNumVerts(int n);
    bool setNumFaces(int n);
    bool setNumTVerts(int n);
    // Independent of setNumFaces: a mapped mesh needs both calls with the same count.
    bool setNumTVFaces(int n);
    // No range check, here or in the vertex setters below, so size the vectors first. The
    // reference can go stale when verts is resized.
    Point3& getVert(int i) { return verts[(size_t)i]; }
    void setVert(int i, const Point3& p) { verts[(size_t)i] = p; }
    void setVert(int i, float x, float y, float z) { verts[(size_t)i] = Point3(x, y, z); }
    void setTVert(int i, float u, float v, float w) { tVerts[(size_t)i] = UVVert(u, v, w); }
    UVVert& getTVert(int i) { return tVerts[(size_t)i]; }

    // Face normals (unit length) of every face, and smoothed vertex normals.
    void buildNormals();
    void buildRenderNormals() { buildNormals(); }
    // Before the list is filled, or for an index outside it, the answer is a default Point3 rather
    // than an error.
    Point3 getFaceNormal(int f) const;
    // Replaces one stored normal until the next buildNormals, which rewrites the list. Vertex
    // normals do not follow the change.
    void setFaceNormal(int f, const Point3& n);
    Point3 getNormal(int v) const;
    // Counts vertex normals, so it is 0 until buildNormals runs, and it keeps the old count if
    // verts is resized later.
    int normalCount() const { return (int)m_vertNormals.size(); }
    void buildBoundingBox();
    // Computed afresh from verts at each call, so no earlier buildBoundingBox is needed. With tm,
    // each point is transformed before it is added, which can fit tighter than transforming a
    // finished box.
    Box3 getBoundingBox(const Matrix3* tm = nullptr);
    void InvalidateEdgeList() {}
    void InvalidateGeomCache() {}
    void BuildStripsAndEdges() {}
    // Stored and read back; buildNormals looks neither at this value nor at the smoothing groups
    // of the faces.
    void setSmoothFlags(int f) { m_smoothFlags = f; }
    int getSmoothFlags() const { return m_smoothFlags; }

  private:
    std::vector<Point3> m_faceNormals;
    std::vector<Point3> m_vertNormals;
    Box3 m_bbox;
    int m_smoothFlags = 0;
};

class TriObject : public GeomObject {
  public:
    // Held by value, so a reference from GetMesh is good as long as the object lives.
    Mesh mesh;
    Class_ID ClassID() override { return triObjectClassID; }
    Mesh& GetMesh() { return mesh; }
    int CanConvertToType(Class_ID cid) override;
    Object* ConvertToType(TimeValue t, Class_ID cid) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
};
TriObject* CreateNewTriObject();

class DummyObject : public HelperObject {
  public:
    Class_ID ClassID() override { return DUMMY_CLASS_ID; }
    void SetBox(const Box3& b) { m_box = b; }
    Box3 GetBox() const { return m_box; }
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;

  private:
    // A cube of edge 1 centred on the origin, until SetBox replaces it.
    Box3 m_box{Point3(-0.5f, -0.5f, -0.5f), Point3(0.5f, 0.5f, 0.5f)};
};

// A new-style bone: a geometric object with a parameter block
// (0 width, 1 height, 2 taper, 3 length).
class BoneObject : public GeomObject {
  public:
    // Sets one key at time 0 for each of the four parameters. As GetValue falls back to the
    // earliest key, these defaults hold at negative times too.
    BoneObject();
    Class_ID ClassID() override { return BONE_OBJ_CLASSID; }
    // The block is a member of the bone: use the pointer while the bone lives and do not delete
    // it.
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? &m_pblock : nullptr; }
    int NumParamBlocks() override { return 1; }

  private:
    IParamBlock2 m_pblock;
};

// A shape (spline) of any shape class; the host keeps only its class id and
// converts it to nothing.
class ShapeObject : public Object {
  public:
    explicit ShapeObject(Class_ID cid) : m_classId(cid) {}
    SClass_ID SuperClassID() override { return SHAPE_CLASS_ID; }
    Class_ID ClassID() override { return m_classId; }
    // The version in Object would answer 1 for a matching class id; here even the shape's own id
    // is refused, in step with ConvertToType.
    int CanConvertToType(Class_ID) override { return 0; }
    Object* ConvertToType(TimeValue, Class_ID) override { return nullptr; }

  private:
    Class_ID m_classId;
};

// ---- cameras and lights ---------------------------------------------------------
class CameraObject : public Object {
  public:
    SClass_ID SuperClassID() override { return CAMERA_CLASS_ID; }
};

// Holds one value per setting and ignores the time arguments, so a value set at one time is read
// back at any other.
class GenCamera : public CameraObject {
  public:
    explicit GenCamera(Class_ID cid = SIMPLE_CAM_CLASS_ID) : m_classId(cid) {}
    Class_ID ClassID() override { return m_classId; }
    float GetFOV(TimeValue t) const {
        (void)t;
        return m_fov;
    }
    void SetFOV(TimeValue t, float f) {
        (void)t;
        m_fov = f;
    }
    float GetTDist(TimeValue t) const {
        (void)t;
        return m_tdist;
    }
    void SetTDist(TimeValue t, float d) {
        (void)t;
        m_tdist = d;
    }

  private:
    Class_ID m_classId;
    // In radians: pi / 4, which is 45 degrees.
    float m_fov = 0.785398f;
    float m_tdist = 160.0f;
};

constexpr int RECT_LIGHT = 0;
constexpr int CIRCLE_LIGHT = 1;
enum LightType { OMNI_LGT, SPOT_LGT, DIRECT_LGT, AMBIENT_LGT };

// A light's settings gathered in one value. GenLight uses one as its storage and copies it out
// through EvalLightState, so a caller may change its copy without touching the light.
struct LightState {
    LightType type = OMNI_LGT;
    Matrix3 tm;
    Color color{1, 1, 1};
    float intens = 1.0f;
    float hotsize = 43.0f;
    float fallsize = 45.0f;
    int useNearAtten = 0;
    float nearAttenStart = 0, nearAttenEnd = 0;
    int useAtten = 0;
    float attenStart = 80.0f, attenEnd = 200.0f;
    int shape = CIRCLE_LIGHT;
    float aspect = 1.0f;
    BOOL on = TRUE;
};

class LightObject : public Object {
  public:
    SClass_ID SuperClassID() override { return LIGHT_CLASS_ID; }
    // Fills ls with the light at time t and sets valid to the span over which the answer holds.
    // GenLight accepts a null ls and then sets the interval alone.
    virtual int EvalLightState(TimeValue t, Interval& valid, LightState* ls) = 0;
    virtual float GetAspect(TimeValue t) {
        (void)t;
        return 1.0f;
    }
    virtual int GetSpotShape() { return CIRCLE_LIGHT; }
};

// Acts as an omni, spot or directional light depending on the class id it was made with. The state
// has no keys, which is why the time arguments are ignored and EvalLightState reports it valid
// forever.
class GenLight : public LightObject {
  public:
    explicit GenLight(Class_ID cid = OMNI_LIGHT_CLASS_ID) : m_classId(cid) {}
    Class_ID ClassID() override { return m_classId; }
    int EvalLightState(TimeValue t, Interval& valid, LightState* ls) override;
    Color GetRGBColor(TimeValue t) const {
        (void)t;
        return m_state.color;
    }
    void SetRGBColor(TimeValue t, const Color& c) {
        (void)t;
        m_state.color = c;
    }
    float GetIntensity(TimeValue t) const {
        (void)t;
        return m_state.intens;
    }
    void SetIntensity(TimeValue t, float f) {
        (void)t;
        m_state.intens = f;
    }
    float GetHotspot(TimeValue t) const {
        (void)t;
        return m_state.hotsize;
    }
    void SetHotspot(TimeValue t, float f) {
        (void)t;
        m_state.hotsize = f;
    }
    float GetFallsize(TimeValue t) const {
        (void)t;
        return m_state.fallsize;
    }
    void SetFallsize(TimeValue t, float f) {
        (void)t;
        m_state.fallsize = f;
    }
    float GetAspect(TimeValue t) override {
        (void)t;
        return m_state.aspect;
    }
    void SetAspect(TimeValue t, float f) {
        (void)t;
        m_state.aspect = f;
    }
    int GetSpotShape() override { return m_state.shape; }
    void SetSpotShape(int s) { m_state.shape = s; }
    // Changes the two distances without touching useAtten, which starts at 0; that flag is reached
    // through State().
    void SetAtten(TimeValue t, float start, float end) {
        (void)t;
        m_state.attenStart = start;
        m_state.attenEnd = end;
    }
    // Live access to fields that have no setter here, such as on, tm and the near range. Writing
    // type does not affect EvalLightState, which works it out from the class id.
    LightState& State() { return m_state; }

  private:
    Class_ID m_classId;
    LightState m_state;
};

// ---- modifiers and derived objects ---------------------------------------------
class ModContext;

// The base class offers no interfaces, so code that probes a modifier must be ready for null from
// GetInterface.
class Modifier : public Animatable {
  public:
    SClass_ID SuperClassID() override { return OSM_CLASS_ID; }
    // An interface of the modifier by id, or null.
    virtual void* GetInterface(uint32_t id) {
        (void)id;
        return nullptr;
    }
    // Takes back what GetInterface gave. Doing nothing suits a modifier that hands out itself, as
    // SkinModifier does, because there is nothing to free.
    virtual void ReleaseInterface(uint32_t id, void* i) {
        (void)id;
        (void)i;
    }
};

class IDerivedObject : public Object {
  public:
    SClass_ID SuperClassID() override { return GEN_DERIVOB_CLASS_ID; }
    Class_ID ClassID() override { return DERIVOB_CLASS_ID; }
    virtual int NumModifiers() = 0;
    // Index 0 is where AddModifier inserts by default, so the newest modifier comes first unless a
    // position is given.
    virtual Modifier* GetModifier(int index) = 0;
    // Takes ownership of mod. before is the index the new modifier will have; those from there on
    // move up by one.
    virtual void AddModifier(Modifier* mod, ModContext* mc = nullptr, int before = 0) = 0;
    // Can itself be a derived object when stacks are nested; FindBaseObject follows the chain to
    // its end.
    virtual Object* GetObjRef() = 0;
};
// A derived object over an object (the derived object owns both afterwards).
IDerivedObject* CreateDerivedObject(Object* base = nullptr);

// Weights by vertex. index counts the bones of that one vertex, from 0 to GetNumAssignedBones - 1,
// while GetAssignedBone returns a position to pass to ISkin::GetBone.
class ISkinContextData {
  public:
    virtual ~ISkinContextData() = default;
    virtual int GetNumPoints() = 0;
    virtual int GetNumAssignedBones(int vertex) = 0;
    virtual int GetAssignedBone(int vertex, int index) = 0;
    virtual float GetBoneWeight(int vertex, int index) = 0;
};

class ISkin {
  public:
    virtual ~ISkin() = default;
    virtual int GetNumBones() = 0;
    virtual INode* GetBone(int index) = 0;
    virtual ISkinContextData* GetContextInterface(INode* node) = 0;
};

class ISkinImportData {
  public:
    virtual ~ISkinImportData() = default;
    // Comes before AddWeights, which matches bones by pointer against those added here.
    // SkinModifier returns FALSE for a null or repeated bone.
    virtual BOOL AddBoneEx(INode* bone, BOOL update) = 0;
    // bones and weights run in parallel, so weights[i] belongs to bones[i]; SkinModifier answers
    // FALSE when the lengths differ.
    virtual BOOL AddWeights(INode* skinNode, int vertex, const std::vector<INode*>& bones,
                            const std::vector<float>& weights) = 0;
};

// The Skin modifier: bones and per-point weights; answers I_SKIN and I_SKINIMPORTDATA.
class SkinModifier : public Modifier, public ISkin, public ISkinImportData, public ISkinContextData {
  public:
    Class_ID ClassID() override { return SKIN_CLASSID; }
    void* GetInterface(uint32_t id) override;
    int GetNumBones() override { return (int)m_bones.size(); }
    INode* GetBone(int index) override;
    // The modifier is its own context data, the same for any node. The pointer is borrowed: it
    // must not be deleted and is good while the modifier lives.
    ISkinContextData* GetContextInterface(INode* node) override {
        (void)node;
        return this;
    }
    BOOL AddBoneEx(INode* bone, BOOL update) override;
    BOOL AddWeights(INode* skinNode, int vertex, const std::vector<INode*>& bones,
                    const std::vector<float>& weights) override;
    // Highest vertex number given to AddWeights plus one; vertices skipped on the way count but
    // have no bones.
    int GetNumPoints() override { return (int)m_points.size(); }
    int GetNumAssignedBones(int vertex) override;
    int GetAssignedBone(int vertex, int index) override;
    float GetBoneWeight(int vertex, int index) override;

  private:
    struct Entry {
        // Position in m_bones. It stays right because bones are appended and never removed or
        // reordered.
        int bone;
        float weight;
    };
    std::vector<INode*> m_bones;
    std::unordered_map<INode*, int> m_boneIndex;  // position of each bone in m_bones
    // The bone list of the last AddWeights and its positions: importers pass
    // the same list for every vertex.
    std::vector<INode*> m_lastBones;
    // Runs parallel to m_lastBones; -1 marks a bone that is not in m_boneIndex.
    std::vector<int> m_lastIndices;
    std::vector<std::vector<Entry>> m_points;
};

// Physique export interfaces.
constexpr int RIGID_TYPE = 1;
// GetVertexType returns RIGID_TYPE or this, and the caller casts the vertex to IPhyRigidVertex or
// IPhyBlendedRigidVertex accordingly. The values are separate bits, 1 and 16.
constexpr int RIGID_BLENDED_TYPE = 1 << 4;

class IPhyVertexExport {
  public:
    virtual ~IPhyVertexExport() = default;
    virtual int GetVertexType() = 0;
};
class IPhyRigidVertex : public IPhyVertexExport {
  public:
    virtual INode* GetNode() = 0;
};
class IPhyBlendedRigidVertex : public IPhyVertexExport {
  public:
    virtual int GetNumberNodes() = 0;
    virtual INode* GetNode(int i) = 0;
    virtual float GetWeight(int i) = 0;
};
// Hands out a vertex object per request. These go back through ReleaseVertexInterface, so return
// them before releasing the context that frees them.
class IPhyContextExport {
  public:
    virtual ~IPhyContextExport() = default;
    virtual int GetNumberVertices() = 0;
    virtual void ConvertToRigid(BOOL deformable = TRUE) = 0;
    virtual void AllowBlending(BOOL allow = TRUE) = 0;
    // PhysiqueModifier's context gives null for an index out of range and also for a vertex
    // without links, so test the result even inside the range.
    virtual IPhyVertexExport* GetVertexInterface(int i) = 0;
    virtual void ReleaseVertexInterface(IPhyVertexExport* v) = 0;
};
class IPhysiqueExport {
  public:
    virtual ~IPhysiqueExport() = default;
    // PhysiqueModifier gives null when its skinNode is set and differs from node; otherwise it
    // makes a new context, which the caller returns with ReleaseContextInterface.
    virtual IPhyContextExport* GetContextInterface(INode* node) = 0;
    virtual void ReleaseContextInterface(IPhyContextExport* c) = 0;
};

// The Physique modifier: per vertex either one rigid node or blended nodes with weights.
class PhysiqueModifier : public Modifier, public IPhysiqueExport {
  public:
    // The node is borrowed. The weight is reported for blended vertices; a vertex with a single
    // link is rigid and its weight is not read.
    struct Link {
        INode* node;
        float weight;
    };
    Class_ID ClassID() override { return PHYSIQUE_CLASS_ID; }
    void* GetInterface(uint32_t id) override;
    IPhyContextExport* GetContextInterface(INode* node) override;
    void ReleaseContextInterface(IPhyContextExport* c) override;
    // One entry per vertex; one link makes a rigid vertex, more a blended one.
    std::vector<std::vector<Link>> vertices;
    // Node the modifier applies to (null: any).
    INode* skinNode = nullptr;
};

// ---- materials and textures ---------------------------------------------------------
constexpr int ID_AM = 0, ID_DI = 1, ID_SP = 2, ID_SH = 3, ID_SS = 4, ID_SI = 5, ID_OP = 6, ID_FI = 7, ID_BU = 8,
              ID_RL = 9, ID_RR = 10, ID_DP = 11;
// One more than the highest slot, ID_DP. It sizes the per-slot arrays of StdMat and bounds its
// index checks, so a new slot id must raise it.
constexpr int STD_NUM_MAPS = 12;
constexpr uint32_t MTLREQ_FACEMAP = 0x20;
constexpr uint32_t MTL_TEX_DISPLAY_ENABLED = 1u << 17;
constexpr int SHADE_CONST = 0, SHADE_PHONG = 1, SHADE_METAL = 2, SHADE_BLINN = 3;

class Texmap : public Animatable {
  public:
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    // Points into the stored string, so copy the text if it has to survive the next SetName or the
    // map itself.
    const char* GetName() const { return m_name.c_str(); }
    // Null is stored as an empty name, because a std::string must not be assigned from a null
    // pointer.
    void SetName(const char* n) { m_name = n ? n : ""; }

  private:
    std::string m_name;
};

class BitmapTex : public Texmap {
  public:
    Class_ID ClassID() override { return BMTEX_CLASS_ID; }
    const char* GetMapName() const { return m_mapName.c_str(); }
    void SetMapName(const char* n) { m_mapName = n ? n : ""; }
    // Size of the bitmap in pixels; 0 when it cannot be loaded.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The size is supplied by the caller; no bitmap is opened here. Until this is called both
    // sides are 0, the same as for a bitmap that cannot be loaded.
    void SetBitmapSize(int w, int h) {
        m_width = w;
        m_height = h;
    }

  private:
    std::string m_mapName;
    int m_width = 0, m_height = 0;
};
BitmapTex* NewDefaultBitmapTex();

class Mtl : public Animatable {
  public:
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
    const char* GetName() const { return m_name.c_str(); }
    void SetName(const char* n) { m_name = n ? n : ""; }
    // The base describes a material without parts. StdMat overrides the texture map side and
    // MultiMtl the sub-material side.
    virtual int NumSubMtls() { return 0; }
    virtual Mtl* GetSubMtl(int i) {
        (void)i;
        return nullptr;
    }
    // This and the getters below are defaults that StdMat overrides. MultiMtl inherits them and
    // does not forward to its slots, so ask its sub-materials for their colours.
    virtual Color GetAmbient(int mtlNum = 0, BOOL backFace = FALSE) {
        (void)mtlNum;
        (void)backFace;
        return {};
    }
    virtual Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE) {
        (void)mtlNum;
        (void)backFace;
        return {};
    }
    virtual Color GetSpecular(int mtlNum = 0, BOOL backFace = FALSE) {
        (void)mtlNum;
        (void)backFace;
        return {};
    }
    virtual float GetShininess(int mtlNum = 0, BOOL backFace = FALSE) {
        (void)mtlNum;
        (void)backFace;
        return 0;
    }
    virtual float GetShinStr(int mtlNum = 0, BOOL backFace = FALSE) {
        (void)mtlNum;
        (void)backFace;
        return 0;
    }
    virtual float GetXParency(int mtlNum = 0, BOOL backFace = FALSE) {
        (void)mtlNum;
        (void)backFace;
        return 0;
    }
    virtual float GetSelfIllum(int mtlNum = 0, BOOL backFace = FALSE) {
        (void)mtlNum;
        (void)backFace;
        return 0;
    }
    virtual int NumSubTexmaps() { return 0; }
    virtual Texmap* GetSubTexmap(int i) {
        (void)i;
        return nullptr;
    }
    virtual uint32_t Requirements(int subMtlNum) {
        (void)subMtlNum;
        return 0;
    }
    // Changes just the bits in f: with flags 5, turning 4 off leaves 1 and turning 2 on gives 7.
    void SetMtlFlag(uint32_t f, BOOL on = TRUE) { m_flags = on ? (m_flags | f) : (m_flags & ~f); }
    // Returns the matching bits, not 0 or 1: MTL_TEX_DISPLAY_ENABLED gives 131072 when set.
    // Compare the result with zero.
    uint32_t TestMtlFlag(uint32_t f) const { return m_flags & f; }

  private:
    std::string m_name;
    uint32_t m_flags = 0;
};

// Holds a single value per setting and ignores the time arguments. The getters come in two forms,
// by time and by sub-material, and both read the same member, so whichever overload a call such as
// GetDiffuse(0) selects, the answer is the same.
class StdMat : public Mtl {
  public:
    StdMat();
    ~StdMat() override;
    Class_ID ClassID() override { return DMTL_CLASS_ID; }
    void SetAmbient(Color c, TimeValue t) {
        (void)t;
        m_ambient = c;
    }
    void SetDiffuse(Color c, TimeValue t) {
        (void)t;
        m_diffuse = c;
    }
    void SetSpecular(Color c, TimeValue t) {
        (void)t;
        m_specular = c;
    }
    void SetShininess(float v, TimeValue t) {
        (void)t;
        m_shininess = v;
    }
    void SetShinStr(float v, TimeValue t) {
        (void)t;
        m_shinStr = v;
    }
    void SetOpacity(float v, TimeValue t) {
        (void)t;
        m_opacity = v;
    }
    void SetSelfIllum(float v, TimeValue t) {
        (void)t;
        m_selfIllum = v;
    }
    void SetShading(int s) { m_shading = s; }
    // Feeds Requirements, which reports MTLREQ_FACEMAP while this is on.
    void SetFaceMap(BOOL on) { m_faceMap = on != 0; }
    Color GetAmbient(TimeValue t) const {
        (void)t;
        return m_ambient;
    }
    Color GetDiffuse(TimeValue t) const {
        (void)t;
        return m_diffuse;
    }
    Color GetSpecular(TimeValue t) const {
        (void)t;
        return m_specular;
    }
    float GetShininess(TimeValue t) const {
        (void)t;
        return m_shininess;
    }
    float GetShinStr(TimeValue t) const {
        (void)t;
        return m_shinStr;
    }
    float GetOpacity(TimeValue t) const {
        (void)t;
        return m_opacity;
    }
    float GetSelfIllum(TimeValue t) const {
        (void)t;
        return m_selfIllum;
    }
    int GetShading() const { return m_shading; }
    BOOL GetFaceMap() const { return m_faceMap; }
    Color GetAmbient(int mtlNum = 0, BOOL backFace = FALSE) override {
        (void)mtlNum;
        (void)backFace;
        return m_ambient;
    }
    Color GetDiffuse(int mtlNum = 0, BOOL backFace = FALSE) override {
        (void)mtlNum;
        (void)backFace;
        return m_diffuse;
    }
    Color GetSpecular(int mtlNum = 0, BOOL backFace = FALSE) override {
        (void)mtlNum;
        (void)backFace;
        return m_specular;
    }
    float GetShininess(int mtlNum = 0, BOOL backFace = FALSE) override {
        (void)mtlNum;
        (void)backFace;
        return m_shininess;
    }
    float GetShinStr(int mtlNum = 0, BOOL backFace = FALSE) override {
        (void)mtlNum;
        (void)backFace;
        return m_shinStr;
    }
    float GetXParency(int mtlNum = 0, BOOL backFace = FALSE) override {
        (void)mtlNum;
        (void)backFace;
        // Transparency is the complement of opacity: opacity 0.75 gives 0.25, and the default of 1
        // gives 0.
        return 1.0f - m_opacity;
    }
    float GetSelfIllum(int mtlNum = 0, BOOL backFace = FALSE) override {
        (void)mtlNum;
        (void)backFace;
        return m_selfIllum;
    }
    // Fixed at 12 whether or not the slots hold maps, so GetSubTexmap can return null for an index
    // in range.
    int NumSubTexmaps() override { return STD_NUM_MAPS; }
    Texmap* GetSubTexmap(int i) override;
    // Takes ownership of the map.
    void SetSubTexmap(int i, Texmap* m);
    // Amount, enabled state and map are separate for a slot: changing the map leaves the other
    // two, and an amount can be set on an empty slot.
    void SetTexmapAmt(int i, float amt, TimeValue t);
    float GetTexmapAmt(int i, TimeValue t) const;
    // Slots start disabled and SetSubTexmap does not enable them, so a newly set map needs this
    // call before MapEnabled reports TRUE.
    void EnableMap(int i, BOOL on);
    BOOL MapEnabled(int i) const;
    uint32_t Requirements(int subMtlNum) override;

  private:
    Color m_ambient{0.1f, 0.1f, 0.1f}, m_diffuse{0.5f, 0.5f, 0.5f}, m_specular{0.9f, 0.9f, 0.9f};
    float m_shininess = 0.1f, m_shinStr = 0.0f, m_opacity = 1.0f, m_selfIllum = 0.0f;
    int m_shading = SHADE_BLINN;
    bool m_faceMap = false;
    // The destructor deletes the map in each slot, so a map may sit in one slot of one material at
    // a time.
    Texmap* m_maps[STD_NUM_MAPS] = {};
    // Twelve entries to match STD_NUM_MAPS; with a larger count the extra slots would start at 0
    // instead of 1.
    float m_amounts[STD_NUM_MAPS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    bool m_enabled[STD_NUM_MAPS] = {};
};
StdMat* NewDefaultStdMat();

// A multi/sub-object material; slots may be empty.
class MultiMtl : public Mtl {
  public:
    ~MultiMtl() override;
    Class_ID ClassID() override { return MULTI_CLASS_ID; }
    // Counts empty slots too, so GetSubMtl can give null below this number.
    int NumSubMtls() override { return (int)m_subs.size(); }
    Mtl* GetSubMtl(int i) override;
    // Shrinking deletes the materials that are cut off, so pointers to them held elsewhere go
    // stale.
    void SetNumSubMtls(int n);
    // Takes ownership of the material.
    void SetSubMtl(int i, Mtl* m);

  private:
    // Owned, with null for an empty slot. The destructor deletes slot by slot, so a material may
    // fill one slot at a time.
    std::vector<Mtl*> m_subs;
};
MultiMtl* NewDefaultMultiMtl();

// ---- note tracks ------------------------------------------------------------------------
class NoteKey {
  public:
    // Copies the text, so the caller's buffer may go away; null becomes an empty note.
    NoteKey(TimeValue t, const char* text) : time(t), note(text ? text : "") {}
    TimeValue time;
    std::string note;
};

class DefNoteTrack {
  public:
    int NumKeys() const { return (int)m_keys.size(); }
    // i counts in time order, not in the order of adding, and is not range-checked: keep it from 0
    // to NumKeys() - 1.
    TimeValue GetKeyTime(int i) const { return Sorted()[(size_t)i].time; }
    // Points into the stored key, so the text is good until the track next changes.
    const char* GetKeyText(int i) const { return Sorted()[(size_t)i].note.c_str(); }
    // Keys are read in time order; a key at a time already used comes after
    // it. Adding one takes constant time: the keys are sorted when next read.
    void AddKey(TimeValue t, const char* text) {
        // Comparing with the last key is enough: while the list is sorted the last is the latest,
        // and once cleared the flag stays false until Sorted runs. Adding 10, 20, 15, 30 clears it
        // at 15, and the next read gives 10, 15, 20, 30.
        if (!m_keys.empty() && t < m_keys.back().time) m_sorted = false;
        m_keys.emplace_back(t, text);
    }

  private:
    // Runs from const getters yet may reorder m_keys, hence the mutable members. stable_sort,
    // unlike sort, keeps keys of equal time in the order they were added.
    const std::vector<NoteKey>& Sorted() const {
        if (!m_sorted) {
            std::stable_sort(m_keys.begin(), m_keys.end(),
                             [](const NoteKey& a, const NoteKey& b) { return a.time < b.time; });
            m_sorted = true;
        }
        return m_keys;
    }
    mutable std::vector<NoteKey> m_keys;
    mutable bool m_sorted = true;
};
using NoteTrack = DefNoteTrack;

// ---- nodes ----------------------------------------------------------------------------------
class INode {
  public:
    virtual ~INode() = default;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const char* GetName() = 0;
    virtual void SetName(const char* name) = 0;
    virtual BOOL IsRootNode() = 0;
    virtual INode* GetParentNode() = 0;
    virtual int NumberOfChildren() = 0;
    virtual INode* GetChildNode(int i) = 0;
    // Makes the node a child of this one; keepTM keeps its world transform.
    virtual void AttachChild(INode* child, int keepTM = 1) = 0;
    // Transforms at a time: node, object (node with object offset), and the
    // object transform before and after space warps.
    virtual Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr) = 0;
    // Object::GetWorldBoundBox uses this one rather than GetNodeTM, because the offset of the
    // object from its node has to count.
    virtual Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) = 0;
    virtual Matrix3 GetObjTMBeforeWSM(TimeValue t, Interval* valid = nullptr) = 0;
    virtual Matrix3 GetObjTMAfterWSM(TimeValue t, Interval* valid = nullptr) = 0;
    // Sets the transform; a key at t while animating, else the base transform.
    virtual void SetNodeTM(TimeValue t, const Matrix3& tm) = 0;
    // Gives the evaluated object, whereas GetObjectRef gives the reference itself, which can be an
    // IDerivedObject and is the place to look for modifiers.
    virtual const ObjectState& EvalWorldState(TimeValue t, BOOL evalHidden = TRUE) = 0;
    virtual Object* GetObjectRef() = 0;
    // Replaces the node's object (the node owns it afterwards).
    virtual void SetObjectRef(Object* o) = 0;
    virtual Mtl* GetMtl() = 0;
    // Gives the node a material (the scene owns materials).
    virtual void SetMtl(Mtl* m) = 0;
    virtual float GetVisibility(TimeValue t, Interval* valid = nullptr) = 0;
    virtual void SetVisibility(TimeValue t, float vis) = 0;
    virtual int IsHidden() = 0;
    virtual void Hide(BOOL onOff) = 0;
    virtual int Selected() = 0;
    virtual int CastShadows() = 0;
    virtual int RcvShadows() = 0;
    virtual void SetCastShadows(BOOL onOff) = 0;
    virtual void SetRcvShadows(BOOL onOff) = 0;
    // The whole user-property buffer, and one value by key ("key = value" lines).
    virtual void GetUserPropBuffer(std::string& buf) = 0;
    virtual void SetUserPropBuffer(const char* buf) = 0;
    virtual BOOL GetUserPropString(const char* key, std::string& value) = 0;
    virtual BOOL GetUserPropInt(const char* key, int& value) = 0;
    virtual BOOL GetUserPropFloat(const char* key, float& value) = 0;
    virtual BOOL UserPropExists(const char* key) = 0;
    virtual void SetUserPropString(const char* key, const char* value) = 0;
    virtual BOOL IsAnimated() = 0;
    virtual int HasNoteTracks() = 0;
    virtual int NumNoteTracks() = 0;
    virtual NoteTrack* GetNoteTrack(int i) = 0;
    // App data chunks.
    virtual AppDataChunk* GetAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub) = 0;
    // Takes the block (allocated with MAX_malloc).
    virtual void AddAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub, uint32_t len, void* data) = 0;
    // Finds the chunk by the same three ids that AddAppDataChunk was given.
    virtual BOOL RemoveAppDataChunk(Class_ID cid, SClass_ID sid, uint32_t sub) = 0;
    // Bone display and behaviour settings.
    virtual void SetBoneNodeOnOff(BOOL onOff, TimeValue t) = 0;
    virtual BOOL GetBoneNodeOnOff() = 0;
    virtual void SetBoneAutoAlign(BOOL onOff) = 0;
    virtual void SetBoneFreezeLen(BOOL onOff) = 0;
    virtual BOOL GetBoneFreezeLen() = 0;
    virtual void SetBoneScaleType(int type) = 0;
    virtual int GetBoneScaleType() = 0;
    virtual void ShowBone(int boneVis) = 0;
    virtual int GetBoneVis() = 0;
    virtual void SetRenderable(BOOL onOff) = 0;
};

// ---- viewports ----------------------------------------------------------------------------------
class ViewExp {
  public:
    virtual ~ViewExp() = default;
    virtual int GetViewID() = 0;
};

// ---- scene enumeration ------------------------------------------------------------------------
constexpr int TREE_CONTINUE = 0;
// ITreeEnumProc::callback returns one of these three values to steer EnumTree: go on, skip the
// children of this node, or stop the walk.
constexpr int TREE_IGNORECHILDREN = 1;
constexpr int TREE_ABORT = 2;

class ITreeEnumProc {
  public:
    virtual ~ITreeEnumProc() = default;
    virtual int callback(INode* node) = 0;
};

class IScene {
  public:
    virtual ~IScene() = default;
    // Calls the callback once per node (the root excluded), parents before children.
    virtual int EnumTree(ITreeEnumProc* proc) = 0;
};

class ExpInterface {
  public:
    virtual ~ExpInterface() = default;
    // Null until it is set from outside; the destructor here does not delete it.
    IScene* theScene = nullptr;
};

class ImpNode {
  public:
    virtual ~ImpNode() = default;
    virtual INode* GetINode() = 0;
    virtual void Reference(Object* obj) = 0;
    virtual void SetName(const char* name) = 0;
    virtual void SetTransform(TimeValue t, const Matrix3& tm) = 0;
};

class ImpInterface {
  public:
    virtual ~ImpInterface() = default;
    // The usual import order is CreateNode, then Reference with the object and SetTransform, then
    // AddNodeToScene.
    virtual ImpNode* CreateNode() = 0;
    virtual void AddNodeToScene(ImpNode* node) = 0;
    virtual void SetAnimRange(Interval range) = 0;
    virtual Interval GetAnimRange() = 0;
    virtual int NewScene() = 0;
    virtual void RedrawViews() = 0;
};

// ---- the host interface -----------------------------------------------------------------------
typedef uint32_t (*ProgressFn)(void* arg);

class Interface {
  public:
    virtual ~Interface() = default;
    virtual HWND GetMAXHWnd() = 0;
    // Pair a successful start with ProgressEnd, on early exits too. In between, GetCancel tells
    // whether the user asked to stop.
    virtual BOOL ProgressStart(const char* title, BOOL dispBar, ProgressFn fn, void* arg) = 0;
    virtual void ProgressUpdate(int pct, BOOL showPct = TRUE, const char* title = nullptr) = 0;
    virtual void ProgressEnd() = 0;
    virtual BOOL GetCancel() = 0;
    virtual void SetCancel(BOOL sw) = 0;
    virtual Interval GetAnimRange() = 0;
    virtual void SetAnimRange(Interval range) = 0;
    virtual TimeValue GetTime() = 0;
    virtual void SetTime(TimeValue t, BOOL redraw = TRUE) = 0;
    virtual INode* GetRootNode() = 0;
    virtual const char* GetDir(int which) = 0;
    virtual ViewExp* GetActiveViewport() = 0;
    virtual ViewExp* GetViewport(int i) = 0;
    // Gives back a viewport obtained from GetActiveViewport or GetViewport; do not use the pointer
    // afterwards.
    virtual void ReleaseViewport(ViewExp* vpt) = 0;
    // A new object of a class the host knows (bone object, Skin modifier,
    // standard material, bitmap texture, dummy, tri-object), or null.
    virtual void* CreateInstance(SClass_ID superID, Class_ID classID) = 0;
    virtual void ActivateTexture(Texmap* map, Mtl* mtl, int subNum = -1) = 0;
    // Equals TIME_TICKSPERSEC over the frame rate: at 30 frames a second it is 160, which puts
    // frame 10 at tick 1600.
    virtual int GetTicksPerFrame() = 0;
    virtual int GetFrameRate() = 0;
    virtual void SetFrameRate(int rate) = 0;
    // Changes what INode::SetNodeTM does: with animating on it writes a key at its time, with it
    // off it sets the base transform.
    virtual void AnimateOn() = 0;
    virtual void AnimateOff() = 0;
    virtual BOOL IsAnimating() = 0;
    // Pair with ResumeAnimate around changes that must not leave keys behind.
    virtual void SuspendAnimate() = 0;
    virtual void ResumeAnimate() = 0;
    virtual void RedrawViews(TimeValue t) = 0;
};

constexpr int APP_PLUGCFG_DIR = 9;
constexpr int APP_EXPORT_DIR = 2;
constexpr int APP_IMPORT_DIR = 3;

// ---- plug-in classes ----------------------------------------------------------------------------
class SceneExport {
  public:
    virtual ~SceneExport() = default;
    virtual int ExtCount() = 0;
    // n runs from 0 to ExtCount() - 1.
    virtual const char* Ext(int n) = 0;
    virtual const char* LongDesc() = 0;
    virtual const char* ShortDesc() = 0;
    virtual const char* AuthorName() = 0;
    virtual const char* CopyrightMessage() = 0;
    virtual const char* OtherMessage1() = 0;
    virtual const char* OtherMessage2() = 0;
    virtual unsigned int Version() = 0;
    virtual void ShowAbout(HWND hWnd) = 0;
    virtual int DoExport(const char* name, ExpInterface* ei, Interface* i, BOOL suppressPrompts = FALSE,
                         uint32_t options = 0) = 0;
    // Refuses by default; an exporter that honours SCENE_EXPORT_SELECTED has to override this and
    // answer TRUE for it.
    virtual BOOL SupportsOptions(int ext, uint32_t options) {
        (void)ext;
        (void)options;
        return FALSE;
    }
};
// A bit in the options word of DoExport and SupportsOptions, so test it with & rather than ==.
constexpr uint32_t SCENE_EXPORT_SELECTED = 1;

class SceneImport {
  public:
    virtual ~SceneImport() = default;
    virtual int ExtCount() = 0;
    virtual const char* Ext(int n) = 0;
    virtual const char* LongDesc() = 0;
    virtual const char* ShortDesc() = 0;
    virtual const char* AuthorName() = 0;
    virtual const char* CopyrightMessage() = 0;
    virtual const char* OtherMessage1() = 0;
    virtual const char* OtherMessage2() = 0;
    virtual unsigned int Version() = 0;
    virtual void ShowAbout(HWND hWnd) = 0;
    virtual int DoImport(const char* name, ImpInterface* ii, Interface* i, BOOL suppressPrompts = FALSE) = 0;
    // -1 is the SDK's answer for not implemented; an importer with a preference overrides this.
    virtual int ZoomExtents() { return -1; }
};

// Describes one plug-in class to the host, which reads its ids and names and calls Create when it
// wants an instance.
class ClassDesc {
  public:
    virtual ~ClassDesc() = default;
    virtual int IsPublic() = 0;
    // The void* loses the type, so it must point to the base class that SuperClassID promises, for
    // example a SceneExport for SCENE_EXPORT_CLASS_ID. With several base classes, make that cast
    // before returning.
    virtual void* Create(BOOL loading = FALSE) = 0;
    virtual const char* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const char* Category() = 0;
    virtual int BeginCreate(Interface* i) {
        (void)i;
        return 0;
    }
    virtual int EndCreate(Interface* i) {
        (void)i;
        return 0;
    }
    virtual BOOL OkToCreate(Interface* i) {
        (void)i;
        return TRUE;
    }
    virtual BOOL HasClassParams() { return FALSE; }
    virtual int NumParamBlockDescs() { return 0; }
    virtual const char* InternalName() { return nullptr; }
    virtual HINSTANCE HInstance() { return nullptr; }
};

class ClassDesc2 : public ClassDesc {
  public:
    int NumParamBlockDescs() override { return 0; }
};

// The exports every plug-in library gives the host.
typedef const char* (*LibDescriptionFn)();
typedef int (*LibNumberClassesFn)();
// i runs from 0 to one less than the result of LibNumberClassesFn.
typedef ClassDesc* (*LibClassDescFn)(int i);
// Returns the SDK version word the library was built for, which the host checks on loading;
// VERSION_3DSMAX is that word here.
typedef unsigned long (*LibVersionFn)();
