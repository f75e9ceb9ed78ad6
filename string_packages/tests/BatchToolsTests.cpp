// Translation check and package ID scan.
#include "BatchTools.h"
#include "PackageTestFixture.h"
#include "StringPackage.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// The count is written as given and not derived from blocks, so a caller that adds a Block must
// raise it as well.
std::string Package(int id, const std::string& blocks, int count) {
    return "VERSION 1\r\nID " + std::to_string(id) + "\r\nCOUNT " + std::to_string(count) + "\r\n" + blocks;
}

// Each line in body must bring its own line end, because the closing brace is appended directly
// after it.
std::string Block(int slot, const std::string& body) {
    return "INDEX " + std::to_string(slot) + "\r\n{\r\n" + body + "}\r\n";
}

}  // namespace

TEST_F(PackageTest, FormatSignatures) {
    // Plain text and blanks drop out and the format marks stay in their order. An h or H is kept
    // together with the letter after it, %% counts as a mark of its own, and a mark cut off by the
    // end of the text is kept as far as it goes.
    struct {
        const char* text;
        const char* sig;
    } cases[] = {{"%d items in %s", "%d%s"},
                 {"100%%", "%%"},
                 {"100 %%", "%%"},
                 {"%hd", "%hd"},
                 {"%Hs!", "%Hs"},
                 {"ends %", "%"},
                 {"%h", "%h"},
                 {"none", ""}};
    for (auto& c : cases) EXPECT_EQ(FormatSignature(c.text), c.sig) << c.text;
}

TEST_F(PackageTest, CheckReportsMisorderedFormatsAndUntranslatedStrings) {
    // Names are given by index, and index n belongs to TEXT_LANGUAGE n+1. No block below has a
    // text for british or for the unnamed index 4, and the expected counts hold neither against a
    // string.
    SetLanguages({"english", "french", "british", "japanese", "", "german"});
    // Slot 0 has its French marks swapped, which is the one format error. Slot 1 lacks French,
    // Japanese and German, but with SP_FLAG9 just one variant is counted. Slot 2 has English
    // alone, yet SP_FLAG2 keeps it out of the count. Slot 3 differs in blanks around %% and
    // passes. That makes 1/4 strings and 1 variant.
    WriteFile("b.sp", Package(1,
                              Block(0,
                                    "   TEXT_LANGUAGE1 \"%d of %s\"\r\n   TEXT_LANGUAGE2 \"%s of %d\"\r\n"
                                    "   TEXT_LANGUAGE4 \"%d / %s\"\r\n   TEXT_LANGUAGE6 \"%d von %s\"\r\n") +
                                  Block(1, "   FLAGS SP_FLAG9\r\n   TEXT_LANGUAGE1 \"Asia only\"\r\n") +
                                  Block(2, "   FLAGS SP_FLAG2\r\n   TEXT_LANGUAGE1 \"never\"\r\n") +
                                  Block(3,
                                        "   TEXT_LANGUAGE1 \"100%%\"\r\n   TEXT_LANGUAGE2 \"100 %%\"\r\n"
                                        "   TEXT_LANGUAGE4 \"hyaku %%\"\r\n   TEXT_LANGUAGE6 \"100%% !\"\r\n"),
                              4));
    // The upper-case name must still match *.sp. It is logged in lower case and ahead of b.sp,
    // although it is written after it.
    WriteFile("A.SP", Package(2,
                              Block(0,
                                    "   TEXT_LANGUAGE1 \"x\"\r\n   TEXT_LANGUAGE2 \"y\"\r\n"
                                    "   TEXT_LANGUAGE4 \"z\"\r\n   TEXT_LANGUAGE6 \"w\"\r\n"),
                              1));
    WriteFile("c.sp", "not a package\r\n");
    // Slot 0 lacks Japanese and German, hence 2 variants. The broken slot 1 is not counted, so the
    // total is 1 string and not the 2 that COUNT announces.
    WriteFile("d.sp", Package(3,
                              Block(0, "   TEXT_LANGUAGE1 \"%d\"\r\n   TEXT_LANGUAGE2 \"%d fois\"\r\n") +
                                  "INDEX 1\r\n{\r\n   BROKEN\r\n}\r\n",
                              2));
    // The longer extension must not match the pattern, so this file has no line in the expected
    // log.
    WriteFile("e.spe", "VERSION 1\r\n");
    std::string pattern = Folder() + "*.sp";
    CheckTranslations(pattern, m_context);
    ASSERT_EQ(m_ui.finishedLogs.size(), 1u);
    EXPECT_FALSE(m_messages.IsLogOpen());
    // The whole log is compared, so order, tabs and blank lines are fixed too. The 3 errors are
    // the swapped format in b.sp, the unreadable c.sp and the partly read d.sp; untranslated
    // strings add none.
    EXPECT_EQ(m_ui.finishedLogs[0],
              "Check For Errors\r\nFiles: " + pattern +
                  "\r\n\r\nGetting List...\r\nChecking...\r\n"
                  "\tChecking a.sp...\r\n\t\t( All 1 strings translated )\r\n"
                  "\tChecking b.sp...\r\n"
                  "\t\tText '%d of %s' improperly ordered for language french\r\n"
                  "\t\tEnglish Format: %d%s  french Format: %s%d\r\n\r\n"
                  "\t\t( 1/4 strings untranslated, 1 untranslated language variants)\r\n"
                  "\tChecking c.sp...\r\n\t*** NOT A STRING PACKAGE c.sp...\r\n"
                  "\tChecking d.sp...\r\n\t*** FILE d.sp COULD ONLY BE PARTLY READ, checking what was read...\r\n"
                  "\t\t( 1/1 strings untranslated, 2 untranslated language variants)\r\n"
                  "\r\nResults:\r\n\tErrors: 3\r\n");
}

