/*
 * Runs one scene import from the options to the final clean-up, and holds the node lookup that the
 * build passes share. DoImport settles the options, reads the file into m_scene, builds from it,
 * shows the collected warnings and then drops what belonged to this import. Build runs its passes
 * in the order meshes, bones, weights, because bones reuse nodes the mesh pass made and weights
 * look up their deformers by node name. That lookup goes through an index made on first use and
 * extended as nodes are named.
 */
#include "XsiImport.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

#include "PathName.h"
#include "XsiLoad.h"
#include "XsiOptionSequence.h"
#include "XsiScene.h"

namespace {

// The message lists at most this many warnings.
constexpr size_t kMaxWarnings = 20;
constexpr const char kWarningCaption[] = "XSI Import";

}  // namespace

CXsiImport::CXsiImport(CalderaShell& shell) : m_shell(shell) {}

CXsiImport::~CXsiImport() = default;

// Returns 0 for failure and 1 otherwise; a cancelled option step also counts as 1. The options
// stay in m_options afterwards, while the per-import members are reset below.
int CXsiImport::DoImport(const char* name, ImpInterface* ii, Interface* ip, BOOL suppressPrompts) {
    m_impInterface = ii;
    m_interface = ip;
    m_suppressPrompts = suppressPrompts;
    if (!ii || !ip) return 0;
    int result = 1;
    if (!RunOptionSequence(&result)) return result;

    m_scene = std::make_unique<CXsiScene>();
    result = ReadFile(name);
    if (result == 1) Build();
    ShowWarnings();
    // The material and envelope maps hold pointers into this tree, so they are emptied along with
    // it. A later import could otherwise match a new material against an old address.
    m_scene.reset();
    m_materials.clear();
    m_nodeIndex.clear();
    m_nodeIndexBuilt = false;
    m_envelopes.clear();
    m_lastAnimatedFrame = -1;
    m_warnings.clear();
    m_warned.clear();
    return result;
}

// *result is written only when this returns false: 1 for a cancel, 0 for a failure.
bool CXsiImport::RunOptionSequence(int* result) {
    switch (RunXsiOptionSequence(m_shell, m_interface, m_suppressPrompts, m_options)) {
    case XsiOptionStep::Run: return true;
    case XsiOptionStep::Cancelled: *result = 1; return false;
    case XsiOptionStep::Failed: break;
    }
    *result = 0;
    return false;
}

int CXsiImport::ReadFile(const char* name) {
    CXsiLoadResult read;
    std::string failure;
    {
        // The process-wide tokenizer lives for this read only: the next
        // import starts with a fresh one.
        XsiImportTokenizer tokenizer;
        try {
            read = XsiLoadFile(*m_scene, name, tokenizer.Get());
        } catch (const std::exception& e) {
            // The text is kept and shown after the block, so the tokenizer is already gone when
            // the message box opens.
            failure = e.what();
        } catch (...) {
            failure = "unknown error";
        }
    }
    if (!failure.empty()) {
        // Whatever else went wrong, a tree read part way is not built.
        if (!m_suppressPrompts) {
            const std::string text = std::string("Unable to read ") + (name ? name : "") + ": " + failure;
            m_shell.ShowMessageBox(nullptr, text.c_str(), nullptr, kCalderaMbOk);
        }
        return 0;
    }
    if (read.ok) return 1;
    if (m_suppressPrompts) return 1;
    if (!read.text.empty()) m_shell.ShowMessageBox(nullptr, read.text.c_str(), nullptr, kCalderaMbOk);
    return 0;
}

void CXsiImport::Build() {
    // With m_substitute the current scene stays, because the build then looks for existing nodes
    // by name.
    if (!m_options.m_substitute) m_impInterface->NewScene();
    // Comes before the passes because FrameTime multiplies by the host's ticks per frame, which
    // depend on the rate.
    SetFrameRate();
    const std::vector<CSIModel*> models = XsiStartModels(m_scene->GetModels());
    if (m_options.m_meshes)
        for (CSIModel* m : models) BuildModel(m, nullptr);
    if (m_options.m_bones)
        for (CSIModel* m : models) BuildBones(m, nullptr);
    // Weights come last: they need the finished mesh objects and the deformers' nodes in the
    // scene.
    if (m_options.m_pointWeights) {
        BuildEnvelopeIndex();
        for (CSIModel* m : models) ImportEnvelopes(m);
    }
}

void CXsiImport::SetFrameRate() {
    // A rate below one frame a second (a file without SI_Scene has 0) or
    // not a number leaves the host's rate as it is.
    const double rate = m_scene->GetSceneInfo()->GetFrameRate();
    if (!std::isfinite(rate) || rate < 1.0) return;
    // The cap is a rate of one tick a frame and also keeps the cast within int. The fraction is
    // cut, so 29.97 is set as 29.
    const double most = TIME_TICKSPERSEC;
    m_interface->SetFrameRate(static_cast<int>(rate < most ? rate : most));
}

