/*
 * Runs the editing window for one string package: a list of strings, fields for the selected one,
 * and the menu commands that open, save, export and merge. m_rows maps each list position to a
 * package slot and has to stay in step with the list box, while m_currentRow names the row whose
 * values are in the fields. StoreEdits carries data from the fields into the package and
 * ShowCurrent carries it back, so a change of selection or language stores first, rebuilds the
 * rows if needed, then calls ShowRow. m_filling is raised around the program's own field writes,
 * because setting an edit control's text sends the same change notification as typing.
 */
#include "PackageEditorDialog.h"

#include "ConfigTables.h"
#include "FileSystem.h"
#include "HeaderExport.h"
#include "Messages.h"
#include "SourceSafe.h"
#include "TextUtil.h"
#include "resource.h"

#include "PathName.h"
#include "StringFormat.h"
#include "TextCompare.h"
#include "WholeFile.h"

#include <afxdlgs.h>

#include <cstring>

namespace {

// Position i in this array is both bit i of an entry's flags and index i of the configured flag
// names. Reordering it would change which stored bit each box edits.
const int kFlagIds[9] = {IDC_FLAG1, IDC_FLAG2, IDC_FLAG3, IDC_FLAG4, IDC_FLAG5,
                         IDC_FLAG6, IDC_FLAG7, IDC_FLAG8, IDC_FLAG9};
// Controls that need a current string. UpdateControls enables or disables them as one group.
const int kEditGroup[] = {IDC_TRANSLATED_TEXT, IDC_ENGLISH_TEXT, IDC_STRING_REFERENCE,
                          IDC_NOTES,           IDC_FLAG1,        IDC_FLAG2,
                          IDC_FLAG3,           IDC_FLAG4,        IDC_FLAG5,
                          IDC_FLAG6,           IDC_FLAG7,        IDC_FLAG8,
                          IDC_FLAG9,           IDC_COPY_LABEL,   IDC_COPY_TASKLET,
                          IDC_DELETE_FOREIGN};
// Menu commands that are greyed while no package is open.
const UINT kPackageCommands[] = {ID_FILE_SAVE,       ID_FILE_SAVE_AS_PACKAGE, ID_FILE_PROPERTIES,
                                 ID_EXPORT_C_HEADER, ID_EXPORT_DS_HEADER,     ID_EXPORT_FOREIGN,
                                 ID_MERGE_REEXPORT,  ID_SEARCH_REFERENCE,     ID_SEARCH_TEXT};

// Description and pattern alternate between the bars, and the double bar ends the list, as the MFC
// file dialog expects.
const char kPackageFilter[] = "String Package (*.sp)|*.sp|String Package Export (*.spe)|*.spe||";
const char kExportFilter[] = "String Package Export (*.spe)|*.spe||";
const char kDefaultConfig[] = "s:\\bin\\tessera.cfg";

// Half a sentence, with a trailing space: callers append the action and the question mark, such as
// "exit?".
const char kNotSaved[] = "String Package has not been saved!  Are you sure you want to ";

// Text safe inside the snippet's double quotes.
std::string SnippetText(const std::string& text) {
    // A double quote becomes a single one, while control characters and DEL are dropped, so a tab
    // between two words joins them. The test uses an unsigned copy because a signed char above
    // 0x7F is negative and would be dropped as a control character.
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"')
            out += '\'';
        else if (u >= 0x20 && u != 0x7F)
            out += c;
    }
    return out;
}

bool SetClipboardText(HWND owner, const std::string& text) {
    // The clipboard is a resource shared by all programs, so opening it can fail while another one
    // holds it. Nothing has been changed at that point.
    if (!::OpenClipboard(owner)) return false;
    ::EmptyClipboard();
    // SetClipboardData needs a movable block, and CF_TEXT is read up to its terminating null,
    // hence the extra byte.
    HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool ok = false;
    if (data) {
        std::memcpy(::GlobalLock(data), text.c_str(), text.size() + 1);
        ::GlobalUnlock(data);
        ok = ::SetClipboardData(CF_TEXT, data) != nullptr;
        // Once SetClipboardData succeeds the system owns the block and it must not be freed here.
        // After a failure it still belongs to this function.
        if (!ok) ::GlobalFree(data);
    }
    ::CloseClipboard();
    return ok;
}

// The package path without its file name's extension.
std::string WithoutExtension(const std::string& path) {
    // Cuts as many characters off the end as the extension has, so a path for which Extension
    // gives an empty string comes back whole.
    return path.substr(0, path.size() - base::Extension(path).size());
}

class AboutDialog : public CDialog {
  public:
    AboutDialog() : CDialog(IDD_ABOUTBOX) {}
};

}  // namespace

std::string TaskletSnippet(const std::string& englishText, const std::string& referenceLabel) {
    // Without a line break find_first_of returns npos, and substr then takes the whole text.
    std::string shortText = Trim(englishText.substr(0, englishText.find_first_of("\r\n")));
    // A text of 40 characters stays as it is, while one of 41 becomes 40 plus four dots, 44 in
    // all. The cut comes before SnippetText, so characters dropped there still count towards the
    // 40.
    if (shortText.size() > 40) shortText = shortText.substr(0, 40) + "....";
    return "//(TSKL)\nrem ( \"Invoke Tessera text:   [   " + SnippetText(shortText) +
           "   ]\" );\nset ( /*@SET_TYPES*/ \"SET_PRINT_TOKEN\", \"" + SnippetText(referenceLabel) + "\" );\n";
}

