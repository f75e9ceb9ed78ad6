/*
 * Writes the scene-level templates, then the model tree, then the envelope list. WriteNode decides
 * whether a node becomes a model, WriteModel sends bones to WriteIKChain and other nodes through
 * OpenModel and CloseModel, and CloseModel goes back to WriteNode for the children. Materials have
 * to be collected and their library written before the tree, because meshes refer to them by the
 * names given there. The writer keeps one shared flag for non-finite values, so NoteNonFinite has
 * to claim it before another node's output begins. A cancel stops the descent, but templates
 * already open are still closed.
 */
#include "XsiExportScene.h"

#include <algorithm>
#include <cmath>

#include "XsiAppData.h"
#include "XsiExportMesh.h"
#include "XsiExportRecords.h"
#include "XsiExportTransforms.h"

namespace {

constexpr uint32_t kOldBoneClassA = 0x8a63c0;
// A last bone shorter than this becomes the chain's effector instead of a joint.
constexpr float kShortBone = 3.0f;
constexpr int kBoneLengthParam = 3;

Object* ObjectAt0(INode* node) {
    return node ? node->EvalWorldState(0).obj : nullptr;
}

bool IsSceneRoot(INode* node) {
    return node && node->SuperClassID() == BASENODE_CLASS_ID && node->ClassID() == ROOTNODE_CLASS_ID;
}

// Nodes whose object is neither geometry nor a helper get no model; their
// children are written in their place.
bool IsSkipped(INode* node) {
    Object* o = ObjectAt0(node);
    // The scene root has no object either, yet it is written as a model, so it does not count as
    // skipped.
    if (!o) return !IsSceneRoot(node);
    const SClass_ID s = o->SuperClassID();
    // Has to agree with the test in WriteNode; otherwise TransformParent would pick a parent that
    // has no model in the output.
    return s != GEOMOBJECT_CLASS_ID && s != HELPER_CLASS_ID;
}

void Line(CXsiWriter& w, int indent) {
    w.WriteIndent(indent + CXsiWriter::kIndentStep);
}

}  // namespace

bool IsNewBoneObject(Object* object) {
    return object && object->CanConvertToType(BONE_OBJ_CLASSID);
}

bool IsBoneObject(Object* object) {
    if (!object) return false;
    if (IsNewBoneObject(object)) return true;
    return object->SuperClassID() == HELPER_CLASS_ID && object->ClassID().PartA() == kOldBoneClassA;
}

bool IsOldBoneNode(INode* node) {
    Object* o = ObjectAt0(node);
    return IsBoneObject(o) && !IsNewBoneObject(o);
}

CXsiSceneExport::CXsiSceneExport(CXsiWriter& writer, Interface* ip, const CXsiExportOptions& options)
    : m_w(writer),
      m_ip(ip),
      m_options(options),
      m_haveStripText(options.GetStripText() != nullptr),
      m_materialWriter(writer, options.m_localTextureNames) {
    // Copied only when present, since a std::string cannot be built from a null pointer. The
    // separate flag keeps "no text" apart from an empty text.
    if (m_haveStripText) m_stripText = options.GetStripText();
    const int tpf = ip ? ip->GetTicksPerFrame() : 0;
    // A frame length of at least one tick keeps the division in WriteAnimation valid.
    m_ticksPerFrame = tpf > 0 ? tpf : 1;
}

bool CXsiSceneExport::Cancelled() {
    return m_ip && m_ip->GetCancel();
}

// The writer's flag stays set until cleared here, so a late call would lay one node's bad value to
// the next. The set lets a node's name into the list once, however many of its values were bad.
// With a null node the flag is cleared and no name is noted.
void CXsiSceneExport::NoteNonFinite(INode* node) {
    if (!m_w.WroteNonFinite()) return;
    m_w.ClearNonFinite();
    if (node && m_nonFiniteSeen.insert(node).second) m_nonFiniteNodes.push_back(node->GetName());
}

