// Typed reads, put-back, skipping, rest of line, lookups, error messages.
#include "TestSupport.h"
#include "TokenizerOwnership.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// The code stays -1 and the text empty when the call threw no tokenizer error, so a missing throw
// shows up as a failed comparison of codes.
struct Caught {
    int code = -1;
    std::string text;
};

// Runs f and turns a thrown TokenizerError into plain values. It also checks that the error's two
// text fields agree, so each test that catches an error through here covers that as well.
template <class F>
Caught Catch(F f) {
    Caught c;
    if (std::optional<TokenizerError> e = CatchTokenizerError(f)) {
        c.code = e->code;
        c.text = e->text;
        EXPECT_EQ(e->tokenText, e->text);
    }
    return c;
}

// The text is copied before Release, because the pointer from GetString must not be used once the
// token has been given up.
std::string NextText(CTokenizer* tk) {
    CToken* t = tk->GetToken();
    std::string s = t->GetString();
    t->Release();
    return s;
}

TEST(TypedReads, MasksApplyToOneCallOnly) {
    TokenizerFixture f;
    f.tk->SetFlags(TKF_RETURN_EOL);
    f.tk->AddParseString(" \n");
    // The first mask adds flags and the second clears them for this call alone. The blank comes
    // back as TK_SPACE although the standing flags hold only TKF_RETURN_EOL.
    CToken* t = f.tk->GetToken(TKF_RETURN_SPACES, 0);
    EXPECT_EQ(t->GetType(), TK_SPACE);
    t->Release();
    EXPECT_EQ(f.tk->GetFlags(), TKF_RETURN_EOL);
    // The standing flag would have returned the newline. Cleared for this call, it is passed over
    // and the read arrives at the TK_END token.
    t = f.tk->GetToken(TKF_RETURN_EOL, TKF_RETURN_EOL);  // clear wins
    EXPECT_EQ(t->GetType(), TK_END);
    t->Release();
}

TEST(TypedReads, MismatchThrowsAndPutsTheTokenBack) {
    TokenizerFixture f;
    f.tk->AddParseString("abc 2.5 3 12abc");
    Caught c = Catch([&] { f.tk->GetInteger(); });
    EXPECT_EQ(c.code, TKERR_EXPECTED_INTEGER);
    EXPECT_EQ(c.text, "abc");
    // The failed GetInteger left abc unread, so a caller can catch the error and try another kind
    // of read on the same token.
    EXPECT_EQ(NextText(f.tk), "abc");
    // 2.5 is refused as an integer rather than cut to 2, and is still there for GetFloat. The
    // other way round is allowed: the integer 3 is taken as a float.
    EXPECT_EQ(Catch([&] { f.tk->GetInteger(); }).code, TKERR_EXPECTED_INTEGER);
    EXPECT_EQ(f.tk->GetFloat(), 2.5f);
    EXPECT_EQ(f.tk->GetFloat(), 3.0f);
    // With this flag in force 12abc splits into the number 12 and the word abc.
    f.tk->SetFlags(TKF_DIGIT_IDENTIFIERS);
    EXPECT_EQ(f.tk->GetFloat(), 12.0f);
    EXPECT_EQ(NextText(f.tk), "abc");
    // At the end: the error carries an empty text.
    Caught end = Catch([&] { f.tk->GetDouble(); });
    EXPECT_EQ(end.code, TKERR_EXPECTED_FLOAT);
    EXPECT_EQ(end.text, "");
}

TEST(TypedReads, QuotedValues) {
    {
        TokenizerFixture f;
        f.tk->SetFlags(TKF_QUOTED_VALUES);
        f.tk->AddParseString("\"42\" \"\" \"1 2 3\" \"Yes\" \"\" \"maybe\"");
        EXPECT_EQ(f.tk->GetInteger(), 42);
        // An empty quoted value counts as 0 here, and as false for GetBoolean further down.
        EXPECT_EQ(f.tk->GetInteger(), 0);
        // One quoted string can feed several reads: "1 2 3" gives 1, 2 and 3 to three calls in a
        // row.
        EXPECT_EQ(f.tk->GetFloat(), 1.0f);
        EXPECT_EQ(f.tk->GetFloat(), 2.0f);
        EXPECT_EQ(f.tk->GetFloat(), 3.0f);
        EXPECT_TRUE(f.tk->GetBoolean());
        EXPECT_FALSE(f.tk->GetBoolean());
        // GetBoolean has no error code of its own in these cases; a word it does not know is
        // reported as an expected integer.
        EXPECT_EQ(Catch([&] { f.tk->GetBoolean(); }).code, TKERR_EXPECTED_INTEGER);
    }
    // Only the standing flags count, not the masks of the call.
    TokenizerFixture g;
    g.tk->AddParseString("\"42\"");
    EXPECT_EQ(Catch([&] { g.tk->GetInteger(TKF_QUOTED_VALUES, 0); }).code, TKERR_EXPECTED_INTEGER);
}

