// Drives QuaverEditor under wine: the shell, the document's files and the
// entity tree, checked against what the entity model itself reads and writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EntityFile.h"
#include "Model.h"
#include "Robot.h"
#include "RobotApp.h"
#include "RobotTree.h"
#include "TestFiles.h"
#include "resource.h"

#include <winspool.h>

namespace {

// The registry key the program keeps its settings under. SetUp deletes it before each test, and
// the recent file test reads the "Recent File List" key below it.
const char kProfileKey[] = "Software\\Local AppWizard-Generated Applications\\QuaverEditor";
// Serves both as the start of the frame's title, which goes on with " - " and the document's name,
// and as the whole caption of the program's own message boxes.
const char kCaption[] = "QuaverEditor";

// The folder comes from the build as a macro holding a string literal. It is also the program's
// working folder, so relative model names such as "models/soldier/soldier.QMX" are looked up from
// here.
std::string Examples() {
    return QUAVER_EXAMPLES_DIR;
}

// QuaverEditor started for one test in the example's base folder, so that
// "../base" finds the example models.
class Editor : public robot::MdiProgram {
  public:
    // Messages shown while starting (a reader's) are answered with OK and
    // counted in startMessages.
    explicit Editor(const std::string& args = "", int* startMessages = nullptr) {
        // If the program does not start, the constructor just returns and no frame is set. That is
        // why the tests check app.Frame() against null before anything else.
        if (!m_process.Start(testsupport::ProgramFolder() + "QuaverEditor.exe", args, Examples())) return;
        // A message box can carry the same caption as the frame, so the window class decides:
        // "#32770" is the system's dialog class. Each box found is answered and the search
        // repeated; the first other window becomes the frame. A search that finds nothing also
        // ends the loop and leaves the frame null, as do ten boxes in a row.
        for (int i = 0; i < 10; ++i) {
            HWND wnd = robot::FindTopWindowPrefix(kCaption, m_process.Pid());
            if (!wnd || robot::ClassOf(wnd) != "#32770") {
                m_frame = wnd;
                break;
            }
            if (startMessages) ++*startMessages;
            robot::AnswerMessageBox(IDOK, nullptr, "", m_process.Pid());
        }
    }
    // Ends the program; answers the save question with the given button if one comes.
    bool Exit(int answer = 0) {
        // With answer 0 no question is expected. Should the program ask one after all, it would
        // not end by itself within the ten seconds, so a plain Exit() also checks that no document
        // counts as modified.
        robot::MenuCommand(m_frame, {"File", "Exit"});
        // An expected question that never comes is a failure too, even if the program would have
        // ended properly.
        if (answer && !robot::AnswerMessageBox(answer, nullptr, kCaption, Pid())) return false;
        return m_process.Wait(10000) == 0;
    }
};

// When a file was last written, read without opening it.
FILETIME WrittenAt(const std::string& path) {
    // Zeroed first, so that a file that cannot be queried gives time zero instead of leftover
    // memory. SavedSoldier takes such a zero as a change, which is one reason it still waits for
    // text afterwards.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// A null tree gives the same empty list as a tree without rows. Tests that need the rows therefore
// wait for a list that is not empty before they go on.
std::vector<std::string> Paths(HWND tree) {
    return tree ? robot::TreePaths(GetParent(tree), GetDlgCtrlID(tree)) : std::vector<std::string>();
}

// Each pending entry is the first item of a row of siblings. The inner loop walks that row,
// expands every item and queues its first child, so no recursion is needed. On an empty tree the
// only entry is null and nothing happens. The messages used carry only item handles and flags, no
// pointers, so they work on a tree in another process.
void ExpandAll(HWND tree) {
    std::vector<HTREEITEM> pending = {TreeView_GetRoot(tree)};
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        for (; item; item = TreeView_GetNextSibling(tree, item)) {
            TreeView_Expand(tree, item, TVE_EXPAND);
            if (HTREEITEM child = TreeView_GetChild(tree, item)) pending.push_back(child);
        }
    }
}

// Lists a hook before its sub-hooks and those before its next sibling, the order of the rows from
// top to bottom. The lists are compared element by element, so this order matters. For
// "npc_soldier/Think" it adds "npc_soldier/Think/Random" and then "npc_soldier/Think/Random/Rotate
// head".
void AddHookPaths(std::vector<std::string>& paths, const std::string& above, CQuaverEdHook* hook) {
    for (; hook; hook = hook->GetNext()) {
        std::string path = above + "/" + hook->GetDisplayName();
        paths.push_back(path);
        AddHookPaths(paths, path, hook->GetFirstSubHook());
    }
}

// The rows the tree should show for an entity file, as the model has it.
std::vector<std::string> ExpectedPaths(const CEntityFile& file) {
    // Every slot gets a row, whether it holds an event or not. An entity without hooks thus gives
    // ten entries, its own and nine slots; hooks add theirs directly below their slot. A missing
    // classname counts as an empty text.
    std::vector<std::string> paths;
    for (CEntity* entity = file.GetFirstEntity(); entity; entity = entity->GetNext()) {
        std::string root = entity->GetClassname() ? entity->GetClassname() : "";
        paths.push_back(root);
        for (int slot = 0; slot < kEventSlotCount; ++slot) {
            std::string row = root + "/" + EventSlotName(slot);
            paths.push_back(row);
            if (CEntityEvent* event = entity->GetEvent(slot)) AddHookPaths(paths, row, event->GetFirstHook());
        }
    }
    return paths;
}

// What the entity model writes for a file after an edit.
template <class Edit>
std::string WrittenAfter(const std::string& source, const std::string& target, Edit edit) {
    // An empty source stands for a new document. The edit works on the model in memory, and the
    // text returned is what SaveAs then wrote to target, so it can be compared with the program's
    // file byte for byte. An ASSERT that fails inside an edit leaves only the edit: the file is
    // still written and the caller goes on.
    std::unique_ptr<CEntityFile> file =
        source.empty() ? std::make_unique<CEntityFile>() : std::make_unique<CEntityFile>(nullptr, source.c_str());
    edit(*file);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns a string.
    EXPECT_TRUE(file->SaveAs(nullptr, target.c_str()));
    return testsupport::ReadFileText(target);
}

// Gives each test its own folder with a copy of the soldier example, so the example itself is
// never written to. gtest makes a new fixture object for each test, and nothing carries over but
// the registry, which SetUp resets.
class QuaverEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Otherwise the recent files of an earlier test would show up in the File menu of this
        // one.
        robot::DeleteRegistryKey(HKEY_CURRENT_USER, kProfileKey);
        m_soldier = m_folder.File("soldier.ent");
        testsupport::WriteFileText(m_soldier, testsupport::ReadFileText(Examples() + "/entities/soldier.ent"));
        // Taken after the copy is written and before the program starts. A test that rewrites
        // m_soldier and later calls SavedSoldier must take it again, or its own write would pass
        // for the program's save.
        m_soldierWritten = WrittenAt(m_soldier);
        // What the program opened, untouched by its saves.
        m_original = m_folder.File("original.ent");
        // Tests build their expected text from this file, so m_soldier need not be opened while
        // the program is about to replace it.
        testsupport::WriteFileText(m_original, testsupport::ReadFileText(m_soldier));
    }
    // The quotes keep a path with spaces together as one argument on the command line.
    static std::string Quoted(const std::string& path) { return "\"" + path + "\""; }
    // The soldier file once the program has saved over it. It is not opened
    // before then: wine refuses to replace a file that is open.
    // Under wine the new file can read as nothing for a moment right after
    // the save, so the read is tried until it gets the file.
    std::string SavedSoldier() {
        // The result of this wait is not checked. If no save comes within five seconds, the old
        // text is read and the comparison in the test fails, showing the difference.
        robot::WaitFor(
            [&] {
                FILETIME now = WrittenAt(m_soldier);
                return CompareFileTime(&now, &m_soldierWritten) != 0;
            },
            5000);
        std::string text;
        // The text is assigned inside the condition, so what is returned is the last read: the
        // first one that got anything, or an empty string once the time is up.
        robot::WaitFor([&] { return !(text = testsupport::ReadFileText(m_soldier)).empty(); }, 5000);
        return text;
    }

    // As a member of the fixture it outlives the locals of a test body, so an Editor in the test
    // is destroyed before the folder it works in.
    testsupport::TempFolder m_folder;
    // The file the program opens and, in most tests, saves over.
    std::string m_soldier;
    std::string m_original;
    FILETIME m_soldierWritten{};
};

}  // namespace

