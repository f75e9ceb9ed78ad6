// Reading of SI_Model and the templates that hang directly on it.
#include <cmath>
#include <cstring>

#include "XsiErrors.h"
#include "XsiKeywordTables.h"
#include "XsiLimits.h"
#include "XsiRead.h"
#include "XsiScene.h"

using namespace xsiread;
using namespace xsitables;

namespace {

// Replaces the object of a single slot and reads it.
template <class T>
void ReplaceAndRead(T*& slot, CTokenizer* tok, CXsiScene* scene) {
    // A second template of the same kind replaces the first. The slot is nulled before new, so a
    // failed allocation leaves no pointer to the deleted object. The new object is in its slot
    // before its Read, so it stays owned there if that throws.
    delete slot;
    slot = nullptr;
    slot = new T;
    slot->Read(tok, scene);
}

}  // namespace

void CSIModel::Read(CTokenizer* tok, CXsiScene* scene) {
    // Child models are read by recursion; the guard counts each level and gives it back on return
    // or exception.
    CDepthGuard depth(scene);
    KeywordTableScope scope(tok, kModel);
    CXsiText name;
    // Without a name in the text, m_Name is left alone.
    if (ReadName(tok, scene, name)) {
        const char* text = name.Get();
        // "MDL-arm" is stored as "arm". The comparison heeds case, so "mdl-arm" stays whole.
        m_Name.Set(std::strncmp(text, "MDL-", 4) == 0 ? text + 4 : text);
    }
    Open(tok);
    for (;;) {
        TokenPtr token = Next(tok);
        switch (TypeOf(token)) {
        case XSI_RBRACE: return;
        case XSI_SI_Model: {
            CSIModel* child = new CSIModel;
            // Linked before its Read, so what was read of a subtree stays in the model when a
            // later part of it fails.
            AddChild(child);
            child->Read(tok, scene);
            break;
        }
        case XSI_SI_Transform: {
            CSITransform* transform = ReadUnlinked(new CSITransform, tok, scene);
            // Unlike the other children, a transform is handed over only after its Read, so
            // AddTransform gets one with its values in place.
            AddTransform(transform);
            break;
        }
        case XSI_SI_GlobalMaterial: ReplaceAndRead(m_pGlobalMaterial, tok, scene); break;
        case XSI_SI_Visibility: ReplaceAndRead(m_pVisibility, tok, scene); break;
        case XSI_SI_Null: AppendAndRead(m_Nulls, tok, scene); break;
        case XSI_SI_Camera: AppendAndRead(m_Cameras, tok, scene); break;
        case XSI_SI_FCurve: AppendAndRead(m_FCurves, tok, scene); break;
        case XSI_SI_Mesh: {
            CSIMesh* mesh = new CSIMesh;
            AddMesh(mesh);
            mesh->Read(tok, scene);
            break;
        }
        case XSI_SI_NurbsSurface: AppendAndRead(m_NurbsSurfaces, tok, scene); break;
        case XSI_SI_PatchSurface: AppendAndRead(m_PatchSurfaces, tok, scene); break;
        case XSI_SI_IK_Effector: ReplaceAndRead(m_pIKEffector, tok, scene); break;
        case XSI_SI_IK_Joint: ReplaceAndRead(m_pIKJoint, tok, scene); break;
        case XSI_SI_IK_Root: ReplaceAndRead(m_pIKRoot, tok, scene); break;
        case XSI_SI_Constraint: AppendAndRead(m_Constraints, tok, scene); break;
        case XSI_XSI_Mixer: AppendAndRead(m_Mixers, tok, scene); break;
        case XSI_SI_Light: AppendAndRead(m_Lights, tok, scene); break;
        case XSI_SI_Cluster: AppendAndRead(m_Clusters, tok, scene); break;
        case XSI_XSI_SurfaceMesh: AppendAndRead(m_SurfaceMeshes, tok, scene); break;
        case XSI_XSI_CustomPSet: AppendAndRead(m_CustomPSets, tok, scene); break;
        default: BadHeader(tok, xsierr::kHeaderModel);
        }
    }
}

void CSITransform::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    for (double& v : m_dScale) v = ReadDouble(tok);
    for (double& v : m_dRotation) v = ReadDouble(tok);
    for (double& v : m_dTranslation) v = ReadDouble(tok);
    Close(tok);
}

// This template takes no name; the brace follows its keyword directly.
void CSIGlobalMaterial::Read(CTokenizer* tok, CXsiScene* scene) {
    Open(tok);
    ReadText(tok, scene, m_Material);
    ReadText(tok, scene, m_Propagation);
    Close(tok);
}

void CSIVisibility::Read(CTokenizer* tok, CXsiScene* scene) {
    KeywordTableScope scope(tok, kFCurveOnly);
    Open(tok);
    m_bVisible = ReadBool(tok);
    ReadChildList(tok, scene, XSI_SI_FCurve, m_FCurves, xsierr::kHeaderVisibility);
}

void CSINull::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    Close(tok);
}

