// SI_Model and the templates that hang directly on a model.
#pragma once

#include <vector>

#include "XsiTemplate.h"

// Describes a tree of models and the data attached to each one. Read fills the objects, and
// callers then walk them from a first item through GetNext. Templates that can occur several times
// sit in lists linked through m_pNext, while those a model has at most once are raw pointers that
// the model deletes. BuildFrameTransforms combines the transforms and curves into a further list,
// so it belongs after both are in place. The geometry classes are only declared here because
// XsiMesh.h itself includes this header.
class CSIMesh;
class CSINurbsSurface;
class CSIPatchSurface;
class CXSISurfaceMesh;
class CSICluster;
class CSILight;
class CXSIMixer;
class CXSICustomPSet;
class INode;  // host node, opaque to the reader

// One scale, rotation and translation with a name. The same class serves for ordinary transforms,
// base poses and the per-frame results; the name prefix tells CSIModel::AddTransform which of the
// first two lists to use.
class CSITransform : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);

    bool IsBasePose() const;
    const char* GetName() const { return m_Name.Get(); }
    CSITransform* GetNext() const { return m_pNext; }
    // Scale and translation are narrowed to float on the way out, while GetRotation keeps double.
    // Read m_dScale directly where the full precision matters.
    void GetScale(float& x, float& y, float& z) const {
        x = static_cast<float>(m_dScale[0]);
        y = static_cast<float>(m_dScale[1]);
        z = static_cast<float>(m_dScale[2]);
    }
    void GetRotation(double& x, double& y, double& z) const {
        x = m_dRotation[0];
        y = m_dRotation[1];
        z = m_dRotation[2];
    }
    void GetTranslation(float& x, float& y, float& z) const {
        x = static_cast<float>(m_dTranslation[0]);
        y = static_cast<float>(m_dTranslation[1]);
        z = static_cast<float>(m_dTranslation[2]);
    }
    void SetScaleX(double v) { m_dScale[0] = v; }
    void SetScaleY(double v) { m_dScale[1] = v; }
    void SetScaleZ(double v) { m_dScale[2] = v; }
    void SetRotationX(double v) { m_dRotation[0] = v; }
    void SetRotationY(double v) { m_dRotation[1] = v; }
    void SetRotationZ(double v) { m_dRotation[2] = v; }
    void SetTranslationX(double v) { m_dTranslation[0] = v; }
    void SetTranslationY(double v) { m_dTranslation[1] = v; }
    void SetTranslationZ(double v) { m_dTranslation[2] = v; }
    // Copies the nine values and the name.
    void CopyFrom(const CSITransform& other);

    CXsiText m_Name;
    // Links the transform into one list of its model. CopyFrom does not touch it.
    CSITransform* m_pNext = nullptr;
    // Scale starts at one and the rest at zero, so an unread transform changes nothing.
    // BuildFrameTransforms falls back on these values when the model has no transform at all.
    double m_dScale[3] = {1.0, 1.0, 1.0};
    double m_dRotation[3] = {0.0, 0.0, 0.0};
    double m_dTranslation[3] = {0.0, 0.0, 0.0};
};

class CSIFCurve : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);

    CSIFCurve* GetNext() const { return m_pNext; }
    const char* GetName() const { return m_Name.Get(); }
    const char* GetAnimatedObject() const { return m_AnimatedObject.Get(); }
    int GetParameter() const { return m_nParameter; }
    int GetInterpolation() const { return m_nInterpolation; }
    int GetFCurveCount() const { return m_nFCurveCount; }
    int GetKeyValueCount() const { return m_nKeyValueCount; }
    int GetKeyCount() const { return m_nKeyCount; }
    // Gives the flat array of records, or null when there are no keys. Step through it by
    // GetRecordSize, not by one. The pointer is good only until m_Keys changes.
    const double* GetKeys() const { return m_Keys.empty() ? nullptr : m_Keys.data(); }
    // Doubles per key record: the time and the values.
    long long GetRecordSize() const { return 1 + static_cast<long long>(m_nFCurveCount) * m_nKeyValueCount; }
    // Frame of key i: its time, or time x frame rate under seconds timing.
    long long GetKeyFrame(int i) const;

    static const char* ParameterName(int id);

    CSIFCurve* m_pNext = nullptr;
    CXsiText m_Name;
    CXsiText m_AnimatedObject;
    int m_nParameter = 9;
    int m_nInterpolation = 38;
    // Together with m_nKeyValueCount this sets the record size. If either is zero, a record holds
    // just its time and BuildFrameTransforms skips the curve.
    int m_nFCurveCount = 0;
    int m_nKeyValueCount = 0;
    int m_nKeyCount = 0;
    // Records lie back to back, each beginning with its time. With 2 curves of 1 value, a record
    // takes 3 doubles and key 4 begins at index 12.
    std::vector<double> m_Keys;
    // Timing in force when the curve was read.
    bool m_bSeconds = false;
    // Multiplies the key times only when m_bSeconds is set; otherwise the times are already frames
    // and the rate is ignored. Kept with the curve so that GetKeyFrame needs no scene.
    double m_dFrameRate = 0.0;
};