TEST(TypedReads, Booleans) {
    TokenizerFixture f;
    f.tk->AddParseString("0 7 on off TRUE maybe");
    EXPECT_FALSE(f.tk->GetBoolean());
    // A number other than 0 is true. The words are matched without regard to case, as TRUE shows
    // below.
    EXPECT_TRUE(f.tk->GetBoolean());
    EXPECT_TRUE(f.tk->GetBoolean());
    EXPECT_FALSE(f.tk->GetBoolean());
    EXPECT_TRUE(f.tk->GetBoolean());
    Caught c = Catch([&] { f.tk->GetBoolean(); });
    EXPECT_EQ(c.code, TKERR_EXPECTED_INTEGER);
    EXPECT_EQ(c.text, "maybe");
    // A symbol that shares the ids of the boolean words is no boolean.
    f.tk->SetSymbols(kBraces);
    // Text added later is read ahead of what is left of the earlier input, so the braces come
    // before the refused "maybe".
    f.tk->AddParseString("{ }");
    EXPECT_EQ(Catch([&] { f.tk->GetBoolean(); }).text, "{");
    // The refused brace was put back, so it has to be read away before the closing one can be
    // tried.
    EXPECT_EQ(NextText(f.tk), "{");
    EXPECT_EQ(Catch([&] { f.tk->GetBoolean(); }).code, TKERR_EXPECTED_INTEGER);
}

TEST(TypedReads, StringsPathsIdentifiersKeywords) {
    constexpr int kEntity = TK_USER + 4;
    // The table is passed without a length, so the entry with id -1 closes it. -1 is also what a
    // lookup returns when nothing matches, which is why no real keyword may use that id.
    const KeywordEntry table[] = {{"entity", kEntity}, {"", -1}};
    TokenizerFixture f;
    f.tk->AddParseString("\"s\" word word dir/sub/file.txt c:\\x\\y.tga 2.5 Entity other Entity other");
    EXPECT_EQ(TakeText(f.tk->GetString()), "s");
    // By default only a quoted string will do, and the plain word stays unread. The next call
    // passes true as its third argument and takes that same word.
    EXPECT_EQ(Catch([&] { TakeText(f.tk->GetString()); }).code, TKERR_EXPECTED_STRING);
    EXPECT_EQ(TakeText(f.tk->GetString(0, 0, true, false)), "word");
    EXPECT_EQ(TakeText(f.tk->GetIdentifier()), "word");
    // A path is read as one piece, dots and colon included, and its forward slashes come back as
    // backslashes.
    EXPECT_EQ(TakeText(f.tk->GetPath()), "dir\\sub\\file.txt");
    EXPECT_EQ(TakeText(f.tk->GetPath()), "c:\\x\\y.tga");
    EXPECT_EQ(Catch([&] { TakeText(f.tk->GetPath()); }).code, TKERR_EXPECTED_IDENTIFIER);
    EXPECT_EQ(f.tk->GetFloat(), 2.5f);
    // "Entity" matches the table's "entity", so case does not count.
    EXPECT_EQ(f.tk->AcceptKeyword(table), kEntity);
    // AcceptKeyword answers -1 and leaves the word unread, where GetKeyword below throws on the
    // same kind of word. Both leave "other" for the next read.
    EXPECT_EQ(f.tk->AcceptKeyword(table), -1);
    EXPECT_EQ(NextText(f.tk), "other");
    EXPECT_EQ(f.tk->GetKeyword(table), kEntity);
    Caught c = Catch([&] { f.tk->GetKeyword(table); });
    EXPECT_EQ(c.code, TKERR_EXPECTED_KEYWORD);
    EXPECT_EQ(NextText(f.tk), "other");
}

