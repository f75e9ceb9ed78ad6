// Load and save prompts with a SourceSafe layer standing in for the database.
#include "StringPackage.h"
#include "PackageTestFixture.h"

#include <memory>

namespace {

// Answers the state queries from public fields that a test sets, and appends a short word to calls
// for each operation, so that one string comparison checks both which operations ran and their
// order.
class FakeSourceSafe : public SourceSafeLayer {
  public:
    bool Available(bool) override { return true; }
    bool IsUnderControl(const std::string&) override { return underControl; }
    bool IsCheckedOut(const std::string&) override { return checkedOut; }
    bool IsCheckedOutByMe(const std::string&) override { return mine; }
    bool ListCheckOuts(const std::string&, std::string& u, int& count) override {
        u = users;
        count = 1;
        // An empty user list reports failure, although count has been set to 1 by then.
        return !users.empty();
    }
    bool CheckOutFile(const std::string&) override {
        calls += "out;";
        // A check-out that works also changes what the queries answer afterwards: the file is then
        // checked out, and by this user. A failing one clears both fields.
        checkedOut = mine = checkOutWorks;
        return checkOutWorks;
    }
    bool CheckInFile(const std::string&) override {
        // The check-in is only recorded; checkedOut and mine keep their values, which later steps
        // in the same test have to allow for.
        calls += "in;";
        return true;
    }
    bool UndoCheckOutFile(const std::string&) override {
        calls += "undo;";
        return true;
    }
    bool AddToDatabase(const std::string&) override {
        calls += "add;";
        underControl = true;
        return true;
    }
    void DropConnection() override { calls += "drop;"; }

    bool underControl = true, checkedOut = false, mine = false, checkOutWorks = true;
    std::string users, calls;
};

class SourceSafeFlowTest : public PackageTest {
  protected:
    void SetUp() override {
        PackageTest::SetUp();
        m_sourceSafe.SS_SetIniPath("x:\\vss\\srcsafe.ini");
        m_sourceSafe.SS_SetProjectRoot("$/Game/");
        // The layer is attached after the path and root are set, so those two calls cannot leave a
        // "drop;" in the record and each test starts with calls empty. The fixture keeps ownership
        // of the fake.
        m_sourceSafe.SetLayer(&m_ss);
        m_package.Entry(0)->SetText(0, "Hello");
        m_package.Entry(0)->SetUsed(true);
    }
    FakeSourceSafe m_ss;
    StringPackage m_package{m_context};
};

}  // namespace

TEST_F(SourceSafeFlowTest, LoadAsksAboutCheckOuts) {
    WriteFile("a.sp", "VERSION 1\nID 3\n");
    // mine is still false, so the file counts as checked out by somebody else.
    m_ss.checkedOut = true;
    m_ss.users = "bob\n";
    m_messages.OpenProcessingLog();
    // No answer is queued, so the recording interface says No to the question and the load stops.
    EXPECT_EQ(m_package.LoadFile(Path("a.sp"), ALL_LANGUAGES, false), LoadResult::Aborted);
    ASSERT_EQ(m_ui.questions.size(), 1u);
    EXPECT_NE(m_ui.questions[0].text.find("is checked out by:\n\nbob\n\n... so you will be unable"), std::string::npos);
    EXPECT_EQ(m_messages.LogText(), "(file load aborted)\r\n");

    // Now the file is free and the queued Yes accepts the offered check-out. The aborted load
    // added nothing to calls, hence the single "out;".
    m_ss.checkedOut = false;
    m_ui.answers = {true};
    EXPECT_EQ(m_package.LoadFile(Path("a.sp"), ALL_LANGUAGES, false), LoadResult::Complete);
    EXPECT_EQ(m_ss.calls, "out;");
    EXPECT_NE(m_messages.LogText().find("(File checked out ok)\r\n"), std::string::npos);

    // Quiet loads ask nothing.
    m_ss.checkedOut = true;
    // The check-out above set mine, so it must be cleared for the file to look like another user's
    // again.
    m_ss.mine = false;
    EXPECT_EQ(m_package.LoadFile(Path("a.sp"), ALL_LANGUAGES, true), LoadResult::Complete);
    // The count is still two, one question from each of the earlier loads, because the list is
    // never cleared here.
    EXPECT_EQ(m_ui.questions.size(), 2u);
}

