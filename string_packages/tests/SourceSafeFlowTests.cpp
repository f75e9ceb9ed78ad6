// Load and save prompts with a SourceSafe layer standing in for the database.
#include "StringPackage.h"
#include "PackageTestFixture.h"

#include <memory>

namespace {

class FakeSourceSafe : public SourceSafeLayer {
  public:
    bool Available(bool) override { return true; }
    bool IsUnderControl(const std::string&) override { return underControl; }
    bool IsCheckedOut(const std::string&) override { return checkedOut; }
    bool IsCheckedOutByMe(const std::string&) override { return mine; }
    bool ListCheckOuts(const std::string&, std::string& u, int& count) override {
        u = users;
        count = 1;
        return !users.empty();
    }
    bool CheckOutFile(const std::string&) override {
        calls += "out;";
        checkedOut = mine = checkOutWorks;
        return checkOutWorks;
    }
    bool CheckInFile(const std::string&) override {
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
        SS_SetIniPath("x:\\vss\\srcsafe.ini");
        SS_SetProjectRoot("$/Game/");
        SetSourceSafeLayer(&ss);
        package.Entry(0)->SetText(0, "Hello");
        package.Entry(0)->SetUsed(true);
    }
    FakeSourceSafe ss;
    StringPackage package;
};

}  // namespace

TEST_F(SourceSafeFlowTest, LoadAsksAboutCheckOuts) {
    WriteFile("a.sp", "VERSION 1\nID 3\n");
    ss.checkedOut = true;
    ss.users = "bob\n";
    OpenProcessingLog();
    EXPECT_EQ(package.LoadFile(Path("a.sp"), ALL_LANGUAGES, false), LoadResult::Aborted);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_NE(ui.questions[0].text.find("is checked out by:\n\nbob\n\n... so you will be unable"), std::string::npos);
    EXPECT_EQ(LogText(), "(file load aborted)\r\n");

    ss.checkedOut = false;
    ui.answers = {true};
    EXPECT_EQ(package.LoadFile(Path("a.sp"), ALL_LANGUAGES, false), LoadResult::Complete);
    EXPECT_EQ(ss.calls, "out;");
    EXPECT_NE(LogText().find("(File checked out ok)\r\n"), std::string::npos);

    // Quiet loads ask nothing.
    ss.checkedOut = true;
    ss.mine = false;
    EXPECT_EQ(package.LoadFile(Path("a.sp"), ALL_LANGUAGES, true), LoadResult::Complete);
    EXPECT_EQ(ui.questions.size(), 2u);
}

TEST_F(SourceSafeFlowTest, SaveChecksOutFirstAndRefusesOthersCheckOuts) {
    // Not checked out: the user declines the check-out.
    EXPECT_FALSE(package.Save(Path("a.sp"), ALL_LANGUAGES, false, false));
    EXPECT_FALSE(std::filesystem::exists(Path("a.sp")));

    // Batch: checked out without asking, checked in after writing.
    ui.questions.clear();
    EXPECT_TRUE(package.Save(Path("a.sp"), ALL_LANGUAGES, true, false));
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ss.calls, "out;in;");

    // Checked out by someone else.
    WriteFile("b.sp", "old");
    ss.mine = false;
    ss.users = "carol\n";
    EXPECT_FALSE(package.Save(Path("b.sp"), ALL_LANGUAGES, false, false));
    EXPECT_EQ(ReadFile(Path("b.sp")), "old");
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_NE(ui.boxes.back().text.find("Tough luck matey!....(bwahahahaha!!!!!)"), std::string::npos);
}

TEST_F(SourceSafeFlowTest, SaveOffersToAddNewFiles) {
    ss.underControl = false;
    ui.answers = {true};
    OpenProcessingLog();
    EXPECT_TRUE(package.Save(Path("n.sp"), ALL_LANGUAGES, false, false));
    EXPECT_EQ(ss.calls, "add;out;");
    EXPECT_EQ(LogText(), "(This file is not under SourceSafe control)\r\n(File was added to SourceSafe Ok)\r\n");
}

TEST_F(SourceSafeFlowTest, SettingsDropTheConnectionOnlyWhenChanged) {
    SS_SetIniPath("X:\\VSS\\SRCSAFE.INI");
    EXPECT_EQ(ss.calls, "");
    SS_SetProjectRoot("$/Other/");
    EXPECT_EQ(ss.calls, "drop;");
    EXPECT_EQ(FilenameToProjectName("s:\\base\\skein\\menu.sp", true), "$/Other/skein/menu.sp");
    EXPECT_EQ(FilenameToProjectName("s:\\base\\menu.sp", true), "");
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(FilenameToProjectName("s:\\base\\menu.sp", false), "");
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(PackageTest, WithoutSourceSafeNothingIsAsked) {
    SS_SetIniPath("a.ini");
    SS_SetProjectRoot("$/");
    EXPECT_FALSE(SS_Available());
    StringPackage p;
    EXPECT_TRUE(p.Save(Path("x.sp"), ALL_LANGUAGES, false, false));
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_TRUE(ui.boxes.empty());
}
