/*
 * Describes each hook type by a row of static data and lets one base class do the work from it. A
 * row lists the type's fields with their keys, value types and defaults; the constructor fills the
 * values from it, the reader finds parameters through it, and Write puts them out in its order.
 * Parameters are addressed by their position in that row. Hooks form a tree in which a parent owns
 * its sub-hooks, linked through m_next.
 */
#include "Hook.h"

#include "IndentWriter.h"

#include <cstring>
#include <vector>

namespace {

// The field macros fill a descriptor in the order key text, key id, value type, enumeration table,
// float defaults, integer default. Booleans and enumerations keep their default in the integer
// slot.
#define TEXT_FIELD(key, id) \
    { key, id, EHookField::Text, nullptr, {0, 0, 0}, 0 }
#define FLOAT_FIELD(key, id, def) \
    { key, id, EHookField::Float, nullptr, {def, 0, 0}, 0 }
#define INT_FIELD(key, id, def) \
    { key, id, EHookField::Int, nullptr, {0, 0, 0}, def }
#define BOOL_FIELD(key, id, def) \
    { key, id, EHookField::Bool, nullptr, {0, 0, 0}, def }
#define ENUM_FIELD(key, id, table, def) \
    { key, id, EHookField::Enum, table, {0, 0, 0}, def }

// A field's position in its array is its parameter index and also its place in the written file,
// so reordering changes both. Key ids need to be distinct only within one array, but must avoid
// 32, 19 and 57, which the reader handles as hook, comment and execution condition before it looks
// for a parameter.
const SHookFieldDesc kPlayAnimation[] = {
    TEXT_FIELD("name of animation", 69),
    FLOAT_FIELD("animation playback speed", 55, 1.0f),
    BOOL_FIELD("looping animation?", 61, 0),
};
const SHookFieldDesc kRotate[] = {
    TEXT_FIELD("name of bone to rotate", 71),
    {"degrees to rotate", 56, EHookField::Vec3, nullptr, {0, 0, 0}, 0},
    ENUM_FIELD("type of rotation", 88, g_RotationTypeTable, HOOKROTATE_SLOWTOASTOP),
    FLOAT_FIELD("rotation time", 86, 30.0f),
};
// The two bone names must stay at positions 0 and 1, because the JointBones display rule reads
// them by index.
const SHookFieldDesc kAddJoint[] = {
    TEXT_FIELD("rotation bone", 85),
    TEXT_FIELD("parent bone.", 81),
    ENUM_FIELD("forward axis", 58, g_AxisTable, POSITIVE_X),
    ENUM_FIELD("right axis", 84, g_AxisTable, NEGATIVE_Y),
    ENUM_FIELD("up axis", 89, g_AxisTable, POSITIVE_Z),
};
const SHookFieldDesc kPlayEffect[] = {
    TEXT_FIELD("name of effect", 77),
    TEXT_FIELD("name of bone", 70),
    BOOL_FIELD("play at impact", 82, 0),
    BOOL_FIELD("play from origin and face up", 83, 0),
};
const SHookFieldDesc kJump[] = {
    FLOAT_FIELD("minimum forward motion", 66, 50.0f), FLOAT_FIELD("maximum forward motion", 63, 100.0f),
    FLOAT_FIELD("minimum right motion", 67, 50.0f),   FLOAT_FIELD("maximum right motion", 64, 100.0f),
    FLOAT_FIELD("minimum upward motion", 68, 50.0f),  FLOAT_FIELD("maximum upward motion", 65, 100.0f),
};
const SHookFieldDesc kRunScript[] = {
    TEXT_FIELD("name of script", 78),
};
const SHookFieldDesc kPlaySound[] = {
    TEXT_FIELD("name of sound file", 79),
    FLOAT_FIELD("volume", 90, 1.0f),
};
const SHookFieldDesc kToggleSurface[] = {
    TEXT_FIELD("name of surface", 80),
    ENUM_FIELD("surface status", 87, g_SurfaceStateTable, HOOKSURF_TOGGLE),
};
const SHookFieldDesc kWasSurfaceHit[] = {
    TEXT_FIELD("name of surface", 80),
};
const SHookFieldDesc kSurfaceDamage[] = {
    TEXT_FIELD("name of surface", 80),
    INT_FIELD("health value", 15, 100),
};
// Shared by the bullet and the total invulnerability hooks, so a change here affects both.
const SHookFieldDesc kInvulnerable[] = {
    BOOL_FIELD("invulnerable to bullets", 59, 0),
};
const SHookFieldDesc kTimer[] = {
    FLOAT_FIELD("period", 72, 1.0f),
    FLOAT_FIELD("range minimum", 73, 0.0f),
    FLOAT_FIELD("range maximum", 74, 100.0f),
    BOOL_FIELD("random", 75, 0),
};
const SHookFieldDesc kRandom[] = {
    INT_FIELD("percent", 76, 50),
};
const SHookFieldDesc kRunMaxTimes[] = {
    INT_FIELD("max times", 62, 1),
};
const SHookFieldDesc kHealthCheck[] = {
    INT_FIELD("health value", 15, 100),
    ENUM_FIELD("less-than/greater-than", 60, g_HealthCompareTable, HOOK_LESSTHANEQUAL),
};

// The count comes from the array itself, so adding a field needs no second edit.
#define KIND(id, cls, fields, rule) \
    { id, cls, fields, static_cast<int>(sizeof(fields) / sizeof(fields[0])), rule }
#define BARE_KIND(id, cls) \
    { id, cls, nullptr, 0, EHookDisplayRule::TypeName }

// Rows must follow the order of the hook ids, because lookups use the id minus HOOK_FIRST_TYPE as
// the index: HOOK_ADD_JOINT is 35, so it must be row 35 - 33 = 2.
const SHookKindDesc kKinds[] = {
    KIND(HOOK_PLAY_ANIMATION, "CQuaverEdHookPlayAnimation", kPlayAnimation, EHookDisplayRule::FirstText),
    KIND(HOOK_ROTATE, "CQuaverEdHookRotate", kRotate, EHookDisplayRule::FirstText),
    KIND(HOOK_ADD_JOINT, "CQuaverEdHookAddJoint", kAddJoint, EHookDisplayRule::JointBones),
    KIND(HOOK_PLAY_EFFECT, "CQuaverEdHookPlayEffect", kPlayEffect, EHookDisplayRule::FirstText),
    KIND(HOOK_JUMP, "CQuaverEdHookJump", kJump, EHookDisplayRule::TypeName),
    KIND(HOOK_RUN_SCRIPT, "CQuaverEdHookRunScript", kRunScript, EHookDisplayRule::FirstText),
    KIND(HOOK_PLAY_SOUND, "CQuaverEdHookPlaySound", kPlaySound, EHookDisplayRule::FirstText),
    KIND(HOOK_TOGGLE_SURFACE, "CQuaverEdHookToggleSurface", kToggleSurface, EHookDisplayRule::FirstText),
    KIND(HOOK_WAS_SURFACE_HIT, "CQuaverEdHookWasSurfaceHit", kWasSurfaceHit, EHookDisplayRule::FirstText),
    KIND(HOOK_SURFACE_DAMAGE, "CQuaverEdHookSurfaceDamage", kSurfaceDamage, EHookDisplayRule::FirstText),
    BARE_KIND(HOOK_ENABLE_STANDARD_PAIN_FX, "CQuaverEdHookEnableStandardPainFX"),
    BARE_KIND(HOOK_DISABLE_STANDARD_PAIN_FX, "CQuaverEdHookDisableStandardPainFX"),
    BARE_KIND(HOOK_DEACTIVATE, "CQuaverEdHookDeactivate"),
    BARE_KIND(HOOK_ACTIVATE, "CQuaverEdHookActivate"),
    KIND(HOOK_TOGGLE_BULLET_INVULNERABILITY, "CQuaverEdHookToggleBulletInvulnerability", kInvulnerable,
         EHookDisplayRule::TypeName),
    KIND(HOOK_TOGGLE_TOTAL_INVULNERABILITY, "CQuaverEdHookToggleTotalInvulnerability", kInvulnerable,
         EHookDisplayRule::TypeName),
    KIND(HOOK_TIMER, "CQuaverEdHookTimer", kTimer, EHookDisplayRule::TypeName),
    KIND(HOOK_RANDOM, "CQuaverEdHookRandom", kRandom, EHookDisplayRule::TypeName),
    KIND(HOOK_RUN_MAX_TIMES, "CQuaverEdHookRunMaxTimes", kRunMaxTimes, EHookDisplayRule::TypeName),
    BARE_KIND(HOOK_REMOVE_ENTITY, "CQuaverEdHookRemoveEntity"),
    KIND(HOOK_HEALTH_CHECK, "CQuaverEdHookHealthCheck", kHealthCheck, EHookDisplayRule::TypeName),
    BARE_KIND(HOOK_KILL_ENTITY, "CQuaverEdHookKillEntity"),
};

constexpr int kKindCount = static_cast<int>(sizeof(kKinds) / sizeof(kKinds[0]));
// Ids 33 to 54 call for 22 rows. This catches a missing or extra row, but not two rows that were
// swapped.
static_assert(kKindCount == HOOK_LAST_TYPE - HOOK_FIRST_TYPE + 1);

// Key tables, built once from the descriptors.
struct SKeyTables {
    // One table per row of kKinds, at the same index. The vectors are not changed after
    // construction, so pointers to their data stay valid.
    std::vector<KeywordEntry> tables[kKindCount];
    SKeyTables() {
        for (int k = 0; k < kKindCount; ++k) {
            std::vector<KeywordEntry>& t = tables[k];
            t.push_back({"hook", ENT_KEY_HOOK});
            t.push_back({"comment", HOOK_KEY_COMMENT});
            t.push_back({"execution condition", HOOK_KEY_EXECUTION_CONDITION});
            // Kinds without fields have a count of 0, so their null field pointer is not touched
            // and their table holds just the common keys.
            for (int f = 0; f < kKinds[k].fieldCount; ++f)
                t.push_back({kKinds[k].fields[f].key, kKinds[k].fields[f].keyId});
            // Closes the table, which is handed out as a bare pointer without a length.
            t.push_back({"", -1});
        }
    }
};

// Gives Write a name to fall back on when a stored enumeration value is not in its table.
const char* DefaultEnumName(const SHookFieldDesc& desc) {
    return KeywordNameById(desc.table, desc.defInt);
}

// A null text is written as an empty pair of quotes, so the key still has a value after it.
void WriteQuoted(CIndentWriter& w, const char* text) {
    w.WriteChar('"');
    w.WriteText(text ? text : "");
    w.WriteChar('"');
}

// Uses the same padding as the name line in Write; change the two together.
void WriteKeyLine(CIndentWriter& w, const char* key) {
    WriteQuoted(w, key);
    w.Pad(-35);
}

}  // namespace

