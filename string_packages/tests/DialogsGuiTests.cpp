// Drives Tessera's processing log, properties and search dialogs and its
// batch commands under wine, shown by a small host program over fixture
// packages.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "DialogResource.h"
#include "Robot.h"
#include "Store.h"
#include "RobotApp.h"
#include "TestFiles.h"

namespace {

// A package: ID, reference, description and per slot a reference and texts.
struct Str {
    // Slots may have gaps; COUNT is the number of entries and not the highest slot.
    int slot;
    std::string reference;
    // Keyed by language index from 0; Pkg adds 1 for the file, so key 1 becomes TEXT_LANGUAGE2. An
    // empty map gives a slot without texts.
    std::map<int, std::string> texts;
};
// Empty references and descriptions are left out completely instead of being written as empty
// values. Texts and references go in without any escaping, so they must not contain quotes or line
// ends.
std::string Pkg(int id, const std::string& reference, const std::vector<Str>& strings,
                const std::string& description = "") {
    std::string out = "VERSION 1\r\nID " + std::to_string(id) + "\r\n";
    if (!reference.empty()) out += "REFERENCE " + reference + "\r\n";
    if (!description.empty()) out += "DESCRIPTION \"" + description + "\"\r\n";
    out += "COUNT " + std::to_string(strings.size()) + "\r\n";
    for (const Str& s : strings) {
        out += "INDEX " + std::to_string(s.slot) + "\r\n{\r\n";
        if (!s.reference.empty()) out += "   REFERENCE " + s.reference + "\r\n";
        for (const auto& [lang, text] : s.texts)
            out += "   TEXT_LANGUAGE" + std::to_string(lang + 1) + " \"" + text + "\"\r\n";
        out += "}\r\n";
    }
    return out;
}

// The host program, started for one test.
class Host {
  public:
    // A constructor cannot return the outcome of the start, so it is kept for Started(), which
    // each test checks before it looks for windows.
    explicit Host(const std::string& args) {
        m_started = m_process.Start(testsupport::ProgramFolder() + "strings_dialogs_host.exe", args);
    }
    bool Started() const { return m_started; }
    DWORD Pid() const { return m_process.Pid(); }
    // The search is tied to the process ID, so a window of another program with the same caption
    // is not taken.
    HWND Window(const std::string& caption) { return robot::FindTopWindow(caption, "", Pid()); }
    long Wait() { return m_process.Wait(15000); }

  private:
    robot::Process m_process;
    bool m_started = false;
};

// Only the given window of the process is shown: nothing else opened.
bool OnlyWindow(DWORD pid, HWND wnd) {
    // A window opened by mistake may need a moment to appear. Without the pause the check could
    // pass before it is there.
    Sleep(300);
    std::vector<HWND> shown = robot::TopWindows(pid);
    return shown.size() == 1 && shown[0] == wnd;
}

// The log window's text once it holds want (the tool is done then).
bool LogReaches(HWND log, const std::string& want, std::string* text = nullptr) {
    std::string got;
    bool ok = robot::WaitFor(
        [&] {
            // The text is fetched anew on each poll, and the last state is handed out even after a
            // timeout, so that a failing test can print how far the log came.
            got = robot::GetText(log, IDC_PROCESSING_TEXT);
            return got.find(want) != std::string::npos;
        },
        20000);
    if (text) *text = got;
    return ok;
}

class DialogsTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return m_folder.File(name); }
    void Write(const std::string& name, const std::string& text) const {
        // Names such as pk/a.sp contain folders that do not exist yet in the new temporary folder.
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        testsupport::WriteFileText(Path(name), text);
    }
    std::string Read(const std::string& name) const {
        // A missing file reads as empty text, so a test can poll for a result before the host has
        // written it.
        return std::filesystem::exists(Path(name)) ? testsupport::ReadFileText(Path(name)) : "";
    }
    // A window of the host that is a new one (the old was closed).
    HWND Next(Host& host, const std::string& caption, HWND old) {
        // The dialog comes back with the same caption. Without waiting for the old window to go,
        // the search could return its handle again.
        if (old) robot::WaitGone(old);
        return host.Window(caption);
    }
    testsupport::TempFolder m_folder{"dialogs"};
};

}  // namespace

