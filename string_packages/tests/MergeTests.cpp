// Merge and re-export of returned translations over folder fixtures.
#include "Merge.h"
#include "PackageTestFixture.h"
#include "StringPackage.h"

#include <map>

namespace {

// A package or export: one block per string, texts by language slot.
struct Str {
    // Slots and language keys count from 0, while the file's TEXT_LANGUAGE keywords count from 1.
    int slot;
    std::map<int, std::string> texts;
};

// Writes a package with ID 7 whose references are made from the slots. Slot 3 with text 1 "Vache"
// gives INDEX 3, REFERENCE S3 and TEXT_LANGUAGE2 "Vache". The extra header goes between VERSION
// and ID and must bring its own line end.
std::string Pkg(const std::vector<Str>& strings, const std::string& header = "") {
    std::string out = "VERSION 1\r\n" + header + "ID 7\r\nCOUNT " + std::to_string(strings.size()) + "\r\n";
    for (const Str& s : strings) {
        out += "INDEX " + std::to_string(s.slot) + "\r\n{\r\n   REFERENCE S" + std::to_string(s.slot) + "\r\n";
        for (const auto& [lang, text] : s.texts)
            out += "   TEXT_LANGUAGE" + std::to_string(lang + 1) + " \"" + text + "\"\r\n";
        out += "}\r\n";
    }
    return out;
}

// Source control double that answers from words in the path: "free" is not under control, "taken"
// is checked out, "mine" is checked out by the user, and "fails" refuses the check-out. The whole
// path is searched, folders included.
class CountingLayer : public SourceSafeLayer {
  public:
    bool Available(bool) override { return true; }
    bool IsUnderControl(const std::string& path) override { return path.find("free") == std::string::npos; }
    bool IsCheckedOut(const std::string& path) override { return path.find("taken") != std::string::npos; }
    bool IsCheckedOutByMe(const std::string& path) override { return path.find("mine") != std::string::npos; }
    bool ListCheckOuts(const std::string&, std::string& users, int& count) override {
        users = "bob\n";
        count = 1;
        return true;
    }
    bool CheckOutFile(const std::string& path) override {
        // The attempt is recorded before the result is decided, so a check-out that fails shows up
        // here as well.
        checkedOut += path + ";";
        return path.find("fails") == std::string::npos;
    }
    bool CheckInFile(const std::string&) override { return true; }
    bool UndoCheckOutFile(const std::string&) override { return true; }
    bool AddToDatabase(const std::string&) override { return true; }
    void DropConnection() override {}

