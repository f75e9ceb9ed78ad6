// Common dialogs of the MFC subset.
#pragma once

#include "afxwin.h"

#include <commdlg.h>

// Wraps the system dialogs for files, colours and printing. The classes replace CDialog's DoModal
// and keep the Win32 structure of their dialog in a public member, so a caller can adjust it
// between construction and DoModal and read the results afterwards.
class CFileDialog : public CDialog {
  public:
    // filter: "Text (*.x)|*.x|All Files (*.*)|*.*||"
    CFileDialog(BOOL openFileDialog, const char* defExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    CString GetPathName() const { return CString(m_path.c_str()); }
    CString GetFileName() const;
    CString GetFileExt() const;

    OPENFILENAMEA m_ofn{};

  private:
    BOOL m_bOpenFileDialog;
    std::string m_defExt;
    // Windows wants pairs of name and pattern that end in NULs: "Text (*.x)|*.x||" becomes "Text
    // (*.x)", NUL, "*.x", NUL, NUL.
    std::string m_filter;  // with NULs in place of the bars
    std::string m_path;
    char m_fileBuffer[4096] = {};
};

class CColorDialog : public CDialog {
  public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    // Writes the same field GetColor reads, so before DoModal GetColor gives back this colour and
    // not a choice of the user.
    void SetCurrentColor(COLORREF color) { m_cc.rgbResult = color; }

    CHOOSECOLORA m_cc{};

  private:
    // ChooseColor works with an array of exactly 16 custom colours; these last as long as the
    // dialog object.
    COLORREF m_custom[16] = {};
};

class CPrintDialog : public CDialog {
  public:
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                          CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    // PrintDlg fills this in when the flags hold PD_RETURNDC or PD_RETURNIC, which the default
    // flags do not. The context then belongs to the caller, who frees it with DeleteDC.
    HDC GetPrinterDC() const { return m_pd.hDC; }

    PRINTDLGA m_pd{};
};