TEST(TypedReads, RestOfLineString) {
    TokenizerFixture f;
    f.tk->AddParseString("  hello world\r\nnext");
    // With the fourth argument true the rest of the line is the string. Leading blanks and the
    // \r\n are not part of it, and the next read starts on the following line.
    EXPECT_EQ(TakeText(f.tk->GetString(0, 0, false, true)), "hello world");
    EXPECT_EQ(NextText(f.tk), "next");
    EXPECT_EQ(Catch([&] { TakeText(f.tk->GetString(0, 0, false, true)); }).code, TKERR_EXPECTED_STRING);
}

TEST(TypedReads, RgbAndTokenChecks) {
    TokenizerFixture f;
    f.tk->SetSymbols(kBraces);
    f.tk->AddParseString("255 128 0 { } { x } { y");
    // Red is the lowest byte: 255 + 128 * 256 + 0 * 65536 = 33023.
    EXPECT_EQ(f.tk->GetRGB(), 33023u);
    f.tk->ExpectToken(kOpenBrace);
    // The next token is the closing brace. ExpectToken throws but puts it back, so ConsumeToken
    // can take it on the next line.
    EXPECT_EQ(Catch([&] { f.tk->ExpectToken(kOpenBrace); }).code, TKERR_UNEXPECTED_TOKEN);
    f.tk->ConsumeToken(kCloseBrace);
    // AcceptToken answers null instead of throwing and leaves the opening brace for RequireToken,
    // which hands the token over for the caller to release.
    CToken* t = f.tk->AcceptToken(kCloseBrace);
    EXPECT_EQ(t, nullptr);
    t = f.tk->RequireToken(kOpenBrace);
    EXPECT_STREQ(t->GetString(), "{");
    t->Release();
    EXPECT_FALSE(f.tk->TestToken(kCloseBrace));  // consumes x
    // TestToken uses up the token whether or not it matches. The x went with the failed test, so
    // this call sees the closing brace.
    EXPECT_TRUE(f.tk->TestToken(kCloseBrace));
    f.tk->SkipToToken(TK_UNDEFINED);  // reads nothing
    // Passes over the opening brace and stops in front of the identifier, so y can still be read.
    f.tk->SkipToToken(TK_IDENTIFIER);
    EXPECT_EQ(NextText(f.tk), "y");
}

TEST(TypedReads, SkipBlocks) {
    TokenizerFixture f;
    f.tk->SetSymbols(kBraces);
    f.tk->AddParseString("a { b { c } d } e b } c");
    // Skips what stands before the first opening brace, here the a, and then everything up to the
    // brace that matches it. The inner block must be counted, or the skip would end before d.
    f.tk->SkipBlock(kOpenBrace, kCloseBrace);
    EXPECT_EQ(NextText(f.tk), "e");
    // This one starts inside a block that is already open: from "b } c" the first closing brace
    // ends it and c is next.
    f.tk->SkipToBlockEnd(kOpenBrace, kCloseBrace);
    EXPECT_EQ(NextText(f.tk), "c");
    f.tk->AddParseString("b");
    // The input ends before a closing brace turns up, and that is an error rather than a quiet
    // stop.
    EXPECT_EQ(Catch([&] { f.tk->SkipToBlockEnd(kOpenBrace, kCloseBrace); }).code, TKERR_UNEXPECTED_TOKEN);
    f.tk->AddParseString("x");
    Caught c = Catch([&] { f.tk->SkipBlock(kOpenBrace, kCloseBrace); });
    EXPECT_EQ(c.code, TKERR_UNEXPECTED_TOKEN);
    // SkipBlock ran past x to the end of the input while looking for an opening brace, so the
    // error has no token text to show.
    EXPECT_EQ(c.text, "");
}

TEST(TypedReads, DeepNestingDoesNotOverflow) {
    TokenizerFixture f;
    f.tk->SetSymbols(kBraces);
    // A million open blocks at once: a skip that called itself for each brace would use up the
    // stack, while a depth counter copes.
    std::string s = "x " + std::string(1000000, '{') + std::string(1000000, '}') + " after";
    f.tk->AddParseMemory(s.data(), uint32_t(s.size()));
    f.tk->SkipBlock(kOpenBrace, kCloseBrace);
    EXPECT_EQ(NextText(f.tk), "after");
}

