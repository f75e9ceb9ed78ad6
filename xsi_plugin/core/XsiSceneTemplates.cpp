#include "XsiSceneTemplates.h"

#include <iterator>
#include <vector>

#include "TextCompare.h"
#include "XsiModel.h"

namespace {

// Material names compare with A-Z folded to a-z; a material without a name
// sorts as "".
int CompareNames(const char* a, const char* b) {
    return base::CompareNoCase(a ? a : "", b ? b : "");
}

}  // namespace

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
        p->m_pGreater = p->m_pSmaller = nullptr;
        delete p;
    }
}

CSIMaterial* CSIMaterial::FindMaterial(const char* name) {
    CSIMaterial* node = this;
    while (node) {
        int cmp = CompareNames(name, node->m_Name.Get());
        if (cmp == 0) return node;
        node = cmp > 0 ? node->m_pGreater : node->m_pSmaller;
    }
    return nullptr;
}

void CSIMaterial::InsertMaterial(CSIMaterial* material) {
    if (!material || material == this) return;
    CSIMaterial* node = this;
    for (;;) {
        int cmp = CompareNames(material->m_Name.Get(), node->m_Name.Get());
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

void CSIMaterialLibrary::AddMaterial(CSIMaterial* material) {
    if (!material) return;
    material->m_pGreater = material->m_pSmaller = nullptr;
    std::string key = base::ToLower(material->m_Name.Safe());
    if (!m_pRoot) {
        m_pRoot = material;
        m_index.emplace(std::move(key), NameEntry{material, material});
        return;
    }
    auto next = m_index.lower_bound(key);
    if (next != m_index.end() && next->first == key) {
        // Directly behind the first of the name; earlier equal ones move down.
        CSIMaterial* first = next->second.first;
        material->m_pSmaller = first->m_pSmaller;
        first->m_pSmaller = material;
        if (next->second.chainEnd == first) next->second.chainEnd = material;
        return;
    }
    // A walk from the root ends below the name just before the new one, on
    // its greater side, or below the name just after it, on its smaller side
    // (past the chain of equal names hanging there); one of them is free.
    CSIMaterial* placed = nullptr;
    if (next != m_index.begin()) {
        CSIMaterial* before = std::prev(next)->second.first;
        if (!before->m_pGreater) {
            before->m_pGreater = material;
            placed = material;
        }
    }
    if (!placed && next != m_index.end()) {
        CSIMaterial* end = next->second.chainEnd;
        if (!end->m_pSmaller) {
            end->m_pSmaller = material;
            placed = material;
        }
    }
    if (!placed) m_pRoot->InsertMaterial(material);  // tree changed by hand: walk
    m_index.emplace_hint(next, std::move(key), NameEntry{material, material});
}

CSIMaterial* CSIMaterialLibrary::FindMaterial(const char* name) const {
    if (!m_pRoot) return nullptr;
    auto it = m_index.find(base::ToLower(name ? name : ""));
    if (it != m_index.end()) return it->second.first;
    return m_pRoot->FindMaterial(name);  // materials hung in by hand
}

void CSIEnvelope::SetWeight(int index, double weight) {
    if (index < 0) return;
    if (index >= m_nWeightCount) {
        // resize grows the capacity geometrically.
        m_Weights.resize(static_cast<size_t>(index) + 1, 0.0);
        m_nWeightCount = index + 1;
    }
    m_Weights[static_cast<size_t>(index)] = weight;
}
