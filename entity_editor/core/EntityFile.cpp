/*
 * Holds an entity file's model in memory, checks it and writes it out as text. The file owns a
 * linked list of entities, an entity owns a load model and one event per slot, and an event owns
 * its hooks, so destroying the file frees the whole tree. Saving runs from SaveAs through Write,
 * which has CheckWritable walk the model before the writer is opened. The output is a header block
 * followed by the entities in list order. The path is kept as two optional, normalised parts that
 * GetPath joins.
 */
#include "EntityFile.h"

#include "IndentWriter.h"
#include "MessageSink.h"
#include "TextCompare.h"

#include <cmath>
#include <vector>

// Null gives an empty string. "Base/Ents" becomes "base\ents", so two spellings that differ only
// in ASCII case or slash direction end up equal.
std::string NormalisePathPart(const char* part) {
    std::string result = base::ToLower(part ? part : "");
    for (char& c : result) {
        if (c == '/') c = '\\';
    }
    return result;
}

// ---------------------------------------------------------------- events

CEntityEvent::~CEntityEvent() {
    CQuaverEdHook* h = m_hooks.First();
    while (h) {
        // Read before the delete, because the hook cannot be asked for its successor afterwards.
        CQuaverEdHook* next = h->GetNext();
        delete h;
        h = next;
    }
}

void CEntityEvent::SetName(const char* text) {
    AssignText(m_name, text);
}

void CEntityEvent::AddHook(CQuaverEdHook* hook) {
    m_hooks.Append(hook);
}

// False means the hook was not in this event's list and nothing changed. After true the event
// itself may be gone, so callers have to fetch it from the entity again instead of using the old
// pointer.
bool CEntityEvent::RemoveHook(CQuaverEdHook* hook, CEntity* owner, CMessageSink* messages) {
    if (!m_hooks.Unlink(hook)) return false;
    if (!m_hooks.Empty()) return true;
    // The owner's slot is cleared before the delete below; otherwise the entity would keep a
    // pointer to a freed event and delete it a second time in its destructor.
    if (owner) owner->RemoveEvent(this, messages);
    delete this;
    return true;
}

// -------------------------------------------------------------- entities

CEntity::CEntity() = default;

// Events and load model belong to the entity, so pointers obtained from GetEvent or GetLoadModel
// end with it.
CEntity::~CEntity() {
    for (CEntityEvent*& e : m_events) {
        delete e;
        e = nullptr;
    }
    delete m_loadModel;
}

// Null stands both for an empty slot and for a number outside the slot range.
CEntityEvent* CEntity::GetEvent(int slot) const {
    if (slot < 0 || slot >= kEventSlotCount) return nullptr;
    return m_events[slot];
}

// Takes ownership whatever the outcome: the event ends up in a slot or is deleted, so the caller
// must not free it. The slot follows from the name: "Blocked" gives EVENT_BLOCKED, which
// EventSlotForId turns into 0. A null event is ignored.
void CEntity::SetEvent(CEntityEvent* event, CMessageSink* messages) {
    if (!event) return;
    int id = event->GetName() ? KeywordIdByName(g_EventNameTable, event->GetName()) : -1;
    int slot = EventSlotForId(id);
    if (slot < 0) {
        ShowMessage(messages, "Unknown event type");
        delete event;
        return;
    }
    // An event that already sits in this slot must survive, since the same pointer is stored again
    // on the next line.
    if (m_events[slot] != event) delete m_events[slot];
    m_events[slot] = event;
}

// Clears the pointer without deleting the event, which lets CEntityEvent::RemoveHook call this
// first and then destroy itself.
void CEntity::RemoveEvent(CEntityEvent* event, CMessageSink* messages) {
    for (CEntityEvent*& e : m_events) {
        if (e && e == event) {
            e = nullptr;
            return;
        }
    }
    ShowMessage(messages, "Event not found");
}

// Takes ownership and frees the previous model, unless it is the same one. Null leaves the entity
// without a model.
void CEntity::SetLoadModel(CLoadModel* loadModel) {
    if (m_loadModel != loadModel) delete m_loadModel;
    m_loadModel = loadModel;
}

// ----------------------------------------------------------- entity file

CEntityFile::CEntityFile(CMessageSink* messages) : m_messages(messages) {}

CEntityFile::CEntityFile(const char* directoryPart, const char* filePart, CMessageSink* messages)
    : m_messages(messages) {
    // A null part stays unset. Both parts have to be in place before Load, as the path is built
    // from them.
    if (directoryPart) m_directoryPart = NormalisePathPart(directoryPart);
    if (filePart) m_filePart = NormalisePathPart(filePart);
    Load();
}

CEntityFile::~CEntityFile() {
    CEntity* e = m_entities.First();
    while (e) {
        CEntity* next = e->GetNext();
        delete e;
        e = next;
    }
}

