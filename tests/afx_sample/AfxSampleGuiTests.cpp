// Drives the sample programs of the application layer under wine: the MDI
// program, its splitter frame and dialogs, and the layer inside a DLL.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "RobotApp.h"
#include "afxres.h"
#include "TestFiles.h"
#include "resource.h"
#include "Robot.h"
#include "RobotTree.h"

#include <ddeml.h>

namespace {

// The tests start a sample executable as a separate process, find its windows by title, class or
// control ID, and drive them with menu commands, keys and mouse input. Effects in the other
// process arrive late, so checks that depend on them poll through robot::WaitFor with a time
// limit. The fixture clears the registry profile before the test body runs and supplies a
// temporary folder. A test ends by making the process finish and checking for exit code 0. A test
// that leaves a changed document sends File, Exit itself and answers the save question, because
// SampleProgram::Exit does not answer it.
const char kProfileKey[] = "Software\\Suite Samples\\AfxSample";

// Joins the two parts without adding a separator, so the folder must already end in one.
std::string Program(const char* name) {
    return testsupport::ProgramFolder() + name;
}

// The sample program, started for one test with a profile of its own.
class SampleProgram : public robot::MdiProgram {
  public:
    // The window search needs the process ID, so it runs only after a successful start. A prefix
    // is enough because the rest of the title names the active document. A constructor cannot
    // return failure, so tests assert Frame() before they use the object.
    explicit SampleProgram(const std::string& args = "") {
        if (m_process.Start(Program("AfxSample.exe"), args))
            m_frame = robot::FindTopWindowPrefix("AfxSample", m_process.Pid());
    }
    // Adds items and waits until the tree shows them.
    bool AddItems(int count) {
        // Stops at the first refused command, so a failure leaves fewer items than asked for.
        for (int i = 0; i < count; ++i)
            if (!Command({"Sample", "Add Item"})) return false;
        HWND tree = Tree();
        // The wait compares the tree's total with count, not the increase. It proves that the new
        // items arrived only when the tree started empty, which is how the tests use it.
        return robot::WaitFor([&] { return robot::TreeCount(GetParent(tree), GetDlgCtrlID(tree)) >= count; }, 5000);
    }
    // Ends the program through File, Exit; false when it does not end.
    bool Exit() {
        // The command's own result is not used; the exit code decides. With a changed document the
        // program would stop at its save question, and the wait would run out.
        robot::MenuCommand(m_frame, {"File", "Exit"});
        return m_process.Wait(10000) == 0;
    }
};

// Gives -1 when there is no tree, so that a missing tree cannot pass for an empty one, which gives
// 0.
int TreeItems(HWND tree) {
    return tree ? robot::TreeCount(GetParent(tree), GetDlgCtrlID(tree)) : -1;
}

// Google Test builds a new fixture object for each test, so the temporary folder is not shared
// between tests.
class AfxSampleTest : public ::testing::Test {
  protected:
    // Runs before the test body, and so before the program can read its profile. A recent file
    // list left by an earlier test would change the File menu, where one test picks an entry by
    // its position.
    void SetUp() override { robot::DeleteRegistryKey(HKEY_CURRENT_USER, kProfileKey); }
    testsupport::TempFolder m_folder;
};

}  // namespace