// The host writes a fixed series of lines, stops at a question and goes on after Yes. The test
// reads the window at that stop and again at the end.
TEST_F(DialogsTest, LogWindowShowsEveryLineAndOnlyTheLastStatusLine) {
    Host host("log");
    ASSERT_TRUE(host.Started());
    HWND log = host.Window("Processing...");
    ASSERT_NE(log, nullptr);
    // The percent signs must come through unchanged, which shows that log text is not used as a
    // format string.
    std::string expected = "First line\r\n100% done %s %d\r\nAfter the status\r\n";
    // Each line has at least 22 characters with its line end, so 3000 of them give more than
    // 66,000.
    for (int i = 0; i < 3000; ++i) expected += "Line " + std::to_string(i) + " of a long log\r\n";
    expected += "SourceSafe: Checked in\r\n";
    // While the tool asks, the window shows every line so far, the status
    // line replaced by the next one.
    robot::MessageBoxInfo box;
    std::string text;
    // Finding the question first makes the next check steady: the tool is waiting, so the log does
    // not change while it is read. #32770 is the window class of standard dialogs and message
    // boxes.
    HWND question = robot::FindTopWindow("Warning", "#32770", host.Pid());
    ASSERT_NE(question, nullptr);
    // The Ready line stands last here but is missing from the expected final text, where "After
    // the status" directly follows the 100% line.
    EXPECT_EQ(robot::GetText(log, IDC_PROCESSING_TEXT), "First line\r\n100% done %s %d\r\nSourceSafe: Ready\r\n");
    ASSERT_TRUE(robot::AnswerMessageBox(IDYES, &box, "Warning", host.Pid()));
    EXPECT_EQ(box.text, "Go on?");
    EXPECT_TRUE(LogReaches(log, "SourceSafe: Checked in", &text));
    // Far past an edit control's default limit of 32K characters.
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_EQ(text, expected);
    // The window waits for OK.
    EXPECT_TRUE(OnlyWindow(host.Pid(), log));
    ASSERT_TRUE(robot::Click(log, IDOK));
    EXPECT_TRUE(robot::WaitGone(log));
    EXPECT_EQ(host.Wait(), 0);
}

TEST_F(DialogsTest, BoxesHaveTheirCaptionsAndAMissingSoundFileIsNoError) {
    // The seed's first draw plays the sound, whose file is not there.
    unsigned seed = 1;
    while (std::minstd_rand(seed)() % 32 != 30) ++seed;
    // minstd_rand multiplies the seed by 48271. Seed 1 gives 48271 % 32 = 15; seed 2 gives 96542 %
    // 32 = 30, so the loop above stops at 2. The host gets that seed as its first argument.
    Host host("boxes " + std::to_string(seed) + " " + Path("result.txt"));
    ASSERT_TRUE(host.Started());
    const struct {
        const char* caption;
        const char* text;
        int button;
    } boxes[] = {
        {"Error", "Tough luck matey", IDOK},
        {"Info", "Some info", IDOK},
        {"Warning", "A warning", IDOK},
        {"Warning", "Sure?", IDYES},
    };
    for (const auto& b : boxes) {
        robot::MessageBoxInfo box;
        // The box is answered whatever its caption, and the caption is compared afterwards. A box
        // out of order therefore shows up as a mismatch and not as a timeout.
        ASSERT_TRUE(robot::AnswerMessageBox(b.button, &box, "", host.Pid())) << b.text;
        EXPECT_EQ(box.caption, b.caption);
        EXPECT_EQ(box.text, b.text);
    }
    EXPECT_EQ(host.Wait(), 0);
    // The Yes given to the last box has to reach the caller, which writes it to the result file.
    EXPECT_EQ(Read("result.txt"), "yes\n");
}