void CXsiSceneExport::WriteScene(INode* root, const std::string& user, const std::tm& when) {
    // Comes first because the material library and the node count behind the progress display are
    // both taken from this collection.
    m_materials.CollectMaterials(root);
    m_w.WriteHeader(0);
    m_w.NewLine();
    m_w.WriteFileInfo(0, user, when);
    m_w.NewLine();
    // Without a host interface the scene is written as a single time at 30 frames a second.
    const Interval range = m_ip ? m_ip->GetAnimRange() : Interval(0, 0);
    m_w.WriteScene(0, range.Start(), range.End(), m_ticksPerFrame, m_ip ? (float)m_ip->GetFrameRate() : 30.0f);
    m_w.NewLine();
    m_w.WriteCoordinateSystem(0);
    m_w.NewLine();
    m_w.WriteAngle(0);
    m_w.NewLine();
    m_w.WriteAmbience(0);
    m_w.NewLine();
    m_materialWriter.WriteMaterialLibrary(m_materials.Materials(), 0);
    m_w.NewLine();
    m_w.ClearNonFinite();  // material values: the nodes that use them are named below
    if (root) WriteNode(root, 0);
    if (m_options.m_pointWeights && root) WriteEnvelopeList(root, 0);
}

// ---- the model tree ----------------------------------------------------------

void CXsiSceneExport::WriteNode(INode* node, int indent) {
    ++m_visited;
    if (m_ip) {
        // The count is at least 1 to avoid dividing by zero, and the product is formed in 64 bits
        // so that large scenes do not overflow. The 50th of 200 nodes reports 25.
        const int count = m_materials.NodeCount() > 0 ? m_materials.NodeCount() : 1;
        m_ip->ProgressUpdate((int)((long long)m_visited * 100 / count), TRUE);
    }
    if (Cancelled()) return;
    Object* o = ObjectAt0(node);
    if (o) {
        const SClass_ID s = o->SuperClassID();
        if (s == GEOMOBJECT_CLASS_ID || s == HELPER_CLASS_ID) {
            WriteModel(node, indent, nullptr);
            m_w.NewLine();
        } else {
            // No template is opened for this node, so its children land in the enclosing one,
            // merely indented a step further. TransformParent passes over the node in the same
            // way, which keeps their matrices relative to the model that really encloses them.
            for (int i = 0; i < node->NumberOfChildren(); ++i) {
                WriteNode(node->GetChildNode(i), indent + CXsiWriter::kIndentStep);
                if (Cancelled()) break;
            }
        }
    } else if (IsSceneRoot(node)) {
        // The root gets a fixed name in place of its own. Another node without an object writes
        // nothing, and its children are not visited.
        WriteModel(node, indent, "model_root");
    }
}

void CXsiSceneExport::WriteModel(INode* node, int indent, const char* givenName) {
    const std::string name = givenName ? givenName : node->GetName();
    Object* o = ObjectAt0(node);
    const bool flatten = m_options.m_flatten;
    const int inner = indent + CXsiWriter::kIndentStep;
    // Tested before the mesh case, so that a bone which can also convert to triangles still goes
    // into an IK chain. The chain writes its own children, hence the early return.
    if (o && IsBoneObject(o)) {
        WriteIKChain(node, indent);
        return;
    }
    // With meshes switched off, geometry falls through to the last branch and is written as a null
    // with the same name.
    if (o && m_options.m_meshes && o->CanConvertToType(triObjectClassID)) {
        OpenModel(node, nullptr, indent, name, flatten);
        Object* converted = o->ConvertToType(0, triObjectClassID);
        if (auto* tri = dynamic_cast<TriObject*>(converted)) {
            Mtl* material = node->GetMtl();
            const std::string materialName = material ? m_materialWriter.MaterialName(material) : std::string();
            WriteMesh(m_w, tri->GetMesh(), node->GetObjectTM(0), material, materialName, name, inner);
            NoteNonFinite(node);
        }
        // The conversion may hand back the node's own object, which belongs to the scene. A newly
        // made one belongs to this method and is deleted here, after WriteMesh has finished with
        // it.
        if (converted && converted != o) converted->DeleteThis();
        CloseModel(node, 0, indent, flatten);
        return;
    }
    OpenModel(node, nullptr, indent, name, flatten);
    WriteBasePose(node, name, inner);
    // Has to follow OpenModel, which has already written the node's null records; one of the same
    // name makes this null unnecessary.
    WriteGeneratedNull(node, name, inner);
    NoteNonFinite(node);
    CloseModel(node, 0, indent, flatten);
}

