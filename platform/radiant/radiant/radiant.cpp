// The Q3Radiant stand-in: loads plug-in DLLs, builds their Plugins menu,
// fills their function tables and answers their interface requests, shows a
// texture browser over the game folder and a console.
//
// radiant.exe [--game DIR] [--plugin DLL]... [--select TEXTURE]
//             [--dispatch COMMAND]... [--wait MS]... [--refuse TABLE] [--refuse-once TABLE]
//             [--log FILE] [--quit] [--mirror] [--fail-share]
#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "GameFolder.h"
#include "QERPlugin.h"
#include "StringFormat.h"
#include "radiant/resource.h"

namespace {

// One loaded DLL. It enters g_host.plugins only once its exports are found and its table size is
// right, so code that walks that list may call dispatch without a null check. The module handle
// stays open until WinMain unloads it after the message loop.
struct Plugin {
    HMODULE module = nullptr;
    std::string name;
    // Points at the table the DLL itself returned. The host writes its entries into it and does
    // not free it.
    QERFuncTable* table = nullptr;
    PFN_QERPlug_Dispatch dispatch = nullptr;
    // In the order of the DLL's list, separators ("-") included, so an index here is not a menu
    // id.
    std::vector<std::string> commands;
};

// What the command line asked for. ParseOptions fills it once at startup, and afterwards only
// refuseOnce changes, when its one refusal has been used up.
struct Options {
    std::string game;
    std::vector<std::string> plugins;
    // --select and --dispatch in command-line order: ('s' or 'd', argument).
    std::vector<std::pair<char, std::string>> actions;
    // Compared whole and case-sensitively with the strings of TableName, for example
    // "_QERQglTable".
    std::string refuse;
    std::string refuseOnce;  // refused at its first request only
    std::string log;
    bool quit = false;
    bool mirror = false;
    bool failShare = false;  // the GL table's share-lists entry fails
};

// Posted by WinMain to the main window, so that the command-line actions run inside the message
// loop, with the window already shown and the plug-ins loaded.
const UINT kStart = WM_APP + 1;

// The one host of this process.
struct Host {
    Options options;
    GameFolder game;
    std::deque<qtexture_t> records;  // stable addresses for the plug-ins
    // The first element of records, set by LoadTextures. EntryTextureForName hands it out for
    // names it cannot find.
    qtexture_t* defaultRecord = nullptr;
    std::vector<Plugin> plugins;
    std::vector<std::pair<int, std::string>> menuCommands;  // (plugin, command) by id - ID_PLUGIN_FIRST
    // Borrowed pointers to plug-in objects, called in registration order by SelectTexture. WinMain
    // empties the list before it unloads the DLLs.
    std::vector<IHostListener*> listeners;
    // Name of the last texture selected. EntryCurrentTexture gives out a pointer into this string,
    // so that pointer holds only until the next selection assigns it.
    std::string current;
    HWND main = nullptr, textures = nullptr, console = nullptr, glView = nullptr;
    HDC glDc = nullptr;
    // Stays null when no window could get a context. MakeHostCurrent then does nothing and texture
    // records get number 0, while the rest of the program still runs.
    HGLRC glContext = nullptr;
    FILE* log = nullptr;
    // This and lastSwapDc remember the previous swap, so that EntrySwapBuffers logs a picture only
    // when it or its pane differs.
    unsigned lastChecksum = 0;
    HDC lastSwapDc = nullptr;
    bool mirrorPanes = false;
    LRESULT swaps = 0;
};
Host g_host;

// Flushes after each write, so a test reading the file while the program runs sees complete text,
// and a crash loses nothing already logged. Without --log it does nothing.
void Log(const std::string& text) {
    if (g_host.log) {
        std::fputs(text.c_str(), g_host.log);
        std::fflush(g_host.log);
    }
}

// Console text arrives with CR LF; the log keeps plain line feeds.
void ConsoleText(const char* text) {
    // Dropping every CR gives one form for both uses: "a\r\n" and "a\n" both become "a\n" for the
    // log, and the edit control gets its own line ends below.
    std::string plain;
    for (const char* p = text; *p; ++p)
        if (*p != '\r') plain += *p;
    Log(plain);
    // The log is written before this test, so messages printed before the console window exists
    // still reach the file.
    if (!g_host.console) return;
    // A multiline edit control breaks lines only at CR LF, so each line feed gets its CR back.
    std::string shown;
    for (char c : plain) {
        if (c == '\n') shown += '\r';
        shown += c;
    }
    // An empty selection at the end of the text turns EM_REPLACESEL into an append. Without it the
    // text would land at the caret or replace what the user had selected.
    int end = GetWindowTextLengthA(g_host.console);
    SendMessageA(g_host.console, EM_SETSEL, end, end);
    SendMessageA(g_host.console, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(shown.c_str()));
}

void HostPrint(const std::string& text) {
    ConsoleText(text.c_str());
}

// GL calls go to whatever context is current on the thread, and plug-ins may switch it. The host
// therefore calls this before and after handing control to them, and a texture upload later lands
// in its own context.
void MakeHostCurrent() {
    if (g_host.glContext) wglMakeCurrent(g_host.glDc, g_host.glContext);
}

// ---- the entries plug-ins call -------------------------------------------

void EntryPrint(const char* text) {
    if (text) ConsoleText(text);
}
const char* EntryCurrentTexture() {
    return g_host.current.c_str();
}
// Returns the file's length and hands over a heap copy, or -1 with *buffer null when the file
// cannot be read. The plug-in owns the copy until it passes it to EntryFreeFile.
int EntryLoadFile(const char* path, void** buffer) {
    *buffer = nullptr;
    std::string text;
    if (!path || !g_host.game.ReadFile(path, text)) {
        HostPrint(base::Format("radiant: cannot load %s\n", path ? path : "(null)"));
        return -1;
    }
    // One byte more than the file, for a closing zero that the returned length leaves out: a
    // 5-byte file takes 6 bytes and returns 5. A text parser can so run to the terminator.
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    *buffer = copy;
    return static_cast<int>(text.size());
}
// Must stay the counterpart of the new char[] in EntryLoadFile: both run in the host, so the
// memory returns to the heap it came from, whatever runtime the plug-in uses. Null is allowed, as
// delete[] ignores it.
void EntryFreeFile(void* buffer) {
    delete[] static_cast<char*>(buffer);
}

// A linear search that ignores case and returns the first match. The default texture is the first
// record, so it wins if a later one has the same name. The pointer stays good as records are only
// appended to a deque.
qtexture_t* RecordFor(const std::string& name) {
    for (qtexture_t& record : g_host.records)
        if (_stricmp(record.name, name.c_str()) == 0) return &record;
    return nullptr;
}
// Answers 1 only for a known texture whose record has a script path. Unknown names and null give
// 0, and the default record is not used as a fallback here.
int EntryHasShader(const char* name) {
    qtexture_t* record = name ? RecordFor(name) : nullptr;
    return record && record->shadername[0] ? 1 : 0;
}
// Falls back to the default record for unknown or null names, unlike EntryTryTextureForName, which
// answers null so that the caller can tell a missing texture from a real one.
qtexture_t* EntryTextureForName(const char* name) {
    qtexture_t* record = name ? RecordFor(name) : nullptr;
    return record ? record : g_host.defaultRecord;
}
qtexture_t* EntryTryTextureForName(const char* name) {
    return name ? RecordFor(name) : nullptr;
}
// Accepts only the selection message and ignores other requests without a log line. A listener
// that registers twice is stored twice and is then told twice of each selection.
void EntryHookListener(IHostListener* listener, int message) {
    if (!listener || message != kQERSelectionChangedMessage) return;
    g_host.listeners.push_back(listener);
    Log(base::Format("radiant: listener %d registered for message %d\n", static_cast<int>(g_host.listeners.size()),
                     message));
}

BOOL SetupPixelFormat(HDC dc) {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    // Double buffering matters beyond smooth drawing: ReadBack takes the picture from the back
    // buffer.
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 24;
    int format = ChoosePixelFormat(dc, &pfd);
    // ChoosePixelFormat answers 0 when nothing fits, and SetPixelFormat is then not tried. A
    // window needs its format set before wglCreateContext can work on its DC.
    return format && SetPixelFormat(dc, format, &pfd);
}
int EntrySetupPixelFormat(HDC dc, int) {
    return SetupPixelFormat(dc);
}
// Does nothing, but gives the kQglAfterSwap slot a function that can be called.
void EntryAfterSwap() {}

// Stands in the table in place of wglShareLists, so that --fail-share can make a plug-in take its
// failure path although GL itself would succeed.
BOOL WINAPI EntryShareLists(HGLRC host, HGLRC context) {
    if (g_host.options.failShare) {
        Log("radiant: refused to share lists\n");
        return FALSE;
    }
    return wglShareLists(host, context);
}

// What the current context drew into its viewport, read from the back buffer.
struct Picture {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<unsigned char> bgra;  // bottom row first
};

// Needs the plug-in's context to be current and must run before the swap, as the back buffer's
// content is undefined afterwards. Returns false for an empty viewport, leaving bgra empty.
bool ReadBack(Picture& picture) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    picture.x = viewport[0];
    picture.y = viewport[1];
    picture.width = viewport[2];
    picture.height = viewport[3];
    if (picture.width <= 0 || picture.height <= 0) return false;
    // Four bytes a pixel with no padding between rows: a 100 x 50 viewport takes 20000 bytes. The
    // cast comes first so that the product is computed in size_t.
    picture.bgra.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // BGRA with the bottom row first is also the layout of a 32-bit bottom-up DIB, so MirrorProc
    // can paint these bytes without converting them.
    glReadPixels(picture.x, picture.y, picture.width, picture.height, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                 picture.bgra.data());
    return true;
}

