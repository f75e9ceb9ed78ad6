// Transform keys, bone nodes of IK chains and Skin weights.
#include <algorithm>
#include <cstring>
#include <vector>

#include "TextCompare.h"
#include "XsiImport.h"
#include "XsiScene.h"

namespace {

// An effector whose name ends in this gets no bone; see BuildEffector.
constexpr const char kGeneratedEffector[] = "-Gen-Eff";
// Stands before model names in envelope records: ImportEnvelopes adds it to look up a model and
// strips it from a deformer.
constexpr const char kModelPrefix[] = "MDL-";
// Turns a file weight into the host's fraction: 50 becomes 0.5.
constexpr double kPercent = 0.01;

const char* Safe(const char* s) {
    return s ? s : "";
}

// Entry f of a model's per-frame transforms, built when the list is empty.
std::vector<const CSITransform*> FrameEntries(CSIModel* model) {
    // An entry's place in the returned list serves as its frame number, so the order of the linked
    // list matters.
    if (!model->GetFrameTransforms()) model->BuildFrameTransforms();
    std::vector<const CSITransform*> entries;
    entries.reserve(static_cast<size_t>(model->GetFrameTransformCount()));
    for (const CSITransform* t = model->GetFrameTransforms(); t; t = t->GetNext()) entries.push_back(t);
    return entries;
}

// The node's object as a tri-object, and whether it is a copy to delete.
TriObject* MeshOf(INode* node, bool& copy) {
    // The conversion may hand back the node's own object, which must not be deleted. Only a
    // different object sets copy, and then the caller has to call DeleteThis on it.
    copy = false;
    Object* obj = node->EvalWorldState(0).obj;
    if (!obj || !obj->CanConvertToType(triObjectClassID)) return nullptr;
    Object* tri = obj->ConvertToType(0, triObjectClassID);
    copy = tri && tri != obj;
    return static_cast<TriObject*>(tri);
}

}  // namespace

// Sets one node matrix for each frame entry, entry f at frame f. The entries are relative to the
// parent while SetNodeTM takes a world matrix, so each one is multiplied by the parent's matrix of
// the same frame. A model without entries leaves the node and the animation range alone.
void CXsiImport::ImportAnimation(INode* node, CSIModel* model) {
    const std::vector<const CSITransform*> entries = FrameEntries(model);
    if (entries.empty()) return;
    const int n = static_cast<int>(entries.size());
    // SetNodeTM makes keys only while animate is on. ResumeAnimate at the end must match this
    // suspend, so no return may come between them.
    m_interface->SuspendAnimate();
    m_interface->AnimateOff();
    m_interface->AnimateOn();
    // The range covers the longest animation of the file, not the last one.
    m_lastAnimatedFrame = std::max<long long>(m_lastAnimatedFrame, n - 1);
    // A model with 50 entries followed by one with 10 leaves the range ending at frame 49.
    m_impInterface->SetAnimRange(Interval(0, FrameTime(m_lastAnimatedFrame)));
    const std::vector<Matrix3> parents = ParentTransforms(model->GetParent(), n);
    for (int f = 0; f < n; ++f)
        node->SetNodeTM(FrameTime(f),
                        TransformToMatrix(*entries[static_cast<size_t>(f)]) * parents[static_cast<size_t>(f)]);
    m_interface->ResumeAnimate();
}

// Gives the world matrix of the model at frames 0 to frames - 1. It climbs the parents until one
// has a host node or none is left; a null model yields identity matrices.
std::vector<Matrix3> CXsiImport::ParentTransforms(CSIModel* model, int frames) {
    std::vector<Matrix3> out(static_cast<size_t>(std::max(frames, 0)), Matrix3(1));
    if (!model) return out;
    const std::vector<const CSITransform*> entries = FrameEntries(model);
    // A built model's node already holds its transform at every frame,
    // keyed or static.
    if (INode* node = model->GetHostNode()) {
        // GetNodeTM is already a world matrix, so the parents above this node need no further
        // multiplication.
        for (int f = 0; f < frames; ++f) out[static_cast<size_t>(f)] = node->GetNodeTM(FrameTime(f));
        return out;
    }
    out = ParentTransforms(model->GetParent(), frames);
    // Frames without an entry of their own take the static transform.
    const Matrix3 fixed = model->GetFirstTransform() ? TransformToMatrix(*model->GetFirstTransform()) : Matrix3(1);
    for (int f = 0; f < frames; ++f) {
        const size_t i = static_cast<size_t>(f);
        // With 3 entries and 5 frames asked for, frames 0 to 2 use their entries and frames 3 and
        // 4 the static transform. The model's own matrix stands on the left, so it is applied
        // before its parent's.
        out[i] = (i < entries.size() ? TransformToMatrix(*entries[i]) : fixed) * out[i];
    }
    return out;
}

