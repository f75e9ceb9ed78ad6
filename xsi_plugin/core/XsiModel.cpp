/*
 * Builds and searches the model tree and turns keyed curves into one transform per frame.
 * AddTransform sorts transforms by name into ordinary ones and base poses, and
 * BuildFrameTransforms starts from the first of these and lays the curve keys over it, using
 * GetKeyFrame for the frame and GetRecordSize for the place of the value. Transforms and curves
 * therefore have to be attached before it is called. Walks over whole subtrees use a work list
 * instead of recursion.
 */
#include "XsiModel.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "TextCompare.h"
#include "XsiCustom.h"
#include "XsiKeywordTables.h"
#include "XsiLimits.h"
#include "XsiMesh.h"
#include "XsiKeywords.h"

// The prefix is case-sensitive and something must follow it: "BASEPOSE-arm" is a base pose,
// "BASEPOSE-" alone is not. The size is reduced by one for the terminating zero.
bool CSITransform::IsBasePose() const {
    static const char kPrefix[] = "BASEPOSE-";
    const char* name = m_Name.Get();
    return name && std::strlen(name) > sizeof(kPrefix) - 1 && std::strncmp(name, kPrefix, sizeof(kPrefix) - 1) == 0;
}

// Leaves m_pNext alone, so the target keeps its own place in a list.
void CSITransform::CopyFrom(const CSITransform& other) {
    if (this == &other) return;
    m_Name = other.m_Name;
    for (int i = 0; i < 3; ++i) {
        m_dScale[i] = other.m_dScale[i];
        m_dRotation[i] = other.m_dRotation[i];
        m_dTranslation[i] = other.m_dTranslation[i];
    }
}

const char* CSIFCurve::ParameterName(int id) {
    // The table ends at the entry with id -1. An id not found before it gives an empty text, not
    // null.
    for (const KeywordEntry* e = xsitables::kParameters; e->id != -1; ++e)
        if (e->id == id) return e->name;
    return "";
}

long long CSIFCurve::GetKeyFrame(int i) const {
    long long rec = GetRecordSize();
    long long at = static_cast<long long>(i) * rec;
    // Also checks against the real array size, in case m_nKeyCount promises more records than were
    // stored.
    if (i < 0 || i >= m_nKeyCount || at < 0 || at >= static_cast<long long>(m_Keys.size())) return kXsiNoFrame;
    double t = m_Keys[static_cast<size_t>(at)];
    if (m_bSeconds) t *= m_dFrameRate;
    // Must come before the cast, since converting a NaN or a value out of range to an integer is
    // undefined. It also bounds how many nodes BuildFrameTransforms can create.
    if (!std::isfinite(t) || t > kXsiMaxKeyFrame || t < -kXsiMaxKeyFrame) return kXsiNoFrame;
    // Rounds toward zero: 1.5 seconds at 25 frames per second is 37.5 and gives frame 37, and -0.5
    // gives 0.
    return static_cast<long long>(std::trunc(t));
}

CSIVisibility::~CSIVisibility() = default;
CSICamera::~CSICamera() = default;

CSIModel::CSIModel() : m_Name("MDL-Unknown") {}

CSIModel::~CSIModel() {
    // Hierarchies can be deep: take the descendants apart without recursion.
    std::vector<CSIModel*> work;
    for (CSIModel* c = m_Children.Detach(); c; c = c->m_pNext) work.push_back(c);
    while (!work.empty()) {
        CSIModel* p = work.back();
        work.pop_back();
        // The children are taken off before p is deleted, so its own destructor finds none and
        // does not go deeper.
        for (CSIModel* c = p->m_Children.Detach(); c; c = c->m_pNext) work.push_back(c);
        delete p;
    }
    delete m_pGlobalMaterial;
    delete m_pVisibility;
    delete m_pIKEffector;
    delete m_pIKJoint;
    delete m_pIKRoot;
}

void CSIModel::AddChild(CSIModel* child) {
    child->m_pParent = this;
    m_Children.Append(child);
}

void CSIModel::AddTransform(CSITransform* transform) {
    // Decided once, here, so the name must be set before the transform is added.
    if (transform->IsBasePose())
        m_BasePoses.Append(transform);
    else
        m_Transforms.Append(transform);
}

void CSIModel::AddMesh(CSIMesh* mesh) {
    m_Meshes.Append(mesh);
}

