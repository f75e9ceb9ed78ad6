// Keyword tables of the entity file vocabulary and the helpers over them.
#pragma once

#include "Tokenizer.h"

#include <string>

// Structural words and keys of the entity file.
enum {
    ENT_SYM_OPEN = 9,
    ENT_SYM_CLOSE = 10,
    ENT_KEY_QUAVERED = 11,
    ENT_KEY_VERSION = 12,
    ENT_KEY_ENTITY = 13,
    ENT_KEY_CLASSNAME = 14,
    ENT_KEY_HEALTH = 15,
    ENT_KEY_BBOX_MIN_EXTENT = 16,
    ENT_KEY_BBOX_MAX_EXTENT = 17,
    ENT_KEY_PHYSICS_TYPE = 18,
    ENT_KEY_DESIGNER_COMMENT = 19,
    ENT_KEY_SKINFILE = 20,
    ENT_KEY_SKIN = 21,
    ENT_KEY_BBOX_MIN_SHOT = 22,
    ENT_KEY_BBOX_MAX_SHOT = 23,
    ENT_KEY_DEFY_GRAVITY = 24,
    ENT_KEY_EXPLOSION_HEALTH = 25,
    ENT_KEY_USE_EXPLOSION_HEALTH = 26,
    ENT_KEY_NOTHING_COLLIDES = 27,
    ENT_KEY_LOADMODEL = 28,
    ENT_KEY_NAME = 29,
    ENT_KEY_MODELFILE = 30,
    ENT_KEY_EVENT = 31,
    ENT_KEY_HOOK = 32,
    HOOK_KEY_COMMENT = 19,
    HOOK_KEY_EXECUTION_CONDITION = 57,
};

// Hook type ids.
enum {
    HOOK_PLAY_ANIMATION = 33,
    HOOK_ROTATE = 34,
    HOOK_ADD_JOINT = 35,
    HOOK_PLAY_EFFECT = 36,
    HOOK_JUMP = 37,
    HOOK_RUN_SCRIPT = 38,
    HOOK_PLAY_SOUND = 39,
    HOOK_TOGGLE_SURFACE = 40,
    HOOK_WAS_SURFACE_HIT = 41,
    HOOK_SURFACE_DAMAGE = 42,
    HOOK_ENABLE_STANDARD_PAIN_FX = 43,
    HOOK_DISABLE_STANDARD_PAIN_FX = 44,
    HOOK_DEACTIVATE = 45,
    HOOK_ACTIVATE = 46,
    HOOK_TOGGLE_BULLET_INVULNERABILITY = 47,
    HOOK_TOGGLE_TOTAL_INVULNERABILITY = 48,
    HOOK_TIMER = 49,
    HOOK_RANDOM = 50,
    HOOK_RUN_MAX_TIMES = 51,
    HOOK_REMOVE_ENTITY = 52,
    HOOK_HEALTH_CHECK = 53,
    HOOK_KILL_ENTITY = 54,
    HOOK_FIRST_TYPE = HOOK_PLAY_ANIMATION,
    HOOK_LAST_TYPE = HOOK_KILL_ENTITY,
};

// Event ids (slot order).
enum {
    EVENT_BLOCKED = 91,
    EVENT_DIE = 92,
    EVENT_INIT = 93,
    EVENT_PAIN = 94,
    EVENT_PLUSE = 95,
    EVENT_REACHED = 96,
    EVENT_THINK = 97,
    EVENT_TOUCH = 98,
    EVENT_USE = 99,
};

// Enumeration values.
enum {
    HOOKEXEC_ALWAYS = 100,
    HOOKEXEC_PARENT_FAILS = 101,
    HOOKEXEC_PARENT_SUCCEEDS = 102,
    HOOKROTATE_ONCE = 103,
    HOOKROTATE_CONSTANT = 104,
    HOOKROTATE_SLOWTOASTOP = 105,
    HOOKROTATE_SPINUPFROMSTOP = 106,
    HOOK_LESSTHAN = 107,
    HOOK_LESSTHANEQUAL = 108,
    HOOK_EQUAL = 109,
    HOOK_GREATERTHANEQUAL = 110,
    HOOK_GREATERTHAN = 111,
    HOOKSURF_TOGGLE = 112,
    HOOKSURF_ON = 113,
    HOOKSURF_OFF = 114,
    HOOKSURF_OFFNODESCENDANTS = 115,
    POSITIVE_X = 128,
    NEGATIVE_X = 129,
    POSITIVE_Y = 130,
    NEGATIVE_Y = 131,
    POSITIVE_Z = 132,
    NEGATIVE_Z = 133,
    PHYSICS_TYPE_NONE = 134,
    PHYSICS_TYPE_OBJECT = 135,
    PHYSICS_TYPE_MOVER = 136,
    PHYSICS_TYPE_NPC = 137,
    PHYSICS_TYPE_OLD_Q3A = 138,
};

// Model vocabulary.
extern const KeywordEntry g_EventNameTable[];
extern const KeywordEntry g_ExecConditionTable[];
extern const KeywordEntry g_RotationTypeTable[];
extern const KeywordEntry g_HealthCompareTable[];
extern const KeywordEntry g_SurfaceStateTable[];
extern const KeywordEntry g_AxisTable[];
extern const KeywordEntry g_PhysicsTypeTable[];

// Hook type names, ids 33 to 54.
extern const KeywordEntry g_HookTypeNameTable[];

// Structural tables of the file.
extern const KeywordEntry g_EntSymbolTable[];
extern const KeywordEntry g_EntTopLevelTable[];
extern const KeywordEntry g_EntHeaderKeyTable[];
extern const KeywordEntry g_EntEntityKeyTable[];
extern const KeywordEntry g_EntLoadModelKeyTable[];
extern const KeywordEntry g_EntEventKeyTable[];
extern const KeywordEntry g_EntHookHeadKeyTable[];

// The nine event slots.
constexpr int kEventSlotCount = 9;
int EventSlotId(int slot);   // slot 0..8 -> 91..99
int EventSlotForId(int id);  // 91..99 -> 0..8, else -1
const char* EventSlotName(int slot);

// Lookups: first entry with the id (null at the end), first entry whose
// name equals the given one ignoring ASCII case (-1 when none).
const char* KeywordNameById(const KeywordEntry* table, int id);
int KeywordIdByName(const KeywordEntry* table, const char* name);

// Game data folder helpers.
const char* GetGameFolderName();
std::string StripToGameFolder(const char* path);
std::string MakeGamePath(const char* file);
