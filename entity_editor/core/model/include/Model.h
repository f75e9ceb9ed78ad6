// The studio's character models: the model file (.QMX), its skeleton
// (.QAX) and the animation list (.frames) beside the skeleton, read for
// bone, surface and animation names and the model's bounding box.
#pragma once

#include "ListEnds.h"
#include "MessageSink.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVector3 {
  public:
    CVector3() = default;
    CVector3(float x, float y, float z) : m_v{x, y, z} {}
    void Set(float x, float y, float z) {
        m_v[0] = x;
        m_v[1] = y;
        m_v[2] = z;
    }
    void Get(float& x, float& y, float& z) const {
        x = m_v[0];
        y = m_v[1];
        z = m_v[2];
    }
    float operator[](int i) const { return m_v[i]; }
    float& operator[](int i) { return m_v[i]; }
    // Component-wise merges: a component is replaced only when the other
    // is strictly smaller (MergeMin) or strictly greater (MergeMax).
    void MergeMin(const CVector3& o);
    void MergeMax(const CVector3& o);
    float Dot(const CVector3& o) const { return m_v[0] * o.m_v[0] + m_v[1] * o.m_v[1] + m_v[2] * o.m_v[2]; }
    CVector3 operator+(const CVector3& o) const {
        return CVector3(m_v[0] + o.m_v[0], m_v[1] + o.m_v[1], m_v[2] + o.m_v[2]);
    }

  private:
    float m_v[3] = {0, 0, 0};
};

// A singly linked list that owns its records, appended in constant time.
template <class T>
class CModelList {
  public:
    CModelList() = default;
    ~CModelList() { Clear(); }
    CModelList(const CModelList&) = delete;
    CModelList& operator=(const CModelList&) = delete;

    T* First() const { return m_ends.First(); }
    int Count() const { return m_count; }
    void Append(T* item) {
        m_ends.Append(item);
        ++m_count;
    }
    void Clear() {
        T* at = m_ends.First();
        m_ends.Reset();
        while (at) {
            T* next = at->GetNext();
            delete at;
            at = next;
        }
        m_count = 0;
    }

  private:
    ListEnds<T> m_ends;
    int m_count = 0;
};

// A record with an optional name (an empty name is stored as none).
class CModelNamed {
  public:
    const char* GetName() const { return m_name ? m_name->c_str() : nullptr; }
    void SetName(const std::string& name) {
        if (name.empty())
            m_name.reset();
        else
            m_name = name;
    }

  private:
    std::optional<std::string> m_name;
};

class CModelSurfaceInfo : public CModelNamed {
  public:
    CModelSurfaceInfo* GetNext() const { return m_next; }
    std::uint32_t flags = 0;
    std::optional<std::string> shaderName;
    std::int32_t shaderIndex = 0;
    std::int32_t parentIndex = -1;
    std::vector<std::int32_t> children;

  private:
    friend class ListEnds<CModelSurfaceInfo>;
    void SetNext(CModelSurfaceInfo* next) { m_next = next; }
    CModelSurfaceInfo* m_next = nullptr;
};

class CModelBone : public CModelNamed {
  public:
    CModelBone* GetNext() const { return m_next; }
    std::uint32_t flags = 0;
    std::int32_t parentIndex = -1;
    float basePose[12] = {};
    float inverseBasePose[12] = {};
    std::vector<std::int32_t> children;

  private:
    friend class ListEnds<CModelBone>;
    void SetNext(CModelBone* next) { m_next = next; }
    CModelBone* m_next = nullptr;
};

struct SModelVertex {
    CVector3 position;
    CVector3 normal;
    float texCoord[2] = {0, 0};
    std::uint32_t boneWord = 0;
    unsigned char weights[4] = {0, 0, 0, 0};

    int GetWeightCount() const { return static_cast<int>(boneWord >> 30) + 1; }
    int GetWeightBoneSlot(int i) const { return static_cast<int>((boneWord >> (5 * i)) & 31); }
    float GetWeight(int i) const;
};

class CModelSurface {
  public:
    CModelSurface* GetNext() const { return m_next; }
    std::int32_t identifier = -1;
    std::int32_t surfaceIndex = -1;
    // Setting a count frees the old array and makes a new one of that length.
    void SetVertexCount(int count) { vertices.assign(count > 0 ? static_cast<std::size_t>(count) : 0, {}); }
    void SetTriangleCount(int count) { triangles.assign(count > 0 ? static_cast<std::size_t>(count) * 3 : 0, 0); }
    int GetVertexCount() const { return static_cast<int>(vertices.size()); }
    int GetTriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    std::vector<SModelVertex> vertices;
    std::vector<std::int32_t> triangles;  // three vertex indexes per triangle
    std::vector<std::int32_t> boneRefs;   // bone indexes into the skeleton