// A model for which HasIK is false ends the walk, children included. One without an IK root of its
// own makes no node here, and its children receive the same parent.
void CXsiImport::BuildBones(CSIModel* model, INode* parent) {
    if (!model || !model->HasIK()) return;
    if (!model->GetIKRoot()) {
        for (CSIModel* c = model->GetFirstChild(); c; c = c->GetNext()) BuildBones(c, parent);
        return;
    }
    BuildIKChain(model, parent);
}

void CXsiImport::BuildIKChain(CSIModel* model, INode* parent) {
    // Without a given parent the chain hangs from the nearest ancestor that has a host node. If
    // there is none, parent stays null and CreateChildNode uses the scene root.
    for (CSIModel* a = model->GetParent(); a && !parent; a = a->GetParent()) parent = a->GetHostNode();
    const CSIIKRoot* root = model->GetIKRoot();
    const char* effectorName = root->GetEffectorName();
    CSIModel* effector = effectorName ? model->FindChild(effectorName) : nullptr;
    CSIModel* firstJoint = nullptr;
    if (root->GetJointCount() >= 1) {
        firstJoint = model->FindChild(root->GetJointName(0));
        // BuildJoint returns the first joint's node, or the old parent if no node could be made.
        // The remaining children below are attached to that result.
        if (firstJoint)
            parent = BuildJoint(firstJoint, 0, parent, model);
        else
            Warn("The IK chain of " + std::string(Safe(model->GetName())) + " stops: no child model is named " +
                 Safe(root->GetJointName(0)) + ".");
    }
    // The first joint's subtree was walked by BuildJoint, and the effector belongs to
    // BuildEffector, which is called from the last joint. Visiting either here would handle it
    // twice.
    for (CSIModel* c = model->GetFirstChild(); c; c = c->GetNext())
        if (c != effector && c != firstJoint) BuildBones(c, parent);
}

// Builds the joint at place index of the root's joint list and then calls itself for the next. The
// node is the one from the mesh pass, else a scene node of that name when substituting, else a new
// one. If no node can be made, the chain ends and the caller's parent is returned.
INode* CXsiImport::BuildJoint(CSIModel* joint, int index, INode* parent, CSIModel* ikRootModel) {
    // A joint the mesh pass already gave a node keeps that one.
    INode* node = joint->GetHostNode();
    if (!node) {
        if (m_options.m_substitute) node = FindNodeByName(NameAfterDot(joint->GetName()), nullptr);
        if (!node) {
            ImpNode* imp = CreateChildNode(parent);
            node = imp ? imp->GetINode() : nullptr;
            if (!node) return parent;
        }
        SetupNode(joint, node);
    }
    // A joint without IK data passes length 0, which makes MakeBone leave the length parameter
    // unset.
    MakeBone(joint, node, joint->GetIKJoint() ? static_cast<float>(joint->GetIKJoint()->GetLength()) : 0.0f);
    const CSIIKRoot* root = ikRootModel->GetIKRoot();
    CSIModel* next = nullptr;
    // With three joints, index 0 and 1 go on to the next one; at index 2 the test 3 > 3 fails and
    // the effector is built.
    if (root->GetJointCount() > index + 1) {
        next = joint->FindChild(root->GetJointName(index + 1));
        if (next)
            BuildJoint(next, index + 1, node, ikRootModel);
        else
            Warn("The IK chain of " + std::string(Safe(ikRootModel->GetName())) + " stops: " + Safe(joint->GetName()) +
                 " has no child model named " + Safe(root->GetJointName(index + 1)) + ".");
    } else {
        BuildEffector(node, ikRootModel);
    }
    for (CSIModel* c = joint->GetFirstChild(); c; c = c->GetNext())
        if (c != next) BuildBones(c, node);
    ConfigureBone(node);
    return node;
}

