// The Windows side of the plug-in: message boxes and the debug output.
#include <windows.h>

#include "max.h"
#include "TarponShell.h"

int TarponMessageBox(HWND owner, const char* text, const char* caption, unsigned type) {
    return MessageBoxA(owner ? owner : GetActiveWindow(), text, caption, type);
}

namespace {
void DebugSink(const char* text) {
    OutputDebugStringA(text);
}
struct DebugOutput {
    DebugOutput() { SetDebugPrintSink(DebugSink); }
} g_debugOutput;
}  // namespace