TEST(TypedReads, GetToEndOfLine) {
    TokenizerFixture f;
    f.tk->AddParseString("   hello world\r\n");
    CToken* t = f.tk->GetToEndOfLine(TK_COMMENT);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetType(), TK_COMMENT);
    EXPECT_STREQ(t->GetString(), "hello world");
    t->Release();
    // The read stops in front of the line end; the two bytes left are the \r and the \n.
    EXPECT_EQ(f.tk->GetBytesLeft(), 2u);
    f.tk->SkipToEndOfLine();
    f.tk->AddParseString("  \nx");
    t = f.tk->GetToEndOfLine(0);  // any other mode: an identifier
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetType(), TK_IDENTIFIER);
    // A blank line that has a line end gives a token with empty text, not null. Null is left for
    // input that ends without any text, as in the last check.
    EXPECT_STREQ(t->GetString(), "");
    t->Release();
    // The first call gets past the line end left unread above and the second past the x, so
    // nothing lies under the blanks added next.
    f.tk->SkipToEndOfLine();
    f.tk->SkipToEndOfLine();
    f.tk->AddParseString("   ");
    EXPECT_EQ(f.tk->GetToEndOfLine(TK_COMMENT), nullptr);
}

TEST(TypedReads, OverlongRestOfLineIsReportedAndSkipped) {
    TokenizerFixture f;
    std::string s = "  " + std::string(3000, 'r') + "\nnext";
    f.tk->AddParseMemory(s.data(), uint32_t(s.size()));
    // 3000 letters are more than a token may hold. The error goes to the fixture's reports instead
    // of being thrown, the result is null, and the whole line is dropped, so the next read finds
    // "next".
    EXPECT_EQ(f.tk->GetToEndOfLine(TK_COMMENT), nullptr);
    EXPECT_EQ(f.Codes(), std::vector<int>{TKERR_IDENTIFIER_LENGTH});
    EXPECT_EQ(NextText(f.tk), "next");
}

TEST(TypedReads, PutBackKeepsOrRereads) {
    constexpr int kKey = TK_USER + 11;
    const KeywordEntry kw[] = {{"key", kKey}, {"", -1}};
    TokenizerFixture f;
    f.tk->AddParseString("5 key");
    CToken* five = f.tk->GetToken();
    // The caller's reference goes back with the token, so there is no Release here; the second
    // GetToken hands it out again and the single Release below settles it.
    f.tk->PutBackToken(five);
    EXPECT_EQ(f.tk->GetToken(), five);  // numbers come back as the same object
    five->Release();
    CToken* key = f.tk->GetToken();
    EXPECT_EQ(key->GetType(), TK_IDENTIFIER);
    f.tk->PutBackToken(key);  // given back as text: read again with the table in force
    f.tk->SetKeywords(kw);
    CToken* again = f.tk->GetToken();
    EXPECT_EQ(again->GetType(), kKey);
    // Given back as a comment made of the prefix and the token's text. The next read sees it only
    // because TKF_RETURN_COMMENTS is set first.
    f.tk->PutBackToken(again, true, "pre");
    f.tk->SetFlags(TKF_RETURN_COMMENTS);
    CToken* comment = f.tk->GetToken();
    EXPECT_EQ(comment->GetType(), TK_COMMENT);
    EXPECT_STREQ(comment->GetString(), "* pre key");
    comment->Release();
}