TEST_F(DialogsTest, PropertiesRefuseIdsOutOfRangeAndGenerateAFreeOne) {
    // IDs 1, 2 and 4 are taken, with 4 in the opened package itself, so Generate has to arrive at
    // 3.
    Write("pk/a.sp", Pkg(1, "A", {}));
    Write("pk/b.sp", Pkg(2, "B", {}));
    Write("pk/d.sp", Pkg(4, "PKG", {{0, "S0", {{0, "Hello"}}}}, "Menu texts"));
    Host host("properties " + Path("pk/d.sp") + " " + Path("result.txt"));
    ASSERT_TRUE(host.Started());
    HWND dlg = host.Window("Properties");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(robot::GetText(dlg, IDC_PROPERTIES_ID), "4");
    EXPECT_EQ(robot::GetText(dlg, IDC_PROPERTIES_REFERENCE), "PKG");
    EXPECT_EQ(robot::GetText(dlg, IDC_PROPERTIES_DESCRIPTION), "Menu texts");

    // Out of range or past any integer: the dialog stays, without a message.
    for (const char* id : {"256", "-1", "9999999999999999999", "4294967297", ""}) {
        // 256 is one past the highest ID. 4294967297 is 2^32 + 1 and would turn into a valid 1 if
        // cut to 32 bits. The number of nineteen nines does not fit a signed 64-bit integer.
        ASSERT_TRUE(robot::SetText(dlg, IDC_PROPERTIES_ID, id));
        ASSERT_TRUE(robot::Click(dlg, IDOK));
        // One check covers both halves of the rule: the dialog is still open and no message box
        // has joined it.
        EXPECT_TRUE(OnlyWindow(host.Pid(), dlg)) << id;
    }

    ASSERT_TRUE(robot::Click(dlg, IDC_PROPERTIES_GENERATE_ID));
    HWND log = host.Window("Processing...");
    ASSERT_NE(log, nullptr);
    std::string text;
    // The recommendation ends the scan, so once it is there the earlier lines can be checked in
    // the same text.
    EXPECT_TRUE(LogReaches(log, "Recommended (unused) ID = 3\r\n", &text));
    EXPECT_NE(text.find("Scanning current IDs\r\n"), std::string::npos);
    EXPECT_NE(text.find("d.sp    ( ID: 4 )\r\n"), std::string::npos);
    // The log is modal over the dialog until its OK.
    EXPECT_FALSE(IsWindowEnabled(dlg));
    ASSERT_TRUE(robot::Click(log, IDOK));
    EXPECT_TRUE(robot::WaitGone(log));
    EXPECT_TRUE(IsWindowEnabled(dlg));
    // The new ID is polled for, since the dialog may fill the field a moment after the log has
    // closed.
    EXPECT_TRUE(robot::WaitFor([&] { return robot::GetText(dlg, IDC_PROPERTIES_ID) == "3"; }));

    // The reference field takes upper case and refuses blanks.
    HWND reference = robot::Control(dlg, IDC_PROPERTIES_REFERENCE);
    // The field is emptied first so that it ends up with the typed characters alone. They are sent
    // one by one because the filter under test works on typing; the blank is dropped and the rest
    // turns to upper case.
    ASSERT_TRUE(robot::SetText(dlg, IDC_PROPERTIES_REFERENCE, ""));
    ASSERT_TRUE(robot::TypeChars(reference, "menu texts_2"));
    EXPECT_TRUE(robot::WaitFor([&] { return robot::GetText(dlg, IDC_PROPERTIES_REFERENCE) == "MENUTEXTS_2"; }, 3000))
        << robot::GetText(dlg, IDC_PROPERTIES_REFERENCE);

    // 255 is the highest ID the dialog accepts, the counterpart to the refused 256.
    ASSERT_TRUE(robot::SetText(dlg, IDC_PROPERTIES_ID, "255"));
    ASSERT_TRUE(robot::Click(dlg, IDOK));
    EXPECT_TRUE(robot::WaitGone(dlg));
    EXPECT_EQ(host.Wait(), 0);
    EXPECT_EQ(Read("result.txt"), "OK 255 MENUTEXTS_2 Menu texts\n");
}