// Checks the state after a start without arguments: one child window, no rows, a status bar and a
// tool bar, and an Entities menu with a single command.
TEST_F(QuaverEditorTest, StartsWithOneEmptyDocumentAndItsBars) {
    Editor app;
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_TRUE(app.WaitTitle("QuaverEditor - Quaver1"));
    ASSERT_EQ(robot::MdiChildren(app.Frame()).size(), 1u);
    EXPECT_TRUE(Paths(app.Tree()).empty());
    HWND status = robot::FindDescendant(app.Frame(), "msctls_statusbar32");
    ASSERT_NE(status, nullptr);
    // Waited for, not read once, as the text may be set only after the window exists.
    EXPECT_TRUE(robot::WaitFor([&] { return robot::WindowText(status) == "Ready"; }, 3000));
    EXPECT_NE(robot::FindDescendant(app.Frame(), "ToolbarWindow32"), nullptr);
    EXPECT_EQ(robot::MenuItemTexts(app.Frame(), {"Entities"}), std::vector<std::string>({"Add Entity"}));
    // Saving a document without entities writes the header alone.
    std::string empty = m_folder.File("empty.ent");
    ASSERT_TRUE(app.Command({"File", "Save As..."}));
    ASSERT_TRUE(robot::AnswerFileDialog(empty, "Save As", app.Pid()));
    EXPECT_TRUE(app.WaitTitle("QuaverEditor - empty.ent"));
    // The title has already changed to the new name here, so the save is through and the file can
    // be read. The edit does nothing: the model's own empty document is the measure.
    EXPECT_EQ(testsupport::ReadFileText(empty), WrittenAfter("", m_folder.File("expected.ent"), [](CEntityFile&) {}));
    EXPECT_TRUE(app.Exit());
}

// Compares every row of the tree, in order, with the rows worked out from the same file by the
// model.
TEST_F(QuaverEditorTest, ShowsTheFileOnTheCommandLineAsATree) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    HWND tree = app.Tree();
    // The model may read m_soldier directly here, since this test never saves over it.
    CEntityFile model(nullptr, m_soldier.c_str());
    std::vector<std::string> expected = ExpectedPaths(model);
    // Waits for the complete list and not just for some rows, because the tree may still be
    // filling when the title appears.
    ASSERT_TRUE(robot::WaitFor([&] { return Paths(tree) == expected; }, 5000));
    // Nine slot rows an entity, those holding an event in bold.
    CEntity* entity = model.GetFirstEntity();
    for (int slot = 0; slot < kEventSlotCount; ++slot) {
        HTREEITEM row = robot::TreeFindIn(tree, {entity->GetClassname(), EventSlotName(slot)});
        ASSERT_NE(row, nullptr) << EventSlotName(slot);
        // An equality, so it works both ways: a slot with an event must be bold and a slot without
        // one must not be.
        EXPECT_EQ(robot::TreeItemIsBold(tree, row), entity->GetEvent(slot) != nullptr) << EventSlotName(slot);
    }
    // Nothing is expanded at first.
    EXPECT_FALSE(robot::TreeItemStateOf(tree, robot::TreeFindIn(tree, {entity->GetClassname()}), TVIS_EXPANDED));
    EXPECT_TRUE(app.Exit());
}

// Removes the single hook of the Touch slot, then checks the row, its context menu and the saved
// file.
TEST_F(QuaverEditorTest, DeletingAnEventsLastHookLeavesAnEmptySlot) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    // Rows below a collapsed parent have no place on the screen, so a hook's row must be opened up
    // before the mouse can reach it.
    ExpandAll(tree);
    HTREEITEM touch = robot::TreeFindIn(tree, {"npc_soldier", "Touch"});
    ASSERT_NE(touch, nullptr);
    HTREEITEM hook = TreeView_GetChild(tree, touch);
    ASSERT_NE(hook, nullptr);
    // The test rests on Touch holding exactly one hook. With a second one the slot would not
    // become empty.
    ASSERT_EQ(TreeView_GetNextSibling(tree, hook), nullptr);
    ASSERT_TRUE(robot::TreeRightClick(tree, hook));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Delete Hook", app.Pid()));
    ASSERT_TRUE(robot::WaitFor([&] { return TreeView_GetChild(tree, touch) == nullptr; }, 3000));
    EXPECT_FALSE(robot::TreeItemIsBold(tree, touch));
    // The context menu of an empty slot offers no delete.
    ASSERT_TRUE(robot::TreeRightClick(tree, touch));
    // Here the item is expected to be missing, so the wait is kept to two seconds.
    EXPECT_FALSE(robot::ChooseContextMenuItem("Delete Hook", app.Pid(), 2000));
    // The menu is still open because nothing was chosen from it; Escape closes it so that the next
    // command reaches the program.
    robot::PressKey(robot::FocusOf(tree), VK_ESCAPE);
    // The saved file is the model's after the same edit.
    ASSERT_TRUE(app.Command({"File", "Save"}));
    std::string expected = WrittenAfter(m_original, m_folder.File("expected.ent"), [](CEntityFile& file) {
        CEntity* entity = file.GetFirstEntity();
        CEntityEvent* event = entity->GetTouchEvent();
        CQuaverEdHook* last = event->GetFirstHook();
        ASSERT_TRUE(event->RemoveHook(last, entity));
        // RemoveHook only unlinks the hook. From then on it belongs to the caller, which deletes
        // it here; the drag test hands it to another event instead.
        delete last;
    });
    EXPECT_EQ(SavedSoldier(), expected);
    EXPECT_TRUE(app.Exit());
}

// Tries Delete Entity first with a hook's row selected, where it must have no effect, and then on
// the entity's own row.
TEST_F(QuaverEditorTest, DeleteEntityOnAHookRowDoesNothing) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    std::vector<std::string> before = Paths(tree);
    ExpandAll(tree);
    HTREEITEM die = robot::TreeFindIn(tree, {"npc_soldier", "Die"});
    ASSERT_TRUE(robot::TreeRightClick(tree, TreeView_GetChild(tree, die)));
    // A hook's menu has no Delete Entity; the command sent anyway changes nothing.
    EXPECT_FALSE(robot::ChooseContextMenuItem("Delete Entity", app.Pid(), 2000));
    robot::PressKey(robot::FocusOf(tree), VK_ESCAPE);
    // The command goes straight to the frame, past the menu that does not offer it. It is posted,
    // so the test does not wait inside the program's handler.
    PostMessageA(app.Frame(), WM_COMMAND, ID_DELETE_ENTITY, 0);
    // Nothing is meant to change, so there is nothing to wait for. The pause gives the program
    // time to handle the command before the rows are compared.
    Sleep(300);
    EXPECT_EQ(Paths(tree), before);
    // Delete Entity on the entity row removes it with its rows.
    ASSERT_TRUE(robot::TreeRightClick(tree, robot::TreeFindIn(tree, {"npc_soldier"})));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Delete Entity", app.Pid()));
    EXPECT_TRUE(robot::WaitFor([&] { return Paths(tree).empty(); }, 3000));
    // Deleting the entity modified the document, so a save question is due; No leaves the file as
    // it was.
    EXPECT_TRUE(app.Exit(IDNO));
}