// The nine flag boxes share one handler, because StoreEdits rereads all of them and need not know
// which was clicked.
BEGIN_MESSAGE_MAP(PackageEditorDialog, CDialog)
    ON_WM_CLOSE()
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYDRAGICON()
    ON_LBN_SELCHANGE(IDC_STRING_LIST, OnSelectString)
    ON_CBN_SELCHANGE(IDC_LANGUAGE, OnSelectLanguage)
    ON_EN_CHANGE(IDC_TRANSLATED_TEXT, OnTextChanged)
    ON_EN_CHANGE(IDC_NOTES, OnNotesChanged)
    ON_EN_CHANGE(IDC_STRING_REFERENCE, OnReferenceChanged)
    ON_BN_CLICKED(IDC_FLAG1, OnFlagClicked)
    ON_BN_CLICKED(IDC_FLAG2, OnFlagClicked)
    ON_BN_CLICKED(IDC_FLAG3, OnFlagClicked)
    ON_BN_CLICKED(IDC_FLAG4, OnFlagClicked)
    ON_BN_CLICKED(IDC_FLAG5, OnFlagClicked)
    ON_BN_CLICKED(IDC_FLAG6, OnFlagClicked)
    ON_BN_CLICKED(IDC_FLAG7, OnFlagClicked)
    ON_BN_CLICKED(IDC_FLAG8, OnFlagClicked)
    ON_BN_CLICKED(IDC_FLAG9, OnFlagClicked)
    ON_BN_CLICKED(IDC_NEW_STRING, OnNewString)
    ON_BN_CLICKED(IDC_DELETE_STRING, OnDeleteString)
    ON_BN_CLICKED(IDC_COPY_LABEL, OnCopyLabel)
    ON_BN_CLICKED(IDC_COPY_TASKLET, OnCopyTasklet)
    ON_BN_CLICKED(IDC_DELETE_FOREIGN, OnDeleteForeign)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS_PACKAGE, OnFileSaveAs)
    ON_COMMAND(ID_LOAD_CONFIG, OnLoadConfig)
    ON_COMMAND(ID_FILE_PROPERTIES, OnProperties)
    ON_COMMAND(ID_EXPORT_C_HEADER, OnExportCHeader)
    ON_COMMAND(ID_EXPORT_DS_HEADER, OnExportDsHeader)
    ON_COMMAND(ID_EXPORT_FOREIGN, OnExportForeign)
    ON_COMMAND(ID_MERGE_REEXPORT, OnMergeReExport)
    ON_COMMAND(ID_FILE_EXIT, OnExit)
    ON_COMMAND(ID_OPTIONS_SHOW_ALL, OnShowAll)
    ON_COMMAND(ID_OPTIONS_CHECK, OnCheck)
    ON_COMMAND(ID_SEARCH_REFERENCE, OnSearchReference)
    ON_COMMAND(ID_SEARCH_TEXT, OnSearchText)
END_MESSAGE_MAP()

PackageEditorDialog::PackageEditorDialog(const PackageContext& context, const std::string& configPath,
                                         const std::string& packagePath)
    : CDialog(IDD_TESSERA_DIALOG),
      m_context(context),
      m_commandLineConfig(configPath),
      m_commandLinePackage(packagePath),
      m_referenceSearch(this),
      m_textSearch(this) {}

PackageEditorDialog::~PackageEditorDialog() = default;

// ---- boxes and fields --------------------------------------------------------

bool PackageEditorDialog::Ask(const std::string& text, const std::string& caption, BoxIcon icon) {
    UserInterface* ui = m_context.messages.Interface();
    // With no interface to ask, the answer counts as No, so a caller guarding unsaved changes
    // stops instead of discarding them.
    return ui && ui->AskYesNo(text, caption, icon);
}

void PackageEditorDialog::Box(const std::string& text, const std::string& caption, BoxIcon icon) {
    if (UserInterface* ui = m_context.messages.Interface()) ui->ShowMessage(text, caption, icon);
}

// A missing control reads as empty text. The result is cut to limit bytes; callers that need the
// full length, such as the length display, pass npos.
std::string PackageEditorDialog::FieldText(int id, size_t limit) const {
    CString text;
    if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
    std::string s = text.Str();
    if (s.size() > limit) s.resize(limit);
    return s;
}

void PackageEditorDialog::SetField(int id, const std::string& text) {
    SetDlgItemText(id, text.c_str());
}

// Translates the current row to its package slot: with rows {0, 3, 7} and row 1 the result is 3.
// No selection, or a row past the end, gives -1, so callers can test for a negative slot alone.
int PackageEditorDialog::CurrentSlot() const {
    return m_currentRow >= 0 && m_currentRow < static_cast<int>(m_rows.size()) ? m_rows[size_t(m_currentRow)] : -1;
}

// Null means no package or no current row. The entry belongs to the package, so the pointer must
// not be used after m_package is replaced.
StringEntry* PackageEditorDialog::CurrentEntry() {
    int slot = CurrentSlot();
    return m_package && slot >= 0 ? m_package->Entry(slot) : nullptr;
}

std::string PackageEditorDialog::RowText(const StringEntry& entry) const {
    std::string text;
    // Slot 0 is English, the source text, so the star for a missing or outdated translation is
    // considered for the other languages only.
    if (m_language != 0 && NeedsTranslation(entry, m_language, m_context.config)) text = "* ";
    // Rows show the English text whatever language is being edited. "New Text" is a placeholder
    // for display and is not stored in the entry.
    text += entry.HasText(0) ? entry.Text(0) : std::string("New Text");
    return text;
}

// ---- start -------------------------------------------------------------------