// Null stays null, so an unset text remains distinct from an empty one. The copy takes n + 1 bytes
// to include the terminator.
std::unique_ptr<char[]> CopyHookText(const char* text) {
    if (!text) return nullptr;
    std::size_t n = std::strlen(text);
    std::unique_ptr<char[]> copy(new char[n + 1]);
    std::memcpy(copy.get(), text, n + 1);
    return copy;
}

// Returns null for a type outside 33 to 54; the range check must come before the indexing.
const SHookKindDesc* FindHookKind(int type) {
    if (type < HOOK_FIRST_TYPE || type > HOOK_LAST_TYPE) return nullptr;
    return &kKinds[type - HOOK_FIRST_TYPE];
}

// The tables are built on the first call and live until the program ends, so callers may keep the
// pointer and must not free it.
const KeywordEntry* HookKeyTable(int type) {
    static const SKeyTables s_tables;
    if (type < HOOK_FIRST_TYPE || type > HOOK_LAST_TYPE) return nullptr;
    return s_tables.tables[type - HOOK_FIRST_TYPE].data();
}

// Starts every parameter at its descriptor's default, so a key absent from the file keeps that
// value. A new timer, for example, has period 1, range 0 to 100 and random off.
CQuaverEdHook::CQuaverEdHook(int type) : m_kind(FindHookKind(type)) {
    for (int f = 0; f < GetParamCount(); ++f) {
        const SHookFieldDesc& d = m_kind->fields[f];
        CHookValue& v = m_values[f];
        v.f[0] = d.defFloat[0];
        v.f[1] = d.defFloat[1];
        v.f[2] = d.defFloat[2];
        v.i = d.defInt;
    }
}

