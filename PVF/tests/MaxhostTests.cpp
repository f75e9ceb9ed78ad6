// maxhost.exe loads Tarpon.dle under wine, lists its classes, exports the
// example scenes byte for byte like the native build, and shows the
// plug-in's questions and messages in real message boxes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "resource.h"
#include "Robot.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMainCaptionWait = 20000;

using testsupport::ReadFileText;
using testsupport::WriteFileText;

// A folder for one test's files, with a separator to append a name to.
struct OutFolder {
    // The folder has to be declared before dir, because members are initialised in that order and
    // dir is built from its path.
    testsupport::TempFolder folder{"maxhost"};
    std::string dir = folder.Path() + "\\";
};

std::string Example(const std::string& name) {
    return std::string(TARPON_EXAMPLES) + "/" + name + ".scene";
}

// Keeps a path with spaces together as one argument. Quotes inside the text are not escaped, so it
// must not contain any.
std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Starts maxhost with only Tarpon loaded (other plug-ins may share the folder).
bool StartHost(robot::Process& p, const std::string& args) {
    // File names are appended directly, so this path must end with a separator.
    const std::string bin = testsupport::ProgramFolder();
    return p.Start(bin + "maxhost.exe", "-plugin " + Quote(bin + "plugins\\Tarpon.dle") + " " + args, bin);
}

// Runs maxhost with arguments and returns its exit code.
long RunHost(const std::string& args, int waitMs = 60000) {
    robot::Process p;
    // A process that did not start gives -100, which cannot be mistaken for the exit codes 0, 1
    // and 2 that the tests expect.
    if (!StartHost(p, args)) return -100;
    return p.Wait(waitMs);
}

}  // namespace

