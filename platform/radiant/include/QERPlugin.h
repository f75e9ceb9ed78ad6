// The Q3Radiant plug-in interface: the exports a plug-in offers, the function
// table the host fills, the interface tables a plug-in requests and the
// texture record the host hands out. Portable: the host's own tests and the
// plug-in's bridge tests build it natively.
//
// The tables are blocks of pointer slots: the entry at byte offset N of the
// 32-bit layout lives in slot N / 4, and the size stamped into a table is
// its real size. The texture record is a fixed record and keeps its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef _WIN32
#define QER_STDCALL __stdcall
#else
#define QER_STDCALL
#endif

struct QERGuid {
    uint32_t m_data1;
    uint16_t m_data2;
    uint16_t m_data3;
    uint8_t m_data4[8];
};

inline bool operator==(const QERGuid& a, const QERGuid& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// {0F237620-854B-11D3-8EF3-A2DFBD53251B}
constexpr QERGuid kQERQglTableId{0x0F237620, 0x854B, 0x11D3, {0x8E, 0xF3, 0xA2, 0xDF, 0xBD, 0x53, 0x25, 0x1B}};
// {5416A2A0-8633-11D3-8EF3-88B61F3A3B12}
constexpr QERGuid kQERSelectedFaceTableId{0x5416A2A0, 0x8633, 0x11D3, {0x8E, 0xF3, 0x88, 0xB6, 0x1F, 0x3A, 0x3B, 0x12}};
// {41FD005C-D36B-11D3-A3E9-0004AC96D4C3}
constexpr QERGuid kQERMessagingTableId{0x41FD005C, 0xD36B, 0x11D3, {0xA3, 0xE9, 0x00, 0x04, 0xAC, 0x96, 0xD4, 0xC3}};
// {D42F798A-DF57-11D3-A3EE-0004AC96D4C3}
constexpr QERGuid kQERShadersTableId{0xD42F798A, 0xDF57, 0x11D3, {0xA3, 0xEE, 0x00, 0x04, 0xAC, 0x96, 0xD4, 0xC3}};

// The host's texture record.
struct qtexture_t {
    char name[64];
    int flags;
    int width;
    int height;
    int contents;
    int surfaceFlags;
    int value;
    int texture_number;    // GL texture number in the host's context
    char shadername[128];  // script path, may use forward slashes
};
static_assert(offsetof(qtexture_t, width) == 68);
static_assert(offsetof(qtexture_t, height) == 72);
static_assert(offsetof(qtexture_t, texture_number) == 88);
static_assert(offsetof(qtexture_t, shadername) == 92);

// What the host calls on a listener, in slot order.
class IHostListener {
  public:
    virtual void IncRef() = 0;
    virtual void DecRef() = 0;
    virtual void OnMessage(unsigned int message) = 0;

  protected:
    ~IHostListener() = default;
};

// One slot of a table: a pointer, or the version and size words at its head.
union QERSlot {
    void* m_pointer;
    float m_float;
    int m_int;
};

template <int Bytes32>
struct QERTable {
    static constexpr int kSlots = Bytes32 / 4;
    QERSlot m_slots[kSlots];

    // The entry at the 32-bit byte offset.
    template <typename Fn>
    Fn Entry(int offset) const {
        return reinterpret_cast<Fn>(m_slots[offset / 4].m_pointer);
    }
    template <typename Fn>
    void SetEntry(int offset, Fn fn) {
        m_slots[offset / 4].m_pointer = reinterpret_cast<void*>(fn);
    }
    int Size() const { return m_slots[0].m_int; }
};

constexpr float kQERVersion = 1.7f;

using QERFuncTable = QERTable<288>;
using QERQglTable = QERTable<216>;
using QERSelectedFaceTable = QERTable<28>;
using QERMessagingTable = QERTable<24>;
using QERShadersTable = QERTable<8>;

// Function table entries by offset.
enum : int {
    kQERPrintOffset = 76,
    kQERGetCurrentTextureOffset = 132,
    kQERRequestInterfaceOffset = 220,
    kQERLoadFileOffset = 228,
    kQERHasShaderOffset = 240,
    kQERFreeFileOffset = 248,
};
using PFN_QERPrint = void (*)(const char* text);
using PFN_QERGetCurrentTexture = const char* (*)();
using PFN_QERRequestInterface = int (*)(const QERGuid* id, void* table);
using PFN_QERLoadFile = int (*)(const char* path, void** buffer);
using PFN_QERHasShader = int (*)(const char* textureName);
using PFN_QERFreeFile = void (*)(void* buffer);

// Selected face table, shaders table and messaging table entries.
constexpr int kQERTextureForNameOffset = 20;
using PFN_QERTextureForName = qtexture_t* (*)(const char* name);
constexpr int kQERTryTextureForNameOffset = 4;
using PFN_QERTryTextureForName = qtexture_t* (*)(const char* name);
constexpr int kQERHookListenerOffset = 16;
using PFN_QERHookListener = void (*)(IHostListener* listener, int message);
constexpr int kQERSelectionChangedMessage = 2;

// GL entries by offset.
enum : int {
    kQglAlphaFunc = 4,
    kQglBegin = 8,
    kQglBindTexture = 12,
    kQglBlendFunc = 16,
    kQglClear = 24,
    kQglClearColor = 28,
    kQglColor3f = 40,
    kQglCullFace = 48,
    kQglDisable = 56,
    kQglEnable = 60,
    kQglEnd = 64,
    kQglLoadIdentity = 80,
    kQglMatrixMode = 84,
    kQglPolygonMode = 104,
    kQglPopMatrix = 108,
    kQglPushMatrix = 112,
    kQglRotatef = 120,
    kQglScalef = 124,
    kQglTexCoord2f = 128,
    kQglTexEnvf = 132,
    kQglTexGenf = 136,
    kQglTexParameterf = 140,
    kQglTranslatef = 148,
    kQglVertex3f = 156,
    kQglViewport = 160,
    kQglAfterSwap = 164,
    kQglChoosePixelFormat = 168,
    kQwglCreateContext = 172,
    kQwglDeleteContext = 176,
    kQwglMakeCurrent = 180,
    kQwglShareLists = 184,
    kQwglSwapBuffers = 188,
    kQwglGetCurrentContext = 196,
    kQgluPerspective = 200,
};

// The plug-in's exports.
using PFN_QERPlug_Init = const char*(QER_STDCALL*)(void* module, void* mainWindow);
using PFN_QERPlug_GetName = const char* (*)();
using PFN_QERPlug_GetCommandList = const char* (*)();
using PFN_QERPlug_GetFuncTable = QERFuncTable* (*)();
using PFN_QERPlug_Dispatch = void(QER_STDCALL*)(const char* command, float* vMin, float* vMax, int singleBrush);

// Stamps a table with its real size before a request.
template <typename Table>
void PresetSize(Table& table) {
    std::memset(&table, 0, sizeof table);
    table.m_slots[0].m_int = static_cast<int>(sizeof table);
}