TEST_F(DialogsTest, TextSearchFindsNextWrapsAndReportsFailure) {
    // The slots are far apart, and slot 7 has no text at all, so the search must step over gaps
    // and empty slots. The last match sits in slot 255 to test the wrap.
    Write("pk/t.sp", Pkg(5, "PKG",
                         {{2, "OPEN", {{0, "Open the door"}}},
                          {7, "NONE", {}},
                          {100, "CLOSE", {{0, "Close"}}},
                          {255, "BELL", {{0, "Door bell"}}}}));
    Host host("textsearch " + Path("pk/t.sp") + " " + Path("result.txt"));
    ASSERT_TRUE(host.Started());
    // The host adds one line per finished search, so each check compares the full history and
    // would also notice an extra search.
    auto lines = [&] { return Read("result.txt"); };

    HWND dlg = host.Window("Search Text");
    ASSERT_NE(dlg, nullptr);
    // Without Ignore Case this matches "Open the door" in slot 2 and not "Door bell" in slot 255.
    ASSERT_TRUE(robot::SetText(dlg, IDC_TEXTSEARCH_TEXT, "door"));
    ASSERT_TRUE(robot::Click(dlg, IDC_TEXTSEARCH_SEARCH));
    EXPECT_TRUE(robot::WaitFor([&] { return lines() == "2\n"; }));

    // Shown again: the text is kept, the boxes start unchecked.
    dlg = Next(host, "Search Text", dlg);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(robot::GetText(dlg, IDC_TEXTSEARCH_TEXT), "door");
    EXPECT_FALSE(robot::IsChecked(dlg, IDC_TEXTSEARCH_FIND_NEXT));
    EXPECT_FALSE(robot::IsChecked(dlg, IDC_TEXTSEARCH_IGNORE_CASE));
    // The search continues after slot 2. Slot 7 is empty and slot 100 has no match, and slot 255
    // matches only because case is ignored.
    robot::SetCheck(dlg, IDC_TEXTSEARCH_FIND_NEXT, true);
    robot::SetCheck(dlg, IDC_TEXTSEARCH_IGNORE_CASE, true);
    ASSERT_TRUE(robot::Click(dlg, IDC_TEXTSEARCH_SEARCH));
    EXPECT_TRUE(robot::WaitFor([&] { return lines() == "2\n255\n"; }));

    // Find Next after slot 255 starts over.
    dlg = Next(host, "Search Text", dlg);
    ASSERT_NE(dlg, nullptr);
    // Both boxes have to be set again, as they are cleared each time the dialog is shown.
    robot::SetCheck(dlg, IDC_TEXTSEARCH_FIND_NEXT, true);
    robot::SetCheck(dlg, IDC_TEXTSEARCH_IGNORE_CASE, true);
    ASSERT_TRUE(robot::Click(dlg, IDC_TEXTSEARCH_SEARCH));
    EXPECT_TRUE(robot::WaitFor([&] { return lines() == "2\n255\n2\n"; }));

    // A failed search says so and stays open.
    dlg = Next(host, "Search Text", dlg);
    ASSERT_NE(dlg, nullptr);
    // No slot contains this word. The failure adds no line to the result file, so the next
    // expected history grows by a single entry.
    ASSERT_TRUE(robot::SetText(dlg, IDC_TEXTSEARCH_TEXT, "window"));
    ASSERT_TRUE(robot::Click(dlg, IDC_TEXTSEARCH_SEARCH));
    robot::MessageBoxInfo box;
    EXPECT_TRUE(robot::AnswerMessageBox(IDOK, &box, "Warning", host.Pid()));
    EXPECT_EQ(box.text, "Cannot find text.");
    EXPECT_TRUE(OnlyWindow(host.Pid(), dlg));
    // Case matters without Ignore Case; Find Next after a failure starts at 0.
    ASSERT_TRUE(robot::SetText(dlg, IDC_TEXTSEARCH_TEXT, "Door"));
    // Ignore Case is still off, so "Open the door" in slot 2 does not match and the search ends at
    // "Door bell" in slot 255.
    robot::SetCheck(dlg, IDC_TEXTSEARCH_FIND_NEXT, true);
    ASSERT_TRUE(robot::Click(dlg, IDC_TEXTSEARCH_SEARCH));
    EXPECT_TRUE(robot::WaitFor([&] { return lines() == "2\n255\n2\n255\n"; }));

    dlg = Next(host, "Search Text", dlg);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(robot::Click(dlg, IDCANCEL));
    EXPECT_EQ(host.Wait(), 0);
    // Cancel is reported as -1, and the host ends after it.
    EXPECT_EQ(lines(), "2\n255\n2\n255\n-1\n");
}

