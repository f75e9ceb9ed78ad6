// Drives QuaverEditor under wine: the shell, the document's files and the
// entity tree, checked against what the entity model itself reads and writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EntityFile.h"
#include "Robot.h"
#include "RobotApp.h"
#include "RobotTree.h"
#include "TestFiles.h"
#include "resource.h"

namespace {

const char kProfileKey[] = "Software\\Local AppWizard-Generated Applications\\QuaverEditor";
const char kCaption[] = "QuaverEditor";

std::string Examples() {
    return QUAVER_EXAMPLES_DIR;
}

// QuaverEditor started for one test in the example's entity folder, so that
// "../base" finds the example models.
class Editor {
  public:
    // Messages shown while starting (a reader's) are answered with OK and
    // counted in startMessages.
    explicit Editor(const std::string& args = "", int* startMessages = nullptr) {
        if (!m_process.Start(testsupport::ProgramFolder() + "QuaverEditor.exe", args, Examples() + "/entities")) return;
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
    ~Editor() {
        if (m_process.Running()) m_process.Kill();
    }
    HWND Frame() const { return m_frame; }
    DWORD Pid() const { return m_process.Pid(); }
    robot::Process& Process() { return m_process; }
    HWND Tree() const {
        HWND child = nullptr;
        robot::WaitFor([&] { return (child = robot::ActiveMdiChild(m_frame)) != nullptr; }, 5000);
        return child ? robot::FindDescendant(child, "SysTreeView32") : nullptr;
    }
    bool Command(const std::vector<std::string>& path) { return robot::MenuCommand(m_frame, path); }
    bool WaitTitle(const std::string& title) {
        return robot::WaitFor([&] { return robot::WindowText(m_frame) == title; }, 5000);
    }
    // Ends the program; answers the save question with the given button if one comes.
    bool Exit(int answer = 0) {
        robot::MenuCommand(m_frame, {"File", "Exit"});
        if (answer && !robot::AnswerMessageBox(answer, nullptr, kCaption, Pid())) return false;
        return m_process.Wait(10000) == 0;
    }

  private:
    robot::Process m_process;
    HWND m_frame = nullptr;
};

std::vector<std::string> Paths(HWND tree) {
    return tree ? robot::TreePaths(GetParent(tree), GetDlgCtrlID(tree)) : std::vector<std::string>();
}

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

void AddHookPaths(std::vector<std::string>& paths, const std::string& above, CQuaverEdHook* hook) {
    for (; hook; hook = hook->GetNext()) {
        std::string path = above + "/" + hook->GetDisplayName();
        paths.push_back(path);
        AddHookPaths(paths, path, hook->GetFirstSubHook());
    }
}

// The rows the tree should show for an entity file, as the model has it.
std::vector<std::string> ExpectedPaths(const CEntityFile& file) {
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
    std::unique_ptr<CEntityFile> file =
        source.empty() ? std::make_unique<CEntityFile>() : std::make_unique<CEntityFile>(nullptr, source.c_str());
    edit(*file);
    EXPECT_TRUE(file->SaveAs(nullptr, target.c_str()));
    return testsupport::ReadFileText(target);
}

class QuaverEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        robot::DeleteRegistryKey(HKEY_CURRENT_USER, kProfileKey);
        m_soldier = m_folder.File("soldier.ent");
        testsupport::WriteFileText(m_soldier, testsupport::ReadFileText(Examples() + "/entities/soldier.ent"));
    }
    static std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

    testsupport::TempFolder m_folder;
    std::string m_soldier;
};

}  // namespace

