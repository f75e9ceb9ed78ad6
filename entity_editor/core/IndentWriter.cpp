#include "IndentWriter.h"

#include "EntityKeywords.h"
#include "FileUtil.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

std::string FormatFloat(float value) {
    char buffer[64];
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
    m_tempPath = NativePath(m_path) + ".~tmp";
    m_file = std::fopen(m_tempPath.c_str(), "wb");
    if (!m_file) m_failed = true;
}

CIndentWriter::~CIndentWriter() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_finished && !m_tempPath.empty()) std::remove(m_tempPath.c_str());
}

void CIndentWriter::Put(const char* data, std::size_t size) {
    if (!m_file || size == 0) return;
    if (std::fwrite(data, 1, size, m_file) != size) m_failed = true;
}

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

bool CIndentWriter::Finish() {
    if (m_finished) return !m_failed;
    if (m_file) {
        if (std::fflush(m_file) != 0) m_failed = true;
        if (std::fclose(m_file) != 0) m_failed = true;
        m_file = nullptr;
    }
    if (!m_failed) {
        std::error_code ec;
        std::filesystem::rename(m_tempPath, NativePath(m_path), ec);
        if (ec) m_failed = true;
    }
    if (m_failed) {
        std::remove(m_tempPath.c_str());
        m_finished = true;
        return false;
    }
    m_finished = true;
    return true;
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
