/*
 * Keeps materials findable by name and envelope weights by index. Materials form a binary tree
 * through their own greater and smaller links, and the library keeps an index of lower-cased names
 * beside it. AddMaterial fills both; FindMaterial asks the index first and walks the tree only on
 * a miss. XsiCompareNames and FoldName must fold the same letters, A to Z, or the two would
 * disagree on which names are equal.
 */
#include "XsiSceneTemplates.h"

#include <vector>

#include "XsiModel.h"

// Compares as unsigned bytes, so the order of characters above 127 does not depend on whether char
// is signed. Null counts as an empty name. "Box" equals "bOX", and "box" sorts before "box1"
// because its end, 0, is less than '1'.
int XsiCompareNames(const char* a, const char* b) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++p, ++q) {
        unsigned c = *p, d = *q;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (d >= 'A' && d <= 'Z') d += 'a' - 'A';
        if (c != d) return c < d ? -1 : 1;
        if (c == 0) return 0;
    }
}

// The values are widened from float, so they keep single precision: 0.7f becomes about 0.69999999,
// not the double 0.7.
CSIMaterial::CSIMaterial()
    : m_Diffuse(static_cast<double>(0.7f), static_cast<double>(0.7f), static_cast<double>(0.7f), 1.0),
      m_Ambient(static_cast<double>(0.3f), static_cast<double>(0.3f), static_cast<double>(0.3f)) {}

CSIMaterial::~CSIMaterial() {
    // The name tree can be as deep as it is long: delete it without recursion.
    std::vector<CSIMaterial*> work;
    if (m_pGreater) work.push_back(m_pGreater);
    if (m_pSmaller) work.push_back(m_pSmaller);
    m_pGreater = m_pSmaller = nullptr;
    while (!work.empty()) {
        CSIMaterial* p = work.back();
        work.pop_back();
        if (p->m_pGreater) work.push_back(p->m_pGreater);
        if (p->m_pSmaller) work.push_back(p->m_pSmaller);
        // With its links cleared, the deleted node's own destructor finds nothing to push, so
        // destruction never nests deeper than one level.
        p->m_pGreater = p->m_pSmaller = nullptr;
        delete p;
    }
}

CSIMaterial* CSIMaterial::FindMaterial(const char* name) {
    CSIMaterial* node = this;
    while (node) {
        int cmp = XsiCompareNames(name, node->m_Name.Get());
        if (cmp == 0) return node;
        node = cmp > 0 ? node->m_pGreater : node->m_pSmaller;
    }
    return nullptr;
}

// Walks down by name to a free link and hangs the material there. An equal name takes over the
// node's smaller subtree, which keeps the order intact and leaves the earlier material the first
// one a search meets.
void CSIMaterial::InsertMaterial(CSIMaterial* material) {
    if (!material || material == this) return;
    CSIMaterial* node = this;
    for (;;) {
        int cmp = XsiCompareNames(material->m_Name.Get(), node->m_Name.Get());
        if (cmp == 0) {
            // An equal name goes directly behind the node's smaller link.
            material->m_pSmaller = node->m_pSmaller;
            node->m_pSmaller = material;
            return;
        }
        CSIMaterial*& link = cmp > 0 ? node->m_pGreater : node->m_pSmaller;
        if (!link) {
            link = material;
            return;
        }
        node = link;
    }
}

static std::string FoldName(const char* name) {
    std::string s(name ? name : "");
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return s;
}

void CSIMaterialLibrary::AddMaterial(CSIMaterial* material) {
    if (!material) return;
    if (!m_pRoot)
        m_pRoot = material;
    else
        m_pRoot->InsertMaterial(material);
    // The tree puts a later equal name below the first one, so the first
    // added is the one a walk from the root meets.
    m_Index.emplace(FoldName(material->GetName()), material);
}

CSIMaterial* CSIMaterialLibrary::FindMaterial(const char* name) const {
    if (!m_pRoot) return nullptr;
    auto it = m_Index.find(FoldName(name));
    if (it != m_Index.end()) return it->second;
    return m_pRoot->FindMaterial(name);  // materials hung in by hand
}

// Writing past the end fills the gap with zeros: with 3 weights, setting index 5 makes 6, and 3
// and 4 become 0.0. A negative index is ignored.
void CSIEnvelope::SetWeight(int index, double weight) {
    if (index < 0) return;
    if (index >= m_nWeightCount) {
        // resize grows the capacity geometrically.
        m_Weights.resize(static_cast<size_t>(index) + 1, 0.0);
        m_nWeightCount = index + 1;
    }
    m_Weights[static_cast<size_t>(index)] = weight;
}
