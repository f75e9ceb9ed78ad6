/*
 * Runs the check, the ID scan and the merge as editor commands. Each passes RunInProcessingLog a
 * lambda that first gets the package folder and gives up if it is empty; results come back through
 * locals the lambda captures by reference. The merge also asks for the export folder beforehand,
 * and afterwards looks for the open package among the rewritten files and has it checked out
 * again.
 */
#include "TesseraCommands.h"

#include "ProcessingLog.h"

#include "BatchTools.h"
#include "ConfigTables.h"
#include "FileSystem.h"
#include "Messages.h"

#include "PathName.h"
#include "TextCompare.h"

#include <afxdlgs.h>

namespace {

// Both separators alike, case ignored: the studio's paths are stored lower-cased.
bool SamePath(const std::string& a, const std::string& b) {
    std::string x = FullPath(a), y = FullPath(b);
    // Equal lengths let the loop index y by x's size.
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        char p = x[i] == '/' ? '\\' : x[i], q = y[i] == '/' ? '\\' : y[i];
        if (base::ToLowerAscii(p) != base::ToLowerAscii(q)) return false;
    }
    return true;
}

// The export file dialog's initial name.
std::string ExportName(const std::string& exportFolder, const std::string& packagePath) {
    if (!exportFolder.empty()) return exportFolder + "\\" + base::BaseName(packagePath) + ".spe";
    size_t dot = packagePath.find_last_of('.');
    size_t start = base::FileNameStart(packagePath);
    std::string name = dot != std::string::npos && dot >= start ? packagePath.substr(0, dot) : packagePath;
    return name + ".spe";
}

}  // namespace

void CheckTranslationsCommand(CWnd* parent, const PackageContext& context, const std::string& packagePath) {
    RunInProcessingLog(parent, context.messages, [&] {
        // Asked for inside the lambda, when RunInProcessingLog has already made parent the owner
        // of the log and file dialogs.
        std::string folder = context.config.GetPackageFolder(packagePath, false);
        if (folder.empty()) return;
        CheckTranslations(folder + "*.sp", context);
    });
}

int ScanIdsCommand(CWnd* parent, const PackageContext& context, const std::string& packagePath) {
    // Stays -1 when no folder is chosen.
    int proposal = -1;
    RunInProcessingLog(parent, context.messages, [&] {
        std::string folder = context.config.GetPackageFolder(packagePath, false);
        if (folder.empty()) return;
        proposal = ScanPackageIds(folder, context);
    });
    return proposal;
}

MergeCommandResult MergeAndReExportCommand(CWnd* parent, const PackageContext& context,
                                           MergeCommandSettings& settings) {
    MergeCommandResult result;
    Messages& messages = context.messages;
    messages.InfoBox(
        "You now need to browse to '<anyfile>.spe' to tell the merger/re-export code which dir to use\n\nThe actual "
        "filename will be ignored, it's only used for getting the dir path",
        "Information");
    std::string initial = ExportName(settings.exportFolder, settings.packagePath);
    CFileDialog dialog(TRUE, nullptr, initial.c_str(), OFN_HIDEREADONLY | OFN_NOVALIDATE,
                       "String Package Export (*.spe)|*.spe||", parent);
    if (dialog.DoModal() != IDOK) return result;
    std::string chosen = static_cast<const char*>(dialog.GetPathName());

    bool folderChosen = false;
    RunInProcessingLog(parent, messages, [&] {
        std::string folder = context.config.GetPackageFolder(settings.packagePath, false);
        if (folder.empty()) return;
        // Tells a missing folder from a merge that stopped early: the latter still goes on to the
        // steps after the log, although ran is false.
        folderChosen = true;
        // Only the folder of the chosen file matters: "D:\in\x.spe" becomes "D:\in\*.spe".
        std::string foreignPattern = base::FolderPart(FullPath(chosen)) + "*.spe";
        MergeResults merged =
            MergeTranslations(foreignPattern, folder + "*.sp", settings.languageSlot, context, settings.decision);
        result.ran = merged.ran;
        result.rewrittenPackages = merged.savedPackages;
    });
    if (!folderChosen) return result;
    for (const std::string& path : result.rewrittenPackages)
        if (!settings.packagePath.empty() && SamePath(path, settings.packagePath)) result.openPackageRewritten = true;
    CheckOutAgainAfterMerge(settings.packagePath, context);
    return result;
}
