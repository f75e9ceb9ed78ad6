// Benchmark under wine: QuaverEditor opening an entity file of 2,000 and of
// 4,000 entities (nine events each, a few hooks) and filling its tree, timed
// from the drop of the file on the running program until the tree holds
// every row; beside it the time the entity reader alone takes for the file.
#include "EntityFile.h"
#include "EntityFixture.h"
#include "Robot.h"
#include "RobotApp.h"
#include "TestFiles.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

int HookRows(CQuaverEdHook* hook) {
    int rows = 0;
    for (; hook; hook = hook->GetNext()) rows += 1 + HookRows(hook->GetFirstSubHook());
    return rows;
}

// The rows the tree shows for a file: an entity row, nine slot rows and the hooks.
int TreeRows(const CEntityFile& file) {
    int rows = 0;
    for (CEntity* entity = file.GetFirstEntity(); entity; entity = entity->GetNext()) {
        rows += 1 + kEventSlotCount;
        for (int slot = 0; slot < kEventSlotCount; ++slot)
            if (CEntityEvent* event = entity->GetEvent(slot)) rows += HookRows(event->GetFirstHook());
    }
    return rows;
}

struct Figures {
    double readMs = 0;
    double openMs = 0;
    int rows = 0;
};

constexpr int kRuns = 3;

// Best of kRuns: the reader alone, and the program's open and fill.
bool Measure(robot::MdiProgram& app, const std::string& path, Figures& figures) {
    figures.readMs = figures.openMs = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        auto start = Clock::now();
        CEntityFile file(nullptr, path.c_str());
        figures.readMs = std::min(figures.readMs, Ms(start));
        figures.rows = TreeRows(file);
    }
    std::string title = "QuaverEditor - " + path.substr(path.find_last_of("\\/") + 1);
    size_t before = robot::MdiChildren(app.Frame()).size();
    for (int run = 0; run < kRuns; ++run) {
        auto start = Clock::now();
        if (!robot::DropFiles(app.Frame(), {path})) return false;
        HWND tree = nullptr;
        bool filled = robot::WaitFor(
            [&] {
                if (robot::WindowText(app.Frame()) != title) return false;
                tree = app.Tree();
                DWORD_PTR count = 0;
                return tree && SendMessageTimeoutA(tree, TVM_GETCOUNT, 0, 0, SMTO_NORMAL, 60000, &count) &&
                       int(count) == figures.rows;
            },
            120000);
        if (!filled) return false;
        figures.openMs = std::min(figures.openMs, Ms(start));
        if (!app.Command({"File", "Close"})) return false;
        if (!robot::WaitFor([&] { return robot::MdiChildren(app.Frame()).size() == before; }, 60000)) return false;
    }
    return true;
}

class Editor : public robot::MdiProgram {
  public:
    explicit Editor(const std::string& folder) {
        if (!m_process.Start(testsupport::ProgramFolder() + "QuaverEditor.exe", "", folder)) return;
        m_frame = robot::FindTopWindowPrefix("QuaverEditor", m_process.Pid(), 30000);
    }
};

}  // namespace

// Arguments, for a quick look: the two entity counts (2,000 and 4,000).
int main(int argc, char** argv) {
    testsupport::TempFolder folder("bench_quaver");
    int sizes[2] = {2000, 4000};
    if (argc == 3) {
        sizes[0] = std::atoi(argv[1]);
        sizes[1] = std::atoi(argv[2]);
    }
    std::string paths[2];
    for (int i = 0; i < 2; ++i) {
        paths[i] = folder.File("bench" + std::to_string(sizes[i]) + ".ent");
        CEntityFile file;
        AddNineEventEntities(file, sizes[i]);
        if (!file.SaveAs(nullptr, paths[i].c_str())) {
            std::fprintf(stderr, "bench_entity_tree: cannot write %s\n", paths[i].c_str());
            return 1;
        }
    }
    Editor app(folder.Path());
    if (!app.Frame()) {
        std::fprintf(stderr, "bench_entity_tree: QuaverEditor showed no frame\n");
        return 1;
    }
    Figures figures[2];
    for (int i = 0; i < 2; ++i) {
        if (!Measure(app, paths[i], figures[i])) {
            std::fprintf(stderr, "bench_entity_tree: opening %s did not fill the tree\n", paths[i].c_str());
            return 1;
        }
    }
    robot::MenuCommand(app.Frame(), {"File", "Exit"});
    app.Process().Wait(30000);
    for (int i = 0; i < 2; ++i)
        std::printf("RESULT entity_tree entities=%d rows=%d open_and_fill_ms=%.0f read_alone_ms=%.0f\n", sizes[i],
                    figures[i].rows, figures[i].openMs, figures[i].readMs);
    std::printf("RESULT entity_tree open_and_fill_ratio_4000_over_2000=%.2f (target <= 2.3) read_ratio=%.2f\n",
                figures[1].openMs / figures[0].openMs, figures[1].readMs / figures[0].readMs);
    return 0;
}
