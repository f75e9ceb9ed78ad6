// The DLL's shell: texts from its string table, message boxes owned by the
// active window, and the host's debug output.
#include <windows.h>

#include "TarponShell.h"
#include "max.h"
#include "PluginFrame.h"

namespace {

void DebugSink(const char* text) {
    OutputDebugStringA(text);
}

class WindowsShell : public TarponShell {
  public:
    WindowsShell() { SetDebugPrintSink(DebugSink); }
    const char* LoadText(int id) override { return LoadResourceString(id); }
    int ShowMessageBox(HWND owner, const char* text, const char* caption, unsigned type) override {
        return MessageBoxA(owner ? owner : GetActiveWindow(), text, caption, type);
    }
    bool DebugOutputOn() override { return DebugPrintActive(); }
    void DebugOutput(const std::string& line) override { DebugPrint("%s", line.c_str()); }
};

}  // namespace

TarponShell& PluginShell() {
    static WindowsShell shell;
    return shell;
}