// Writes the opening of a model and leaves its template open, so that the caller can add its
// contents before closing it. The name is separate from the node because a chain root is written
// twice, once with "-Root" added. The parent override replaces the scene parent where the output
// nests a node differently.
std::string CXsiSceneExport::OpenModel(INode* node, INode* parentOverride, int indent, const std::string& name,
                                       bool flatten) {
    const int inner = indent + CXsiWriter::kIndentStep;
    m_w.OpenTemplate(indent, "SI_Model", "MDL-" + XsiName(name));
    if (m_options.m_animations && node->IsAnimated()) WriteAnimation(node, parentOverride, name, inner, flatten);
    WriteTransforms(node, parentOverride, name, inner, flatten);
    // A record that holds the generated set stands for it.
    if (m_options.m_shaderNamesPSet && !HasPSetRecordNamed(node, kXsiShaderPSetName))
        WriteShaderPSet(m_w, node, m_haveStripText ? m_stripText.c_str() : nullptr, inner);
    WriteModelRecords(node, inner);
    NoteNonFinite(node);
    return name;
}

void CXsiSceneExport::WriteModelRecords(INode* node, int indent) {
    CPSetAppData psets;
    for (uint32_t i = 0;; ++i) {
        AppDataChunk* chunk = psets.GetRecord(node, i);
        if (!chunk) break;
        // A record that cannot be read writes nothing and is passed over; the loop ends at the
        // first index without a chunk.
        if (WriteCustomPSet(m_w, *chunk, indent)) m_w.NewLine();
    }
    CNullAppData nulls;
    for (uint32_t i = 0;; ++i) {
        AppDataChunk* chunk = nulls.GetRecord(node, i);
        if (!chunk) break;
        if (WriteNullRecord(m_w, *chunk, indent)) m_w.NewLine();
    }
}

void CXsiSceneExport::WriteGeneratedNull(INode* node, const std::string& name, int indent) {
    // Converted here because WriteNull takes the name as given, and because the lookup compares
    // written names.
    const std::string written = XsiName(name);
    if (HasNullRecordNamed(node, written)) return;  // the record stands for it
    WriteNull(m_w, written, indent);
}

// Flattened, the template closes before the children, which become siblings at the same indent.
// Otherwise they are written inside it and it closes last. The parameter first leaves out children
// handled elsewhere: WriteJoints passes 1 when the first child is the next bone of the chain.
void CXsiSceneExport::CloseModel(INode* node, int first, int indent, bool flatten) {
    const int childIndent = flatten ? indent : indent + CXsiWriter::kIndentStep;
    if (flatten) m_w.CloseTemplate(indent);
    for (int i = first; i < node->NumberOfChildren(); ++i) {
        if (Cancelled()) break;
        WriteNode(node->GetChildNode(i), childIndent);
    }
    if (!flatten) m_w.CloseTemplate(indent);
}

// ---- transforms --------------------------------------------------------------

INode* CXsiSceneExport::TransformParent(INode* node, INode* parentOverride) {
    // An override wins over the scene's own hierarchy. A null result means the node has no written
    // parent to be relative to, so its matrix stays in world space.
    if (parentOverride) return parentOverride;
    if (IsSceneRoot(node)) return nullptr;
    // The nearest ancestor written as a model: the children of a node that is
    // not written are nested under it, so their transforms are relative to it.
    INode* parent = node->GetParentNode();
    while (parent && !IsSceneRoot(parent) && IsSkipped(parent)) parent = parent->GetParentNode();
    // The scene root counts as no parent, so top-level nodes keep their world matrices.
    return parent && !IsSceneRoot(parent) ? parent : nullptr;
}

Matrix3 CXsiSceneExport::LocalTransform(INode* node, INode* parentOverride) {
    // Old-style bones take their local matrix from the base pose, one frame before time 0, and not
    // from time 0 itself.
    if (IsOldBoneNode(node)) return BasePoseLocalTransform(node, parentOverride);
    Matrix3 m = node->GetObjectTM(0);
    if (INode* parent = TransformParent(node, parentOverride)) {
        // Evaluated first so that the parent's state is the one for this time when its matrix is
        // read.
        parent->EvalWorldState(0);
        // Row-vector order: the child's matrix comes first, then the parent's inverse. Without
        // rotation or scale, a child at x = 30 under a parent at x = 10 gets a translation of 20.
        m = m * Inverse(parent->GetObjectTM(0));
    }
    return m;
}

