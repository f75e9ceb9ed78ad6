// The suite's own reading patterns: entity files and animation lists.
#include "TestSupport.h"

namespace {

const KeywordEntry kBraces[] = {{"{", 9}, {"}", 10}, {"", -1}};
enum { KW_QUAVERED = 20, KW_ENTITY, KW_NAME, KW_HEALTH, KW_SCALE, KW_SOLID, KW_MODEL };
const KeywordEntry kEntityWords[] = {
    {"QuaverEd", KW_QUAVERED}, {"entity", KW_ENTITY}, {"name", KW_NAME},   {"health", KW_HEALTH},
    {"scale", KW_SCALE},       {"solid", KW_SOLID},   {"model", KW_MODEL}, {"", -1}};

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
    TempDir dir;
    std::string name = dir.Write("barrel.ent", kEntityFile);
    TokenizerFixture f;
    CRecordingTokenizer* tk = f.tk;
    tk->CleanUp();
    tk->SetSymbols(kBraces);
    tk->SetFlags(0xDC140);
    tk->SetKeywords(kEntityWords);
    ASSERT_TRUE(tk->AddParseFile(name.c_str(), 0));

    tk->ConsumeToken(KW_QUAVERED);
    tk->ExpectToken(9);
    char* key = tk->GetString();
    EXPECT_STREQ(key, "version");
    delete[] key;
    EXPECT_EQ(tk->GetInteger(), 3);
    tk->ExpectToken(10);

    CToken* t = tk->GetToken();
    EXPECT_EQ(t->GetType(), KW_ENTITY);
    EXPECT_STREQ(t->GetString(), "Entity");  // the input's spelling
    t->Release();
    tk->ExpectToken(9);
    for (;;) {
        CToken* k = tk->GetToken();
        int id = k->GetType();
        k->Release();
        if (id == 10) break;
        switch (id) {
        case KW_NAME: {
            char* v = tk->GetString();
            EXPECT_STREQ(v, "Barrel");
            delete[] v;
            break;
        }
        case KW_HEALTH: EXPECT_EQ(tk->GetInteger(), 100); break;
        case KW_SCALE:
            EXPECT_EQ(tk->GetFloat(), 1.5f);
            EXPECT_EQ(tk->GetFloat(), 2.0f);
            EXPECT_EQ(tk->GetFloat(), -3.0f);
            break;
        case KW_SOLID: EXPECT_TRUE(tk->GetBoolean()); break;
        case KW_MODEL: {
            char* v = tk->GetPath();
            EXPECT_STREQ(v, "models\\barrel.qmx");  // no escapes under 0x80000
            delete[] v;
            break;
        }
        default: ADD_FAILURE() << "unexpected key " << id; return;
        }
    }
    t = tk->GetToken();
    EXPECT_EQ(t->GetType(), TK_END);
    t->Release();
    EXPECT_TRUE(tk->reports.empty());
}

TEST(CallerPatterns, EntityErrorCarriesTheToken) {
    TokenizerFixture f;
    f.tk->SetSymbols(kBraces);
    f.tk->SetFlags(0xDC140);
    f.tk->SetKeywords(kEntityWords);
    f.tk->AddParseString("\"health\" \"lots\"");
    f.tk->ConsumeToken(KW_HEALTH);
    try {
        f.tk->GetInteger();
        ADD_FAILURE();
    } catch (CTokenizerExceptionError* e) {
        EXPECT_EQ(e->GetErrorCode(), TKERR_EXPECTED_INTEGER);
        EXPECT_STREQ(e->GetErrorText(), "lots");
        delete e;
    }
}

TEST(CallerPatterns, AnimationList) {
    TokenizerFixture f;
    f.tk->SetSymbols(kBraces);
    f.tk->SetFlags(0xDC100);
    f.tk->AddParseString("anims/walk.anm 12 { skip { nested } me } S:/base/run.anm 2.5");
    char* p = f.tk->GetPath();
    EXPECT_STREQ(p, "anims\\walk.anm");
    delete[] p;
    EXPECT_EQ(f.tk->GetInteger(), 12);
    f.tk->SkipBlock(9, 10);
    p = f.tk->GetPath();
    EXPECT_STREQ(p, "S:\\base\\run.anm");
    delete[] p;
    EXPECT_EQ(f.tk->GetFloat(), 2.5f);
}

}  // namespace
