// Orbiter.exe: stand-in for the studio's model viewer. Creates the CommArea
// block, answers the viewer commands from the models it loads and shows the
// loaded model, its bones and the sequence playing.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "OrbiterCommands.h"
#include "OrbiterModelFile.h"
#include "OrbiterServe.h"

namespace {

constexpr const char* kClassName = "OrbiterViewer";
// LoadStudioModel drops the trailing backslash and adds its own, so this may end with or without
// one.
constexpr const char* kBaseFolder = "S:\\base\\";
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT_PTR kFrameTimer = 2;

// These depend on one another: g_channel works on the memory at g_view, and g_view is a view of
// g_mapping. CreateBlock builds them up in that order and CloseBlock takes them down in reverse.
HANDLE g_mapping = nullptr;
void* g_view = nullptr;
commarea::Channel g_channel(1);
// Points at a local of WinMain, set before the window is created, so the window procedure uses it
// without a null check.
OrbiterCommands* g_commands = nullptr;
std::string g_logPath;
std::vector<std::string> g_recent;  // last commands, newest last
int g_frame = 0;

// Keeps the last eight lines for the window, dropping the oldest, and appends to the log file only
// when ORBITER_LOG named one. The file is opened and closed for each line, so a line is handed to
// the system at once, and binary mode writes the "\r\n" as given.
void Log(const std::string& line) {
    g_recent.push_back(line);
    if (g_recent.size() > 8) g_recent.erase(g_recent.begin());
    if (g_logPath.empty()) return;
    if (FILE* f = std::fopen(g_logPath.c_str(), "ab")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fwrite("\r\n", 1, 2, f);
        std::fclose(f);
    }
}

// Takes at most one command per poll tick and repaints only when one was taken, so idle polling
// does not redraw the window.
void Serve(HWND wnd) {
    std::string line;
    if (!OrbiterServe(g_channel, *g_commands, line)) return;
    Log(line);
    InvalidateRect(wnd, nullptr, TRUE);
}

void Paint(HWND wnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int y = 8;
    auto line = [&](const std::string& text) {
        TextOutA(dc, 8, y, text.c_str(), static_cast<int>(text.size()));
        y += 16;
    };
    const OrbiterModel* m = g_commands->Shown();
    if (!m) {
        line("No model loaded.");
    } else {
        line("Model: " + m->name + "  (" + m->path + ")");
        std::string bones = "Bones (" + std::to_string(m->bones.size()) + "):";
        for (const OrbiterBone& b : m->bones) bones += " " + b.name;
        line(bones);
        std::string seqs = "Sequences:";
        for (const std::string& s : m->sequences) seqs += " " + s;
        line(seqs);
        // Looked up by the locked handle, not the shown one: after a further load this can name a
        // sequence of an earlier model.
        std::string locked = g_commands->LockedSequenceName();
        if (locked.empty())
            line("Sequence: none");
        else if (g_commands->Playing())
            line("Playing: " + locked + "  frame " + std::to_string(g_frame));
        else
            line("Sequence: " + locked + " (stopped)");
        // A bar that moves while the sequence plays.
        RECT bar = {8, y + 4, 8 + 20 + (g_frame % 30) * 8, y + 16};
        // The bar is 20 pixels wide at frame 0, grows by 8 a frame to 252 at frame 29 and starts
        // again at frame 30. Stock brushes need no deletion.
        FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(g_commands->Playing() ? DKGRAY_BRUSH : LTGRAY_BRUSH)));
        y += 24;
    }
    y += 4;
    line("Last commands:");
    for (const std::string& s : g_recent) line("  " + s);
    EndPaint(wnd, &ps);
}

LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_TIMER:
        if (wParam == kPollTimer) {
            Serve(wnd);
        } else if (wParam == kFrameTimer && g_commands->Playing()) {
            ++g_frame;
            InvalidateRect(wnd, nullptr, TRUE);
        }
        return 0;
    case WM_PAINT: Paint(wnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(wnd, msg, wParam, lParam);
    }
}

// Also used halfway through CreateBlock, hence the null checks. The channel lets go before its
// memory is unmapped, and clearing the pointers keeps a second call from releasing them twice.
void CloseBlock() {
    g_channel.Detach();
    if (g_view) UnmapViewOfFile(g_view);
    if (g_mapping) CloseHandle(g_mapping);
    g_view = nullptr;
    g_mapping = nullptr;
}

// On failure nothing is kept open: a viewer that could not start must not
// keep another one's block alive.
bool CreateBlock(std::string& error) {
    // INVALID_HANDLE_VALUE asks for memory backed by the paging file; the name lets another
    // process open the same block.
    g_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(commarea::Block),
                                   commarea::kMappingName);
    if (!g_mapping) {
        error = "Orbiter: could not create the CommArea block";
        return false;
    }
    // The call also succeeds when the name exists and then returns a handle to the existing block,
    // so only the last error tells the cases apart. It must be read before another API call
    // changes it, and before Initialise would touch a block in use.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        error = "Orbiter: another viewer already holds the CommArea block";
        CloseBlock();
        return false;
    }
    g_view = MapViewOfFile(g_mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(commarea::Block));
    if (!g_view) {
        error = "Orbiter: could not map the CommArea block";
        CloseBlock();
        return false;
    }
    commarea::Channel::Initialise(g_view);
    // Attach returns an error text on failure and an empty value on success, so entering this
    // branch means it failed.
    if (auto e = g_channel.Attach(g_view, sizeof(commarea::Block))) {
        error = *e;
        CloseBlock();
        return false;
    }
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow) {
    std::string args = cmdLine ? cmdLine : "";
    bool minimised = args.find("#startminimized") != std::string::npos;
    if (const char* log = std::getenv("ORBITER_LOG")) g_logPath = log;

    OrbiterCommands commands([](const std::string& path, OrbiterModel& model, std::string& error) {
        return LoadStudioModel(kBaseFolder, path, model, error);
    });
    g_commands = &commands;

    std::string error;
    // The block comes before the window, so a second viewer ends here without showing one. The
    // error is logged first because the message box waits for the user.
    if (!CreateBlock(error)) {
        Log(error);
        MessageBoxA(nullptr, error.c_str(), "Orbiter", MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return 1;
    }
    Log("ready");

    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
    HWND wnd = CreateWindowA(kClassName, "Orbiter", WS_OVERLAPPEDWINDOW, 40, 40, 640, 300, nullptr, nullptr, instance,
                             nullptr);
    ShowWindow(wnd, minimised ? SW_SHOWMINNOACTIVE : cmdShow);
    UpdateWindow(wnd);
    // Windows raises a period below 10 ms to 10 ms, so polling is slower than the 5 asked for.
    // Timer messages also wait until the queue holds nothing more urgent.
    SetTimer(wnd, kPollTimer, 5, nullptr);
    SetTimer(wnd, kFrameTimer, 100, nullptr);

    MSG msg;
    // GetMessageA gives 0 for WM_QUIT and -1 for an error; comparing with > 0 ends the loop on
    // both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // No timer message is dispatched after the loop, so Serve cannot run on the closed channel.
    CloseBlock();
    Log("closed");
    return 0;
}