// "base\ents" and "door.ent" give "base\ents\door.ent". A single part is returned as it is, and
// with neither the result is empty, which Write refuses.
std::string CEntityFile::GetPath() const {
    if (m_directoryPart && m_filePart) return *m_directoryPart + "\\" + *m_filePart;
    if (m_filePart) return *m_filePart;
    if (m_directoryPart) return *m_directoryPart;
    return std::string();
}

void CEntityFile::AddEntity(CEntity* entity) {
    m_entities.Append(entity);
}

// Only unlinks: the entity then belongs to the caller, while those still listed are freed by the
// destructor.
void CEntityFile::RemoveEntity(CEntity* entity) {
    m_entities.Unlink(entity);
}

bool CEntityFile::SaveAs(const char* directoryPart, const char* filePart) {
    // Both old parts are dropped first, so a null argument leaves that part unset instead of
    // keeping its former value. The new parts stay even when Write fails.
    m_directoryPart.reset();
    m_filePart.reset();
    if (directoryPart) m_directoryPart = NormalisePathPart(directoryPart);
    if (filePart) m_filePart = NormalisePathPart(filePart);
    return Write();
}

// ---------------------------------------------------------------- writer

namespace {

constexpr std::size_t kMaxWritableText = 2047;

}  // namespace

const char* TextProblem(const char* text) {
    // Null passes, because WriteQuotedText puts it out as an empty quoted text.
    if (!text) return nullptr;
    std::size_t n = 0;
    for (const char* p = text; *p; ++p, ++n) {
        if (*p == '"') return "it holds a double quote";
        if (*p == '\r' || *p == '\n') return "it holds a line break";
    }
    // 2047 characters pass and 2048 fail. As this test follows the loop, a quote or line break is
    // reported ahead of excess length.
    if (n > kMaxWritableText) return "it is longer than 2047 characters";
    return nullptr;
}

namespace {

std::string Quote(const char* text) {
    std::string t = text ? text : "";
    // Shortens only the copy shown in messages: 61 characters become the first 60 plus three dots,
    // while 60 stay whole.
    if (t.size() > 60) t = t.substr(0, 60) + "...";
    return "\"" + t + "\"";
}

// Keeps a failure as a finished message. The tests return false so that callers can chain them and
// stop at once, before a later failure could overwrite the first.
struct SChecker {
    std::string problem;
    // Placed after the field in a message. It is still empty while the version is checked and is
    // then set anew for each entity.
    std::string where;

