/*
 * Builds a skeleton from a parsed text tree: first the body elements and joints, then the actions,
 * which look their element up by name. The registry owns the actions under text keys, while sets
 * and transitions point to them. A transition may name an action that has not been read yet, so
 * the registry enters a placeholder under that key and fills the same object once the action
 * arrives. Pointers handed out earlier thus stay valid. A group that cannot be used leads to a
 * warning and does not stop the load.
 */
#include "Skeleton.h"

#include "GroupParser.h"
#include "PoseEnum.h"
#include "SkeletonReporter.h"
#include "TextValues.h"

const char* const kNoSkeletonInfoWarning =
    "Warning: Could not find Skeleton Info In File... \n Creating Empty Skeleton...";
const char* const kCouldNotAddActionWarning = "Warning: Could Not Add Action For Some Reaon...";

int SyncFromText(const std::string& text) {
    // The match is exact, and any other text, including a misspelt one, counts as First Frame.
    if (text == "None") return kSyncNone;
    if (text == "Equal Percent") return kSyncEqualPercent;
    return kSyncFirstFrame;
}

const char* SyncText(int sync) {
    switch (sync) {
    case kSyncNone: return "None";
    case kSyncEqualPercent: return "Equal Percent";
    default: return "First Frame";
    }
}

int AxisFromText(const std::string& text) {
    static const char* const kAxes[] = {"+X", "+Y", "+Z", "-X", "-Y", "-Z"};
    for (int i = 0; i < 6; ++i)
        if (text == kAxes[i]) return i + 1;
    return 0;
}

const char* AxisText(int axis) {
    static const char* const kAxes[] = {"?", "+X", "+Y", "+Z", "-X", "-Y", "-Z"};
    return axis >= 1 && axis <= 6 ? kAxes[axis] : kAxes[0];
}

// Searches by kind because the sets are filed under the name as written. "attack" and "Attack" are
// the same kind and so share the set that was made first.
ActionSet* Skelement::SetOfKind(int kind) const {
    for (const auto& entry : sets)
        if (entry.second->kind == kind) return entry.second.get();
    return nullptr;
}

Action* ActionRegistry::Find(const std::string& key) const {
    auto it = m_actions.find(key);
    return it == m_actions.end() ? nullptr : it->second.get();
}

// Takes ownership of the action and returns the object that is filed under its key, which may be a
// different one. If a filled action already has the key, that one stays unchanged and the new one
// is dropped, so callers must go on with the returned pointer.
Action* ActionRegistry::RegisterAction(std::unique_ptr<Action> action) {
    auto it = m_actions.find(action->key);
    if (it == m_actions.end()) {
        // The pointer is taken first, because `action` no longer owns anything after the move.
        Action* entered = action.get();
        m_actions.emplace(entered->key, std::move(action));
        return entered;
    }
    Action* existing = it->second.get();
    // The placeholder is filled in place because transitions already hold its address; putting a
    // new object in the map would leave them dangling. The key needs no copy, since it is what the
    // two have in common.
    if (existing->IsPlaceholder()) {
        // Transitions made earlier to the placeholder now reach the action.
        existing->name = std::move(action->name);
        existing->set = action->set;
        existing->element = action->element;
        existing->primitive = std::move(action->primitive);
        existing->animationFiles = std::move(action->animationFiles);
        existing->transitions = std::move(action->transitions);
        existing->newStance = action->newStance;
        existing->unsynchronised = action->unsynchronised;
    }
    return existing;  // `action` is deleted here
}

