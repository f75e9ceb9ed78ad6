#include "SPSTElement.h"

#include "TextCompare.h"

namespace {

// Moves past the rest of a "//" comment, stopping on the character that ends
// its line (line feed or carriage return) or on the end of the text.
const char* SkipCommentBody(const char* p) {
    while (*p != '\0' && *p != '\n' && *p != '\r') ++p;
    return p;
}

}  // namespace

void SkipBlanks(const char** cursor) {
    const char* p = *cursor;
    while (IsBlankChar(*p)) ++p;
    *cursor = p;
}

void SkipWhitespace(const char** cursor) {
    const char* p = *cursor;
    for (;;) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++p;
        } else if (c == '/') {
            if (p[1] == '/')
                p = SkipCommentBody(p + 2);  // the line end is skipped next round
            else
                ++p;
        } else {
            break;
        }
    }
    *cursor = p;
}

void SPSTElement::Write(std::string&) const {}

void SPSTWord::Write(std::string& out) const {
    out += value;
}

void SPSTWord::Parse(const char** cursor) {
    value.clear();
    SkipWhitespace(cursor);
    const char* start = *cursor;
    const char* p = start;
    while (!IsWordEnd(*p)) ++p;
    value.assign(start, p);
    *cursor = p;
}

void SPSTLowerWord::Parse(const char** cursor) {
    SPSTWord::Parse(cursor);
    for (char& c : value) c = base::ToLowerAscii(c);
}

void SPSTChar::Write(std::string& out) const {
    out += m_expected;
}

void SPSTChar::Parse(const char** cursor) {
    SkipWhitespace(cursor);
    const char c = **cursor;
    if (c == '\0') throw SPSTParseException("Unexpected EOF", *cursor);
    if (c != m_expected) throw SPSTParseException(std::string("Invalid Char : Expected ") + m_expected, *cursor);
    ++*cursor;
}

void SPSTWordList::Write(std::string& out) const {
    for (const SPSTWord& w : words) {
        out += ' ';
        w.Write(out);
    }
}

void SPSTWordList::Parse(const char** cursor) {
    words.clear();
    const char* p = *cursor;
    for (;;) {
        // Blanks and lone slashes separate the words of the line; a "//"
        // comment or the line end closes the list.
        while (IsBlankChar(*p) || (*p == '/' && p[1] != '/')) ++p;
        if (*p == '/') {
            p = SkipCommentBody(p);
            break;
        }
        if (IsWordEnd(*p)) break;
        *cursor = p;
        words.emplace_back();
        words.back().Parse(cursor);
        p = *cursor;
    }
    *cursor = p;
}