// The product is formed in 64 bits and then held to the host's time range. At 160 ticks a frame,
// frame 30 is time 4800.
TimeValue CXsiImport::FrameTime(long long frame) const {
    const long long t = frame * static_cast<long long>(m_interface->GetTicksPerFrame());
    if (t > TIME_PosInfinity) return TIME_PosInfinity;
    if (t < TIME_NegInfinity) return TIME_NegInfinity;
    return static_cast<TimeValue>(t);
}

// m_warned holds each distinct line and m_warnings only the first kMaxWarnings of them. With 25
// distinct lines, ShowWarnings lists 20 and adds "(and more)" because the two sizes differ.
void CXsiImport::Warn(const std::string& line) {
    if (!m_warned.insert(line).second) return;
    if (m_warnings.size() < kMaxWarnings) m_warnings.push_back(line);
}

void CXsiImport::ShowWarnings() {
    if (m_warnings.empty() || m_suppressPrompts) return;
    std::string text;
    for (const std::string& w : m_warnings) text += w + "\n";
    if (m_warned.size() > m_warnings.size()) text += "(and more)\n";
    m_shell.ShowMessageBox(nullptr, text.c_str(), kWarningCaption, kCalderaMbOk | kCalderaMbIconWarning);
}

// ---- node names --------------------------------------------------------------

void CXsiImport::BuildNodeIndex() {
    m_nodeIndex.clear();
    INode* root = m_interface->GetRootNode();
    if (!root) return;
    std::vector<INode*> stack;
    // Children are pushed last to first, so the first child is popped first and the walk runs in
    // scene order.
    for (int i = root->NumberOfChildren() - 1; i >= 0; --i) stack.push_back(root->GetChildNode(i));
    while (!stack.empty()) {
        INode* n = stack.back();
        stack.pop_back();
        if (!n) continue;
        // emplace keeps the entry already there, so of several nodes with one name the first in
        // scene order is found.
        m_nodeIndex.emplace(n->GetName() ? n->GetName() : "", n);
        for (int i = n->NumberOfChildren() - 1; i >= 0; --i) stack.push_back(n->GetChildNode(i));
    }
    m_nodeIndexBuilt = true;
}

// The entry is made from the name the node has at this moment, so the node must be named before
// the call. A name already indexed keeps its earlier node.
void CXsiImport::IndexNode(INode* node) {
    // Until the index is made it is made from the scene when first asked.
    if (m_nodeIndexBuilt && node) m_nodeIndex.emplace(node->GetName() ? node->GetName() : "", node);
}

// A null or root start asks the index, which leaves out the root itself. Another start walks that
// subtree in the same order, beginning with the start node. Names must match exactly, case
// included.
INode* CXsiImport::FindNodeByName(const std::string& name, INode* start) {
    INode* root = m_interface->GetRootNode();
    if (!start || start == root) {
        if (!m_nodeIndexBuilt) BuildNodeIndex();
        auto it = m_nodeIndex.find(name);
        return it == m_nodeIndex.end() ? nullptr : it->second;
    }
    std::vector<INode*> stack{start};
    while (!stack.empty()) {
        INode* n = stack.back();
        stack.pop_back();
        if (!n) continue;
        if (name == (n->GetName() ? n->GetName() : "")) return n;
        for (int i = n->NumberOfChildren() - 1; i >= 0; --i) stack.push_back(n->GetChildNode(i));
    }
    return nullptr;
}

// A null parent puts the node under the scene root. The result is null when the host makes no
// node, and callers check for that.
ImpNode* CXsiImport::CreateChildNode(INode* parent) {
    ImpNode* imp = m_impInterface->CreateNode();
    if (!imp) return nullptr;
    m_impInterface->AddNodeToScene(imp);
    INode* node = imp->GetINode();
    INode* under = parent ? parent : m_interface->GetRootNode();
    if (node && under) under->AttachChild(node, 1);
    return imp;
}

// Only the first dot counts: "a.b.c" gives "b.c".
std::string NameAfterDot(const char* text) {
    if (!text) return "";
    const char* dot = std::strchr(text, '.');
    return dot ? std::string(dot + 1) : std::string(text);
}

bool IsModelRoot(const CSIModel* model) {
    return model && model->GetName() && std::strcmp(model->GetName(), "model_root") == 0;
}

// Top-level models A, model_root with children B and C, then D give the list A, B, C, D.
std::vector<CSIModel*> XsiStartModels(CSIModel* first) {
    // Each "model_root" gives way to its children, and the models after it
    // follow them (nesting is bounded by the reader).
    std::vector<CSIModel*> out;
    for (CSIModel* m = first; m; m = m->GetNext()) {
        if (IsModelRoot(m)) {
            std::vector<CSIModel*> inner = XsiStartModels(m->GetFirstChild());
            out.insert(out.end(), inner.begin(), inner.end());
        } else {
            out.push_back(m);
        }
    }
    return out;
}