TEST_F(AfxSampleTest, StartsWithOneNewDocumentAndItsBars) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    std::vector<HWND> children = robot::MdiChildren(app.Frame());
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(robot::WindowText(children[0]), "Sample1");
    // The value 0 says two things: the tree exists, and the new document is empty.
    EXPECT_EQ(TreeItems(app.Tree()), 0);
    HWND toolbar = robot::FindDescendant(app.Frame(), "ToolbarWindow32");
    HWND status = robot::FindDescendant(app.Frame(), "msctls_statusbar32");
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(IsWindowVisible(toolbar));
    EXPECT_TRUE(robot::WaitFor([&] { return robot::WindowText(status) == "Ready"; }, 10000));
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, RegistersItsDocumentTypeWithTheShell) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    // The registry is read below without polling, so the program must have finished registering by
    // the time this title shows.
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    struct Case {
        const char* key;
        const char* expected;  // the start of the value
    };
    // The keys are read at their default values. The print commands begin with the quoted program
    // path, which depends on where the program lies, so just the opening quote is compared.
    const Case cases[] = {
        {".smp", "AfxSample.Document"},
        {"AfxSample.Document", "Sample Document"},
        {"AfxSample.Document\\shell\\open\\ddeexec", "[open(\"%1\")]"},
        {"AfxSample.Document\\shell\\print\\command", "\""},
        {"AfxSample.Document\\shell\\printto\\command", "\""},
    };
    for (const Case& c : cases) {
        bool found = false;
        std::string value = robot::RegistryString(HKEY_CLASSES_ROOT, c.key, "", &found);
        EXPECT_TRUE(found) << c.key;
        // With a start position of 0, rfind can match only at the beginning: it gives 0 for a
        // value that starts with the expected text and npos for one that has it further on.
        EXPECT_EQ(value.rfind(c.expected, 0), 0u) << c.key << ": " << value;
    }
    // The opening quote checked above says nothing about the switch, so the print command is
    // searched for it separately.
    EXPECT_NE(robot::RegistryString(HKEY_CLASSES_ROOT, "AfxSample.Document\\shell\\print\\command", "").find(" /p "),
              std::string::npos);
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, CommandsWithoutHandlersAreDisabled) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    struct Case {
        std::vector<std::string> path;
        bool enabled;
    };
    const Case cases[] = {
        {{"Edit", "Undo"}, false},        {{"Edit", "Cut"}, false},           {{"Edit", "Copy"}, false},
        {{"Edit", "Paste"}, false},       {{"File", "Save"}, true},           {{"Sample", "Add Item"}, true},
        {{"Window", "New Window"}, true}, {{"File", "Print Setup..."}, true}, {{"View", "Toolbar"}, true},
    };
    for (const Case& c : cases) {
        robot::MenuItemState state = robot::MenuItem(app.Frame(), c.path);
        // Asserted before the state is compared, so that an item missing from the menu is not
        // taken for a disabled one.
        ASSERT_TRUE(state.found) << c.path.back();
        EXPECT_EQ(state.enabled, c.enabled) << c.path.back();
    }
    EXPECT_TRUE(robot::MenuItem(app.Frame(), {"View", "Toolbar"}).checked);
    // The toolbar's buttons follow the same states at idle time.
    HWND toolbar = robot::FindDescendant(app.Frame(), "ToolbarWindow32");
    // This message takes a command ID and answers in its return value, so it works across
    // processes without shared memory.
    EXPECT_TRUE(robot::WaitFor([&] { return !SendMessageA(toolbar, TB_ISBUTTONENABLED, ID_EDIT_CUT, 0); }, 10000));
    EXPECT_TRUE(SendMessageA(toolbar, TB_ISBUTTONENABLED, ID_FILE_SAVE, 0));
    // A disabled command chosen anyway does nothing.
    EXPECT_FALSE(robot::MenuCommand(app.Frame(), {"Edit", "Cut"}));
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, ViewMenuHidesAndShowsTheBars) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    // The same handle serves both toggles. The command must hide the bar and not destroy it, since
    // IsWindowVisible gives false for a destroyed window and the second wait would then fail.
    HWND status = robot::FindDescendant(app.Frame(), "msctls_statusbar32");
    ASSERT_TRUE(app.Command({"View", "Status Bar"}));
    EXPECT_TRUE(robot::WaitFor([&] { return !IsWindowVisible(status); }, 10000));
    EXPECT_FALSE(robot::MenuItem(app.Frame(), {"View", "Status Bar"}).checked);
    ASSERT_TRUE(app.Command({"View", "Status Bar"}));
    EXPECT_TRUE(robot::WaitFor([&] { return IsWindowVisible(status) != FALSE; }, 10000));
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, SaveAsOpenAndRecentFilesSurviveARestart) {
    std::string path = m_folder.File("list.smp");
    {
        // The block ends this object's life before the second program starts, so the second run
        // can know the file only from what the first one left behind.
        SampleProgram app;
        ASSERT_NE(app.Frame(), nullptr);
        ASSERT_TRUE(app.AddItems(2));
        ASSERT_TRUE(app.Command({"File", "Save As..."}));
        // The dialog's file types come from the document template's strings.
        HWND saveAs = robot::FindTopWindow("Save As", "", app.Pid());
        ASSERT_NE(saveAs, nullptr);
        // The control ID of the combo box that lists the file types.
        const int kFileTypes = 0x470;
        // The window can be found before its list is filled, so the count is polled first; after
        // that each entry can be read once.
        EXPECT_TRUE(robot::WaitFor([&] { return robot::ComboCount(saveAs, kFileTypes) == 2; }, 10000));
        EXPECT_EQ(robot::ComboItem(saveAs, kFileTypes, 0), "Sample Files (*.smp)");
        EXPECT_EQ(robot::ComboItem(saveAs, kFileTypes, 1), "All Files (*.*)");
        ASSERT_TRUE(robot::AnswerFileDialog(path, "Save As", app.Pid()));
        EXPECT_TRUE(app.WaitTitle("AfxSample - list.smp"));
        // Read once, straight after the title changed, so the file must be completely written
        // before the title shows its new name. Each item is a line ending in CR LF, the last one
        // too.
        EXPECT_EQ(testsupport::ReadFileText(path), "Item 1\r\nItem 2\r\n");
        // Saved: closing asks nothing.
        EXPECT_TRUE(app.Exit());
    }
    // The list is kept in the registry profile.
    EXPECT_EQ(robot::RegistryString(HKEY_CURRENT_USER, std::string(kProfileKey) + "\\Recent File List", "File1"), path);
    SampleProgram again;
    ASSERT_NE(again.Frame(), nullptr);
    ASSERT_TRUE(again.WaitTitle("AfxSample - Sample1"));
    std::vector<std::string> file = robot::MenuItemTexts(again.Frame(), {"File"});
    // An entry in the recent list is its number, a space and the path, so the newest file starts
    // with "1 ".
    std::string recent = "1 " + path;
    bool listed = false;
    // Case is ignored, since Windows paths that differ only in case name the same file.
    for (const std::string& item : file) listed = listed || _stricmp(item.c_str(), recent.c_str()) == 0;
    EXPECT_TRUE(listed) << "no " << recent;
    // Picks the eleventh entry of the File menu by position. The search above only shows that the
    // recent file is somewhere in the menu, so adding or removing an entry before it means
    // changing this index.
    ASSERT_TRUE(again.Command({"File", file[10]}));
    EXPECT_TRUE(again.WaitTitle("AfxSample - list.smp"));
    // The two items come from the two lines that the first run saved.
    EXPECT_TRUE(robot::WaitFor([&] { return TreeItems(again.Tree()) == 2; }, 10000));
    // Opening through the file dialog shows the same file in a new window.
    ASSERT_TRUE(again.Command({"File", "Open..."}));
    ASSERT_TRUE(robot::AnswerFileDialog(path, "Open", again.Pid()));
    EXPECT_TRUE(robot::WaitFor([&] { return robot::MdiChildren(again.Frame()).size() == 2; }, 10000));
    EXPECT_TRUE(again.Exit());
}