BOOL PackageEditorDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // The members must be tied to their controls before ResetView below, which already fills the
    // list and the language box through them.
    m_list.SubclassDlgItem(IDC_STRING_LIST, this);
    m_languages.SubclassDlgItem(IDC_LANGUAGE, this);
    m_reference.SubclassReference(IDC_STRING_REFERENCE, this);

    if (CMenu* system = GetSystemMenu(FALSE)) {
        CString about;
        if (about.LoadString(IDS_ABOUTBOX)) {
            system->AppendMenu(MF_SEPARATOR);
            system->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
        }
    }
    m_icon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);

    m_closing = false;
    m_context.config.Clear();
    m_packagePath.clear();
    m_exportFolder.clear();
    ResetView();
    UpdateControls();
    UpdateTitle();
    // The configuration goes first because LoadConfig discards the open package. In the other
    // order a package named on the command line would be opened and then lost.
    if (!m_commandLineConfig.empty()) LoadConfig(m_commandLineConfig);
    if (!m_commandLinePackage.empty()) OpenFile(m_commandLinePackage);
    return TRUE;
}

// ---- view --------------------------------------------------------------------

void PackageEditorDialog::FillLanguages() {
    m_languages.ResetContent();
    // Slots without a name are skipped, so a box index is not a language slot: with names in slots
    // 0 and 2, index 1 stands for slot 2. The slot therefore travels as item data, attached at the
    // index AddString returns.
    for (int slot = 0; slot < kLanguageCount; ++slot) {
        const std::string& name = m_context.config.LanguageName(slot);
        if (name.empty()) continue;
        int index = m_languages.AddString(name.c_str());
        m_languages.SetItemData(index, static_cast<DWORD_PTR>(slot));
    }
}

// Returns the window to the state with no current string and rebuilds the language and flag
// controls from the configuration. It leaves m_package alone but clears m_modified, so a caller
// with unsaved content has to set that again afterwards, as OnFileNew does.
void PackageEditorDialog::ResetView() {
    m_filling = true;
    SetField(IDC_STRING_ID, "");
    SetField(IDC_TEXT_LENGTH, "");
    SetField(IDC_ENGLISH_LENGTH, "");
    m_rows.clear();
    m_currentRow = -1;
    m_modified = false;
    FillLanguages();
    for (int i = 0; i < 9; ++i) {
        CWnd* box = GetDlgItem(kFlagIds[i]);
        const std::string& name = m_context.config.FlagName(i);
        // Hidden first and shown again if the configuration names the flag, so boxes named by an
        // earlier configuration do not linger.
        box->ShowWindow(SW_HIDE);
        if (!name.empty()) {
            box->SetWindowText(name.c_str());
            box->ShowWindow(SW_SHOW);
        }
    }
    m_languages.SetCurSel(m_languages.GetCount() > 0 ? 0 : -1);
    // The first listed language becomes current. With no languages configured, slot 0 keeps
    // m_language a valid index.
    m_language = m_languages.GetCount() > 0 ? static_cast<int>(m_languages.GetItemData(0)) : 0;
    SetField(IDC_TEXT_LABEL, m_languages.GetCount() > 0
                                 ? base::Format("%s Text:", m_context.config.LanguageName(m_language).c_str())
                                 : std::string("Translated Text:"));
    m_list.ResetContent();
    ClearFields();
    // Lowered outright, not restored to its earlier value. A caller that goes on filling fields
    // must raise the flag again, as OpenFile does before ShowRow.
    m_filling = false;
}

void PackageEditorDialog::ClearFields() {
    // The earlier value is kept and put back, so a caller that has already raised the flag does
    // not find it lowered halfway through its own filling.
    bool filling = m_filling;
    m_filling = true;
    for (int id : {IDC_TRANSLATED_TEXT, IDC_ENGLISH_TEXT, IDC_NOTES, IDC_STRING_REFERENCE, IDC_REFERENCE_LABEL,
                   IDC_STRING_ID, IDC_TEXT_LENGTH, IDC_ENGLISH_LENGTH})
        SetField(id, "");
    for (int id : kFlagIds) CheckDlgButton(m_hWnd, id, BST_UNCHECKED);
    m_filling = filling;
}

// Rebuilds the list and m_rows together in slot order, which OnNewString relies on to find its
// insertion point. m_currentRow is not adjusted and may now point at another string, so edits must
// be stored before this call and ShowRow must follow it.
void PackageEditorDialog::FillRows() {
    m_list.ResetContent();
    m_rows.clear();
    if (!m_package) return;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const StringEntry& entry = *m_package->Entry(slot);
        if (!entry.IsUsed()) continue;
        // Outside English and the show-all view, an entry marked SP_FLAG_ORIGINAL that already has
        // text in the current language is left out. One without such text stays listed.
        if (!m_showAll && m_language != 0 && (entry.Flags() & SP_FLAG_ORIGINAL) && entry.HasText(m_language)) continue;
        m_rows.push_back(slot);
        m_list.AddString(RowText(entry).c_str());
    }
}

void PackageEditorDialog::ShowRow(int row) {
    // A row past the end falls back to the last one: after row 4 of five is deleted, asking for 4
    // selects 3. With an empty list the result is -1, which means no current string.
    if (row >= static_cast<int>(m_rows.size())) row = static_cast<int>(m_rows.size()) - 1;
    m_currentRow = row;
    // Setting the selection from code sends no selection-change notification, so this does not
    // re-enter OnSelectString. An index of -1 removes the highlight.
    m_list.SetCurSel(row);
    if (row < 0)
        ClearFields();
    else
        ShowCurrent();
    // Runs for an empty selection too, since the edit group and the delete button depend on the
    // current row and the row count.
    UpdateControls();
}