// Mirrors of the GL panes. Wine draws a GL child window into an offscreen X
// window; on a virtual display neither its copy nor GDI drawing over the pane
// reaches the screen (the top-level window's surface leaves GL children
// out), so a capture shows the panes black. With mirroring on, every pane's
// last picture is also shown by GDI in a plain popup over the pane.
struct Mirror {
    HWND pane = nullptr;
    HWND window = nullptr;
    Picture picture;
};
std::vector<Mirror> g_mirrors;

LRESULT CALLBACK MirrorProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Lets mouse input fall through to the pane below, so a plug-in behaves the same with
    // mirroring on.
    if (msg == WM_NCHITTEST) return HTTRANSPARENT;
    // Claims the background is done, so the popup does not flash between two pictures.
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        for (const Mirror& mirror : g_mirrors) {
            // Finds the entry of the window being painted. A popup without a picture draws
            // nothing, yet BeginPaint and EndPaint still run, which clears the update region and
            // stops further WM_PAINT messages.
            if (mirror.window != wnd || mirror.picture.bgra.empty()) continue;
            const Picture& picture = mirror.picture;
            RECT client{};
            GetClientRect(wnd, &client);
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof info.bmiHeader;
            info.bmiHeader.biWidth = picture.width;
            info.bmiHeader.biHeight = picture.height;  // bottom-up, as GL reads
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            // GL measures the viewport from the bottom of the pane, GDI from the top. With a
            // client height of 100 and a viewport at y 10 with height 80, the picture's top goes
            // to 100 - (10 + 80) = 10.
            SetDIBitsToDevice(dc, picture.x, client.bottom - (picture.y + picture.height), picture.width,
                              picture.height, 0, 0, 0, picture.height, picture.bgra.data(), &info, DIB_RGB_COLORS);
        }
        EndPaint(wnd, &ps);
        return 0;
    }
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

