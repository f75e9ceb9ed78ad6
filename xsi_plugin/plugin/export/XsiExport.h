// The dotXSI scene exporter: the option sequence, then the whole scene
// written to the file at once.
#pragma once

#include <cstdint>

#include "CalderaShell.h"
#include "XsiOptions.h"
#include "max.h"

class CXsiExport : public CalderaDescribed<SceneExport> {
  public:
    explicit CXsiExport(CalderaShell& shell);
    ~CXsiExport() override;

    // 1 when the file was written or the user cancelled the options; 0 when
    // the dialog could not be shown or the file could not be written (the
    // error shown, no file left behind).
    int DoExport(const char* name, ExpInterface* ei, Interface* i, BOOL suppressPrompts = FALSE,
                 uint32_t options = 0) override;
    BOOL SupportsOptions(int, uint32_t) override { return FALSE; }

    CXsiExportOptions& Options() { return m_options; }

  private:
    CalderaShell& m_shell;
    CXsiExportOptions m_options;
    uint32_t m_optionsWord = 0;
    BOOL m_suppressPrompts = FALSE;
    Interface* m_ip = nullptr;
};