    std::string checkedOut;
};

class MergeTest : public PackageTest {
  protected:
    // Gives the language slots used throughout: 0 English, 1 French, 2 German. Returned exports go
    // in "foreign", the packages they belong to in "local".
    void SetUp() override {
        SetLanguages({"english", "french", "german"});
        std::filesystem::create_directory(Path("foreign"));
        std::filesystem::create_directory(Path("local"));
    }
    void Foreign(const std::string& name, const std::string& text) { WriteFile("foreign/" + name, text); }
    void Local(const std::string& name, const std::string& text) { WriteFile("local/" + name, text); }
    std::string ForeignPattern() const { return Folder() + "foreign/*.spe"; }
    std::string LocalPattern() const { return Folder() + "local/*.sp"; }
    // The fallback is the language slot to suggest when the exports don't show which language they
    // carry; 0 stands for no suggestion. The decision object belongs to the fixture, so an answer
    // given in one run is still there in the next run of the same test.
    MergeResults Run(int fallback = 0) {
        return MergeTranslations(ForeignPattern(), LocalPattern(), fallback, m_context, m_decision);
    }
    // Returns the package even if the load was not complete; the failed expectation then names the
    // file.
    std::unique_ptr<StringPackage> Load(const std::string& name, int filter = ALL_LANGUAGES) {
        auto p = std::make_unique<StringPackage>(m_context);
        EXPECT_EQ(p->LoadFile(Path(name), filter, true), LoadResult::Complete) << name;
        return p;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    // Gives the log of the latest run that finished, or an empty string if none has.
    std::string Log() const { return m_ui.finishedLogs.empty() ? "" : m_ui.finishedLogs.back(); }

    EnglishDiffersDecision m_decision;
};

// One merge with the three possible pairings: "a" exists only as an export and is deleted, "b"
// exists only locally and is copied out, and "c" exists on both sides and is merged.
TEST_F(MergeTest, UnknownNewAndPairedFiles) {
    Foreign("a.spe", Pkg({{0, {{0, "Ant"}, {1, "Fourmi"}}}}));
    Foreign("c.spe", Pkg({{0, {{0, "Cat"}, {1, "Chat"}}}}));
    Local("b.sp", Pkg({{0, {{0, "Bee"}}}}));
    Local("c.sp", Pkg({{0, {{0, "Cat"}}}, {1, {{0, "Dog"}}}}));
    MergeResults r = Run();

    EXPECT_TRUE(r.ran);
    // Only the paired package is rewritten; a new local one is only copied out.
    EXPECT_EQ(r.savedPackages, std::vector<std::string>{Folder() + "local/c.sp"});
    EXPECT_FALSE(Exists("foreign/a.spe"));
    EXPECT_EQ(Load("foreign/b.spe")->UsedCount(), 1);
    EXPECT_EQ(Load("local/c.sp")->Entry(0)->Text(1), "Chat");
    // The new export holds what still lacks French. Slot 0 now has "Chat" and drops out; slot 1,
    // "Dog", was never translated and stays.
    auto c = Load("foreign/c.spe", 1);
    EXPECT_FALSE(c->Entry(0)->IsUsed());
    EXPECT_EQ(c->Entry(1)->Text(0), "Dog");
    // The import language is worked out from the exports, where French is the one slot besides
    // English that has texts. Lines Added is 2, and one string is left in each of the two exports:
    // "Bee" and "Dog".
    EXPECT_EQ(Log(), "File Merge\r\nForeign Files: " + ForeignPattern() + "\r\nLocal Files: " + LocalPattern() +
                         "\r\n\r\nGetting Foreign List...\r\nGetting Local List...\r\n\r\nMerging...\r\n"
                         "Import Language is french\r\n"
                         "\t*** UNKNOWN FOREIGN FILE a.spe...DELETED\r\n"
                         "\tNew local file b.sp...COPIED\r\n"
                         "\tMerging c.spe...UPDATED\r\n"
                         "\tMerging c.sp...UPDATED\r\n"
                         "\r\nResults:\r\n\tErrors: 0\r\n\tFiles Copied: 1\r\n\tFiles Deleted: 1\r\n"
                         "\tText Lines Translated: 1\r\n\tText Lines Not Translated: 0\r\n\tLines Modified: 0\r\n"
                         "\tLines Added: 2\r\n");
    EXPECT_TRUE(m_ui.questions.empty());
}

// Both strings have French after the merge, so nothing is left to send out and the export file
// goes away. The German text, which the export does not contain, must survive in the local
// package.
TEST_F(MergeTest, FullyTranslatedExportIsRemoved) {
    Foreign("c.spe", Pkg({{0, {{0, "Cat"}, {1, "Chat"}}}, {3, {{0, "Cow"}, {1, "Vache"}}}}));
    Local("c.sp", Pkg({{0, {{0, "Cat"}, {2, "Katze"}}}, {3, {{0, "Cow"}}}}));
    MergeResults r = Run();
    EXPECT_EQ(r.linesTranslated, 2);
    EXPECT_EQ(r.errors, 0);
    EXPECT_FALSE(Exists("foreign/c.spe"));
    auto c = Load("local/c.sp");
    EXPECT_EQ(c->Entry(0)->Text(1), "Chat");
    EXPECT_EQ(c->Entry(0)->Text(2), "Katze");
    EXPECT_EQ(c->Entry(3)->Text(1), "Vache");
}

TEST_F(MergeTest, UnknownLanguageAsksForTheFallback) {
    // Texts in two slots besides English leave the import language open.
    const std::string twoLanguages = Pkg({{0, {{0, "Cat"}, {1, "Chat"}, {2, "Katze"}}}});
    const std::string local = Pkg({{0, {{0, "Cat"}}}});
    // A fallback of 1 answered with No asks once and aborts. A fallback of 0 has nothing to
    // suggest, so it aborts without asking. A fallback of 2 answered with Yes runs and imports
    // German.
    const struct {
        int fallback;
        std::vector<bool> answers;
        size_t questions;
        bool ran;
    } cases[] = {{1, {false}, 1, false}, {0, {}, 0, false}, {2, {true}, 1, true}};
    for (const auto& c : cases) {
        // Both files are written anew for each case, because a merge that runs changes them.
        Foreign("c.spe", twoLanguages);
        Local("c.sp", local);
        m_ui.questions.clear();
        m_ui.answers = c.answers;
        MergeResults r = Run(c.fallback);
        EXPECT_EQ(r.ran, c.ran) << c.fallback;
        ASSERT_EQ(m_ui.questions.size(), c.questions) << c.fallback;
        EXPECT_NE(Log().find("\t*** MULTIPLE LANGUAGES IN FILE '" + Path("foreign/c.spe") +
                             "'\r\n"
                             "\t*** CAN'T WORK OUT LANGUAGE FROM .SPE FILES\r\n"),
                  std::string::npos);
        if (c.questions)
            EXPECT_NE(m_ui.questions[0].text.find("should I assume....\n\n" + m_config.LanguageName(c.fallback) +
                                                  " ?\n\n'NO' will abort the auto-merge"),
                      std::string::npos);
        // An aborted merge must leave the local package byte for byte as it was, and its log ends
        // before the results.
        if (!c.ran) {
            EXPECT_EQ(ReadFile(Path("local/c.sp")), local);
            EXPECT_EQ(Log().find("Results:"), std::string::npos);
        } else {
            EXPECT_EQ(Load("local/c.sp")->Entry(0)->Text(2), "Katze");
        }
    }
}

TEST_F(MergeTest, EnglishDiffersNoDropsTranslations) {
    Foreign("c.spe", Pkg({{0, {{0, "Kitten"}, {1, "Chaton"}}}}));
    Local("c.sp", Pkg({{0, {{0, "Cat"}, {1, "Chat"}, {2, "Katze"}}}}));
    // The first No rejects the import for this string, the second declines to use that answer for
    // all later strings.
    m_ui.answers = {false, false};
    MergeResults r = Run();
    EXPECT_EQ(r.linesModified, 1);
    ASSERT_EQ(m_ui.questions.size(), 2u);
    // A search backwards from position 0 can match only at the start, so this checks how the
    // question begins.
    EXPECT_EQ(m_ui.questions[0].text.rfind("English strings differ!\n\nCurrent English: \"Cat\"\n\nImport  English: "
                                           "\"Kitten\"\n\n",
                                           0),
              0u);
    EXPECT_EQ(m_decision.mode, EnglishDiffersDecision::Mode::AskEveryTime);
    auto c = Load("local/c.sp");
    // The local English wins, and the existing French and German go too, not just the imported
    // French: all of them are dropped once the answer is No.
    EXPECT_EQ(c->Entry(0)->Text(0), "Cat");
    EXPECT_FALSE(c->Entry(0)->HasText(1));
    EXPECT_FALSE(c->Entry(0)->HasText(2));
    // Having lost its French, the string needs translating again and is back in the new export,
    // now with the local English.
    auto e = Load("foreign/c.spe", 1);
    EXPECT_EQ(e->Entry(0)->Text(0), "Cat");
    EXPECT_FALSE(e->Entry(0)->HasText(1));
}

// Two strings differ in English, yet the first run asks two questions in all: one about the string
// and one about applying the answer to all. The second string and the whole second run then follow
// the stored decision.
TEST_F(MergeTest, ApplyToAllLastsIntoTheNextMerge) {
    for (int run = 0; run < 2; ++run) {
        // The first run changes both files, so the differing English has to be set up again for
        // the second.
        Foreign("c.spe", Pkg({{0, {{0, "Kitten"}, {1, "Chaton"}}}, {1, {{0, "Puppy"}, {1, "Chiot"}}}}));
        Local("c.sp", Pkg({{0, {{0, "Cat"}}}, {1, {{0, "Dog"}}}}));
        m_ui.questions.clear();
        m_ui.answers = {true, true};
        Run();
        EXPECT_EQ(m_ui.questions.size(), run == 0 ? 2u : 0u) << run;
        auto c = Load("local/c.sp");
        EXPECT_EQ(c->Entry(1)->Text(1), "Chiot");
        // Keeping a translation despite differing English must leave no flag on the string.
        EXPECT_TRUE(c->Entry(1)->Flags() == 0);
    }
    EXPECT_EQ(m_decision.mode, EnglishDiffersDecision::Mode::ApplyToAll);
    EXPECT_TRUE(m_decision.keep);
}

// "a-x.sp" sorts before "a.sp" by whole name, but "a" before "a-x" by base name.
TEST_F(MergeTest, PairsByBaseNameWhateverFollowsIt) {
    // In a listing sorted by whole name "-" (0x2d) comes before "." (0x2e), so "a-x.sp" is met
    // first. A walk through both lists in that order could pass "a.spe" by and delete it as
    // unknown.
    Foreign("a.spe", Pkg({{0, {{0, "Ant"}, {1, "Fourmi"}}}}));
    Local("a-x.sp", Pkg({{0, {{0, "Axe"}}}}));
    Local("a.sp", Pkg({{0, {{0, "Ant"}}}, {1, {{0, "Ape"}}}}));
    MergeResults r = Run();
    EXPECT_EQ(r.filesDeleted, 0);
    EXPECT_EQ(r.filesCopied, 1);
    EXPECT_EQ(Log().find("UNKNOWN"), std::string::npos);
    EXPECT_EQ(Load("local/a.sp")->Entry(0)->Text(1), "Fourmi");
    EXPECT_EQ(Load("foreign/a.spe", 1)->Entry(1)->Text(0), "Ape");
    EXPECT_TRUE(Exists("foreign/a-x.spe"));
    // The key is in lower case and ends at the first dot, so "menu.old.sp" pairs as "menu".
    EXPECT_EQ(MergeKey("A-X.SP"), "a-x");
    EXPECT_EQ(MergeKey("menu.old.sp"), "menu");
}

// A package's CONFIG line does not switch the settings in the middle of the run.
TEST_F(MergeTest, KeepsTheConfigurationItStartedWith) {
    // The local package below names this file in its CONFIG line, and a normal load would take its
    // settings over.
    WriteFile("other.cfg", "$sourcesafe_ini \"x:\\other.ini\"\r\n$sourcesafe_prj \"$/Other/\"\r\n");
    m_sourceSafe.SS_SetIniPath("s:\\vss\\srcsafe.ini");
    m_sourceSafe.SS_SetProjectRoot("$/Game/");
    Foreign("c.spe", Pkg({{0, {{0, "Cat"}, {1, "Chat"}}}}));
    Local("c.sp", Pkg({{0, {{0, "Cat"}}}}, "CONFIG " + Path("other.cfg") + "\r\n"));
    Run();
    // The paths and the language table must all be the ones from before the run, although a
    // package naming another configuration was read in between.
    EXPECT_EQ(m_sourceSafe.SS_IniPath(), "s:\\vss\\srcsafe.ini");
    EXPECT_EQ(m_sourceSafe.SS_ProjectRoot(), "$/Game/");
    EXPECT_EQ(m_config.LanguageName(1), "french");
}

// The check covers the local packages before the first write. "a.sp" is free to be merged, but
// since "taken.sp" belongs to someone else neither it nor its export may be touched.
TEST_F(MergeTest, PreCheckStopsOnAnotherUsersCheckOut) {
    CountingLayer layer;
    m_sourceSafe.SetLayer(&layer);
    m_sourceSafe.SS_SetIniPath("s:\\vss\\srcsafe.ini");
    m_sourceSafe.SS_SetProjectRoot("$/Game/");
    const std::string local = Pkg({{0, {{0, "Cat"}}}});
    Foreign("a.spe", Pkg({{0, {{0, "Cat"}, {1, "Chat"}}}}));
    Local("a.sp", local);
    Local("taken.sp", local);
    MergeResults r = Run();
    // The fixture's object outlives this local layer, so the pointer is taken back before the
    // checks, where a failed ASSERT would leave the test.
    m_sourceSafe.SetLayer(nullptr);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(ReadFile(Path("local/a.sp")), local);
    EXPECT_TRUE(Exists("foreign/a.spe"));
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "File \"" + Path("local/taken.sp") +
                                      "\" is checked out by:\r\n\r\nbob\n\r\n... so you can't save over it...\r\n\r\n"
                                      "Aborting merge...");
    EXPECT_NE(Log().find("Pre-checking sourcesafe status, 2 files...\r\n"), std::string::npos);
    // A value of -1 means no count is shown. An aborted run must reset it too, or later status
    // lines would still report remaining files.
    EXPECT_EQ(m_messages.RemainingFiles(), -1);
}

TEST_F(MergeTest, OpenPackageIsCheckedOutAgainAfterwards) {
    CountingLayer layer;
    m_sourceSafe.SetLayer(&layer);
    m_sourceSafe.SS_SetIniPath("s:\\vss\\srcsafe.ini");
    m_sourceSafe.SS_SetProjectRoot("$/Game/");
    // An empty path, a file not under control and one the user already holds need nothing. Another
    // user's check-out brings a box and no attempt. The last two are attempted, and a refused
    // attempt brings no box from this call.
    const struct {
        const char* path;
        const char* checkedOut;
        size_t boxes;
    } cases[] = {
        {"", "", 0},
        {"s:\\free.sp", "", 0},
        {"s:\\mine.sp", "", 0},
        {"s:\\taken.sp", "", 1},
        {"s:\\a.sp", "s:\\a.sp;", 0},
        {"s:\\fails.sp", "s:\\fails.sp;", 0},
    };
    for (const auto& c : cases) {
        // The layer and the fixture's UI collect across cases, so both are emptied for each one.
        layer.checkedOut.clear();
        m_ui.boxes.clear();
        CheckOutAgainAfterMerge(c.path, m_context);
        EXPECT_EQ(layer.checkedOut, c.checkedOut) << c.path;
        ASSERT_EQ(m_ui.boxes.size(), c.boxes) << c.path;
        if (c.boxes) EXPECT_EQ(m_ui.boxes[0].text, "File \"s:\\taken.sp\" is checked out by:\n\nbob\n");
    }
    m_sourceSafe.SetLayer(nullptr);
}

}  // namespace