// Overwrites the fields from the stored entry, so anything typed but not yet passed through
// StoreEdits is lost here.
void PackageEditorDialog::ShowCurrent() {
    StringEntry* entry = CurrentEntry();
    if (!entry) return;
    bool filling = m_filling;
    m_filling = true;
    SetField(IDC_TRANSLATED_TEXT, entry->Text(m_language));
    SetField(IDC_TEXT_LENGTH, base::Format("%d", static_cast<int>(entry->Text(m_language).size())));
    SetField(IDC_ENGLISH_TEXT, entry->Text(0));
    SetField(IDC_ENGLISH_LENGTH, base::Format("%d", static_cast<int>(entry->Text(0).size())));
    // The number shown combines package and slot: package 3 and slot 5 give 3 * 256 + 5 = 773. It
    // therefore changes when the package ID does, but not when other strings are added or deleted.
    SetField(IDC_STRING_ID, base::Format("%d", m_package->ID() * 256 + CurrentSlot()));
    SetField(IDC_STRING_REFERENCE, entry->Reference());
    SetField(IDC_NOTES, entry->Notes());
    for (int i = 0; i < 9; ++i)
        CheckDlgButton(m_hWnd, kFlagIds[i], (entry->Flags() & (1u << i)) ? BST_CHECKED : BST_UNCHECKED);
    UpdateReferenceLabel();
    m_filling = filling;
    // A string without a reference puts the focus on that field first; otherwise it goes to the
    // text to be translated.
    GotoDlgCtrl(GetDlgItem(entry->Reference().empty() ? IDC_STRING_REFERENCE : IDC_TRANSLATED_TEXT));
}

// Writes the fields into the entry of m_currentRow under m_language, so it must run before either
// of them changes. Without a current entry it does nothing, which lets callers use it
// unconditionally. It does not set m_modified; the change handlers do that.
void PackageEditorDialog::StoreEdits() {
    StringEntry* entry = CurrentEntry();
    if (!entry) return;
    int slot = CurrentSlot();
    entry->SetText(m_language, FieldText(IDC_TRANSLATED_TEXT));
    if (m_language == 0) {
        // A list box cannot change a row's text in place, so the row is deleted and inserted
        // again. The highlight is saved first because the user may already have clicked another
        // row, which must stay selected.
        int selected = m_list.GetCurSel();
        m_list.DeleteString(static_cast<UINT>(m_currentRow));
        m_list.InsertString(m_currentRow, RowText(*entry).c_str());
        m_list.SetCurSel(selected);
    }
    std::string reference = FieldText(IDC_STRING_REFERENCE);
    // The entry's own slot is passed along so that its unchanged reference does not count as a
    // clash with itself.
    if (m_package->ReferenceInUse(reference, slot)) {
        std::string free;
        // Tries suffixes from 1 upwards: if TITLE and TITLE_NOCLASH1 are taken by other strings,
        // the result is TITLE_NOCLASH2. The search ends because a package has a limited number of
        // slots.
        for (int n = 1;; ++n) {
            free = reference + base::Format("_NOCLASH%d", n);
            if (!m_package->ReferenceInUse(free, slot)) break;
        }
        // Stored once; the field keeps what was typed.
        if (free != entry->Reference()) {
            // As the field still holds the typed name, later stores arrive at the same free name.
            // The comparison above keeps them from showing the warning each time.
            entry->SetReference(free);
            m_context.messages.WarningBox("Reference changed to \"" + free +
                                          "\" to avoid clash with another of same name!");
        }
    } else {
        entry->SetReference(reference);
    }
    entry->SetNotes(FieldText(IDC_NOTES));
    // SP_FLAG_ORIGINAL is carried over from the stored flags, and bits 0 to 8 are rebuilt from the
    // boxes. Checking the first and third box adds 1 + 4 = 5.
    uint32_t flags = entry->Flags() & SP_FLAG_ORIGINAL;
    for (int i = 0; i < 9; ++i)
        if (IsDlgButtonChecked(m_hWnd, kFlagIds[i]) == BST_CHECKED) flags |= 1u << i;
    entry->SetFlags(flags);
}

void PackageEditorDialog::UpdateControls() {
    bool package = m_package != nullptr;
    for (int id : {IDC_LANGUAGE, IDC_STRING_LIST, IDC_NEW_STRING}) GetDlgItem(id)->EnableWindow(package);
    GetDlgItem(IDC_DELETE_STRING)->EnableWindow(package && !m_rows.empty());
    // Stricter than having a package: one whose list is empty has no string to edit, though a new
    // one can still be added.
    bool edit = package && CurrentSlot() >= 0;
    for (int id : kEditGroup) GetDlgItem(id)->EnableWindow(edit);
    if (CMenu* menu = GetMenu()) {
        for (UINT id : kPackageCommands) menu->EnableMenuItem(id, MF_BYCOMMAND | (package ? MF_ENABLED : MF_GRAYED));
        menu->CheckMenuItem(ID_OPTIONS_SHOW_ALL, MF_BYCOMMAND | (m_showAll ? MF_CHECKED : MF_UNCHECKED));
        DrawMenuBar();
    }
}

void PackageEditorDialog::UpdateTitle() {
    SetWindowText(m_packagePath.empty() ? "Tessera" : ("Tessera - " + m_packagePath).c_str());
}

void PackageEditorDialog::UpdatePrefix() {
    // A package reference of MENU gives the prefix MENU_, and an empty one gives no prefix at all.
    // This is a cached copy, so it has to be refreshed whenever the package or its reference
    // changes.
    m_referencePrefix = m_package && !m_package->Reference().empty() ? m_package->Reference() + "_" : "";
}

// Built from the field and not from the entry, so the label follows the typing before anything is
// stored.
void PackageEditorDialog::UpdateReferenceLabel() {
    std::string label = m_referencePrefix;
    if (CurrentSlot() >= 0) label += FieldText(IDC_STRING_REFERENCE);
    SetField(IDC_REFERENCE_LABEL, label);
}