TEST_F(DialogsTest, ReferenceSearchMatchesWholeOrPartAndWraps) {
    // Slot 9 has a text but no reference, so a search by reference has to pass over it.
    Write("pk/r.sp",
          Pkg(5, "PKG",
              {{3, "MENU_START", {{0, "Start"}}}, {9, "", {{0, "No reference"}}}, {255, "MENU_QUIT", {{0, "Quit"}}}}));
    Host host("refsearch " + Path("pk/r.sp") + " " + Path("result.txt"));
    ASSERT_TRUE(host.Started());
    auto lines = [&] { return Read("result.txt"); };

    HWND dlg = host.Window("Reference Search ");
    ASSERT_NE(dlg, nullptr);
    // The hint is built from the reference of the opened package, here PKG, and an underscore.
    EXPECT_EQ(robot::GetText(dlg, IDC_REFSEARCH_HINT), "( Don't include \"PKG_\" in the search )");
    // Typed in lower case, the reference still matches, and the field shows it in upper case when
    // the dialog returns.
    ASSERT_TRUE(robot::SetText(dlg, IDC_REFSEARCH_TEXT, "menu_quit"));
    ASSERT_TRUE(robot::Click(dlg, IDC_REFSEARCH_SEARCH));
    EXPECT_TRUE(robot::WaitFor([&] { return lines() == "255\n"; }));

    dlg = Next(host, "Reference Search ", dlg);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(robot::GetText(dlg, IDC_REFSEARCH_TEXT), "MENU_QUIT");
    EXPECT_FALSE(robot::IsChecked(dlg, IDC_REFSEARCH_PARTIAL));
    EXPECT_FALSE(robot::IsChecked(dlg, IDC_REFSEARCH_FIND_NEXT));
    ASSERT_TRUE(robot::SetText(dlg, IDC_REFSEARCH_TEXT, "MENU"));
    robot::SetCheck(dlg, IDC_REFSEARCH_PARTIAL, true);
    // The last match was in slot 255, so Find Next has to wrap to reach MENU_START in slot 3.
    robot::SetCheck(dlg, IDC_REFSEARCH_FIND_NEXT, true);
    ASSERT_TRUE(robot::Click(dlg, IDC_REFSEARCH_SEARCH));
    EXPECT_TRUE(robot::WaitFor([&] { return lines() == "255\n3\n"; }));

    // A part without Partial matches nothing.
    dlg = Next(host, "Reference Search ", dlg);
    ASSERT_NE(dlg, nullptr);
    // The dialog kept MENU but cleared Partial. No reference is exactly MENU, so the search fails.
    ASSERT_TRUE(robot::Click(dlg, IDC_REFSEARCH_SEARCH));
    robot::MessageBoxInfo box;
    EXPECT_TRUE(robot::AnswerMessageBox(IDOK, &box, "Warning", host.Pid()));
    EXPECT_EQ(box.text, "Cannot find Reference.");
    EXPECT_TRUE(OnlyWindow(host.Pid(), dlg));
    ASSERT_TRUE(robot::Click(dlg, IDCANCEL));
    EXPECT_EQ(host.Wait(), 0);
    EXPECT_EQ(lines(), "255\n3\n-1\n");
}