TEST_F(AfxSampleTest, ClosingAModifiedDocumentAsksToSave) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.AddItems(1));
    robot::MessageBoxInfo box;
    ASSERT_TRUE(app.Command({"File", "Close"}));
    // Cancel must keep the document open and still marked as changed; otherwise the second Close
    // below would not ask again.
    ASSERT_TRUE(robot::AnswerMessageBox(IDCANCEL, &box, "AfxSample", app.Pid()));
    EXPECT_EQ(box.text, "Save changes to Sample1?");
    EXPECT_EQ(robot::MdiChildren(app.Frame()).size(), 1u);
    ASSERT_TRUE(app.Command({"File", "Close"}));
    // No drops the change, after which the window may close.
    ASSERT_TRUE(robot::AnswerMessageBox(IDNO, &box, "AfxSample", app.Pid()));
    EXPECT_TRUE(robot::WaitFor([&] { return robot::MdiChildren(app.Frame()).empty(); }, 10000));
    // Without a document the frame's own menu is back.
    EXPECT_TRUE(robot::WaitFor([&] { return !robot::MenuItem(app.Frame(), {"Edit", "Undo"}).found; }, 10000));
    // With no document open, the title is the program's name alone.
    EXPECT_TRUE(app.WaitTitle("AfxSample"));
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, CommandLineOpensTheNamedFile) {
    std::string path = m_folder.File("given.smp");
    // A leading asterisk in the file marks a bold item and is not part of its text: "*Bold one"
    // appears as "Bold one" in bold, while "Plain" stays normal.
    testsupport::WriteFileText(path, "*Bold one\r\nPlain\r\n");
    // The quotes keep the path one argument when the temporary folder's name contains a space.
    SampleProgram app("\"" + path + "\"");
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_TRUE(app.WaitTitle("AfxSample - given.smp"));
    HWND tree = app.Tree();
    // Asserted, because the lookups by text below need a filled tree.
    ASSERT_TRUE(robot::WaitFor([&] { return TreeItems(tree) == 2; }, 10000));
    EXPECT_TRUE(robot::TreeItemIsBold(tree, robot::TreeFindIn(tree, {"Bold one"})));
    EXPECT_FALSE(robot::TreeItemIsBold(tree, robot::TreeFindIn(tree, {"Plain"})));
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, NewWindowShowsTheSameDocument) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.AddItems(2));
    ASSERT_TRUE(app.Command({"Window", "New Window"}));
    ASSERT_TRUE(robot::WaitFor([&] { return robot::MdiChildren(app.Frame()).size() == 2; }, 10000));
    // The suffix ":2" numbers the second window on one document. It is polled, as the window can
    // exist before its title is final.
    EXPECT_TRUE(
        robot::WaitFor([&] { return robot::WindowText(robot::ActiveMdiChild(app.Frame())) == "Sample1:2"; }, 10000));
    // No command was sent to the new window, so its two items must come from the shared document.
    EXPECT_EQ(TreeItems(app.Tree()), 2);
    // An edit in one window shows in both.
    ASSERT_TRUE(app.Command({"Sample", "Add Item"}));
    // Each child window has a tree of its own, so the tree is searched for inside the child. The
    // two earlier items and the new one make three in both.
    for (HWND child : robot::MdiChildren(app.Frame()))
        EXPECT_TRUE(
            robot::WaitFor([&] { return TreeItems(robot::FindDescendant(child, "SysTreeView32")) == 3; }, 10000));
    EXPECT_TRUE(robot::MenuCommand(app.Frame(), {"Window", "Tile"}));
    robot::Process& p = app.Process();
    // The added items are unsaved, so the program asks before it ends. One answer is enough
    // although two windows are open, because both show the same document.
    robot::MenuCommand(app.Frame(), {"File", "Exit"});
    EXPECT_TRUE(robot::AnswerMessageBox(IDNO, nullptr, "AfxSample", app.Pid()));
    EXPECT_EQ(p.Wait(10000), 0);
}

