// Tolva's windows in radiant.exe, driven by the UI robot.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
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

// EnumChildWindows also visits children of children, so the texts of nested controls are included.
// It takes a plain function pointer, so the lambda can capture nothing and gets the vector through
// the LPARAM.
std::vector<std::string> ChildTexts(HWND parent) {
    std::vector<std::string> texts;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM out) -> BOOL {
            reinterpret_cast<std::vector<std::string>*>(out)->push_back(robot::WindowText(child));
            // FALSE would end the enumeration after the first child.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// Runs radiant.exe as a separate process and judges it by its windows and its log. Each test calls
// Start itself, because the arguments differ, and ends with Quit.
class PluginGuiTest : public ::testing::Test {
  protected:
    bool Start(const std::string& args) {
        m_log = m_folder.File("radiant.log");
        // The log path is quoted because a temporary folder's path may contain spaces.
        return m_host.Start(testsupport::ProgramFolder() + "radiant.exe", args + " --log \"" + m_log + "\"",
                            testsupport::ProgramFolder());
    }
    HWND Main() { return robot::FindTopWindow("Q3Radiant", "RadiantMain", m_host.Pid()); }
    void Quit() {
        HWND main = Main();
        // A failed ASSERT returns from Quit only, not from the test that called it; the test is
        // still marked as failed.
        ASSERT_NE(main, nullptr);
        robot::Close(main);
        // Waiting for exit code 0 also catches a host that hangs or crashes while it shuts down.
        EXPECT_EQ(m_host.Wait(30000), 0);
    }
    // Read afresh on each call, as the host goes on writing while the test runs.
    std::string Log() { return testsupport::ReadFileText(m_log); }

    // Declared before the process and the log path, so it is destroyed after them.
    testsupport::TempFolder m_folder{"tolva_gui"};
    robot::Process m_host;
    std::string m_log;
};

TEST_F(PluginGuiTest, AboutShowsTheVersionAndTheLink) {
    ASSERT_TRUE(Start("--dispatch About..."));
    // The longer limit covers the start of the host as well as the opening of the dialog.
    HWND about = robot::FindTopWindow("About Tolva ...", "#32770", m_host.Pid(), 30000);
    ASSERT_NE(about, nullptr) << Log();
    std::vector<std::string> texts = ChildTexts(about);
    // The version is spelled with the letter O, not a zero, and the comparison is exact.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Ver. O.3"), texts.end());
    EXPECT_EQ(robot::ClassOf(robot::Control(about, IDC_HYPERLINK)), "Static");
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // text begins with "http".
    EXPECT_EQ(robot::GetText(about, IDC_HYPERLINK).rfind("http", 0), 0u);
    ASSERT_TRUE(robot::Click(about, IDOK));
    EXPECT_TRUE(robot::WaitGone(about));
    // The bridge sends the host CR LF, but the log as read here has plain line feeds.
    EXPECT_NE(Log().find("Command \"About...\"\n"), std::string::npos) << Log();
    // Only the "Go..." command prints this, so its absence shows that no frame was started.
    EXPECT_EQ(Log().find("Starting Plugin"), std::string::npos) << Log();
    Quit();
}

TEST_F(PluginGuiTest, TheAboutBoxIsBlackAndItsLinkHoldsTheMouseWhileOverIt) {
    ASSERT_TRUE(Start("--dispatch About..."));
    HWND about = robot::FindTopWindow("About Tolva ...", "#32770", m_host.Pid(), 30000);
    ASSERT_NE(about, nullptr) << Log();
    HWND link = robot::Control(about, IDC_HYPERLINK);
    ASSERT_NE(link, nullptr);
    // A spot of the dialog's background beside the OK button.
    RECT ok{};
    GetWindowRect(robot::Control(about, IDOK), &ok);
    // Six pixels left of the button and two above its bottom edge, in screen coordinates until
    // ScreenToClient turns them into the dialog's own.
    POINT spot{ok.left - 6, ok.bottom - 2};
    ScreenToClient(about, &spot);
    ASSERT_TRUE(robot::WaitFor([&] {
        // Above other programs' windows on a shared display.
        SetWindowPos(about, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Sleep(50);
        // A rectangle one pixel wide and high. An empty result counts as not painted yet and is
        // tried again.
        std::vector<COLORREF> pixel = robot::ReadPixels(about, RECT{spot.x, spot.y, spot.x + 1, spot.y + 1});
        return !pixel.empty() && pixel[0] == RGB(0, 0, 0);
    }));

    // GetCapture knows only the calling thread's windows, so the capture is read from the state of
    // the thread that owns the link.
    auto capture = [&] {
        GUITHREADINFO info{};
        // GetGUIThreadInfo fails unless the size is filled in first.
        info.cbSize = sizeof info;
        // A failed query gives null too, the same answer as when no window holds the capture.
        return GetGUIThreadInfo(GetWindowThreadProcessId(link, nullptr), &info) ? info.hwndCapture : nullptr;
    };
    RECT client{};
    GetClientRect(link, &client);
    // Over the link: posted again while waiting, as the real mouse may move.
    EXPECT_TRUE(robot::WaitFor([&] {
        PostMessageA(link, WM_MOUSEMOVE, 0, MAKELPARAM(client.right / 2, client.bottom / 2));
        Sleep(50);
        return capture() == link;
    }));
    // Outside the link the capture goes (a further move would take it again).
    PostMessageA(link, WM_MOUSEMOVE, 0, MAKELPARAM(client.right + 5, client.bottom + 5));
    // Waits for the posted message to be handled, since PostMessage returns before that.
    EXPECT_TRUE(robot::WaitFor([&] { return capture() == nullptr; }));
    ASSERT_TRUE(robot::Click(about, IDOK));
    EXPECT_TRUE(robot::WaitGone(about));
    Quit();
}

TEST_F(PluginGuiTest, AnotherTextureOfTheSameScriptMovesTheBoldItem) {
    ASSERT_TRUE(Start("--select demo/red --dispatch Go..."));
    HWND frame = robot::FindTopWindow("scripts\\demo.shader", "", m_host.Pid(), 30000);
    ASSERT_NE(frame, nullptr) << Log();
    HWND tree = robot::FindDescendant(frame, "SysTreeView32", IDC_SHADER_TREE);
    ASSERT_NE(tree, nullptr);
    // Collects every bold top-level item. Comparing the whole list shows in one check that the new
    // item became bold and that the old one no longer is.
    auto bold = [&] {
        std::vector<std::string> names;
        for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item))
            if (robot::TreeItemIsBold(tree, item)) names.push_back(robot::TreeItemText(tree, item));
        return names;
    };
    ASSERT_TRUE(robot::WaitFor([&] { return bold() == std::vector<std::string>{"textures/demo/red"}; }));
    ASSERT_TRUE(robot::SelectListItem(Main(), IDC_TEXTURES, "demo/bricks"));
    EXPECT_TRUE(robot::WaitFor([&] { return bold() == std::vector<std::string>{"textures/demo/bricks"}; }));
    // The same file: it was loaded once.
    const std::string log = Log();
    // Needed before the next check: with no "Loaded" in the log, find and rfind would both give
    // npos and compare equal.
    EXPECT_NE(log.find("Loaded"), std::string::npos) << log;
    // The first and the last match are at the same place, so the word occurs once.
    EXPECT_EQ(log.find("Loaded"), log.rfind("Loaded")) << log;
    Quit();
}

