// The .sp/.spe text: reading, writing, filtered exports, load and save.
#include "StringPackage.h"
#include "PackageTestFixture.h"

#include <memory>
#include <random>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Written just as the writer lays it out, so tests can compare bytes. TEXT_LANGUAGE3 is text slot
// 2, a line break inside a value is a backslash and an n, and quotes inside a value are not
// escaped.
const char kBasic[] =
    "VERSION 1\r\n"
    "CONFIG \r\n"
    "ID 5\r\n"
    "REFERENCE HUD\r\n"
    "DESCRIPTION \"Head-up \"display\" texts\\nsecond line\"\r\n"
    "COUNT 2\r\n"
    "INDEX 0\r\n"
    "{\r\n"
    "   FLAGS SP_FLAG2 SP_FLAG_ORIGINAL\r\n"
    "   REFERENCE START\r\n"
    "   NOTES \"shown at start\"\r\n"
    "   TEXT_LANGUAGE1 \"Start %d of %s\"\r\n"
    "   TEXT_LANGUAGE3 \"Anfang %d von %s\"\r\n"
    "}\r\n"
    "INDEX 12\r\n"
    "{\r\n"
    "   REFERENCE QUIT\r\n"
    "   TEXT_LANGUAGE1 \"Quit\\nnow\"\r\n"
    "}\r\n";

// The package comes back even when the result is not the expected one, so a test can look at what
// a partial parse kept.
std::unique_ptr<StringPackage> Parse(const PackageContext& context, const std::string& text,
                                     ParseResult expect = ParseResult::Complete) {
    auto p = std::make_unique<StringPackage>(context);
    EXPECT_EQ(p->ParseText(text, ALL_LANGUAGES), expect);
    return p;
}

}  // namespace

TEST_F(PackageTest, ReadsAndWritesTheLayoutExactly) {
    auto p = Parse(m_context, kBasic);
    EXPECT_EQ(p->ID(), 5);
    EXPECT_EQ(p->Reference(), "HUD");
    // The written backslash-n becomes CR LF in memory, and the inner quotes belong to the value:
    // it ends at the last quote of the line.
    EXPECT_EQ(p->Description(), "Head-up \"display\" texts\r\nsecond line");
    const StringEntry* e = p->Entry(0);
    EXPECT_TRUE(e->IsUsed());
    EXPECT_EQ(e->Flags(), SP_FLAG2 | SP_FLAG_ORIGINAL);
    EXPECT_EQ(e->Notes(), "shown at start");
    EXPECT_EQ(e->Text(2), "Anfang %d von %s");
    EXPECT_EQ(p->Entry(12)->Text(0), "Quit\r\nnow");
    EXPECT_FALSE(p->Entry(1)->IsUsed());
    // Writing what was read must give the same bytes, including the empty CONFIG line and the
    // order of the flags.
    EXPECT_EQ(p->FileText(ALL_LANGUAGES), kBasic);
}

TEST_F(PackageTest, QuotedValuesKeepQuotesBackslashesAndLongLines) {
    // Far longer than a usual line buffer. Slot 4 after it shows that the rest of the long line
    // was not taken for new lines.
    std::string longText(20000, 'x');
    auto p = std::make_unique<StringPackage>(m_context);
    p->SetDescription("say \"hi\"\nthen \"go\"");
    StringEntry* e = p->Entry(3);
    e->SetText(0, longText);
    // In the file this backslash stands right before the closing quote. A reader that took the
    // pair for an escaped quote would lose the end of the value.
    e->SetText(1, "ends with backslash\\");
    e->SetText(2, "a \"quoted\" word\r\nand a literal \\n");
    e->SetNotes("note \"x\"");
    e->SetUsed(true);
    StringEntry* f = p->Entry(4);
    f->SetText(0, "after the long line");
    f->SetReference("\"odd\" name");
    f->SetUsed(true);
    p->SetReference("\"PK");

    auto q = Parse(m_context, p->FileText(ALL_LANGUAGES));
    EXPECT_EQ(q->Description(), "say \"hi\"\r\nthen \"go\"");
    EXPECT_EQ(q->Entry(3)->Text(0), longText);
    EXPECT_EQ(q->Entry(3)->Text(1), "ends with backslash\\");
    // A written backslash-n always reads back as a line break.
    EXPECT_EQ(q->Entry(3)->Text(2), "a \"quoted\" word\r\nand a literal \r\n");
    EXPECT_EQ(q->Entry(3)->Notes(), "note \"x\"");
    EXPECT_EQ(q->Entry(4)->Text(0), "after the long line");
    // References that begin with a quote are written quoted and read back whole.
    EXPECT_EQ(q->Entry(4)->Reference(), "\"odd\" name");
    EXPECT_EQ(q->Reference(), "\"PK");
    // The second writing equals the first although some texts changed on reading: a lone line
    // feed, CR LF and a literal backslash-n are all written as the same two characters.
    EXPECT_EQ(q->FileText(ALL_LANGUAGES), p->FileText(ALL_LANGUAGES));
}

