// Tolva's windows in radiant.exe, driven by the UI robot.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Robot.h"
#include "RobotApp.h"
#include "RobotTree.h"
#include "TestFiles.h"
#include "radiant/resource.h"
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

std::vector<std::string> Roots(HWND tree) {
    std::vector<std::string> roots;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item))
        roots.push_back(robot::TreeItemText(tree, item));
    return roots;
}

TEST_F(PluginGuiTest, TheTreeEditsAShadersTextAndSavesTheScript) {
    namespace fs = std::filesystem;
    const fs::path game = fs::path(m_folder.Path()) / "game";
    fs::create_directories(game / "scripts");
    ASSERT_TRUE(testsupport::WriteFileText((game / "scripts" / "own.shader").string(),
                                           "textures/own/a\n{\n\t{\n\t\tmap $lightmap\n\t}\n}\n"
                                           "textures/own/b\n{\n}\n"));
    ASSERT_TRUE(Start("--game \"" + game.string() + "\" --select own/a --dispatch Go..."));
    HWND frame = robot::FindTopWindow("scripts\\own.shader", "", m_host.Pid(), 30000);
    ASSERT_NE(frame, nullptr) << Log();
    HWND tree = robot::FindDescendant(frame, "SysTreeView32", IDC_SHADER_TREE);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(robot::WaitFor([&] { return Roots(tree).size() == 2; }));
    EXPECT_EQ(Roots(tree), (std::vector<std::string>{"textures/own/a", "textures/own/b"}));
    EXPECT_TRUE(robot::TreeItemIsBold(tree, TreeView_GetRoot(tree)));

    // A text that does not parse comes back with the error; so does a rename
    // onto the other shader.
    struct Refused {
        std::string text;
        std::string message;
    };
    const Refused refused[] = {
        {"textures/own/a\r\n{\r\n\t{\r\n\t\tmap $lightmap\r\n}\r\n", "Parsing error at Line "},
        {"textures/own/b\r\n{\r\n}\r\n", "The script already has a shader named textures/own/b."},
    };
    ASSERT_TRUE(robot::PressKey(tree, 'E'));
    for (const Refused& r : refused) {
        HWND editor = robot::FindTopWindow("Shader Editor", "#32770", m_host.Pid());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(robot::SetText(editor, IDC_SHADER_TEXT, r.text));
        ASSERT_TRUE(robot::Click(editor, IDOK));
        robot::MessageBoxInfo info;
        ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &info, "Tolva", m_host.Pid()));
        EXPECT_EQ(info.text.substr(0, r.message.size()), r.message);
        HWND again = robot::FindTopWindow("Shader Editor", "#32770", m_host.Pid());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(robot::GetText(again, IDC_SHADER_TEXT), r.text);
    }
    HWND editor = robot::FindTopWindow("Shader Editor", "#32770", m_host.Pid());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(robot::SetText(editor, IDC_SHADER_TEXT, "textures/own/c\r\n{\r\n\tcull none\r\n}\r\n"));
    ASSERT_TRUE(robot::Click(editor, IDOK));
    EXPECT_TRUE(robot::WaitGone(editor));
    // The preview's shader went with the old name.
    robot::MessageBoxInfo notFound;
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &notFound, "Tolva", m_host.Pid()));
    EXPECT_EQ(notFound.text, "Shader not found");
    ASSERT_TRUE(robot::WaitFor([&] {
        return Roots(tree) == std::vector<std::string>{"textures/own/b", "textures/own/c"};
    })) << Roots(tree).size();

    // S saves the whole script where the save dialog says.
    const std::string saved = m_folder.File("saved.shader");
    ASSERT_TRUE(robot::PressKey(tree, 'S'));
    ASSERT_TRUE(robot::AnswerFileDialog(saved, "", m_host.Pid()));
    ASSERT_TRUE(robot::WaitFor([&] { return fs::exists(saved); }));
    const std::string text = testsupport::ReadFileText(saved);
    EXPECT_NE(text.find("textures/own/b\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("textures/own/c\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("textures/own/a"), std::string::npos) << text;

    // A save does not clear the modified flag: closing asks.
    ASSERT_TRUE(robot::Close(frame));
    robot::MessageBoxInfo info;
    ASSERT_TRUE(robot::AnswerMessageBox(IDNO, &info, "Tolva", m_host.Pid()));
    EXPECT_EQ(info.text, "Save Shader before exiting ?");
    EXPECT_TRUE(robot::WaitGone(frame));
    Quit();
}

TEST_F(PluginGuiTest, AHostSelectionWaitsForTheShaderEditorToClose) {
    ASSERT_TRUE(Start("--select demo/red --dispatch Go..."));
    HWND frame = robot::FindTopWindow("scripts\\demo.shader", "", m_host.Pid(), 30000);
    ASSERT_NE(frame, nullptr) << Log();
    HWND tree = robot::FindDescendant(frame, "SysTreeView32", IDC_SHADER_TREE);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(robot::WaitFor([&] { return !Roots(tree).empty(); }));
    ASSERT_TRUE(robot::PressKey(tree, 'E'));
    HWND editor = robot::FindTopWindow("Shader Editor", "#32770", m_host.Pid());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(robot::GetText(editor, IDC_SHADER_TEXT).rfind("textures/demo/red\r\n", 0), 0u);
    // The host selects a texture without a script while the dialog is open.
    ASSERT_TRUE(robot::SelectListItem(Main(), IDC_TEXTURES, "tolva/tolva_white"));
    ASSERT_TRUE(robot::WaitFor([&] { return Log().find("selected tolva/tolva_white") != std::string::npos; }));
    Sleep(300);
    EXPECT_EQ(robot::WindowText(frame), "scripts\\demo.shader");
    EXPECT_EQ(Roots(tree).size(), 6u);
    ASSERT_TRUE(robot::Click(editor, IDCANCEL));
    EXPECT_TRUE(robot::WaitGone(editor));
    EXPECT_TRUE(robot::WaitFor([&] { return robot::WindowText(frame) == "Not a Shader"; })) << Log();
    EXPECT_TRUE(robot::WaitFor([&] { return Roots(tree).empty(); }));
    Quit();
}

}  // namespace