TEST_F(PluginGuiTest, FramesCloseOneByOneAndTheHostKeepsRunning) {
    ASSERT_TRUE(Start("--select demo/red --dispatch Go... --dispatch Go..."));
    ASSERT_TRUE(robot::WaitFor(
        [&] {
            int frames = 0;
            for (HWND wnd : robot::TopWindows(m_host.Pid()))
                if (robot::WindowText(wnd) == "scripts\\demo.shader" && IsWindowVisible(wnd)) ++frames;
            // Both frames show the same script and so have the same title; only the count tells
            // that the second has opened.
            return frames == 2;
        },
        30000))
        << Log();
    HWND first = robot::FindTopWindow("scripts\\demo.shader", "", m_host.Pid());
    ASSERT_NE(first, nullptr);
    robot::Close(first);
    // The first frame must be gone before the next search, which goes by title and could find it
    // again.
    EXPECT_TRUE(robot::WaitGone(first));
    EXPECT_TRUE(m_host.Running());
    HWND second = robot::FindTopWindow("scripts\\demo.shader", "", m_host.Pid());
    ASSERT_NE(second, nullptr);
    robot::Close(second);
    EXPECT_TRUE(robot::WaitGone(second));
    // The plug-in still answers its menu after every frame went.
    Quit();
}

