/*
 * Writes indented text through a base::SaveFile, keeping track of the column so that values can be
 * aligned. Text, numbers and keywords pass through WriteText, which adds the indentation lazily at
 * the first text of a line, and then through Put. A failure is remembered in m_failed rather than
 * returned, so callers may write everything and look only at the result of Finish.
 */
#include "IndentWriter.h"

#include "EntityKeywords.h"
#include "PathName.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

std::string FormatFloat(float value) {
    char buffer[64];
    // Six significant digits without trailing zeros, whatever the locale: 0.5 gives "0.5" and
    // 1000000 gives "1e+06".
    auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, 6);
    return std::string(buffer, r.ptr);
}

std::string FormatInt(int value) {
    char buffer[16];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

CIndentWriter::CIndentWriter(const char* directoryPart, const char* filePart) {
    if (directoryPart && filePart)
        m_path = std::string(directoryPart) + "\\" + filePart;
    else if (filePart)
        m_path = filePart;
    else if (directoryPart)
        m_path = directoryPart;
    if (m_path.empty()) {
        m_failed = true;
        return;
    }
    std::string target = base::NativePath(m_path);
    std::error_code ec;
    // symlink_status does not follow links, so a link with a missing target still counts as
    // existing. This must be asked before anything is saved.
    m_targetExisted = std::filesystem::exists(std::filesystem::symlink_status(target, ec));
    if (!m_file.Open(target)) m_failed = true;
}

// An unfinished writer discards its temporary file; the target stays.
CIndentWriter::~CIndentWriter() = default;

std::string CIndentWriter::GetError() const {
    if (m_path.empty()) return "no file name was given";
    return m_file.Error();
}

void CIndentWriter::Put(const char* data, std::size_t size) {
    // After a failed open, output is dropped quietly; the constructor has already set m_failed.
    if (!m_file.IsOpen() || size == 0) return;
    if (!m_file.Write(data, size)) m_failed = true;
}

// Null or empty text still writes the pending indentation and ends the line-start state. The
// column counts bytes.
void CIndentWriter::WriteText(const char* text) {
    if (m_atLineStart && m_indent > 0) {
        std::string spaces(static_cast<std::size_t>(m_indent), ' ');
        Put(spaces.data(), spaces.size());
        m_column = m_indent;
    }
    m_atLineStart = false;
    if (text) {
        std::size_t n = std::strlen(text);
        Put(text, n);
        m_column += static_cast<int>(n);
    }
}

void CIndentWriter::NewLine() {
    Put("\r\n", 2);
    m_atLineStart = true;
    m_column = 0;
}

void CIndentWriter::WriteChar(char c) {
    char text[2] = {c, 0};
    WriteText(text);
}

void CIndentWriter::WriteInt(int value) {
    WriteText(FormatInt(value).c_str());
}

void CIndentWriter::WriteFloat(float value) {
    WriteText(FormatFloat(value).c_str());
}

void CIndentWriter::WriteBool(bool value) {
    WriteText(value ? "1" : "0");
}

void CIndentWriter::Indent() {
    m_indent += m_indentStep;
}

void CIndentWriter::Unindent() {
    m_indent -= m_indentStep;
    if (m_indent < 0) m_indent = 0;
}

// Positive n writes n blanks, zero the default pad. Negative n aligns to column -n past the
// indent: with indent 4, column 10 and n = -20 it writes 14 blanks and ends at column 24. Text
// already past that column gets the default pad, so two values never touch.
void CIndentWriter::Pad(int n) {
    int count;
    if (n > 0)
        count = n;
    else if (n == 0)
        count = m_defaultPad;
    else {
        count = m_indent - m_column - n;
        if (count <= 0) count = m_defaultPad;
    }
    std::string spaces(static_cast<std::size_t>(count), ' ');
    Put(spaces.data(), spaces.size());
    m_column += count;
}

// Repeated calls return the first result without committing again.
bool CIndentWriter::Finish() {
    if (m_finished) return !m_failed;
    m_finished = true;
    if (m_failed) {
        m_file.Discard();
        return false;
    }
    if (!m_file.Commit()) m_failed = true;
    return !m_failed;
}

void WriteKeyword(CIndentWriter& writer, int id, const KeywordEntry* table, bool quoted) {
    if (quoted) writer.WriteChar('"');
    const char* name = KeywordNameById(table, id);
    if (name)
        writer.WriteText(name);
    else
        writer.WriteText(nullptr);
    if (quoted) writer.WriteChar('"');
}
