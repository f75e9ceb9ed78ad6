// Drives the smoke dialog through the UI robot, in this process from a second
// thread and as a separate program.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "TestFiles.h"
#include "Robot.h"
#include "SmokeDialog.h"

// The dialog's modal loop holds this thread until OK or Cancel, so the robot has to work from a
// second thread that is started before the dialog.
TEST(SmokeGui, RobotDrivesDialogFromSecondThread) {
    std::string boxText;
    bool driven = false;
    std::thread driver([&] {
        HWND dlg = robot::FindTopWindow("Smoke", "#32770", GetCurrentProcessId());
        if (!dlg) return;
        robot::SetText(dlg, IDC_SMOKE_TEXT, "hello");
        robot::SetCheck(dlg, IDC_SMOKE_CHECK, true);
        robot::Click(dlg, IDC_SMOKE_SHOW);
        robot::MessageBoxInfo info;
        // The dialog waits behind its message box until this answer, so the box comes before the
        // list and the combo. Its text is "hello" plus " [x]" for the checked box.
        if (robot::AnswerMessageBox(IDOK, &info, "Smoke", GetCurrentProcessId())) boxText = info.text;
        robot::SelectListItem(dlg, IDC_SMOKE_LIST, "beta");
        robot::SelectComboItem(dlg, IDC_SMOKE_COMBO, "two");
        driven = robot::ComboCount(dlg, IDC_SMOKE_COMBO) == 3 && robot::ListItem(dlg, IDC_SMOKE_LIST, 2) == "gamma";
        robot::Click(dlg, IDOK);
    });
    SmokeResult result;
    INT_PTR r = RunSmokeDialog(GetModuleHandleA(nullptr), &result);
    // The driver writes boxText and driven by reference; after the join they can be read without a
    // race.
    driver.join();
    EXPECT_TRUE(driven);
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(boxText, "hello [x]");
    EXPECT_EQ(result.text, "hello");
    EXPECT_TRUE(result.checked);
    EXPECT_EQ(result.listPick, "beta");
    EXPECT_EQ(result.comboPick, "two");
}

TEST(SmokeGui, RobotDrivesSeparateProgramAndFileDialog) {
    // The open dialog accepts existing files only, so a real one is made first.
    std::string picked = testsupport::ProgramFolder() + "smoke_pick.txt";
    FILE* f = std::fopen(picked.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);

    robot::Process p;
    ASSERT_TRUE(p.Start(testsupport::ProgramFolder() + "smoke_dialog.exe"));
    HWND dlg = robot::FindTopWindow("Smoke", "", p.Pid());
    ASSERT_NE(dlg, nullptr);

    // Item texts read across processes, long ones too.
    EXPECT_EQ(robot::ListCount(dlg, IDC_SMOKE_LIST), 4);
    EXPECT_EQ(robot::ListItem(dlg, IDC_SMOKE_LIST, 1), "beta");
    // Index 3 is the fourth item, the one of 200 letters.
    EXPECT_EQ(robot::ListItem(dlg, IDC_SMOKE_LIST, 3), std::string(200, 'z'));
    EXPECT_EQ(robot::ComboItem(dlg, IDC_SMOKE_COMBO, 2), "three");

    ASSERT_TRUE(robot::Click(dlg, IDC_SMOKE_OPEN));
    ASSERT_TRUE(robot::CancelFileDialog("Pick a file", p.Pid()));
    // The edit changes only after the file dialog has closed in the other process, so its text is
    // polled.
    EXPECT_TRUE(robot::WaitFor([&] { return robot::GetText(dlg, IDC_SMOKE_TEXT) == "(cancelled)"; }));

    ASSERT_TRUE(robot::Click(dlg, IDC_SMOKE_OPEN));
    ASSERT_TRUE(robot::AnswerFileDialog(picked, "Pick a file", p.Pid()));
    EXPECT_TRUE(robot::WaitFor([&] {
        // Windows paths ignore letter case, so the comparison does too.
        return _stricmp(robot::GetText(dlg, IDC_SMOKE_TEXT).c_str(), picked.c_str()) == 0;
    })) << robot::GetText(dlg, IDC_SMOKE_TEXT);

    // No message box comes unless asked for: the wait is bounded.
    EXPECT_FALSE(robot::AnswerMessageBox(IDOK, nullptr, "Smoke", p.Pid(), 300));

    ASSERT_TRUE(robot::Click(dlg, IDCANCEL));
    // The program turns any result but IDOK into exit code 3.
    EXPECT_EQ(p.Wait(), 3);
    std::remove(picked.c_str());
}