// The comparison minds the case: "Quit" equals the English and is dropped, "quit" differs and
// stays. This rule is also what turns the English filled into an export back into a missing text.
TEST_F(PackageTest, TranslationEqualToEnglishIsDropped) {
    auto p = Parse(m_context,
                   "VERSION 1\nCOUNT 1\nINDEX 0\n{\nTEXT_LANGUAGE1 \"Quit\"\nTEXT_LANGUAGE2 \"Quit\"\n"
                   "TEXT_LANGUAGE3 \"quit\"\n}\n");
    EXPECT_FALSE(p->Entry(0)->HasText(1));
    EXPECT_EQ(p->Entry(0)->Text(2), "quit");
}

TEST_F(PackageTest, FlagsAreReadInAnyOrderAndWrittenInTableOrder) {
    // The lower-case name must be recognised too.
    auto p =
        Parse(m_context,
              "VERSION 1\nCOUNT 1\nINDEX 0\n{\nFLAGS sp_flag_original SP_FLAG2 SP_FLAG9\nTEXT_LANGUAGE1 \"a\"\n}\n");
    EXPECT_EQ(p->Entry(0)->Flags(), SP_FLAG_ORIGINAL | SP_FLAG2 | SP_FLAG9);
    EXPECT_NE(p->FileText(ALL_LANGUAGES).find("   FLAGS SP_FLAG2 SP_FLAG9 SP_FLAG_ORIGINAL\r\n"), std::string::npos);
}

TEST_F(PackageTest, ForeignExportWritesEnglishInPlaceOfMissingTexts) {
    auto p = Parse(m_context, kBasic);
    // Slot 3 (TEXT_LANGUAGE4) is missing everywhere; writeAll is off, so
    // only strings needing a translation are written (START has SP_FLAG2).
    std::string out = p->FileText(3);
    EXPECT_EQ(out.find("INDEX 0"), std::string::npos);
    // COUNT gives the blocks really written, 1 here, and not the 2 used entries of the package.
    // The English text stands in for the missing one.
    EXPECT_NE(out.find("COUNT 1\r\nINDEX 12\r\n{\r\n   REFERENCE QUIT\r\n   TEXT_LANGUAGE1 \"Quit\\nnow\"\r\n"
                       "   TEXT_LANGUAGE4 \"Quit\\nnow\"\r\n}\r\n"),
              std::string::npos);
    auto back = Parse(m_context, out);
    EXPECT_FALSE(back->Entry(12)->HasText(3));
}