void PackageEditorDialog::ApplyLanguageChange() {
    // The slot is remembered because FillRows may give the same row number to a different string.
    int keepSlot = CurrentSlot();
    int keepRow = m_currentRow;
    // Has to come before m_language changes, or the text typed for the old language would be
    // stored under the new one.
    StoreEdits();
    int index = m_languages.GetCurSel();
    m_language = index >= 0 ? static_cast<int>(m_languages.GetItemData(index)) : 0;
    SetField(IDC_TEXT_LABEL, base::Format("%s Text:", m_context.config.LanguageName(m_language).c_str()));
    FillRows();
    // The current string stays selected while it has a row; else the same row number.
    int row = keepRow;
    // With rows {2, 5, 9} and slot 5 current, a rebuild to {2, 9} finds no match, so row 1 is kept
    // and slot 9 is shown. Had slot 5 remained, its new row would win.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i] == keepSlot) row = static_cast<int>(i);
    m_filling = true;
    ShowRow(row);
    m_filling = false;
}

// ---- control handlers ------------------------------------------------------------

void PackageEditorDialog::OnSelectString() {
    int selected = m_list.GetCurSel();
    // The list has already moved its highlight, but m_currentRow still names the old string, so
    // the edits go to the entry they were typed for.
    StoreEdits();
    if (selected < 0) selected = m_currentRow;
    m_filling = true;
    ShowRow(selected);
    m_filling = false;
}

void PackageEditorDialog::OnSelectLanguage() {
    ApplyLanguageChange();
}

void PackageEditorDialog::OnTextChanged() {
    // Read without the storage limit, so the length shown is that of the whole typed text. This
    // part also runs while the program fills the field.
    std::string text = FieldText(IDC_TRANSLATED_TEXT, std::string::npos);
    SetField(IDC_TEXT_LENGTH, base::Format("%d", static_cast<int>(text.size())));
    if (m_filling || !m_package) return;
    // English edits are copied at once into the entry and the English display beside it. Text in
    // other languages waits in the field until StoreEdits.
    if (m_language == 0) {
        if (StringEntry* entry = CurrentEntry()) {
            entry->SetText(0, FieldText(IDC_TRANSLATED_TEXT));
            m_filling = true;
            SetField(IDC_ENGLISH_TEXT, entry->Text(0));
            SetField(IDC_ENGLISH_LENGTH, base::Format("%d", static_cast<int>(entry->Text(0).size())));
            m_filling = false;
        }
    }
    m_modified = true;
}

void PackageEditorDialog::OnNotesChanged() {
    if (!m_filling && m_package) m_modified = true;
}

void PackageEditorDialog::OnReferenceChanged() {
    // The label is refreshed even while the program fills the fields; the guard below concerns the
    // modified mark alone.
    UpdateReferenceLabel();
    if (!m_filling && m_package && CurrentSlot() >= 0) m_modified = true;
}

void PackageEditorDialog::OnFlagClicked() {
    if (!CurrentEntry()) return;
    m_modified = true;
    int row = m_currentRow;
    // The entry must be up to date before FillRows, which decides from stored values whether a
    // string is listed and starred. The row number is kept, so if the string drops out of the view
    // its successor is shown.
    StoreEdits();
    FillRows();
    m_filling = true;
    ShowRow(row);
    m_filling = false;
}

void PackageEditorDialog::OnNewString() {
    if (!m_package) return;
    int slot = -1;
    // EntryAt hands back the chosen slot through its argument. A null entry, whether from the row
    // count or from EntryAt, is reported as the limit being reached.
    StringEntry* entry = static_cast<int>(m_rows.size()) < kSlotCount ? m_package->EntryAt(slot) : nullptr;
    if (!entry) {
        m_context.messages.ErrorBox(base::Format(
            "Max number of strings (%d) already reached, so you can't add any more to this file", kSlotCount));
        return;
    }
    // Stored before the insertion below, which shifts the rows that m_currentRow counts.
    StoreEdits();
    entry->Clear();
    entry->SetUsed(true);
    // Finds the place that keeps m_rows ascending by slot: with rows {0, 1, 4} and slot 2 the new
    // row is 2, giving {0, 1, 2, 4}. The list box gets its line at the same index.
    int row = 0;
    while (row < static_cast<int>(m_rows.size()) && m_rows[size_t(row)] < slot) ++row;
    m_rows.insert(m_rows.begin() + row, slot);
    m_list.InsertString(row, RowText(*entry).c_str());
    m_filling = true;
    ShowRow(row);
    m_filling = false;
    m_modified = true;
}

void PackageEditorDialog::OnDeleteString() {
    int row = m_currentRow;
    if (!m_package || row < 0) return;
    // The slot has to be read before the row is erased. The remaining entries keep their slots, so
    // their string numbers do not change.
    m_package->ClearEntry(CurrentSlot());
    m_rows.erase(m_rows.begin() + row);
    m_list.DeleteString(static_cast<UINT>(row));
    // The cleared slot is no current string: nothing is stored into it.
    m_currentRow = -1;
    m_filling = true;
    // The same row number now belongs to the next string, or ShowRow falls back to the new last
    // one.
    ShowRow(row);
    m_filling = false;
    m_modified = true;
}

void PackageEditorDialog::OnCopyLabel() {
    if (!SetClipboardText(m_hWnd, FieldText(IDC_REFERENCE_LABEL, std::string::npos)))
        m_context.messages.ErrorBox("Error opening clipboard!");
}