Matrix3 CXsiSceneExport::BasePoseLocalTransform(INode* node, INode* parentOverride) {
    // The base pose is read one frame before time 0; at 160 ticks a frame that is tick -160.
    const TimeValue before = -m_ticksPerFrame;
    Matrix3 m = BoneTransform(node, before);
    if (INode* parent = TransformParent(node, parentOverride)) {
        parent->EvalWorldState(before);
        m = m * Inverse(BoneTransform(parent, before));
    }
    return m;
}

// For an old-style bone with a child, builds axes whose first row points at that child, keeping
// the bone's own position. Other nodes, and an old bone without children, give their plain node
// matrix.
Matrix3 CXsiSceneExport::BoneTransform(INode* node, TimeValue t) {
    Matrix3 tm = node->GetNodeTM(t);
    if (IsOldBoneNode(node) && node->NumberOfChildren() > 0) {
        const Point3 d = node->GetChildNode(0)->GetNodeTM(t).GetTrans() - tm.GetTrans();
        const int largest = d.MaxComponent();
        // The helper axis is one along which the direction is not largest, so the cross products
        // do not collapse. For d = (10, 0, 0) it is Z, giving a = (0, -10, 0) and b = (0, 0,
        // -100); normalized, the rows are X, -Y and -Z, which is right-handed.
        const Point3 up = largest == 0 || largest == 1 ? Point3(0, 0, 1) : Point3(1, 0, 0);
        const Point3 a = CrossProd(d, up);
        const Point3 b = CrossProd(d, a);
        Matrix3 r(Normalize(d), Normalize(a), Normalize(b), tm.GetTrans());
        // The rows were set directly, so the matrix's cached flags are worked out again before it
        // is multiplied or inverted.
        r.ValidateFlags();
        return r;
    }
    return tm;
}

void CXsiSceneExport::WriteTransforms(INode* node, INode* parentOverride, const std::string& name, int indent,
                                      bool flatten) {
    node->EvalWorldState(0);
    if (m_options.m_srtTransforms) {
        // A flattened model is not nested in its parent, so it needs its world matrix; a nested
        // one needs the matrix relative to the enclosing model.
        const Matrix3 m = flatten ? node->GetObjTMBeforeWSM(0) : LocalTransform(node, parentOverride);
        WriteTransform(m_w, m, false, name, indent);
        m_w.NewLine();
    }
    // Written whether or not transforms are switched on. A partly faded node, at 0.1 for instance,
    // still counts as visible.
    WriteVisibility(m_w, node->GetVisibility(0) > 0.0f, indent);
    m_w.NewLine();
}

void CXsiSceneExport::WriteBasePose(INode* node, const std::string& name, int indent) {
    if (!m_options.m_baseposeTransforms) return;
    // Unlike the transform above, this matrix is not made relative to a parent, even when the
    // model is nested.
    WriteTransform(m_w, BoneTransform(node, -m_ticksPerFrame), true, name, indent);
    m_w.NewLine();
}

void CXsiSceneExport::WriteAnimation(INode* node, INode* parentOverride, const std::string& name, int indent,
                                     bool flatten) {
    // Without a parent the curves hold world values, matching the matrix that WriteTransforms
    // gives a flattened model.
    INode* parent = flatten ? nullptr : TransformParent(node, parentOverride);
    const Interval range = m_ip ? m_ip->GetAnimRange() : Interval(0, 0);
    // Both ends of the range get a key: ticks 0 to 16000 at 160 a frame give 16001 / 160 = 100,
    // plus 1, so 101 keys. The sum is done in 64 bits because a very wide range would overflow an
    // int.
    const long long frames = ((long long)range.End() - range.Start() + 1) / m_ticksPerFrame + 1;
    // A single key makes no curve, and the count must fit the int that WriteFCurve receives.
    if (frames <= 1 || frames > 0x7fffffff) return;
    const size_t n = (size_t)frames;
    const bool oldBone = IsOldBoneNode(node);
    std::vector<double> scale[3];
    std::vector<float> rotation[3], translation[3];
    for (int c = 0; c < 3; ++c) {
        scale[c].resize(n);
        rotation[c].resize(n);
        translation[c].resize(n);
    }
    for (size_t f = 0; f < n; ++f) {
        // Sampled from the start of the animation range, one key a frame.
        const TimeValue t = (TimeValue)(range.Start() + (long long)f * m_ticksPerFrame);
        Matrix3 m = oldBone ? BoneTransform(node, t) : node->GetObjectTM(t);
        // Node and parent are sampled at the same time and by the same method, so motion inherited
        // from the parent cancels out.
        if (parent) m = m * Inverse(oldBone ? BoneTransform(parent, t) : parent->GetObjectTM(t));
        const XsiDecomposed d = Decompose(m);
        for (int c = 0; c < 3; ++c) {
            scale[c][f] = d.m_scale[c];
            rotation[c][f] = d.m_rotation[c];
            translation[c][f] = d.m_translation[c];
        }
    }
    static const char* const kScaling[3] = {"SCALING-X", "SCALING-Y", "SCALING-Z"};
    static const char* const kRotation[3] = {"ROTATION-X", "ROTATION-Y", "ROTATION-Z"};
    static const char* const kTranslation[3] = {"TRANSLATION-X", "TRANSLATION-Y", "TRANSLATION-Z"};
    for (int c = 0; c < 3; ++c) {
        WriteFCurve(m_w, scale[c].data(), (int)n, name, kScaling[c], indent);
        m_w.NewLine();
    }
    for (int c = 0; c < 3; ++c) {
        WriteFCurve(m_w, rotation[c].data(), (int)n, name, kRotation[c], indent);
        m_w.NewLine();
    }
    for (int c = 0; c < 3; ++c) {
        WriteFCurve(m_w, translation[c].data(), (int)n, name, kTranslation[c], indent);
        m_w.NewLine();
    }
}