TEST(Lookups, KeywordIdsNamesAndSplit) {
    enum { kAlpha = TK_USER, kBeta, kLowerAlpha, kNone };
    const KeywordEntry table[] = {{"Alpha", kAlpha}, {"beta", kBeta}, {"alpha", kLowerAlpha}, {"", -1}};
    TokenizerFixture f;
    // Case is ignored, so both "Alpha" and "alpha" fit; the earlier entry wins.
    EXPECT_EQ(f.tk->LookupKeywordId("ALPHA", table), kAlpha);
    EXPECT_EQ(f.tk->LookupKeywordId("gamma", table), -1);
    EXPECT_EQ(f.tk->LookupKeywordId("beta", nullptr), -1);
    f.tk->SetKeywords(table);
    // A null table stands for the one given to SetKeywords. The same lookup found nothing before
    // that call.
    EXPECT_EQ(f.tk->LookupKeywordId("beta", nullptr), kBeta);
    EXPECT_STREQ(f.tk->LookupKeywordName(kLowerAlpha, nullptr), "alpha");
    EXPECT_EQ(f.tk->LookupKeywordName(kNone, nullptr), nullptr);

    // SplitString takes over the buffer it is given and puts the remainder in its place, so the
    // text must come from new[]. "a,b,c" leaves "b,c", then "c", then null; each head returned
    // belongs to the caller.
    char* text = new char[6];
    std::strcpy(text, "a,b,c");
    std::vector<std::string> parts;
    for (int i = 0; i < 3; ++i) {
        char* head = f.tk->SplitString(&text, ',');
        parts.push_back(head ? head : "<null>");
        delete[] head;
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(f.tk->SplitString(&text, ','), nullptr);
    text = new char[3];
    std::strcpy(text, ",x");
    // An empty part is returned as null too, so a null head does not mean the end. Only the text
    // pointer tells whether something is left.
    EXPECT_EQ(f.tk->SplitString(&text, ','), nullptr);
    EXPECT_STREQ(text, "x");
    delete[] text;
}

TEST(Errors, MessageFormat) {
    TokenizerFixture f;
    f.tk->AddParseString("a\nb\nc d");
    for (int i = 0; i < 3; ++i) f.tk->GetToken()->Release();
    constexpr int kNoSuchCode = 99;
    ReportTokenizerError(f.tk, TKERR_STRING_LENGTH);
    ReportTokenizerError(f.tk, TKERR_INVALID_DIRECTIVE, "given");
    // A code without a known message still yields a report, with empty text between the quotes.
    ReportTokenizerError(f.tk, kNoSuchCode);
    ReportTokenizerError(f.tk, TKERR_NONE, std::string(500, 'x').c_str());
    ASSERT_EQ(f.reports.size(), 4u);
    EXPECT_EQ(f.reports[0].message, "Error -- 5, \"String length exceeded\" (line 3)");
    EXPECT_EQ(f.reports[0].code, TKERR_STRING_LENGTH);
    EXPECT_EQ(f.reports[1].message, "Error -- 14, Invalid directive - \"given\" (line 3)");
    EXPECT_EQ(f.reports[2].message, "Error -- 99, \"\" (line 3)");
    // An overlong message is cut to 127 characters in total; here even the line number is lost.
    EXPECT_EQ(f.reports[3].message.size(), 127u);
}

}  // namespace

namespace {

// Numbers read in place by the typed reads give exactly what the token
// readers give for the same text.
TEST(TypedReads, InPlaceNumbersMatchTheTokenReaders) {
    // A fixed seed keeps the text the same from run to run, so a failing index can be looked at
    // again.
    uint64_t seed = 42;
    auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The high bits are used because the low bits of such a generator repeat after short
        // periods.
        return uint32_t(seed >> 33);
    };
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        if (next() % 2) text += '-';
        if (i % 2) {
            // Small whole parts near 1024 with up to eight fraction digits.
            text += std::to_string(next() % 1100);
            text += '.';
            int frac = int(next() % 9);
            // Two digits in three are an 8 or a 9, which gives many fractions close to the next
            // whole number, where rounding slips would show.
            for (int d = 0; d < frac; ++d) text += char('0' + (next() % 3 ? 9 - next() % 2 : next() % 10));
            text += (next() % 3) ? "," : " ";
            continue;
        }
        // Up to eleven digits, so some whole parts do not fit in 32 bits. With none drawn a 0 is
        // written, which also gives texts such as "-0".
        int whole = int(next() % 12);
        for (int d = 0; d < whole; ++d) text += char('0' + next() % 10);
        if (whole == 0) text += '0';
        if (next() % 4) {
            text += '.';
            // One number in eight may have up to 59 fraction digits, far more than a double can
            // hold; the others have at most eight.
            int frac = int(next() % (next() % 8 == 0 ? 60 : 9));
            for (int d = 0; d < frac; ++d) text += char('0' + next() % 10);
        }
        text += (next() % 3) ? "," : " ";
    }
    constexpr int kComma = TK_USER;
    const KeywordEntry comma[] = {{",", kComma}, {"", -1}};
    // One tokenizer at a time: the numbers read in place first, then the
    // same text through the token readers.
    std::vector<double> inPlace;
    uint32_t inPlaceLeft = 0;
    {
        TokenizerFixture fast;
        fast.tk->SetSymbols(comma);
        fast.tk->AddParseMemory(text.data(), uint32_t(text.size()));
        for (int i = 0; i < 20000; ++i) {
            inPlace.push_back(fast.tk->GetDouble());
            // After a blank there is no comma to take; AcceptToken then returns null and the next
            // number stays unread.
            if (CToken* c = fast.tk->AcceptToken(kComma)) c->Release();
        }
        inPlaceLeft = fast.tk->GetBytesLeft();
    }
    TokenizerFixture slow;
    slow.tk->SetSymbols(comma);
    slow.tk->AddParseMemory(text.data(), uint32_t(text.size()));
    for (int i = 0; i < 20000; ++i) {
        double a = inPlace[size_t(i)];
        CToken* t = slow.tk->GetToken();
        ASSERT_TRUE(t->GetType() == TK_INT || t->GetType() == TK_FLOAT) << i;
        double b = t->GetDouble();
        t->Release();
        // The bytes are compared instead of the values because -0.0 == 0.0 holds, and a lost sign
        // would go unnoticed.
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i << ": " << a << " vs " << b;
        if (CToken* c = slow.tk->AcceptToken(kComma)) c->Release();
    }
    // Equal values are not enough: both ways of reading must also use up the same number of bytes.
    EXPECT_EQ(inPlaceLeft, slow.tk->GetBytesLeft());
}

