// Speed figures of Tolva's preview in radiant.exe under wine: the CPU time of
// one frame of an eight-stage shader in a 256x256 pane, beside a frame that
// only clears and swaps the same pane, and the process's CPU load with one
// pane open. Exits non-zero when it could not measure or one pane keeps a
// core busy.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Robot.h"
#include "TestFiles.h"
#include "radiant/resource.h"

namespace {

namespace fs = std::filesystem;

const char kScript[] =
    "textures/bench/eight\n{\n"
    "\t{\n\t\tmap $lightmap\n\t\trgbGen identity\n\t}\n"
    "\t{\n\t\tmap textures/demo/bricks.tga\n\t\tblendFunc filter\n\t\ttcMod scroll 0.5 0\n\t}\n"
    "\t{\n\t\tmap textures/demo/glow.tga\n\t\tblendFunc add\n\t\trgbGen wave sin 0.5 0.5 0 1\n\t}\n"
    "\t{\n\t\tmap textures/demo/red.tga\n\t\tblendFunc GL_DST_COLOR GL_ONE\n\t\ttcMod rotate 30\n\t}\n"
    "\t{\n\t\tmap textures/demo/blue.tga\n\t\tblendFunc blend\n\t\talphaFunc GE128\n"
    "\t\ttcMod stretch sin 1 0.2 0 0.5\n\t}\n"
    "\t{\n\t\tanimMap 2 textures/demo/red.tga textures/demo/green.tga\n\t\tblendFunc add\n"
    "\t\ttcMod turb 0 0.1 0 1\n\t}\n"
    "\t{\n\t\tmap textures/demo/green.tga\n\t\tblendFunc filter\n\t\ttcGen environment\n\t}\n"
    "\t{\n\t\tclampmap textures/demo/bricks.tga\n\t\tblendFunc add\n\t\ttcMod scale 2 2\n\t\trgbGen vertex\n\t}\n"
    "}\n\n"
    "textures/bench/clear\n{\n}\n";

constexpr int kPane = 256;
constexpr DWORD kSettleMs = 700, kMeasureMs = 3000;

// The host's own CPU time: wine gives no other process's times.
double CpuSeconds(HWND main) {
    DWORD_PTR milliseconds = 0;
    if (!SendMessageTimeoutA(main, RADIANT_CPU_TIME, 0, 0, SMTO_ABORTIFHUNG, 5000, &milliseconds)) return -1;
    return static_cast<LONG_PTR>(milliseconds) < 0 ? -1 : milliseconds / 1000.0;
}

HWND PreviewPane(HWND frame) {
    const int firstPane = 0xE900;  // the splitter's id; its columns follow
    HWND splitter = GetDlgItem(frame, firstPane);
    return splitter ? GetDlgItem(splitter, firstPane + 1) : nullptr;
}

// Sizes the frame until its preview pane is kPane square.
bool SizePane(HWND frame, HWND pane) {
    for (int round = 0; round < 5; ++round) {
        RECT client{}, outer{};
        GetClientRect(pane, &client);
        if (client.right == kPane && client.bottom == kPane) return true;
        GetWindowRect(frame, &outer);
        SetWindowPos(frame, HWND_TOP, 40, 40, outer.right - outer.left + kPane - client.right,
                     outer.bottom - outer.top + kPane - client.bottom, SWP_NOACTIVATE);
        Sleep(300);
    }
    return false;
}

struct Figures {
    bool measured = false;
    double cpuSeconds = 0;  // of the whole process over the measurement
    long frames = 0;
};

// Runs the host with Tolva open on one shader and measures it for a while.
Figures Measure(const std::string& game, const std::string& texture) {
    Figures figures;
    robot::Process host;
    const std::string args = "--game \"" + game + "\" --select " + texture + " --dispatch Go...";
    if (!host.Start(testsupport::ProgramFolder() + "radiant.exe", args, testsupport::ProgramFolder())) {
        std::fprintf(stderr, "bench_shader_preview: cannot start radiant.exe\n");
        return figures;
    }
    HWND main = robot::FindTopWindow("Q3Radiant", "RadiantMain", host.Pid(), 30000);
    HWND frame = robot::FindTopWindow("scripts\\bench.shader", "", host.Pid(), 30000);
    HWND pane = frame ? PreviewPane(frame) : nullptr;
    if (!main || !pane || !SizePane(frame, pane)) {
        std::fprintf(stderr, "bench_shader_preview: no 256x256 preview of %s\n", texture.c_str());
        return figures;
    }
    Sleep(kSettleMs);
    DWORD_PTR before = 0, after = 0;
    const double cpuBefore = CpuSeconds(main);
    SendMessageTimeoutA(main, RADIANT_SWAP_COUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &before);
    Sleep(kMeasureMs);
    SendMessageTimeoutA(main, RADIANT_SWAP_COUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &after);
    const double cpuAfter = CpuSeconds(main);
    figures.frames = static_cast<long>(after - before);
    figures.cpuSeconds = cpuAfter - cpuBefore;
    figures.measured = figures.frames > 0 && cpuBefore >= 0 && cpuAfter >= cpuBefore;
    robot::Close(main);
    host.Wait(10000);
    return figures;
}

// The example game folder, a Unix path under wine.
fs::path ExampleGame() {
    std::string path = RADIANT_GAME;
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    return path;
}

}  // namespace

int main() {
    testsupport::TempFolder folder("bench_preview");
    const fs::path game = fs::path(folder.Path()) / "game";
    std::error_code error;
    fs::create_directories(game / "scripts", error);
    fs::copy(ExampleGame() / "textures", game / "textures", fs::copy_options::recursive, error);
    if (error || !testsupport::WriteFileText((game / "scripts" / "bench.shader").string(), kScript)) {
        std::fprintf(stderr, "bench_shader_preview: cannot make the game folder in %s\n", folder.Path().c_str());
        return 1;
    }
    const Figures eight = Measure(game.string(), "bench/eight");
    const Figures clear = Measure(game.string(), "bench/clear");
    if (!eight.measured || !clear.measured) {
        std::fprintf(stderr, "bench_shader_preview: no frames measured\n");
        return 1;
    }
    const double seconds = kMeasureMs / 1000.0;
    const double eightMs = eight.cpuSeconds * 1000 / eight.frames, clearMs = clear.cpuSeconds * 1000 / clear.frames;
    std::printf("preview, 8 stages, %dx%d pane: %.3f ms CPU a frame (%ld frames in %.1f s)\n", kPane, kPane, eightMs,
                eight.frames, seconds);
    std::printf("no stages (clear and swap only), same pane: %.3f ms CPU a frame (%ld frames in %.1f s)\n", clearMs,
                clear.frames, seconds);
    std::printf("ratio 8 stages / no stages: %.2f\n", clearMs > 0 ? eightMs / clearMs : 0.0);
    const double load = eight.cpuSeconds / seconds;
    std::printf("process CPU with one pane open: %.0f%% of a core\n", load * 100);
    if (load >= 0.95) {
        std::fprintf(stderr, "bench_shader_preview: one pane keeps a core busy\n");
        return 1;
    }
    return 0;
}