void ActionRegistry::AddTransition(Action& action, const std::string& targetKey, const std::string& syncText,
                                   int duration, int randomDuration, bool reverse, const std::string& animationFile) {
    Action* target = Find(targetKey);
    if (!target) {
        // The placeholder gets only its key; RegisterAction supplies the rest if the action turns
        // up.
        auto placeholder = std::make_unique<Action>();
        placeholder->key = targetKey;
        target = placeholder.get();
        m_actions.emplace(targetKey, std::move(placeholder));
    }
    Transition t;
    t.target = target;
    t.sync = SyncFromText(syncText);
    t.duration = duration;
    t.randomDuration = randomDuration;
    t.reverse = reverse;
    t.animationFile = animationFile;
    // Targets whose key contains the name of this action's set go to the front, such as
    // "Arm|Attack|..." for the set "Attack". Each goes before the earlier ones, so they end up in
    // reverse order of adding. The action's set must be assigned before this call for the test to
    // work.
    bool first = action.set && targetKey.find(action.set->name) != std::string::npos;
    // One transition with another sync mode is enough to mark the whole action; nothing here
    // clears the mark again.
    if (t.sync != kSyncFirstFrame) action.unsynchronised = true;
    if (first)
        action.transitions.push_front(std::move(t));
    else
        action.transitions.push_back(std::move(t));
}

// After a complete load, these are the transition targets that no action group defined.
std::vector<const Action*> ActionRegistry::UnfilledPlaceholders() const {
    std::vector<const Action*> out;
    for (const auto& entry : m_actions)
        if (entry.second->IsPlaceholder()) out.push_back(entry.second.get());
    return out;
}

namespace {

void ReadBone(const TextGroup& pcjGroup, const char* groupName, PCJBone& bone) {
    const TextGroup* g = pcjGroup.FindGroup(groupName, false);
    static const TextGroup kEmpty;
    // A missing bone group is read as an empty one, so the bone gets the defaults: an empty name,
    // forward 1 (+X), up 3 (+Z) and right 2 (+Y).
    const TextGroup& src = g ? *g : kEmpty;
    bone.name = src.GetValue("Name", "");
    bone.fwd = AxisFromText(src.GetValue("Fwd", "+X"));
    bone.up = AxisFromText(src.GetValue("Up", "+Z"));
    bone.right = AxisFromText(src.GetValue("Right", "+Y"));
}

PCJ ReadPCJ(const TextGroup& g) {
    PCJ p;
    p.h = DecimalInt(g.GetValue("H", "45"));
    p.v = DecimalInt(g.GetValue("V", "45"));
    p.vItem = DecimalInt(g.GetValue("VItem", "0"));
    p.hCrouch = DecimalInt(g.GetValue("HCrouch", "0"));
    p.name = g.GetValue("Name", "");
    p.parent = g.GetValue("Parent", "");
    ReadBone(g, "BoneAim", p.boneAim);
    ReadBone(g, "BoneExtra", p.boneExtra);
    ReadBone(g, "BoneSmooth", p.boneSmooth);
    ReadBone(g, "BoneRelative", p.boneRelative);
    return p;
}

std::unique_ptr<Skelement> ReadSkelement(const TextGroup& g) {
    auto e = std::make_unique<Skelement>();
    e->name = g.GetValue("Name", "<NONE>");
    e->bone = g.GetValue("Bone", "<NONE>");
    e->bone1 = g.GetValue("Bone1", "");
    e->bone2 = g.GetValue("Bone2", "");
    e->parent = g.GetValue("Parent", "");
    return e;
}

}  // namespace