TEST_F(DialogsTest, CheckTranslationsFillsTheLog) {
    // The order of marks in slot 0 is wrong for French and right in the third language, which
    // gives the one error. Slot 1 lacks the third language, hence 1/2 strings and 1 variant. Its
    // extra blank before %% is no error.
    Write("pk/m.sp", Pkg(1, "M",
                         {{0, "A", {{0, "%d of %s"}, {1, "%s de %d"}, {2, "%d von %s"}}},
                          {1, "B", {{0, "100%% sure"}, {1, "100 %% sûr"}}}}));
    Host host("check " + Path("pk"));
    ASSERT_TRUE(host.Started());
    HWND log = host.Window("Processing...");
    ASSERT_NE(log, nullptr);
    std::string text;
    EXPECT_TRUE(LogReaches(log, "Results:\r\n\tErrors: 1\r\n", &text)) << text;
    EXPECT_NE(text.find("\tChecking m.sp...\r\n"
                        "\t\tText '%d of %s' improperly ordered for language french\r\n"
                        "\t\tEnglish Format: %d%s  french Format: %s%d\r\n\r\n"
                        "\t\t( 1/2 strings untranslated, 1 untranslated language variants)\r\n"),
              std::string::npos)
        << text;
    ASSERT_TRUE(robot::Click(log, IDOK));
    EXPECT_EQ(host.Wait(), 0);
}

TEST_F(DialogsTest, CheckAsksForThePackageFolderWhenNoneIsKnown) {
    Write("pk/m.sp", Pkg(1, "M", {{0, "A", {{0, "Hello"}, {1, "Bonjour"}, {2, "Hallo"}}}}));
    // The quoted empty argument keeps its place on the command line and tells the host that no
    // package folder is known.
    Host host("checkask \"\"");
    ASSERT_TRUE(host.Started());
    robot::MessageBoxInfo box;
    ASSERT_TRUE(
        robot::AnswerMessageBox(IDOK, &box, "Information           ( this info box only appears once )", host.Pid()));
    // The chosen file serves to name the folder; the log below shows the check running over *.sp
    // in it.
    ASSERT_TRUE(robot::AnswerFileDialog(Path("pk\\m.sp"), "", host.Pid()));
    HWND log = host.Window("Processing...");
    ASSERT_NE(log, nullptr);
    std::string text;
    EXPECT_TRUE(LogReaches(log, "\tErrors: 0\r\n", &text)) << text;
    EXPECT_NE(text.find("Files: " + Path("pk\\") + "*.sp\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tChecking m.sp...\r\n\t\t( All 1 strings translated )\r\n"), std::string::npos) << text;
    ASSERT_TRUE(robot::Click(log, IDOK));
    EXPECT_EQ(host.Wait(), 0);
}

TEST_F(DialogsTest, MergeAndReExportReportsTheRewrittenOpenPackage) {
    // Each file stands for one case. c exists on both sides and is merged, b is known only locally
    // and gets a new export, and x has no local package.
    Write("foreign/c.spe", Pkg(7, "C", {{0, "S0", {{0, "Cat"}, {1, "Chat"}}}}));
    Write("foreign/x.spe", Pkg(9, "X", {{0, "S0", {{0, "Ex"}, {1, "Ixe"}}}}));
    Write("local/b.sp", Pkg(6, "B", {{0, "S0", {{0, "Bee"}}}}));
    Write("local/c.sp", Pkg(7, "C", {{0, "S0", {{0, "Cat"}}}, {1, "S1", {{0, "Dog"}}}}));
    Host host("merge " + Path("local\\c.sp") + " " + Path("result.txt"));
    ASSERT_TRUE(host.Started());

    robot::MessageBoxInfo box;
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &box, "Information", host.Pid()));
    EXPECT_EQ(box.text,
              "You now need to browse to '<anyfile>.spe' to tell the merger/re-export code which dir to use\n\nThe "
              "actual filename will be ignored, it's only used for getting the dir path");
    ASSERT_TRUE(robot::AnswerFileDialog(Path("foreign\\c.spe"), "", host.Pid()));
    HWND log = host.Window("Processing...");
    ASSERT_NE(log, nullptr);
    std::string text;
    EXPECT_TRUE(LogReaches(log, "\tLines Added: 2\r\n", &text)) << text;
    // The text is compared as one block, so the order of the steps is tested as well: b.sp is
    // copied, then c.spe is updated, then c.sp.
    EXPECT_NE(text.find("Import Language is french\r\n"
                        "\tNew local file b.sp...COPIED\r\n"
                        "\tMerging c.spe...UPDATED\r\n"
                        "\tMerging c.sp...UPDATED\r\n"),
              std::string::npos)
        << text;
    ASSERT_TRUE(robot::Click(log, IDOK));
    EXPECT_EQ(host.Wait(), 0);
    // The unknown export stays: the walk ends with the local list.
    EXPECT_TRUE(std::filesystem::exists(Path("foreign/x.spe")));
    EXPECT_TRUE(std::filesystem::exists(Path("foreign/b.spe")));
    // The French text exists in the export alone at the start, so finding it here shows that the
    // local package was rewritten.
    EXPECT_NE(Read("local/c.sp").find("\"Chat\""), std::string::npos);
    std::string result = Read("result.txt");
    // The first line is compared by itself because the second holds a path that changes with the
    // temporary folder. If there is no line end, npos + 1 wraps to 0 and the empty text fails the
    // comparison.
    EXPECT_EQ(result.substr(0, result.find('\n') + 1), "ran 1 open 1\n");
    EXPECT_NE(result.find("c.sp\n"), std::string::npos) << result;
}