void CXsiImport::BuildEffector(INode* lastJoint, CSIModel* ikRootModel) {
    const char* name = Safe(ikRootModel->GetIKRoot()->GetEffectorName());
    const size_t length = std::strlen(name), suffix = std::strlen(kGeneratedEffector);
    // The suffix is 8 characters long, so "arm-Gen-Eff" (11) is compared from offset 3, ignoring
    // case. A name consisting of the suffix alone does not count as generated.
    if (length > suffix && base::EqualsNoCase(name + (length - suffix), kGeneratedEffector)) return;
    // The search starts at the IK root model, although a new node is attached to the last joint.
    CSIModel* effector = ikRootModel->FindChild(name);
    if (!effector) {
        Warn("The IK chain of " + std::string(Safe(ikRootModel->GetName())) +
             " has no effector: no child model is named " + name + ".");
        return;
    }
    INode* node = effector->GetHostNode();
    if (!node) {
        if (m_options.m_substitute) node = FindNodeByName(NameAfterDot(effector->GetName()), nullptr);
        if (!node) {
            ImpNode* imp = CreateChildNode(lastJoint);
            node = imp ? imp->GetINode() : nullptr;
            if (!node) return;
        }
        SetupNode(effector, node);
    }
    MakeBone(effector, node, 1.0f);
    for (CSIModel* c = effector->GetFirstChild(); c; c = c->GetNext()) BuildBones(c, node);
    ConfigureBone(node);
}

// Gives the node a bone object unless it shows a mesh, then adds the base pose one frame before
// frame 0 if the options ask for it and the model has one. A mesh node has no parameter block, so
// setParams does nothing for it, but its base pose is still keyed.
void CXsiImport::MakeBone(CSIModel* model, INode* node, float length) {
    // A node that already shows a mesh keeps it.
    Object* current = node->GetObjectRef();
    const bool keepMesh = current && current->ClassID() == triObjectClassID;
    IParamBlock2* block = nullptr;
    if (!keepMesh) {
        auto* bone = static_cast<Object*>(m_interface->CreateInstance(GEOMOBJECT_CLASS_ID, BONE_OBJ_CLASSID));
        if (bone) {
            node->SetObjectRef(bone);
            node->SetBoneAutoAlign(TRUE);
            block = bone->GetParamBlock(0);
        }
    }
    auto setParams = [&](TimeValue t) {
        if (!block) return;
        block->SetValue(0, t, 1.0f);
        block->SetValue(1, t, 1.0f);
        if (length > 0) block->SetValue(3, t, length);
    };
    setParams(0);
    if (!m_options.m_baseposeTransforms || !model->GetFirstBasePose()) return;
    node->EvalWorldState(0);
    // Read before the base pose is set, so that the pose at frame 0 can be keyed unchanged.
    const Matrix3 atZero = node->GetNodeTM(0);
    const Matrix3 basePose = TransformToMatrix(*model->GetFirstBasePose());
    m_interface->SuspendAnimate();
    m_interface->AnimateOff();
    m_interface->AnimateOn();
    // Frame 0 needs its own key, or the base pose keyed below could carry over into it. When
    // animations are on and the model has entries, ImportAnimation has already made that key.
    if (!(m_options.m_animations && model->GetFrameTransformCount() > 0)) node->SetNodeTM(0, atZero);
    // One whole frame ahead of the animation: at 160 ticks a frame this is time -160.
    const TimeValue before = -m_interface->GetTicksPerFrame();
    node->SetNodeTM(before, basePose);
    node->EvalWorldState(-1);
    setParams(before);
    m_interface->ResumeAnimate();
}

