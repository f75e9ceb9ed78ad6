// Tolva's windows in radiant.exe, driven by the UI robot.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Robot.h"
#include "TestFiles.h"
#include "resource.h"

namespace {

std::vector<std::string> ChildTexts(HWND parent) {
    std::vector<std::string> texts;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM out) -> BOOL {
            reinterpret_cast<std::vector<std::string>*>(out)->push_back(robot::WindowText(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

class PluginGuiTest : public ::testing::Test {
  protected:
    bool Start(const std::string& args) {
        m_log = m_folder.File("radiant.log");
        return m_host.Start(testsupport::ProgramFolder() + "radiant.exe", args + " --log \"" + m_log + "\"",
                            testsupport::ProgramFolder());
    }
    HWND Main() { return robot::FindTopWindow("Q3Radiant", "RadiantMain", m_host.Pid()); }
    void Quit() {
        HWND main = Main();
        ASSERT_NE(main, nullptr);
        robot::Close(main);
        EXPECT_EQ(m_host.Wait(30000), 0);
    }
    std::string Log() { return testsupport::ReadFileText(m_log); }

    testsupport::TempFolder m_folder{"tolva_gui"};
    robot::Process m_host;
    std::string m_log;
};

TEST_F(PluginGuiTest, AboutShowsTheVersionAndTheLink) {
    ASSERT_TRUE(Start("--dispatch About..."));
    HWND about = robot::FindTopWindow("About Tolva ...", "#32770", m_host.Pid(), 30000);
    ASSERT_NE(about, nullptr) << Log();
    std::vector<std::string> texts = ChildTexts(about);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Ver. O.3"), texts.end());
    EXPECT_EQ(robot::ClassOf(robot::Control(about, IDC_HYPERLINK)), "Static");
    EXPECT_EQ(robot::GetText(about, IDC_HYPERLINK).rfind("http", 0), 0u);
    ASSERT_TRUE(robot::Click(about, IDOK));
    EXPECT_TRUE(robot::WaitGone(about));
    EXPECT_NE(Log().find("Command \"About...\"\n"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Starting Plugin"), std::string::npos) << Log();
    Quit();
}

TEST_F(PluginGuiTest, FramesCloseOneByOneAndTheHostKeepsRunning) {
    ASSERT_TRUE(Start("--select demo/red --dispatch Go... --dispatch Go..."));
    ASSERT_TRUE(robot::WaitFor(
        [&] {
            int frames = 0;
            for (HWND wnd : robot::TopWindows(m_host.Pid()))
                if (robot::WindowText(wnd) == "scripts\\demo.shader" && IsWindowVisible(wnd)) ++frames;
            return frames == 2;
        },
        30000))
        << Log();
    HWND first = robot::FindTopWindow("scripts\\demo.shader", "", m_host.Pid());
    ASSERT_NE(first, nullptr);
    robot::Close(first);
    EXPECT_TRUE(robot::WaitGone(first));
    EXPECT_TRUE(m_host.Running());
    HWND second = robot::FindTopWindow("scripts\\demo.shader", "", m_host.Pid());
    ASSERT_NE(second, nullptr);
    robot::Close(second);
    EXPECT_TRUE(robot::WaitGone(second));
    // The plug-in still answers its menu after every frame went.
    Quit();
}

}  // namespace