TEST_F(DialogsTest, MergeCancelledAtTheFileDialogDoesNothing) {
    Write("local/c.sp", Pkg(7, "C", {{0, "S0", {{0, "Cat"}}}}));
    Host host("merge " + Path("local\\c.sp") + " " + Path("result.txt"));
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, nullptr, "Information", host.Pid()));
    // Cancelling must end the command before a log is opened: the host exits without the test
    // having to close any further window.
    ASSERT_TRUE(robot::CancelFileDialog("", host.Pid()));
    EXPECT_EQ(host.Wait(), 0);
    EXPECT_EQ(Read("result.txt"), "ran 0 open 0\n");
}

namespace {

// GetFileAttributesA reports failure as a value with all bits set, which would pass the read-only
// test. It is ruled out first, so a missing file counts as not read-only.
bool ReadOnly(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// A SourceSafe database of the stand-in holding $/Game/skein/strings/menu.sp,
// and a returned French export of it.
class SourceSafeMergeTest : public DialogsTest {
  protected:
    // The order matters: the database must exist before it is opened, and menu.sp must be on disk
    // before it is added. That Add makes version 1, on which the check for version 2 in the first
    // test relies.
    void SetUp() override {
        ASSERT_EQ(sourcesafe::Store::Create(m_ini, "data", true), sourcesafe::Status::Ok);
        Write("skein/strings/menu.sp", Pkg(3, "MENU", {{0, "S0", {{0, "Cat"}}}}));
        sourcesafe::Store store;
        ASSERT_EQ(store.Open(m_ini, "seed"), sourcesafe::Status::Ok);
        // The same variable is passed as parent and receives the new project, so each round goes
        // one level deeper. After the loop it stands for $/Game/skein/strings, where the package
        // is added.
        sourcesafe::StoreItem project{"$", true};
        for (const char* name : {"Game", "skein", "strings"})
            ASSERT_EQ(store.NewSubProject(project, name, &project), sourcesafe::Status::Ok);
        ASSERT_EQ(store.Add(project, m_local), sourcesafe::Status::Ok);
        Write("returned/menu.spe", Pkg(3, "MENU", {{0, "S0", {{0, "Cat"}, {1, "Chat"}}}}));
    }
    // Starts the merge with menu.sp open and answers its information box and file dialog.
    bool StartMerge(Host& host) {
        // The steps run in the order the host shows its windows, and the first failure ends the
        // chain, so nothing waits for boxes of a host that did not start.
        return host.Started() && robot::AnswerMessageBox(IDOK, nullptr, "Information", host.Pid()) &&
               robot::AnswerFileDialog(Path("returned\\menu.spe"), "", host.Pid());
    }
    // The last two arguments connect the host to the database; below $/Game/ the project path
    // repeats the local one from skein on.
    std::string Args() const { return "merge " + m_local + " " + Path("result.txt") + " " + m_ini + " $/Game/"; }

    // The initialisers call Path(), which needs m_folder. That works because base class members
    // are built before those of the derived class.
    std::string m_ini = Path("srcsafe.ini");
    std::string m_local = Path("skein\\strings\\menu.sp");
};

}  // namespace

TEST_F(SourceSafeMergeTest, MergedPackageIsCheckedInAndTheOpenOneCheckedOutAgain) {
    Host host(Args());
    ASSERT_TRUE(StartMerge(host));
    HWND log = host.Window("Processing...");
    ASSERT_NE(log, nullptr);
    std::string text;
    // The merge brings in a French text for a slot that already exists, and this does not count as
    // an added line.
    EXPECT_TRUE(LogReaches(log, "\tLines Added: 0\r\n", &text)) << text;
    EXPECT_NE(text.find("Pre-checking sourcesafe status, 1 files...\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tMerging menu.sp...UPDATED\r\n"), std::string::npos) << text;
    ASSERT_TRUE(robot::Click(log, IDOK));
    EXPECT_EQ(host.Wait(), 0);
    // The first 13 characters are the status line with its line end; the path of the open package
    // follows.
    EXPECT_EQ(Read("result.txt").substr(0, 13), "ran 1 open 1\n");
    EXPECT_NE(Read("skein/strings/menu.sp").find("\"Chat\""), std::string::npos);
    // The merge checked the translation in; the open package is checked out again.
    sourcesafe::Store store;
    // The store is opened after the host has ended, so the checks see the final state of the
    // database.
    ASSERT_EQ(store.Open(m_ini, "seed"), sourcesafe::Status::Ok);
    sourcesafe::StoreItem item;
    ASSERT_EQ(store.GetItem("$/Game/skein/strings/menu.sp", item), sourcesafe::Status::Ok);
    std::string latest;
    // Version 1 is the package added in SetUp and version 2 the merged one. Looking for the French
    // text in it proves the check-in, which the local file alone could not show.
    ASSERT_EQ(store.Version(item, 2, latest), sourcesafe::Status::Ok);
    EXPECT_NE(latest.find("\"Chat\""), std::string::npos);
    int count = 0;
    ASSERT_EQ(store.CheckoutCount(item, count), sourcesafe::Status::Ok);
    // The one check-out left is that of the reopened package, and its local file must be writable
    // to go with it.
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(ReadOnly(m_local));
}

TEST_F(SourceSafeMergeTest, AnotherUsersCheckOutStopsTheMerge) {
    sourcesafe::Store bob;
    ASSERT_EQ(bob.Open(m_ini, "bob"), sourcesafe::Status::Ok);
    sourcesafe::StoreItem item;
    ASSERT_EQ(bob.GetItem("$/Game/skein/strings/menu.sp", item), sourcesafe::Status::Ok);
    // The check-out goes to a separate file, so menu.sp itself stays untouched. It has to happen
    // before the host starts, because the merge looks at the check-out state first.
    ASSERT_EQ(bob.CheckOut(item, Path("bob.sp")), sourcesafe::Status::Ok);

    Host host(Args());
    ASSERT_TRUE(StartMerge(host));
    robot::MessageBoxInfo box;
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &box, "Error", host.Pid()));
    EXPECT_EQ(box.text, "File \"" + m_local +
                            "\" is checked out by:\r\n\r\nbob\n\r\n... so you can't save over it...\r\n\r\nAborting "
                            "merge...");
    HWND log = host.Window("Processing...");
    ASSERT_NE(log, nullptr);
    std::string text;
    EXPECT_TRUE(LogReaches(log, "Aborting merge...", &text)) << text;
    // The summary must be missing, as the merge stops before it gets that far.
    EXPECT_EQ(text.find("Results:"), std::string::npos) << text;
    // The log has to be closed first; the second error box comes after it.
    ASSERT_TRUE(robot::Click(log, IDOK));
    // Afterwards the open package cannot be checked out again: bob has it.
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &box, "Error", host.Pid()));
    EXPECT_EQ(box.text, "File \"" + m_local + "\" is checked out by:\n\nbob\n");
    EXPECT_EQ(host.Wait(), 0);
    EXPECT_EQ(Read("result.txt"), "ran 0 open 0\n");
    // The stopped merge must leave the returned export in place.
    EXPECT_TRUE(std::filesystem::exists(Path("returned/menu.spe")));
}
