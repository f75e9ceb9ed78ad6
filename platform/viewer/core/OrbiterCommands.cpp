/*
 * Interprets the viewer's text commands and keeps the models, the lock and the playing state they
 * act on. Execute splits a command at its first blank, checks the arguments and either answers or
 * gives a reason, changing state only once the checks have passed. A load hands out a handle,
 * which the sequence commands and the root bone query take. The tree commands then walk from item
 * to item, where an item number packs handle and bone together and 0 means there is none.
 * startanim needs an earlier model_locksequence.
 */
#include "OrbiterCommands.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

// Only blanks separate words, so a tab makes the list fail. "1 -1" with a count of 2 gives {1,
// -1}. On failure `out` may still hold the words read before the bad one, so callers must check
// the result first.
bool ParseIntegers(const std::string& text, size_t count, std::vector<int>& out) {
    out.clear();
    size_t i = 0;
    while (true) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        size_t start = i;
        if (text[i] == '-' || text[i] == '+') ++i;
        size_t digits = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        // Refuses a lone sign, as in "-", and a number with something stuck to it, as in "12x".
        if (i == digits || (i < text.size() && text[i] != ' ')) return false;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // spoil a good number. The INT_MIN and INT_MAX tests matter where long is wider than int.
        errno = 0;
        long v = std::strtol(text.c_str() + start, nullptr, 10);
        if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
        out.push_back(static_cast<int>(v));
    }
    return out.size() == count;
}

// The pointer stays good while more models are loaded, since a std::map does not move its entries
// on insertion.
const OrbiterModel* OrbiterCommands::Model(int handle) const {
    auto it = m_models.find(handle);
    return it == m_models.end() ? nullptr : &it->second;
}

std::string OrbiterCommands::LockedSequenceName() const {
    const OrbiterModel* m = Model(m_lockedHandle);
    if (!m || m_lockedSequence < 0 || static_cast<size_t>(m_lockedSequence) >= m->sequences.size()) return {};
    return m->sequences[static_cast<size_t>(m_lockedSequence)];
}

// Undoes ItemOf: bone 0 of handle 1 is item 65537, and (65537 - 1) / 65536 gives 1, remainder 0.
// The added 1 keeps 0 free for "no item". Item 99 would be handle 0, which is not handed out.
bool OrbiterCommands::FindItem(int item, const OrbiterModel*& model, int& bone) const {
    if (item <= 0) return false;
    int handle = (item - 1) / kItemsPerModel;
    bone = (item - 1) % kItemsPerModel;
    model = Model(handle);
    return model && static_cast<size_t>(bone) < model->bones.size();
}

bool OrbiterCommands::ModelArgument(const std::string& args, const OrbiterModel*& model, int& handle,
                                    std::string& reply) const {
    std::vector<int> v;
    if (!ParseIntegers(args, 1, v)) {
        reply = "Orbiter: expected a model handle";
        return false;
    }
    handle = v[0];
    model = Model(handle);
    if (!model) {
        reply = "Orbiter: no model with handle " + std::to_string(handle);
        return false;
    }
    return true;
}

namespace {

bool Valid(const OrbiterModel& m, int bone) {
    return bone >= 0 && static_cast<size_t>(bone) < m.bones.size();
}

// A parent index outside the bone list counts as no parent, so such a bone is a root as well.
// `bone` itself must be valid, as it is used unchecked.
bool IsRoot(const OrbiterModel& m, int bone) {
    return !Valid(m, m.bones[static_cast<size_t>(bone)].parent);
}

}  // namespace