// Takes the picture by value so that the caller can move it in rather than copy the pixels. Called
// from EntrySwapBuffers while mirroring is on.
void ShowMirror(HDC dc, Picture picture) {
    HWND pane = WindowFromDC(dc);
    if (!pane) return;
    // Drops pairs in which either window is gone. This comes before the lookup, so a handle found
    // below belongs to a window that still exists.
    g_mirrors.erase(std::remove_if(g_mirrors.begin(), g_mirrors.end(),
                                   [](const Mirror& m) { return !IsWindow(m.pane) || !IsWindow(m.window); }),
                    g_mirrors.end());
    auto found = std::find_if(g_mirrors.begin(), g_mirrors.end(), [&](const Mirror& m) { return m.pane == pane; });
    if (found == g_mirrors.end()) {
        Mirror mirror;
        mirror.pane = pane;
        // Owned by the pane's top-level window, so Windows keeps the popup above it and destroys
        // it along with it. Created hidden at 1 x 1, it gets its real place and size further down.
        // The styles keep it from taking focus.
        mirror.window = CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, "RadiantMirror", "",
                                        WS_POPUP | WS_DISABLED, 0, 0, 1, 1, GetAncestor(pane, GA_ROOT), nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
        if (!mirror.window) return;
        g_mirrors.push_back(std::move(mirror));
        // push_back may move the vector's storage, so the iterator has to be fetched again.
        found = g_mirrors.end() - 1;
    }
    RECT client{};
    GetClientRect(pane, &client);
    POINT origin{0, 0};
    ClientToScreen(pane, &origin);
    const bool shown = IsWindowVisible(pane) && !IsIconic(GetAncestor(pane, GA_ROOT));
    // The picture must be stored before UpdateWindow, which sends WM_PAINT at once, and MirrorProc
    // then reads it from g_mirrors.
    found->picture = std::move(picture);
    // Runs at each swap, so the popup follows a pane that was moved, resized, hidden or minimised
    // as soon as it draws again.
    SetWindowPos(found->window, nullptr, origin.x, origin.y, client.right, client.bottom,
                 SWP_NOACTIVATE | SWP_NOZORDER | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    InvalidateRect(found->window, nullptr, FALSE);
    UpdateWindow(found->window);
}

// Turning mirroring on only sets the flag; each popup appears at its pane's next swap. Turning it
// off destroys the popups at once.
void ShowMirrors(bool on) {
    g_host.mirrorPanes = on;
    if (on) return;
    for (const Mirror& mirror : g_mirrors)
        if (IsWindow(mirror.window)) DestroyWindow(mirror.window);
    g_mirrors.clear();
}

// The swap of the plug-ins' panes: reads back what a pane drew before it is
// shown, so tests need no screenshots.
BOOL EntrySwapBuffers(HDC dc) {
    // Counted before the read-back, so swaps with an empty viewport count too. RADIANT_SWAP_COUNT
    // answers this number.
    ++g_host.swaps;
    Picture picture;
    if (ReadBack(picture)) {
        // An FNV-1a hash over all bytes. Equal pictures give equal values, so tests can compare
        // drawings through the log alone.
        unsigned checksum = 2166136261u;
        for (unsigned char b : picture.bgra) checksum = (checksum ^ b) * 16777619u;
        const int width = picture.width, height = picture.height;
        // Byte offset of the centre pixel. For 4 x 2 pixels it is (1 * 4 + 2) * 4 = 24: row 1,
        // column 2. The bytes lie as blue, green, red, and the log prints them as 2, 1, 0, that is
        // as red, green, blue.
        const unsigned char* centre = &picture.bgra[((height / 2) * static_cast<size_t>(width) + width / 2) * 4];
        // A pane that redraws the same picture adds no lines. Two panes that swap in turn do, as
        // the DC then differs each time.
        if (checksum != g_host.lastChecksum || dc != g_host.lastSwapDc)
            Log(base::Format("swap %dx%d checksum %08x centre %d %d %d pane %lx\n", width, height, checksum, centre[2],
                             centre[1], centre[0],
                             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(WindowFromDC(dc)))));
        g_host.lastChecksum = checksum;
        g_host.lastSwapDc = dc;
        // Comes last among the uses of picture, since the move empties it.
        if (g_host.mirrorPanes) ShowMirror(dc, std::move(picture));
    }
    return SwapBuffers(dc);
}

