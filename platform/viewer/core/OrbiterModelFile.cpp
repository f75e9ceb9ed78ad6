/*
 * Turns a model path from a command into an OrbiterModel by way of CModel. The path is first cut
 * down to a part relative to the base folder, and an absolute path elsewhere is refused. CModel
 * reports trouble through a sink, whose collected text becomes the error. Only after those checks
 * is the caller's model overwritten with the name, bones and sequences.
 */
#include "OrbiterModelFile.h"

#include "MessageSink.h"
#include "Model.h"
#include "TextCompare.h"

namespace {

class CollectingSink : public CMessageSink {
  public:
    void ShowMessage(const std::string& text) override {
        if (!messages.empty()) messages += "; ";
        messages += text;
    }
    std::string messages;
};

// The path with every '/' turned into a backslash.
std::string Backslashes(std::string s) {
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

// A drive prefix counts even without a slash after it, as in "S:x".
bool IsAbsolute(const std::string& p) {
    return (p.size() >= 2 && p[1] == ':') || (!p.empty() && (p[0] == '\\' || p[0] == '/'));
}

}  // namespace

bool LoadStudioModel(const std::string& baseFolder, const std::string& path, OrbiterModel& model, std::string& error) {
    std::string folder = baseFolder;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    std::string relative = path;
    std::string prefix = Backslashes(folder) + "\\";
    // Changing slashes keeps the length, so the prefix size also fits the original path: with
    // folder "S:\base", "S:/base/models/a.qmx" becomes "models/a.qmx".
    if (base::StartsWithNoCase(Backslashes(path), prefix)) {
        relative = path.substr(prefix.size());
    } else if (IsAbsolute(path)) {
        error = "the model is not under " + folder + "\\";
        return false;
    }
    if (relative.empty()) {
        error = "no model file named";
        return false;
    }

    CollectingSink sink;
    CModel cmodel(folder.c_str(), relative.c_str(), &sink);
    // Any message counts as failure.
    if (!sink.messages.empty()) {
        error = sink.messages;
        return false;
    }
    if (cmodel.IsDamaged()) {
        error = "the model files are damaged";
        return false;
    }

    model = OrbiterModel{};
    model.name = cmodel.GetModelName();
    int count = 0;
    // Counted beforehand because a child index may point to a bone further down the list.
    for (const CModelBone* b = cmodel.GetBones(); b; b = b->GetNext()) ++count;
    for (const CModelBone* b = cmodel.GetBones(); b; b = b->GetNext()) {
        OrbiterBone bone;
        bone.name = b->GetName() ? b->GetName() : "";
        bone.parent = b->parentIndex;
        // Drops child indices outside the list; the parent index is copied unchecked, and
        // OrbiterCommands tests it on use.
        for (std::int32_t c : b->children)
            if (c >= 0 && c < count) bone.children.push_back(c);
        model.bones.push_back(std::move(bone));
    }
    for (const CModelAnimation* a = cmodel.GetAnimations(); a; a = a->GetNext())
        model.sequences.push_back(a->GetName() ? a->GetName() : "");
    return true;
}