    bool Text(const char* what, const char* text) {
        if (const char* why = TextProblem(text)) {
            problem = std::string("The ") + what + " " + Quote(text) + where + " cannot be saved: " + why + ".";
            return false;
        }
        return true;
    }
    bool Number(const char* what, float value) {
        // Rejects NaN and both infinities.
        if (!std::isfinite(value)) {
            problem = std::string("The ") + what + where + " cannot be saved: it is not a finite number.";
            return false;
        }
        return true;
    }
    bool Numbers(const char* what, float x, float y, float z) {
        return Number(what, x) && Number(what, y) && Number(what, z);
    }
};

// Covers top and everything below it but not its siblings, which CheckWritable visits itself. The
// explicit stack keeps deep nesting off the call stack.
bool CheckHookTree(SChecker& c, const CQuaverEdHook* top) {
    // Iterative walk with depths.
    std::vector<std::pair<const CQuaverEdHook*, int>> pending;
    pending.push_back({top, 1});
    while (!pending.empty()) {
        // Copied rather than referenced, because pop_back destroys the pair.
        auto [h, depth] = pending.back();
        pending.pop_back();
        // The top hook has depth 1, so a hook at depth 64 passes and a sub-hook of it, at 65,
        // fails.
        if (depth > kMaxHookDepth) {
            c.problem = "The hooks" + c.where + " are nested deeper than " + FormatInt(kMaxHookDepth) +
                        " levels and cannot be saved.";
            return false;
        }
        if (!c.Text("comment", h->GetComment())) return false;
        for (int f = 0; f < h->GetParamCount(); ++f) {
            const SHookFieldDesc* d = h->GetParamDesc(f);
            if (d->type == EHookField::Text && !c.Text(d->key, h->GetTextParam(f))) return false;
            if (d->type == EHookField::Float && !c.Number(d->key, h->GetFloatParam(f))) return false;
            if (d->type == EHookField::Vec3 &&
                !c.Numbers(d->key, h->GetFloatParam(f, 0), h->GetFloatParam(f, 1), h->GetFloatParam(f, 2)))
                return false;
        }
        // The last one pushed is popped first, so with several bad hooks the one reported need not
        // come first in the list.
        for (const CQuaverEdHook* s = h->GetFirstSubHook(); s; s = s->GetNext()) pending.push_back({s, depth + 1});
    }
    return true;
}

// Null and empty text look the same in the file. Nothing is escaped here, which is why
// CheckWritable has to refuse quotes and line breaks beforehand.
void WriteQuotedText(CIndentWriter& w, const char* text) {
    w.WriteChar('"');
    w.WriteText(text ? text : "");
    w.WriteChar('"');
}

// Serves keys of the entity table only; the "name" lines of load models and events look in their
// own tables and call WriteKeyword directly.
void WriteKeyAndPad(CIndentWriter& w, int keyId) {
    WriteKeyword(w, keyId, g_EntEntityKeyTable, true);
    w.Pad(-35);
}

void WriteTextLine(CIndentWriter& w, int keyId, const char* text) {
    WriteKeyAndPad(w, keyId);
    WriteQuotedText(w, text);
    w.NewLine();
}

void WriteIntLine(CIndentWriter& w, int keyId, int value) {
    WriteKeyAndPad(w, keyId);
    w.WriteChar('"');
    w.WriteInt(value);
    w.WriteChar('"');
    w.NewLine();
}

void WriteBoolLine(CIndentWriter& w, int keyId, bool value) {
    WriteKeyAndPad(w, keyId);
    w.WriteChar('"');
    w.WriteBool(value);
    w.WriteChar('"');
    w.NewLine();
}

// The three numbers share one pair of quotes, separated by single spaces.
void WriteBoxLine(CIndentWriter& w, int keyId, float x, float y, float z) {
    WriteKeyAndPad(w, keyId);
    w.WriteChar('"');
    w.WriteFloat(x);
    w.WriteChar(' ');
    w.WriteFloat(y);
    w.WriteChar(' ');
    w.WriteFloat(z);
    w.WriteChar('"');
    w.NewLine();
}

// Indenting after the brace keeps it level with its keyword and sets the contents one step in.
// Each call needs a matching WriteClose, or the block stays open and all later lines stay
// indented.
void WriteOpen(CIndentWriter& w, int keyId, const KeywordEntry* table) {
    WriteKeyword(w, keyId, table, false);
    w.NewLine();
    w.WriteText("{");
    w.NewLine();
    w.Indent();
}

void WriteClose(CIndentWriter& w) {
    // Has to precede the brace so that it lines up with the opening one.
    w.Unindent();
    w.WriteText("}");
    w.NewLine();
}

void WriteEntity(CIndentWriter& w, const CEntity& e, CEntityFile* file) {
    float x, y, z;
    WriteOpen(w, ENT_KEY_ENTITY, g_EntTopLevelTable);
    WriteTextLine(w, ENT_KEY_CLASSNAME, e.GetClassname());
    WriteIntLine(w, ENT_KEY_HEALTH, e.GetHealth());
    e.GetBBoxMinExtent(x, y, z);
    WriteBoxLine(w, ENT_KEY_BBOX_MIN_EXTENT, x, y, z);
    e.GetBBoxMaxExtent(x, y, z);
    WriteBoxLine(w, ENT_KEY_BBOX_MAX_EXTENT, x, y, z);
    WriteKeyAndPad(w, ENT_KEY_PHYSICS_TYPE);
    {
        // An id that the table lacks is saved under the name of PHYSICS_TYPE_NONE.
        const char* name = KeywordNameById(g_PhysicsTypeTable, e.GetPhysicsType());
        WriteQuotedText(w, name ? name : KeywordNameById(g_PhysicsTypeTable, PHYSICS_TYPE_NONE));
        w.NewLine();
    }
    WriteTextLine(w, ENT_KEY_DESIGNER_COMMENT, e.GetDesignerComment());
    WriteTextLine(w, ENT_KEY_SKINFILE, e.GetSkinFile());
    WriteIntLine(w, ENT_KEY_SKIN, e.GetSkinVariations());
    e.GetBBoxMinShotAt(x, y, z);
    WriteBoxLine(w, ENT_KEY_BBOX_MIN_SHOT, x, y, z);
    e.GetBBoxMaxShotAt(x, y, z);
    WriteBoxLine(w, ENT_KEY_BBOX_MAX_SHOT, x, y, z);
    WriteBoolLine(w, ENT_KEY_DEFY_GRAVITY, e.GetDefyGravity());
    WriteIntLine(w, ENT_KEY_EXPLOSION_HEALTH, e.GetExplosionHealth());
    WriteBoolLine(w, ENT_KEY_USE_EXPLOSION_HEALTH, e.GetUseExplosionHealth());
    WriteBoolLine(w, ENT_KEY_NOTHING_COLLIDES, e.GetNothingCollides());

    if (const CLoadModel* lm = e.GetLoadModel()) {
        WriteOpen(w, ENT_KEY_LOADMODEL, g_EntEntityKeyTable);
        // A null name or model file leaves its line out, whereas the entity's own texts are
        // written as empty quotes.
        if (lm->GetName()) {
            WriteKeyword(w, ENT_KEY_NAME, g_EntLoadModelKeyTable, false);
            w.Pad(-35);
            WriteQuotedText(w, lm->GetName());
            w.NewLine();
        }
        if (lm->GetModelFile()) {
            WriteKeyword(w, ENT_KEY_MODELFILE, g_EntLoadModelKeyTable, false);
            w.Pad(-35);
            WriteQuotedText(w, lm->GetModelFile());
            w.NewLine();
        }
        WriteClose(w);
    }

    // Events come out in slot order, Blocked first, whatever order they were set in; empty slots
    // write nothing.
    for (int slot = 0; slot < kEventSlotCount; ++slot) {
        const CEntityEvent* ev = e.GetEvent(slot);
        if (!ev) continue;
        WriteOpen(w, ENT_KEY_EVENT, g_EntEntityKeyTable);
        WriteKeyword(w, ENT_KEY_NAME, g_EntEventKeyTable, false);
        w.Pad(0);
        WriteQuotedText(w, ev->GetName());
        w.NewLine();
        for (const CQuaverEdHook* h = ev->GetFirstHook(); h; h = h->GetNext()) h->Write(w, file);
        WriteClose(w);
    }
    WriteClose(w);
}

}  // namespace