// Puts GL functions straight into the table, except where the host has to step in: pixel format,
// list sharing, the swap and the after-swap call go to its own entries.
template <typename Table>
void FillQgl(Table& t) {
    t.SetEntry(kQglAlphaFunc, &glAlphaFunc);
    t.SetEntry(kQglBegin, &glBegin);
    t.SetEntry(kQglBindTexture, &glBindTexture);
    t.SetEntry(kQglBlendFunc, &glBlendFunc);
    t.SetEntry(kQglClear, &glClear);
    t.SetEntry(kQglClearColor, &glClearColor);
    t.SetEntry(kQglColor3f, &glColor3f);
    t.SetEntry(kQglCullFace, &glCullFace);
    t.SetEntry(kQglDisable, &glDisable);
    t.SetEntry(kQglEnable, &glEnable);
    t.SetEntry(kQglEnd, &glEnd);
    t.SetEntry(kQglLoadIdentity, &glLoadIdentity);
    t.SetEntry(kQglMatrixMode, &glMatrixMode);
    t.SetEntry(kQglPolygonMode, &glPolygonMode);
    t.SetEntry(kQglPopMatrix, &glPopMatrix);
    t.SetEntry(kQglPushMatrix, &glPushMatrix);
    t.SetEntry(kQglRotatef, &glRotatef);
    t.SetEntry(kQglScalef, &glScalef);
    t.SetEntry(kQglTexCoord2f, &glTexCoord2f);
    t.SetEntry(kQglTexEnvf, &glTexEnvf);
    t.SetEntry(kQglTexGenf, &glTexGenf);
    t.SetEntry(kQglTexParameterf, &glTexParameterf);
    t.SetEntry(kQglTranslatef, &glTranslatef);
    t.SetEntry(kQglVertex3f, &glVertex3f);
    t.SetEntry(kQglViewport, &glViewport);
    t.SetEntry(kQglAfterSwap, &EntryAfterSwap);
    t.SetEntry(kQglChoosePixelFormat, &EntrySetupPixelFormat);
    t.SetEntry(kQwglCreateContext, &wglCreateContext);
    t.SetEntry(kQwglDeleteContext, &wglDeleteContext);
    t.SetEntry(kQwglMakeCurrent, &wglMakeCurrent);
    t.SetEntry(kQwglShareLists, &EntryShareLists);
    t.SetEntry(kQwglSwapBuffers, &EntrySwapBuffers);
    t.SetEntry(kQwglGetCurrentContext, &wglGetCurrentContext);
    t.SetEntry(kQgluPerspective, &gluPerspective);
}

// Serves both as the check for known interfaces and as the source of the names used by the log and
// the refuse options. Null means the host does not offer the table.
const char* TableName(const QERGuid& id) {
    if (id == kQERQglTableId) return "_QERQglTable";
    if (id == kQERSelectedFaceTableId) return "_QERSelectedFaceTable";
    if (id == kQERMessagingTableId) return "_QERMessagingTable";
    if (id == kQERShadersTableId) return "_QERShadersTable";
    return nullptr;
}

// Trusts the size the plug-in wrote into its block only if it covers the whole table. A smaller
// block gives null, and the request fails before SetEntry could write past its end.
template <typename Table>
Table* Sized(void* block) {
    auto* table = static_cast<Table*>(block);
    return table->Size() >= static_cast<int>(sizeof(Table)) ? table : nullptr;
}

// Called by plug-ins through their function table, possibly already from QERPlug_Dispatch or a
// listener. Returns 1 with the block filled, or 0 with it untouched. An unknown id or a block that
// is too small is turned down without a log line.
int EntryRequestInterface(const QERGuid* id, void* block) {
    const char* name = id && block ? TableName(*id) : nullptr;
    if (!name) return 0;
    if (g_host.options.refuse == name || g_host.options.refuseOnce == name) {
        // Cleared at its first use, so a plug-in that asks again for the same table is granted it.
        // This lets a test check that a retry works.
        if (g_host.options.refuseOnce == name) g_host.options.refuseOnce.clear();
        Log(base::Format("radiant: refused %s\n", name));
        return 0;
    }
    if (*id == kQERQglTableId) {
        auto* t = Sized<QERQglTable>(block);
        if (!t) return 0;
        FillQgl(*t);
    } else if (*id == kQERSelectedFaceTableId) {
        auto* t = Sized<QERSelectedFaceTable>(block);
        if (!t) return 0;
        t->SetEntry(kQERTextureForNameOffset, &EntryTextureForName);
    } else if (*id == kQERMessagingTableId) {
        auto* t = Sized<QERMessagingTable>(block);
        if (!t) return 0;
        t->SetEntry(kQERHookListenerOffset, &EntryHookListener);
    } else {
        auto* t = Sized<QERShadersTable>(block);
        if (!t) return 0;
        t->SetEntry(kQERTryTextureForNameOffset, &EntryTryTextureForName);
    }
    Log(base::Format("radiant: granted %s\n", name));
    return 1;
}