  private:
    friend class ListEnds<CModelSurface>;
    void SetNext(CModelSurface* next) { m_next = next; }
    CModelSurface* m_next = nullptr;
};

class CModelLOD {
  public:
    CModelLOD* GetNext() const { return m_next; }
    CModelList<CModelSurface> surfaces;

  private:
    friend class ListEnds<CModelLOD>;
    void SetNext(CModelLOD* next) { m_next = next; }
    CModelLOD* m_next = nullptr;
};

class CModelAnimation : public CModelNamed {
  public:
    CModelAnimation* GetNext() const { return m_next; }

  private:
    friend class ListEnds<CModelAnimation>;
    void SetNext(CModelAnimation* next) { m_next = next; }
    CModelAnimation* m_next = nullptr;
};

struct CModelPose {
    float m[3][4];  // rotation in columns 0..2, translation in column 3
};

class CModel {
  public:
    // Reads the files at once; what goes wrong is shown through messages
    // (nothing is shown without one).
    CModel(const char* directory, const char* fileName, CMessageSink* messages = nullptr);
    ~CModel();
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;

    // The model's box for a LOD and frame, a quarter turn about Z; false
    // when the LOD or frame does not exist or no vertex was visited.
    bool GetBounds(int lod, int frame, CVector3& mins, CVector3& maxs) const;

    const CModelBone* GetBones() const { return m_bones.First(); }
    const CModelSurfaceInfo* GetSurfaces() const { return m_surfaces.First(); }
    const CModelAnimation* GetAnimations() const { return m_animations.First(); }
    const CModelLOD* GetLODs() const { return m_lods.First(); }

    const char* GetModelName() const { return m_modelName.c_str(); }
    const char* GetSkeletonName() const { return m_skeletonName.c_str(); }
    int GetModelVersion() const { return m_modelVersion; }
    int GetSkeletonVersion() const { return m_skeletonVersion; }
    int GetFrameCount() const { return m_frameCount; }
    float GetScale() const { return m_scale; }
    int GetBoneCount() const { return m_boneCount; }
    int GetBoneRecordCount() const { return m_bones.Count(); }
    int GetSurfaceCount() const { return m_surfaces.Count(); }
    int GetLODCount() const { return m_lods.Count(); }
    int GetAnimationCount() const { return m_animations.Count(); }
    int GetPoseCount() const { return static_cast<int>(m_poses.size()); }

    // The pose-pool index of a bone in a frame, or -1.
    int GetFramePoseIndex(int frame, int bone) const;
    const CModelPose* GetPose(int index) const;

    // Whether every file that was found was read without damage.
    bool IsDamaged() const { return m_damaged; }

    // The memory the readers charged for what they made: each record, array
    // and long name with the allocator's bookkeeping (kHeapBlockOverhead a
    // heap block), the frames and the poses. Each file may be charged at
    // most a few times its size; what would cost more is left unread.
    std::size_t GetChargedBytes() const { return m_chargedBytes; }
    static constexpr std::size_t kHeapBlockOverhead = 16;

  private:
    void ReadModel();
    void ReadSkeleton(const std::string& skeletonName);
    void ReadAnimationList(const std::string& path);
    void Damaged(const std::string& message);
    void Show(const std::string& message);

    CMessageSink* m_messages = nullptr;
    std::optional<std::string> m_directory;
    std::string m_fileName;
    std::string m_modelName;
    int m_modelVersion = 0;
    int m_skeletonVersion = 0;
    int m_frameCount = 0;
    float m_scale = 1.0f;
    std::string m_skeletonName;
    CModelList<CModelSurfaceInfo> m_surfaces;
    CModelList<CModelBone> m_bones;
    CModelList<CModelLOD> m_lods;
    int m_boneCount = 0;
    std::vector<unsigned char> m_frames;  // frame count x bone count x 3 bytes
    std::vector<CModelPose> m_poses;
    CModelList<CModelAnimation> m_animations;
    bool m_damaged = false;
    std::size_t m_chargedBytes = 0;
};

// Decodes one 14-byte pose-pool entry.
CModelPose DecodePose(const unsigned char* entry);