TEST_F(AfxSampleTest, TreeItemsRespondToTheMouse) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.AddItems(3));
    HWND tree = app.Tree();
    // A double click turns an item bold.
    ASSERT_TRUE(robot::TreeDoubleClick(tree, robot::TreeFindIn(tree, {"Item 2"})));
    // The item is looked up again on every poll, so the check does not depend on a handle taken
    // before the double click.
    EXPECT_TRUE(
        robot::WaitFor([&] { return robot::TreeItemIsBold(tree, robot::TreeFindIn(tree, {"Item 2"})); }, 10000));
    // The context menu's commands reach the view.
    ASSERT_TRUE(robot::TreeRightClick(tree, robot::TreeFindIn(tree, {"Item 1"})));
    EXPECT_TRUE(robot::ChooseContextMenuItem("Add Item", app.Pid()));
    // Three items were there before, so the fourth proves that the menu command ran.
    EXPECT_TRUE(robot::WaitFor([&] { return TreeItems(tree) == 4; }, 10000));
    robot::MenuCommand(app.Frame(), {"File", "Exit"});
    EXPECT_TRUE(robot::AnswerMessageBox(IDNO, nullptr, "AfxSample", app.Pid()));
    EXPECT_EQ(app.Process().Wait(10000), 0);
}