// The top-level items in display order, one for each shader the frame's model holds.
std::vector<std::string> Roots(HWND tree) {
    std::vector<std::string> roots;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item))
        roots.push_back(robot::TreeItemText(tree, item));
    return roots;
}

// A game folder of the test's own with one script file.
std::string OwnGame(const testsupport::TempFolder& folder, const std::string& script) {
    namespace fs = std::filesystem;
    const fs::path game = fs::path(folder.Path()) / "game";
    fs::create_directories(game / "scripts");
    testsupport::WriteFileText((game / "scripts" / "own.shader").string(), script);
    return game.string();
}

// Gives all windows with exactly this title, for tests in which two frames share one.
std::vector<HWND> FramesTitled(DWORD pid, const std::string& title) {
    std::vector<HWND> frames;
    for (HWND wnd : robot::TopWindows(pid))
        if (robot::WindowText(wnd) == title) frames.push_back(wnd);
    return frames;
}

// The preview pane of a frame: the splitter (the frame's first pane id) and
// its second column.
HWND PreviewPane(HWND frame) {
    // MFC's AFX_IDW_PANE_FIRST. A splitter numbers its panes from there as row * 16 + column, so
    // row 0, column 1 has the id 0xE901.
    const int firstPane = 0xE900;
    HWND splitter = GetDlgItem(frame, firstPane);
    return splitter ? GetDlgItem(splitter, firstPane + 1) : nullptr;
}