void PackageEditorDialog::OnCopyTasklet() {
    StringEntry* entry = CurrentEntry();
    if (!entry) {
        m_context.messages.ErrorBox("Unable to find string with reference of \"" +
                                    FieldText(IDC_REFERENCE_LABEL, std::string::npos) +
                                    "\"!\n\nThis should NEVER happen");
        return;
    }
    // The stored reference: after a clash it is the renamed one.
    StoreEdits();
    // The snippet quotes the English text even when another language is being edited.
    std::string snippet = TaskletSnippet(entry->Text(0), m_referencePrefix + entry->Reference());
    if (!SetClipboardText(m_hWnd, snippet)) m_context.messages.ErrorBox("Error opening clipboard!");
}

void PackageEditorDialog::OnDeleteForeign() {
    StringEntry* entry = CurrentEntry();
    if (!entry) return;
    if (!m_context.messages.AskWarningYesNo("Warning: This will delete all the non-english versions of the "
                                            "currently-selected string, proceed?"))
        return;
    // Starts at 1 to spare slot 0, the English text.
    for (int lang = 1; lang < kLanguageCount; ++lang) entry->SetText(lang, "");
    m_filling = true;
    // The fields are refilled from the entry; otherwise the next StoreEdits would write the
    // deleted translation back.
    ShowCurrent();
    m_filling = false;
    // The row is rebuilt because losing its translation can give the string a star.
    m_list.DeleteString(static_cast<UINT>(m_currentRow));
    m_list.InsertString(m_currentRow, RowText(*entry).c_str());
    m_list.SetCurSel(m_currentRow);
    m_modified = true;
}

// ---- leaving, opening, configurations -----------------------------------------------

void PackageEditorDialog::LeavePackage() {
    SourceSafe& ss = m_context.sourceSafe;
    // Deals with source control for the package being left and does not close it. It reads
    // m_packagePath and m_modified, so callers must run it before they change either. A package
    // that was never saved, or is not checked out by this user, needs no question.
    if (!m_package || m_packagePath.empty() || !ss.SS_Available()) return;
    if (!ss.SS_IsUnderControl(m_packagePath) || !ss.SS_IsCheckedOutByMe(m_packagePath)) return;
    if (m_modified) {
        // The right-hand call runs after a Yes and not otherwise, so the error box means that an
        // undo was requested and failed. The check-in branch below works the same way.
        if (m_context.messages.AskWarningYesNo("Since you've decided to lose changes on the file:\n\n\"" +
                                               m_packagePath + "\"\n\n...do you want to Undo Checkout as well?") &&
            !ss.SS_UndoCheckOutFile(m_packagePath))
            m_context.messages.ErrorBox("Undo Checkout failed!\n");
    } else if (m_context.messages.AskWarningYesNo("Since you've finished with the file:\n\n\"" + m_packagePath +
                                                  "\"\n\n...do you want to do a Check In?") &&
               !ss.SS_CheckInFile(m_packagePath)) {
        m_context.messages.ErrorBox("CheckIn failed!\n");
    }
}

void PackageEditorDialog::OpenFile(const std::string& path) {
    ConfigTables& config = m_context.config;
    // The folder is switched before loading, so the old one is kept to be put back if the load
    // fails.
    std::string oldFolder = config.PackageFolder();
    config.SetPackageFolder(path);
    // Loading goes into a separate object, so a failed or aborted open leaves the current package
    // and its edits in place.
    auto package = std::make_unique<StringPackage>(m_context);
    LoadResult result = package->LoadFile(path, ALL_LANGUAGES, false);
    if (result == LoadResult::Complete || result == LoadResult::Partial) {
        // Reopening the open file keeps its check-out.
        if (!base::EqualsNoCase(FullPath(path), FullPath(m_packagePath))) LeavePackage();
        m_package = std::move(package);
        m_packagePath = path;
        m_package->CheckReferences();
        UpdatePrefix();
        // The languages, flags and rows are rebuilt once the new package is installed, and the
        // first string is shown last because ShowRow needs finished rows.
        ResetView();
        FillRows();
        m_filling = true;
        ShowRow(m_rows.empty() ? -1 : 0);
        m_filling = false;
        UpdateTitle();
        m_modified = false;
        if (result == LoadResult::Partial)
            m_context.messages.WarningBox("Only part of \"" + path +
                                          "\" could be read: saving it will leave out what was not read.");
    } else {
        config.SetPackageFolder(oldFolder);
        // An aborted load gets no message here; the other failures are explained.
        if (result != LoadResult::Aborted) {
            std::string why = result == LoadResult::NotAPackage ? "it is not a string package" : package->FileError();
            m_context.messages.ErrorBox("Could not open \"" + path + "\": " + why);
        }
    }
    UpdateControls();
    if (!config.IsLoaded())
        Box("No config file has been loaded. Load a config file now or you will be destroyed.", "Load Config File",
            BoxIcon::Warning);
}

void PackageEditorDialog::LoadConfig(const std::string& path) {
    // Drops the package without asking, so questions about unsaved work and check-outs belong to
    // the caller, as in OnLoadConfig.
    m_package.reset();
    m_modified = false;
    m_context.config.Load(path);
    m_packagePath.clear();
    m_exportFolder.clear();
    UpdatePrefix();
    // Must follow the load, since the language list and flag names are taken from the
    // configuration.
    ResetView();
    UpdateControls();
    UpdateTitle();
}

// ---- menu --------------------------------------------------------------------

