// Text grammar elements for shader scripts: each element parses itself from a
// cursor into zero-terminated single-byte text and writes itself back.
#pragma once

#include <exception>
#include <list>
#include <string>

// The parse error. Carries its message and the place in the text where the
// parse stopped (the cursor is left there as well).
class SPSTParseException : public std::exception {
  public:
    SPSTParseException(const std::string& msg, const char* where) : message(msg), position(where) {}

    std::string message;
    const char* position = nullptr;
};

// Skips spaces and tabs only.
void SkipBlanks(const char** cursor);
// Skips spaces, tabs, line ends and '/' characters; a "//" comment is skipped
// with the rest of its line.
void SkipWhitespace(const char** cursor);

class SPSTElement {
  public:
    virtual ~SPSTElement() = default;
    virtual void Write(std::string& out) const;
    virtual void Parse(const char** cursor) = 0;
};

class SPSTWord : public SPSTElement {
  public:
    SPSTWord() = default;
    explicit SPSTWord(std::string v) : value(std::move(v)) {}

    void Write(std::string& out) const override;
    void Parse(const char** cursor) override;

    std::string value;
};

class SPSTLowerWord : public SPSTWord {
  public:
    SPSTLowerWord() = default;
    explicit SPSTLowerWord(std::string v) : SPSTWord(std::move(v)) {}

    void Parse(const char** cursor) override;
};

class SPSTChar : public SPSTElement {
  public:
    explicit SPSTChar(char expected) : m_expected(expected) {}

    void Write(std::string& out) const override;
    void Parse(const char** cursor) override;
    char Expected() const { return m_expected; }

  private:
    char m_expected;
};

class SPSTOpenBrace : public SPSTChar {
  public:
    SPSTOpenBrace() : SPSTChar('{') {}
};

class SPSTCloseBrace : public SPSTChar {
  public:
    SPSTCloseBrace() : SPSTChar('}') {}
};

// The words of one line. The list ends at the end of its line (or of the
// text), and a trailing "//" comment ends it as well; the line end itself is
// left for the next element.
class SPSTWordList : public SPSTElement {
  public:
    void Write(std::string& out) const override;
    void Parse(const char** cursor) override;

    std::list<SPSTWord> words;
};

// An A followed by a B.
template <class A, class B>
class SPSTPair {
  public:
    virtual ~SPSTPair() = default;
    virtual void Parse(const char** cursor) {
        first.Parse(cursor);
        second.Parse(cursor);
    }
    virtual void Write(std::string& out) const {
        first.Write(out);
        second.Write(out);
    }

    A first;
    B second;
};

// Character classes of the grammar.
inline bool IsBlankChar(char c) {
    return c == ' ' || c == '\t';
}
inline bool IsWordEnd(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0';
}
