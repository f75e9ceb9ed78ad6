/*
 * Maps the words of the entity format to numeric ids and back, and converts file paths to and from
 * the game folder. Each table is an array closed by an entry with id -1, and KeywordNameById and
 * KeywordIdByName scan it from the top until they reach that entry. The event slot functions shift
 * between ids and array positions, counting from EVENT_BLOCKED. The tables are constant, so
 * lookups share no changing state and need no set-up call.
 */
#include "EntityKeywords.h"

#include "TextCompare.h"

#include <cstring>

// The order here is not the slot order. Slots come from the ids through EventSlotForId, so entries
// may be moved but the closing one has to stay last.
const KeywordEntry g_EventNameTable[] = {
    {"Die", EVENT_DIE},     {"Init", EVENT_INIT},
    {"Think", EVENT_THINK}, {"Pain", EVENT_PAIN},
    {"Touch", EVENT_TOUCH}, {"Reached", EVENT_REACHED},
    {"Use", EVENT_USE},     {"Blocked", EVENT_BLOCKED},
    {"PlUse", EVENT_PLUSE}, {"", -1},
};

// As in the next five tables, each text repeats the name of its constant. Changing a text changes
// which names KeywordIdByName accepts, even though the id stays the same.
const KeywordEntry g_ExecConditionTable[] = {
    {"HOOKEXEC_ALWAYS", HOOKEXEC_ALWAYS},
    {"HOOKEXEC_PARENT_FAILS", HOOKEXEC_PARENT_FAILS},
    {"HOOKEXEC_PARENT_SUCCEEDS", HOOKEXEC_PARENT_SUCCEEDS},
    {"", -1},
};

const KeywordEntry g_RotationTypeTable[] = {
    {"HOOKROTATE_ONCE", HOOKROTATE_ONCE},
    {"HOOKROTATE_CONSTANT", HOOKROTATE_CONSTANT},
    {"HOOKROTATE_SLOWTOASTOP", HOOKROTATE_SLOWTOASTOP},
    {"HOOKROTATE_SPINUPFROMSTOP", HOOKROTATE_SPINUPFROMSTOP},
    {"", -1},
};

const KeywordEntry g_HealthCompareTable[] = {
    {"HOOK_EQUAL", HOOK_EQUAL},
    {"HOOK_LESSTHAN", HOOK_LESSTHAN},
    {"HOOK_LESSTHANEQUAL", HOOK_LESSTHANEQUAL},
    {"HOOK_GREATERTHAN", HOOK_GREATERTHAN},
    {"HOOK_GREATERTHANEQUAL", HOOK_GREATERTHANEQUAL},
    {"", -1},
};

const KeywordEntry g_SurfaceStateTable[] = {
    {"HOOKSURF_TOGGLE", HOOKSURF_TOGGLE},
    {"HOOKSURF_ON", HOOKSURF_ON},
    {"HOOKSURF_OFF", HOOKSURF_OFF},
    {"HOOKSURF_OFFNODESCENDANTS", HOOKSURF_OFFNODESCENDANTS},
    {"", -1},
};

const KeywordEntry g_AxisTable[] = {
    {"POSITIVE_X", POSITIVE_X},
    {"POSITIVE_Y", POSITIVE_Y},
    {"POSITIVE_Z", POSITIVE_Z},
    {"NEGATIVE_X", NEGATIVE_X},
    {"NEGATIVE_Y", NEGATIVE_Y},
    {"NEGATIVE_Z", NEGATIVE_Z},
    {"", -1},
};

// WriteEntity falls back to the name of PHYSICS_TYPE_NONE for ids not listed, so that entry has to
// remain.
const KeywordEntry g_PhysicsTypeTable[] = {
    {"PHYSICS_TYPE_NONE", PHYSICS_TYPE_NONE},       {"PHYSICS_TYPE_OBJECT", PHYSICS_TYPE_OBJECT},
    {"PHYSICS_TYPE_MOVER", PHYSICS_TYPE_MOVER},     {"PHYSICS_TYPE_NPC", PHYSICS_TYPE_NPC},
    {"PHYSICS_TYPE_OLD_Q3A", PHYSICS_TYPE_OLD_Q3A}, {"", -1},
};

const KeywordEntry g_HookTypeNameTable[] = {
    {"Play Animation", HOOK_PLAY_ANIMATION},
    {"Rotate", HOOK_ROTATE},
    {"Add Joint", HOOK_ADD_JOINT},
    {"Play Effect", HOOK_PLAY_EFFECT},
    {"Jump", HOOK_JUMP},
    {"Run Script", HOOK_RUN_SCRIPT},
    {"Play Sound", HOOK_PLAY_SOUND},
    {"Toggle Surface", HOOK_TOGGLE_SURFACE},
    {"Was Surface Hit", HOOK_WAS_SURFACE_HIT},
    {"Surface Damage", HOOK_SURFACE_DAMAGE},
    {"Enable Standard Pain FX", HOOK_ENABLE_STANDARD_PAIN_FX},
    {"Disable Standard Pain FX", HOOK_DISABLE_STANDARD_PAIN_FX},
    {"Deactivate", HOOK_DEACTIVATE},
    {"Acivate", HOOK_ACTIVATE},
    {"Toggle Bullet Invulnerability", HOOK_TOGGLE_BULLET_INVULNERABILITY},
    {"Toggle Total Invulnerability", HOOK_TOGGLE_TOTAL_INVULNERABILITY},
    {"Timer", HOOK_TIMER},
    {"Random", HOOK_RANDOM},
    {"Run Max Times", HOOK_RUN_MAX_TIMES},
    {"Remove Entity", HOOK_REMOVE_ENTITY},
    {"Health Check", HOOK_HEALTH_CHECK},
    {"Kill Entity", HOOK_KILL_ENTITY},
    {"", -1},
};