TEST(MaxHost, ListsTheAnnouncedClasses) {
    OutFolder out;
    const std::string& dir = out.dir;
    // Without a good exit code there is no list worth reading, so the test ends here.
    ASSERT_EQ(RunHost("-list -out " + Quote(dir + "list.txt")), 0);
    std::string list = ReadFileText(dir + "list.txt");
    EXPECT_NE(list.find("library Tarpon.dle | Morvane Animation File Export DLL | version 0x10680800 | classes 2"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("[0] export | PVF frames for Plova2 and Tarnish2 | 0x1D3F0016 0x4A0E33DD | super 0x00000A20 | "
                        "Scene Export | ext PVF | Tarnish Triangle Data File | Tarnish | version 201 | options 0"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("[1] export | PXF export | 0x45B9737A 0x0B9C357B | super 0x00000A20 | Scene Export | ext PXF | "
                        "Morvane PXF Data File | PXF | version 201 | options 1"),
              std::string::npos)
        << list;
    // The library announces two classes, so a plain listing stops before the KM1 exporter at index
    // 2. The run with -allclasses below goes on past that count.
    EXPECT_EQ(list.find("KM1"), std::string::npos);

    ASSERT_EQ(RunHost("-allclasses -list -out " + Quote(dir + "all.txt")), 0);
    EXPECT_NE(ReadFileText(dir + "all.txt").find("[2] export (not announced) | KM1 export | 0x45B97379 0x0B9C357A"),
              std::string::npos);
}

// Runs each example through the three exporters and compares the results with stored files. Every
// file is made by a separate run of the host.
TEST(MaxHost, ExportsTheExamplesLikeTheNativeBuild) {
    for (std::string name : {"courtyard", "spinner"}) {
        OutFolder out;
        const std::string& dir = out.dir;
        // The spaces at both ends matter, because other arguments are joined on in front and the
        // quoted output path behind. With -quiet the question about multiple frames is not asked,
        // so no message box has to be answered.
        std::string scene = " -scene " + Quote(Example(name)) + " -quiet -export ";
        EXPECT_EQ(RunHost(scene + Quote(dir + name + ".pvf")), 0);
        EXPECT_EQ(RunHost(scene + Quote(dir + name + ".pxf")), 0);
        // The KM1 class is not announced, so it has to be opened up with -allclasses and then
        // picked by name.
        EXPECT_EQ(RunHost("-allclasses -class KM1" + scene + Quote(dir + name + ".km1")), 0);
        int files = 0;
        // The stored folder decides what is compared: a missing output file fails the test, but an
        // extra one goes unnoticed.
        for (auto& e : fs::directory_iterator(std::string(TARPON_TEST_DATA) + "/golden/" + name)) {
            ++files;
            std::string file = e.path().filename().string();
            // The texts are compared inside EXPECT_TRUE so that a difference reports the file name
            // instead of printing both files in full.
            EXPECT_TRUE(ReadFileText(dir + file) == ReadFileText(e.path().string()))
                << name << ": " << file << " differs";
        }
        // Guards against a stored folder that is empty or incomplete, for which the loop would
        // pass without comparing enough. Three formats give at least three files.
        EXPECT_GT(files, 2);
    }
}

TEST(MaxHost, DumpsTheScene) {
    OutFolder out;
    const std::string& dir = out.dir;
    ASSERT_EQ(RunHost("-scene " + Quote(Example("courtyard")) + " -dump " + Quote(dir + "d.txt")), 0);
    std::string d = ReadFileText(dir + "d.txt");
    EXPECT_NE(d.find("node \"Door #2\" parent \"Wall 1\""), std::string::npos) << d;
    // The dump gives the range in ticks: at 160 ticks a frame, 320 is frame 2.
    EXPECT_NE(d.find("scene ticksperframe 160 framerate 30 range 0 320"), std::string::npos);
    // A broken scene is refused with its line.
    WriteFileText(dir + "bad.scene", "maxscene 1\nnode A\n  bogus\nend\n");
    EXPECT_EQ(RunHost("-scene " + Quote(dir + "bad.scene") + " -dump -"), 2);
    // A folder given as the scene is refused, with exit code 1.
    EXPECT_EQ(RunHost("-scene " + Quote(out.folder.Path()) + " -dump -"), 1);
    // So is a time past what the scene's ticks can hold.
    WriteFileText(dir + "slow.scene", "maxscene 1\nticksperframe 1000000\nrange 0 1\n");
    // At 1000000 ticks a frame, frame 99999 would need 99999000000 ticks, far more than a 32-bit
    // count holds. Frame 1 needs 1000000 and is accepted below.
    EXPECT_EQ(RunHost("-scene " + Quote(dir + "slow.scene") + " -time 99999 -dump -"), 2);
    EXPECT_EQ(RunHost("-scene " + Quote(dir + "slow.scene") + " -time 1 -dump " + Quote(dir + "slow.txt")), 0);
    EXPECT_NE(ReadFileText(dir + "slow.txt").find("range 0 1000000 time 1000000"), std::string::npos);
}

TEST(MaxHost, PvfAsksForMultipleFrames) {
    OutFolder out;
    const std::string& dir = out.dir;
    robot::Process p;
    // Started without -quiet, so that the exporter asks its question.
    ASSERT_TRUE(StartHost(p, "-scene " + Quote(Example("spinner")) + " -export " + Quote(dir + "spin.pvf")));
    robot::MessageBoxInfo info;
    // The export waits for this answer, so the box must be answered before waiting for the process
    // to end.
    ASSERT_TRUE(robot::AnswerMessageBox(IDYES, &info, "Question", p.Pid(), kMainCaptionWait));
    EXPECT_EQ(info.text, "Do you want to export multiple frames?");
    EXPECT_EQ(p.Wait(60000), 0);
    // Yes gives one numbered file for each frame, here nine. The frame number has one digit, so a
    // fixed "00" pads it to three.
    for (int f = 0; f <= 8; ++f) EXPECT_TRUE(fs::exists(dir + "spin00" + std::to_string(f) + ".pvf")) << f;
    // The plain name serves as a pattern for the numbered names and is not written itself.
    EXPECT_FALSE(fs::exists(dir + "spin.pvf"));
}

TEST(MaxHost, PluginMessagesAndFailures) {
    OutFolder out;
    const std::string& dir = out.dir;
    // The scene's one node is hidden, so the exporter collects nothing.
    WriteFileText(dir + "hidden.scene", "maxscene 1\nnode A\n  box 1 1 1\n  hidden\nend\n");
    {
        robot::Process p;
        // Even with -quiet the plug-in shows this message, so the box must be answered or the
        // process would not end.
        ASSERT_TRUE(StartHost(p, "-scene " + Quote(dir + "hidden.scene") + " -quiet -export " + Quote(dir + "h.pvf")));
        robot::MessageBoxInfo info;
        ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &info, "PVF EXPORT", p.Pid(), kMainCaptionWait));
        EXPECT_EQ(info.text, "No data to export");
        EXPECT_EQ(p.Wait(30000), 0);  // nothing to export is not a failure
    }
    {
        robot::Process p;
        ASSERT_TRUE(StartHost(
            p, "-scene " + Quote(Example("courtyard")) + " -quiet -export " + Quote(dir + "missing\\folder\\c.pxf")));
        robot::MessageBoxInfo info;
        ASSERT_TRUE(robot::AnswerMessageBox(IDOK, &info, "PVF EXPORT", p.Pid(), kMainCaptionWait));
        // One file a node: the first node's is named, and why it cannot be made.
        EXPECT_THAT(info.text, testing::StartsWith("Can't create output file " + dir + "missing\\folder\\c_"));
        // The text after the colon is the system's reason, which can differ between machines, so
        // just the separator is checked.
        EXPECT_THAT(info.text, testing::HasSubstr(".pxf: "));
        EXPECT_EQ(p.Wait(30000), 1);  // the host is told the export failed
    }
}