TEST_F(PackageTest, IdScanProposesTheLowestFreeId) {
    // The search for a free ID starts at 1: a package with ID 0 still gives 1, as does an empty
    // folder. The row with the duplicate must stay last, because the log checked after the loop is
    // the one it leaves.
    struct Case {
        std::vector<int> ids;
        int proposal;
    } cases[] = {{{1, 2, 4}, 3}, {{0}, 1}, {{}, 1}, {{7, 7, 1}, 2}};
    for (const auto& c : cases) {
        // The rows share one folder. Without emptying it, p2.sp with ID 4 from the first row would
        // still be there for the second.
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) std::filesystem::remove(entry);
        for (size_t i = 0; i < c.ids.size(); ++i) WriteFile("p" + std::to_string(i) + ".sp", Package(c.ids[i], "", 0));
        EXPECT_EQ(ScanPackageIds(Folder(), m_context), c.proposal);
    }
    const std::string& log = m_ui.finishedLogs.back();
    EXPECT_EQ(log, "Scanning current IDs\r\nFiles: " + Folder() + "*.sp\r\nGetting List...\r\n\r\nChecking...\r\n" +
                       Folder() + "p0.sp    ( ID: 7 )\r\n" + Folder() + "p1.sp    ( ID: 7 )\r\n" + Folder() +
                       "p2.sp    ( ID: 1 )\r\n\r\nERROR! ID 7 is used 2 times!!   Fix this NOW!!\r\n"
                       "Recommended (unused) ID = 2\r\n");
    // An empty folder name gives -1, the same result as a folder with no free ID.
    EXPECT_EQ(ScanPackageIds("", m_context), -1);
}

TEST_F(PackageTest, IdScanLogsFailedFilesAndFullFolders) {
    // IDs 1 to 255 are all taken here, so the scan has nothing to propose and returns -1.
    for (int id = 1; id <= 255; ++id) WriteFile("p" + std::to_string(id) + ".sp", Package(id, "", 0));
    WriteFile("zz.sp", "garbage");
    EXPECT_EQ(ScanPackageIds(Folder(), m_context), -1);
    const std::string& log = m_ui.finishedLogs.back();
    EXPECT_NE(log.find("zz.sp    ( Failed to Load! )\r\n"), std::string::npos);
    EXPECT_NE(log.find("All ID numbers in-use!!   ( you need to use less SP files ingame )\r\n"), std::string::npos);
}

TEST_F(PackageTest, CheckAndIdScanSkipEntriesThatAreNoFiles) {
    WriteFile("a.sp", Package(4, Block(0, "   TEXT_LANGUAGE1 \"x\"\r\n"), 1));
    std::filesystem::create_directory(Path("b.sp"));
#ifndef _WIN32
    // Opening a FIFO for reading blocks until a writer comes, so both tools have to recognise the
    // entry before they open it.
    ASSERT_EQ(mkfifo(Path("c.sp").c_str(), 0600), 0);
#endif
    CheckTranslations(Folder() + "*.sp", m_context);
    EXPECT_EQ(ScanPackageIds(Folder(), m_context), 1);
    ASSERT_EQ(m_ui.finishedLogs.size(), 2u);
    const std::string& check = m_ui.finishedLogs[0];
    const std::string& scan = m_ui.finishedLogs[1];
    EXPECT_NE(
        check.find("\tChecking a.sp...\r\n\t\t( All 1 strings translated )\r\n\t*** SKIPPED b.sp (a folder)...\r\n"),
        std::string::npos);
    EXPECT_NE(scan.find(Folder() + "a.sp    ( ID: 4 )\r\n" + Folder() + "b.sp    ( Skipped: a folder )\r\n"),
              std::string::npos);
#ifndef _WIN32
    EXPECT_NE(check.find("\t*** SKIPPED c.sp (not a regular file)...\r\n"), std::string::npos);
    EXPECT_NE(scan.find(Folder() + "c.sp    ( Skipped: not a regular file )\r\n"), std::string::npos);
#endif
    // Skipped entries are logged but do not count as errors.
    EXPECT_NE(check.find("\tErrors: 0\r\n"), std::string::npos);
}