CQuaverEdHook::~CQuaverEdHook() {
    // Destroy the sub-tree without recursion, so that depth costs no stack.
    std::vector<CQuaverEdHook*> pending;
    for (CQuaverEdHook* h = m_subHooks.First(); h; h = h->m_next) pending.push_back(h);
    // From here on only the pending vector knows the children, and the loop below must delete each
    // of them.
    m_subHooks.Reset();
    while (!pending.empty()) {
        CQuaverEdHook* h = pending.back();
        pending.pop_back();
        for (CQuaverEdHook* c = h->m_subHooks.First(); c; c = c->m_next) pending.push_back(c);
        // The children are already in pending, so emptying the list leaves the destructor run by
        // the delete with nothing to walk. That keeps the call depth at one level however deep the
        // tree is.
        h->m_subHooks.Reset();
        delete h;
    }
}

// Builds the name on first use and keeps it. The pointer belongs to the hook and is valid only
// until the name is rebuilt; it is null when the type has no name.
const char* CQuaverEdHook::GetDisplayName() {
    if (!m_displayName) UpdateDisplayName();
    return m_displayName.get();
}

int CQuaverEdHook::GetType() const {
    return m_kind ? m_kind->type : -1;
}

// Starts from the type name alone, then extends it by the kind's display rule. With texts "a" and
// "b", FirstText gives the type name followed by "a", and JointBones the type name followed by
// "a-b". If a needed text is unset, the plain type name remains.
void CQuaverEdHook::UpdateDisplayName() {
    m_displayName.reset();
    const char* typeName = KeywordNameById(g_HookTypeNameTable, GetType());
    if (!typeName) return;
    m_displayName = CopyHookText(typeName);
    if (!m_kind) return;
    if (m_kind->displayRule == EHookDisplayRule::FirstText) {
        for (int f = 0; f < m_kind->fieldCount; ++f) {
            if (m_kind->fields[f].type == EHookField::Text) {
                if (const char* t = GetTextParam(f))
                    m_displayName = CopyHookText((std::string(typeName) + " " + t).c_str());
                // Only the first text field counts, even when it is unset; a later one is not
                // tried instead.
                break;
            }
        }
    } else if (m_kind->displayRule == EHookDisplayRule::JointBones) {
        const char* a = GetTextParam(0);
        const char* b = GetTextParam(1);
        if (a && b) m_displayName = CopyHookText((std::string(typeName) + " " + a + "-" + b).c_str());
    }
}