std::string CheckWritable(const CEntityFile& file) {
    SChecker c;
    if (!c.Number("version", file.GetVersion())) return c.problem;
    int index = 0;
    for (const CEntity* e = file.GetFirstEntity(); e; e = e->GetNext()) {
        ++index;
        // Entities are counted from 1. A second entity of class door gives ' of entity 2
        // ("door")', which follows the field in the message.
        c.where = " of entity " + FormatInt(index);
        if (e->GetClassname()) c.where += " (" + Quote(e->GetClassname()) + ")";
        float x, y, z;
        if (!c.Text("class name", e->GetClassname()) || !c.Text("designer comment", e->GetDesignerComment()) ||
            !c.Text("skin file", e->GetSkinFile()))
            return c.problem;
        e->GetBBoxMinExtent(x, y, z);
        if (!c.Numbers("bbox minimum extent", x, y, z)) return c.problem;
        e->GetBBoxMaxExtent(x, y, z);
        if (!c.Numbers("bbox maximum extent", x, y, z)) return c.problem;
        e->GetBBoxMinShotAt(x, y, z);
        if (!c.Numbers("bbox minimum when shot at", x, y, z)) return c.problem;
        e->GetBBoxMaxShotAt(x, y, z);
        if (!c.Numbers("bbox maximum when shot at", x, y, z)) return c.problem;
        if (const CLoadModel* lm = e->GetLoadModel()) {
            if (!c.Text("model name", lm->GetName()) || !c.Text("model file", lm->GetModelFile())) return c.problem;
        }
        for (int slot = 0; slot < kEventSlotCount; ++slot) {
            const CEntityEvent* ev = e->GetEvent(slot);
            if (!ev) continue;
            if (!c.Text("event name", ev->GetName())) return c.problem;
            for (const CQuaverEdHook* h = ev->GetFirstHook(); h; h = h->GetNext()) {
                if (!CheckHookTree(c, h)) return c.problem;
            }
        }
    }
    return std::string();
}

bool CEntityFile::Write() {
    std::string path = GetPath();
    if (path.empty()) {
        ShowMessage(m_messages, "The entity file has no name and cannot be saved.");
        return false;
    }
    // Runs before the writer is constructed, so a model that fails the check leaves the disk
    // untouched.
    std::string problem = CheckWritable(*this);
    if (!problem.empty()) {
        ShowMessage(m_messages, problem + " Nothing was written.");
        return false;
    }

    CIndentWriter w(GetDirectoryPart(), GetFilePart());
    if (!w.IsOpen()) {
        ShowMessage(m_messages, std::string(w.TargetExisted() ? "Cannot write " : "Cannot create ") + path + ": " +
                                    w.GetError() + ". Nothing was written.");
        return false;
    }
    WriteOpen(w, ENT_KEY_QUAVERED, g_EntTopLevelTable);
    WriteKeyword(w, ENT_KEY_VERSION, g_EntHeaderKeyTable, false);
    w.Pad(-35);
    w.WriteFloat(m_version);
    w.NewLine();
    WriteClose(w);

    for (const CEntity* e = m_entities.First(); e; e = e->GetNext()) WriteEntity(w, *e, this);

    // The write calls above are not tested one by one; success is decided here, after the last
    // block is closed.
    if (!w.Finish()) {
        ShowMessage(m_messages,
                    "Cannot write " + path + ": " + w.GetError() + "." +
                        (w.TargetExisted() ? " The file on disk was left as it was." : " Nothing was written."));
        return false;
    }
    return true;
}