void PackageEditorDialog::OnFileNew() {
    if (m_modified && !Ask(std::string(kNotSaved) + "erase the existing one?", "New String Package", BoxIcon::Error))
        return;
    // The properties are edited on a package that is not yet installed, so Cancel leaves the open
    // one untouched.
    auto package = std::make_unique<StringPackage>(m_context);
    PackagePropertiesDialog properties(*package, m_packagePath, m_context, this);
    if (properties.DoModal() != IDOK) return;
    LeavePackage();
    m_package = std::move(package);
    // An empty path marks a package that has no file yet, and makes OnFileSave go through
    // OnFileSaveAs.
    m_packagePath.clear();
    UpdatePrefix();
    ResetView();
    UpdateTitle();
    // Set after ResetView, which clears it, so that a new package counts as unsaved from the
    // start.
    m_modified = true;
    UpdateControls();
}

void PackageEditorDialog::OnFileOpen() {
    if (m_modified && !Ask(std::string(kNotSaved) + "open a new one?", "Open String Package", BoxIcon::Error)) return;
    std::string initial = m_context.config.GetPackageFolder(m_packagePath, true) + "*.sp";
    CFileDialog dialog(TRUE, ".sp", initial.c_str(), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, kPackageFilter, this);
    if (dialog.DoModal() != IDOK) return;
    OpenFile(dialog.GetPathName().Str());
}

void PackageEditorDialog::OnFileSave() {
    if (!m_package) return;
    if (m_packagePath.empty()) {
        OnFileSaveAs();
        return;
    }
    StoreEdits();
    if (m_package->Save(m_packagePath, ALL_LANGUAGES, false, false)) {
        m_modified = false;
    } else {
        // StoreEdits has changed only the package in memory, so after a failed write it is marked
        // unsaved and leaving it will ask first.
        m_modified = true;
        Box("Could not create file '" + m_packagePath +
                "'!  File has NOT been saved! Perhaps it hasn't been checked out.",
            "Save", BoxIcon::Warning);
    }
}

void PackageEditorDialog::OnFileSaveAs() {
    if (!m_package) return;
    // Done before the dialog, so the edits reach the package even if the user cancels the save.
    StoreEdits();
    CFileDialog dialog(FALSE, ".sp", m_packagePath.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPackageFilter,
                       this);
    if (dialog.DoModal() != IDOK) return;
    std::string path = dialog.GetPathName().Str();
    // An export is written as one; the package keeps its own path.
    bool exportFile = base::EndsWithNoCase(path, ".spe");
    // The type follows the final file name, not the filter chosen in the dialog: a name ending in
    // .SPE is an export too. After an export the package keeps its path and its modified mark.
    if (!m_package->Save(path, ALL_LANGUAGES, false, exportFile)) {
        Box("Could not create file '" + path + "'!  File has NOT been saved!", "Save As", BoxIcon::Warning);
    } else if (!exportFile) {
        m_packagePath = path;
        m_modified = false;
    }
    UpdateTitle();
}

