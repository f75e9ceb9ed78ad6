// Tessera's main dialog: the current string package as a list of strings,
// one string edited at a time, and the menu that reaches every command.
#pragma once

#include "Messages.h"
#include "PackageContext.h"
#include "PackageDialogs.h"
#include "ReferenceEdit.h"
#include "StringPackage.h"
#include "TesseraCommands.h"

#include <afxwin.h>

#include <memory>
#include <string>
#include <vector>

class PackageEditorDialog : public CDialog {
  public:
    // configPath and packagePath come from the command line ("" when absent).
    PackageEditorDialog(const PackageContext& context, const std::string& configPath, const std::string& packagePath);
    ~PackageEditorDialog() override;

  protected:
    BOOL OnInitDialog() override;
    // Enter and Escape do not close the dialog.
    void OnOK() override {}
    void OnCancel() override {}

    void OnClose();
    void OnSysCommand(UINT id, LPARAM lParam);
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_icon); }

    // Controls.
    void OnSelectString();
    void OnSelectLanguage();
    void OnTextChanged();
    void OnNotesChanged();
    void OnReferenceChanged();
    void OnFlagClicked();
    void OnNewString();
    void OnDeleteString();
    void OnCopyLabel();
    void OnCopyTasklet();
    void OnDeleteForeign();

    // Menu.
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnLoadConfig();
    void OnProperties();
    void OnExportCHeader();
    void OnExportDsHeader();
    void OnExportForeign();
    void OnMergeReExport();
    void OnExit();
    void OnShowAll();
    void OnCheck();
    void OnSearchReference();
    void OnSearchText();
    DECLARE_MESSAGE_MAP()

  private:
    // Questions and boxes with the system's captions.
    bool Ask(const std::string& text, const std::string& caption, BoxIcon icon);
    void Box(const std::string& text, const std::string& caption, BoxIcon icon);

    std::string FieldText(int id, size_t limit = 8191) const;
    void SetField(int id, const std::string& text);
    StringEntry* CurrentEntry();
    int CurrentSlot() const;
    std::string RowText(const StringEntry& entry) const;

    void ResetView();
    void FillLanguages();
    void FillRows();
    // Makes row (or none, -1) the current string and shows it; the list's
    // highlight follows. Pending edits are not stored here.
    void ShowRow(int row);
    void ClearFields();
    void ShowCurrent();
    void StoreEdits();
    void ApplyLanguageChange();
    void UpdateControls();
    void UpdateTitle();
    void UpdateReferenceLabel();
    void UpdatePrefix();
    // Shows the string of slot, storing the current one's edits first.
    void JumpToSlot(int slot);

    // Open, load a configuration, leave a package.
    void OpenFile(const std::string& path);
    void LoadConfig(const std::string& path);
    void LeavePackage();
    void ExportHeader(bool cHeader);

    const PackageContext& m_context;
    HICON m_icon = nullptr;
    std::unique_ptr<StringPackage> m_package;
    std::string m_packagePath;
    std::string m_exportFolder;
    bool m_modified = false;
    bool m_showAll = false;
    bool m_closing = false;
    // Set while the program itself fills the fields: their change handlers
    // then mark nothing modified.
    bool m_filling = false;
    std::vector<int> m_rows;
    int m_currentRow = -1;
    int m_language = 0;
    std::string m_referencePrefix;
    std::string m_commandLineConfig;
    std::string m_commandLinePackage;

    CListBox m_list;
    CComboBox m_languages;
    ReferenceEdit m_reference;
    ReferenceSearchDialog m_referenceSearch;
    TextSearchDialog m_textSearch;
    MergeCommandSettings m_mergeSettings;
};

// The Tasklet command for a string: its English text up to the first line
// break, trimmed, cut to 40 characters and "....", and the reference label,
// both without characters that would break the quoted strings.
std::string TaskletSnippet(const std::string& englishText, const std::string& referenceLabel);