// The parameter setters leave the cached name alone, so after changing a text that appears in it,
// call this to bring it up to date.
void CQuaverEdHook::InvalidateDisplayName() {
    m_displayName.reset();
    UpdateDisplayName();
}

// The hook now belongs to this one, whose destructor deletes it. Since the list runs through the
// hook's own m_next, a hook can be in only one list at a time.
void CQuaverEdHook::AddSubHook(CQuaverEdHook* hook) {
    m_subHooks.Append(hook);
}

bool CQuaverEdHook::RemoveSubHook(CQuaverEdHook* hook) {
    return m_subHooks.Unlink(hook);
}

// Stores a copy. Null removes the comment, and Write then leaves its line out; an empty text still
// gets a line.
void CQuaverEdHook::SetComment(const char* text) {
    m_comment = CopyHookText(text);
}

// Returns null for a bad index, including the -1 of FindParamByKey, so the reader can pass that
// result straight in and test only the descriptor.
const SHookFieldDesc* CQuaverEdHook::GetParamDesc(int index) const {
    if (index < 0 || index >= GetParamCount()) return nullptr;
    return &m_kind->fields[index];
}

// Maps a key id from the file to a parameter index: in a rotate hook, key 88 gives index 2. The
// result is -1 when the kind has no such key.
int CQuaverEdHook::FindParamByKey(int keyId) const {
    for (int f = 0; f < GetParamCount(); ++f) {
        if (m_kind->fields[f].keyId == keyId) return f;
    }
    return -1;
}