bool CSIModel::IsVisible() const {
    return m_pVisibility ? m_pVisibility->m_bVisible : true;
}

CSIModel* CSIModel::FindChild(const char* name) const {
    // Looks at direct children only and returns the first match; a null name is compared as an
    // empty one.
    for (CSIModel* c = m_Children.First(); c; c = c->m_pNext)
        if (base::EqualsNoCase(c->m_Name.Safe(), name ? name : "")) return c;
    return nullptr;
}

template <class Pred>
static bool AnyInSubtree(const CSIModel* root, Pred pred) {
    // The root itself is tested too. Siblings come off the stack last first, so pred must not
    // depend on order.
    std::vector<const CSIModel*> work{root};
    while (!work.empty()) {
        const CSIModel* m = work.back();
        work.pop_back();
        if (pred(m)) return true;
        for (const CSIModel* c = m->m_Children.First(); c; c = c->m_pNext) work.push_back(c);
    }
    return false;
}

bool CSIModel::HasIK() const {
    return AnyInSubtree(this, [](const CSIModel* m) { return m->m_pIKRoot || m->m_pIKJoint || m->m_pIKEffector; });
}

bool CSIModel::HasGeometry() const {
    return AnyInSubtree(this, [](const CSIModel* m) {
        return !m->m_Meshes.Empty() || !m->m_SurfaceMeshes.Empty() || !m->m_PatchSurfaces.Empty() ||
               !m->m_Nulls.Empty();
    });
}

void CSIModel::BuildFrameTransforms() {
    m_FrameTransforms.DeleteAll();
    // With neither kind of transform, the nodes start from the defaults of CSITransform.
    const CSITransform* source = m_Transforms.First() ? m_Transforms.First() : m_BasePoses.First();
    std::vector<CSITransform*> nodes;
    auto create = [&]() {
        CSITransform* t = new CSITransform;
        // A new node copies the one before it, which carries earlier key values forward. This
        // happens only at creation: a later curve that finds the nodes in place writes just at its
        // own key positions.
        if (!nodes.empty())
            t->CopyFrom(*nodes.back());
        else if (source)
            t->CopyFrom(*source);
        nodes.push_back(t);
        m_FrameTransforms.Append(t);
    };
    for (const CSIFCurve* curve = m_FCurves.First(); curve; curve = curve->m_pNext) {
        int param = curve->m_nParameter;
        int component;
        int group;  // 0 scale, 1 rotation, 2 translation
        switch (param) {
        case XSI_PARAM_SCALING_X:
        case XSI_PARAM_SCALING_Y:
        case XSI_PARAM_SCALING_Z:
            group = 0;
            // Relies on the X, Y and Z ids being consecutive, giving 0, 1 or 2.
            component = param - XSI_PARAM_SCALING_X;
            break;
        case XSI_PARAM_ROTATION_X:
        case XSI_PARAM_ROTATION_Y:
        case XSI_PARAM_ROTATION_Z:
            group = 1;
            component = param - XSI_PARAM_ROTATION_X;
            break;
        case XSI_PARAM_TRANSLATION_X:
        case XSI_PARAM_TRANSLATION_Y:
        case XSI_PARAM_TRANSLATION_Z:
            group = 2;
            component = param - XSI_PARAM_TRANSLATION_X;
            break;
        default: continue;
        }
        long long rec = curve->GetRecordSize();
        if (rec < 2) continue;  // keys without a value
        long long position = 0;
        for (int i = 0; i < curve->m_nKeyCount; ++i) {
            long long frame = curve->GetKeyFrame(i);
            if (frame == kXsiNoFrame) continue;
            // Skips the time and takes the first value of the record: with 3 doubles per record,
            // key 2 has its value at 7.
            size_t at = static_cast<size_t>(i * rec + 1);
            if (at >= curve->m_Keys.size()) break;
            // The position never moves back within a curve. Keys at frames 5 and 3 both write node
            // 5, the later one winning, and negative frames land on node 0.
            if (position < frame) position = frame;
            while (static_cast<long long>(nodes.size()) <= position) create();
            CSITransform* node = nodes[static_cast<size_t>(position)];
            double v = curve->m_Keys[at];
            double* target = group == 0 ? node->m_dScale : group == 1 ? node->m_dRotation : node->m_dTranslation;
            target[component] = v;
        }
    }
}
