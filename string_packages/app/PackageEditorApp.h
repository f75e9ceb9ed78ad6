// Tessera's application object: one modal main dialog over the process's
// messages, configuration and SourceSafe layer.
#pragma once

#include "AutomationSourceSafe.h"
#include "ConfigTables.h"
#include "Messages.h"
#include "PackageContext.h"
#include "ProcessingLog.h"
#include "SourceSafe.h"

#include <afxwin.h>

#include <string>
#include <vector>

struct CommandLinePaths {
    std::string configPath;
    std::string packagePath;
};

// Arguments after the program name: those of four or more characters are a
// configuration (ending in ".cfg", any case) or a package; the last of each
// kind wins. Paths keep their case.
CommandLinePaths PathsFromArguments(const std::vector<std::string>& arguments);

class PackageEditorApp : public CWinApp {
  public:
    PackageEditorApp();
    BOOL InitInstance() override;
    int ExitInstance() override;

  private:
    WindowsUserInterface m_ui;
    Messages m_messages{&m_ui};
    SourceSafe m_sourceSafe{m_messages};
    ConfigTables m_config{m_messages, m_sourceSafe};
    AutomationSourceSafe m_automation{m_sourceSafe, m_messages};
    PackageContext m_context{m_messages, m_config, m_sourceSafe};
};