TEST_F(QuaverEditorTest, StartsWithOneEmptyDocumentAndItsBars) {
    Editor app;
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_TRUE(app.WaitTitle("QuaverEditor - Quaver1"));
    ASSERT_EQ(robot::MdiChildren(app.Frame()).size(), 1u);
    EXPECT_TRUE(Paths(app.Tree()).empty());
    HWND status = robot::FindDescendant(app.Frame(), "msctls_statusbar32");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(robot::WaitFor([&] { return robot::WindowText(status) == "Ready"; }, 3000));
    EXPECT_NE(robot::FindDescendant(app.Frame(), "ToolbarWindow32"), nullptr);
    EXPECT_EQ(robot::MenuItemTexts(app.Frame(), {"Entities"}), std::vector<std::string>({"Add Entity"}));
    // Saving a document without entities writes the header alone.
    std::string empty = m_folder.File("empty.ent");
    ASSERT_TRUE(app.Command({"File", "Save As..."}));
    ASSERT_TRUE(robot::AnswerFileDialog(empty, "Save As", app.Pid()));
    EXPECT_TRUE(app.WaitTitle("QuaverEditor - empty.ent"));
    EXPECT_EQ(testsupport::ReadFileText(empty), WrittenAfter("", m_folder.File("expected.ent"), [](CEntityFile&) {}));
    EXPECT_TRUE(app.Exit());
}

TEST_F(QuaverEditorTest, ShowsTheFileOnTheCommandLineAsATree) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    HWND tree = app.Tree();
    CEntityFile model(nullptr, m_soldier.c_str());
    std::vector<std::string> expected = ExpectedPaths(model);
    ASSERT_TRUE(robot::WaitFor([&] { return Paths(tree) == expected; }, 5000));
    // Nine slot rows an entity, those holding an event in bold.
    CEntity* entity = model.GetFirstEntity();
    for (int slot = 0; slot < kEventSlotCount; ++slot) {
        HTREEITEM row = robot::TreeFindIn(tree, {entity->GetClassname(), EventSlotName(slot)});
        ASSERT_NE(row, nullptr) << EventSlotName(slot);
        EXPECT_EQ(robot::TreeItemIsBold(tree, row), entity->GetEvent(slot) != nullptr) << EventSlotName(slot);
    }
    // Nothing is expanded at first.
    EXPECT_FALSE(robot::TreeItemStateOf(tree, robot::TreeFindIn(tree, {entity->GetClassname()}), TVIS_EXPANDED));
    EXPECT_TRUE(app.Exit());
}

TEST_F(QuaverEditorTest, DeletingAnEventsLastHookLeavesAnEmptySlot) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    ExpandAll(tree);
    HTREEITEM touch = robot::TreeFindIn(tree, {"npc_soldier", "Touch"});
    ASSERT_NE(touch, nullptr);
    HTREEITEM hook = TreeView_GetChild(tree, touch);
    ASSERT_NE(hook, nullptr);
    ASSERT_EQ(TreeView_GetNextSibling(tree, hook), nullptr);
    ASSERT_TRUE(robot::TreeRightClick(tree, hook));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Delete Hook", app.Pid()));
    ASSERT_TRUE(robot::WaitFor([&] { return TreeView_GetChild(tree, touch) == nullptr; }, 3000));
    EXPECT_FALSE(robot::TreeItemIsBold(tree, touch));
    // The context menu of an empty slot offers no delete.
    ASSERT_TRUE(robot::TreeRightClick(tree, touch));
    EXPECT_FALSE(robot::ChooseContextMenuItem("Delete Hook", app.Pid(), 2000));
    robot::PressKey(robot::FocusOf(tree), VK_ESCAPE);
    // The saved file is the model's after the same edit.
    ASSERT_TRUE(app.Command({"File", "Save"}));
    std::string expected = WrittenAfter(m_soldier, m_folder.File("expected.ent"), [](CEntityFile& file) {
        CEntity* entity = file.GetFirstEntity();
        CEntityEvent* event = entity->GetTouchEvent();
        CQuaverEdHook* last = event->GetFirstHook();
        ASSERT_TRUE(event->RemoveHook(last, entity));
        delete last;
    });
    EXPECT_TRUE(robot::WaitFor([&] { return testsupport::ReadFileText(m_soldier) == expected; }, 5000));
    EXPECT_TRUE(app.Exit());
}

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
    PostMessageA(app.Frame(), WM_COMMAND, ID_DELETE_ENTITY, 0);
    Sleep(300);
    EXPECT_EQ(Paths(tree), before);
    // Delete Entity on the entity row removes it with its rows.
    ASSERT_TRUE(robot::TreeRightClick(tree, robot::TreeFindIn(tree, {"npc_soldier"})));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Delete Entity", app.Pid()));
    EXPECT_TRUE(robot::WaitFor([&] { return Paths(tree).empty(); }, 3000));
    EXPECT_TRUE(app.Exit(IDNO));
}