// ---- plug-ins and menu ---------------------------------------------------

template <typename F>
F Export(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loads one DLL and connects it in both directions. A failure prints a message and skips this
// plug-in, and the caller goes on with the next. The main window must exist, as its handle goes to
// QERPlug_Init.
void LoadPlugin(const std::string& path) {
    Plugin plugin;
    plugin.module = LoadLibraryA(path.c_str());
    if (!plugin.module) {
        HostPrint(base::Format("radiant: cannot load plug-in %s (error %lu)\n", path.c_str(), GetLastError()));
        return;
    }
    auto init = Export<PFN_QERPlug_Init>(plugin.module, "QERPlug_Init");
    auto getName = Export<PFN_QERPlug_GetName>(plugin.module, "QERPlug_GetName");
    auto getCommands = Export<PFN_QERPlug_GetCommandList>(plugin.module, "QERPlug_GetCommandList");
    auto getTable = Export<PFN_QERPlug_GetFuncTable>(plugin.module, "QERPlug_GetFuncTable");
    plugin.dispatch = Export<PFN_QERPlug_Dispatch>(plugin.module, "QERPlug_Dispatch");
    if (!init || !getName || !getCommands || !getTable || !plugin.dispatch) {
        HostPrint(base::Format("radiant: %s is no Q3Radiant plug-in\n", path.c_str()));
        FreeLibrary(plugin.module);
        return;
    }
    // The plug-in's start code runs with the host's context current, in case it looks at GL
    // already there.
    MakeHostCurrent();
    const char* title = init(plugin.module, g_host.main);
    plugin.name = getName();
    std::string list = getCommands();
    plugin.table = getTable();
    // The slot holds the table's size as the plug-in was built. If it differs from the host's, the
    // entry offsets would not match, so nothing is written and the DLL is unloaded.
    if (!plugin.table || plugin.table->m_slots[1].m_int != static_cast<int>(sizeof(QERFuncTable))) {
        HostPrint(base::Format("radiant: %s has a function table of the wrong size\n", plugin.name.c_str()));
        FreeLibrary(plugin.module);
        return;
    }
    QERFuncTable& table = *plugin.table;
    table.SetEntry(kQERPrintOffset, &EntryPrint);
    table.SetEntry(kQERGetCurrentTextureOffset, &EntryCurrentTexture);
    table.SetEntry(kQERRequestInterfaceOffset, &EntryRequestInterface);
    table.SetEntry(kQERLoadFileOffset, &EntryLoadFile);
    table.SetEntry(kQERHasShaderOffset, &EntryHasShader);
    table.SetEntry(kQERFreeFileOffset, &EntryFreeFile);
    // Splits at semicolons. For "A;-" the first pass takes "A" and sets start to 2, the second
    // takes "-" and sets it to 4, which is past the length 3 and ends the loop.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        plugin.commands.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    HostPrint(base::Format("radiant: loaded %s: %s\n", plugin.name.c_str(), title ? title : ""));
    g_host.plugins.push_back(std::move(plugin));
}

// Runs once, after all plug-ins are loaded, since it gives out the command ids by filling
// menuCommands.
void BuildMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, ID_FILE_EXIT, "E&xit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    HMENU plugins = CreatePopupMenu();
    for (size_t p = 0; p < g_host.plugins.size(); ++p) {
        HMENU sub = CreatePopupMenu();
        for (const std::string& command : g_host.plugins[p].commands) {
            if (command == "-") {
                AppendMenuA(sub, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            // The id is the command's place in menuCommands plus ID_PLUGIN_FIRST. Separators take
            // none: if the first plug-in lists "A", "-" and "B", A gets 3000 and B 3001. The id
            // must be computed before the entry is added.
            UINT id = ID_PLUGIN_FIRST + static_cast<UINT>(g_host.menuCommands.size());
            g_host.menuCommands.emplace_back(static_cast<int>(p), command);
            AppendMenuA(sub, MF_STRING, id, command.c_str());
        }
        AppendMenuA(plugins, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), g_host.plugins[p].name.c_str());
    }
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(plugins), "&Plugins");
    SetMenu(g_host.main, bar);
}

// Both ways to run a command, menu and --dispatch, end here. The box passed to the plug-in is all
// zeros, as this host has no brushes to select.
void Dispatch(int plugin, const std::string& command) {
    float vMin[3] = {}, vMax[3] = {};
    MakeHostCurrent();
    g_host.plugins[plugin].dispatch(command.c_str(), vMin, vMax, 0);
    // The plug-in may have left its own context current or none at all.
    MakeHostCurrent();
}