// ---- IK chains ---------------------------------------------------------------

float CXsiSceneExport::BoneLength(INode* node) {
    Object* o = ObjectAt0(node);
    if (IsNewBoneObject(o)) {
        // A new-style bone stores its length as a parameter, so it has one even at the end of a
        // chain.
        IParamBlock2* block = o->GetParamBlock(0);
        return block ? block->GetFloat(kBoneLengthParam, 0) : 0.0f;
    }
    // An old-style bone's length is the distance to its first child, measured in the bone's own
    // space, and just when that child is a bone too. The last one therefore gives 0, which is
    // below kShortBone, and ends up as the effector of a chain with more than one bone.
    if (node->NumberOfChildren() > 0 && IsBoneObject(ObjectAt0(node->GetChildNode(0)))) {
        const Matrix3 m = node->GetChildNode(0)->GetObjectTM(0) * Inverse(node->GetObjectTM(0));
        return Length(m.GetTrans());
    }
    return 0.0f;
}

void CXsiSceneExport::WriteIKChain(INode* root, int indent) {
    // Counts the bones after the root, following first children only: A, B, C in a row give 2.
    // Bones on other branches are reached later through CloseModel and start chains of their own.
    int length = 0;
    INode* last = root;
    while (last->NumberOfChildren() > 0 && IsBoneObject(ObjectAt0(last->GetChildNode(0)))) {
        last = last->GetChildNode(0);
        ++length;
    }
    // A lone bone is never taken as the effector, since the chain would then have no joint left.
    const bool shortLast = length > 0 && BoneLength(last) < kShortBone;
    const std::string rootName = std::string(root->GetName()) + "-Root";
    const int inner = indent + CXsiWriter::kIndentStep;
    OpenModel(root, nullptr, indent, rootName, m_options.m_flatten);
    WriteBasePose(root, rootName, inner);
    WriteIKRoot(root, length, shortLast, rootName, inner);
    m_w.NewLine();
    // The root is given as its own parent, which makes the first joint's local matrix the
    // identity: the "-Root" model around it already carries the placement.
    INode* effector = WriteJoints(root, root, shortLast, length, inner);
    if (effector) {
        // The short last bone is the effector, with its own children.
        const std::string name = effector->GetName();
        // Nested directly in the root's model and not in the last joint, so its transform is taken
        // relative to the root.
        OpenModel(effector, root, inner, name, false);
        WriteBasePose(effector, name, inner + CXsiWriter::kIndentStep);
        m_w.OpenTemplate(inner + CXsiWriter::kIndentStep, "SI_IK_Effector", XsiName(name));
        m_w.IntLine(inner + CXsiWriter::kIndentStep, 0);
        m_w.CloseTemplate(inner + CXsiWriter::kIndentStep);
        m_w.NewLine();
        NoteNonFinite(effector);
        CloseModel(effector, 0, inner, false);
    } else {
        // A model made for the effector, at the last bone's first child (its
        // tip) or at the last bone; that child is still written as itself.
        INode* at = last->NumberOfChildren() > 0 ? last->GetChildNode(0) : last;
        WriteGeneratedEffector(at, root, std::string(root->GetName()) + "-Gen-Eff", inner);
    }
    NoteNonFinite(root);
    m_w.CloseTemplate(indent);  // the chain's children were written with its joints
}