// Uses two runs of the program: the first saves under a new name, the second must offer that file
// in its File menu and open it from there.
TEST_F(QuaverEditorTest, SaveAsWritesTheModelsFileAndTheRecentListSurvivesARestart) {
    std::string copy = m_folder.File("copy.ent");
    {
        // The block ends this first program before the registry is read and before the second one
        // starts.
        Editor app(Quoted(m_soldier));
        ASSERT_NE(app.Frame(), nullptr);
        ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
        ASSERT_TRUE(app.Command({"File", "Save As..."}));
        ASSERT_TRUE(robot::AnswerFileDialog(copy, "Save As", app.Pid()));
        EXPECT_TRUE(app.WaitTitle("QuaverEditor - copy.ent"));
        // Save As must give the same text as the model reading and writing the file without any
        // edit.
        EXPECT_EQ(testsupport::ReadFileText(copy),
                  WrittenAfter(m_soldier, m_folder.File("expected.ent"), [](CEntityFile&) {}));
        EXPECT_TRUE(app.Exit());
    }
    bool found = false;
    // File1 is the newest entry. After Save As that has to be the copy and not the file from the
    // command line.
    std::string first =
        robot::RegistryString(HKEY_CURRENT_USER, std::string(kProfileKey) + "\\Recent File List", "File1", &found);
    EXPECT_TRUE(found);
    // Windows paths ignore case, so the program may have stored the same path in another spelling.
    EXPECT_EQ(_stricmp(first.c_str(), copy.c_str()), 0) << first;
    // Started without a file. SetUp ran only once for this test, so the list from the first run is
    // still in the registry.
    Editor again;
    ASSERT_NE(again.Frame(), nullptr);
    ASSERT_TRUE(again.WaitTitle("QuaverEditor - Quaver1"));
    std::vector<std::string> file = robot::MenuItemTexts(again.Frame(), {"File"});
    // The menu shows each recent file with its number in front, "1 " for the newest.
    std::string recent = "1 " + copy;
    std::string listed;
    // Keeps the entry in the menu's own spelling, because that is the text the command below has
    // to find.
    for (const std::string& item : file)
        if (_stricmp(item.c_str(), recent.c_str()) == 0) listed = item;
    ASSERT_FALSE(listed.empty()) << "no " << recent;
    ASSERT_TRUE(again.Command({"File", listed}));
    EXPECT_TRUE(again.WaitTitle("QuaverEditor - copy.ent"));
    EXPECT_TRUE(again.Exit());
}

// Makes the save fail by putting a folder in the file's place, then checks that the user is told
// and that the document still asks before it closes.
TEST_F(QuaverEditorTest, AFailedSaveSaysSoAndKeepsTheDocumentModified) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    // An edit first, so that there is something to lose: without it the question on closing would
    // not be due.
    ASSERT_TRUE(robot::TreeRightClick(tree, robot::TreeFindIn(tree, {"npc_soldier"})));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Delete Entity", app.Pid()));
    ASSERT_TRUE(robot::WaitFor([&] { return Paths(tree).empty(); }, 3000));
    // A folder now stands where the file was: the save cannot replace it.
    ASSERT_TRUE(DeleteFileA(m_soldier.c_str()));
    ASSERT_TRUE(CreateDirectoryA(m_soldier.c_str(), nullptr));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    robot::MessageBoxInfo box;
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &box, kCaption, app.Pid()));
    // The message has to name the file that could not be written.
    EXPECT_NE(box.text.find("soldier.ent"), std::string::npos) << box.text;
    // Still modified: closing asks.
    ASSERT_TRUE(app.Command({"File", "Close"}));
    // No closes the document and drops the edit. With no document left to ask about, the Exit
    // below expects no question.
    ASSERT_TRUE(robot::AnswerMessageBox(IDNO, &box, kCaption, app.Pid()));
    EXPECT_NE(box.text.find("Save changes"), std::string::npos) << box.text;
    EXPECT_TRUE(app.Exit());
    RemoveDirectoryA(m_soldier.c_str());
}

// Opens a file with a key the reader does not know. Plain Save must then ask: No leaves the file
// alone, Yes writes what was read, and after that the program no longer asks.
TEST_F(QuaverEditorTest, AFileReadInPartIsNotSavedOverWithoutAsking) {
    std::string text = testsupport::ReadFileText(m_soldier);
    std::string damaged = text;
    // Goes in front of the first "health", which the example must contain, since insert throws for
    // a position not found. The added text ends in a line break and four spaces, so "health" still
    // starts a line of its own.
    damaged.insert(damaged.find("\"health\""), "    \"no such key\"     \"1\"\n    ");
    testsupport::WriteFileText(m_soldier, damaged);
    // The test has just written the file itself, so the time from SetUp no longer marks the state
    // before the program's save.
    m_soldierWritten = WrittenAt(m_soldier);
    // What is expected is made from a copy: reading the file the program
    // replaces would make its save fail.
    const std::string copy = m_folder.File("damaged.ent");
    testsupport::WriteFileText(copy, damaged);
    CEntityFile model(nullptr, copy.c_str());
    // Confirms the ground the test stands on: the model too takes this text as read only in part.
    ASSERT_TRUE(model.IsIncomplete());
    int readerMessages = 0;
    Editor app(Quoted(m_soldier), &readerMessages);
    ASSERT_NE(app.Frame(), nullptr);
    // The reader's messages came up before the frame, and the Editor constructor answered and
    // counted them.
    EXPECT_GT(readerMessages, 0);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    robot::MessageBoxInfo box;
    ASSERT_TRUE(app.Command({"File", "Save"}));
    // IDNO turns the save down, so the file read below must still hold the unknown key.
    ASSERT_TRUE(robot::AnswerMessageBox(IDNO, &box, kCaption, app.Pid()));
    EXPECT_NE(box.text.find("read only in part"), std::string::npos) << box.text;
    EXPECT_EQ(testsupport::ReadFileText(m_soldier), damaged);
    // Saved elsewhere, the file stays; saving over it after a Yes replaces it.
    ASSERT_TRUE(app.Command({"File", "Save"}));
    ASSERT_TRUE(robot::AnswerMessageBox(IDYES, &box, kCaption, app.Pid()));
    // Reads the damaged copy and writes it again, which gives what the program should make of the
    // same partial read.
    std::string expected = WrittenAfter(copy, m_folder.File("expected.ent"), [](CEntityFile&) {});
    EXPECT_EQ(SavedSoldier(), expected);
    // Asked once: the next save just saves.
    ASSERT_TRUE(app.Command({"File", "Save"}));
    // No box within a second and a half counts as no question.
    EXPECT_FALSE(robot::AnswerMessageBox(IDNO, nullptr, kCaption, app.Pid(), 1500));
    EXPECT_TRUE(app.Exit());
}

// Opens a second window on the same document and checks that an edit made in one shows in both.
TEST_F(QuaverEditorTest, ANewWindowShowsTheDocumentAndFollowsEdits) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    HWND first = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(first).empty(); }, 5000));
    std::vector<std::string> before = Paths(first);
    ASSERT_TRUE(app.Command({"Window", "New Window"}));
    ASSERT_TRUE(robot::WaitFor([&] { return robot::MdiChildren(app.Frame()).size() == 2; }, 3000));
    HWND second = nullptr;
    // Tree() may still give the first window's tree just after the command, so the wait runs until
    // it gives another one that is not null.
    ASSERT_TRUE(robot::WaitFor([&] { return (second = app.Tree()) != first && second; }, 3000));
    EXPECT_TRUE(robot::WaitFor([&] { return Paths(second) == before; }, 3000));
    // Deleting a hook in the new window shows in the first one too.
    ExpandAll(second);
    HTREEITEM use = robot::TreeFindIn(second, {"npc_soldier", "Use"});
    ASSERT_TRUE(robot::TreeRightClick(second, TreeView_GetChild(second, use)));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Delete Hook", app.Pid()));
    // This wait must come before the next one. Before the deletion both trees hold the same rows,
    // so comparing them at once would succeed without showing anything.
    ASSERT_TRUE(robot::WaitFor([&] { return Paths(second) != before; }, 3000));
    EXPECT_TRUE(robot::WaitFor([&] { return Paths(first) == Paths(second); }, 3000));
    EXPECT_TRUE(app.Exit(IDNO));
}