// Looks through all plug-ins in load order and runs the first command with exactly this name. If
// two plug-ins share a name, the later one can be reached only through its menu.
bool DispatchByName(const std::string& command) {
    for (const auto& [plugin, name] : g_host.menuCommands)
        if (name == command) {
            Dispatch(plugin, command);
            return true;
        }
    HostPrint(base::Format("radiant: no plug-in command %s\n", command.c_str()));
    return false;
}

// ---- textures ------------------------------------------------------------

void FillRecord(qtexture_t& record, const HostTexture& texture) {
    std::memset(&record, 0, sizeof record);
    // snprintf cuts a name that is too long for the fixed field and still ends it with a zero.
    std::snprintf(record.name, sizeof record.name, "%s", texture.name.c_str());
    std::snprintf(record.shadername, sizeof record.shadername, "%s", texture.scriptPath.c_str());
    record.width = texture.width;
    record.height = texture.height;
    GLuint number = 0;
    if (g_host.glContext) {
        glGenTextures(1, &number);
        glBindTexture(GL_TEXTURE_2D, number);
        // Only level 0 is uploaded. GL's default minifying filter expects mipmaps, and without
        // this line the texture would count as incomplete and not be applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.rgba.data());
    }
    record.texture_number = static_cast<int>(number);
}

// Fills the records and the list box, so both the box and, if there is one, the GL context must
// exist first. Problems found in the game folder are printed and do not stop the start.
void LoadTextures() {
    std::vector<std::string> problems;
    g_host.game.Load(g_host.options.game, problems);
    for (const std::string& problem : problems) HostPrint("radiant: " + problem + "\n");
    g_host.records.emplace_back();
    FillRecord(g_host.records.back(), g_host.game.Default());
    // Stays valid while more records follow, because appending to a deque does not move its
    // elements.
    g_host.defaultRecord = &g_host.records.back();
    for (const HostTexture& texture : g_host.game.Textures()) {
        g_host.records.emplace_back();
        FillRecord(g_host.records.back(), texture);
        SendMessageA(g_host.textures, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texture.name.c_str()));
    }
    HostPrint(base::Format("radiant: %d textures in %s\n", static_cast<int>(g_host.game.Textures().size()),
                           g_host.options.game.c_str()));
}

// Common end of a click in the list and of --select. The name is stored before the listeners run,
// as they may ask for it through EntryCurrentTexture.
void SelectTexture(const std::string& name) {
    g_host.current = name;
    Log(base::Format("radiant: selected %s\n", name.c_str()));
    // A listener may register another one while it is being called, which could move the vector's
    // storage. Walking a copy avoids that, and a newcomer hears first of the next selection.
    std::vector<IHostListener*> listeners = g_host.listeners;
    for (IHostListener* listener : listeners) {
        MakeHostCurrent();
        listener->OnMessage(kQERSelectionChangedMessage);
    }
    MakeHostCurrent();
}

bool SelectByName(const std::string& name) {
    // Starting at -1 searches the whole list. The match ignores case, so "Base/Wall" finds
    // "base/wall".
    LRESULT index = SendMessageA(g_host.textures, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(name.c_str()));
    if (index == LB_ERR) {
        HostPrint(base::Format("radiant: no texture %s\n", name.c_str()));
        return false;
    }
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the listeners have to be told by the direct call
    // below.
    SendMessageA(g_host.textures, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    qtexture_t* record = RecordFor(name);
    // Passes on the spelling of the record rather than that of the command line, so plug-ins see
    // the same name as after a click.
    SelectTexture(record ? record->name : name);
    return true;
}

// ---- windows -------------------------------------------------------------

void Layout() {
    RECT r;
    GetClientRect(g_host.main, &r);
    const int consoleHeight = 150, listWidth = 220;
    const int top = r.bottom - consoleHeight;
    MoveWindow(g_host.textures, 0, 0, listWidth, top > 0 ? top : 0, TRUE);
    MoveWindow(g_host.glView, listWidth, 0, r.right - listWidth, top > 0 ? top : 0, TRUE);
    MoveWindow(g_host.console, 0, top, r.right, consoleHeight, TRUE);
}

// The texture view shows no textures yet: an empty dark pane. The host's GL
// context lives on a window of its own that is never shown.
LRESULT CALLBACK ViewProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        HBRUSH brush = CreateSolidBrush(RGB(51, 51, 64));
        FillRect(dc, &ps.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(wnd, &ps);
        return 0;
    }
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcA(wnd, msg, wParam, lParam);
}

// Runs the message loop for a while, as between a user's actions.
void Pump(int milliseconds) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    // The signed difference stays right when the tick count wraps: if end is 5 and the counter
    // stands at 0xFFFFFFF0, the difference is 21, so 21 ms remain.
    while (static_cast<int>(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Taking WM_QUIT here would hide it from WinMain's loop, so it is posted again for
                // that loop to end on.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Gives up the processor between checks, so that waiting hardly adds to the time
        // RADIANT_CPU_TIME reports.
        Sleep(1);
    }
}