// WriteOpen and WriteClose write the braces as literal text, not through this table, so the two
// places have to agree.
const KeywordEntry g_EntSymbolTable[] = {
    {"{", ENT_SYM_OPEN},
    {"}", ENT_SYM_CLOSE},
    {"", -1},
};

// Write produces one QuaverEd block first and then one entity block per entity.
const KeywordEntry g_EntTopLevelTable[] = {
    {"QuaverEd", ENT_KEY_QUAVERED},
    {"entity", ENT_KEY_ENTITY},
    {"", -1},
};

const KeywordEntry g_EntHeaderKeyTable[] = {
    {"Version", ENT_KEY_VERSION},
    {"", -1},
};

// "loadmodel" and "event" open nested blocks, while the other keys are written as a single line
// with a quoted value. Names are compared whole, so "skin" and "skinfile" do not clash.
const KeywordEntry g_EntEntityKeyTable[] = {
    {"loadmodel", ENT_KEY_LOADMODEL},
    {"event", ENT_KEY_EVENT},
    {"classname", ENT_KEY_CLASSNAME},
    {"health", ENT_KEY_HEALTH},
    {"bbox minimum extent", ENT_KEY_BBOX_MIN_EXTENT},
    {"bbox maximum extent", ENT_KEY_BBOX_MAX_EXTENT},
    {"Physics type", ENT_KEY_PHYSICS_TYPE},
    {"designer comment", ENT_KEY_DESIGNER_COMMENT},
    {"skinfile", ENT_KEY_SKINFILE},
    {"skin", ENT_KEY_SKIN},
    {"bbox minimum when shot at", ENT_KEY_BBOX_MIN_SHOT},
    {"bbox maximum when shot at", ENT_KEY_BBOX_MAX_SHOT},
    {"defy gravity", ENT_KEY_DEFY_GRAVITY},
    {"explosion health", ENT_KEY_EXPLOSION_HEALTH},
    {"use explosion health", ENT_KEY_USE_EXPLOSION_HEALTH},
    {"nothing collides with this", ENT_KEY_NOTHING_COLLIDES},
    {"", -1},
};

// ENT_KEY_NAME also appears in the event and hook head tables; the block being handled decides
// which table applies.
const KeywordEntry g_EntLoadModelKeyTable[] = {
    {"name", ENT_KEY_NAME},
    {"modelfile", ENT_KEY_MODELFILE},
    {"", -1},
};

const KeywordEntry g_EntEventKeyTable[] = {
    {"name", ENT_KEY_NAME},
    {"hook", ENT_KEY_HOOK},
    {"", -1},
};

const KeywordEntry g_EntHookHeadKeyTable[] = {
    {"name", ENT_KEY_NAME},
    {"", -1},
};

// Relies on the event ids running without gaps from EVENT_BLOCKED to EVENT_USE in slot order. Slot
// 0 gives EVENT_BLOCKED, and a slot out of range gives -1.
int EventSlotId(int slot) {
    return (slot >= 0 && slot < kEventSlotCount) ? EVENT_BLOCKED + slot : -1;
}

// Inverse of EventSlotId. The -1 that KeywordIdByName returns for an unknown name comes out as -1
// again, so SetEvent needs just one test.
int EventSlotForId(int id) {
    return (id >= EVENT_BLOCKED && id <= EVENT_USE) ? id - EVENT_BLOCKED : -1;
}

// A slot out of range becomes id -1, which finds no entry, so the result is null.
const char* EventSlotName(int slot) {
    return KeywordNameById(g_EventNameTable, EventSlotId(slot));
}

const char* KeywordNameById(const KeywordEntry* table, int id) {
    if (!table) return nullptr;
    // The end is tested before the comparison, so asking for -1 gives null and not the closing
    // entry's text. Of two entries with the same id the earlier wins.
    for (; table->id != -1; ++table) {
        if (table->id == id) return table->name;
    }
    return nullptr;
}

// Letter case is ignored: "touch" finds "Touch". A null table, a null name and an unknown name all
// give -1, so no real entry may use that id.
int KeywordIdByName(const KeywordEntry* table, const char* name) {
    if (!table || !name) return -1;
    for (; table->id != -1; ++table) {
        if (base::EqualsNoCase(table->name, name)) return table->id;
    }
    return -1;
}

const char* GetGameFolderName() {
    return "base";
}

// "D:\game\base\models\box" becomes "models/box". Slashes are unified first so that the marker
// matches either kind.
std::string StripToGameFolder(const char* path) {
    std::string copy = path ? path : "";
    for (char& c : copy) {
        if (c == '\\') c = '/';
    }
    std::string marker = std::string("/") + GetGameFolderName() + "/";
    std::size_t at = copy.find(marker);
    // Without the folder the whole path comes back, with forward slashes. The marker needs a slash
    // on both sides, so "base/models" is not cut, and its case has to match.
    if (at == std::string::npos) return copy;
    return copy.substr(at + marker.size());
}

// "models/box" becomes "..\..\base\models\box"; null gives just the folder with its trailing
// backslash. The prefix is added unconditionally, so the argument should be relative to the game
// folder, as StripToGameFolder returns it when it finds the marker.
std::string MakeGamePath(const char* file) {
    std::string result = std::string("../../") + GetGameFolderName() + "/" + (file ? file : "");
    for (char& c : result) {
        if (c == '/') c = '\\';
    }
    return result;
}