void CSIFCurve::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    ReadText(tok, scene, m_AnimatedObject);
    // An unknown word is stored as -1 here and for the interpolation; neither ends the read.
    m_nParameter = ReadEnum(tok, scene, kParameters);
    m_nInterpolation = ReadEnum(tok, scene, kInterpolations);
    int curves = ReadInt(tok);
    int values = ReadInt(tok);
    int keys = ReadInt(tok);
    // Tested before the product is formed, because two negative counts would multiply to a
    // positive one.
    if (curves < 0 || values < 0) throw xsierr::kCountFCurve;
    // A key record is its time followed by curves * values numbers. With 3 curves of 1 value a
    // record has 4 numbers, so 10 keys make 40 entries in m_Keys and need at least 80 bytes of
    // text.
    int64_t record = 1 + static_cast<int64_t>(curves) * values;
    // Each number of a key record is at least a digit and a comma.
    if (keys > 0 && record > static_cast<int64_t>(tok->GetBytesLeft())) throw xsierr::kCountFCurve;
    CheckCount(tok, keys, record * kXsiMinValueBytes, xsierr::kCountFCurve);
    m_nFCurveCount = curves;
    m_nKeyValueCount = values;
    // Held at 0 until the allocation has succeeded, so the count never promises keys that m_Keys
    // has no room for.
    m_nKeyCount = 0;
    m_Keys.assign(static_cast<size_t>(keys * record), 0.0);
    m_nKeyCount = keys;

    const CSIScene* info = scene ? scene->GetSceneInfo() : nullptr;
    // Without scene information the times are read as whole frames and the rate is 0.
    m_bSeconds = info && info->IsSeconds();
    m_dFrameRate = info ? info->GetFrameRate() : 0.0;
    size_t at = 0;
    for (int k = 0; k < keys; ++k) {
        double time = m_bSeconds ? tok->GetDouble(0u, 0u) : static_cast<double>(tok->GetInteger(0u, 0u));
        Comma(tok);
        m_Keys[at++] = time;
        // Converted only for the range check; m_Keys keeps the time in the unit of the text. At a
        // rate of 30, a time of 2.0 seconds is tested as frame 60.
        double frame = m_bSeconds ? time * m_dFrameRate : time;
        // A NaN would pass the size comparison, so finiteness is tested first.
        if (!std::isfinite(frame) || std::fabs(frame) > static_cast<double>(kXsiMaxKeyFrame)) throw xsierr::kKeyFrame;
        // Starts at 1 because the time has already filled place 0 of the record.
        for (int64_t v = 1; v < record; ++v) m_Keys[at++] = ReadDouble(tok);
    }
    Close(tok);
}

void CSICamera::Read(CTokenizer* tok, CXsiScene* scene) {
    KeywordTableScope scope(tok, kFCurveOnly);
    ReadName(tok, scene, m_Name);
    Open(tok);
    for (double& v : m_dPosition) v = ReadDouble(tok);
    for (double& v : m_dInterest) v = ReadDouble(tok);
    m_dRoll = ReadDouble(tok);
    m_dFieldOfView = ReadDouble(tok);
    m_dNear = ReadDouble(tok);
    m_dFar = ReadDouble(tok);
    ReadChildList(tok, scene, XSI_SI_FCurve, m_FCurves, xsierr::kHeaderCamera);
}

// Shortest quoted text value: two quotes and a comma.
constexpr int kMinTextBytes = 3;

void CSIIKRoot::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    // Each name takes at least 3 bytes, so 5 joints need 15 bytes of input left before room for
    // them is made.
    int n = ReadCount(tok, kMinTextBytes, xsierr::kCountIKRoot);
    m_nJointCount = n;
    ReadTexts(tok, scene, n, m_JointNames);
    ReadText(tok, scene, m_EffectorName);
    Close(tok);
}

void CSIIKJoint::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    ReadText(tok, scene, m_Kind);
    m_dLength = ReadDouble(tok);
    for (double& v : m_dValue) v = ReadDouble(tok);
    m_bLimits = ReadBool(tok);
    // Both limit sets are present in the text whatever m_bLimits says, so they must be read even
    // when it is false.
    for (double& v : m_dMin) v = ReadDouble(tok);
    for (double& v : m_dMax) v = ReadDouble(tok);
    m_bFlag1 = ReadBool(tok);
    m_bFlag2 = ReadBool(tok);
    m_dLast = ReadDouble(tok);
    Close(tok);
}

void CSIIKEffector::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    m_bFlag = ReadBool(tok);
    Close(tok);
}

void CSIConstraint::Read(CTokenizer* tok, CXsiScene* scene) {
    ReadName(tok, scene, m_Name);
    Open(tok);
    ReadText(tok, scene, m_Constrained);
    ReadText(tok, scene, m_Type);
    // The constrained object and the type come first; the count covers only the objects listed
    // after it.
    int n = ReadCount(tok, kMinTextBytes, xsierr::kCountConstraint);
    m_nCount = n;
    ReadTexts(tok, scene, n, m_Objects);
    Close(tok);
}