// The plug-ins' windows the host owns, by title, for tests.
void LogOwnedWindows() {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND wnd, LPARAM) -> BOOL {
            // Takes only visible windows whose owner is the main window. Mirror popups are owned
            // by it as well when their pane is one of its children.
            if (GetWindow(wnd, GW_OWNER) == g_host.main && IsWindowVisible(wnd)) {
                char title[256] = {};
                GetWindowTextA(wnd, title, sizeof title);
                Log(base::Format("radiant: window \"%s\"\n", title));
                ICONINFO icon{};
                auto handle = reinterpret_cast<HICON>(GetClassLongPtrA(wnd, GCLP_HICON));
                if (handle && GetIconInfo(handle, &icon)) {
                    BITMAP bitmap{};
                    GetObjectA(icon.hbmColor ? icon.hbmColor : icon.hbmMask, sizeof bitmap, &bitmap);
                    // An icon without a colour bitmap keeps two masks stacked in one bitmap, so a
                    // mask of 32 x 64 means an icon of 32 x 32.
                    Log(base::Format("radiant: window \"%s\" has a %dx%d icon\n", title,
                                     static_cast<int>(bitmap.bmWidth),
                                     static_cast<int>(icon.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2)));
                    // GetIconInfo creates both bitmaps for the caller, who has to delete them.
                    if (icon.hbmColor) DeleteObject(icon.hbmColor);
                    if (icon.hbmMask) DeleteObject(icon.hbmMask);
                }
            }
            return TRUE;
        },
        0);
}

