/*
 * Pins the lexical rules of the shader grammar: what skipping passes over, where words and word
 * lists end, and which errors a wrong or missing character gives. Elements parse by moving a
 * cursor through null-terminated text. The tests therefore check where the cursor stops as well as
 * the value read or written back, since the next element starts from there.
 */
#include <gtest/gtest.h>

#include <string>

#include "SPSTElement.h"

namespace {

// Returns the place where the element stopped, a pointer into the caller's text.
template <class E>
const char* ParseAll(E& element, const char* text) {
    const char* cursor = text;
    element.Parse(&cursor);
    return cursor;
}

std::string Written(const SPSTElement& e) {
    std::string out;
    e.Write(out);
    return out;
}

TEST(ShaderGrammar, WhitespaceRules) {
    const char* text = "  \t//note\r\n \r/x";
    const char* c = text;
    SkipBlanks(&c);
    EXPECT_EQ(c, text + 3);  // stops at the slash
    SkipWhitespace(&c);
    EXPECT_EQ(*c, 'x');  // comment, line ends and a lone slash skipped

    const char* tail = "  //";  // a comment at the very end of the text
    c = tail;
    SkipWhitespace(&c);
    EXPECT_EQ(c, tail + 4);

    // A comment in a file with lone CR line ends covers only its own line.
    const char* cr = "// a\rnext\r";
    c = cr;
    SkipWhitespace(&c);
    EXPECT_EQ(std::string(c), "next\r");
}

TEST(ShaderGrammar, WordReading) {
    // The last field counts source characters, not the length of the value: the first case has six
    // of whitespace and six of GL_ONE, 12 in all. A leading slash is consumed but not kept.
    struct Case {
        const char* text;
        const char* value;
        size_t consumed;
    } cases[] = {
        {"  \r\n  GL_ONE next", "GL_ONE", 12},
        {"/textures/a", "textures/a", 11},
        {"wall}", "wall}", 5},
        {"\"quoted name\"", "\"quoted", 7},
        {"", "", 0},
        {"a\xE9\xFF b", "a\xE9\xFF", 3},
    };
    for (const Case& k : cases) {
        SPSTWord w;
        const char* end = ParseAll(w, k.text);
        EXPECT_EQ(w.value, k.value) << k.text;
        EXPECT_EQ(end, k.text + k.consumed) << k.text;
    }
    SPSTLowerWord lower;
    ParseAll(lower, "Textures/Base_Wall/METAL2b \xC9");
    EXPECT_EQ(lower.value, "textures/base_wall/metal2b");
}

TEST(ShaderGrammar, WordListEndsWithItsLine) {
    // A list leaves its line end unread, so the cursor rests on the CR or LF, or on the terminator
    // when the text ends first.
    struct Case {
        const char* text;
        const char* written;
        char stopsOn;
    } cases[] = {
        {" GL_ONE GL_ONE\nnext", " GL_ONE GL_ONE", '\n'},
        {" a\tb", " a b", '\0'},
        {"", "", '\0'},
        {"   \r\nx", "", '\r'},
        {" a b // trailing comment\n}", " a b", '\n'},
        {" a b\t// comment\r}", " a b", '\r'},
        {" a b// comment\r}", " a b// comment", '\r'},  // "//" inside a word is not a comment
        {" a //", " a", '\0'},
        {" / \nnext", "", '\n'},
        {" /x y", " x y", '\0'},
        {" a//b c", " a//b c", '\0'},
    };
    for (const Case& k : cases) {
        SPSTWordList list;
        const char* end = ParseAll(list, k.text);
        EXPECT_EQ(Written(list), k.written) << k.text;
        EXPECT_EQ(*end, k.stopsOn) << k.text;
    }
}

TEST(ShaderGrammar, CharErrors) {
    SPSTCloseBrace close;
    const char* text = "  m}";
    const char* c = text;
    try {
        close.Parse(&c);
        FAIL() << "no error";
    } catch (const SPSTParseException& e) {
        EXPECT_EQ(e.message, "Invalid Char : Expected }");
        // The blanks are passed before the check, so the error points at the "m", two characters
        // in.
        EXPECT_EQ(e.position, text + 2);
        EXPECT_EQ(c, text + 2);
    }
    // The comment runs to the end of the text, so nothing is left to compare with the brace.
    const char* eof = " \n// x";
    c = eof;
    try {
        close.Parse(&c);
        FAIL() << "no error";
    } catch (const SPSTParseException& e) {
        EXPECT_EQ(e.message, "Unexpected EOF");
        EXPECT_EQ(*c, '\0');
    }
    SPSTOpenBrace open;
    EXPECT_EQ(*ParseAll(open, "\n{x"), 'x');
    EXPECT_EQ(Written(open), "{");
    // Copied as a plain SPSTChar, the brace must still know which character it expects.
    SPSTChar copy = close;
    EXPECT_EQ(copy.Expected(), '}');
}

TEST(ShaderGrammar, PairParsesAndWritesInOrder) {
    SPSTPair<SPSTWord, SPSTWordList> pair;
    ParseAll(pair, "  rgbGen  wave sin\n");
    std::string out;
    pair.Write(out);
    // The list writes a space before each of its words, which is also what separates it from the
    // first element.
    EXPECT_EQ(out, "rgbGen wave sin");
    SPSTPair<SPSTWord, SPSTWordList> copy = pair;
    // The copy must hold its own words, so a later change to the source does not reach it.
    pair.first.value = "x";
    EXPECT_EQ(copy.first.value, "rgbGen");
}

}  // namespace
