// The keyword text of string packages: line reader, keyword table, quoting.
#pragma once

#include <string>
#include <string_view>

enum PackageToken {
    TOKEN_END = -1,
    TOKEN_VERSION = 0,
    TOKEN_ID = 1,
    TOKEN_REFERENCE = 2,
    TOKEN_DESCRIPTION = 3,
    TOKEN_COUNT = 4,
    TOKEN_FLAGS = 5,
    TOKEN_SP_FLAG1 = 6,
    TOKEN_SP_FLAG9 = 14,
    TOKEN_SP_FLAG_ORIGINAL = 15,
    TOKEN_OPEN = 16,
    TOKEN_CLOSE = 17,
    TOKEN_INDEX = 18,
    TOKEN_NOTES = 19,
    TOKEN_CONFIG = 20,
    TOKEN_TEXT_LANGUAGE1 = 21,
    TOKEN_TEXT_LANGUAGE10 = 30,
};
constexpr int kKeywordCount = 31;

// The keyword of a token (0..30).
const char* KeywordText(int token);
// Exact mode: the token of the whole word, ignoring case, or -1.
int LookupKeyword(std::string_view word);
// Prefix mode: the first keyword in table order that begins text (ignoring
// case), or -1; a match is removed from text together with the blanks after it.
int LookupKeywordPrefix(std::string_view& text);

// Hands out the lines of a text buffer, each with its line feed.
class LineSource {
  public:
    explicit LineSource(std::string_view text) : text_(text) {}
    // False when nothing remains.
    bool ReadLine(std::string_view& line);

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

struct PackageLine {
    int token = TOKEN_END;
    std::string value;
};

// Turns package text into keyword lines.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : source_(text) {}
    // The next non-blank line, or token -1 with an empty value at the end.
    PackageLine NextLine();
    bool AtEnd() const { return atEnd_; }

  private:
    LineSource source_;
    bool atEnd_ = false;
};

// Appends "text" in double quotes: CR dropped, LF written as backslash-n.
void WriteQuoted(std::string& out, std::string_view text);
// Appends a one-line value: unquoted with CR and LF dropped, or quoted when
// its first visible character is a double quote (it would read as quoted).
void WriteValue(std::string& out, std::string_view text);