LRESULT CALLBACK MainProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SIZE: Layout(); return 0;
    case WM_COMMAND: {
        UINT id = LOWORD(wParam);
        if (id == IDC_TEXTURES && HIWORD(wParam) == LBN_SELCHANGE) {
            LRESULT index = SendMessageA(g_host.textures, LB_GETCURSEL, 0, 0);
            char name[256] = {};
            // The length is tested first because LB_GETTEXT takes no buffer size; up to 254
            // characters and the closing zero fit into name.
            if (index != LB_ERR && SendMessageA(g_host.textures, LB_GETTEXTLEN, index, 0) < 255) {
                SendMessageA(g_host.textures, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name));
                SelectTexture(name);
            }
        } else if (id == ID_FILE_EXIT) {
            DestroyWindow(wnd);
        } else if (id == ID_MIRROR_PANES) {
            ShowMirrors(!g_host.mirrorPanes);
        } else if (id >= ID_PLUGIN_FIRST && id < ID_PLUGIN_FIRST + g_host.menuCommands.size()) {
            const auto& [plugin, command] = g_host.menuCommands[id - ID_PLUGIN_FIRST];
            Dispatch(plugin, command);
        }
        return 0;
    }
    case kStart:
        // Carries out the actions in command-line order. Kind 'w' comes from --wait and pumps
        // messages, so that windows can paint and timers can run before the next action.
        for (const auto& [kind, argument] : g_host.options.actions) {
            if (kind == 's')
                SelectByName(argument);
            else if (kind == 'w')
                Pump(std::atoi(argument.c_str()));
            else
                DispatchByName(argument);
        }
        if (g_host.options.quit) {
            // Has to come before DestroyWindow, which destroys the owned windows too.
            LogOwnedWindows();
            DestroyWindow(wnd);
        }
        return 0;
    case RADIANT_SWAP_COUNT: return g_host.swaps;
    case RADIANT_CPU_TIME: {
        FILETIME created, exited, kernel, user;
        if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
        auto ticks = [](const FILETIME& t) { return static_cast<ULONGLONG>(t.dwHighDateTime) << 32 | t.dwLowDateTime; };
        // FILETIME counts in units of 100 ns, so 10000 of them make a millisecond: 15000000 ticks
        // give 1500. Kernel and user time are added.
        return static_cast<LRESULT>((ticks(kernel) + ticks(user)) / 10000);
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

// Wine shows the Unix root as drive Z:, so "/games/q3" becomes "Z:/games/q3". Other paths pass
// unchanged.
std::string WindowsPath(std::string path) {
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    return path;
}

// Keeps the closing separator, so a file name can be appended directly: "C:\bin\radiant.exe" gives
// "C:\bin\". Without a separator, npos + 1 is 0 and the result is empty.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// Returns false for an unknown argument or a missing value, and WinMain then prints the usage and
// exits with 2. Where a single-valued option is repeated, the last one counts.
bool ParseOptions(int argc, char** argv, Options& options) {
    options.game = WindowsPath(RADIANT_GAME);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it. With none left it returns false, so the
        // option's test fails and the loop runs down to the final return false.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--game" && value(options.game)) continue;
        if (arg == "--select" && value(text)) {
            options.actions.emplace_back('s', text);
            continue;
        }
        if (arg == "--refuse" && value(options.refuse)) continue;
        if (arg == "--refuse-once" && value(options.refuseOnce)) continue;
        if (arg == "--log" && value(options.log)) continue;
        if (arg == "--plugin" && value(text)) {
            options.plugins.push_back(text);
            continue;
        }
        if (arg == "--dispatch" && value(text)) {
            options.actions.emplace_back('d', text);
            continue;
        }
        if (arg == "--wait" && value(text)) {
            options.actions.emplace_back('w', text);
            continue;
        }
        if (arg == "--quit") {
            options.quit = true;
            continue;
        }
        if (arg == "--mirror") {
            options.mirror = true;
            continue;
        }
        if (arg == "--fail-share") {
            options.failShare = true;
            continue;
        }
        return false;
    }
    if (options.plugins.empty()) options.plugins.push_back(ProgramFolder() + "Tolva.dll");
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    Options& options = g_host.options;
    if (!ParseOptions(__argc, __argv, options)) {
        std::fputs(
            "usage: radiant [--game DIR] [--plugin DLL]... [--select TEXTURE] [--dispatch COMMAND]... "
            "[--refuse TABLE] [--refuse-once TABLE] [--log FILE] [--quit] [--mirror] [--fail-share]\n",
            stderr);
        return 2;
    }
    // Binary mode keeps the plain line feeds that ConsoleText produces; text mode would write CR
    // LF on Windows.
    if (!options.log.empty()) g_host.log = std::fopen(options.log.c_str(), "wb");

    WNDCLASSA wc{};
    wc.lpfnWndProc = &MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "RadiantMain";
    RegisterClassA(&wc);
    WNDCLASSA view{};
    // A private DC lasts as long as its window, so the one from GetDC can be kept in g_host.glDc
    // for the whole run.
    view.style = CS_OWNDC;
    view.lpfnWndProc = &ViewProc;
    view.hInstance = instance;
    view.lpszClassName = "RadiantTextureView";
    RegisterClassA(&view);
    WNDCLASSA context{};
    context.style = CS_OWNDC;
    context.lpfnWndProc = &DefWindowProcA;
    context.hInstance = instance;
    context.lpszClassName = "RadiantContext";
    RegisterClassA(&context);
    WNDCLASSA mirror{};
    mirror.lpfnWndProc = &MirrorProc;
    mirror.hInstance = instance;
    mirror.lpszClassName = "RadiantMirror";
    RegisterClassA(&mirror);
    g_host.mirrorPanes = options.mirror;

    g_host.main = CreateWindowExA(0, "RadiantMain", "Q3Radiant", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20, 900,
                                  640, nullptr, nullptr, instance, nullptr);
    // LBS_SORT orders the entries by name, so an index in the list says nothing about the place in
    // records. Lookups between the two go by name.
    g_host.textures =
        CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, 0,
                        0, 10, 10, g_host.main, reinterpret_cast<HMENU>(IDC_TEXTURES), instance, nullptr);
    g_host.console = CreateWindowExA(
        WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
        0, 0, 10, 10, g_host.main, reinterpret_cast<HMENU>(IDC_CONSOLE), instance, nullptr);
    // A limit of 0 lifts the control's default text limit, which a long console output would
    // otherwise reach.
    SendMessageA(g_host.console, EM_SETLIMITTEXT, 0, 0);
    g_host.glView = CreateWindowExA(0, "RadiantTextureView", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, g_host.main,
                                    reinterpret_cast<HMENU>(IDC_GLVIEW), instance, nullptr);
    // The host's context: on a window of its own that is never shown, or, if
    // that cannot have one, on the texture view.
    HWND glWindow =
        CreateWindowExA(0, "RadiantContext", "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, instance, nullptr);
    // Tries the hidden window first and stops at the first one whose context can be made current.
    // A context that was created but cannot be made current is deleted, so glContext ends up
    // either usable or null.
    for (HWND wnd : {glWindow, g_host.glView}) {
        if (!wnd) continue;
        g_host.glDc = GetDC(wnd);
        if (SetupPixelFormat(g_host.glDc)) g_host.glContext = wglCreateContext(g_host.glDc);
        if (g_host.glContext && wglMakeCurrent(g_host.glDc, g_host.glContext)) break;
        HostPrint(base::Format("radiant: no OpenGL context on the %s (error %lu)\n",
                               wnd == glWindow ? "context window" : "texture view", GetLastError()));
        if (g_host.glContext) wglDeleteContext(g_host.glContext);
        g_host.glContext = nullptr;
    }
    // The order matters: textures need the context and the list box, plug-ins may ask for textures
    // as soon as they start, and the menu is built from the commands of the loaded plug-ins.
    LoadTextures();
    for (const std::string& plugin : options.plugins) LoadPlugin(plugin);
    BuildMenu();
    Layout();
    ShowWindow(g_host.main, show);
    UpdateWindow(g_host.main);
    PostMessageA(g_host.main, kStart, 0, 0);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The pointers lead into the DLLs unloaded next, so they are dropped first.
    g_host.listeners.clear();
    for (Plugin& plugin : g_host.plugins) FreeLibrary(plugin.module);
    if (g_host.glContext) {
        // Releases the context from the thread before it is deleted.
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(g_host.glContext);
    }
    // Closed after the DLLs are unloaded, so what they print while unloading can still be logged.
    if (g_host.log) std::fclose(g_host.log);
    return 0;
}