TEST_F(SourceSafeFlowTest, SaveChecksOutFirstAndRefusesOthersCheckOuts) {
    // Not checked out: the user declines the check-out.
    EXPECT_FALSE(m_package.Save(Path("a.sp"), ALL_LANGUAGES, false, false));
    EXPECT_FALSE(std::filesystem::exists(Path("a.sp")));

    // Batch: checked out without asking, checked in after writing.
    m_ui.questions.clear();
    EXPECT_TRUE(m_package.Save(Path("a.sp"), ALL_LANGUAGES, true, false));
    EXPECT_TRUE(m_ui.questions.empty());
    // The record covers the whole test, so starting with a single "out;" also shows that the
    // declined save attempted no check-out.
    EXPECT_EQ(m_ss.calls, "out;in;");

    // Checked out by someone else.
    WriteFile("b.sp", "old");
    // checkedOut is still true from the batch save, as the fake's check-in does not reset it.
    // Clearing mine is therefore enough to make the file somebody else's.
    m_ss.mine = false;
    m_ss.users = "carol\n";
    EXPECT_FALSE(m_package.Save(Path("b.sp"), ALL_LANGUAGES, false, false));
    // The refusal has to come before anything is written, so the old contents must survive.
    EXPECT_EQ(ReadFile(Path("b.sp")), "old");
    ASSERT_FALSE(m_ui.boxes.empty());
    EXPECT_NE(m_ui.boxes.back().text.find("Tough luck matey!....(bwahahahaha!!!!!)"), std::string::npos);
}

TEST_F(SourceSafeFlowTest, SaveOffersToAddNewFiles) {
    m_ss.underControl = false;
    // Just one Yes is queued, and any second question would get No. The check-out that follows the
    // adding therefore does not depend on another answer.
    m_ui.answers = {true};
    m_messages.OpenProcessingLog();
    EXPECT_TRUE(m_package.Save(Path("n.sp"), ALL_LANGUAGES, false, false));
    EXPECT_EQ(m_ss.calls, "add;out;");
    EXPECT_EQ(m_messages.LogText(),
              "(This file is not under SourceSafe control)\r\n(File was added to SourceSafe Ok)\r\n");
}

TEST_F(SourceSafeFlowTest, SettingsDropTheConnectionOnlyWhenChanged) {
    // This differs from the path given in SetUp only in letter case, which does not count as a
    // change.
    m_sourceSafe.SS_SetIniPath("X:\\VSS\\SRCSAFE.INI");
    EXPECT_EQ(m_ss.calls, "");
    m_sourceSafe.SS_SetProjectRoot("$/Other/");
    EXPECT_EQ(m_ss.calls, "drop;");
    // The project name is the root plus the local path from the skein folder onwards, with forward
    // slashes.
    EXPECT_EQ(m_sourceSafe.FilenameToProjectName("s:\\base\\skein\\menu.sp", true), "$/Other/skein/menu.sp");
    // Without that folder the result is empty; passing true suppresses the message box that false
    // brings up below.
    EXPECT_EQ(m_sourceSafe.FilenameToProjectName("s:\\base\\menu.sp", true), "");
    EXPECT_TRUE(m_ui.boxes.empty());
    EXPECT_EQ(m_sourceSafe.FilenameToProjectName("s:\\base\\menu.sp", false), "");
    EXPECT_EQ(m_ui.boxes.size(), 1u);
}

TEST_F(SourceSafeFlowTest, ProjectNamesFindTheMarkerInAnyLetterCase) {
    m_sourceSafe.SS_SetProjectRoot("$/Game/");
    // The marker must be a whole folder name, so "skeins" does not count. When it occurs twice the
    // first one wins, and the spelling of the local path is kept in the result.
    const struct {
        const char* local;
        const char* project;
    } cases[] = {
        {"s:\\base\\skein\\menu.sp", "$/Game/skein/menu.sp"},
        {"S:\\Base\\Skein\\menu.sp", "$/Game/Skein/menu.sp"},
        {"S:/BASE/SKEIN/Strings/HUD.sp", "$/Game/SKEIN/Strings/HUD.sp"},
        {"s:\\skein\\a\\skein\\b.sp", "$/Game/skein/a/skein/b.sp"},
        {"s:\\base\\skeins\\menu.sp", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(m_sourceSafe.FilenameToProjectName(c.local, true), c.project) << c.local;
}

// Uses the plain fixture, which attaches no layer: even with both settings filled in, SourceSafe
// is unavailable and the save goes straight through.
TEST_F(PackageTest, WithoutSourceSafeNothingIsAsked) {
    m_sourceSafe.SS_SetIniPath("a.ini");
    m_sourceSafe.SS_SetProjectRoot("$/");
    EXPECT_FALSE(m_sourceSafe.SS_Available());
    StringPackage p(m_context);
    EXPECT_TRUE(p.Save(Path("x.sp"), ALL_LANGUAGES, false, false));
    EXPECT_TRUE(m_ui.questions.empty());
    EXPECT_TRUE(m_ui.boxes.empty());
}