// The centre colour the host last read back from a pane, from its log.
COLORREF PaneCentre(const std::string& log, HWND pane) {
    char tag[64];
    // The line feed closes the tag, so that a handle cannot match the beginning of a longer one:
    // "pane 1a2" is not found in "pane 1a2b".
    std::snprintf(tag, sizeof tag, " pane %lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pane)));
    // Searching from the end finds the newest report for this pane, and the second search goes
    // back from there to the colour that precedes the tag.
    const size_t end = log.rfind(tag);
    const size_t at = end == std::string::npos ? end : log.rfind(" centre ", end);
    int r = 0, g = 0, b = 0;
    // CLR_INVALID is 0xFFFFFFFF, which no RGB value equals, so a pane without a report matches no
    // expected colour and the waiting goes on.
    if (at == std::string::npos || std::sscanf(log.c_str() + at, " centre %d %d %d", &r, &g, &b) != 3)
        return CLR_INVALID;
    return RGB(r, g, b);
}

// The host's mirror of a pane: a popup of its own over the pane's client area.
bool MirroredOnTop(DWORD pid, HWND pane) {
    RECT client{};
    GetClientRect(pane, &client);
    // Converts both corners to screen coordinates in one call, as a RECT has the layout of two
    // POINTs. GetWindowRect below answers in screen coordinates too.
    MapWindowPoints(pane, nullptr, reinterpret_cast<POINT*>(&client), 2);
    for (HWND wnd : robot::TopWindows(pid)) {
        RECT r{};
        // The position and size must agree exactly; a mirror left at an old place does not count.
        if (robot::ClassOf(wnd) == "RadiantMirror" && GetWindowRect(wnd, &r) && EqualRect(&r, &client)) return true;
    }
    return false;
}

TEST_F(PluginGuiTest, TwoFramesShowTheirOwnPreviewsMirroredForTheScreen) {
    // The second frame comes from the Plugins menu; the current frame follows
    // the next selection, the other keeps its texture. The host mirrors the
    // panes so that a capture of the screen shows them.
    ASSERT_TRUE(Start("--mirror --select demo/red --dispatch Go..."));
    ASSERT_TRUE(robot::WaitFor([&] { return FramesTitled(m_host.Pid(), "scripts\\demo.shader").size() == 1; }, 30000))
        << Log();
    HWND first = FramesTitled(m_host.Pid(), "scripts\\demo.shader")[0];
    ASSERT_TRUE(robot::MenuCommand(Main(), {"Plugins", "Tolva", "Go..."}));
    HWND second = nullptr;
    ASSERT_TRUE(robot::WaitFor([&] {
        // The titles are equal, so the new frame is told apart by its handle.
        for (HWND wnd : FramesTitled(m_host.Pid(), "scripts\\demo.shader"))
            if (wnd != first) second = wnd;
        return second != nullptr;
    }));
    HWND firstPane = PreviewPane(first), secondPane = PreviewPane(second);
    ASSERT_NE(firstPane, nullptr);
    ASSERT_NE(secondPane, nullptr);
    // Both panes have to report red first, or the change to green could not be pinned to one of
    // them.
    ASSERT_TRUE(robot::WaitFor([&] {
        return PaneCentre(Log(), firstPane) == RGB(255, 0, 0) && PaneCentre(Log(), secondPane) == RGB(255, 0, 0);
    })) << Log();
    ASSERT_TRUE(robot::SelectListItem(Main(), IDC_TEXTURES, "demo/green"));
    HWND red = nullptr, green = nullptr;
    ASSERT_TRUE(robot::WaitFor([&] {
        // One copy of the log serves both panes, so the two colours belong to the same moment.
        const std::string log = Log();
        const COLORREF a = PaneCentre(log, firstPane), b = PaneCentre(log, secondPane);
        // Which frame is the current one is not assumed: either pane may turn green, as long as
        // the other stays red.
        if (a == RGB(255, 0, 0) && b == RGB(0, 255, 0)) red = firstPane, green = secondPane;
        if (a == RGB(0, 255, 0) && b == RGB(255, 0, 0)) red = secondPane, green = firstPane;
        return red != nullptr;
    })) << Log();
    EXPECT_TRUE(robot::WaitFor([&] { return MirroredOnTop(m_host.Pid(), red) && MirroredOnTop(m_host.Pid(), green); }));

    // A frame minimised (its pane sized to nothing) and restored draws on.
    HWND redFrame = GetAncestor(red, GA_ROOT);
    ShowWindow(redFrame, SW_MINIMIZE);
    // The restore is sent only after the frame has really been minimised, so that both steps take
    // place.
    ASSERT_TRUE(robot::WaitFor([&] { return IsIconic(redFrame) != FALSE; }));
    ShowWindow(redFrame, SW_RESTORE);
    ASSERT_TRUE(robot::WaitFor([&] { return IsIconic(redFrame) == FALSE; }));
    // Only what the log gains after this point is searched, so a red report from before the
    // minimising cannot satisfy the check.
    const size_t restored = Log().size();
    EXPECT_TRUE(robot::WaitFor([&] { return PaneCentre(Log().substr(restored), red) == RGB(255, 0, 0); })) << Log();
    EXPECT_TRUE(m_host.Running());
    Quit();
}

TEST_F(PluginGuiTest, APartlyReadScriptIsSavedOnlyWhenTheUserAgrees) {
    // The second shader lacks its closing braces, so parsing fails inside it and the tree holds
    // only textures/own/a.
    const std::string game = OwnGame(m_folder, "textures/own/a\n{\n}\ntextures/own/b\n{\n\t{\n\t\tmap $lightmap\n");
    const std::string before = testsupport::ReadFileText(game + "\\scripts\\own.shader");
    ASSERT_TRUE(Start("--game \"" + game + "\" --select own/a --dispatch Go..."));
    robot::MessageBoxInfo error;
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &error, "Tolva", m_host.Pid(), 30000)) << Log();
    // Only the beginning is compared; the script's path and the line follow it.
    EXPECT_EQ(error.text.rfind("Parsing Error in\n", 0), 0u) << error.text;
    HWND frame = robot::FindTopWindow("scripts\\own.shader", "", m_host.Pid());
    ASSERT_NE(frame, nullptr);
    HWND tree = robot::FindDescendant(frame, "SysTreeView32", IDC_SHADER_TREE);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(robot::WaitFor([&] { return Roots(tree) == std::vector<std::string>{"textures/own/a"}; }));

    // No: nothing is saved and no save dialog opens. Yes: the dialog opens.
    ASSERT_TRUE(robot::PressKey(tree, 'S'));
    robot::MessageBoxInfo warning;
    ASSERT_TRUE(robot::AnswerMessageBox(IDNO, &warning, "Tolva", m_host.Pid()));
    EXPECT_NE(warning.text.find("parsing error"), std::string::npos) << warning.text;
    // Here success means that no dialog turns up, so the short limit keeps down the time spent
    // waiting for one.
    EXPECT_FALSE(robot::CancelFileDialog("", m_host.Pid(), 1500));
    // A goes through the same warning as S.
    ASSERT_TRUE(robot::PressKey(tree, 'A'));
    ASSERT_TRUE(robot::AnswerMessageBox(IDYES, nullptr, "Tolva", m_host.Pid()));
    EXPECT_TRUE(robot::CancelFileDialog("", m_host.Pid()));
    // Neither the refused save nor the cancelled one may have touched the script.
    EXPECT_EQ(testsupport::ReadFileText(game + "\\scripts\\own.shader"), before);
    Quit();
}

