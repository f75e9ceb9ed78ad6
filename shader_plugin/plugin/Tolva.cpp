// Tolva's exports: what Q3Radiant calls to load, list and run the plug-in.
#include <windows.h>

#include <cstring>

#include "AboutDlg.h"
#include "PluginApp.h"

// Only the second argument is used: the host's main window goes to the bridge, and the bridge's
// own text is the answer.
extern "C" __declspec(dllexport) const char* QER_STDCALL QERPlug_Init(void*, void* mainWindow) {
    return TolvaApp().Host().Init(mainWindow);
}

extern "C" __declspec(dllexport) const char* QERPlug_GetName() {
    return "Tolva";
}

extern "C" __declspec(dllexport) const char* QERPlug_GetCommandList() {
    // QERPlug_Dispatch compares against these same texts, so a command renamed here must be
    // renamed there too; "-" has no case there.
    return "About...;-;Go...";
}

extern "C" __declspec(dllexport) QERFuncTable* QERPlug_GetFuncTable() {
    return TolvaApp().Host().FuncTable();
}

extern "C" __declspec(dllexport) void QER_STDCALL QERPlug_Dispatch(const char* command, float*, float*, int) {
    CPluginApp& app = TolvaApp();
    if (!command) return;
    if (!AfxInitDllApp()) return;
    app.Host().ConsolePrint("Command \"%s\"\n", command);
    // A refused table ends the command before any window opens; the next command asks again.
    if (!app.Host().RequestTables(app)) return;
    if (std::strcmp(command, "About...") == 0) {
        CPluginAboutDlg about(CWnd::FromHandle(static_cast<HWND>(app.Host().MainWindow())));
        about.DoModal();
    } else if (std::strcmp(command, "Go...") == 0) {
        app.Host().ConsolePrint("Starting Plugin 'tolva'\n");
        app.OpenFrame();
    }
}