class CSIGlobalMaterial : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    const char* GetMaterial() const { return m_Material.Get(); }
    const char* GetPropagation() const { return m_Propagation.Get(); }

    CXsiText m_Material, m_Propagation;
};

class CSIVisibility : public CXsiTemplate {
  public:
    ~CSIVisibility() override;
    CSIVisibility() = default;
    CSIVisibility(const CSIVisibility&) = delete;
    CSIVisibility& operator=(const CSIVisibility&) = delete;
    void Read(CTokenizer* tok, CXsiScene* scene);
    bool IsVisible() const { return m_bVisible; }

    // This flag alone answers IsVisible; the curves below are not evaluated for it. A model
    // without a visibility template counts as visible.
    bool m_bVisible = true;
    CXsiList<CSIFCurve> m_FCurves;
};

// Carries no geometry of its own, yet CSIModel::HasGeometry counts a model that has one.
class CSINull : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    const char* GetName() const { return m_Name.Get(); }
    CSINull* GetNext() const { return m_pNext; }

    CXsiText m_Name;
    CSINull* m_pNext = nullptr;
};

class CSICamera : public CXsiTemplate {
  public:
    CSICamera() = default;
    ~CSICamera() override;
    CSICamera(const CSICamera&) = delete;
    CSICamera& operator=(const CSICamera&) = delete;
    void Read(CTokenizer* tok, CXsiScene* scene);

    CXsiText m_Name;
    CSICamera* m_pNext = nullptr;
    double m_dPosition[3] = {0, 0, 0};
    double m_dInterest[3] = {0, 0, 0};
    double m_dRoll = 0.0, m_dFieldOfView = 0.0, m_dNear = 0.0, m_dFar = 0.0;
    CXsiList<CSIFCurve> m_FCurves;
};

class CSIIKRoot : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    int GetJointCount() const { return m_nJointCount; }
    // Returns null for an index out of range. The test uses m_nJointCount and not the vector's
    // size, so the count must never exceed the number of stored names.
    const char* GetJointName(int i) const {
        return (i >= 0 && i < m_nJointCount) ? m_JointNames[static_cast<size_t>(i)].Get() : nullptr;
    }
    const char* GetEffectorName() const { return m_EffectorName.Get(); }

    CXsiText m_Name;
    int m_nJointCount = 0;
    std::vector<CXsiText> m_JointNames;
    CXsiText m_EffectorName;
};

class CSIIKJoint : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    double GetLength() const { return m_dLength; }

    CXsiText m_Name;
    CXsiText m_Kind;
    double m_dLength = 0.0;
    double m_dValue[3] = {0, 0, 0};
    bool m_bLimits = false;
    double m_dMin[3] = {0, 0, 0};
    double m_dMax[3] = {0, 0, 0};
    bool m_bFlag1 = false, m_bFlag2 = false;
    double m_dLast = 0.0;
};

// CSIModel::HasIK tests only whether an effector, joint or root is present, not what it contains.
class CSIIKEffector : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    CXsiText m_Name;
    bool m_bFlag = false;
};

class CSIConstraint : public CXsiTemplate {
  public:
    void Read(CTokenizer* tok, CXsiScene* scene);
    int GetCount() const { return m_nCount; }
    // As with the joint names, the bound is the count, so m_nCount must not be larger than
    // m_Objects.
    const char* GetObjectName(int i) const {
        return (i >= 0 && i < m_nCount) ? m_Objects[static_cast<size_t>(i)].Get() : nullptr;
    }