TEST_F(AfxSampleTest, SplitterFrameHoldsAFormAndADrawing) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    ASSERT_TRUE(app.Command({"Sample", "Split View"}));
    HWND split = robot::FindTopWindow("Split", "", app.Pid());
    ASSERT_NE(split, nullptr);
    // The splitter sits in the frame under the first pane ID and numbers its own panes from that
    // same ID. The left pane therefore has the ID again, one level down, and the pane in the next
    // column has the ID plus 1.
    HWND splitter = GetDlgItem(split, AFX_IDW_PANE_FIRST);
    ASSERT_NE(splitter, nullptr);
    HWND form = GetDlgItem(splitter, AFX_IDW_PANE_FIRST);
    HWND drawing = GetDlgItem(splitter, AFX_IDW_PANE_FIRST + 1);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(drawing, nullptr);
    RECT a, b;
    GetWindowRect(form, &a);
    GetWindowRect(drawing, &b);
    // Both rectangles are in screen coordinates, so they can be compared directly. The strict
    // comparison leaves room for the bar between the panes.
    EXPECT_LT(a.right, b.left);
    // The form's edit is the program's own control class: typed text comes out in capitals.
    HWND name = GetDlgItem(form, IDC_FORM_NAME);
    ASSERT_TRUE(robot::TypeChars(name, "abc"));
    EXPECT_TRUE(robot::WaitFor([&] { return robot::WindowText(name) == "ABC"; }, 10000)) << robot::WindowText(name);
    // A label subclassed by its own class colours itself through the reflected message.
    HWND label = GetDlgItem(form, IDC_FORM_LABEL);
    RECT labelRect;
    GetClientRect(label, &labelRect);
    // A square of two by two pixels near the top left corner, in the label's own coordinates.
    RECT corner{1, 1, 3, 3};
    EXPECT_TRUE(robot::WaitFor(
        [&] {
            // A read can come back empty, so that is tested before the first pixel is used. The
            // window may also not be painted yet, hence the polling.
            std::vector<COLORREF> pixels = robot::ReadPixels(label, corner);
            return !pixels.empty() && pixels[0] == RGB(0, 0, 255);
        },
        3000));
    // Its click comes back to it from the form.
    PostMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    // Button down and button up at the same point make up one click. They are posted, so the test
    // does not wait inside the program's handler.
    PostMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(robot::WaitFor([&] { return robot::WindowText(label) == "Clicked"; }, 10000));
    // The right pane draws itself red.
    RECT client;
    GetClientRect(drawing, &client);
    // A square of four by four pixels around the centre: a pane 200 wide is read from 98 to 102.
    RECT middle{client.right / 2 - 2, client.bottom / 2 - 2, client.right / 2 + 2, client.bottom / 2 + 2};
    EXPECT_TRUE(robot::WaitFor(
        [&] {
            std::vector<COLORREF> pixels = robot::ReadPixels(drawing, middle);
            return !pixels.empty() && pixels[0] == RGB(255, 0, 0);
        },
        3000));
    // The pane's context menu comes from the program's resources; its colour dialog picks blue.
    PostMessageA(drawing, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Background Colour", app.Pid()));
    // Found by #32770, the window class that Windows gives to its standard dialogs.
    HWND colours = robot::FindTopWindow("", "#32770", app.Pid());
    ASSERT_NE(colours, nullptr);
    const int kRed = 706, kGreen = 707, kBlue = 708;
    // The value 255 in the red field shows that the dialog has been filled with the pane's present
    // colour. Writing before that could be undone by the dialog's own start-up.
    ASSERT_TRUE(robot::WaitFor([&] { return robot::GetText(colours, kRed) == "255"; }, 10000));
    robot::SetText(colours, kRed, "0");
    robot::SetText(colours, kGreen, "0");
    robot::SetText(colours, kBlue, "255");
    robot::Click(colours, IDOK);
    ASSERT_TRUE(robot::WaitGone(colours));
    EXPECT_TRUE(robot::WaitFor(
        [&] {
            // This is the spot that was red before, so blue here proves that the choice was taken
            // over and the pane painted again.
            std::vector<COLORREF> pixels = robot::ReadPixels(drawing, middle);
            return !pixels.empty() && pixels[0] == RGB(0, 0, 255);
        },
        3000));
    // The split frame is a top-level window of its own, so it is closed before the main frame is
    // asked to exit.
    robot::Close(split);
    EXPECT_TRUE(robot::WaitGone(split));
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, DataExchangeRefusesTextThatIsNoNumber) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    struct Case {
        int field;
        const char* text;
        const char* message;
    };
    // Empty text counts as no integer too, and "x1" shows that a digit later in the text does not
    // make it a number.
    const Case cases[] = {
        {IDC_NUM_COUNT, "abc", "Please enter an integer."},
        {IDC_NUM_COUNT, "", "Please enter an integer."},
        {IDC_NUM_SCALE, "x1", "Please enter a number."},
    };
    // Each case opens the dialog afresh and leaves it through Cancel, so bad text from one case
    // cannot reach the next.
    for (const Case& c : cases) {
        ASSERT_TRUE(app.Command({"Sample", "Numbers..."}));
        HWND dlg = robot::FindTopWindow("Numbers", "", app.Pid());
        ASSERT_NE(dlg, nullptr);
        robot::SetText(dlg, c.field, c.text);
        robot::Click(dlg, IDOK);
        robot::MessageBoxInfo box;
        ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &box, "AfxSample", app.Pid())) << c.text;
        EXPECT_EQ(box.text, c.message);
        // A refused value must not close the dialog; the user gets the chance to correct it.
        EXPECT_TRUE(IsWindowVisible(dlg));
        // The field that failed has the focus.
        EXPECT_TRUE(robot::WaitFor([&] { return robot::FocusOf(dlg) == robot::Control(dlg, c.field); }, 10000));
        // Cancel closes the dialog although the field still holds the refused text.
        robot::Click(dlg, IDCANCEL);
        ASSERT_TRUE(robot::WaitGone(dlg));
    }
    // OK without edits changes nothing, the float included: closing asks nothing.
    ASSERT_TRUE(app.Command({"Sample", "Numbers..."}));
    HWND dlg = robot::FindTopWindow("Numbers", "", app.Pid());
    ASSERT_NE(dlg, nullptr);
    // The float nearest to 0.1 is about 0.1000000015, so printing it with the digits of a double
    // would show the difference. The text must be rounded to what a float can hold.
    EXPECT_EQ(robot::GetText(dlg, IDC_NUM_SCALE), "0.1");
    robot::Click(dlg, IDOK);
    ASSERT_TRUE(robot::WaitGone(dlg));
    // Succeeds only if no save question appears, which is how the test sees that the document is
    // unchanged.
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, ModelessDialogWithAMenu) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    ASSERT_TRUE(app.Command({"Sample", "Log"}));
    HWND log = robot::FindTopWindow("Log", "", app.Pid());
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(robot::GetText(log, IDC_LOG_TEXT), "Log started\r\n");
    // The main window still works while the log is open.
    EXPECT_TRUE(app.AddItems(1));
    // The state before the command is checked as well, so the tick seen afterwards must come from
    // the command.
    EXPECT_FALSE(robot::MenuItem(log, {"Log", "Wrap"}).checked);
    ASSERT_TRUE(robot::MenuCommand(log, {"Log", "Wrap"}));
    EXPECT_TRUE(robot::WaitFor([&] { return robot::MenuItem(log, {"Log", "Wrap"}).checked; }, 10000));
    // Copy has to run before Clear, while the log still has its text. The clipboard must get all
    // of it, including the line end.
    ASSERT_TRUE(robot::MenuCommand(log, {"Log", "Copy"}));
    EXPECT_TRUE(robot::WaitFor([&] { return robot::ClipboardText() == "Log started\r\n"; }, 10000));
    ASSERT_TRUE(robot::MenuCommand(log, {"Log", "Clear"}));
    EXPECT_TRUE(robot::WaitFor([&] { return robot::GetText(log, IDC_LOG_TEXT).empty(); }, 10000));
    robot::Click(log, IDOK);
    EXPECT_TRUE(robot::WaitGone(log));
    // The item added while the log was open left the document changed, so a save question follows.
    robot::MenuCommand(app.Frame(), {"File", "Exit"});
    EXPECT_TRUE(robot::AnswerMessageBox(IDNO, nullptr, "AfxSample", app.Pid()));
    EXPECT_EQ(app.Process().Wait(10000), 0);
}