// First a drop that must be refused, then one that must move the hook, in the same document; only
// the move may show in the saved file.
TEST_F(QuaverEditorTest, DraggingAHookMovesItOntoAnotherEventAndRefusedTargetsChangeNothing) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    ExpandAll(tree);
    std::vector<std::string> before = Paths(tree);
    HTREEITEM die = robot::TreeFindIn(tree, {"npc_soldier", "Die"});
    HTREEITEM firstHook = TreeView_GetChild(tree, die);
    // Onto its own event row: refused, nothing changes and nothing is modified.
    ASSERT_TRUE(robot::TreeDrag(tree, firstHook, die));
    // A refused drop gives no sign to wait for, so the test pauses and then compares the rows.
    Sleep(300);
    EXPECT_EQ(Paths(tree), before);
    // Onto an empty slot: the slot turns bold and holds the hook.
    HTREEITEM blocked = robot::TreeFindIn(tree, {"npc_soldier", "Blocked"});
    // firstHook is still a valid handle here, as the refused drop left the tree alone.
    ASSERT_TRUE(robot::TreeDrag(tree, firstHook, blocked));
    EXPECT_TRUE(robot::WaitFor([&] { return TreeView_GetChild(tree, blocked) != nullptr; }, 3000));
    EXPECT_TRUE(robot::TreeItemIsBold(tree, blocked));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    std::string expected = WrittenAfter(m_original, m_folder.File("expected.ent"), [](CEntityFile& file) {
        CEntity* entity = file.GetFirstEntity();
        CEntityEvent* event = entity->GetDieEvent();
        CQuaverEdHook* hook = event->GetFirstHook();
        // The hook is unlinked but not deleted, because the same object goes into the new event
        // below. Die keeps its second hook.
        ASSERT_TRUE(event->RemoveHook(hook, entity));
        auto* blockedEvent = new CEntityEvent;
        // SetEvent is given no slot, so the name set here is what ties the event to Blocked.
        blockedEvent->SetName("Blocked");
        entity->SetEvent(blockedEvent);
        blockedEvent->AddHook(hook);
    });
    EXPECT_EQ(SavedSoldier(), expected);
    EXPECT_TRUE(app.Exit());
}

namespace {

// Names of a model list as the model reader gives them.
template <class Record>
std::vector<std::string> NamesOf(const Record* record) {
    // Works for every model list whose records have GetNext and GetName. A null list gives no
    // names, and a record without a name gives an empty one, so the count still matches the list.
    std::vector<std::string> names;
    for (; record; record = record->GetNext()) names.push_back(record->GetName() ? record->GetName() : "");
    return names;
}

// Keeps the order of the list, so that comparing with a vector checks the order as well as the
// names.
std::vector<std::string> ComboItems(HWND dialog, int id) {
    std::vector<std::string> items;
    for (int i = 0; i < robot::ComboCount(dialog, id); ++i) items.push_back(robot::ComboItem(dialog, id, i));
    return items;
}

// Chooses a hook type in Add Hook's chooser.
bool ChooseHookType(DWORD pid, const std::string& name) {
    // The command that opens the chooser must already have been given. The result is true only
    // once the type was found and chosen and the chooser has closed, so a caller can look for the
    // hook's own dialog next. An unknown type returns false and leaves the chooser open.
    HWND chooser = robot::FindTopWindow("Add Hook", "", pid);
    if (!chooser || !robot::SelectComboItem(chooser, IDC_HOOK_TYPE, name)) return false;
    return robot::Click(chooser, IDOK) && robot::WaitGone(chooser);
}

}  // namespace

// Fills in two fields of the entity dialog and leaves the others alone, which shows what the
// program stores for fields nobody touched.
TEST_F(QuaverEditorTest, AddEntityInANewDocumentAndSaveIt) {
    Editor app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - Quaver1"));
    ASSERT_TRUE(app.Command({"Entities", "Add Entity"}));
    HWND dialog = robot::FindTopWindow("QuaverEd Entity", "", app.Pid());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ComboItems(dialog, IDC_PHYSICS_TYPE),
              std::vector<std::string>({"PHYSICS_TYPE_NONE", "PHYSICS_TYPE_OBJECT", "PHYSICS_TYPE_MOVER",
                                        "PHYSICS_TYPE_NPC", "PHYSICS_TYPE_OLD_Q3A"}));
    ASSERT_TRUE(robot::SetText(dialog, IDC_CLASSNAME, "crate"));
    ASSERT_TRUE(robot::SetText(dialog, IDC_HEALTH, "25"));
    ASSERT_TRUE(robot::Click(dialog, IDOK));
    ASSERT_TRUE(robot::WaitGone(dialog));
    HWND tree = app.Tree();
    // Ten rows are one entity plus its nine slots, none of them holding a hook.
    ASSERT_TRUE(robot::WaitFor([&] { return Paths(tree).size() == 10u; }, 3000));
    EXPECT_EQ(Paths(tree)[0], "crate");
    std::string saved = m_folder.File("new.ent");
    // The document has no file yet, so Save brings up the Save As dialog.
    ASSERT_TRUE(app.Command({"File", "Save"}));
    ASSERT_TRUE(robot::AnswerFileDialog(saved, "Save As", app.Pid()));
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - new.ent"));
    std::string expected = WrittenAfter("", m_folder.File("expected.ent"), [](CEntityFile& file) {
        auto* entity = new CEntity;
        entity->SetClassname("crate");
        entity->SetHealth(25);
        // Pressing OK stores the untouched text fields as empty strings, and a load model with an
        // empty file name. The expected entity has to set them too, since the comparison covers
        // the whole text.
        entity->SetDesignerComment("");
        entity->SetSkinFile("");
        auto* loadModel = new CLoadModel;
        loadModel->SetModelFile("");
        entity->SetLoadModel(loadModel);
        file.AddEntity(entity);
    });
    EXPECT_EQ(testsupport::ReadFileText(saved), expected);
    EXPECT_TRUE(app.Exit());
}

// Adds a hook through both dialogs, the type chooser and the hook's own, with an animation name
// taken from the entity's model.
TEST_F(QuaverEditorTest, AddHookIntoAnEmptySlotWithANameFromTheModel) {
    CModel model((Examples()).c_str(), "models/soldier/soldier.QMX");
    std::vector<std::string> animations = NamesOf(model.GetAnimations());
    ASSERT_FALSE(animations.empty());
    // The last name, so that a dialog which ignored the choice and kept its first entry would be
    // noticed when the model has more than one.
    std::string chosen = animations.back();
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    ExpandAll(tree);
    HTREEITEM blocked = robot::TreeFindIn(tree, {"npc_soldier", "Blocked"});
    ASSERT_TRUE(robot::TreeRightClick(tree, blocked));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Add Hook", app.Pid()));
    // The chooser lists the type names sorted, the first one chosen.
    HWND chooser = robot::FindTopWindow("Add Hook", "", app.Pid());
    ASSERT_NE(chooser, nullptr);
    // Count and first entry pin down the sorted list. "Acivate" is the program's own spelling and
    // has to be matched as it stands.
    EXPECT_EQ(robot::ComboCount(chooser, IDC_HOOK_TYPE), 22);
    EXPECT_EQ(robot::ComboItem(chooser, IDC_HOOK_TYPE, 0), "Acivate");
    ASSERT_TRUE(ChooseHookType(app.Pid(), "Play Animation"));
    HWND dialog = robot::FindTopWindow("Play Animation Hook", "", app.Pid());
    ASSERT_NE(dialog, nullptr);
    // The dialog must list the model's animations completely and in the order the model reader
    // gives them.
    EXPECT_EQ(ComboItems(dialog, IDC_ANIMATION), animations);
    EXPECT_EQ(robot::ComboItem(dialog, IDC_HOOK_CONDITION, 0), "HOOKEXEC_ALWAYS");
    ASSERT_TRUE(robot::SelectComboItem(dialog, IDC_ANIMATION, chosen));
    ASSERT_TRUE(robot::Click(dialog, IDOK));
    ASSERT_TRUE(robot::WaitGone(dialog));
    ASSERT_TRUE(robot::WaitFor([&] { return TreeView_GetChild(tree, blocked) != nullptr; }, 3000));
    EXPECT_TRUE(robot::TreeItemIsBold(tree, blocked));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    std::string expected = WrittenAfter(m_original, m_folder.File("expected.ent"), [&](CEntityFile& file) {
        auto* hook = new CQuaverEdHookPlayAnimation;
        hook->SetAnimation(chosen.c_str());
        // The comment box was left alone, and OK stores that as an empty comment.
        hook->SetComment("");
        auto* event = new CEntityEvent;
        event->SetName("Blocked");
        file.GetFirstEntity()->SetEvent(event);
        event->AddHook(hook);
    });
    EXPECT_EQ(SavedSoldier(), expected);
    EXPECT_TRUE(app.Exit());
}