TEST(MaxHost, CancelInTheProgressWindow) {
    OutFolder out;
    const std::string& dir = out.dir;
    // The scene has 90000 frames so that the export is still running when the Cancel button is
    // clicked.
    WriteFileText(dir + "long.scene",
                  "maxscene 1\nframerate 30\nrange 0 90000\nnode A\n  box 1 1 1\n"
                  "  key 0 pos 0 0 0\n  key 90000 pos 10 0 0\nend\n");
    robot::Process p;
    ASSERT_TRUE(StartHost(p, "-scene " + Quote(dir + "long.scene") + " -quiet -export " + Quote(dir + "long.pxf")));
    HWND progress = robot::FindTopWindow("Exporting PXF file", "", p.Pid(), kMainCaptionWait);
    // A missing window ends the test here, because the click below needs a valid handle.
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(robot::Click(progress, IDC_PROGRESS_CANCEL));
    robot::MessageBoxInfo info;
    ASSERT_TRUE(robot::AnswerMessageBox(IDYES, &info, "Question", p.Pid(), kMainCaptionWait));
    EXPECT_EQ(info.text, "Really Cancel");
    // A cancel that the user confirmed is not a failure, so the exit code stays 0.
    EXPECT_EQ(p.Wait(30000), 0);
    EXPECT_FALSE(fs::exists(dir + "long.pxf"));
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    // The folder must hold nothing but the scene, which also rules out a temporary or half-written
    // file under another name.
    EXPECT_EQ(left, (std::vector<std::string>{"long.scene"}));
}

TEST(MaxHost, WindowRunsAnExporter) {
    OutFolder out;
    const std::string& dir = out.dir;
    robot::Process p;
    // With a scene but no -export the host opens its own window and waits for input.
    ASSERT_TRUE(StartHost(p, "-scene " + Quote(Example("spinner"))));
    HWND main = robot::FindTopWindow("maxhost", "", p.Pid(), kMainCaptionWait);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(robot::ListCount(main, IDC_CLASSES), 2);
    std::vector<std::string> items = {robot::ListItem(main, IDC_CLASSES, 0), robot::ListItem(main, IDC_CLASSES, 1)};
    // Sorting frees the test from the order in the list box. "PVF" sorts before "PXF", so items[0]
    // is the PVF exporter and items[1] the PXF one.
    std::sort(items.begin(), items.end());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the item begins with this text.
    EXPECT_EQ(items[0].rfind("Export: PVF frames for Plova2 and Tarnish2 - ext PVF | Tarnish Triangle Data File", 0),
              0u)
        << items[0];
    EXPECT_EQ(items[1].rfind("Export: PXF export - ext PXF | Morvane PXF Data File | PXF | version 201", 0), 0u)
        << items[1];
    // The item is chosen by its full text as read from the window, since its position in the list
    // is not known after the sort.
    ASSERT_TRUE(robot::SelectListItem(main, IDC_CLASSES, items[1]));
    ASSERT_TRUE(robot::SetText(main, IDC_FILE, dir + "w.pxf"));
    ASSERT_TRUE(robot::SetCheck(main, IDC_QUIET, true));
    ASSERT_TRUE(robot::Click(main, IDC_EXPORT));
    // The export runs in the other process, so the status text is polled until the result appears
    // or 30 seconds have passed.
    EXPECT_TRUE(robot::WaitFor([&] { return robot::GetText(main, IDC_STATUS) == "DoExport returned 1"; }, 30000))
        << robot::GetText(main, IDC_STATUS);
    // One file a node, the node names as the host gives them.
    std::vector<std::string> made;
    for (auto& e : fs::directory_iterator(dir)) made.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"w_Lamp.pxf", "w_Platform.pxf"}));
    robot::Close(main);
    EXPECT_EQ(p.Wait(30000), 0);
}
