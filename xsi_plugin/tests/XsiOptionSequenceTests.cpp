// The option sequence both directions start with: config file, end frame from
// the scene, the dialog unless prompts are suppressed, the file saved again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CalderaTestShell.h"
#include "HostScene.h"
#include "TestFiles.h"
#include "XsiOptionSequence.h"

namespace {

// Each test builds its own host, so no file or answer leaks from one case to the next. Members are
// constructed in the order written: scene has to stay above ip, which is built from it, and folder
// has its path before the constructor hands it over as the configuration folder.
struct Host {
    testsupport::TempFolder folder{"xsiseq"};
    HostScene scene;
    HostInterface ip{scene};
    CalderaTestShell shell;
    Host() {
        ip.SetDir(APP_PLUGCFG_DIR, folder.Path());
        scene.SetAnimRange(Interval(0, 100 * 160));  // 100 frames at 160 ticks a frame
    }
    std::string File(const char* name) { return folder.File(name); }
};

TEST(XsiOptionSequence, ConfigFilesLieInThePlugInConfigurationFolder) {
    // The number is pinned on its own because Host sets the folder through the same name, which
    // would follow a changed value unnoticed.
    EXPECT_EQ(APP_PLUGCFG_DIR, 9);
    Host h;
    CXsiExportOptions out;
    ASSERT_EQ(RunXsiOptionSequence(h.shell, &h.ip, TRUE, out), XsiOptionStep::Run);
    CXsiImportOptions in;
    ASSERT_EQ(RunXsiOptionSequence(h.shell, &h.ip, TRUE, in), XsiOptionStep::Run);
    EXPECT_TRUE(std::filesystem::is_regular_file(h.File("Corrie.cfg")));
    EXPECT_TRUE(std::filesystem::is_regular_file(h.File("Caldera.cfg")));
}

TEST(XsiOptionSequence, DialogSeesTheLoadedOptionsAndTheScenesLength) {
    Host h;
    CXsiExportOptions saved;
    // Start 7 lies after end 3 on purpose: the start has to come through from the file, while the
    // end has to be replaced by the scene's.
    saved.m_startFrame = 7;
    saved.m_endFrame = 3;
    saved.m_flatten = true;
    ASSERT_TRUE(saved.SaveConfig(h.File("Corrie.cfg")));
    // The last tick is 1759, and 1759 / 160 is 10.99, so the expected 10 shows that a partly
    // covered frame is dropped, not rounded up to 11.
    h.scene.SetAnimRange(Interval(160, 160 * 11 - 1));  // frames 1 to 10 end to end

    CXsiExportOptions options;
    ASSERT_EQ(RunXsiOptionSequence(h.shell, &h.ip, FALSE, options), XsiOptionStep::Run);
    EXPECT_EQ(h.shell.m_dialogs, 1);
    EXPECT_EQ(h.shell.m_exportSeen.m_startFrame, 7);
    EXPECT_EQ(h.shell.m_exportSeen.m_endFrame, 10);
    EXPECT_TRUE(h.shell.m_exportSeen.m_flatten);
}

TEST(XsiOptionSequence, EachAnswerOfTheDialog) {
    struct Case {
        const char* what;
        BOOL suppress;
        int answer;
        XsiOptionStep step;
        int dialogs;
        bool saved;
        size_t boxes;
    };
    // The last row keeps answer 0, which would cancel if the dialog were asked, so its Run proves
    // that the answer is not used. Only the failure puts up a message box.
    const Case cases[] = {
        {"OK saves what the dialog set", FALSE, 1, XsiOptionStep::Run, 1, true, 0},
        {"Cancel ends with nothing saved", FALSE, 0, XsiOptionStep::Cancelled, 1, false, 0},
        {"a dialog that cannot be shown is a failure", FALSE, -1, XsiOptionStep::Failed, 1, false, 1},
        {"suppressed prompts still save", TRUE, 0, XsiOptionStep::Run, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host h;
        h.shell.m_dialogAnswer = c.answer;
        h.shell.m_editExport = [](CXsiExportOptions& o) { o.m_meshes = false; };
        CXsiExportOptions options;
        EXPECT_EQ(RunXsiOptionSequence(h.shell, &h.ip, c.suppress, options), c.step);
        EXPECT_EQ(h.shell.m_dialogs, c.dialogs);
        EXPECT_EQ(h.shell.m_boxes.size(), c.boxes);
        EXPECT_EQ(std::filesystem::exists(h.File("Corrie.cfg")), c.saved);
        if (c.saved) {
            CXsiExportOptions read;
            ASSERT_TRUE(read.LoadConfig(h.File("Corrie.cfg")));
            // A fresh options object has end frame 1, so 100 can only come from the scene by way
            // of the saved file.
            EXPECT_EQ(read.m_endFrame, 100);
            EXPECT_EQ(read.m_meshes, c.dialogs == 0);  // the dialog's change, when it ran
        }
    }
}

TEST(XsiOptionSequence, CancelLeavesAnEarlierConfigFileAsItWas) {
    Host h;
    CXsiImportOptions before;
    before.m_substitute = true;
    ASSERT_TRUE(before.SaveConfig(h.File("Caldera.cfg")));
    const std::string bytes = testsupport::ReadFileText(h.File("Caldera.cfg"));
    h.shell.m_dialogAnswer = 0;
    CXsiImportOptions options;
    EXPECT_EQ(RunXsiOptionSequence(h.shell, &h.ip, FALSE, options), XsiOptionStep::Cancelled);
    // The flag is off by default, so seeing it here proves the file was loaded before the dialog
    // was cancelled.
    EXPECT_TRUE(h.shell.m_importSeen.m_substitute);
    EXPECT_EQ(testsupport::ReadFileText(h.File("Caldera.cfg")), bytes);
}

}  // namespace
