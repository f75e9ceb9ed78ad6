// maxhost.exe loads Caldera.dle under wine: lists its two classes, exports and
// imports the examples like the native build, and runs both option dialogs,
// whose options reach Corrie.cfg and Caldera.cfg.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "Robot.h"
#include "TestFiles.h"
#include "XsiGoldenText.h"
#include "XsiLoad.h"
#include "XsiScene.h"
#include "resource.h"

namespace fs = std::filesystem;

namespace {

// The longest wait for a dialog to appear or a control to change.
constexpr int kWait = 20000;

using testsupport::ReadFileText;

// A folder for one test's output and config files. The members must stay in this order, because
// dir is built from folder; dir ends in a backslash, so file names can be appended directly.
struct OutFolder {
    testsupport::TempFolder folder{"caldera"};
    std::string dir = folder.Path() + "\\";
};

// Adds the quotes and escapes nothing. A backslash at the end of the text would escape the closing
// quote on a Windows command line, so folders are passed as folder.Path() and not as dir.
std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

std::string Example(const std::string& name) {
    return std::string(XSI_EXAMPLES_MAX) + "/" + name + ".scene";
}

// maxhost with only Caldera loaded and its config files in the folder given.
bool StartHost(robot::Process& p, const std::string& args, const OutFolder& out) {
    // Names are appended without a separator, so the folder must already end in one.
    const std::string bin = testsupport::ProgramFolder();
    return p.Start(
        bin + "maxhost.exe",
        "-plugin " + Quote(bin + "plugins\\Caldera.dle") + " -plugcfg " + Quote(out.folder.Path()) + " " + args, bin);
}

// Runs the host to its end and returns what Wait reports. -100 marks a host that did not start,
// which keeps that case apart from a failed run.
long RunHost(const std::string& args, const OutFolder& out, int waitMs = 60000) {
    robot::Process p;
    if (!StartHost(p, args, out)) return -100;
    return p.Wait(waitMs);
}

// Checks the same ids, names and version as the CalderaClasses tests, but read through the loaded
// plug-in, so it also covers the exports and string resources of the built file.
TEST(CalderaMaxhost, ListsTheImporterAndTheExporter) {
    OutFolder out;
    ASSERT_EQ(RunHost("-list -out " + Quote(out.dir + "list.txt"), out), 0);
    const std::string list = ReadFileText(out.dir + "list.txt");
    EXPECT_NE(list.find("library Caldera.dle | XSI File Importer/Exporter | version 0x10680800 | classes 2"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("[0] import | Caldera | 0x145EDC83 0x2A6EE855 | super 0x00000A10 | Standard | ext xsi | "
                        "SoftImage XSI version 3.0 xsi File | XSI 3.0 | version 100"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("[1] export | Caldera | 0x1D22C17B 0x182B8640 | super 0x00000A20 | Standard | ext xsi | "
                        "SoftImage XSI version 3.0 xsi File | XSI 3.0 | version 100"),
              std::string::npos)
        << list;
}

TEST(CalderaMaxhost, ExportsTheExamplesLikeTheNativeBuild) {
    OutFolder out;
    ASSERT_EQ(RunHost("-scene " + Quote(Example("character")) + " -quiet -export " + Quote(out.dir + "c.xsi"), out), 0);
    const std::string made = ReadFileText(out.dir + "c.xsi");
    const std::string expected = ReadFileText(std::string(XSI_EXAMPLES_XSI) + "/character.xsi");
    // Without this check, an empty expected text would match an empty export and the comparison
    // below would pass.
    EXPECT_FALSE(expected.empty());
    // User and time differ between runs, so both are taken out of each text before comparing.
    EXPECT_TRUE(WithoutUserAndTime(made) == WithoutUserAndTime(expected)) << made;

    // This scene is not compared with a stored text. Its export is read back with the plug-in's
    // own loader and must parse and hold at least one model.
    ASSERT_EQ(RunHost("-scene " + Quote(Example("courtyard")) + " -quiet -export " + Quote(out.dir + "y.xsi"), out), 0);
    CXsiScene scene;
    XsiImportTokenizer tokenizer;
    const CXsiLoadResult read = XsiLoadFile(scene, (out.dir + "y.xsi").c_str(), tokenizer.Get());
    EXPECT_TRUE(read.ok) << read.text << " line " << read.line;
    EXPECT_NE(scene.GetModels(), nullptr);
}

TEST(CalderaMaxhost, ExportDialogOptionsReachTheConfigFile) {
    OutFolder out;
    robot::Process p;
    ASSERT_TRUE(StartHost(p, "-scene " + Quote(Example("character")) + " -export " + Quote(out.dir + "d.xsi"), out));
    // The process id limits the search to the host just started, so a dialog with the same caption
    // in another process is not driven by mistake.
    HWND dialog = robot::FindTopWindow("XSI Export", "", p.Pid(), kWait);
    ASSERT_NE(dialog, nullptr);
    for (int id : {IDC_MESHS, IDC_ANIMATIONS, IDC_BONES, IDC_POINT_WEIGHTS, IDC_BASEPOSE, IDC_SRT,
                   IDC_LOCAL_TEXTURE_NAMES, IDC_SHADER_NAMES_PSET})
        EXPECT_TRUE(robot::IsChecked(dialog, id)) << id;
    // These options are both off and disabled in the export dialog, so the user cannot turn them
    // on.
    for (int id : {IDC_LIGHTS, IDC_IK_CHAINS, IDC_BONES_AS_NULLS, IDC_ANIMATION_SUBRANGE, IDC_FLATTEN, IDC_RESCALE}) {
        EXPECT_FALSE(robot::IsChecked(dialog, id)) << id;
        EXPECT_FALSE(robot::IsEnabled(dialog, id)) << id;
    }
    EXPECT_EQ(robot::GetText(dialog, IDC_STRIP_TEXT), "\\base\\");
    EXPECT_TRUE(robot::IsEnabled(dialog, IDC_STRIP_TEXT));
    // The end frame comes from the scene, and the same 20 is looked for in the config file below.
    EXPECT_EQ(robot::GetText(dialog, IDC_END_FRAME), "20");
    EXPECT_FALSE(robot::IsEnabled(dialog, IDC_END_FRAME));

    ASSERT_TRUE(robot::Click(dialog, IDC_BONES));  // cannot be changed
    ASSERT_TRUE(robot::Click(dialog, IDC_MESHS));
    // The Bones click was sent before this one. Once Meshs has changed, Bones has been handled
    // too, and finding it still checked proves that the click had no effect, not that it was still
    // waiting.
    EXPECT_TRUE(robot::WaitFor([&] { return !robot::IsChecked(dialog, IDC_MESHS); }, kWait));
    EXPECT_TRUE(robot::IsChecked(dialog, IDC_BONES));
    // The edit takes no more than the config file keeps, typed or set.
    EXPECT_EQ(SendMessageA(robot::Control(dialog, IDC_STRIP_TEXT), EM_GETLIMITTEXT, 0, 0), 255);
    // 10 characters plus 300 make 310, so the text has to be cut to the limit of 255.
    ASSERT_TRUE(robot::SetText(dialog, IDC_STRIP_TEXT, "\\textures\\" + std::string(300, 'x')));
    ASSERT_TRUE(robot::Click(dialog, IDOK));
    EXPECT_EQ(p.Wait(60000), 0);

    const std::string cfg = ReadFileText(out.dir + "Corrie.cfg");
    // The fixed part is 27 bytes: 24 up to and including the length byte at offset 23, then the
    // 255 characters, then 3 more bytes. A change to the file layout shifts the offsets used
    // below.
    ASSERT_EQ(cfg.size(), 27u + 255u);
    EXPECT_EQ(cfg[12], 0);  // "Meshs"
    EXPECT_EQ(cfg[13], 1);  // "Bones"
    EXPECT_EQ(cfg[8], 20);  // the end frame from the scene
    // The cast is needed because a signed char would give -1 for this byte.
    EXPECT_EQ((unsigned char)cfg[23], 255);
    EXPECT_EQ(cfg.substr(24, 10), "\\textures\\");
    const std::string made = ReadFileText(out.dir + "d.xsi");
    // The model is still exported while its mesh is gone, so the unticked option reached the
    // export as well as the config file.
    EXPECT_NE(made.find("SI_Model MDL-Body"), std::string::npos);
    EXPECT_EQ(made.find("SI_Mesh"), std::string::npos);
}

// Leaves the dialog with Cancel and checks that neither the scene file nor the config file
// appears, although the host ends with 0.
TEST(CalderaMaxhost, CancelInTheExportDialogWritesNothing) {
    OutFolder out;
    robot::Process p;
    ASSERT_TRUE(StartHost(p, "-scene " + Quote(Example("character")) + " -export " + Quote(out.dir + "n.xsi"), out));
    HWND dialog = robot::FindTopWindow("XSI Export", "", p.Pid(), kWait);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(robot::Click(dialog, IDCANCEL));
    EXPECT_EQ(p.Wait(60000), 0);  // a cancel is success to the host
    EXPECT_FALSE(fs::exists(out.dir + "n.xsi"));
    EXPECT_FALSE(fs::exists(out.dir + "Corrie.cfg"));
}

std::string XsiExample(const std::string& name) {
    return std::string(XSI_EXAMPLES_XSI) + "/" + name;
}

// Imports each example without a dialog and compares the scene the host then holds with the stored
// dump. Each name gets its own folder, so no config file or dump carries over from the one before.
TEST(CalderaMaxhost, ImportsTheExamplesLikeTheNativeBuild) {
    for (const char* name : {"box", "animated", "all_templates", "skinned_arm", "character"}) {
        OutFolder out;
        const std::string dump = out.dir + "scene.dump";
        ASSERT_EQ(
            RunHost("-import " + Quote(XsiExample(std::string(name) + ".xsi")) + " -quiet -dump " + Quote(dump), out),
            0)
            << name;
        const std::string expected = ReadFileText(XsiExample(std::string(name) + ".import.dump"));
        // Guards against an empty expected dump being matched by an empty result.
        EXPECT_FALSE(expected.empty()) << name;
        EXPECT_TRUE(SameSceneDump(LfText(ReadFileText(dump)), LfText(expected))) << name;
    }
}

TEST(CalderaMaxhost, ImportDialogOptionsReachTheConfigFileAndTheImport) {
    OutFolder out;
    robot::Process p;
    const std::string dump = out.dir + "scene.dump";
    ASSERT_TRUE(StartHost(p, "-import " + Quote(XsiExample("character.xsi")) + " -dump " + Quote(dump), out));
    HWND dialog = robot::FindTopWindow("XSI Import", "", p.Pid(), kWait);
    ASSERT_NE(dialog, nullptr);
    for (int id : {IDC_MESHS, IDC_ANIMATIONS, IDC_BONES, IDC_POINT_WEIGHTS, IDC_BASEPOSE, IDC_SRT})
        EXPECT_TRUE(robot::IsChecked(dialog, id)) << id;
    for (int id : {IDC_LIGHTS, IDC_IK_CHAINS, IDC_BONES_AS_NULLS, IDC_ANIMATION_SUBRANGE, IDC_SUBSTITUTE})
        EXPECT_FALSE(robot::IsChecked(dialog, id)) << id;
    ASSERT_TRUE(robot::Click(dialog, IDC_ANIMATIONS));
    // Waits until the click shows before pressing OK, so the saved options are sure to include it.
    EXPECT_TRUE(robot::WaitFor([&] { return !robot::IsChecked(dialog, IDC_ANIMATIONS); }, kWait));
    ASSERT_TRUE(robot::Click(dialog, IDOK));
    EXPECT_EQ(p.Wait(60000), 0);

    const std::string cfg = ReadFileText(out.dir + "Caldera.cfg");
    // The import file ends where the export file has its length byte, at offset 23, since it holds
    // no strip text. The switches checked here sit at the same kind of offset in both: 12 is
    // "Meshs" in each.
    ASSERT_EQ(cfg.size(), 23u);
    EXPECT_EQ(cfg[0], 3);   // the version
    EXPECT_EQ(cfg[12], 1);  // "Meshs"
    EXPECT_EQ(cfg[15], 0);  // "Animations"
    // Without animations the nodes keep only their base pose and first frame.
    const std::string built = ReadFileText(dump);
    EXPECT_NE(built.find("node \"Thigh\""), std::string::npos) << built;
    // Frames are 160 ticks apart, so a key at 160 would be frame 1, the first one that only an
    // animation could bring.
    EXPECT_EQ(built.find("key 160 "), std::string::npos) << built;
}

TEST(CalderaMaxhost, CancelInTheImportDialogBuildsNothing) {
    OutFolder out;
    robot::Process p;
    const std::string dump = out.dir + "scene.dump";
    ASSERT_TRUE(StartHost(p, "-import " + Quote(XsiExample("character.xsi")) + " -dump " + Quote(dump), out));
    HWND dialog = robot::FindTopWindow("XSI Import", "", p.Pid(), kWait);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(robot::Click(dialog, IDCANCEL));
    EXPECT_EQ(p.Wait(60000), 0);  // a cancel is success to the host
    // The dump is searched for nodes and not tested for existence, because what matters is that
    // the cancelled import added nothing to the scene.
    EXPECT_EQ(ReadFileText(dump).find("node "), std::string::npos);
    EXPECT_FALSE(fs::exists(out.dir + "Caldera.cfg"));
}

}  // namespace