TEST_F(PluginGuiTest, AFailedOrCancelledSaveKeepsTheFrameAndTheFile) {
    const std::string game = OwnGame(m_folder, "textures/own/a\n{\n\tcull none\n}\n");
    const std::string locked = m_folder.File("locked.shader");
    ASSERT_TRUE(testsupport::WriteFileText(locked, "old\n"));
    // The read-only attribute is what makes the later save fail.
    ASSERT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(Start("--game \"" + game + "\" --select own/a --dispatch Go..."));
    HWND frame = robot::FindTopWindow("scripts\\own.shader", "", m_host.Pid(), 30000);
    ASSERT_NE(frame, nullptr) << Log();
    HWND tree = robot::FindDescendant(frame, "SysTreeView32", IDC_SHADER_TREE);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(robot::WaitFor([&] { return Roots(tree).size() == 1; }));
    // An edit taken as it is still marks the script modified.
    ASSERT_TRUE(robot::PressKey(tree, 'E'));
    HWND editor = robot::FindTopWindow("Shader Editor", "#32770", m_host.Pid());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(robot::Click(editor, IDOK));
    ASSERT_TRUE(robot::WaitGone(editor));

    // Yes, then a target that cannot be written: the error, the old file, the frame open.
    ASSERT_TRUE(robot::Close(frame));
    robot::MessageBoxInfo question;
    ASSERT_TRUE(robot::AnswerMessageBox(IDYES, &question, "Tolva", m_host.Pid()));
    EXPECT_EQ(question.text, "Save Shader before exiting ?");
    // The dialog stays while it asks whether to replace the file.
    robot::AnswerFileDialog(locked, "", m_host.Pid(), 2000);
    robot::MessageBoxInfo info;
    // Two kinds of box can appear here, the file dialog's question and the plug-in's error. Each
    // is answered as it comes, whatever its caption, until the one titled "Tolva" has been seen.
    ASSERT_TRUE(robot::WaitFor([&] {
        robot::MessageBoxInfo any;
        // The short limit makes each try give up quickly, so that WaitFor can repeat it.
        if (!robot::AnswerMessageBox(IDYES, &any, "", m_host.Pid(), 500)) return false;
        if (any.caption != "Tolva") return false;  // the dialog's question whether to replace the file
        info = any;
        return true;
    })) << Log();
    EXPECT_EQ(info.text, "Error saving shader.");
    EXPECT_EQ(testsupport::ReadFileText(locked), "old\n");
    // The box shows only a general message; the reason is in the log.
    EXPECT_NE(Log().find("it is write-protected"), std::string::npos) << Log();
    EXPECT_TRUE(IsWindowVisible(frame));

    // Yes, then cancel: the frame stays. No: it closes.
    ASSERT_TRUE(robot::Close(frame));
    ASSERT_TRUE(robot::AnswerMessageBox(IDYES, nullptr, "Tolva", m_host.Pid()));
    ASSERT_TRUE(robot::CancelFileDialog("", m_host.Pid()));
    // Gives a frame that was closing after all the time to disappear before the check that it is
    // still there.
    Sleep(300);
    EXPECT_TRUE(IsWindowVisible(frame));
    ASSERT_TRUE(robot::Close(frame));
    ASSERT_TRUE(robot::AnswerMessageBox(IDNO, nullptr, "Tolva", m_host.Pid()));
    EXPECT_TRUE(robot::WaitGone(frame));
    // Windows does not delete a read-only file, so the attribute is taken off before the temporary
    // folder goes.
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    Quit();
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
    // The selected texture is own/a, the first item, so the root is the bold one.
    EXPECT_TRUE(robot::TreeItemIsBold(tree, TreeView_GetRoot(tree)));

    // A text that does not parse comes back with the error; so does a rename
    // onto the other shader.
    struct Refused {
        std::string text;
        std::string message;
    };
    // The first text opens two braces and closes one. The second is well formed, but the shader
    // being edited is own/a, and own/b belongs to the other one.
    const Refused refused[] = {
        {"textures/own/a\r\n{\r\n\t{\r\n\t\tmap $lightmap\r\n}\r\n", "Parsing error at Line "},
        {"textures/own/b\r\n{\r\n}\r\n", "The script already has a shader named textures/own/b."},
    };
    // Pressed once for the whole sequence: after each refusal the editor comes back by itself, and
    // the loop looks for it again.
    ASSERT_TRUE(robot::PressKey(tree, 'E'));
    for (const Refused& r : refused) {
        HWND editor = robot::FindTopWindow("Shader Editor", "#32770", m_host.Pid());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(robot::SetText(editor, IDC_SHADER_TEXT, r.text));
        ASSERT_TRUE(robot::Click(editor, IDOK));
        robot::MessageBoxInfo info;
        ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &info, "Tolva", m_host.Pid()));
        // The parse message goes on after this prefix, so only the expected part is compared.
        EXPECT_EQ(info.text.substr(0, r.message.size()), r.message);
        HWND again = robot::FindTopWindow("Shader Editor", "#32770", m_host.Pid());
        ASSERT_NE(again, nullptr);
        // The editor must return with the refused text as typed, not with the stored shader, or
        // the user's work would be lost.
        EXPECT_EQ(robot::GetText(again, IDC_SHADER_TEXT), r.text);
    }
    HWND editor = robot::FindTopWindow("Shader Editor", "#32770", m_host.Pid());
    ASSERT_NE(editor, nullptr);
    // A valid text under a free name, so the edit is accepted and own/a becomes own/c.
    ASSERT_TRUE(robot::SetText(editor, IDC_SHADER_TEXT, "textures/own/c\r\n{\r\n\tcull none\r\n}\r\n"));
    ASSERT_TRUE(robot::Click(editor, IDOK));
    EXPECT_TRUE(robot::WaitGone(editor));
    // The preview's shader went with the old name.
    robot::MessageBoxInfo notFound;
    // This box has to be answered before the test goes on to the tree.
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &notFound, "Tolva", m_host.Pid()));
    EXPECT_EQ(notFound.text, "Shader not found");
    ASSERT_TRUE(robot::WaitFor([&] {
        // The renamed shader is listed after own/b, although own/a stood before it.
        return Roots(tree) == std::vector<std::string>{"textures/own/b", "textures/own/c"};
    })) << Roots(tree).size();

    // S saves the whole script where the save dialog says.
    const std::string saved = m_folder.File("saved.shader");
    ASSERT_TRUE(robot::PressKey(tree, 'S'));
    ASSERT_TRUE(robot::AnswerFileDialog(saved, "", m_host.Pid()));
    ASSERT_TRUE(robot::WaitFor([&] { return fs::exists(saved); }));
    const std::string text = testsupport::ReadFileText(saved);
    // The saved file has CR LF line ends, and the text is read back with them.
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

