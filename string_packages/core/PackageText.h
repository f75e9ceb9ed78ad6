// The keyword text of string packages: line reader, keyword table, quoting.
#pragma once

#include <string>
#include <string_view>

enum PackageToken {
    kTokenEnd = -1,
    kTokenVersion = 0,
    kTokenId = 1,
    kTokenReference = 2,
    kTokenDescription = 3,
    kTokenCount = 4,
    kTokenFlags = 5,
    kTokenSpFlag1 = 6,
    kTokenSpFlag9 = 14,
    kTokenSpFlagOriginal = 15,
    kTokenOpen = 16,
    kTokenClose = 17,
    kTokenIndex = 18,
    kTokenNotes = 19,
    kTokenConfig = 20,
    kTokenTextLanguage1 = 21,
    kTokenTextLanguage10 = 30,
};
constexpr int kKeywordCount = 31;

// The keyword of a token (0..30).
const char* KeywordText(int token);
// Exact mode: the token of the whole word, ignoring case, or -1.
int LookupKeyword(std::string_view word);
// Prefix mode: the first keyword in table order that begins text (ignoring
// case), or -1; a match is removed from text together with the blanks after it.
int LookupKeywordPrefix(std::string_view& text);

// Hands out the lines of a text buffer, each with its line break (LF, CR LF
// or a lone CR).
class LineSource {
  public:
    explicit LineSource(std::string_view text) : m_text(text) {}
    // False when nothing remains.
    bool ReadLine(std::string_view& line);

  private:
    std::string_view m_text;
    size_t m_pos = 0;
};

struct PackageLine {
    int token = kTokenEnd;
    std::string value;
};

// Turns package text into keyword lines.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : m_source(text) {}
    // The next non-blank line, or token -1 with an empty value at the end.
    PackageLine NextLine();
    bool AtEnd() const { return m_atEnd; }

  private:
    LineSource m_source;
    bool m_atEnd = false;
};

// Appends "text" in double quotes: CR dropped, LF written as backslash-n.
void WriteQuoted(std::string& out, std::string_view text);
// Appends a one-line value: unquoted with CR and LF dropped, or quoted when
// its first visible character is a double quote (it would read as quoted).
void WriteValue(std::string& out, std::string_view text);
