// Drives the sample programs of the application layer under wine: the MDI
// program, its splitter frame and dialogs, and the layer inside a DLL.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "RobotApp.h"
#include "afxres.h"
#include "TestFiles.h"
#include "resource.h"
#include "robot.h"
#include "robot_tree.h"

namespace {

const char kProfileKey[] = "Software\\Suite Samples\\AfxSample";

std::string Program(const char* name) {
    return testsupport::ProgramFolder() + name;
}

// The sample program, started for one test with a profile of its own.
class SampleProgram {
  public:
    explicit SampleProgram(const std::string& args = "") {
        m_started = m_process.Start(Program("AfxSample.exe"), args);
        if (m_started) m_frame = robot::FindTopWindowPrefix("AfxSample", m_process.Pid());
    }
    ~SampleProgram() {
        if (m_process.Running()) m_process.Kill();
    }
    HWND Frame() const { return m_frame; }
    DWORD Pid() const { return m_process.Pid(); }
    robot::Process& Process() { return m_process; }
    // The tree of the active document window.
    HWND Tree() const {
        HWND child = nullptr;
        robot::WaitFor([&] { return (child = robot::ActiveMdiChild(m_frame)) != nullptr; }, 5000);
        return child ? robot::FindDescendant(child, "SysTreeView32") : nullptr;
    }
    bool Command(const std::vector<std::string>& path) { return robot::MenuCommand(m_frame, path); }
    bool WaitTitle(const std::string& title) {
        return robot::WaitFor([&] { return robot::WindowText(m_frame) == title; }, 5000);
    }
    // Adds items and waits until the tree shows them.
    bool AddItems(int count) {
        for (int i = 0; i < count; ++i)
            if (!Command({"Sample", "Add Item"})) return false;
        HWND tree = Tree();
        return robot::WaitFor([&] { return robot::TreeCount(GetParent(tree), GetDlgCtrlID(tree)) >= count; }, 5000);
    }
    // Ends the program through File, Exit; false when it does not end.
    bool Exit() {
        robot::MenuCommand(m_frame, {"File", "Exit"});
        return m_process.Wait(10000) == 0;
    }

  private:
    robot::Process m_process;
    bool m_started = false;
    HWND m_frame = nullptr;
};

int TreeItems(HWND tree) {
    return tree ? robot::TreeCount(GetParent(tree), GetDlgCtrlID(tree)) : -1;
}

class AfxSampleTest : public ::testing::Test {
  protected:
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
    EXPECT_EQ(TreeItems(app.Tree()), 0);
    HWND toolbar = robot::FindDescendant(app.Frame(), "ToolbarWindow32");
    HWND status = robot::FindDescendant(app.Frame(), "msctls_statusbar32");
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(IsWindowVisible(toolbar));
    EXPECT_TRUE(robot::WaitFor([&] { return robot::WindowText(status) == "Ready"; }, 3000));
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
        ASSERT_TRUE(state.found) << c.path.back();
        EXPECT_EQ(state.enabled, c.enabled) << c.path.back();
    }
    EXPECT_TRUE(robot::MenuItem(app.Frame(), {"View", "Toolbar"}).checked);
    // The toolbar's buttons follow the same states at idle time.
    HWND toolbar = robot::FindDescendant(app.Frame(), "ToolbarWindow32");
    EXPECT_TRUE(robot::WaitFor([&] { return !SendMessageA(toolbar, TB_ISBUTTONENABLED, ID_EDIT_CUT, 0); }, 3000));
    EXPECT_TRUE(SendMessageA(toolbar, TB_ISBUTTONENABLED, ID_FILE_SAVE, 0));
    // A disabled command chosen anyway does nothing.
    EXPECT_FALSE(robot::MenuCommand(app.Frame(), {"Edit", "Cut"}));
    EXPECT_TRUE(app.Exit());
}

TEST_F(AfxSampleTest, ViewMenuHidesAndShowsTheBars) {
    SampleProgram app;
    ASSERT_NE(app.Frame(), nullptr);
    HWND status = robot::FindDescendant(app.Frame(), "msctls_statusbar32");
    ASSERT_TRUE(app.Command({"View", "Status Bar"}));
    EXPECT_TRUE(robot::WaitFor([&] { return !IsWindowVisible(status); }, 3000));
    EXPECT_FALSE(robot::MenuItem(app.Frame(), {"View", "Status Bar"}).checked);
    ASSERT_TRUE(app.Command({"View", "Status Bar"}));
    EXPECT_TRUE(robot::WaitFor([&] { return IsWindowVisible(status) != FALSE; }, 3000));
    EXPECT_TRUE(app.Exit());
}