// Null means either a bad index or a text that was not set. The pointer stays valid until that
// parameter's text is set again.
const char* CQuaverEdHook::GetTextParam(int index) const {
    if (index < 0 || index >= GetParamCount()) return nullptr;
    return m_values[index].text.get();
}

// The copy is made before the old text is released, so passing the parameter's own current text
// works.
void CQuaverEdHook::SetTextParam(int index, const char* text) {
    if (index < 0 || index >= GetParamCount()) return;
    m_values[index].text = CopyHookText(text);
}

// Component runs from 0 to 2 and matters for vectors; Write takes a plain float from component 0.
// The accessors check ranges but not the field's type, so the caller must pick the one that fits
// the descriptor.
float CQuaverEdHook::GetFloatParam(int index, int component) const {
    if (index < 0 || index >= GetParamCount() || component < 0 || component > 2) return 0.0f;
    return m_values[index].f[component];
}

void CQuaverEdHook::SetFloatParam(int index, float value, int component) {
    if (index < 0 || index >= GetParamCount() || component < 0 || component > 2) return;
    m_values[index].f[component] = value;
}

int CQuaverEdHook::GetIntParam(int index) const {
    if (index < 0 || index >= GetParamCount()) return 0;
    return m_values[index].i;
}

// Integers, booleans and enumeration ids share this one slot. The value is stored unchecked; Write
// deals with an enumeration id that its table does not hold.
void CQuaverEdHook::SetIntParam(int index, int value) {
    if (index < 0 || index >= GetParamCount()) return;
    m_values[index].i = value;
}

bool CQuaverEdHook::GetBoolParam(int index) const {
    return GetIntParam(index) != 0;
}

void CQuaverEdHook::SetBoolParam(int index, bool value) {
    SetIntParam(index, value ? 1 : 0);
}

// Writes the block in the shape that ParseHook and ParseHookBody read back. Every field is
// written, even one still at its default, while condition and comment appear only when set. The
// file argument is merely passed down to the sub-hooks.
void CQuaverEdHook::Write(CIndentWriter& w, CEntityFile* file) const {
    if (!m_kind) return;
    WriteKeyword(w, ENT_KEY_HOOK, g_EntEventKeyTable, false);
    w.NewLine();
    w.WriteText("{");
    w.NewLine();
    w.Indent();

    // The type must come first in the block, because the reader needs it to create the hook and
    // choose the key table for all lines after it.
    WriteKeyword(w, ENT_KEY_NAME, g_EntHookHeadKeyTable, false);
    w.Pad(-35);
    WriteKeyword(w, GetType(), g_HookTypeNameTable, true);
    w.NewLine();

    for (int f = 0; f < m_kind->fieldCount; ++f) {
        const SHookFieldDesc& d = m_kind->fields[f];
        const CHookValue& v = m_values[f];
        WriteKeyLine(w, d.key);
        switch (d.type) {
        case EHookField::Text: WriteQuoted(w, v.text.get()); break;
        case EHookField::Float:
            w.WriteChar('"');
            w.WriteFloat(v.f[0]);
            w.WriteChar('"');
            break;
        case EHookField::Int:
            w.WriteChar('"');
            w.WriteInt(v.i);
            w.WriteChar('"');
            break;
        case EHookField::Bool:
            w.WriteChar('"');
            w.WriteBool(v.i != 0);
            w.WriteChar('"');
            break;
        case EHookField::Enum: {
            const char* name = KeywordNameById(d.table, v.i);
            // An id missing from the table is replaced by the field's default name, so the file
            // gets a word the reader knows. A rotate hook with a bad rotation type, for example,
            // is written as HOOKROTATE_SLOWTOASTOP.
            WriteQuoted(w, name ? name : DefaultEnumName(d));
            break;
        }
        // All three numbers go inside one pair of quotes, separated by blanks, which is the form
        // ReadTriple hands to ParseNumberTriple.
        case EHookField::Vec3:
            w.WriteChar('"');
            w.WriteFloat(v.f[0]);
            w.WriteChar(' ');
            w.WriteFloat(v.f[1]);
            w.WriteChar(' ');
            w.WriteFloat(v.f[2]);
            w.WriteChar('"');
            break;
        }
        w.NewLine();
    }

    // Zero stands for no condition and writes no line. Any other id that the table lacks is
    // written as the name of HOOKEXEC_ALWAYS.
    if (m_condition != 0) {
        WriteKeyLine(w, "execution condition");
        const char* name = KeywordNameById(g_ExecConditionTable, m_condition);
        WriteQuoted(w, name ? name : KeywordNameById(g_ExecConditionTable, HOOKEXEC_ALWAYS));
        w.NewLine();
    }
    if (m_comment) {
        WriteKeyLine(w, "comment");
        WriteQuoted(w, m_comment.get());
        w.NewLine();
    }
    // Sub-hooks go inside the parent's braces, which is how the reader knows whose they are.
    // Unlike the destructor, this recurses once per nesting level.
    for (const CQuaverEdHook* h = m_subHooks.First(); h; h = h->m_next) h->Write(w, file);

    w.Unindent();
    w.WriteText("}");
    w.NewLine();
}

