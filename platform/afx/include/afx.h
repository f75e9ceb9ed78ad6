// Core of the MFC subset: basic types and CString.
#pragma once

#include <windows.h>

#include <string>

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// A byte string with the MFC interface the tools use.
class CString {
  public:
    CString() = default;
    CString(const char* text) : m_s(text ? text : "") {}
    CString(const std::string& text) : m_s(text) {}
    CString(char ch, int count = 1) : m_s(count > 0 ? static_cast<size_t>(count) : 0, ch) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int i) const { return m_s[static_cast<size_t>(i)]; }
    char operator[](int i) const { return GetAt(i); }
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
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    int Compare(const char* text) const { return m_s.compare(text ? text : ""); }
    int CompareNoCase(const char* text) const { return lstrcmpiA(m_s.c_str(), text ? text : ""); }

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first, int count = -1) const;
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    void MakeLower();
    void MakeUpper();

    // printf-style formatting; the format is always the program's own text.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Loads a string resource of the program; false when there is none.
    BOOL LoadString(UINT id);

  private:
    std::string m_s;
};
