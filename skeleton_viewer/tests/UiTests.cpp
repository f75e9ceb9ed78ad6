// Tamblin.exe driven through the UI robot, with the viewer stand-in started
// by the program through the studio's batch file.
#include <gtest/gtest.h>

#include <algorithm>

#include "RobotTree.h"
#include "TextCompare.h"
#include "WindowsTestHelpers.h"
#include "resource.h"

using namespace tamblintest;

namespace {

// The two files differ visibly: the first has Body and Torso, the second has Body alone and no
// standing Run, so a leftover from the first shows up after the switch.
constexpr const char* kSoldier = "S:\\base\\skeletons\\soldier.skl";
constexpr const char* kCrouch = "S:\\base\\skeletons\\soldier_crouch.skl";

// Tamblin.exe with the viewer stand-in and its log set up for the batch file.
class Tamblin {
  public:
    // The variables have to be set before Start, because a new process receives its environment
    // when it is created. A failed start is remembered and reported by AnswerStart, since a
    // constructor cannot return it.
    explicit Tamblin(const std::string& args = "") {
        SetEnvironmentVariableA("ORBITER_LOG", m_log.c_str());
        SetEnvironmentVariableA("ORBITER_EXE", (testsupport::ProgramFolder() + "Orbiter.exe").c_str());
        m_started = m_process.Start(testsupport::ProgramFolder() + "Tamblin.exe", args);
    }
    // Asks the program to close with OK and kills it if it has not ended within three seconds. The
    // viewer is a separate process, so it is ended on its own, before the members and with them
    // the log's temporary folder are destroyed. Clearing the variables keeps them from reaching
    // programs started later.
    ~Tamblin() {
        if (m_process.Running()) {
            if (dlg) robot::Click(dlg, IDOK);
            if (m_process.Wait(3000) < 0) m_process.Kill();
        }
        EndProgramsHere("Orbiter.exe");
        SetEnvironmentVariableA("ORBITER_LOG", nullptr);
        SetEnvironmentVariableA("ORBITER_EXE", nullptr);
    }
    // Answers the start question; true when it was the expected one.
    bool AnswerStart(int button) {
        // A program that did not start makes this fail at once instead of waiting for a box. The
        // button is pressed before the text is compared, so a wrong question is answered too.
        robot::MessageBoxInfo info;
        return m_started && robot::AnswerMessageBox(button, &info, "Tamblin", Pid()) &&
               info.text == "Load Orbiter For Animation Previewing?";
    }
    // Has to succeed before OpenSkeleton or any direct use of dlg, which is null until then.
    bool FindDialog() {
        dlg = robot::FindTopWindow("Tamblin", "#32770", Pid());
        return dlg != nullptr;
    }
    bool OpenSkeleton(const std::string& path) {
        if (!robot::Click(dlg, IDC_OPEN_FILE) || !robot::AnswerFileDialog(path, "", Pid())) return false;
        // The label is set before the model goes to the viewer: wait for both.
        return robot::WaitFor([&] { return base::EqualsNoCase(robot::GetText(dlg, IDC_FILE_NAME), path); }) &&
               WaitResponsive(dlg);
    }
    std::string Log() const { return testsupport::ReadFileText(m_log); }
    // Counts from the start of the log, so the numbers grow through a test and are never reset
    // between steps.
    size_t LogCount(const std::string& prefix) const { return LinesStarting(Log(), prefix).size(); }
    DWORD Pid() const { return m_process.Pid(); }
    long Wait() { return m_process.Wait(); }

    HWND dlg = nullptr;