TEST(TypedReads, InPlaceReadsStopAtTheWindowEdge) {
    TokenizerFixture f;
    // A number cut by the end of a pushed text goes on in the input under it.
    f.tk->AddParseString("5 x");
    // The text added last is read first, so "-1.2" runs straight into the 5 below it and makes
    // -1.25.
    f.tk->AddParseString("-1.2");
    EXPECT_EQ(f.tk->GetDouble(), -1.25);
    CToken* t = f.tk->GetToken();
    EXPECT_STREQ(t->GetString(), "x");
    t->Release();
    f.tk->AddParseString("12 ");
    f.tk->AddParseString("0x1F");
    // Hex digits carry on across the edge as well: "0x1F" followed by "12" is 0x1F12, or 7954.
    EXPECT_EQ(f.tk->GetInteger(), 0x1F12);
    f.tk->AddParseString("2.5e1,");
    EXPECT_EQ(f.tk->GetDouble(), 25.0);
}

}  // namespace

namespace {

// A token given back to be read again stands on the line it was read on: a
// read that fails on line 8 of a file leaves the tokenizer on line 8.
TEST(TypedReads, GivenBackTokenKeepsItsLine) {
    struct Case {
        const char* name;
        const char* line8;
        std::function<void(CTokenizer*)> read;
        bool throws;
    };
    const Case cases[] = {
        {"IntegerMeetsAWord", "oops 5", [](CTokenizer* tk) { tk->GetInteger(); }, true},
        {"ExpectMeetsASymbol", "} 5", [](CTokenizer* tk) { tk->ExpectToken(kOpenBrace); }, true},
        {"IdentifierMeetsASymbol", "{ 5", [](CTokenizer* tk) { TakeText(tk->GetIdentifier()); }, true},
        {"AcceptGivesBack", "oops 5", [](CTokenizer* tk) { TokenPtr(tk->AcceptToken(kOpenBrace)); }, false},
        {"GivenBackAsText", "oops 5", [](CTokenizer* tk) { tk->PutBackToken(tk->GetToken(), true, "pre"); }, false},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder dir;
        std::string text;
        for (int i = 1; i < 8; ++i) text += "k " + std::to_string(i) + "\n";
        std::string name = WriteTestFile(dir, "eight.txt", text + c.line8 + "\nlast\n");
        TokenizerFixture f;
        f.tk->SetSymbols(kBraces);
        ASSERT_TRUE(f.tk->AddParseFile(name.c_str())) << c.name;
        for (int i = 0; i < 14; ++i) TokenPtr(f.tk->GetToken());
        ASSERT_EQ(f.tk->GetLine(), 8) << c.name;
        EXPECT_EQ(bool(CatchTokenizerError([&] { c.read(f.tk); })), c.throws) << c.name;
        EXPECT_EQ(f.tk->GetLine(), 8) << c.name;
    }
}

}  // namespace