TEST_F(QuaverEditorTest, SaveAsWritesTheModelsFileAndTheRecentListSurvivesARestart) {
    std::string copy = m_folder.File("copy.ent");
    {
        Editor app(Quoted(m_soldier));
        ASSERT_NE(app.Frame(), nullptr);
        ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
        ASSERT_TRUE(app.Command({"File", "Save As..."}));
        ASSERT_TRUE(robot::AnswerFileDialog(copy, "Save As", app.Pid()));
        EXPECT_TRUE(app.WaitTitle("QuaverEditor - copy.ent"));
        EXPECT_EQ(testsupport::ReadFileText(copy),
                  WrittenAfter(m_soldier, m_folder.File("expected.ent"), [](CEntityFile&) {}));
        EXPECT_TRUE(app.Exit());
    }
    bool found = false;
    std::string first =
        robot::RegistryString(HKEY_CURRENT_USER, std::string(kProfileKey) + "\\Recent File List", "File1", &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(_stricmp(first.c_str(), copy.c_str()), 0) << first;
    Editor again;
    ASSERT_NE(again.Frame(), nullptr);
    ASSERT_TRUE(again.WaitTitle("QuaverEditor - Quaver1"));
    std::vector<std::string> file = robot::MenuItemTexts(again.Frame(), {"File"});
    std::string recent = "1 " + copy;
    std::string listed;
    for (const std::string& item : file)
        if (_stricmp(item.c_str(), recent.c_str()) == 0) listed = item;
    ASSERT_FALSE(listed.empty()) << "no " << recent;
    ASSERT_TRUE(again.Command({"File", listed}));
    EXPECT_TRUE(again.WaitTitle("QuaverEditor - copy.ent"));
    EXPECT_TRUE(again.Exit());
}

TEST_F(QuaverEditorTest, AFailedSaveSaysSoAndKeepsTheDocumentModified) {
    Editor app(Quoted(m_soldier));
    ASSERT_NE(app.Frame(), nullptr);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    HWND tree = app.Tree();
    ASSERT_TRUE(robot::WaitFor([&] { return !Paths(tree).empty(); }, 5000));
    ASSERT_TRUE(robot::TreeRightClick(tree, robot::TreeFindIn(tree, {"npc_soldier"})));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Delete Entity", app.Pid()));
    ASSERT_TRUE(robot::WaitFor([&] { return Paths(tree).empty(); }, 3000));
    // A folder now stands where the file was: the save cannot replace it.
    ASSERT_TRUE(DeleteFileA(m_soldier.c_str()));
    ASSERT_TRUE(CreateDirectoryA(m_soldier.c_str(), nullptr));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    robot::MessageBoxInfo box;
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &box, kCaption, app.Pid()));
    EXPECT_NE(box.text.find("soldier.ent"), std::string::npos) << box.text;
    // Still modified: closing asks.
    ASSERT_TRUE(app.Command({"File", "Close"}));
    ASSERT_TRUE(robot::AnswerMessageBox(IDNO, &box, kCaption, app.Pid()));
    EXPECT_NE(box.text.find("Save changes"), std::string::npos) << box.text;
    EXPECT_TRUE(app.Exit());
    RemoveDirectoryA(m_soldier.c_str());
}