bool OrbiterCommands::Execute(const std::string& command, std::string& reply) {
    reply.clear();
    // Without a blank the whole command is the verb. Everything after the first blank stays in one
    // piece, so a model path may contain blanks.
    size_t blank = command.find(' ');
    std::string verb = command.substr(0, blank);
    std::string args = blank == std::string::npos ? std::string() : command.substr(blank + 1);
    std::vector<int> v;

    if (verb == "model_loadprimary") {
        // Loaded into a local, so a failed load leaves the shown model, the lock and the playing
        // state as they were.
        OrbiterModel model;
        std::string error;
        if (args.empty()) {
            reply = "Orbiter: no model path given";
            return false;
        }
        if (!m_loader || !m_loader(args, model, error)) {
            reply = "Orbiter: could not load model \"" + args + "\"" + (error.empty() ? "" : ": " + error);
            return false;
        }
        // Bone numbers must stay below kItemsPerModel, or an item would run into the range of the
        // next handle.
        if (model.bones.size() >= static_cast<size_t>(kItemsPerModel)) {
            reply = "Orbiter: model has too many bones";
            return false;
        }
        // INT_MAX / 65536 is 32767, so the highest handle is 32766 and ItemOf cannot overflow an
        // int.
        if (m_nextHandle >= INT_MAX / kItemsPerModel) {
            reply = "Orbiter: too many models loaded";
            return false;
        }
        model.path = args;
        // Each load takes a new handle, even for the same path, and earlier models stay available
        // under theirs.
        int handle = m_nextHandle++;
        m_models[handle] = std::move(model);
        m_shownHandle = handle;
        m_playing = false;
        reply = std::to_string(handle);
        return true;
    }
    if (verb == "modeltree_getrootbone") {
        const OrbiterModel* m;
        int handle;
        if (!ModelArgument(args, m, handle, reply)) return false;
        // Stays 0 when the model has no bones or no root among them.
        int root = 0;
        for (size_t b = 0; b < m->bones.size(); ++b) {
            if (IsRoot(*m, static_cast<int>(b))) {
                root = ItemOf(handle, static_cast<int>(b));
                break;
            }
        }
        reply = std::to_string(root);
        return true;
    }
    if (verb == "modeltree_getitemtextpure" || verb == "modeltree_getchilditem" ||
        verb == "modeltree_getnextsiblingitem") {
        const OrbiterModel* m = nullptr;
        int bone = 0;
        if (!ParseIntegers(args, 1, v) || !FindItem(v[0], m, bone)) {
            reply = "Orbiter: no tree item " + args;
            return false;
        }
        int handle = (v[0] - 1) / kItemsPerModel;
        const OrbiterBone& b = m->bones[static_cast<size_t>(bone)];
        if (verb == "modeltree_getitemtextpure") {
            reply = b.name;
            return true;
        }
        int found = 0;
        if (verb == "modeltree_getchilditem") {
            for (int c : b.children)
                if (Valid(*m, c)) {
                    found = ItemOf(handle, c);
                    break;
                }
        } else if (Valid(*m, b.parent)) {
            // Order comes from the parent's child list, not from bone numbers. The flag is set
            // after the test, so the bone itself is not returned; with children 1, 3, 4 the
            // sibling after 1 is 3. A bone absent from the list gets 0.
            const std::vector<int>& siblings = m->bones[static_cast<size_t>(b.parent)].children;
            bool after = false;
            for (int s : siblings) {
                if (after && Valid(*m, s)) {
                    found = ItemOf(handle, s);
                    break;
                }
                if (s == bone) after = true;
            }
        } else {
            // Roots share no child list, so the next sibling of a root is the next root by bone
            // number.
            for (size_t s = static_cast<size_t>(bone) + 1; s < m->bones.size(); ++s)
                if (IsRoot(*m, static_cast<int>(s))) {
                    found = ItemOf(handle, static_cast<int>(s));
                    break;
                }
        }
        reply = std::to_string(found);
        return true;
    }
    if (verb == "model_getnumsequences") {
        const OrbiterModel* m;
        int handle;
        if (!ModelArgument(args, m, handle, reply)) return false;
        reply = std::to_string(m->sequences.size());
        return true;
    }
    if (verb == "model_getsequence" || verb == "model_locksequence") {
        if (!ParseIntegers(args, 2, v) || !Model(v[0])) {
            reply = "Orbiter: expected a model handle and a sequence number";
            return false;
        }
        const OrbiterModel* m = Model(v[0]);
        if (v[1] < 0 || static_cast<size_t>(v[1]) >= m->sequences.size()) {
            reply = "Orbiter: no sequence " + std::to_string(v[1]);
            return false;
        }
        if (verb == "model_getsequence") {
            reply = m->sequences[static_cast<size_t>(v[1])] + " " + std::to_string(v[1]);
        } else {
            // Locking also brings its model into view and stops playback, so startanim must
            // follow. The reply stays empty.
            m_lockedHandle = v[0];
            m_lockedSequence = v[1];
            m_shownHandle = v[0];
            m_playing = false;
        }
        return true;
    }
    // With extra words, as in "startanim now", this does not match and the command ends as
    // unknown.
    if (verb == "startanim" && args.empty()) {
        if (m_lockedSequence < 0) {
            reply = "Orbiter: no sequence locked";
            return false;
        }
        m_playing = true;
        return true;
    }
    reply = "Orbiter: unknown command \"" + command + "\"";
    return false;
}