TEST_F(AfxSampleTest, DllDialogLoadsTheDllsResources) {
    robot::Process host;
    ASSERT_TRUE(host.Start(Program("AfxSampleHost.exe"), "dialog"));
    HWND dlg = robot::FindTopWindow("DLL Dialog", "", host.Pid());
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(
        robot::WaitFor([&] { return robot::GetText(dlg, IDC_DLL_TEXT) == "Hello from the DLL's strings"; }, 10000));
    robot::Click(dlg, IDOK);
    // The host sets this title only when the exported function returned IDOK, so the dialog's
    // result has travelled from the DLL back to its caller.
    EXPECT_NE(robot::FindTopWindow("Sample Host: dialog OK", "", host.Pid()), nullptr);
    // Searched by prefix, because the host appends its outcome to the title.
    robot::Close(robot::FindTopWindowPrefix("Sample Host", host.Pid()));
    EXPECT_EQ(host.Wait(10000), 0);
}

TEST_F(AfxSampleTest, DllFrameRunsInTheHostsLoopAndLeavesTheHostRunning) {
    robot::Process host;
    ASSERT_TRUE(host.Start(Program("AfxSampleHost.exe"), "frame"));
    HWND frame = robot::FindTopWindow("DLL Frame", "", host.Pid());
    ASSERT_NE(frame, nullptr);
    // The host's title changes during the test, so its window is found by prefix and then kept by
    // handle.
    HWND hostWnd = robot::FindTopWindowPrefix("Sample Host", host.Pid());
    ASSERT_NE(hostWnd, nullptr);
    // The frame's menu comes from the DLL and its commands reach the frame.
    ASSERT_TRUE(robot::MenuCommand(frame, {"Plugin", "Hello"}));
    robot::MessageBoxInfo box;
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &box, "", host.Pid()));
    EXPECT_EQ(box.text, "Hello from the DLL frame");
    // The host has the DLL look up its main window and writes the answer into its own title, where
    // this process can read it.
    PostMessageA(hostWnd, WM_COMMAND, ID_HOST_QUERY, 0);
    EXPECT_TRUE(robot::WaitFor([&] { return robot::WindowText(hostWnd) == "Sample Host: main window set"; }, 10000));
    // Closing the frame clears the DLL's main window and does not end the host.
    robot::Close(frame);
    ASSERT_TRUE(robot::WaitGone(frame));
    PostMessageA(hostWnd, WM_COMMAND, ID_HOST_QUERY, 0);
    EXPECT_TRUE(robot::WaitFor([&] { return robot::WindowText(hostWnd) == "Sample Host: no main window"; }, 10000));
    // The DLL's frame is gone, but the host's loop goes on until the host's own window is closed
    // below.
    EXPECT_TRUE(host.Running());
    robot::Close(hostWnd);
    EXPECT_EQ(host.Wait(10000), 0);
}

TEST_F(AfxSampleTest, DraggingAnItemMovesIt) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.AddItems(3));
    HWND tree = app.Tree();
    // Dropping an item on another places it after the target: 1, 2, 3 becomes 2, 3, 1 when item 1
    // is dropped on item 3.
    ASSERT_TRUE(robot::TreeDrag(tree, robot::TreeFindIn(tree, {"Item 1"}), robot::TreeFindIn(tree, {"Item 3"})));
    std::vector<std::string> expected = {"Item 2", "Item 3", "Item 1"};
    EXPECT_TRUE(
        robot::WaitFor([&] { return robot::TreePaths(GetParent(tree), GetDlgCtrlID(tree)) == expected; }, 10000));
    robot::MenuCommand(app.Frame(), {"File", "Exit"});
    EXPECT_TRUE(robot::AnswerMessageBox(IDNO, nullptr, "AfxSample", app.Pid()));
    EXPECT_EQ(app.Process().Wait(10000), 0);
}

