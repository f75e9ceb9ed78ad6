/*
 * Moves values between dialog controls and a StringPackage. The properties dialog fills its
 * controls from the package when it opens and writes them back on OK, once the ID is accepted. The
 * search dialogs get their package and Messages through Run, which keeps pointers to them while
 * DoModal runs; OnSearch hands the typed text and check boxes to the finder and closes the dialog
 * on a hit. The text and last found slot stay in the dialog object, so continuing a search needs
 * the same object.
 */
#include "PackageDialogs.h"

#include "DialogResource.h"
#include "TesseraCommands.h"

#include "Messages.h"
#include "PackageSearch.h"
#include "StringPackage.h"

#include <string>

namespace {

// GetDlgItemTextA counts the terminating null in its size, hence the extra byte: limit 19 gives a
// 20-byte buffer and at most 19 characters. Longer text is cut; an empty field or a failed call
// gives "".
std::string ItemText(CWnd* dialog, int id, int limit) {
    std::string text(static_cast<size_t>(limit) + 1, '\0');
    int length = ::GetDlgItemTextA(dialog->m_hWnd, id, text.data(), limit + 1);
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

bool IsChecked(CWnd* dialog, int id) {
    return ::IsDlgButtonChecked(dialog->m_hWnd, id) == BST_CHECKED;
}

}  // namespace

// ---- properties -----------------------------------------------------------

BEGIN_MESSAGE_MAP(PackagePropertiesDialog, CDialog)
    ON_BN_CLICKED(IDC_PROPERTIES_GENERATE_ID, OnGenerateUniqueId)
END_MESSAGE_MAP()

PackagePropertiesDialog::PackagePropertiesDialog(StringPackage& package, const std::string& packagePath,
                                                 const PackageContext& context, CWnd* parent)
    : CDialog(IDD_PACKAGE_PROPERTIES, parent), m_package(package), m_packagePath(packagePath), m_context(context) {}

BOOL PackagePropertiesDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_reference.SubclassReference(IDC_PROPERTIES_REFERENCE, this);
    SetDlgItemText(IDC_PROPERTIES_ID, std::to_string(m_package.ID()).c_str());
    SetDlgItemText(IDC_PROPERTIES_DESCRIPTION, m_package.Description().c_str());
    SetDlgItemText(IDC_PROPERTIES_REFERENCE, m_package.Reference().c_str());
    return TRUE;
}

void PackagePropertiesDialog::OnOK() {
    int id = 0;
    // The ID is checked before the first setter, so a rejected one leaves the package untouched
    // and the dialog open.
    if (!ParsePackageId(ItemText(this, IDC_PROPERTIES_ID, 19), id)) return;
    // The cast keeps the low eight bits (300 would become 44), so the stored ID relies on the
    // range ParsePackageId lets through.
    m_package.SetID(static_cast<uint8_t>(id));
    m_package.SetDescription(ItemText(this, IDC_PROPERTIES_DESCRIPTION, 8191));
    m_package.SetReference(ItemText(this, IDC_PROPERTIES_REFERENCE, 8191));
    EndDialog(IDOK);
}

void PackagePropertiesDialog::OnGenerateUniqueId() {
    int id = ScanIdsCommand(this, m_context, m_packagePath);
    // Only the field changes here; the package gets the ID on OK. A scan without a proposal
    // returns -1 and leaves the typed ID alone.
    if (id > 0) SetDlgItemText(IDC_PROPERTIES_ID, std::to_string(id).c_str());
}

// ---- reference search -----------------------------------------------------

BEGIN_MESSAGE_MAP(ReferenceSearchDialog, CDialog)
    ON_BN_CLICKED(IDC_REFSEARCH_SEARCH, OnSearch)
END_MESSAGE_MAP()

ReferenceSearchDialog::ReferenceSearchDialog(CWnd* parent) : CDialog(IDD_REFERENCE_SEARCH, parent) {}

int ReferenceSearchDialog::Run(const StringPackage& package, const std::string& referencePrefix, Messages& messages) {
    m_package = &package;
    m_prefix = referencePrefix;
    m_messages = &messages;
    int result = static_cast<int>(DoModal());
    // The package and messages belong to the caller and may be gone after Run, so the pointers are
    // dropped.
    m_package = nullptr;
    m_messages = nullptr;
    // Cancel gives -1 but leaves m_lastFound as it was for the next Run.
    return result == IDOK ? m_lastFound : -1;
}

BOOL ReferenceSearchDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_edit.SubclassReference(IDC_REFSEARCH_TEXT, this);
    SetDlgItemText(IDC_REFSEARCH_TEXT, m_text.c_str());
    std::string hint;
    if (!m_prefix.empty()) hint = "( Don't include \"" + m_prefix + "\" in the search )";
    SetDlgItemText(IDC_REFSEARCH_HINT, hint.c_str());
    ::CheckDlgButton(m_hWnd, IDC_REFSEARCH_PARTIAL, BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_REFSEARCH_FIND_NEXT, BST_UNCHECKED);
    return TRUE;
}

void ReferenceSearchDialog::OnSearch() {
    // Stored before the search, so even a text that is not found comes back when the dialog is
    // next opened.
    m_text = ItemText(this, IDC_REFSEARCH_TEXT, 8191);
    if (FindReference(*m_package, m_text, IsChecked(this, IDC_REFSEARCH_PARTIAL),
                      IsChecked(this, IDC_REFSEARCH_FIND_NEXT), m_lastFound) >= 0) {
        EndDialog(IDOK);
        return;
    }
    m_messages->WarningBox("Cannot find Reference.");
}

// ---- text search ----------------------------------------------------------

BEGIN_MESSAGE_MAP(TextSearchDialog, CDialog)
    ON_BN_CLICKED(IDC_TEXTSEARCH_SEARCH, OnSearch)
END_MESSAGE_MAP()

TextSearchDialog::TextSearchDialog(CWnd* parent) : CDialog(IDD_TEXT_SEARCH, parent) {}

int TextSearchDialog::Run(const StringPackage& package, Messages& messages) {
    m_package = &package;
    m_messages = &messages;
    int result = static_cast<int>(DoModal());
    m_package = nullptr;
    m_messages = nullptr;
    return result == IDOK ? m_lastFound : -1;
}

BOOL TextSearchDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_TEXTSEARCH_TEXT, m_text.c_str());
    ::CheckDlgButton(m_hWnd, IDC_TEXTSEARCH_FIND_NEXT, BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_TEXTSEARCH_IGNORE_CASE, BST_UNCHECKED);
    return TRUE;
}

void TextSearchDialog::OnSearch() {
    m_text = ItemText(this, IDC_TEXTSEARCH_TEXT, 8191);
    // m_lastFound goes in as the previous slot and is what Run returns after a hit; a miss warns
    // and keeps the dialog open.
    if (FindEnglishText(*m_package, m_text, IsChecked(this, IDC_TEXTSEARCH_IGNORE_CASE),
                        IsChecked(this, IDC_TEXTSEARCH_FIND_NEXT), m_lastFound) >= 0) {
        EndDialog(IDOK);
        return;
    }
    m_messages->WarningBox("Cannot find text.");
}