// An entity's row is neither a slot nor a hook, so there is nothing a new hook could be attached
// to. The type chooser still opens, but no hook dialog may follow it.
TEST_F(QuaverEditorTest, AddHookOnAnEntityRowStopsAfterTheChooser) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    std::vector<std::string> before = Paths(tree);
    ASSERT_TRUE(robot::TreeSelect(GetParent(tree), GetDlgCtrlID(tree), {"npc_soldier"}));
    // The command acts on the selected row, so the selection must be in place before it is posted.
    ASSERT_TRUE(robot::WaitFor([&] { return TreeView_GetSelection(tree) != nullptr; }, 3000));
    PostMessageA(app.Frame(), WM_COMMAND, ID_ADD_HOOK, 0);
    ASSERT_TRUE(ChooseHookType(app.Pid(), "Timer"));
    // No window within a second and a half is the expected result, hence the short wait and the
    // comparison with null.
    EXPECT_EQ(robot::FindTopWindow("Timer Hook", "", app.Pid(), 1500), nullptr);
    EXPECT_EQ(Paths(tree), before);
    EXPECT_TRUE(app.Exit());
}

// Opens the entity dialog and presses OK at once. The values go through the controls and back and
// must not count as a change.
TEST_F(QuaverEditorTest, EntityDialogWithoutEditsChangesNothing) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    ASSERT_TRUE(robot::TreeDoubleClick(tree, robot::TreeFindIn(tree, {"npc_soldier"})));
    HWND dialog = robot::FindTopWindow("QuaverEd Entity", "", app.Pid());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(robot::GetText(dialog, IDC_CLASSNAME), "npc_soldier");
    // The name is shown as the file has it, relative to the base folder.
    EXPECT_EQ(robot::GetText(dialog, IDC_MODEL_FILE), "models/soldier/soldier.QMX");
    ASSERT_TRUE(robot::Click(dialog, IDOK));
    ASSERT_TRUE(robot::WaitGone(dialog));
    // Not modified: the program ends without asking.
    EXPECT_TRUE(app.Exit());
}

// Edits the Timer hook twice: first with a comment that is refused, then with one of two lines
// that is accepted and stored as one.
TEST_F(QuaverEditorTest, HookDialogsRefuseTextsTheFileCannotHoldAndJoinCommentLines) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    ExpandAll(tree);
    HTREEITEM die = robot::TreeFindIn(tree, {"npc_soldier", "Die"});
    // The Timer is the second hook of Die, after the one that plays an animation; the check of the
    // row's text confirms it.
    HTREEITEM timer = TreeView_GetNextSibling(tree, TreeView_GetChild(tree, die));
    ASSERT_EQ(robot::TreeItemText(tree, timer), "Timer");
    ASSERT_TRUE(robot::TreeDoubleClick(tree, timer));
    HWND dialog = robot::FindTopWindow("Timer Hook", "", app.Pid());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(robot::GetText(dialog, IDC_TIMER_PERIOD), "5");
    // Values in the file stand between double quotes, so a quote inside a comment would end it too
    // early.
    ASSERT_TRUE(robot::SetText(dialog, IDC_HOOK_COMMENT, "say \"hi\""));
    ASSERT_TRUE(robot::Click(dialog, IDOK));
    robot::MessageBoxInfo box;
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &box, kCaption, app.Pid()));
    EXPECT_EQ(box.text, "The comment cannot be saved: it holds a double quote.");
    // The refusal must leave the dialog open, so that the text can be corrected in place.
    ASSERT_TRUE(IsWindow(dialog));
    ASSERT_TRUE(robot::SetText(dialog, IDC_HOOK_COMMENT, "first line\r\nsecond line"));
    ASSERT_TRUE(robot::SetText(dialog, IDC_TIMER_PERIOD, "7.5"));
    ASSERT_TRUE(robot::Click(dialog, IDOK));
    ASSERT_TRUE(robot::WaitGone(dialog));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    std::string expected = WrittenAfter(m_original, m_folder.File("expected.ent"), [](CEntityFile& file) {
        // The cast is not checked at run time. It relies on the second hook of Die being a Timer,
        // which the row's text showed above.
        auto* hook = static_cast<CQuaverEdHookTimer*>(file.GetFirstEntity()->GetDieEvent()->GetFirstHook()->GetNext());
        // The line break, two characters in the edit box, turns into a single space.
        hook->SetComment("first line second line");
        // 7.5 has an exact float value, so typing it and setting it here cannot differ by
        // rounding.
        hook->SetPeriod(7.5f);
    });
    EXPECT_EQ(SavedSoldier(), expected);
    EXPECT_TRUE(app.Exit());
}

// Empties the model name in the file and checks that adding an animation hook still works, only
// with nothing to choose from.
TEST_F(QuaverEditorTest, AnEmptyModelFileIsNoModel) {
    std::string text = testsupport::ReadFileText(m_soldier);
    const std::string model = "\"models/soldier/soldier.QMX\"";
    ASSERT_NE(text.find(model), std::string::npos);
    // Replaces the first place the name occurs and keeps a pair of quotes, so the key stays in the
    // file with an empty value.
    text.replace(text.find(model), model.size(), "\"\"");
    testsupport::WriteFileText(m_soldier, text);
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    ExpandAll(tree);
    HTREEITEM blocked = robot::TreeFindIn(tree, {"npc_soldier", "Blocked"});
    ASSERT_TRUE(robot::TreeRightClick(tree, blocked));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Add Hook", app.Pid()));
    ASSERT_TRUE(ChooseHookType(app.Pid(), "Play Animation"));
    // No model is read, so no message comes before the dialog, and its list is empty.
    HWND dialog = robot::FindTopWindow("Play Animation Hook", "", app.Pid(), 5000);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(robot::ComboCount(dialog, IDC_ANIMATION), 0);
    ASSERT_TRUE(robot::Click(dialog, IDCANCEL));
    ASSERT_TRUE(robot::WaitGone(dialog));
    // Cancel must leave the slot without a hook, even though a type had already been chosen.
    EXPECT_EQ(TreeView_GetChild(tree, blocked), nullptr);
    EXPECT_TRUE(app.Exit());
}

namespace {

// The hook a tree path names in the model: entity, event slot, then display names.
CQuaverEdHook* HookIn(CQuaverEdHook* first, const std::vector<std::string>& path, size_t i) {
    // Looks for path[i] among the siblings and goes one level down for each further name. For
    // {"npc_soldier", "Think", "Random", "Rotate head"} it starts at i = 2 with Random; 3 is not
    // the path's size of 4, so it searches Random's sub-hooks with i = 3 and returns Rotate head.
    for (CQuaverEdHook* hook = first; hook; hook = hook->GetNext()) {
        if (path[i] != hook->GetDisplayName()) continue;
        // Returns with the first hook of that name, whatever the search below it gives. Siblings
        // with the same name further on are not tried.
        return i + 1 == path.size() ? hook : HookIn(hook->GetFirstSubHook(), path, i + 1);
    }
    return nullptr;
}

CQuaverEdHook* HookAt(CEntityFile& file, const std::vector<std::string>& path) {
    // Looks only in the first entity and does not compare path[0] with its classname. The path
    // needs at least three names, since HookIn reads path[2]. An empty or unknown slot gives null.
    CEntity* entity = file.GetFirstEntity();
    for (int slot = 0; slot < kEventSlotCount; ++slot)
        if (path[1] == EventSlotName(slot) && entity->GetEvent(slot))
            return HookIn(entity->GetEvent(slot)->GetFirstHook(), path, 2);
    return nullptr;
}

}  // namespace