TEST_F(PackageTest, ExportSaveWritesAllUsedEntriesAndRemovesEmptyExports) {
    auto p = Parse(m_context, kBasic);
    // The arguments after the path are the language slot, the batch switch and the export switch.
    // START has its German text and SP_FLAG2, so a batch export would leave it out.
    ASSERT_TRUE(p->Save(Path("hud.spe"), 2, false, true));
    auto back = std::make_unique<StringPackage>(m_context);
    EXPECT_EQ(back->LoadFile(Path("hud.spe"), ALL_LANGUAGES, true), LoadResult::Complete);
    EXPECT_TRUE(back->Entry(0)->IsUsed());  // interactive export: every used entry
    EXPECT_EQ(back->Entry(0)->Text(2), "Anfang %d von %s");

    // A batch export where nothing needs translating leaves no file behind.
    WriteFile("none.spe", "old");
    // SP_FLAG2 keeps the one string out of a batch export, so there is nothing to write. The save
    // still succeeds, and the old file has to go, or its outdated content would pass for a current
    // export.
    auto empty = Parse(m_context, "VERSION 1\nCOUNT 1\nINDEX 0\n{\nFLAGS SP_FLAG2\nTEXT_LANGUAGE1 \"a\"\n}\n");
    EXPECT_TRUE(empty->Save(Path("none.spe"), 2, true, true));
    EXPECT_FALSE(std::filesystem::exists(Path("none.spe")));
    ASSERT_EQ(m_ui.boxes.size(), 1u);  // no log open: an Info box
    EXPECT_EQ(m_ui.boxes[0].caption, "Info");
    EXPECT_EQ(m_ui.boxes[0].text, "( SPE file: No translations needed, deleting... )\n");

    // With a log open the same message goes there, so the number of boxes stays at 1.
    m_messages.OpenProcessingLog();
    EXPECT_TRUE(empty->Save(Path("none.spe"), 2, true, true));
    EXPECT_EQ(m_messages.LogText(), "( SPE file: No translations needed, deleting... )\r\n");
    EXPECT_EQ(m_ui.boxes.size(), 1u);

    // An empty export that cannot be written fails, and a write-protected one stays.
    EXPECT_FALSE(empty->Save(Path("no_such_folder/none.spe"), 2, true, true));
    WriteFile("locked.spe", "precious");
    // Taking the owner's write permission away makes the file write-protected. The result of an
    // empty export would be a deletion, and that must respect the protection as well.
    std::filesystem::permissions(Path("locked.spe"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_FALSE(empty->Save(Path("locked.spe"), 2, true, true));
    EXPECT_EQ(ReadFile(Path("locked.spe")), "precious");
    std::filesystem::permissions(Path("locked.spe"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// Block 0 is good, block 1 breaks in a different way in each case, and block 2 is good but comes
// after the break. The first must be kept, the second wiped even though its text "b" had been
// read, and the third never reached.
TEST_F(PackageTest, BrokenBlocksStopTheParseAndLeaveNoStaleData) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"unknown keyword",
         "VERSION 1\nCOUNT 3\nINDEX 0\n{\nTEXT_LANGUAGE1 \"a\"\n}\nINDEX 1\n{\n"
         "TEXT_LANGUAGE1 \"b\"\nBOGUS 1\n}\nINDEX 2\n{\nTEXT_LANGUAGE1 \"c\"\n}\n"},
        {"blank-only line",
         "VERSION 1\nCOUNT 3\nINDEX 0\n{\nTEXT_LANGUAGE1 \"a\"\n}\nINDEX 1\n{\n"
         "TEXT_LANGUAGE1 \"b\"\n   \t\n}\nINDEX 2\n{\nTEXT_LANGUAGE1 \"c\"\n}\n"},
        {"truncated", "VERSION 1\nCOUNT 3\nINDEX 0\n{\nTEXT_LANGUAGE1 \"a\"\n}\nINDEX 1\n{\nTEXT_LANGUAGE1 \"b\"\n"},
        {"missing brace", "VERSION 1\nCOUNT 3\nINDEX 0\n{\nTEXT_LANGUAGE1 \"a\"\n}\nINDEX 1\nTEXT_LANGUAGE1 \"b\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Parse(m_context, c.text, ParseResult::Partial);
        EXPECT_EQ(p->Entry(0)->Text(0), "a");
        EXPECT_FALSE(p->Entry(1)->IsUsed());
        EXPECT_FALSE(p->Entry(1)->HasText(0));
        EXPECT_FALSE(p->Entry(2)->IsUsed());
    }
    // A block without texts leaves its slot unused and empty.
    auto p = Parse(m_context, "VERSION 1\nCOUNT 1\nINDEX 3\n{\nREFERENCE OLD\nNOTES \"n\"\nFLAGS SP_FLAG1\n}\n");
    // The file itself still counts as completely read, which is what Parse expects unless told
    // otherwise.
    EXPECT_FALSE(p->Entry(3)->IsUsed());
    EXPECT_EQ(p->Entry(3)->Reference(), "");
    EXPECT_EQ(p->Entry(3)->Flags(), 0u);
}

// Without a first line of VERSION 1 nothing is taken from the text, so the ID line in the first
// sample leaves the ID at 0.
TEST_F(PackageTest, NonPackagesAndBadNumbersAreReported) {
    auto none = Parse(m_context, "just some text\nID 4\n", ParseResult::NotAPackage);
    EXPECT_EQ(none->ID(), 0);
    Parse(m_context, "VERSION 2\n", ParseResult::NotAPackage);
    Parse(m_context, "", ParseResult::NotAPackage);
    // Empty lines before the VERSION line are allowed.
    Parse(m_context, "\r\n\r\nVERSION 1\r\n");

    m_messages.OpenProcessingLog();
    // Numbers out of range do not stop the parse. The blocks for 256 and -1 are skipped as a whole
    // and still use up two of the three counted blocks, and the one for 255, the last valid slot,
    // is read. Something was left out, so the result is Partial.
    auto p = Parse(m_context,
                   "VERSION 1\nID 300\nCOUNT 3\nINDEX 256\n{\nTEXT_LANGUAGE1 \"x\"\n}\nINDEX -1\n{\n"
                   "TEXT_LANGUAGE1 \"y\"\n}\nINDEX 255\n{\nTEXT_LANGUAGE1 \"z\"\n}\n",
                   ParseResult::Partial);
    EXPECT_EQ(p->ID(), 0);
    EXPECT_EQ(p->Entry(255)->Text(0), "z");
    EXPECT_EQ(p->UsedCount(), 1);
    EXPECT_NE(m_messages.LogText().find("(ID \"300\" is not a number from 0 to 255, ignored)\r\n"), std::string::npos);
    EXPECT_NE(m_messages.LogText().find("(INDEX \"256\" is not a slot from 0 to 255, its block was skipped)\r\n"),
              std::string::npos);
    EXPECT_NE(m_messages.LogText().find("(INDEX \"-1\""), std::string::npos);
}

TEST_F(PackageTest, HeaderLinesAfterBlocksAndRepeatedSlots) {
    // A slot listed twice keeps its first block; the repeat is logged and the
    // file counts as read only in part. What follows is still read.
    const std::string repeats[] = {
        "VERSION 1\nCOUNT 2\nINDEX 4\n{\nTEXT_LANGUAGE1 \"first\"\nNOTES \"n\"\n}\nINDEX 4\n{\n"
        "TEXT_LANGUAGE1 \"second\"\n}\nID 9\nREFERENCE PK\n",
        "VERSION 1\nCOUNT 1\nINDEX 4\n{\nTEXT_LANGUAGE1 \"first\"\nNOTES \"n\"\n}\nCOUNT 1\nINDEX 4\n{\n"
        "TEXT_LANGUAGE1 \"second\"\n}\nID 9\nREFERENCE PK\n",
    };
    for (const std::string& text : repeats) {
        SCOPED_TRACE(text);
        // Opened anew for each text, because the expected message is compared with the whole log.
        m_messages.OpenProcessingLog();
        auto p = Parse(m_context, text, ParseResult::Partial);
        EXPECT_EQ(p->Entry(4)->Text(0), "first");
        // The repeat has no notes of its own, so this would fail if the first block were cleared
        // before the second was turned away.
        EXPECT_EQ(p->Entry(4)->Notes(), "n");
        EXPECT_EQ(p->ID(), 9);
        EXPECT_EQ(p->Reference(), "PK");
        EXPECT_EQ(m_messages.LogText(), "(INDEX \"4\" appears more than once, only its first block was read)\r\n");
        // Each parse starts afresh: a slot of an earlier parse is no repeat.
        EXPECT_EQ(p->ParseText("VERSION 1\nCOUNT 1\nINDEX 4\n{\nTEXT_LANGUAGE1 \"again\"\n}\n", ALL_LANGUAGES),
                  ParseResult::Complete);
        EXPECT_EQ(p->Entry(4)->Text(0), "again");
        // From here on no log is open, and the report on the repeated package reference is
        // expected in a box.
        m_messages.CloseProcessingLog();
    }

    // The repeated package reference is a broken file: reported, and read only in part.
    Parse(m_context, "VERSION 1\nREFERENCE A\nREFERENCE B\n", ParseResult::Partial);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_NE(m_ui.boxes[0].text.find("Do NOT save or do anything!  OldReference: A, New: B"), std::string::npos);

    // Blocks beyond COUNT are header lines and are ignored: the file was not read whole.
    m_messages.OpenProcessingLog();
    auto more = Parse(m_context,
                      "VERSION 1\nCOUNT 1\nINDEX 0\n{\nTEXT_LANGUAGE1 \"a\"\n}\nINDEX 7\n{\nTEXT_LANGUAGE1 \"b\"\n}\n",
                      ParseResult::Partial);
    EXPECT_EQ(more->UsedCount(), 1);
    EXPECT_FALSE(more->Entry(7)->IsUsed());
    EXPECT_NE(m_messages.LogText().find("(INDEX \"7\" comes after the counted blocks, its block was not read)\r\n"),
              std::string::npos);
    // A text line outside a block is a known keyword in the wrong place, and the file again counts
    // as read only in part.
    Parse(m_context, "VERSION 1\nID 2\nTEXT_LANGUAGE1 \"stray\"\n", ParseResult::Partial);
}

TEST_F(PackageTest, SaveAndLoadRoundTripToTheSameBytes) {
    WriteFile("hud.sp", kBasic);
    auto p = std::make_unique<StringPackage>(m_context);
    ASSERT_EQ(p->LoadFile(Path("hud.sp"), ALL_LANGUAGES, false), LoadResult::Complete);
    ASSERT_TRUE(p->Save(Path("copy.sp"), ALL_LANGUAGES, false, false));
    EXPECT_EQ(ReadFile(Path("copy.sp")), kBasic);
    // No temporary file may be left next to the target after a good save.
    EXPECT_FALSE(std::filesystem::exists(Path("copy.sp.tmp~")));
    // A file that does not exist is told apart from one that is no package.
    EXPECT_EQ(p->LoadFile(Path("missing.sp"), ALL_LANGUAGES, true), LoadResult::CannotOpen);
}

TEST_F(PackageTest, FailedSavesLeaveTheTargetAlone) {
    auto p = Parse(m_context, kBasic);
    // This failure shows no box of its own: the single box counted further down belongs to the
    // write-protected file.
    EXPECT_FALSE(p->Save(Path("no_such_folder/x.sp"), ALL_LANGUAGES, false, false));

    WriteFile("locked.sp", "precious");
    std::filesystem::permissions(Path("locked.sp"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    // No source control is set up in this test, so there is nowhere to check the file out from and
    // the save has to give up.
    EXPECT_FALSE(p->Save(Path("locked.sp"), ALL_LANGUAGES, false, false));
    EXPECT_EQ(ReadFile(Path("locked.sp")), "precious");
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].caption, "Error");
    EXPECT_NE(m_ui.boxes[0].text.find("is write-protected, but you don't appear to have SourceSafe"),
              std::string::npos);
    // Exports skip the write-protection questions but still never replace such a file.
    EXPECT_FALSE(p->Save(Path("locked.sp"), 2, false, true));
    EXPECT_EQ(ReadFile(Path("locked.sp")), "precious");
    // Windows does not delete a read-only file, so write permission is given back before the test
    // ends.
    std::filesystem::permissions(Path("locked.sp"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// The configuration is shared through the context: loading a package that names one replaces the
// language table for whatever uses that context afterwards.
TEST_F(PackageTest, ConfigLineLoadsTheNamedConfiguration) {
    WriteFile("t.cfg", "LANGUAGETABLE\n{\nenglish\nfrench\n}\n");
    WriteFile("p.sp", "VERSION 1\nCONFIG " + Path("t.cfg") + "\nID 1\n");
    auto p = std::make_unique<StringPackage>(m_context);
    EXPECT_EQ(p->LoadFile(Path("p.sp"), ALL_LANGUAGES, true), LoadResult::Complete);
    EXPECT_EQ(m_config.LanguageName(1), "french");
    EXPECT_EQ(m_config.ConfigPath(), Path("t.cfg"));
    // The saved package names the configuration it was saved with.
    EXPECT_NE(p->FileText(ALL_LANGUAGES).find("CONFIG " + Path("t.cfg") + "\r\n"), std::string::npos);
}

TEST_F(PackageTest, FoldersAndPipesAreNoPackagesOrConfigurations) {
    std::filesystem::create_directory(Path("folder.sp"));
    struct Case {
        std::string path, error;
    };
    std::vector<Case> cases = {{Path("folder.sp"), Path("folder.sp") + " is a folder"}};
#ifndef _WIN32
    // Opening a pipe for reading blocks until someone opens it for writing, so the kind of file
    // must be found out before it is opened. Otherwise this test would hang instead of failing.
    ASSERT_EQ(mkfifo(Path("pipe.sp").c_str(), 0600), 0);
    cases.push_back({Path("pipe.sp"), Path("pipe.sp") + " is not a regular file"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto p = std::make_unique<StringPackage>(m_context);
        EXPECT_EQ(p->LoadFile(c.path, ALL_LANGUAGES, true), LoadResult::CannotOpen);
        EXPECT_EQ(p->FileError(), c.error);
        // Configurations are refused with the same text as packages, and after the refusal none
        // counts as loaded.
        EXPECT_FALSE(m_config.Load(c.path));
        EXPECT_EQ(m_config.LoadError(), c.error);
        EXPECT_FALSE(m_config.IsLoaded());
        // Saving over one is refused as well, and it stays what it was.
        EXPECT_FALSE(p->Save(c.path, ALL_LANGUAGES, false, false));
        EXPECT_FALSE(p->FileError().empty());
        // A save that replaced the folder or the pipe would leave a regular file here.
        EXPECT_FALSE(std::filesystem::is_regular_file(c.path));
    }
}

TEST_F(PackageTest, LinesEndInLfCrLfOrALoneCr) {
    std::string crlf = kBasic;
    std::string lf, cr, mixed;
    // Each line end is chosen by its position in the text, so the three kinds mix in a fixed
    // pattern. A lone CR directly before a lone LF would read as one line end, but that needs an
    // empty line and kBasic has none.
    for (size_t i = 0; i < crlf.size(); ++i) {
        if (crlf[i] == '\r') continue;
        if (crlf[i] == '\n') {
            lf += '\n';
            cr += '\r';
            mixed += (i % 3 == 0) ? "\r" : (i % 3 == 1 ? "\n" : "\r\n");
        } else {
            lf += crlf[i];
            cr += crlf[i];
            mixed += crlf[i];
        }
    }
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {{"CR LF", crlf}, {"LF", lf}, {"CR", cr}, {"mixed", mixed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Parse(m_context, c.text);
        EXPECT_EQ(p->UsedCount(), 2);
        EXPECT_EQ(p->Entry(12)->Text(0), "Quit\r\nnow");
        // The line ends of the input are not remembered: whatever was read, CR LF is written.
        EXPECT_EQ(p->FileText(ALL_LANGUAGES), kBasic);
    }
}

TEST_F(PackageTest, GarbageIsNoPackage) {
    std::string garbage;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The values
    // cover 0 to 255, so zero bytes and line ends can occur among them.
    std::minstd_rand draw(1998);
    for (int i = 0; i < 4000; ++i) garbage += static_cast<char>(draw() % 256);
    Parse(m_context, garbage, ParseResult::NotAPackage);
    // After a good first line, the first line that is no keyword ends the parse: only part was read.
    Parse(m_context, "VERSION 1\r" + garbage, ParseResult::Partial);
    // The same bytes go through a file as well, since loading has its own result for text that is
    // no package.
    WriteFile("garbage.sp", garbage);
    auto p = std::make_unique<StringPackage>(m_context);
    EXPECT_EQ(p->LoadFile(Path("garbage.sp"), ALL_LANGUAGES, true), LoadResult::NotAPackage);
}