    CSIConstraint* m_pNext = nullptr;
    CXsiText m_Name;
    CXsiText m_Constrained;
    CXsiText m_Type;
    int m_nCount = 0;
    std::vector<CXsiText> m_Objects;
};

class CSIModel : public CXsiTemplate {
  public:
    CSIModel();
    // Defined out of line because several lists below hold types that are only declared here, and
    // destroying their items needs the full definitions.
    ~CSIModel() override;
    // Copying is deleted because the destructor deletes the raw pointers below, and two copies
    // would free the same objects.
    CSIModel(const CSIModel&) = delete;
    CSIModel& operator=(const CSIModel&) = delete;

    void Read(CTokenizer* tok, CXsiScene* scene);

    const char* GetName() const { return m_Name.Get(); }
    void SetName(const char* name) { m_Name.Set(name); }
    // Sets the parent link as well as appending, so use it rather than appending to m_Children
    // directly. The child must not be in another list, since its m_pNext is reused.
    void AddChild(CSIModel* child);
    void AddTransform(CSITransform* transform);
    void AddMesh(CSIMesh* mesh);

    CSIModel* GetNext() const { return m_pNext; }
    CSIModel* GetFirstChild() const { return m_Children.First(); }
    CSIModel* GetParent() const { return m_pParent; }
    CSITransform* GetFirstTransform() const { return m_Transforms.First(); }
    CSITransform* GetFirstBasePose() const { return m_BasePoses.First(); }
    CSIMesh* GetMeshes() const { return m_Meshes.First(); }
    CSINull* GetNulls() const { return m_Nulls.First(); }
    CSIIKJoint* GetIKJoint() const { return m_pIKJoint; }
    CSIIKRoot* GetIKRoot() const { return m_pIKRoot; }
    CSIIKEffector* GetIKEffector() const { return m_pIKEffector; }
    CXSICustomPSet* GetCustomPSets() const { return m_CustomPSets.First(); }
    CSIFCurve* GetFCurves() const { return m_FCurves.First(); }
    bool IsVisible() const;

    CSIModel* FindChild(const char* name) const;
    bool HasIK() const;
    bool HasGeometry() const;

    // Throws away the earlier result and builds a new one, so pointers taken from
    // GetFrameTransforms before the call are no longer valid. Later changes to curves or
    // transforms show only after another call.
    void BuildFrameTransforms();
    // Items stand in frame order from 0. If the highest usable key is at frame 10, the list has 11
    // items; with no usable key it is empty.
    CSITransform* GetFrameTransforms() const { return m_FrameTransforms.First(); }
    int GetFrameTransformCount() const { return m_FrameTransforms.Count(); }

    void SetHostNode(INode* node) { m_pHostNode = node; }
    INode* GetHostNode() const { return m_pHostNode; }

    CSIModel* m_pNext = nullptr;
    CXsiList<CSIModel> m_Children;
    // Back link set by AddChild, null for a model that was not added to another. The parent owns
    // the child, so this is never deleted.
    CSIModel* m_pParent = nullptr;
    CXsiText m_Name;
    CXsiList<CSITransform> m_Transforms;
    CXsiList<CSITransform> m_BasePoses;
    CXsiList<CSITransform> m_FrameTransforms;
    // Owned and deleted by the destructor, like m_pVisibility and the three IK pointers. Replacing
    // one of them means deleting the old object first.
    CSIGlobalMaterial* m_pGlobalMaterial = nullptr;
    CSIVisibility* m_pVisibility = nullptr;
    CXsiList<CSINull> m_Nulls;
    CXsiList<CSICamera> m_Cameras;
    CXsiList<CSIFCurve> m_FCurves;
    CXsiList<CXSIMixer> m_Mixers;
    CXsiList<CSILight> m_Lights;
    CXsiList<CSIMesh> m_Meshes;
    CSIIKEffector* m_pIKEffector = nullptr;
    CSIIKJoint* m_pIKJoint = nullptr;
    CSIIKRoot* m_pIKRoot = nullptr;
    CXsiList<CSIConstraint> m_Constraints;
    CXsiList<CSICluster> m_Clusters;
    CXsiList<CXSISurfaceMesh> m_SurfaceMeshes;
    CXsiList<CSIPatchSurface> m_PatchSurfaces;
    CXsiList<CSINurbsSurface> m_NurbsSurfaces;
    CXsiList<CXSICustomPSet> m_CustomPSets;
    INode* m_pHostNode = nullptr;  // not owned
};