// The callers run this last, after the nodes beneath have been built. It turns on the bone
// property of the node itself, so a node that kept its mesh acts as a bone too.
void CXsiImport::ConfigureBone(INode* node) {
    node->EvalWorldState(0);
    node->SetBoneNodeOnOff(TRUE, 0);
    node->ShowBone(0);
    node->SetBoneFreezeLen(TRUE);
    node->SetBoneScaleType(0);
}

// Groups the envelopes by the name of the model they deform, so ImportEnvelopes needs one lookup
// for each model. The entries point into m_scene and must not outlive it.
void CXsiImport::BuildEnvelopeIndex() {
    m_envelopes.clear();
    for (CSIEnvelopeList* list = m_scene->GetEnvelopeLists(); list; list = list->GetNext())
        for (CSIEnvelope* e = list->GetFirstEnvelope(); e; e = e->GetNext())
            m_envelopes[Safe(e->GetEnvelope())].push_back(e);
}

// Puts a Skin modifier on each model's node that has envelopes with a known deformer, then goes on
// to the children. A model without a host node is passed over, but its children are still visited.
void CXsiImport::ImportEnvelopes(CSIModel* model) {
    if (INode* node = model->GetHostNode()) {
        std::vector<INode*> bones;
        std::vector<const CSIEnvelope*> matched;
        int weights = 0;
        // A model named "arm" is looked up as "MDL-arm".
        auto found = m_envelopes.find(kModelPrefix + std::string(Safe(model->GetName())));
        if (found != m_envelopes.end()) {
            for (const CSIEnvelope* e : found->second) {
                const char* deformer = Safe(e->GetDeformer());
                if (std::strncmp(deformer, kModelPrefix, std::strlen(kModelPrefix)) == 0)
                    deformer += std::strlen(kModelPrefix);
                // Found by the name the build gave the deformer's node.
                INode* bone = FindNodeByName(NameAfterDot(deformer), nullptr);
                if (!bone) {
                    Warn("No node for the envelope deformer " + std::string(deformer) + ": its weights were left out.");
                    continue;
                }
                bone->EvalWorldState(0);
                // bones and matched grow together, so one index names a bone and its envelope. A
                // deformer without a node adds to neither.
                bones.push_back(bone);
                matched.push_back(e);
                weights = std::max(weights, e->GetWeightCount());
            }
        }
        node->EvalWorldState(0);
        if (!matched.empty()) {
            // The derived object wraps the object the node has now; the modifier is added to it
            // before it takes that object's place on the node.
            IDerivedObject* derived = CreateDerivedObject(node->GetObjectRef());
            auto* skin = static_cast<Modifier*>(m_interface->CreateInstance(OSM_CLASS_ID, SKIN_CLASSID));
            if (skin) derived->AddModifier(skin, nullptr, 0);
            auto* import = skin ? static_cast<ISkinImportData*>(skin->GetInterface(I_SKINIMPORTDATA)) : nullptr;
            node->SetObjectRef(derived);
            node->EvalWorldState(0);
            if (import) {
                // The bones have to be in the modifier before AddWeights can refer to them.
                for (INode* bone : bones) import->AddBoneEx(bone, FALSE);
                node->EvalWorldState(0);
                bool copy = false;
                TriObject* tri = MeshOf(node, copy);
                const int points = tri ? tri->GetMesh().getNumVerts() : 0;
                // The vertex count has been taken by now; tri must not be used after this.
                if (copy) tri->DeleteThis();
                if (weights > points)
                    Warn("Envelope weights of " + std::string(Safe(model->GetName())) +
                         " for vertices the mesh does not have were left out.");
                std::vector<float> values(bones.size());
                // With 10 weights and 8 vertices, only vertices 0 to 7 are filled. values is
                // overwritten in full for each vertex, so nothing carries over from the one
                // before.
                for (int v = 0; v < std::min(weights, points); ++v) {
                    for (size_t b = 0; b < matched.size(); ++b)
                        values[b] = static_cast<float>(matched[b]->GetWeight(v) * kPercent);
                    import->AddWeights(node, v, bones, values);
                }
            }
        }
    }
    for (CSIModel* c = model->GetFirstChild(); c; c = c->GetNext()) ImportEnvelopes(c);
}
