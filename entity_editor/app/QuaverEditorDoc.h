// The document: one entity file.
#pragma once

#include <afxwin.h>

class CEntityFile;

// Update hints of the document's views.
constexpr LPARAM kHintRebuild = 1;

class CQuaverEditorDoc : public CDocument {
    DECLARE_DYNCREATE(CQuaverEditorDoc)

  public:
    CQuaverEditorDoc() = default;
    ~CQuaverEditorDoc() override;

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    BOOL OnSaveDocument(const char* path) override;

    CEntityFile* GetEntityFile() const { return m_entityFile; }
    CEntityFile* CreateEntityFile();

  private:
    void DiscardEntityFile();

    CEntityFile* m_entityFile = nullptr;
    // A file read only in part was not yet saved over: ask before doing so.
    bool m_warnBeforeSavingOver = false;
};
