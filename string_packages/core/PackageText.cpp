/*
 * Turns package text into token and value pairs and writes values back in a form the reader
 * understands. LineSource cuts the buffer into lines, and LineReader looks up the first word of a
 * line and decodes the rest as a quoted or a plain value. WriteQuoted and WriteValue are the
 * counterparts for output.
 */
#include "PackageText.h"

#include "TextCompare.h"

namespace {

// A keyword's position is its PackageToken value, so this table and the enum must keep the same
// order.
const char* const kKeywords[kKeywordCount] = {
    "VERSION",
    "ID",
    "REFERENCE",
    "DESCRIPTION",
    "COUNT",
    "FLAGS",
    "SP_FLAG1",
    "SP_FLAG2",
    "SP_FLAG3",
    "SP_FLAG4",
    "SP_FLAG5",
    "SP_FLAG6",
    "SP_FLAG7",
    "SP_FLAG8",
    "SP_FLAG9",
    "SP_FLAG_ORIGINAL",
    "{",
    "}",
    "INDEX",
    "NOTES",
    "CONFIG",
    "TEXT_LANGUAGE1",
    "TEXT_LANGUAGE2",
    "TEXT_LANGUAGE3",
    "TEXT_LANGUAGE4",
    "TEXT_LANGUAGE5",
    "TEXT_LANGUAGE6",
    "TEXT_LANGUAGE7",
    "TEXT_LANGUAGE8",
    "TEXT_LANGUAGE9",
    "TEXT_LANGUAGE10",
};

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}
bool IsGap(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

const char* KeywordText(int token) {
    return token >= 0 && token < kKeywordCount ? kKeywords[token] : "";
}

int LookupKeyword(std::string_view word) {
    for (int i = 0; i < kKeywordCount; ++i)
        if (base::EqualsNoCase(word, kKeywords[i])) return i;
    return -1;
}

int LookupKeywordPrefix(std::string_view& text) {
    for (int i = 0; i < kKeywordCount; ++i) {
        std::string_view k = kKeywords[i];
        if (base::StartsWithNoCase(text, k)) {
            text.remove_prefix(k.size());
            while (!text.empty() && text[0] == ' ') text.remove_prefix(1);
            return i;
        }
    }
    return -1;
}

bool LineSource::ReadLine(std::string_view& line) {
    if (m_pos >= m_text.size()) return false;
    // A line ends after LF, CR LF or a lone CR (old Mac files).
    size_t lf = m_text.find('\n', m_pos);
    size_t end = lf == std::string_view::npos ? m_text.size() : lf + 1;
    size_t cr = m_text.substr(m_pos, end - m_pos).find('\r');
    if (cr != std::string_view::npos) {
        cr += m_pos;
        // A CR right before the LF belongs to the same break; any other CR ends the line itself.
        // "a\rb\r\n" gives "a\r" and then "b\r\n".
        if (cr + 1 != lf) end = cr + 1;
    }
    line = m_text.substr(m_pos, end - m_pos);
    m_pos = end;
    return true;
}

PackageLine LineReader::NextLine() {
    PackageLine result;
    std::string_view line;
    for (;;) {
        if (!m_source.ReadLine(line)) {
            // An unknown word also yields token -1, so this flag is what tells the real end of the
            // text apart.
            m_atEnd = true;
            return result;
        }
        // ReadLine hands out at least one character, so line[0] exists.
        if (!IsBreak(line[0])) break;
    }
    size_t p = 0;
    while (p < line.size() && IsGap(line[p])) ++p;
    size_t w = p;
    while (p < line.size() && !IsGap(line[p])) ++p;
    result.token = LookupKeyword(line.substr(w, p - w));
    while (p < line.size() && IsGap(line[p])) ++p;

    if (p >= line.size() || line[p] != '"') {
        size_t e = p;
        while (e < line.size() && !IsBreak(line[e])) ++e;
        while (e > p && (line[e - 1] == ' ' || line[e - 1] == '\t')) --e;
        result.value.assign(line.substr(p, e - p));
        return result;
    }

    size_t start = p + 1, end = line.size();
    for (size_t i = start; i < line.size(); ++i) {
        // Only a quote directly before the line break or the end closes the value, so inner quotes
        // need no escape: "say "yes" now" reads as say "yes" now.
        if (line[i] == '"' && (i + 1 == line.size() || IsBreak(line[i + 1]))) {
            end = i;
            break;
        }
    }
    std::string& v = result.value;
    v.reserve(end - start);
    for (size_t i = start; i < end; ++i) {
        // Undoes WriteQuoted, which drops CR and writes LF as backslash-n; the pair must lie
        // wholly inside the quotes.
        if (line[i] == '\\' && i + 1 < end && line[i + 1] == 'n') {
            v += "\r\n";
            ++i;
        } else {
            v += line[i];
        }
    }
    return result;
}

void WriteQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    out += '"';
}

void WriteValue(std::string& out, std::string_view text) {
    size_t first = 0;
    while (first < text.size() && IsGap(text[first])) ++first;
    if (first < text.size() && text[first] == '"') {
        WriteQuoted(out, text);
        return;
    }
    for (char c : text)
        if (!IsBreak(c)) out += c;
}
