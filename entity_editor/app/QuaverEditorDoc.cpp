/*
 * Ties an MFC document to one CEntityFile, which the document owns. Loading goes through
 * Serialize, but saving bypasses the archive: OnSaveDocument has the entity file write itself.
 * Source control is told before a file is read and when it is dropped.
 */
#include "QuaverEditorDoc.h"

#include "EntityFile.h"
#include "QuaverEditor.h"
#include "TextCompare.h"

#include <string>

IMPLEMENT_DYNCREATE(CQuaverEditorDoc, CDocument)

CQuaverEditorDoc::~CQuaverEditorDoc() {
    DiscardEntityFile();
}

void CQuaverEditorDoc::DiscardEntityFile() {
    if (!m_entityFile) return;
    // Read before the delete, because the name is obtained from the file object.
    const char* filePart = m_entityFile->GetFilePart();
    theApp.GetSourceControl().ReleaseFile(filePart ? filePart : "");
    delete m_entityFile;
    m_entityFile = nullptr;
    m_warnBeforeSavingOver = false;
}

BOOL CQuaverEditorDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    DiscardEntityFile();
    return TRUE;
}

void CQuaverEditorDoc::Serialize(CArchive& ar) {
    // Storing does nothing here; OnSaveDocument writes the file.
    if (!ar.IsLoading()) return;
    DiscardEntityFile();
    CString path = ar.GetFile()->GetFilePath();
    theApp.GetSourceControl().PrepareFile(path);
    m_entityFile = new CEntityFile(nullptr, path, theApp.GetMessages());
    m_warnBeforeSavingOver = m_entityFile->IsIncomplete();
    // The view fills itself in its initial update, which follows the load.
}

// Creates an empty file on first need, so even an untouched new document can be saved.
CEntityFile* CQuaverEditorDoc::CreateEntityFile() {
    if (!m_entityFile) m_entityFile = new CEntityFile(theApp.GetMessages());
    return m_entityFile;
}

BOOL CQuaverEditorDoc::OnSaveDocument(const char* path) {
    CEntityFile* file = CreateEntityFile();
    // Saving over a file that was read only in part would lose what was skipped.
    if (m_warnBeforeSavingOver && base::EqualsNoCase(path, GetPathName().Str())) {
        std::string question = std::string(path) +
                               "\nwas read only in part: saving replaces it with what was read, and the rest is "
                               "lost.\nSave over it anyway? (Choose No, then Save As, to keep it.)";
        if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return FALSE;
    }
    if (!file->SaveAs(nullptr, path)) return FALSE;
    m_warnBeforeSavingOver = false;
    SetModifiedFlag(FALSE);
    return TRUE;
}