// Nests one joint model in another along the chain; remaining is the number of bones still to
// come. For A, B, C with a short C, the call for B has 1 remaining and returns C unwritten, and A
// passes it up to WriteIKChain, which must write it. If C is not short it is written as a joint
// and the result is null.
INode* CXsiSceneExport::WriteJoints(INode* node, INode* parentOverride, bool shortLast, int remaining, int indent) {
    const int inner = indent + CXsiWriter::kIndentStep;
    const std::string name = node->GetName();
    OpenModel(node, parentOverride, indent, name, false);
    WriteBasePose(node, name, inner);
    WriteIKJoint(node, inner);
    m_w.NewLine();
    NoteNonFinite(node);
    if (remaining == 0) {
        CloseModel(node, 0, indent, false);  // every child, the first one too
        return nullptr;
    }
    INode* next = node->GetChildNode(0);
    INode* effector = nullptr;
    if (remaining == 1 && shortLast)
        effector = next;
    else
        effector = WriteJoints(next, node, shortLast, remaining - 1, inner);
    // Child 0 is either the joint just written or the effector left to the caller, so the
    // remaining children start at 1.
    CloseModel(node, 1, indent, false);
    return effector;
}

// The number is the count of joints, while the names after it also include the effector. For A, B,
// C with a short C that is 2, then A, B, C; otherwise it is 3, then A, B, C and "A-Gen-Eff". The
// choice has to match what WriteIKChain writes afterwards.
void CXsiSceneExport::WriteIKRoot(INode* root, int length, bool shortLast, const std::string& rootName, int indent) {
    m_w.OpenTemplate(indent, "SI_IK_Root", XsiName(rootName));
    m_w.IntLine(indent, shortLast ? length : length + 1);
    INode* n = root;
    for (int i = 0; i <= length; ++i) {
        m_w.QuotedLine(indent, XsiName(n->GetName()));
        if (n->NumberOfChildren() > 0) n = n->GetChildNode(0);
    }
    if (!shortLast) m_w.QuotedLine(indent, XsiName(std::string(root->GetName()) + "-Gen-Eff"));
    m_w.CloseTemplate(indent);
}

void CXsiSceneExport::WriteIKJoint(INode* node, int indent) {
    const float length = BoneLength(node);
    Matrix3 m = node->GetObjTMBeforeWSM(0);
    INode* parent = node->GetParentNode();
    // Relative to the node's real scene parent, not to the override used for its model. Only the
    // rotation of the result is used.
    if (parent && !IsSceneRoot(parent)) m = m * Inverse(parent->GetNodeTM(0));
    const XsiDecomposed d = Decompose(m);
    m_w.OpenTemplate(indent, "SI_IK_Joint", XsiName(node->GetName()));
    m_w.QuotedLine(indent, "2D");
    m_w.FloatLine(indent, length);
    for (float r : d.m_rotation) m_w.FloatLine(indent, r);
    // From here on the values are constants, the same for each joint; just the length and the
    // rotation above come from the node.
    m_w.IntLine(indent, 0);
    for (int i = 0; i < 3; ++i) m_w.FloatLine(indent, -180.0f);
    for (int i = 0; i < 3; ++i) m_w.FloatLine(indent, 180.0f);
    m_w.IntLine(indent, 0);
    m_w.IntLine(indent, 0);
    m_w.FloatLine(indent, 0.0f);
    m_w.CloseTemplate(indent);
}

// Writes its template by hand instead of through OpenModel, because the node it is placed at is
// also written as itself: repeating its parameter sets, nulls and children here would duplicate
// them. Bad values are laid to the chain's root, since the effector has no node of its own.
void CXsiSceneExport::WriteGeneratedEffector(INode* at, INode* root, const std::string& name, int indent) {
    const int inner = indent + CXsiWriter::kIndentStep;
    m_w.OpenTemplate(indent, "SI_Model", "MDL-" + XsiName(name));
    if (m_options.m_animations && at->IsAnimated()) WriteAnimation(at, root, name, inner, false);
    WriteTransforms(at, root, name, inner, false);
    WriteBasePose(at, name, inner);
    m_w.OpenTemplate(inner, "SI_IK_Effector", XsiName(name));
    m_w.IntLine(inner, 0);
    m_w.CloseTemplate(inner);
    m_w.NewLine();
    NoteNonFinite(root);
    m_w.CloseTemplate(indent);
}

