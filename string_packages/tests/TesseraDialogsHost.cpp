// Shows one of Tessera's dialogs or runs one of its batch commands for the
// GUI tests, over a package or folder named on the command line, and writes
// what came back into a result file.
//   log                              fills a processing log
//   boxes SEED RESULT                an error, info and warning box and a question
//   properties PACKAGE RESULT        the properties dialog
//   refsearch PACKAGE RESULT         the reference search until Cancel
//   textsearch PACKAGE RESULT        the text search until Cancel
//   check FOLDER                     Check Translations over FOLDER
//   checkask HINT                    Check Translations, asking for the folder
//   merge PACKAGE RESULT [INI ROOT]  Merge && Re-Export, PACKAGE open, with
//                                    the SourceSafe database INI when given
#include "AutomationSourceSafe.h"
#include "PackageDialogs.h"
#include "ProcessingLog.h"
#include "TesseraCommands.h"

#include "ConfigTables.h"
#include "Messages.h"
#include "SourceSafe.h"
#include "StringPackage.h"

#include <afxwin.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void WriteResult(const std::string& path, const std::string& text, bool append = false) {
    FILE* f = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

class HostApp : public CWinApp {
  public:
    BOOL InitInstance() override {
        std::vector<std::string> args(__argv + 1, __argv + __argc);
        m_exitCode = Run(args);
        return FALSE;
    }
    int ExitInstance() override { return m_exitCode; }

  private:
    int Run(const std::vector<std::string>& args) {
        if (args.empty()) return 2;
        WindowsUserInterface ui;
        Messages messages(&ui);
        SourceSafe sourceSafe(messages);
        ConfigTables config(messages, sourceSafe);
        PackageContext context{messages, config, sourceSafe};
        config.SetLanguageName(0, "english");
        config.SetLanguageName(1, "french");
        config.SetLanguageName(2, "german");
        const std::string& mode = args[0];

        if (mode == "log") {
            messages.OpenProcessingLog();
            messages.LogLine("First line\n");
            messages.LogLine("100% done %s %d\n");
            messages.LogLine("SourceSafe: Opening...\n");
            messages.LogLine("SourceSafe: Ready\n");
            messages.AskWarningYesNo("Go on?");
            messages.LogLine("After the status\n");
            for (int i = 0; i < 3000; ++i) messages.LogLine("Line " + std::to_string(i) + " of a long log\n");
            messages.LogLine("SourceSafe: Checked in\n");
            messages.CloseProcessingLog();
            return 0;
        }
        if (mode == "boxes" && args.size() >= 3) {
            messages.SeedSoundDraw(static_cast<unsigned>(std::strtoul(args[1].c_str(), nullptr, 10)));
            messages.ErrorBox("Tough luck matey");
            messages.InfoBox("Some info");
            messages.WarningBox("A warning");
            bool yes = messages.AskWarningYesNo("Sure?");
            WriteResult(args[2], yes ? "yes\n" : "no\n");
            return 0;
        }
        if (mode == "check" && args.size() >= 2) {
            config.SetPackageFolder(args[1] + "\\any.sp");
            CheckTranslationsCommand(nullptr, context, args[1] + "\\any.sp");
            return 0;
        }
        if (mode == "checkask" && args.size() >= 2) {
            CheckTranslationsCommand(nullptr, context, args[1]);
            return 0;
        }
        AutomationSourceSafe automation(sourceSafe, messages);
        if (args.size() >= 5) {
            sourceSafe.SS_SetIniPath(args[3]);
            sourceSafe.SS_SetProjectRoot(args[4]);
            sourceSafe.SetLayer(&automation);
        }
        if (args.size() < 3) return 2;
        const std::string& packagePath = args[1];
        const std::string& result = args[2];
        StringPackage package(context);
        if (mode != "merge" && package.LoadFile(packagePath, ALL_LANGUAGES, true) != LoadResult::Complete) return 3;
        config.SetPackageFolder(packagePath);

        if (mode == "properties") {
            PackagePropertiesDialog dialog(package, packagePath, context);
            if (dialog.DoModal() == IDOK)
                WriteResult(result, "OK " + std::to_string(package.ID()) + " " + package.Reference() + " " +
                                        package.Description() + "\n");
            else
                WriteResult(result, "CANCEL\n");
            return 0;
        }
        if (mode == "refsearch" || mode == "textsearch") {
            ReferenceSearchDialog references;
            TextSearchDialog texts;
            WriteResult(result, "");
            for (;;) {
                int slot = mode == "refsearch" ? references.Run(package, package.Reference() + "_", messages)
                                               : texts.Run(package, messages);
                WriteResult(result, std::to_string(slot) + "\n", true);
                if (slot < 0) return 0;
            }
        }
        if (mode == "merge") {
            MergeCommandSettings settings;
            settings.packagePath = packagePath;
            settings.languageSlot = 1;
            MergeCommandResult merged = MergeAndReExportCommand(nullptr, context, settings);
            std::string text = std::string("ran ") + (merged.ran ? "1" : "0") + " open " +
                               (merged.openPackageRewritten ? "1" : "0") + "\n";
            for (const std::string& path : merged.rewrittenPackages) text += path + "\n";
            WriteResult(result, text);
            sourceSafe.SetLayer(nullptr);
            return 0;
        }
        return 2;
    }

    int m_exitCode = 0;
};

HostApp theApp;

}  // namespace
