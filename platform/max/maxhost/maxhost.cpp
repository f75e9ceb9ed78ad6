// maxhost: a stand-in for 3ds max that loads plug-in libraries, builds a
// scene from a scene description and runs an exporter or importer on it.
//
//   maxhost [-plugins DIR] [-plugin FILE]... [-allclasses] [-list]
//           [-scene FILE] [-time FRAME] [-export FILE | -import FILE] [-class NAME]
//           [-quiet] [-selected] [-dump FILE] [-out FILE] [-plugcfg DIR] [-window]
//
// Without -list, -export, -import or -dump it opens its window.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "HostScene.h"
#include "PluginSet.h"
#include "SaveFile.h"
#include "SceneFile.h"
#include "HostWindows.h"

namespace {

// Takes a run from its arguments to an exit code. ParseArgs fills Options, then WinMain opens the
// output, loads plug-ins, loads the scene, sets the time, creates the main window, and does the
// listing, the export or import and the dump in that order, before it hands over to the window if
// one was wanted. These steps share one HostSession, so the dump shows the scene as the export or
// import left it. The exit code is 0 on success, 1 when the plug-in returned zero or the scene
// path is not a file, and 2 for the other failures.
std::string ExeDir() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p(path);
    return p.substr(0, p.find_last_of("\\/"));
}

struct Options {
    std::string pluginDir;
    std::vector<std::string> pluginFiles;
    bool allClasses = false, list = false, quiet = false, selected = false, window = false;
    std::string scene, exportFile, importFile, className, dump, out, plugcfg;
    // Kept apart from the value because frame 0 is a valid request. For the text options, empty
    // means not given.
    bool haveTime = false;
    double time = 0;
};

const char* kUsage =
    "usage: maxhost [-plugins DIR] [-plugin FILE]... [-allclasses] [-list]\n"
    "               [-scene FILE] [-time FRAME] [-export FILE | -import FILE] [-class NAME]\n"
    "               [-quiet] [-selected] [-dump FILE|-] [-out FILE] [-plugcfg DIR] [-window]\n";

bool ParseArgs(int argc, char** argv, Options& o, std::string& err) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i past the value so that the loop doesn't read it as an option. The next argument
        // is taken whatever it looks like: "-scene -list" names a scene "-list".
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) {
                err = a + " needs a value";
                return false;
            }
            dst = argv[++i];
            return true;
        };
        if (a == "-plugins") {
            if (!value(o.pluginDir)) return false;
        } else if (a == "-plugin") {
            // Goes through a local so that repeated -plugin options add up, whereas repeating
            // another option replaces its earlier value.
            std::string f;
            if (!value(f)) return false;
            o.pluginFiles.push_back(f);
        } else if (a == "-allclasses")
            o.allClasses = true;
        else if (a == "-list")
            o.list = true;
        else if (a == "-quiet")
            o.quiet = true;
        else if (a == "-selected")
            o.selected = true;
        else if (a == "-window")
            o.window = true;
        else if (a == "-scene") {
            if (!value(o.scene)) return false;
        } else if (a == "-export") {
            if (!value(o.exportFile)) return false;
        } else if (a == "-import") {
            if (!value(o.importFile)) return false;
        } else if (a == "-class") {
            if (!value(o.className)) return false;
        } else if (a == "-dump") {
            if (!value(o.dump)) return false;
        } else if (a == "-out") {
            if (!value(o.out)) return false;
        } else if (a == "-plugcfg") {
            if (!value(o.plugcfg)) return false;
        } else if (a == "-time") {
            std::string t;
            if (!value(t)) return false;
            char* end = nullptr;
            o.time = std::strtod(t.c_str(), &end);
            // *end rejects trailing text such as "12x". The range test is written negated so that
            // NaN, for which both comparisons are false, is refused too.
            if (t.empty() || *end || !(o.time > -100000 && o.time < 100000)) {
                err = "-time needs a frame number between -100000 and 100000";
                return false;
            }
            o.haveTime = true;
        } else if (!a.empty() && a[0] != '-' && o.scene.empty()) {
            o.scene = a;
        } else {
            err = "unknown argument " + a;
            return false;
        }
    }
    if (!o.exportFile.empty() && !o.importFile.empty()) {
        err = "-export and -import cannot be used together";
        return false;
    }
    return true;
}

// Text output of a command-line run: the -out file (saved when the run
// ends), or standard output.
class Output {
  public:
    explicit Output(const std::string& path) {
        if (!path.empty()) m_file.Open(path);
    }
    ~Output() {
        if (m_file.IsOpen()) m_file.Commit();
    }
    // Tells a file that would not open from no file asked for. Put falls back to standard output
    // in both cases, so this has to be checked first.
    bool Ok(const std::string& path) const { return path.empty() || m_file.IsOpen(); }
    void Put(const std::string& s) {
        if (m_file.IsOpen()) {
            m_file.Write(s);
            return;
        }
        std::fwrite(s.data(), 1, s.size(), stdout);
        std::fflush(stdout);
    }