// Runs four hook dialogs from one table. Each case changes one control, and a single save at the
// end compares all four edits at once.
TEST_F(QuaverEditorTest, OneHookDialogOfEachFieldFamilyWritesWhatWasEdited) {
    // One edit told twice: as a user makes it, by row, dialog caption, control and value, and as
    // the model makes it, by the edit function. The two must lead to the same text in the file.
    struct Case {
        std::vector<std::string> row;
        const char* caption;
        int control;
        bool check;         // a check box to set, else a text or list entry
        const char* value;  // typed or chosen
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*edit)(CQuaverEdHook* hook);
    };
    const Case cases[] = {
        {{"npc_soldier", "Think", "Random", "Rotate head"},
         "Rotate Hook",
         IDC_ROTATION_Y,
         false,
         "30",
         [](CQuaverEdHook* h) { h->SetFloatParam(1, 30.0f, 1); }},
        {{"npc_soldier", "Pain", "Health Check"},
         "Health Check Hook",
         IDC_COMPARISON,
         false,
         "HOOK_GREATERTHAN",
         [](CQuaverEdHook* h) { static_cast<CQuaverEdHookHealthCheck*>(h)->SetComparison(HOOK_GREATERTHAN); }},
        {{"npc_soldier", "Think", "Random"},
         "Random Hook",
         IDC_RANDOM_PERCENT,
         false,
         "30",
         [](CQuaverEdHook* h) { static_cast<CQuaverEdHookRandom*>(h)->SetPercent(30); }},
        {{"npc_soldier", "Use", "Play Effect effects/muzzleflash"},
         "Play Effect Hook",
         IDC_EFFECT_AT_IMPACT,
         true,
         "",
         [](CQuaverEdHook* h) { static_cast<CQuaverEdHookPlayEffect*>(h)->SetPlayAtImpact(true); }},
    };
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    ExpandAll(tree);
    for (const Case& c : cases) {
        // Looked up by its path for each case, so no handle from before an earlier edit is used.
        HTREEITEM row = robot::TreeFindIn(tree, c.row);
        ASSERT_NE(row, nullptr) << c.caption;
        ASSERT_TRUE(robot::TreeDoubleClick(tree, row));
        HWND dialog = robot::FindTopWindow(c.caption, "", app.Pid());
        ASSERT_NE(dialog, nullptr) << c.caption;
        // A control with list entries is taken as a combo and anything else as a text box. The
        // ASSERT macros are built to stand in an if and else without braces, so the chain binds as
        // it is indented.
        if (c.check)
            ASSERT_TRUE(robot::SetCheck(dialog, c.control, true));
        else if (robot::ComboCount(dialog, c.control) > 0)
            ASSERT_TRUE(robot::SelectComboItem(dialog, c.control, c.value));
        else
            ASSERT_TRUE(robot::SetText(dialog, c.control, c.value));
        ASSERT_TRUE(robot::Click(dialog, IDOK));
        // The next double click can only reach the tree once this dialog is gone.
        ASSERT_TRUE(robot::WaitGone(dialog)) << c.caption;
    }
    ASSERT_TRUE(app.Command({"File", "Save"}));
    std::string expected = WrittenAfter(m_original, m_folder.File("expected.ent"), [&](CEntityFile& file) {
        // The same table drives the model, so a case added above is covered here without further
        // changes.
        for (const Case& c : cases) {
            CQuaverEdHook* hook = HookAt(file, c.row);
            ASSERT_NE(hook, nullptr) << c.caption;
            c.edit(hook);
            // OK gives a hook without a comment an empty one.
            if (!hook->GetComment()) hook->SetComment("");
        }
    });
    EXPECT_EQ(SavedSoldier(), expected);
    EXPECT_TRUE(app.Exit());
}

// Adds a hook to a hook that has no sub-hooks. It must appear below that row, not next to it.
TEST_F(QuaverEditorTest, AddHookOnAHookMakesASubHook) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    ExpandAll(tree);
    // A hook's display name can hold its main value, here the sound file, so the path must spell
    // it out in full.
    HTREEITEM sound = robot::TreeFindIn(tree, {"npc_soldier", "Pain", "Play Sound sound/soldier/pain1.wav"});
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(robot::TreeRightClick(tree, sound));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Add Hook...", app.Pid()));
    ASSERT_TRUE(ChooseHookType(app.Pid(), "Kill Entity"));
    HWND dialog = robot::FindTopWindow("Kill Entity Hook", "", app.Pid());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(robot::Click(dialog, IDOK));
    ASSERT_TRUE(robot::WaitGone(dialog));
    // Waits for a child of the sound hook's row, which shows that the new hook did not land beside
    // it.
    ASSERT_TRUE(robot::WaitFor([&] { return TreeView_GetChild(tree, sound) != nullptr; }, 3000));
    EXPECT_EQ(robot::TreeItemText(tree, TreeView_GetChild(tree, sound)), "Kill Entity");
    ASSERT_TRUE(app.Command({"File", "Save"}));
    std::string expected = WrittenAfter(m_original, m_folder.File("expected.ent"), [](CEntityFile& file) {
        auto* hook = new CQuaverEdHookKillEntity;
        hook->SetComment("");
        // HookAt takes the same path as the tree lookup above, so both sides mean the same hook.
        HookAt(file, {"npc_soldier", "Pain", "Play Sound sound/soldier/pain1.wav"})->AddSubHook(hook);
    });
    EXPECT_EQ(SavedSoldier(), expected);
    EXPECT_TRUE(app.Exit());
}

// Picks a model file in the entity dialog and checks the twelve numbers the dialog fills in
// against the bounds the model reader gives.
TEST_F(QuaverEditorTest, ChoosingAModelFillsTheEntityBoxesFromItsBounds) {
    CModel model(Examples().c_str(), "models/soldier/soldier.QMX");
    CVector3 mins, maxs;
    ASSERT_TRUE(model.GetBounds(0, 0, mins, maxs));
    // Row 0 holds the lower corner and row 1 the upper one, each as x, y, z. The loop below
    // depends on this order.
    float expected[2][3];
    mins.Get(expected[0][0], expected[0][1], expected[0][2]);
    maxs.Get(expected[1][0], expected[1][1], expected[1][2]);
    Editor app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.Command({"Entities", "Add Entity"}));
    HWND dialog = robot::FindTopWindow("QuaverEd Entity", "", app.Pid());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(robot::Click(dialog, IDC_BROWSE_MODEL));
    std::string chosen = Examples() + "\\models\\soldier\\soldier.QMX";
    // The examples folder may be spelled with slashes, and the file dialog gets a path with
    // backslashes only.
    for (char& c : chosen)
        if (c == '/') c = '\\';
    ASSERT_TRUE(robot::AnswerFileDialog(chosen, "", app.Pid()));
    EXPECT_TRUE(
        robot::WaitFor([&] { return robot::GetText(dialog, IDC_MODEL_FILE) == "models/soldier/soldier.QMX"; }, 3000))
        << robot::GetText(dialog, IDC_MODEL_FILE);
    // Lower and upper corners take turns here, so box % 2 picks the matching row of expected. Each
    // entry is the x field, and the ids of y and z must follow it directly: box 3 with i = 2 is
    // IDC_MAX_SHOT_X + 2, compared with expected[1][2].
    const int boxes[4] = {IDC_MIN_EXTENT_X, IDC_MAX_EXTENT_X, IDC_MIN_SHOT_X, IDC_MAX_SHOT_X};
    for (int box = 0; box < 4; ++box)
        for (int i = 0; i < 3; ++i) {
            char shown[32];
            // Six significant digits without trailing zeros, as the dialog writes its numbers: 7.5
            // gives "7.5" and 30 gives "30".
            std::snprintf(shown, sizeof shown, "%.6g", static_cast<double>(expected[box % 2][i]));
            EXPECT_EQ(robot::GetText(dialog, boxes[box] + i), shown) << box << "," << i;
        }
    // Cancel throws away the entity along with the filled boxes, so the tree stays empty and the
    // exit brings no question.
    ASSERT_TRUE(robot::Click(dialog, IDCANCEL));
    ASSERT_TRUE(robot::WaitGone(dialog));
    EXPECT_TRUE(Paths(app.Tree()).empty());
    EXPECT_TRUE(app.Exit());
}