// While the editor is open the frame must not swap the model under it, so a selection made
// meanwhile takes effect only once the dialog has closed.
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
    // The editor opens on the selected texture's shader, with CR LF line ends in its text.
    EXPECT_EQ(robot::GetText(editor, IDC_SHADER_TEXT).rfind("textures/demo/red\r\n", 0), 0u);
    // The host selects a texture without a script while the dialog is open.
    ASSERT_TRUE(robot::SelectListItem(Main(), IDC_TEXTURES, "tolva/tolva_white"));
    // The log line proves that the host has made the selection, so an unchanged frame below means
    // that it is waiting and not that nothing was sent.
    ASSERT_TRUE(robot::WaitFor([&] { return Log().find("selected tolva/tolva_white") != std::string::npos; }));
    // Time for a frame that follows too early to show it.
    Sleep(300);
    EXPECT_EQ(robot::WindowText(frame), "scripts\\demo.shader");
    // All six shaders of the demo script are still listed.
    EXPECT_EQ(Roots(tree).size(), 6u);
    ASSERT_TRUE(robot::Click(editor, IDCANCEL));
    EXPECT_TRUE(robot::WaitGone(editor));
    // Even a cancelled edit lets the waiting selection through: the texture has no script, so the
    // title changes and the tree empties.
    EXPECT_TRUE(robot::WaitFor([&] { return robot::WindowText(frame) == "Not a Shader"; })) << Log();
    EXPECT_TRUE(robot::WaitFor([&] { return Roots(tree).empty(); }));
    Quit();
}

