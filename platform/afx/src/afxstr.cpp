/*
 * Cuts, searches, trims, formats and loads text held in the std::string m_s. Positions and counts
 * out of range are clamped or give an empty string, and a failed search gives -1. Code that writes
 * through GetBuffer must call ReleaseBuffer afterwards, so that the stored length fits the text
 * again.
 */
#include "afx.h"

#include "StringFormat.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <vector>

CString CString::Left(int count) const {
    if (count <= 0) return CString();
    return CString(m_s.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    if (count <= 0) return CString();
    size_t n = static_cast<size_t>(count);
    if (n >= m_s.size()) return *this;
    return CString(m_s.substr(m_s.size() - n));
}

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    // substr throws when the start lies past the end, so that case is caught here. It cuts a count
    // that is too large by itself: Mid(4, 10) of "abcdef" gives "ef".
    if (static_cast<size_t>(first) >= m_s.size()) return CString();
    if (count < 0) return CString(m_s.substr(static_cast<size_t>(first)));
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(char ch, int start) const {
    if (start < 0) start = 0;
    size_t p = m_s.find(ch, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const {
    if (start < 0) start = 0;
    // A null sub counts as the empty string, which is found at start itself unless start lies past
    // the end.
    size_t p = m_s.find(sub ? sub : "", static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const {
    size_t p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

void CString::MakeLower() {
    for (char& c : m_s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void CString::MakeUpper() {
    for (char& c : m_s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    m_s = base::FormatV(format, args);
    va_end(args);
}

void CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[i]))) ++i;
    m_s.erase(0, i);
}

void CString::TrimRight() {
    size_t n = m_s.size();
    while (n > 0 && std::isspace(static_cast<unsigned char>(m_s[n - 1]))) --n;
    m_s.resize(n);
}

int CString::Replace(char from, char to) {
    int count = 0;
    for (char& c : m_s) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
    return count;
}

char* CString::GetBuffer(int minLength) {
    // Only grows the text, filling it with '\0'; a longer text keeps its length.
    if (minLength > 0 && m_s.size() < static_cast<size_t>(minLength)) m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        // A negative length means the text ends at its first '\0', which drops the filling from
        // GetBuffer.
        size_t end = m_s.find('\0');
        if (end != std::string::npos) m_s.resize(end);
    } else if (static_cast<size_t>(newLength) <= m_s.size()) {
        m_s.resize(static_cast<size_t>(newLength));
    }
}

BOOL CString::LoadString(UINT id) {
    char buf[1024];
    // The module that holds the library's code holds the program's strings.
    int n = ::LoadStringA(AfxGetResourceHandle(), id, buf, sizeof buf);
    // A missing string leaves the old text in place; a found one is cut to the 1023 characters
    // that fit in buf.
    if (n <= 0) return FALSE;
    m_s.assign(buf, static_cast<size_t>(n));
    return TRUE;
}
