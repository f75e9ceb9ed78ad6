// Imports arbitrary bytes as a dotXSI file into the host core: the reader
// and the whole scene builder, prompts suppressed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "CalderaTestShell.h"
#include "HostScene.h"
#include "SceneFile.h"
#include "XsiImport.h"

namespace {

const std::string& Folder() {
    // Made once per process; the process id in the name keeps fuzzers running side by side out of
    // each other's input file.
    static const std::string folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("fuzz_xsi_import_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Folder() + "/input.xsi";
    {
        // The block closes the stream, so the bytes are in the file before the importer opens it.
        // Each run overwrites the one before.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    HostScene scene;
    HostInterface ip(scene);
    // Config files are looked for in the temporary folder, not in a real plug-in configuration.
    ip.SetDir(APP_PLUGCFG_DIR, Folder());
    HostImpInterface ii(scene);
    CalderaTestShell shell;
    CXsiImport importer(shell);
    importer.DoImport(path.c_str(), &ii, &ip, TRUE);
    DumpScene(scene);
    return 0;
}
