// The option sequence every import and export starts with: the options of
// the last run from the config file, the end frame from the scene, the option
// dialog unless prompts are suppressed, and the options saved again.
#pragma once

#include <string>

#include "CalderaShell.h"
#include "XsiOptions.h"
#include "max.h"

// The host folder the config files live in.
constexpr int kXsiConfigFolderId = APP_PLUGCFG_DIR;

enum class XsiOptionStep {
    Run,        // go on with the import or export
    Cancelled,  // the user cancelled: end with success, nothing saved
    Failed,     // the dialog could not be shown (reported): end with failure
};

// The config file's path in the host's plug-in configuration folder.
std::string XsiConfigFilePath(Interface* ip, const char* fileName);

// The scene's length in frames: (range end - start + 1) / ticks per frame.
int XsiSceneFrameCount(Interface* ip);

XsiOptionStep RunXsiOptionSequence(CalderaShell& shell, Interface* ip, BOOL suppressPrompts,
                                   CXsiImportOptions& options);
XsiOptionStep RunXsiOptionSequence(CalderaShell& shell, Interface* ip, BOOL suppressPrompts,
                                   CXsiExportOptions& options);
