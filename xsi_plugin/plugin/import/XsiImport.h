// The dotXSI scene importer: reads a file into the reader's template tree and
// builds the host scene from it.
#pragma once

#include "CalderaShell.h"
#include "XsiOptions.h"
#include "max.h"

class CXsiImport : public SceneImport {
  public:
    explicit CXsiImport(CalderaShell& shell);
    ~CXsiImport() override;

    int ExtCount() override { return 1; }
    const char* Ext(int) override { return "xsi"; }
    const char* LongDesc() override { return "SoftImage XSI version 3.0 xsi File"; }
    const char* ShortDesc() override { return "XSI 3.0"; }
    const char* AuthorName() override;
    const char* CopyrightMessage() override;
    const char* OtherMessage1() override { return ""; }
    const char* OtherMessage2() override { return ""; }
    unsigned int Version() override { return 100; }
    void ShowAbout(HWND) override {}
    int DoImport(const char* name, ImpInterface* ii, Interface* i, BOOL suppressPrompts = FALSE) override;

    CXsiImportOptions& Options() { return m_options; }

  private:
    CalderaShell& m_shell;
    CXsiImportOptions m_options;
};