namespace {

// A PostScript printer writing to the file output, the prefix's default while
// the object lives; removed again, and the old default restored, at its end.
class TestPrinter {
  public:
    static constexpr const char* kName = "Quaver Test Printer";
    static constexpr const char* kDriver = "Wine PostScript Driver";

    // A failure leaves m_ok false and throws nothing, so a test has to check Ok() before it relies
    // on the printer. Create the object before the Editor: locals are destroyed in reverse order,
    // so the program ends before its printer is removed.
    explicit TestPrinter(const std::string& output) {
        char before[256] = "";
        DWORD size = sizeof before;
        // Fails when there is no default printer. The name then stays empty, and the destructor
        // has nothing to restore.
        if (GetDefaultPrinterA(before, &size)) m_defaultBefore = before;
        // A printer left behind by a run that was cut short would make AddPrinterA fail, since the
        // name would be taken.
        Remove();
        DRIVER_INFO_3A driver{};
        driver.cVersion = 3;
        driver.pName = const_cast<char*>(kDriver);
        driver.pDriverPath = const_cast<char*>("wineps.drv");
        driver.pDataFile = const_cast<char*>("wineps.drv");
        driver.pConfigFile = const_cast<char*>("wineps.drv");
        // The result is not checked here: without the driver AddPrinterA fails below, and that is
        // checked.
        AddPrinterDriverA(nullptr, 3, reinterpret_cast<BYTE*>(&driver));
        PRINTER_INFO_2A info{};
        info.pPrinterName = const_cast<char*>(kName);
        // The output file takes the place of a port, so a print job ends up as PostScript text the
        // test can read.
        info.pPortName = const_cast<char*>(output.c_str());
        info.pDriverName = const_cast<char*>(kDriver);
        info.pPrintProcessor = const_cast<char*>("WinPrint");
        info.pDatatype = const_cast<char*>("RAW");
        info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
        HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info));
        if (!printer) return;
        // Closes only the handle; the printer itself stays until Remove deletes it.
        ClosePrinter(printer);
        m_ok = SetDefaultPrinterA(kName) != FALSE;
    }
    ~TestPrinter() {
        // Goes before the restore, so that the old default is set when the test printer is no
        // longer there.
        Remove();
        if (!m_defaultBefore.empty()) SetDefaultPrinterA(m_defaultBefore.c_str());
    }
    // A copy would delete the printer in its destructor while the other object still counts on it.
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;
    bool Ok() const { return m_ok; }

  private:
    static void Remove() {
        PRINTER_DEFAULTSA access{};
        // Deleting a printer needs full access, which a handle opened with the default rights may
        // lack.
        access.DesiredAccess = PRINTER_ALL_ACCESS;
        HANDLE printer = nullptr;
        // No printer of that name means there is nothing to remove, the normal case when the
        // constructor calls this.
        if (!OpenPrinterA(const_cast<char*>(kName), &printer, &access)) return;
        DeletePrinter(printer);
        // DeletePrinter does not close the handle, so it has to be closed separately.
        ClosePrinter(printer);
    }

    std::string m_defaultBefore;
    bool m_ok = false;
};

// The pages of a PostScript printout.
size_t Pages(const std::string& printed) {
    size_t pages = 0;
    // Each page starts with a "%%Page:" comment. The colon in the search keeps the header's
    // "%%Pages:" line from being counted as a page.
    for (size_t at = printed.find("%%Page:"); at != std::string::npos; at = printed.find("%%Page:", at + 1)) ++pages;
    return pages;
}

// Searches the direct children only. The text must include the & that marks the shortcut letter,
// as it is part of the button's window text.
HWND FindButton(HWND parent, const char* text) {
    return FindWindowExA(parent, nullptr, "Button", text);
}

// The static texts of a dialog.
std::vector<std::string> StaticTexts(HWND dialog) {
    std::vector<std::string> texts;
    // Walks the direct children one after another. Class names ignore case in Windows, hence the
    // comparison that does too.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (_stricmp(robot::ClassOf(child).c_str(), "Static") == 0) texts.push_back(robot::WindowText(child));
    return texts;
}

}  // namespace

TEST_F(QuaverEditorTest, TheAboutBoxShowsTheVersionAndCloses) {
    Editor app;
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - Quaver1"));
    ASSERT_TRUE(app.Command({"Help", "About QuaverEditor..."}));
    HWND about = robot::FindTopWindow("About QuaverEditor", "", app.Pid());
    ASSERT_NE(about, nullptr);
    std::vector<std::string> texts = StaticTexts(about);
    // One of the texts has to match completely; a text that merely contains the version would not
    // do.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "QuaverEditor Version 1.0"), texts.end());
    ASSERT_TRUE(robot::Click(about, IDOK));
    EXPECT_TRUE(robot::WaitGone(about));
    EXPECT_TRUE(app.Exit());
}

// Depends on there being no printer at all, which is why TestPrinter removes its own at the end.
TEST_F(QuaverEditorTest, PrintCommandsWithoutAPrinterShowThePlatformsMessage) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    for (const char* command : {"Print...", "Print Preview", "Print Setup..."}) {
        ASSERT_TRUE(app.Command({"File", command})) << command;
        robot::MessageBoxInfo box;
        ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &box, "Print", app.Pid())) << command;
        EXPECT_NE(box.text.find("install a printer"), std::string::npos) << box.text;
        // An empty caption lets any box count: after the first message no second one may follow.
        EXPECT_FALSE(robot::AnswerMessageBox(IDOK, nullptr, "", app.Pid(), 500)) << command;
        // Only the frame may be left, so no print dialog or preview came up behind the message.
        EXPECT_EQ(robot::TopWindows(app.Pid()).size(), 1u) << command;
    }
    EXPECT_TRUE(app.Exit());
}

// The preview shows the view's one page, blank as the tree prints nothing;
// its Close ends it and its Print goes on to the print dialog.
TEST_F(QuaverEditorTest, PrintPreviewShowsOneBlankPageAndCloses) {
    TestPrinter printer(m_folder.File("printed.ps"));
    ASSERT_TRUE(printer.Ok());
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    ASSERT_TRUE(app.Command({"File", "Print Preview"}));
    HWND preview = robot::FindTopWindow("QuaverEditor - Print Preview", "", app.Pid());
    ASSERT_NE(preview, nullptr);
    HWND close = FindButton(preview, "&Close");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(FindButton(preview, "&Print"), nullptr);
    // The page lies below the buttons: white, framed, nothing drawn on it.
    RECT client;
    GetClientRect(preview, &client);
    // A square of 40 by 40 pixels around the centre of the window. In a client area of 800 by 600
    // it runs from 380, 280 to 420, 320.
    RECT middle{client.right / 2 - 20, client.bottom / 2 - 20, client.right / 2 + 20, client.bottom / 2 + 20};
    EXPECT_TRUE(robot::WaitFor(
        [&] {
            std::vector<COLORREF> pixels = robot::ReadPixels(preview, middle);
            // The test for an empty read is needed because all_of is true for an empty range: a
            // failed read would otherwise pass as a white page.
            return !pixels.empty() &&
                   std::all_of(pixels.begin(), pixels.end(), [](COLORREF c) { return c == RGB(255, 255, 255); });
        },
        5000));
    ASSERT_TRUE(robot::Click(preview, GetDlgCtrlID(close)));
    EXPECT_TRUE(robot::WaitGone(preview));
    EXPECT_EQ(robot::TopWindows(app.Pid()).size(), 1u);

    // The first preview was ended with Close, so a second one is opened to try its Print button.
    ASSERT_TRUE(app.Command({"File", "Print Preview"}));
    preview = robot::FindTopWindow("QuaverEditor - Print Preview", "", app.Pid());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(robot::Click(preview, GetDlgCtrlID(FindButton(preview, "&Print"))));
    EXPECT_TRUE(robot::WaitGone(preview));
    HWND print = robot::FindTopWindow("Print", "", app.Pid());
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(robot::Click(print, IDCANCEL));
    EXPECT_TRUE(robot::WaitGone(print));
    // Printing is no edit: the document closes without a question.
    EXPECT_TRUE(app.Exit());
}

