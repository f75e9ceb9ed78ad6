// The suite's own reading patterns: entity files and animation lists.
#include "TestSupport.h"
#include "TokenizerOwnership.h"

namespace {

// The flags of the entity file reader and of the animation list reader.
constexpr uint32_t kAnimationListFlags = TKF_NO_ESCAPES | TKF_QUOTED_VALUES | TKF_KEYWORD_STRINGS |
                                         TKF_SLASH_IDENTIFIERS | TKF_DOT_IDENTIFIERS | TKF_IGNORE_CASE;
// With digits allowed in identifiers, GetInteger leaves its fast path, while GetDouble clears the
// flag for its own read.
constexpr uint32_t kEntityFileFlags = kAnimationListFlags | TKF_DIGIT_IDENTIFIERS;

// Keywords, symbols and built-in types all come back through GetType, so these ids must differ
// from the brace ids used in the same switch.
enum { kQuaverEdWord = 20, kEntityWord, kNameWord, kHealthWord, kScaleWord, kSolidWord, kModelWord };
const KeywordEntry kEntityWords[] = {
    {"QuaverEd", kQuaverEdWord}, {"entity", kEntityWord}, {"name", kNameWord},   {"health", kHealthWord},
    {"scale", kScaleWord},       {"solid", kSolidWord},   {"model", kModelWord}, {"", -1}};

const char kEntityFile[] =
    "QuaverEd\n{\n  \"version\"  \"3\"\n}\n"
    "Entity\n{\n"
    "  \"Name\"    \"Barrel\"\n"
    "  \"health\"  \"100\"\n"
    "  \"scale\"   \"1.5 2 -3\"\n"
    "  \"solid\"   \"Yes\"\n"
    "  \"model\"   \"models\\barrel.qmx\"\n"
    "}\n";

TEST(CallerPatterns, EntityFile) {
    testsupport::TempFolder dir;
    std::string name = WriteTestFile(dir, "barrel.ent", kEntityFile);
    TokenizerFixture f;
    CTokenizer* tk = f.tk;
    // CleanUp has to come first, because it drops the symbols that SetSymbols installs.
    tk->CleanUp();
    tk->SetSymbols(kBraces);
    tk->SetFlags(kEntityFileFlags);
    tk->SetKeywords(kEntityWords);
    ASSERT_TRUE(tk->AddParseFile(name.c_str(), 0));

    tk->ConsumeToken(kQuaverEdWord);
    tk->ExpectToken(kOpenBrace);
    EXPECT_EQ(TakeText(tk->GetString()), "version");
    // The "3" is a quoted string, so the number is found by reading its text again.
    EXPECT_EQ(tk->GetInteger(), 3);
    tk->ExpectToken(kCloseBrace);

    TokenPtr t(tk->GetToken());
    EXPECT_EQ(t->GetType(), kEntityWord);
    EXPECT_STREQ(t->GetString(), "Entity");  // the input's spelling
    t.reset();
    tk->ExpectToken(kOpenBrace);
    for (;;) {
        // The keys are quoted, yet TKF_KEYWORD_STRINGS gives them keyword ids. The temporary
        // pointer releases the token once its type has been read.
        int id = TokenPtr(tk->GetToken())->GetType();
        if (id == kCloseBrace) break;
        switch (id) {
        case kNameWord: EXPECT_EQ(TakeText(tk->GetString()), "Barrel"); break;
        case kHealthWord: EXPECT_EQ(tk->GetInteger(), 100); break;
        case kScaleWord:
            // All three numbers come from one quoted string: the first read opens it, and the
            // other two go on inside it.
            EXPECT_EQ(tk->GetFloat(), 1.5f);
            EXPECT_EQ(tk->GetFloat(), 2.0f);
            EXPECT_EQ(tk->GetFloat(), -3.0f);
            break;
        // "Yes" is looked up as a whole string among the boolean words.
        case kSolidWord: EXPECT_TRUE(tk->GetBoolean()); break;
        case kModelWord:
            EXPECT_EQ(TakeText(tk->GetPath()), "models\\barrel.qmx");  // no escapes under TKF_NO_ESCAPES
            break;
        default: ADD_FAILURE() << "unexpected key " << id; return;
        }
    }
    EXPECT_EQ(TokenPtr(tk->GetToken())->GetType(), TK_END);
    EXPECT_TRUE(f.reports.empty());
}

TEST(CallerPatterns, EntityErrorCarriesTheToken) {
    TokenizerFixture f;
    f.tk->SetSymbols(kBraces);
    f.tk->SetFlags(kEntityFileFlags);
    f.tk->SetKeywords(kEntityWords);
    f.tk->AddParseString("\"health\" \"lots\"");
    f.tk->ConsumeToken(kHealthWord);
    // The string is opened and its word read as a new token. That token fails the integer test, so
    // the error carries the word without its quotes.
    std::optional<TokenizerError> e = CatchTokenizerError([&] { f.tk->GetInteger(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code, TKERR_EXPECTED_INTEGER);
    EXPECT_EQ(e->text, "lots");
}

TEST(CallerPatterns, AnimationList) {
    TokenizerFixture f;
    f.tk->SetSymbols(kBraces);
    f.tk->SetFlags(kAnimationListFlags);
    f.tk->AddParseString("anims/walk.anm 12 { skip { nested } me } S:/base/run.anm 2.5");
    EXPECT_EQ(TakeText(f.tk->GetPath()), "anims\\walk.anm");
    EXPECT_EQ(f.tk->GetInteger(), 12);
    // The depth goes 1, 2, 1, 0 over the nested braces, and the next read starts after the last
    // one.
    f.tk->SkipBlock(kOpenBrace, kCloseBrace);
    // The colon is accepted although the list's flags lack TKF_COLON_IDENTIFIERS, since GetPath
    // adds its own flags for the read.
    EXPECT_EQ(TakeText(f.tk->GetPath()), "S:\\base\\run.anm");
    EXPECT_EQ(f.tk->GetFloat(), 2.5f);
}

}  // namespace