// Returns a new hook that the caller owns, or null for an unknown type. A new hook type needs a
// case here as well as its id, its row in kKinds and its name in g_HookTypeNameTable; the row
// count check does not cover this switch.
CQuaverEdHook* CreateHook(int type) {
    switch (type) {
    case HOOK_PLAY_ANIMATION: return new CQuaverEdHookPlayAnimation;
    case HOOK_ROTATE: return new CQuaverEdHookRotate;
    case HOOK_ADD_JOINT: return new CQuaverEdHookAddJoint;
    case HOOK_PLAY_EFFECT: return new CQuaverEdHookPlayEffect;
    case HOOK_JUMP: return new CQuaverEdHookJump;
    case HOOK_RUN_SCRIPT: return new CQuaverEdHookRunScript;
    case HOOK_PLAY_SOUND: return new CQuaverEdHookPlaySound;
    case HOOK_TOGGLE_SURFACE: return new CQuaverEdHookToggleSurface;
    case HOOK_WAS_SURFACE_HIT: return new CQuaverEdHookWasSurfaceHit;
    case HOOK_SURFACE_DAMAGE: return new CQuaverEdHookSurfaceDamage;
    case HOOK_ENABLE_STANDARD_PAIN_FX: return new CQuaverEdHookEnableStandardPainFX;
    case HOOK_DISABLE_STANDARD_PAIN_FX: return new CQuaverEdHookDisableStandardPainFX;
    case HOOK_DEACTIVATE: return new CQuaverEdHookDeactivate;
    case HOOK_ACTIVATE: return new CQuaverEdHookActivate;
    case HOOK_TOGGLE_BULLET_INVULNERABILITY: return new CQuaverEdHookToggleBulletInvulnerability;
    case HOOK_TOGGLE_TOTAL_INVULNERABILITY: return new CQuaverEdHookToggleTotalInvulnerability;
    case HOOK_TIMER: return new CQuaverEdHookTimer;
    case HOOK_RANDOM: return new CQuaverEdHookRandom;
    case HOOK_RUN_MAX_TIMES: return new CQuaverEdHookRunMaxTimes;
    case HOOK_REMOVE_ENTITY: return new CQuaverEdHookRemoveEntity;
    case HOOK_HEALTH_CHECK: return new CQuaverEdHookHealthCheck;
    case HOOK_KILL_ENTITY: return new CQuaverEdHookKillEntity;
    default: return nullptr;
    }
}