TEST_F(QuaverEditorTest, AFileReadInPartIsNotSavedOverWithoutAsking) {
    std::string text = testsupport::ReadFileText(m_soldier);
    std::string damaged = text;
    damaged.insert(damaged.find("\"health\""), "    \"no such key\"     \"1\"\n    ");
    testsupport::WriteFileText(m_soldier, damaged);
    CEntityFile model(nullptr, m_soldier.c_str());
    ASSERT_TRUE(model.IsIncomplete());
    int readerMessages = 0;
    Editor app(Quoted(m_soldier), &readerMessages);
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_GT(readerMessages, 0);
    ASSERT_TRUE(app.WaitTitle("QuaverEditor - soldier.ent"));
    robot::MessageBoxInfo box;
    ASSERT_TRUE(app.Command({"File", "Save"}));
    ASSERT_TRUE(robot::AnswerMessageBox(IDNO, &box, kCaption, app.Pid()));
    EXPECT_NE(box.text.find("read only in part"), std::string::npos) << box.text;
    EXPECT_EQ(testsupport::ReadFileText(m_soldier), damaged);
    // Saved elsewhere, the file stays; saving over it after a Yes replaces it.
    ASSERT_TRUE(app.Command({"File", "Save"}));
    ASSERT_TRUE(robot::AnswerMessageBox(IDYES, &box, kCaption, app.Pid()));
    std::string expected = WrittenAfter(m_soldier, m_folder.File("expected.ent"), [](CEntityFile&) {});
    EXPECT_TRUE(robot::WaitFor([&] { return testsupport::ReadFileText(m_soldier) == expected; }, 5000));
    // Asked once: the next save just saves.
    ASSERT_TRUE(app.Command({"File", "Save"}));
    EXPECT_FALSE(robot::AnswerMessageBox(IDNO, nullptr, kCaption, app.Pid(), 1500));
    EXPECT_TRUE(app.Exit());
}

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
    ASSERT_TRUE(robot::WaitFor([&] { return (second = app.Tree()) != first && second; }, 3000));
    EXPECT_TRUE(robot::WaitFor([&] { return Paths(second) == before; }, 3000));
    // Deleting a hook in the new window shows in the first one too.
    ExpandAll(second);
    HTREEITEM use = robot::TreeFindIn(second, {"npc_soldier", "Use"});
    ASSERT_TRUE(robot::TreeRightClick(second, TreeView_GetChild(second, use)));
    ASSERT_TRUE(robot::ChooseContextMenuItem("Delete Hook", app.Pid()));
    ASSERT_TRUE(robot::WaitFor([&] { return Paths(second) != before; }, 3000));
    EXPECT_TRUE(robot::WaitFor([&] { return Paths(first) == Paths(second); }, 3000));
    EXPECT_TRUE(app.Exit(IDNO));
}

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
    Sleep(300);
    EXPECT_EQ(Paths(tree), before);
    // Onto an empty slot: the slot turns bold and holds the hook.
    HTREEITEM blocked = robot::TreeFindIn(tree, {"npc_soldier", "Blocked"});
    ASSERT_TRUE(robot::TreeDrag(tree, firstHook, blocked));
    EXPECT_TRUE(robot::WaitFor([&] { return TreeView_GetChild(tree, blocked) != nullptr; }, 3000));
    EXPECT_TRUE(robot::TreeItemIsBold(tree, blocked));
    ASSERT_TRUE(app.Command({"File", "Save"}));
    std::string expected = WrittenAfter(m_soldier, m_folder.File("expected.ent"), [](CEntityFile& file) {
        CEntity* entity = file.GetFirstEntity();
        CEntityEvent* event = entity->GetDieEvent();
        CQuaverEdHook* hook = event->GetFirstHook();
        ASSERT_TRUE(event->RemoveHook(hook, entity));
        auto* blockedEvent = new CEntityEvent;
        blockedEvent->SetName("Blocked");
        entity->SetEvent(blockedEvent);
        blockedEvent->AddHook(hook);
    });
    EXPECT_TRUE(robot::WaitFor([&] { return testsupport::ReadFileText(m_soldier) == expected; }, 5000));
    EXPECT_TRUE(app.Exit());
}