TEST_F(AfxSampleTest, PrintCommandsWithoutAPrinterShowThePlatformsMessage) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    for (const char* command : {"Print Setup...", "Print...", "Print Preview"}) {
        ASSERT_TRUE(app.Command({"File", command})) << command;
        robot::MessageBoxInfo box;
        ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &box, "Print", app.Pid())) << command;
        // Only a part of the message is compared, since its full wording belongs to the platform.
        EXPECT_NE(box.text.find("install a printer"), std::string::npos) << box.text;
        // Nothing else happens: no second message, no preview window.
        EXPECT_FALSE(robot::AnswerMessageBox(IDOK, nullptr, "", app.Pid(), 500)) << command;
        // The one window left is the main frame.
        EXPECT_EQ(robot::TopWindows(app.Pid()).size(), 1u) << command;
    }
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, BatchLogRunsItsOwnLoopUntilOk) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    ASSERT_TRUE(app.Command({"Sample", "Batch"}));
    HWND log = robot::FindTopWindow("Log", "", app.Pid());
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(
        robot::WaitFor([&] { return robot::GetText(log, IDC_LOG_TEXT) == "Log started\r\nBatch ran\r\n"; }, 10000));
    HWND tree = app.Tree();
    // Read while the log is still open: the batch has written its line there but has not yet
    // touched the document.
    EXPECT_EQ(TreeItems(tree), 0);
    robot::Click(log, IDOK);
    EXPECT_TRUE(robot::WaitGone(log));
    // The item appears only after OK, so the command went on after its own loop had ended. It also
    // changes the document, which is why the exit below brings up a save question.
    EXPECT_TRUE(robot::WaitFor([&] { return robot::TreeFindIn(tree, {"Batch done"}) != nullptr; }, 10000));
    robot::MenuCommand(app.Frame(), {"File", "Exit"});
    EXPECT_TRUE(robot::AnswerMessageBox(IDNO, nullptr, "AfxSample", app.Pid()));
    EXPECT_EQ(app.Process().Wait(10000), 0);
}

TEST_F(AfxSampleTest, SplitterBarFollowsTheMouse) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    ASSERT_TRUE(app.Command({"Sample", "Split View"}));
    HWND split = robot::FindTopWindow("Split", "", app.Pid());
    ASSERT_NE(split, nullptr);
    HWND splitter = GetDlgItem(split, AFX_IDW_PANE_FIRST);
    HWND form = GetDlgItem(splitter, AFX_IDW_PANE_FIRST);
    RECT before;
    GetClientRect(form, &before);
    // The bar lies just right of the left pane.
    POINT bar{before.right + 3, before.bottom / 2};
    // With a left pane 200 wide, the bar is grabbed at x = 203 and released at 143, and the pane
    // must end up 140 wide. The pane moves by the distance dragged, so the 3 pixels of grip offset
    // do not count.
    ASSERT_TRUE(robot::MouseDrag(splitter, bar, POINT{bar.x - 60, bar.y}));
    EXPECT_TRUE(robot::WaitFor(
        [&] {
            RECT now;
            GetClientRect(form, &now);
            return now.right == before.right - 60;
        },
        3000))
        << before.right;
    robot::Close(split);
    EXPECT_TRUE(robot::WaitGone(split));
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, ToolbarButtonsShowTheirPromptAndTip) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    HWND toolbar = robot::FindDescendant(app.Frame(), "ToolbarWindow32");
    HWND status = robot::FindDescendant(app.Frame(), "msctls_statusbar32");
    // Gives the button's position, or -1 if the toolbar has no button for the command.
    LRESULT index = SendMessageA(toolbar, TB_COMMANDTOINDEX, ID_SAMPLE_ADD, 0);
    ASSERT_GE(index, 0);
    // The button's rectangle, read in the toolbar's process.
    RECT button{};
    ASSERT_TRUE(robot::ToolbarButtonRect(toolbar, static_cast<int>(index), &button));
    POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    // The pointer first goes 3 pixels left of the centre and then onto it, so the toolbar sees
    // movement even if the pointer already rested there.
    ASSERT_TRUE(robot::MouseMove(toolbar, POINT{middle.x - 3, middle.y}));
    ASSERT_TRUE(robot::MouseMove(toolbar, middle));
    EXPECT_TRUE(robot::WaitFor([&] { return robot::WindowText(status) == "Add an item"; }, 10000))
        << robot::WindowText(status);
    // The tip is a short text of its own, separate from the longer prompt in the status bar.
    EXPECT_TRUE(robot::WaitFor([&] { return robot::ShownTooltipText(app.Pid(), 0) == "Add Item"; }, 5000))
        << robot::ShownTooltipText(app.Pid(), 0);
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, AcceleratorsReachTheirCommands) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    ASSERT_TRUE(robot::PressChord(app.Frame(), {VK_CONTROL, 'N'}));
    EXPECT_TRUE(app.WaitTitle("AfxSample - Sample2"));
    // The first document stays open beside the new one.
    EXPECT_EQ(robot::MdiChildren(app.Frame()).size(), 2u);
    // Ctrl+S of a new document asks for its name.
    ASSERT_TRUE(robot::PressChord(app.Frame(), {VK_CONTROL, 'S'}));
    // Cancelling leaves both documents unsaved but also unchanged, so the exit asks nothing.
    EXPECT_TRUE(robot::CancelFileDialog("Save As", app.Pid()));
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, FilesDroppedOnTheFrameOpen) {
    std::string first = m_folder.File("one.smp"), second = m_folder.File("two.smp");
    // The files differ in their number of lines, one and two, so the item count below tells which
    // of them is active.
    testsupport::WriteFileText(first, "A\r\n");
    testsupport::WriteFileText(second, "B\r\nC\r\n");
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    ASSERT_TRUE(robot::DropFiles(app.Frame(), {first, second}));
    // The file dropped last ends up as the active document.
    EXPECT_TRUE(app.WaitTitle("AfxSample - two.smp"));
    // The document made at the start stays open, so one and two files make three windows.
    EXPECT_EQ(robot::MdiChildren(app.Frame()).size(), 3u);
    EXPECT_TRUE(robot::WaitFor([&] { return TreeItems(app.Tree()) == 2; }, 10000));
    EXPECT_TRUE(app.Exit());
}