  private:
    // The order of these members matters: the log path is built from the folder, so the folder has
    // to be initialised first.
    testsupport::TempFolder m_folder{"tamblin"};
    std::string m_log = m_folder.File("orbiter.log");
    robot::Process m_process;
    bool m_started = false;
};

std::vector<std::string> ComboItems(HWND dlg, int id) {
    std::vector<std::string> items;
    for (int i = 0, n = robot::ComboCount(dlg, id); i < n; ++i) items.push_back(robot::ComboItem(dlg, id, i));
    return items;
}

std::vector<std::string> ChildTexts(HWND wnd) {
    std::vector<std::string> texts;
    // The callback is a plain function pointer and cannot capture, so the vector travels through
    // the LPARAM. Returning TRUE keeps the enumeration going.
    EnumChildWindows(
        wnd,
        [](HWND child, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<std::string>*>(p)->push_back(robot::WindowText(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// Moves a studio folder away for one test and back afterwards.
class FolderAway {
  public:
    explicit FolderAway(std::string folder) : m_folder(std::move(folder)), m_away(m_folder + ".away") {
        // If the folder is missing, an earlier run may have ended before moving it back, so the
        // .away copy is restored first.
        if (GetFileAttributesA(m_folder.c_str()) == INVALID_FILE_ATTRIBUTES)
            MoveFileA(m_away.c_str(), m_folder.c_str());
        m_moved = MoveFileA(m_folder.c_str(), m_away.c_str()) != 0;
    }
    ~FolderAway() {
        // Moves back only what this object moved, so a failed move in the constructor leaves the
        // disk alone.
        if (m_moved) MoveFileA(m_away.c_str(), m_folder.c_str());
    }
    bool Moved() const { return m_moved; }

  private:
    std::string m_folder, m_away;
    bool m_moved = false;
};

}  // namespace

TEST(TamblinUi, ViewerStartsAndSelectedActionsPlay) {
    // Ends viewers left from earlier runs, because the wait below expects exactly one.
    EndProgramsHere("Orbiter.exe");
    Tamblin t;
    ASSERT_TRUE(t.AnswerStart(IDYES));
    // Yes starts the viewer through the batch file, then asks until loaded.
    robot::MessageBoxInfo info;
    std::vector<DWORD> viewers;
    // The lambda stores the list it tests, so viewers[0] is valid once the wait has succeeded.
    ASSERT_TRUE(robot::WaitFor([&] { return (viewers = ProgramsHere("Orbiter.exe")).size() == 1; }, 20000));
    HWND viewer = robot::FindTopWindow("Orbiter", "OrbiterViewer", viewers[0], 20000);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(IsIconic(viewer));  // started with #startminimized
    // Yes in the next box says that the viewer is loaded, so the test waits for its ready line
    // before answering.
    ASSERT_TRUE(robot::WaitFor([&] { return t.Log().find("ready") != std::string::npos; }));
    ASSERT_TRUE(robot::AnswerMessageBox(IDYES, &info, "Tamblin", t.Pid()));
    EXPECT_EQ(info.text, "Click YES When Viewer Is Fully Loaded, NO to Give Up");
    ASSERT_TRUE(t.FindDialog());
    EXPECT_EQ(robot::GetText(t.dlg, IDC_FILE_NAME), "<File Name>");

    // Open File, cancelled twice: one set of names in each list.
    std::vector<std::vector<std::string>> lists;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(robot::Click(t.dlg, IDC_OPEN_FILE));
        ASSERT_TRUE(robot::CancelFileDialog("", t.Pid()));
        ASSERT_TRUE(robot::WaitFor([&] { return robot::ComboCount(t.dlg, IDC_STANCE) > 0; }));
        // Keeps the lists of the second round, where a program that appended without emptying
        // would show each name twice.
        lists.clear();
        for (int id : {IDC_PRIMITIVE, IDC_HEALTH, IDC_ITEMPOSE, IDC_MOOD, IDC_STANCE})
            lists.push_back(ComboItems(t.dlg, id));
    }
    ASSERT_EQ(lists[0].size(), 11u);
    EXPECT_EQ(lists[0][0], "None");
    EXPECT_EQ(lists[0][6], "DMove");
    EXPECT_EQ(lists[1][0], "HEALTH");
    EXPECT_EQ(lists[2][0], "ITEM POSE");
    EXPECT_EQ(lists[3][0], "MOOD");
    EXPECT_EQ(lists[4][0], "STANCE");
    EXPECT_EQ(std::count(lists[4].begin(), lists[4].end(), "STANCE"), 1);
    EXPECT_GT(lists[4].size(), 2u);
    EXPECT_EQ(robot::TreeCount(t.dlg, IDC_TREE), 0);

    ASSERT_TRUE(t.OpenSkeleton(kSoldier));
    EXPECT_EQ(robot::TreeChildTexts(t.dlg, IDC_TREE), (std::vector<std::string>{"Body", "Torso"}));
    EXPECT_EQ(ComboItems(t.dlg, IDC_SKELEMENT), (std::vector<std::string>{"Body", "Torso"}));
    // The viewer writes its log in its own process, so the line may appear a little after the
    // dialog is ready again.
    ASSERT_TRUE(robot::WaitFor([&] { return t.LogCount("model_loadprimary") == 1; })) << t.Log();
    EXPECT_NE(t.Log().find("model_loadprimary S:\\base\\models\\soldier\\soldier.qmx -> "), std::string::npos);

    // Cancelled again: the loaded skeleton, its tree and element list stay.
    std::vector<std::string> loaded = robot::TreePaths(t.dlg, IDC_TREE);
    ASSERT_TRUE(robot::Click(t.dlg, IDC_OPEN_FILE));
    ASSERT_TRUE(robot::CancelFileDialog("", t.Pid()));
    ASSERT_TRUE(WaitResponsive(t.dlg));
    EXPECT_EQ(robot::TreePaths(t.dlg, IDC_TREE), loaded);
    EXPECT_EQ(ComboItems(t.dlg, IDC_SKELEMENT), (std::vector<std::string>{"Body", "Torso"}));
    EXPECT_EQ(ComboItems(t.dlg, IDC_STANCE), lists[4]);
    EXPECT_EQ(robot::GetText(t.dlg, IDC_FILE_NAME), kSoldier);

    // An action with two animation files plays both.
    ASSERT_TRUE(robot::TreeSelect(t.dlg, IDC_TREE, {"Body", "DMove", "Full+None+Normal+Stand", "Run"}));
    ASSERT_TRUE(robot::WaitFor([&] {
        return robot::GetText(t.dlg, IDC_KEY) == "Body|DMove|Full+None+Normal+Stand|Run";
    })) << robot::GetText(t.dlg, IDC_KEY);
    ASSERT_TRUE(robot::WaitFor([&] { return t.LogCount("startanim") == 2; })) << t.Log();
    std::vector<std::string> locks = LinesStarting(t.Log(), "model_locksequence");
    ASSERT_EQ(locks.size(), 2u);
    // Two different lock commands show that both files were played, not one of them twice.
    EXPECT_NE(locks[0], locks[1]);

    // Other items change nothing and send nothing.
    ASSERT_TRUE(robot::TreeSelect(t.dlg, IDC_TREE, {"Body", "DMove"}));
    ASSERT_TRUE(robot::TreeSelect(t.dlg, IDC_TREE, {"Torso"}));
    // There is no event to wait for when nothing should happen, so a fixed pause gives a stray
    // command time to reach the log.
    Sleep(300);
    EXPECT_EQ(robot::GetText(t.dlg, IDC_KEY), "Body|DMove|Full+None+Normal+Stand|Run");
    EXPECT_EQ(t.LogCount("model_locksequence"), 2u);

    // A second file replaces the tree and the element list; emptying the
    // old tree with an action selected plays nothing.
    ASSERT_TRUE(robot::TreeSelect(t.dlg, IDC_TREE, {"Body", "DMove", "Full+None+Normal+Stand", "Run"}));
    // Selecting Run again plays its two files again, which brings the total from 2 to 4.
    ASSERT_TRUE(robot::WaitFor([&] { return t.LogCount("startanim") == 4; })) << t.Log();
    ASSERT_TRUE(t.OpenSkeleton(kCrouch));
    EXPECT_EQ(t.LogCount("startanim"), 4u) << t.Log();
    EXPECT_EQ(t.LogCount("model_loadprimary"), 2u) << t.Log();
    std::vector<std::string> paths = robot::TreePaths(t.dlg, IDC_TREE);
    EXPECT_EQ(robot::TreeChildTexts(t.dlg, IDC_TREE), std::vector<std::string>{"Body"});
    EXPECT_EQ(ComboItems(t.dlg, IDC_SKELEMENT), std::vector<std::string>{"Body"});
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "Body/DMove/Full+None+Normal+Stand/Run"), 0);
    EXPECT_GT(paths.size(), 3u);

    // The about box, from the system menu's command.
    PostMessageA(t.dlg, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    HWND about = robot::FindTopWindow("About Tamblin", "#32770", t.Pid());
    ASSERT_NE(about, nullptr);
    std::vector<std::string> texts = ChildTexts(about);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Tamblin Version 1.0"), texts.end());
    ASSERT_TRUE(robot::Click(about, IDOK));
    EXPECT_TRUE(robot::WaitGone(about));

    ASSERT_TRUE(robot::Click(t.dlg, IDOK));
    EXPECT_EQ(t.Wait(), 0);
}

TEST(TamblinUi, UnreadableSkeletonKeepsTheCurrentOne) {
    Tamblin t;
    ASSERT_TRUE(t.AnswerStart(IDNO));
    ASSERT_TRUE(t.FindDialog());
    ASSERT_TRUE(t.OpenSkeleton(kSoldier));
    std::vector<std::string> before = robot::TreePaths(t.dlg, IDC_TREE);

    // A file that another program holds exclusively cannot be read.
    testsupport::TempFolder folder("tamblin");
    std::string locked = folder.File("locked.skl");
    // Share mode 0 makes other attempts to open the file fail while this handle is open.
    HANDLE f = CreateFileA(locked.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(robot::Click(t.dlg, IDC_OPEN_FILE));
    ASSERT_TRUE(robot::AnswerFileDialog(locked, "", t.Pid()));
    robot::MessageBoxInfo info;
    // The answer is kept in a variable so that the handle is closed before the assertion, which
    // would otherwise leave the test with the file still locked.
    bool warned = robot::AnswerMessageBox(IDOK, &info, "Tamblin", t.Pid());
    CloseHandle(f);
    ASSERT_TRUE(warned);
    EXPECT_NE(info.text.find("locked.skl"), std::string::npos) << info.text;
    EXPECT_EQ(robot::TreePaths(t.dlg, IDC_TREE), before);
    EXPECT_EQ(robot::GetText(t.dlg, IDC_FILE_NAME), kSoldier);
    // No viewer was asked for.
    EXPECT_TRUE(ProgramsHere("Orbiter.exe").empty());
}

TEST(TamblinUi, MissingSkeletonFolderWarns) {
    // Declared before the Tamblin object so that it is destroyed after it: the program has ended
    // by the time the folder comes back.
    FolderAway away("S:\\base\\skeletons");
    ASSERT_TRUE(away.Moved());
    Tamblin t;
    ASSERT_TRUE(t.AnswerStart(IDNO));
    ASSERT_TRUE(t.FindDialog());
    ASSERT_TRUE(robot::Click(t.dlg, IDC_OPEN_FILE));
    robot::MessageBoxInfo info;
    ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &info, "Tamblin", t.Pid()));
    EXPECT_EQ(info.text, "Warning: Invalid Skel Base Directory");
    // The warning does not stop the command: the file dialog still opens afterwards and has to be
    // cancelled.
    ASSERT_TRUE(robot::CancelFileDialog("", t.Pid()));
    EXPECT_EQ(robot::TreeCount(t.dlg, IDC_TREE), 0);
}