// Returns false when the element or the primitive kind is unknown, both of which are checked
// before anything is added to the skeleton. The action is built completely, transitions included,
// before it is registered.
bool ReadAction(Skeleton& skeleton, const TextGroup& g, const PoseTables& poses) {
    const std::string name = g.GetValue("Name", "");
    const std::string primitiveText = g.GetValue("Primitive", "");
    const std::string elementName = g.GetValue("Skelement", "");
    const std::string newStance = g.GetValue("NewStance", "");

    auto elementIt = skeleton.elements.find(elementName);
    if (elementIt == skeleton.elements.end()) return false;
    Skelement& element = *elementIt->second;
    int kind = PrimitiveKind(primitiveText);
    if (kind == kPrimitiveNone) return false;
    ActionSet* set = element.SetOfKind(kind);
    if (!set) {
        auto made = std::make_unique<ActionSet>();
        made->name = primitiveText;
        made->kind = kind;
        set = made.get();
        element.sets.emplace(primitiveText, std::move(made));
    }

    std::unique_ptr<ActionPrimitive> primitive = CreatePrimitive(g, poses);
    if (!primitive) return false;
    auto action = std::make_unique<Action>();
    action->name = name;
    action->set = set;
    action->element = &element;
    // -1 means that no new stance was given. A name that the table lacks gives 0, as IndexOf does
    // for unknown names.
    action->newStance = newStance.empty() ? -1 : poses.Stance.IndexOf(newStance);
    // A key looks like "Arm|Attack|Full+None+Normal+Stand|Swing". The pose text must be taken
    // before the primitive is moved into the action on the next line.
    action->key = elementName + "|" + primitiveText + "|" + primitive->PoseText(poses) + "|" + name;
    action->primitive = std::move(primitive);

    // The map runs in name order, so animation files come before transitions; groups of the same
    // name keep their file order.
    for (const auto& [groupName, sub] : g.groups) {
        if (groupName == "AnimationFile") {
            action->animationFiles.push_back(
                {sub->GetValue("File", "<NO FILE>"), DecimalInt(sub->GetValue("Chance", "100"))});
        } else if (groupName == "Transition") {
            const TextGroup* anim = sub->FindGroup("AnimationFile", false);
            // The target key is the element's name plus ToAction, so ToAction has to give the rest
            // of the key: primitive, pose text and name. Targets therefore lie within the same
            // element. An action that names itself gets a placeholder here, which the registration
            // below then fills.
            skeleton.registry.AddTransition(
                *action, elementName + "|" + sub->GetValue("ToAction", "none"), sub->GetValue("Sync", "First Frame"),
                DecimalInt(sub->GetValue("Duration", "150")), DecimalInt(sub->GetValue("RandomDur", "0")),
                !sub->GetValue("Reverse", "").empty(), anim ? anim->GetValue("File", "<NO FILE>") : std::string());
        }
    }

    // `action` is empty after this call, so the filing below goes through the returned object. It
    // is entered in its set by pose key and then by name.
    Action* filed = skeleton.registry.RegisterAction(std::move(action));
    filed->set->actions[filed->primitive->PoseKey()].emplace(filed->name, filed);
    return true;
}

std::unique_ptr<Skeleton> ReadSkeleton(const TextGroup& root, const std::string& path, const std::string& modelsFolder,
                                       const PoseTables& poses, SkeletonReporter& reporter) {
    auto skeleton = std::make_unique<Skeleton>();
    // The elements must be in place before the actions are read, because ReadAction refuses an
    // action whose element it cannot find.
    const TextGroup* info = root.FindGroup("SkeletonInfo", false);
    if (info) {
        skeleton->path = path;
        skeleton->modelsFolder = modelsFolder;
        skeleton->qmxFile = info->GetValue("QMXFile", "<NONE>");
        skeleton->framesFile = info->GetValue("FramesFile", "<NONE>");
        skeleton->maxSpeed = DecimalInt(info->GetValue("MaxSpeed", "100"));
        for (const auto& [groupName, sub] : info->groups) {
            if (groupName == "Skelement") {
                std::unique_ptr<Skelement> e = ReadSkelement(*sub);
                std::string key = e->name;
                // Every name read is recorded in file order, repeats included.
                skeleton->elementNamesRead.push_back(key);
                skeleton->elements.emplace(std::move(key), std::move(e));
            } else if (groupName == "PCJ") {
                skeleton->pcjs.push_back(ReadPCJ(*sub));
            }
        }
    } else {
        // The caller still gets a skeleton object rather than null, with "<NONE>" in place of its
        // path and models folder.
        reporter.Warning(kNoSkeletonInfoWarning);
        skeleton->path = "<NONE>";
        skeleton->modelsFolder = "<NONE>";
    }

    // Only top-level Action groups are read, in file order, and each refused one gives its own
    // warning.
    auto range = root.groups.equal_range("Action");
    for (auto it = range.first; it != range.second; ++it)
        if (!ReadAction(*skeleton, *it->second, poses)) reporter.Warning(kCouldNotAddActionWarning);
    return skeleton;
}