TEST_F(PluginGuiTest, FollowingAnotherScriptAsksToSaveTheEditsAndAFileGoneLeavesAnEmptyTree) {
    namespace fs = std::filesystem;
    const std::string game = OwnGame(m_folder, "textures/own/a\n{\n\tcull none\n}\n");
    const fs::path other = fs::path(game) / "scripts" / "other.shader";
    ASSERT_TRUE(testsupport::WriteFileText(other.string(), "textures/other/b\n{\n}\n"));
    ASSERT_TRUE(Start("--game \"" + game + "\" --select own/a --dispatch Go..."));
    HWND frame = robot::FindTopWindow("scripts\\own.shader", "", m_host.Pid(), 30000);
    ASSERT_NE(frame, nullptr) << Log();
    HWND tree = robot::FindDescendant(frame, "SysTreeView32", IDC_SHADER_TREE);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(robot::WaitFor([&] { return Roots(tree).size() == 1; }));
    ASSERT_TRUE(robot::PressKey(tree, 'E'));
    HWND editor = robot::FindTopWindow("Shader Editor", "#32770", m_host.Pid());
    ASSERT_NE(editor, nullptr);
    // Taking the text unchanged is enough to mark the script as modified, and the question further
    // down depends on that.
    ASSERT_TRUE(robot::Click(editor, IDOK));
    ASSERT_TRUE(robot::WaitGone(editor));

    // The host's file is gone by the time the frame follows it: the failure
    // is printed and the tree is empty, under the new title.
    fs::remove(other);
    ASSERT_TRUE(robot::SelectListItem(Main(), IDC_TEXTURES, "other/b"));
    robot::MessageBoxInfo question;
    // The question comes before the other script replaces the model, while the edits could still
    // be saved. No drops them.
    ASSERT_TRUE(robot::AnswerMessageBox(IDNO, &question, "Tolva", m_host.Pid()));
    EXPECT_EQ(question.text, "Save Shader before loading another one ?");
    EXPECT_TRUE(robot::WaitFor([&] { return robot::WindowText(frame) == "scripts\\other.shader"; })) << Log();
    // The empty model has no shader for the preview.
    robot::MessageBoxInfo notFound;
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &notFound, "Tolva", m_host.Pid()));
    EXPECT_EQ(notFound.text, "Shader not found");
    EXPECT_TRUE(robot::WaitFor([&] { return Roots(tree).empty(); }));
    const std::string log = Log();
    EXPECT_NE(log.find("Tolva : Could not load scripts\\other.shader\n"), std::string::npos) << log;
    // The failure must not be reported as a load as well.
    EXPECT_EQ(log.find("Tolva : Loaded scripts\\other.shader"), std::string::npos) << log;
    // The edits went with the old script: closing asks nothing.
    ASSERT_TRUE(robot::Close(frame));
    EXPECT_TRUE(robot::WaitGone(frame));
    Quit();
}

TEST_F(PluginGuiTest, APaneThatCannotShareTheHostsTexturesOpensNoFrame) {
    ASSERT_TRUE(Start("--fail-share --select demo/red --dispatch Go..."));
    robot::MessageBoxInfo error;
    // This box is titled "Tolva plugin", unlike the "Tolva" of the plug-in's other messages, so it
    // needs its own caption here.
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &error, "Tolva plugin", m_host.Pid(), 30000)) << Log();
    EXPECT_EQ(error.text, "Error sharing lists with new context!");
    // Waiting for this line first makes the next check meaningful: before it, a frame might only
    // not have opened yet.
    ASSERT_TRUE(robot::WaitFor([&] { return Log().find("could not open an editor frame") != std::string::npos; }))
        << Log();
    EXPECT_TRUE(FramesTitled(m_host.Pid(), "scripts\\demo.shader").empty());
    // The plug-in goes on answering its menu.
    ASSERT_TRUE(robot::MenuCommand(Main(), {"Plugins", "Tolva", "About..."}));
    HWND about = robot::FindTopWindow("About Tolva ...", "#32770", m_host.Pid());
    ASSERT_NE(about, nullptr) << Log();
    ASSERT_TRUE(robot::Click(about, IDOK));
    EXPECT_TRUE(robot::WaitGone(about));
    Quit();
}

}  // namespace
