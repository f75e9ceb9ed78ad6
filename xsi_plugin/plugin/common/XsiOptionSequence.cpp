/*
 * Settles the options before an import or export. The two public overloads hand their config name,
 * caption and dialog method to one template, so both directions take the same steps. Leaving at
 * the dialog step skips the save, which keeps the options of the last accepted run in the config
 * file.
 */
#include "XsiOptionSequence.h"

#include "PathName.h"

namespace {

constexpr char kDialogFailed[] = "The options dialog could not be opened.";

template <class Options>
XsiOptionStep Sequence(CalderaShell& shell, Interface* ip, BOOL suppressPrompts, Options& options, const char* fileName,
                       const char* caption, int (CalderaShell::*runDialog)(HWND, Options&)) {
    const std::string path = XsiConfigFilePath(ip, fileName);
    options.LoadConfig(path);
    // Set after loading so that the scene's length replaces the end frame held in the options, and
    // before the dialog so that the user sees it and can change it.
    options.m_endFrame = XsiSceneFrameCount(ip);
    if (!suppressPrompts) {
        HWND owner = ip ? ip->GetMAXHWnd() : nullptr;
        const int answer = (shell.*runDialog)(owner, options);
        if (answer == 0) return XsiOptionStep::Cancelled;
        if (answer < 0) {
            shell.ShowMessageBox(owner, kDialogFailed, caption, kCalderaMbOk | kCalderaMbIconError);
            return XsiOptionStep::Failed;
        }
    }
    options.SaveConfig(path);  // a config file that cannot be written is not saved
    return XsiOptionStep::Run;
}

}  // namespace

std::string XsiConfigFilePath(Interface* ip, const char* fileName) {
    const char* folder = ip ? ip->GetDir(kXsiConfigFolderId) : nullptr;
    return base::NativePath(XsiConfigPath(folder ? folder : "", fileName));
}

int XsiSceneFrameCount(Interface* ip) {
    if (!ip) return 0;
    const Interval range = ip->GetAnimRange();
    const int ticks = ip->GetTicksPerFrame();
    if (ticks <= 0) return 0;
    // The range is in ticks, and widening to long long keeps the subtraction from overflowing. A
    // range of 0 to 16000 at 160 ticks per frame gives 16001 / 160 = 100.
    return (int)(((long long)range.End() - range.Start() + 1) / ticks);
}

XsiOptionStep RunXsiOptionSequence(CalderaShell& shell, Interface* ip, BOOL suppressPrompts,
                                   CXsiImportOptions& options) {
    return Sequence(shell, ip, suppressPrompts, options, kXsiImportConfigName, "XSI Import",
                    &CalderaShell::RunImportOptionsDialog);
}

XsiOptionStep RunXsiOptionSequence(CalderaShell& shell, Interface* ip, BOOL suppressPrompts,
                                   CXsiExportOptions& options) {
    return Sequence(shell, ip, suppressPrompts, options, kXsiExportConfigName, "XSI Export",
                    &CalderaShell::RunExportOptionsDialog);
}
