#include "XsiTextFile.h"

#include <cctype>
#include <cmath>

#include "SaveFile.h"
#include "StringFormat.h"
#include "TextCompare.h"

namespace {

constexpr double kZeroBelow = 4.999999987376214e-07;
constexpr size_t kNameLimit = 127;

bool IsNameChar(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
           c == '.' || c == '/' || c == '\\';
}

}  // namespace

void CXsiTextFile::WriteInt(int value) {
    m_text += base::Format("%d", value);
}

void CXsiTextFile::WriteQuoted(std::string_view text) {
    m_text += '"';
    m_text.append(text);
    m_text += '"';
}

void CXsiTextFile::WriteIndent(int n) {
    if (n > 0) m_text.append((size_t)n, ' ');
}

void CXsiTextFile::WriteFloat(float value, int decimals) {
    WriteDouble(value, decimals);
}

void CXsiTextFile::WriteDouble(double value, int decimals) {
    if (std::isnan(value)) {
        m_nonFinite = true;
        value = 0;
    } else if (std::isinf(value)) {
        m_nonFinite = true;
        value = value < 0 ? -kXsiLargestValue : kXsiLargestValue;
    }
    if (std::fabs(value) <= kZeroBelow) value = 0;  // also turns -0 into 0
    if (decimals >= 1 && decimals <= 6)
        m_text += base::Format("%.*f", decimals, value);
    else
        m_text += base::Format("%g", value);
}

bool CXsiTextFile::Save(const std::string& path, std::string* error) const {
    base::SaveFile file;
    const bool saved = file.Open(path) && file.WriteText(m_text) && file.Commit();
    if (!saved && error) *error = file.Error();
    return saved;
}

std::string XsiName(std::string_view text) {
    std::string name;
    for (char c : text.substr(0, kNameLimit)) name += IsNameChar((unsigned char)c) ? c : '_';
    // The reader starts a name only with a letter, a digit or '_'.
    if (!name.empty() && !std::isalnum((unsigned char)name[0])) name[0] = '_';
    return name;
}

std::string XsiIdentifier(std::string_view text) {
    std::string id;
    for (char c : text) {
        const unsigned char u = (unsigned char)c;
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_')
            id += c;
        else if ((u == '\\' || u == '/' || u == ' ') && !id.empty())
            id += '_';
    }
    return id;
}

const std::string& CXsiNameTable::NameFor(const void* object, const std::string& wanted) {
    auto known = m_names.find(object);
    if (known != m_names.end()) return known->second;
    std::string base = wanted.empty() ? m_emptyName : wanted.substr(0, kNameLimit);
    std::string name = base;
    for (int n = 2; m_taken.count(base::ToLower(name)); ++n) {
        const std::string suffix = base::Format("_%d", n);
        name = base.substr(0, kNameLimit - suffix.size()) + suffix;
    }
    m_taken.emplace(base::ToLower(name), object);
    return m_names.emplace(object, name).first->second;
}