// ---- envelopes ---------------------------------------------------------------

namespace {

// The weights of one modifier in percent, per bone; false when the
// modifier yields none for the node.
struct ModifierWeights {
    // Runs parallel to weights: weights[b][v] is the share of bones[b] in vertex v, so both must
    // grow together.
    std::vector<INode*> bones;
    std::vector<std::vector<float>> weights;  // per bone, per vertex
};

bool SkinWeights(Modifier* modifier, INode* node, ModifierWeights& out) {
    if (modifier->ClassID() != SKIN_CLASSID) return false;
    auto* skin = static_cast<ISkin*>(modifier->GetInterface(I_SKIN));
    if (!skin) return false;
    ISkinContextData* context = skin->GetContextInterface(node);
    if (!context) return false;
    const int points = context->GetNumPoints();
    for (int b = 0; b < skin->GetNumBones(); ++b) {
        // Kept even when null, to hold its place in the list; WriteEnvelope then writes an empty
        // bone name.
        out.bones.push_back(skin->GetBone(b));
        std::vector<float> weights((size_t)(points > 0 ? points : 0), 0.0f);
        for (int v = 0; v < points; ++v)
            for (int j = 0; j < context->GetNumAssignedBones(v); ++j)
                if (context->GetAssignedBone(v, j) == b) {
                    // Assignments refer to bones by their index in the modifier, hence the
                    // comparison with b. A weight of 0.25 is stored as 25, and vertices without
                    // this bone keep 0.
                    weights[(size_t)v] = 100.0f * context->GetBoneWeight(v, j);
                    break;
                }
        out.weights.push_back(std::move(weights));
    }
    return true;
}

bool PhysiqueWeights(Modifier* modifier, INode* node, ModifierWeights& out) {
    if (modifier->ClassID() != PHYSIQUE_CLASS_ID) return false;
    auto* physique = static_cast<IPhysiqueExport*>(modifier->GetInterface(I_PHYINTERFACE));
    if (!physique) return false;
    IPhyContextExport* context = physique->GetContextInterface(node);
    if (!context) {
        // The interface has to be given back on this early exit as well as at the end.
        modifier->ReleaseInterface(I_PHYINTERFACE, physique);
        return false;
    }
    // Must come before the vertices are read: the code below treats each one as rigid, either
    // blended or tied to a single bone, and casts accordingly.
    context->ConvertToRigid(TRUE);
    const int vertices = context->GetNumberVertices();
    // The distinct bones, each new one in front.
    std::vector<INode*> bones;
    auto note = [&](INode* b) {
        // Bones first met in the order A, B, C end up as C, B, A, and the envelopes are written in
        // that order.
        if (b && std::find(bones.begin(), bones.end(), b) == bones.end()) bones.insert(bones.begin(), b);
    };
    for (int v = 0; v < vertices; ++v) {
        IPhyVertexExport* vertex = context->GetVertexInterface(v);
        if (!vertex) continue;
        if (vertex->GetVertexType() & RIGID_BLENDED_TYPE) {
            auto* blended = static_cast<IPhyBlendedRigidVertex*>(vertex);
            for (int i = 0; i < blended->GetNumberNodes(); ++i) note(blended->GetNode(i));
        } else {
            note(static_cast<IPhyRigidVertex*>(vertex)->GetNode());
        }
        context->ReleaseVertexInterface(vertex);
    }
    // A second pass over the vertices for each bone, since the list of bones is complete only
    // after the first.
    for (INode* bone : bones) {
        std::vector<float> weights((size_t)(vertices > 0 ? vertices : 0), 0.0f);
        for (int v = 0; v < vertices; ++v) {
            IPhyVertexExport* vertex = context->GetVertexInterface(v);
            if (!vertex) continue;
            if (vertex->GetVertexType() & RIGID_BLENDED_TYPE) {
                auto* blended = static_cast<IPhyBlendedRigidVertex*>(vertex);
                for (int i = 0; i < blended->GetNumberNodes(); ++i)
                    if (blended->GetNode(i) == bone) {
                        weights[(size_t)v] = 100.0f * blended->GetWeight(i);
                        break;
                    }
            } else if (static_cast<IPhyRigidVertex*>(vertex)->GetNode() == bone) {
                // A vertex tied to a single bone follows it fully, so it gets the whole 100
                // percent.
                weights[(size_t)v] = 100.0f;
            }
            context->ReleaseVertexInterface(vertex);
        }
        out.bones.push_back(bone);
        out.weights.push_back(std::move(weights));
    }
    // The context came from the interface, so it is released first.
    physique->ReleaseContextInterface(context);
    modifier->ReleaseInterface(I_PHYINTERFACE, physique);
    return true;
}

// The weights of each derived object of the node: in each, the first
// modifier that yields them.
std::vector<ModifierWeights> NodeWeights(INode* node) {
    std::vector<ModifierWeights> all;
    Object* o = node->GetObjectRef();
    // Follows the stack of derived objects down from the node's reference and ends at the first
    // object that is not one.
    while (o && o->SuperClassID() == GEN_DERIVOB_CLASS_ID) {
        auto* derived = static_cast<IDerivedObject*>(o);
        for (int i = 0; i < derived->NumModifiers(); ++i) {
            Modifier* m = derived->GetModifier(i);
            if (!m) continue;
            ModifierWeights w;
            // Physique is tried only after Skin has returned false, which it does before adding
            // anything to w. Stopping at the first success gives at most one set of weights per
            // derived object.
            if (SkinWeights(m, node, w) || PhysiqueWeights(m, node, w)) {
                all.push_back(std::move(w));
                break;
            }
        }
        o = derived->GetObjRef();
    }
    return all;
}

}  // namespace

