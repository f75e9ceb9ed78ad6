// Core of the MFC subset: basic types and CString.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Holds the base layer of the library: a byte string over std::string, class records that can be
// asked about at run time, and a file with an archive on top. A class record links to the record
// of its base class, and IsKindOf starts at the record the virtual GetRuntimeClass returns for the
// object. An archive borrows its CFile and has one direction, fixed when it is constructed. The
// file therefore has to outlive the archive and be opened in a mode that fits that direction.
HINSTANCE AfxGetResourceHandle();

// A byte string with the MFC interface the tools use.
class CString {
  public:
    CString() = default;
    // Null becomes the empty string, because std::string cannot be built from a null pointer.
    CString(const char* text) : m_s(text ? text : "") {}
    CString(const std::string& text) : m_s(text) {}
    // A count of zero or less gives an empty string; without the test a negative count would turn
    // into a huge size_t. CString('x', 3) is "xxx" and CString('x', -1) is "".
    CString(char ch, int count = 1) : m_s(count > 0 ? static_cast<size_t>(count) : 0, ch) {}

    // Counts bytes, so a character of a double-byte code page can count as two.
    int GetLength() const { return static_cast<int>(m_s.size()); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // There is no range check: i has to lie between 0 and GetLength(). Index GetLength() itself
    // reads the terminating NUL.
    char GetAt(int i) const { return m_s[static_cast<size_t>(i)]; }
    char operator[](int i) const { return GetAt(i); }
    // The pointer belongs to this string and goes stale with the next change or the end of the
    // object. A variadic call does not apply this conversion, so cast to const char* when passing
    // a CString to Format.
    operator const char*() const { return m_s.c_str(); }
    const std::string& Str() const { return m_s; }

    CString& operator=(const char* text) {
        m_s = text ? text : "";
        return *this;
    }
    CString& operator=(const std::string& text) {
        m_s = text;
        return *this;
    }
    CString& operator+=(const CString& o) {
        m_s += o.m_s;
        return *this;
    }
    CString& operator+=(const char* text) {
        if (text) m_s += text;
        return *this;
    }
    CString& operator+=(char ch) {
        m_s += ch;
        return *this;
    }
    // These operators are friends so that either side may be plain text; a null pointer counts as
    // empty there.
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    int Compare(const char* text) const { return m_s.compare(text ? text : ""); }
    // Compares by the rules of the user's locale, so its order can differ from the byte order
    // Compare gives.
    int CompareNoCase(const char* text) const { return lstrcmpiA(m_s.c_str(), text ? text : ""); }

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first, int count = -1) const;
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    void MakeLower();
    void MakeUpper();

    void TrimLeft();
    void TrimRight();
    int Replace(char from, char to);
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    // printf-style formatting; the format is always the program's own text.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Loads a string resource of the program; false when there is none.
    BOOL LoadString(UINT id);

  private:
    std::string m_s;
};

// ---- run-time classes ----------------------------------------------------

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    // A new object of the class; none for a class without DECLARE_DYNCREATE.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

// Pastes the class name onto "class": RUNTIME_CLASS(CWnd) becomes (&CWnd::classCWnd), the address
// of a static member.
#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)

// Leaves the access level at public, so a class that wants its next members protected or private
// has to say so after the macro.
#define DECLARE_DYNAMIC(theClass)         \
  public:                                 \
    static CRuntimeClass class##theClass; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(theClass) \
    DECLARE_DYNAMIC(theClass)       \
    static CObject* CreateObject();

// The record is filled from a literal and addresses, so it is ready before any constructor of a
// global object runs, and the base's record may sit in another source file. Use it in one source
// file per class, since it defines a static member.
#define IMPLEMENT_RUNTIMECLASS(theClass, baseClass, create)                                  \
    CRuntimeClass theClass::class##theClass = {#theClass, create, RUNTIME_CLASS(baseClass)}; \
    CRuntimeClass* theClass::GetRuntimeClass() const {                                       \
        return RUNTIME_CLASS(theClass);                                                      \
    }

#define IMPLEMENT_DYNAMIC(theClass, baseClass) IMPLEMENT_RUNTIMECLASS(theClass, baseClass, nullptr)

// The class needs a default constructor. The caller receives a plain new object and has to know
// how that class is deleted.
#define IMPLEMENT_DYNCREATE(theClass, baseClass) \
    CObject* theClass::CreateObject() {          \
        return new theClass;                     \
    }                                            \
    IMPLEMENT_RUNTIMECLASS(theClass, baseClass, &theClass::CreateObject)

class CObject {
  public:
    CObject() = default;
    virtual ~CObject() = default;
    // Copying is off for the whole hierarchy; a copied CGdiObject, for example, would delete the
    // same handle twice.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
};

// ---- files and archives --------------------------------------------------

// A file opened for a document's archive.
class CFile {
  public:
    // modeRead is 0 and cannot be tested with &; a file is opened for reading when modeWrite is
    // absent. Creating a file to write takes modeCreate | modeWrite, which is 0x1001.
    enum OpenFlags : UINT { modeRead = 0x0000, modeWrite = 0x0001, modeCreate = 0x1000 };
    CFile() = default;
    virtual ~CFile() { Close(); }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    BOOL Open(const char* path, UINT flags);
    void Close();
    virtual UINT Read(void* buffer, UINT count);
    // False when not everything was written.
    virtual BOOL Write(const void* buffer, UINT count);
    virtual CString GetFilePath() const { return m_path; }
    CString GetFileName() const;

  private:
    // INVALID_HANDLE_VALUE and not null marks a closed file, because that is what CreateFile
    // returns on failure.
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    CString m_path;
};

// Reads or writes a document through its file.
class CArchive {
  public:
    enum Mode { store = 0, load = 1 };
    // Stores the pointer without opening or closing anything; Read uses it unchecked, so it must
    // not be null.
    CArchive(CFile* file, UINT mode) : m_pFile(file), m_nMode(mode) {}

    BOOL IsLoading() const { return m_nMode == load; }
    BOOL IsStoring() const { return m_nMode == store; }
    CFile* GetFile() const { return m_pFile; }
    UINT Read(void* buffer, UINT count) { return m_pFile->Read(buffer, count); }
    // Has no result to test, so a caller that stores a document has to look at m_bFailed after its
    // last write.
    void Write(const void* buffer, UINT count);
    // One line without its line end; false at the end of the file.
    BOOL ReadString(CString& line);
    void WriteString(const char* text);
    // A write failed.
    BOOL m_bFailed = FALSE;

  private:
    CFile* m_pFile;
    UINT m_nMode;
};