void PackageEditorDialog::OnLoadConfig() {
    bool leave = false;
    // With SourceSafe available and a named file the question is asked even without changes,
    // because another configuration may mean another database. In the remaining cases unsaved
    // changes alone call for one.
    if (m_package && !m_packagePath.empty() && m_context.sourceSafe.SS_Available()) {
        if (!m_context.messages.AskWarningYesNo(
                "Since you're using SourceSafe and have a file loaded, it will be deleted in order to avoid using "
                "the wrong database\n\nDelete current file and load new config? (NO will abort config load)"))
            return;
        leave = true;
    } else if (m_package && m_modified &&
               !Ask(std::string(kNotSaved) + "load a new config file?", "Load Config File", BoxIcon::Error)) {
        return;
    }
    std::string path;
    if (m_context.messages.AskWarningYesNo(std::string("Use \"") + kDefaultConfig + "\"?")) {
        path = kDefaultConfig;
    } else {
        CFileDialog dialog(TRUE, ".cfg", m_context.config.ConfigPath().c_str(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                           "Configuration (*.cfg)|*.cfg||", this);
        if (dialog.DoModal() != IDOK) return;
        path = dialog.GetPathName().Str();
    }
    if (path.empty()) return;
    // The package is left only once the new configuration is chosen.
    if (leave) LeavePackage();
    LoadConfig(path);
}

void PackageEditorDialog::OnProperties() {
    if (!m_package) return;
    // The fields are reloaded from the entry at the end, so edits not stored now would be lost.
    StoreEdits();
    PackagePropertiesDialog properties(*m_package, m_packagePath, m_context, this);
    if (properties.DoModal() != IDOK) return;
    m_modified = true;
    // The prefix comes before the label, which is built from it.
    UpdatePrefix();
    UpdateReferenceLabel();
    m_filling = true;
    // Shows the current string again because its displayed number depends on the package ID, which
    // the dialog may have changed.
    ShowRow(m_currentRow);
    m_filling = false;
}

void PackageEditorDialog::ExportHeader(bool cHeader) {
    if (!m_package) return;
    // The exporters read the package and not the fields, so current edits have to be stored first.
    // The export leaves m_packagePath and m_modified as they are.
    StoreEdits();
    const char* extension = cHeader ? ".h" : ".ds";
    std::string initial = HeaderNameFor(m_packagePath, extension);
    CFileDialog dialog(FALSE, extension, initial.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       cHeader ? "C Header (*.h)|*.h||" : "DS Header (*.ds)|*.ds||", this);
    if (dialog.DoModal() != IDOK) return;
    std::string path = dialog.GetPathName().Str();
    bool ok = cHeader ? ExportCHeader(*m_package, path) : ExportDsHeader(*m_package, path);
    if (!ok)
        Box("Could not create file '" + path + "'!  File has NOT been saved!",
            cHeader ? "Export C Header" : "Export DS Header", BoxIcon::Warning);
}

void PackageEditorDialog::OnExportCHeader() {
    ExportHeader(true);
}

void PackageEditorDialog::OnExportDsHeader() {
    ExportHeader(false);
}

void PackageEditorDialog::OnExportForeign() {
    if (!m_package) return;
    StoreEdits();
    // Proposes the package's own name in the last export folder: d:\out and s:\text\menu.sp give
    // d:\out\menu.spe. Before a first export it is placed beside the package.
    std::string initial =
        (m_exportFolder.empty() ? WithoutExtension(m_packagePath)
                                : m_exportFolder + "\\" + WithoutExtension(base::FilePart(m_packagePath))) +
        ".spe";
    CFileDialog dialog(FALSE, ".spe", initial.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kExportFilter, this);
    if (dialog.DoModal() != IDOK) return;
    std::string path = dialog.GetPathName().Str();
    size_t slash = path.find_last_of("\\/");
    // Remembered without its trailing separator, which is added again when a name is proposed. It
    // is kept even if the save then fails.
    m_exportFolder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    // Writes the current language alone, unlike Save As, which writes all of them.
    if (!m_package->Save(path, m_language, false, true))
        Box("Could not create file '" + path + "'!  File has NOT been saved!", "Foreign Export", BoxIcon::Warning);
}

void PackageEditorDialog::OnMergeReExport() {
    if (!m_package) return;
    StoreEdits();
    // The settings object outlives this call, so values taken from the editor are refreshed before
    // each run while the rest carries over from the last one.
    m_mergeSettings.packagePath = m_packagePath;
    m_mergeSettings.exportFolder = m_exportFolder;
    m_mergeSettings.languageSlot = m_language;
    MergeCommandResult result = MergeAndReExportCommand(this, m_context, m_mergeSettings);
    if (!result.openPackageRewritten || m_packagePath.empty()) return;
    // The merge saved the open package: the editor's copy is stale.
    if (m_modified && !Ask("The merge has rewritten \"" + m_packagePath +
                               "\".\n\nReload it? ('No' keeps your unsaved changes, which a save would write over "
                               "the merged translations)",
                           "Merge & Re-Export", BoxIcon::Warning))
        return;
    // Read into a new object, so the editor keeps its present package if the reload fails.
    auto package = std::make_unique<StringPackage>(m_context);
    LoadResult loaded = package->LoadFile(m_packagePath, ALL_LANGUAGES, true);
    if (loaded != LoadResult::Complete && loaded != LoadResult::Partial) {
        m_context.messages.ErrorBox("Could not reload \"" + m_packagePath + "\": " + package->FileError());
        return;
    }
    // Taken before ResetView sets it to -1. The language returns to the first one and the rows may
    // differ, so this restores a position in the list, not necessarily the same string.
    int row = m_currentRow;
    m_package = std::move(package);
    UpdatePrefix();
    ResetView();
    FillRows();
    m_filling = true;
    ShowRow(row);
    m_filling = false;
    m_modified = false;
}

void PackageEditorDialog::OnExit() {
    if (m_package && m_modified && !Ask(std::string(kNotSaved) + "exit?", "Quit", BoxIcon::Error)) {
        m_closing = false;
        return;
    }
    // Needs the package, its path and the modified mark, so it runs before the package is
    // released. Leaving with unsaved changes offers to undo the check-out, leaving without them
    // offers a check-in.
    LeavePackage();
    m_package.reset();
    EndDialog(IDOK);
}

void PackageEditorDialog::OnClose() {
    m_closing = true;
    OnExit();
}

void PackageEditorDialog::OnSysCommand(UINT id, LPARAM) {
    // Windows uses the low four bits of a system command itself, so they are masked off.
    // Identifiers 0x10 to 0x1F all become 16 and open the about box; 0x1A, for instance, does too.
    if ((id & 0xFFF0) >= 16 && (id & 0xFFF0) <= 31) {
        AboutDialog about;
        about.DoModal();
        return;
    }
    // Passes the original message on, so moving, sizing and closing through the system menu keep
    // working.
    Default();
}

void PackageEditorDialog::OnShowAll() {
    m_showAll = !m_showAll;
    UpdateControls();
    // Reused because it stores the edits, rebuilds the rows under the new filter and keeps the
    // current string selected. The language is simply read again.
    ApplyLanguageChange();
}

void PackageEditorDialog::OnCheck() {
    // The command is given the path and not the open package, so edits that exist only in memory
    // are not passed to it.
    CheckTranslationsCommand(this, m_context, m_packagePath);
}

void PackageEditorDialog::JumpToSlot(int slot) {
    // A negative slot means there is no string to show, and the current one stays as it is.
    if (slot < 0) return;
    StoreEdits();
    // Captures by reference, so the second call searches the rows rebuilt in between.
    auto rowOf = [&] {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i] == slot) return static_cast<int>(i);
        return -1;
    };
    int row = rowOf();
    if (row < 0 && !m_showAll) {
        // The found string is hidden in this view: show them all.
        m_showAll = true;
        // The edits were stored above, so the rows can be rebuilt here. The menu's check mark
        // catches up through the UpdateControls call in ShowRow.
        FillRows();
        row = rowOf();
    }
    if (row < 0) return;
    m_filling = true;
    ShowRow(row);
    m_filling = false;
}

void PackageEditorDialog::OnSearchReference() {
    if (!m_package) return;
    // The prefix is handed over with the package because entries store their references without
    // it.
    JumpToSlot(m_referenceSearch.Run(*m_package, m_referencePrefix, m_context.messages));
}

void PackageEditorDialog::OnSearchText() {
    if (!m_package) return;
    JumpToSlot(m_textSearch.Run(*m_package, m_context.messages));
}