// One envelope is counted for each bone of each weight set, even if its weights are all 0. The
// number is written ahead of the list, so this has to visit the same nodes and sets as
// WriteEnvelopes.
int CXsiSceneExport::CountEnvelopes(INode* node) {
    int count = 0;
    for (const ModifierWeights& w : NodeWeights(node)) count += (int)w.bones.size();
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        count += CountEnvelopes(node->GetChildNode(i));
        if (Cancelled()) break;
    }
    return count;
}

void CXsiSceneExport::WriteEnvelopeList(INode* root, int indent) {
    const int count = CountEnvelopes(root);
    if (count == 0) return;
    m_w.OpenTemplate(indent, "SI_EnvelopeList", "Scene");
    m_w.IntLine(indent, count);
    WriteEnvelopes(root, indent + CXsiWriter::kIndentStep);
    m_w.CloseTemplate(indent);
    m_w.NewLine();
}

void CXsiSceneExport::WriteEnvelopes(INode* node, int indent) {
    for (const ModifierWeights& w : NodeWeights(node))
        for (size_t b = 0; b < w.bones.size(); ++b) WriteEnvelope(node, w.bones[b], w.weights[b], indent);
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        WriteEnvelopes(node->GetChildNode(i), indent);
        if (Cancelled()) break;
    }
}

// Links a skinned model to one bone by the "MDL-" names that OpenModel writes. For the first bone
// of a chain that is the joint's model, not the one with "-Root" added.
void CXsiSceneExport::WriteEnvelope(INode* skinned, INode* bone, const std::vector<float>& weights, int indent) {
    const std::string skinnedName = XsiName(skinned->GetName());
    m_w.OpenTemplate(indent, "SI_Envelope", skinnedName);
    m_w.QuotedLine(indent, "MDL-" + skinnedName);
    m_w.QuotedLine(indent, "MDL-" + XsiName(bone ? bone->GetName() : ""));
    // Matches the number of lines below, because vertices with zero weight are written too. Vertex
    // 12 at 37.5 percent gives a line holding 12 and 37.5, with a comma after each.
    m_w.IntLine(indent, (int)weights.size());
    for (size_t v = 0; v < weights.size(); ++v) {
        Line(m_w, indent);
        m_w.WriteInt((int)v);
        m_w.WriteString(",");
        m_w.WriteFloat(weights[v], 6);
        m_w.WriteString(",");
        m_w.NewLine();
    }
    m_w.CloseTemplate(indent);
    m_w.NewLine();
    NoteNonFinite(skinned);
}
