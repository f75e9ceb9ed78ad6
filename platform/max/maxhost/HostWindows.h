// The host's windows: the progress window with its Cancel button, and the
// main window from which a person loads a scene and runs a plug-in class.
#pragma once

#include <windows.h>

#include <string>

#include "HostScene.h"
#include "PluginSet.h"

class WinHostUi : public HostUi {
  public:
    explicit WinHostUi(HINSTANCE inst) : m_inst(inst) {}
    ~WinHostUi() override;
    void SetMainWindow(HWND w) { m_main = w; }
    HWND MainWindow() override { return m_main; }
    void ProgressStart(const char* title, bool showBar) override;
    void ProgressUpdate(int pct, bool showPct, const char* title) override;
    void ProgressEnd() override;
    bool CancelRequested() override;

  private:
    static INT_PTR CALLBACK ProgressProc(HWND, UINT, WPARAM, LPARAM);
    void Pump();
    // Pumps unless it did so within the last interval.
    void PumpNow(DWORD now);
    HINSTANCE m_inst;
    HWND m_main = nullptr;
    HWND m_progress = nullptr;
    bool m_cancel = false;
    // What the window shows and when it last took messages: an export that
    // reports every frame repaints a bounded number of times a second.
    int m_shownPct = -1;
    bool m_shownShowPct = false;
    DWORD m_lastPaint = 0, m_lastPump = 0;
};

// Everything one run of the host works with.
struct HostSession {
    HINSTANCE inst = nullptr;
    PluginSet plugins;
    HostScene scene;
    WinHostUi* ui = nullptr;
    HostInterface* ip = nullptr;
    std::string scenePath;
};

// Runs an exporter or importer class; returns what DoExport/DoImport gave.
int RunExport(HostSession& s, const PluginClass& c, const std::string& file, bool quiet, uint32_t options);
int RunImport(HostSession& s, const PluginClass& c, const std::string& file, bool quiet);

// The main window (a modeless dialog); runs its message loop until closed.
HWND CreateMainWindow(HostSession& s, bool show);
int RunMainWindow(HostSession& s, HWND main);
