// One export through CXsiExport::DoExport over a scene description, the
// written file read back as an import reads it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "CalderaTestShell.h"
#include "HostScene.h"
#include "TestFiles.h"
#include "XsiExport.h"
#include "XsiGoldenText.h"
#include "XsiLoad.h"
#include "XsiModel.h"
#include "XsiScene.h"

class CancelAfter : public HostUi {
  public:
    explicit CancelAfter(int queries) : m_left(queries) {}
    bool CancelRequested() override { return m_left-- <= 0; }

  private:
    int m_left;
};

struct XsiExportRun {
    explicit XsiExportRun(const std::string& sceneText, HostUi* ui = nullptr);

    // DoExport to out.xsi (or the path given); the options as the dialog leaves them.
    int Export(const std::function<void(CXsiExportOptions&)>& edit = {}, BOOL suppressPrompts = FALSE,
               const std::string& path = {});
    // The file read back; fails the test when it does not read.
    CXsiScene& Read();
    CSIModel* Model(const std::string& name);

    testsupport::TempFolder folder{"xsiexport"};
    HostScene scene;
    HostInterface ip;
    HostExpInterface ei{scene};
    CalderaTestShell shell;
    std::string out;
    std::string text;  // the file, CR LF as written
    std::unique_ptr<CXsiScene> read;
    CXsiLoadResult readResult;
    bool sceneOk = false;
};

// Compares with the golden file of that name; XSI_UPDATE_GOLDEN=1 writes it instead.
void ExpectGolden(const std::string& text, const std::string& name);
// The model of that name anywhere below first (and its siblings).
CSIModel* FindModel(CSIModel* first, const std::string& name);
