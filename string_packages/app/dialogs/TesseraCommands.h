// Menu commands of the editor that run a batch tool in the processing log.
#pragma once

#include "Merge.h"
#include "PackageContext.h"

#include <string>
#include <vector>

class CWnd;

// What the merge command needs of the editor, and what it keeps for the run.
struct MergeCommandSettings {
    // The open package's path ("" when none or unsaved).
    std::string packagePath;
    // The folder of the last interactive export ("" when none).
    std::string exportFolder;
    // The editor's current language: the fallback import language.
    int languageSlot = 0;
    // The English-differs answer, kept for the whole run.
    EnglishDiffersDecision decision;
};

struct MergeCommandResult {
    // The merge ran through (false: cancelled, no folder, or stopped early).
    bool ran = false;
    // Local package files the merge saved.
    std::vector<std::string> rewrittenPackages;
    // packagePath is among them.
    bool openPackageRewritten = false;
};

// "Check": checks the package folder (asking for it if needed; packagePath
// is the hint) in the log window.
void CheckTranslationsCommand(CWnd* parent, const PackageContext& context, const std::string& packagePath);

// Scans the package folder's IDs in the log window; the proposed ID, or -1.
int ScanIdsCommand(CWnd* parent, const PackageContext& context, const std::string& packagePath);

// "Merge && Re-Export": the information box, the export file dialog, the
// package folder, the merge in the log window and the re-check-out of the
// open package.
MergeCommandResult MergeAndReExportCommand(CWnd* parent, const PackageContext& context, MergeCommandSettings& settings);
