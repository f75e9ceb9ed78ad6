// The package properties dialog and the reference and text searches.
#pragma once

#include "PackageContext.h"
#include "ReferenceEdit.h"

#include <afxwin.h>

#include <string>

class StringPackage;

// Edits the ID, reference and description of a package; "Generate Unique ID"
// scans the package folder for a free ID.
class PackagePropertiesDialog : public CDialog {
  public:
    // packagePath is the hint for the package folder.
    PackagePropertiesDialog(StringPackage& package, const std::string& packagePath, const PackageContext& context,
                            CWnd* parent = nullptr);

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnGenerateUniqueId();
    DECLARE_MESSAGE_MAP()

  private:
    StringPackage& m_package;
    std::string m_packagePath;
    const PackageContext& m_context;
    ReferenceEdit m_reference;
};

// Finds a string by reference; keeps the typed text and the last found slot
// between uses.
class ReferenceSearchDialog : public CDialog {
  public:
    explicit ReferenceSearchDialog(CWnd* parent = nullptr);
    // Shows the dialog over package; the found slot, or -1 on Cancel.
    // referencePrefix is the package reference and "_" (or "").
    int Run(const StringPackage& package, const std::string& referencePrefix, Messages& messages);

  protected:
    BOOL OnInitDialog() override;
    void OnSearch();
    DECLARE_MESSAGE_MAP()

  private:
    const StringPackage* m_package = nullptr;
    Messages* m_messages = nullptr;
    std::string m_prefix;
    std::string m_text;
    int m_lastFound = 0;
    ReferenceEdit m_edit;
};

// Finds a string by its English text; keeps the typed text and the last
// found slot between uses.
class TextSearchDialog : public CDialog {
  public:
    explicit TextSearchDialog(CWnd* parent = nullptr);
    // Shows the dialog over package; the found slot, or -1 on Cancel.
    int Run(const StringPackage& package, Messages& messages);

  protected:
    BOOL OnInitDialog() override;
    void OnSearch();
    DECLARE_MESSAGE_MAP()

  private:
    const StringPackage* m_package = nullptr;
    Messages* m_messages = nullptr;
    std::string m_text;
    int m_lastFound = 0;
};