// Prints twice, from the menu and with the /p switch, and counts the pages in the PostScript
// output each time.
TEST_F(QuaverEditorTest, PrintWritesOneBlankPage) {
    std::string output = m_folder.File("printed.ps");
    TestPrinter printer(output);
    ASSERT_TRUE(printer.Ok());
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    ASSERT_TRUE(app.Command({"File", "Print Setup..."}));
    HWND setup = robot::FindTopWindow("Print Setup", "", app.Pid());
    ASSERT_NE(setup, nullptr);
    // Opening and cancelling is all that is checked of Print Setup; the printer settings stay as
    // they are for the printing below.
    ASSERT_TRUE(robot::Click(setup, IDCANCEL));
    ASSERT_TRUE(robot::WaitGone(setup));
    ASSERT_TRUE(app.Command({"File", "Print..."}));
    HWND print = robot::FindTopWindow("Print", "", app.Pid());
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(robot::Click(print, IDOK));
    std::string printed;
    ASSERT_TRUE(robot::WaitFor(
        [&] {
            printed = testsupport::ReadFileText(output);
            // "%%EOF" closes a PostScript document. A file without it is still being written, and
            // its pages cannot be counted yet.
            return printed.find("%%EOF") != std::string::npos;
        },
        10000));
    EXPECT_EQ(Pages(printed), 1u);
    EXPECT_TRUE(app.Exit());
    // The print switch prints the named file to the default printer and ends.
    ASSERT_TRUE(DeleteFileA(output.c_str()));
    // Started as a bare process and not as an Editor, whose constructor would look for a frame
    // window. This run prints and ends by itself, and the exit code 0 is what is waited for.
    robot::Process direct;
    ASSERT_TRUE(direct.Start(testsupport::ProgramFolder() + "QuaverEditor.exe", "/p " + Quoted(m_soldier), Examples()));
    EXPECT_EQ(direct.Wait(10000), 0);
    EXPECT_EQ(Pages(testsupport::ReadFileText(output)), 1u);
}

// Changes the health alone through the Properties item. The expected text differs from the
// original in that one value, so any other field rewritten by the dialog would show.
TEST_F(QuaverEditorTest, PropertiesFromTheContextMenuWriteOnlyWhatChanged) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    ASSERT_TRUE(robot::TreeRightClick(tree, robot::TreeFindIn(tree, {"npc_soldier"})));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Properties...", app.Pid()));
    HWND dialog = robot::FindTopWindow("QuaverEd Entity", "", app.Pid());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(robot::SetText(dialog, IDC_HEALTH, "75"));
    ASSERT_TRUE(robot::Click(dialog, IDOK));
    ASSERT_TRUE(robot::WaitGone(dialog));
    // The frame takes commands again once the dialog's modal loop is over.
    ASSERT_TRUE(robot::WaitFor([&] { return IsWindowEnabled(app.Frame()) != FALSE; }, 5000));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    std::string expected = WrittenAfter(m_original, m_folder.File("expected.ent"),
                                        [](CEntityFile& file) { file.GetFirstEntity()->SetHealth(75); });
    EXPECT_EQ(SavedSoldier(), expected);
    EXPECT_TRUE(app.Exit());
}

// A name the model does not list stays in its combo and in the hook.
TEST_F(QuaverEditorTest, AHookNameTheModelDoesNotListIsKept) {
    std::string text = testsupport::ReadFileText(m_soldier);
    // The spaces between key and value must match the example file exactly, or the text is not
    // found and the check below stops the test.
    const std::string die = "\"name of animation\"                \"die\"";
    ASSERT_NE(text.find(die), std::string::npos);
    text.replace(text.find(die), die.size(), "\"name of animation\"                \"no_such_animation\"");
    testsupport::WriteFileText(m_soldier, text);
    // Both files get the changed text, so the expected result starts from what the program opened.
    testsupport::WriteFileText(m_original, text);
    m_soldierWritten = WrittenAt(m_soldier);
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    ExpandAll(tree);
    HTREEITEM hook = TreeView_GetChild(tree, robot::TreeFindIn(tree, {"npc_soldier", "Die"}));
    ASSERT_NE(hook, nullptr);
    ASSERT_TRUE(robot::TreeDoubleClick(tree, hook));
    HWND dialog = robot::FindTopWindow("Play Animation Hook", "", app.Pid());
    ASSERT_NE(dialog, nullptr);
    // Shows that the model's list was really loaded, so the odd name is kept beside the listed
    // ones and not for want of a list.
    EXPECT_GT(robot::ComboCount(dialog, IDC_ANIMATION), 0);
    EXPECT_EQ(robot::GetText(dialog, IDC_ANIMATION), "no_such_animation");
    ASSERT_TRUE(robot::Click(dialog, IDOK));
    ASSERT_TRUE(robot::WaitGone(dialog));
    ASSERT_TRUE(robot::WaitFor([&] { return IsWindowEnabled(app.Frame()) != FALSE; }, 5000));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    std::string expected = WrittenAfter(m_original, m_folder.File("expected.ent"), [](CEntityFile& file) {
        CQuaverEdHook* playAnimation = file.GetFirstEntity()->GetDieEvent()->GetFirstHook();
        if (!playAnimation->GetComment()) playAnimation->SetComment("");
    });
    // Makes sure that the model itself keeps the name. If both sides dropped it, the comparison
    // alone would still succeed.
    EXPECT_NE(expected.find("no_such_animation"), std::string::npos);
    EXPECT_EQ(SavedSoldier(), expected);
    EXPECT_TRUE(app.Exit());
}

// Drops onto the hook's own event and onto its own sub-hook are refused: the
// tree stays and the document is not modified.
TEST_F(QuaverEditorTest, RefusedDropsLeaveTheDocumentUnmodified) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    ExpandAll(tree);
    std::vector<std::string> before = Paths(tree);
    HTREEITEM die = robot::TreeFindIn(tree, {"npc_soldier", "Die"});
    HTREEITEM animation = TreeView_GetChild(tree, die);
    HTREEITEM timer = TreeView_GetNextSibling(tree, animation);
    ASSERT_NE(timer, nullptr);
    HTREEITEM own = TreeView_GetChild(tree, timer);
    ASSERT_NE(own, nullptr);
    // Each target lies next to the dragged row: the drag passes no row that takes hooks.
    const std::pair<HTREEITEM, HTREEITEM> drags[] = {{animation, die}, {timer, own}};
    // The first pair drops a hook on the event that already holds it. The second drops the Timer
    // on its own sub-hook, which would make the hook its own descendant and cut both off from the
    // event.
    for (const auto& drag : drags) {
        ASSERT_TRUE(robot::TreeDrag(tree, drag.first, drag.second));
        // Time for the program to act on the drop, as a refusal leaves nothing to wait for.
        Sleep(300);
        EXPECT_EQ(Paths(tree), before);
    }
    // No save question on the way out.
    EXPECT_TRUE(app.Exit());
}
