#include "ViewerLink.h"

#include <set>

#include "TextValues.h"

ViewerLink::~ViewerLink() {
    m_boneNames.clear();
    m_sequences.clear();
    m_modelPath.clear();
    m_modelName.clear();
    if (m_connected) m_host.CloseChannel();
}

void ViewerLink::Connect() {
    if (m_connected) return;
    if (m_host.OpenChannel()) {
        m_connected = true;
        return;
    }
    if (!m_host.StartViewer(kStartCommand)) m_host.ShowOk(kNotAvailable);
    while (m_host.AskYesNo(kAskLoaded)) {
        if (m_host.OpenChannel()) {
            m_connected = true;
            return;
        }
    }
}

std::string ViewerLink::FileTitle(const std::string& file) {
    size_t slash = file.rfind('/');
    if (slash == std::string::npos) slash = file.rfind('\\');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::string ViewerLink::LoadModel(const std::string& path, bool send) {
    m_boneNames.clear();
    m_modelPath = path;
    m_modelName = FileTitle(path);
    if (send && m_connected && !path.empty()) SendModel();
    return m_modelName;
}

void ViewerLink::SendModel() {
    std::string reply;
    // A path with control characters would end the command early or
    // smuggle text into it.
    if (HasControlCharacters(m_modelPath) || !Send("model_loadprimary " + m_modelPath, reply)) {
        m_host.ShowOk(kLoadFailed);
        return;
    }
    m_modelHandle = DecimalInt(reply);

    if (Send("modeltree_getrootbone " + std::to_string(m_modelHandle), reply)) {
        int root = DecimalInt(reply);
        if (root != 0) WalkTree(root);
    }

    int count = 0;
    if (Send("model_getnumsequences " + std::to_string(m_modelHandle), reply)) count = DecimalInt(reply);
    for (int i = 0; i < count; ++i) {
        if (!Send("model_getsequence " + std::to_string(m_modelHandle) + " " + std::to_string(i), reply)) continue;
        size_t blank = reply.find(' ');
        std::string name = blank == std::string::npos ? std::string() : reply.substr(0, blank);
        m_sequences[name] = i;
    }
}

// Children before siblings. Siblings are followed in a loop and children
// through a stack, so a deep or looping tree from the viewer can neither
// overflow nor hang: an item seen before ends its branch, and the walk
// stops after kMaxBones items.
void ViewerLink::WalkTree(int root) {
    std::set<int> seen;
    std::vector<int> parents;  // items whose next sibling is still to be asked
    int item = root;
    std::string reply;
    while (true) {
        if (item != 0 && seen.insert(item).second) {
            if (seen.size() > kMaxBones) return;
            if (Send("modeltree_getitemtextpure " + std::to_string(item), reply)) m_boneNames.push_back(reply);
            parents.push_back(item);
            item = Send("modeltree_getchilditem " + std::to_string(item), reply) ? DecimalInt(reply) : 0;
            continue;
        }
        if (parents.empty()) return;
        int done = parents.back();
        parents.pop_back();
        item = Send("modeltree_getnextsiblingitem " + std::to_string(done), reply) ? DecimalInt(reply) : 0;
    }
}

void ViewerLink::PlayAnimation(const std::string& file) {
    if (!m_connected) return;
    auto it = m_sequences.find(FileTitle(file));
    if (it == m_sequences.end()) return;
    std::string reply;
    Send("model_locksequence " + std::to_string(m_modelHandle) + " " + std::to_string(it->second), reply);
    Send("startanim", reply);
}
