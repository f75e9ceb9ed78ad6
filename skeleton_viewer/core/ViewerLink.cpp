#include "ViewerLink.h"

#include <set>

#include "TextValues.h"

ViewerLink::~ViewerLink() {
    boneNames_.clear();
    sequences_.clear();
    modelPath_.clear();
    modelName_.clear();
    if (connected_) host_.CloseChannel();
}

void ViewerLink::Connect() {
    if (connected_) return;
    if (host_.OpenChannel()) {
        connected_ = true;
        return;
    }
    if (!host_.StartViewer(kStartCommand)) host_.ShowOk(kNotAvailable);
    while (host_.AskYesNo(kAskLoaded)) {
        if (host_.OpenChannel()) {
            connected_ = true;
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
    boneNames_.clear();
    modelPath_ = path;
    modelName_ = FileTitle(path);
    if (send && connected_ && !path.empty()) SendModel();
    return modelName_;
}

void ViewerLink::SendModel() {
    std::string reply;
    // A path with control characters would end the command early or
    // smuggle text into it.
    if (HasControlCharacters(modelPath_) || !Send("model_loadprimary " + modelPath_, reply)) {
        host_.ShowOk(kLoadFailed);
        return;
    }
    modelHandle_ = DecimalInt(reply);

    if (Send("modeltree_getrootbone " + std::to_string(modelHandle_), reply)) {
        int root = DecimalInt(reply);
        if (root != 0) WalkTree(root);
    }

    int count = 0;
    if (Send("model_getnumsequences " + std::to_string(modelHandle_), reply)) count = DecimalInt(reply);
    for (int i = 0; i < count; ++i) {
        if (!Send("model_getsequence " + std::to_string(modelHandle_) + " " + std::to_string(i), reply)) continue;
        size_t blank = reply.find(' ');
        std::string name = blank == std::string::npos ? std::string() : reply.substr(0, blank);
        sequences_[name] = i;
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
            if (Send("modeltree_getitemtextpure " + std::to_string(item), reply)) boneNames_.push_back(reply);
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
    if (!connected_) return;
    auto it = sequences_.find(FileTitle(file));
    if (it == sequences_.end()) return;
    std::string reply;
    Send("model_locksequence " + std::to_string(modelHandle_) + " " + std::to_string(it->second), reply);
    Send("startanim", reply);
}