namespace {

// DdeInitialize requires a callback. This client only sends a transaction that waits for its
// reply, so there is nothing to handle here.
HDDEDATA CALLBACK IgnoreDde(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return nullptr;
}

}  // namespace

TEST_F(AfxSampleTest, ShellOpenThroughDdeOpensTheFile) {
    std::string path = m_folder.File("shell.smp");
    testsupport::WriteFileText(path, "From the shell\r\n");
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    DWORD instance = 0;
    ASSERT_EQ(DdeInitializeA(&instance, &IgnoreDde, APPCMD_CLIENTONLY, 0), static_cast<UINT>(DMLERR_NO_ERROR));
    HSZ service = DdeCreateStringHandleA(instance, "AfxSample", CP_WINANSI);
    HSZ topic = DdeCreateStringHandleA(instance, "system", CP_WINANSI);
    HCONV conversation = DdeConnect(instance, service, topic, nullptr);
    // This check does not stop the test, so the string handles and the DDE instance below are
    // released even when no connection is made.
    EXPECT_NE(conversation, nullptr);
    if (conversation) {
        // The same form as the ddeexec string registered for the document type, with the path in
        // place of %1.
        std::string command = "[open(\"" + path + "\")]";
        DWORD result = 0;
        // The size includes the terminating null. The call waits up to 5 seconds; its result is
        // not examined, because the title checked below shows whether the file opened.
        DdeClientTransaction(reinterpret_cast<BYTE*>(command.data()), static_cast<DWORD>(command.size() + 1),
                             conversation, nullptr, 0, XTYP_EXECUTE, 5000, &result);
        DdeDisconnect(conversation);
    }
    DdeFreeStringHandle(instance, service);
    DdeFreeStringHandle(instance, topic);
    // Comes last, since the string handles belong to this instance and need it to be freed.
    DdeUninitialize(instance);
    EXPECT_TRUE(app.WaitTitle("AfxSample - shell.smp"));
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, PrintSwitchWithoutAPrinterShowsThePlatformsMessageAndEnds) {
    std::string path = m_folder.File("print.smp");
    testsupport::WriteFileText(path, "Page\r\n");
    // A plain process is used, because this run prints and ends by itself and the test needs no
    // frame window.
    robot::Process app;
    ASSERT_TRUE(app.Start(Program("AfxSample.exe"), "/p \"" + path + "\""));
    robot::MessageBoxInfo box;
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &box, "Print", app.Pid()));
    EXPECT_NE(box.text.find("install a printer"), std::string::npos) << box.text;
    // No exit command was sent, so the program must end on its own once the message is answered.
    EXPECT_EQ(app.Wait(10000), 0);
}

TEST_F(AfxSampleTest, StatusBarShowsTheLockKeys) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("AfxSample - Sample1"));
    HWND status = robot::FindDescendant(app.Frame(), "msctls_statusbar32");
    // The pane shows CAP while caps lock is on, whichever way it is now.
    std::string before = robot::StatusPaneText(status, 1);
    bool capsOn = before == "CAP";
    ASSERT_TRUE(robot::PressChord(app.Frame(), {VK_CAPITAL}));
    // The pane is empty while caps lock is off, so the expected text is always the opposite of
    // what was shown at the start.
    const char* expected = capsOn ? "" : "CAP";
    EXPECT_TRUE(robot::WaitFor([&] { return robot::StatusPaneText(status, 1) == expected; }, 10000))
        << robot::StatusPaneText(status, 1);
    // Caps lock belongs to the whole session and not to the program, so a second press puts it
    // back for the tests that follow.
    ASSERT_TRUE(robot::PressChord(app.Frame(), {VK_CAPITAL}));
    const char* back = capsOn ? "CAP" : "";
    EXPECT_TRUE(robot::WaitFor([&] { return robot::StatusPaneText(status, 1) == back; }, 10000));
    EXPECT_TRUE(app.Exit());
}
