// The option dialogs 103 "XSI Import" and 102 "XSI Export" of the DLL's shell,
// run by the option sequence in a thread of their own and driven by the robot:
// what they show, what cannot be changed, and what reaches the config files.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "CalderaShell.h"
#include "HostScene.h"
#include "PluginFrame.h"
#include "Robot.h"
#include "TestFiles.h"
#include "XsiOptionSequence.h"
#include "resource.h"

namespace {

constexpr int kWait = 20000;

struct Host {
    testsupport::TempFolder folder{"calderadlg"};
    HostScene scene;
    HostInterface ip{scene};
    Host() {
        hInstance = GetModuleHandleA(nullptr);  // the dialogs are this program's resources
        ip.SetDir(APP_PLUGCFG_DIR, folder.Path());
        scene.SetAnimRange(Interval(0, 100 * 160));
    }
};

// Runs the sequence in a thread while the test drives the dialog it opens.
template <class Options, class Drive>
XsiOptionStep RunWithDialog(Host& h, Options& options, const char* caption, Drive drive) {
    XsiOptionStep step = XsiOptionStep::Failed;
    std::thread run([&] { step = RunXsiOptionSequence(CalderaPluginShell(), &h.ip, FALSE, options); });
    HWND dialog = robot::FindTopWindow(caption, "", GetCurrentProcessId(), kWait);
    EXPECT_NE(dialog, nullptr) << caption;
    if (dialog) drive(dialog);
    run.join();
    return step;
}

TEST(CalderaDialogs, ImportDialogShowsTheOptionsAndSavesThemToCalderaCfg) {
    Host h;
    CXsiImportOptions options;
    const XsiOptionStep step = RunWithDialog(h, options, "XSI Import", [](HWND d) {
        for (int id : {IDC_MESHS, IDC_BONES, IDC_ANIMATIONS, IDC_POINT_WEIGHTS, IDC_BASEPOSE, IDC_SRT})
            EXPECT_TRUE(robot::IsChecked(d, id)) << id;
        for (int id : {IDC_LIGHTS, IDC_IK_CHAINS, IDC_BONES_AS_NULLS, IDC_ANIMATION_SUBRANGE, IDC_SUBSTITUTE})
            EXPECT_FALSE(robot::IsChecked(d, id)) << id;
        EXPECT_EQ(robot::GetText(d, IDC_END_FRAME), "100");
        EXPECT_FALSE(robot::IsEnabled(d, IDC_START_FRAME));
        const int fixed[] = {IDC_BONES, IDC_LIGHTS, IDC_IK_CHAINS, IDC_BONES_AS_NULLS};
        bool before[4];
        for (int i = 0; i < 4; ++i) {
            before[i] = robot::IsChecked(d, fixed[i]);
            EXPECT_TRUE(robot::Click(d, fixed[i]));
        }
        EXPECT_TRUE(robot::Click(d, IDC_SUBSTITUTE));
        EXPECT_TRUE(robot::Click(d, IDC_ANIMATIONS));
        EXPECT_TRUE(robot::Click(d, IDC_ANIMATION_SUBRANGE));
        // Clicks are handled in order: once the last has been, so have the others.
        EXPECT_TRUE(robot::WaitFor([&] { return robot::IsEnabled(d, IDC_START_FRAME); }, kWait));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(robot::IsChecked(d, fixed[i]), before[i]) << fixed[i] << " changed";
        EXPECT_TRUE(robot::SetText(d, IDC_START_FRAME, "-5"));
        EXPECT_TRUE(robot::SetText(d, IDC_END_FRAME, "frames"));  // no number: 0
        EXPECT_TRUE(robot::Click(d, IDOK));
    });
    EXPECT_EQ(step, XsiOptionStep::Run);
    CXsiImportOptions saved;
    ASSERT_TRUE(saved.LoadConfig(h.folder.File("Caldera.cfg")));
    EXPECT_TRUE(saved.m_substitute);
    EXPECT_FALSE(saved.m_animations);
    EXPECT_TRUE(saved.m_bones);
    EXPECT_TRUE(saved.m_animationSubRange);
    EXPECT_EQ(saved.m_startFrame, -5);
    EXPECT_EQ(saved.m_endFrame, 0);
}

TEST(CalderaDialogs, ExportDialogKeepsTheStripTextWhenItsSetIsOff) {
    Host h;
    CXsiExportOptions options;
    const XsiOptionStep step = RunWithDialog(h, options, "XSI Export", [](HWND d) {
        EXPECT_EQ(robot::GetText(d, IDC_STRIP_TEXT), "\\base\\");
        EXPECT_TRUE(robot::IsEnabled(d, IDC_STRIP_TEXT));
        EXPECT_TRUE(robot::SetText(d, IDC_STRIP_TEXT, "\\other\\"));
        EXPECT_TRUE(robot::Click(d, IDC_SHADER_NAMES_PSET));
        EXPECT_TRUE(robot::WaitFor([&] { return !robot::IsEnabled(d, IDC_STRIP_TEXT); }, kWait));
        EXPECT_TRUE(robot::Click(d, IDOK));
    });
    EXPECT_EQ(step, XsiOptionStep::Run);
    CXsiExportOptions saved;
    ASSERT_TRUE(saved.LoadConfig(h.folder.File("Corrie.cfg")));
    EXPECT_FALSE(saved.m_shaderNamesPSet);
    EXPECT_STREQ(saved.GetStripText(), "\\base\\");  // not read while the set is off
}

TEST(CalderaDialogs, CancelAndTheCloseBoxSaveNothing) {
    for (bool closeBox : {false, true}) {
        Host h;
        CXsiImportOptions options;
        const XsiOptionStep step = RunWithDialog(h, options, "XSI Import", [&](HWND d) {
            if (closeBox)
                EXPECT_TRUE(robot::Close(d));
            else
                EXPECT_TRUE(robot::Click(d, IDCANCEL));
        });
        EXPECT_EQ(step, XsiOptionStep::Cancelled);
        EXPECT_FALSE(GetFileAttributesA(h.folder.File("Caldera.cfg").c_str()) != INVALID_FILE_ATTRIBUTES);
    }
}

}  // namespace