  private:
    base::SaveFile m_file;
};

}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    // Registers the progress bar class, which must exist before a window that uses it is created.
    InitCommonControlsEx(&icc);
    Options o;
    std::string err;
    bool gui = false;
    // WinMain receives the command line as one string, so the runtime's already split arguments
    // are used.
    if (!ParseArgs(__argc, __argv, o, err)) {
        std::fputs((err + "\n" + kUsage).c_str(), stderr);
        return 2;
    }
    // -window opens the window even beside other actions: "-list -window" prints the listing first
    // and then shows it.
    gui = o.window || (!o.list && o.exportFile.empty() && o.importFile.empty() && o.dump.empty());
    Output out(o.out);
    if (!out.Ok(o.out)) {
        std::fputs(("cannot write " + o.out + "\n").c_str(), stderr);
        return 2;
    }
    // Reports where the user will see it, and returns 2 so that callers can write "return
    // fail(...)".
    auto fail = [&](const std::string& text) {
        if (gui)
            MessageBoxA(nullptr, text.c_str(), "maxhost", MB_OK | MB_ICONERROR);
        else
            std::fputs((text + "\n").c_str(), stderr);
        return 2;
    };

    // Locals are destroyed in reverse order: the interface and the UI go first, then the session,
    // whose scene goes before its plug-in libraries are unloaded.
    HostSession s;
    s.inst = inst;
    WinHostUi ui(inst);
    HostInterface ip(s.scene, &ui);
    s.ui = &ui;
    s.ip = &ip;
    std::string cfg = o.plugcfg.empty() ? ExeDir() + "\\plugcfg" : o.plugcfg;
    // The call fails when the folder already exists, which is fine here.
    CreateDirectoryA(cfg.c_str(), nullptr);
    ip.SetDir(APP_PLUGCFG_DIR, cfg);

    std::vector<std::string> loadErrors;
    // Naming files with -plugin turns off the default folder; giving -plugins as well loads both.
    if (o.pluginFiles.empty() || !o.pluginDir.empty())
        s.plugins.LoadFolder(o.pluginDir.empty() ? ExeDir() + "\\plugins" : o.pluginDir, o.allClasses, loadErrors);
    for (const auto& f : o.pluginFiles) {
        std::string e;
        if (!s.plugins.Load(f, o.allClasses, e)) loadErrors.push_back(e);
    }
    if (!loadErrors.empty()) {
        std::string all;
        for (const auto& e : loadErrors) all += e + "\n";
        // Errors end a command-line run and a run that named its plug-ins. A window that only
        // scanned a folder warns and goes on with the libraries that did load.
        if (!gui || !o.pluginFiles.empty()) return fail(all);
        MessageBoxA(nullptr, all.c_str(), "maxhost", MB_OK | MB_ICONWARNING);
    }

    if (!o.scene.empty()) {
        bool notAFile = false;
        if (!LoadSceneFile(o.scene, s.scene, err, &notAFile)) {
            int code = fail(err);
            return notAFile ? 1 : code;  // a folder or a pipe given as the scene
        }
        s.scenePath = o.scene;
    }
    if (o.haveTime) {
        // Has to follow the scene load, since the conversion uses the scene's ticks per frame: at
        // 160 ticks, frame 10 becomes 1600. The limit keeps the cast within 32 bits.
        double ticks = o.time * s.scene.TicksPerFrame();
        if (!(ticks > -1.0e9 && ticks < 1.0e9)) return fail("-time is out of reach at this scene's ticks per frame");
        s.scene.SetTime((TimeValue)ticks);
    }

    // Created hidden in command-line runs too, so that the UI has a main window to give out. Each
    // later exit must therefore destroy it.
    HWND main = CreateMainWindow(s, gui);
    ui.SetMainWindow(main);
    if (o.list) out.Put(s.plugins.Listing());

    int code = 0;
    if (!o.exportFile.empty() || !o.importFile.empty()) {
        bool exporting = !o.exportFile.empty();
        const std::string& file = exporting ? o.exportFile : o.importFile;
        // Points into the session's class list, so no library may be loaded while c is in use.
        const PluginClass* c =
            s.plugins.Find(exporting ? SCENE_EXPORT_CLASS_ID : SCENE_IMPORT_CLASS_ID, o.className, file);
        if (!c) {
            if (main) DestroyWindow(main);
            return fail(std::string("no ") + (exporting ? "exporter" : "importer") + " class for " +
                        (o.className.empty() ? file : o.className));
        }
        int r = exporting ? RunExport(s, *c, file, o.quiet, o.selected ? SCENE_EXPORT_SELECTED : 0)
                          : RunImport(s, *c, file, o.quiet);
        out.Put(std::string(exporting ? "DoExport" : "DoImport") + " " +
                (c->desc->ClassName() ? c->desc->ClassName() : "") + " " + file + " -> " + std::to_string(r) + "\n");
        // A plug-in result of zero means failure, the reverse of an exit code.
        code = r ? 0 : 1;
    }
    if (!o.dump.empty()) {
        std::string text = DumpScene(s.scene);
        // "-" goes through Output, so it lands in the -out file when there is one.
        if (o.dump == "-") {
            out.Put(text);
        } else {
            if (!base::SaveBytes(o.dump, text)) {
                if (main) DestroyWindow(main);
                return fail("cannot write " + o.dump);
            }
        }
    }
    if (gui && main) {
        RunMainWindow(s, main);
    } else if (main) {
        DestroyWindow(main);
    }
    return code;
}
