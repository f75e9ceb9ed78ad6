// xsidump: reads a dotXSI file with the plug-in's reader and prints the
// template tree it read, or the reader's error and a non-zero exit.
#include <cstdio>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "WholeFile.h"
#include "XsiDump.h"
#include "XsiLoad.h"
#include "XsiScene.h"

namespace {

const char kUsage[] =
    "usage: xsidump FILE.xsi\n"
    "Reads a dotXSI 3.0 text file as the Caldera importer does and prints the\n"
    "templates it read, one line each, nested ones indented. A file the reader\n"
    "refuses prints \"error: \" and the reader's message, and exits 1.\n"
    "  -h, --help  print this text\n";

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || (argv[1][0] == '-' && argv[1][1] != '\0')) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* path = argv[1];
    // A folder, a pipe or a device is no input; base says which it is.
    if (!base::IsRegularFile(path)) {
        std::string none;
        base::ReadResult input = base::ReadWholeFile(path, none);
        if (input.status == base::ReadStatus::NotAFile) {
            std::fprintf(stderr, "xsidump: %s\n", input.error.c_str());
            return 1;
        }
    }

    CXsiScene scene;
    XsiImportTokenizer tokenizer;
    CXsiLoadResult r = XsiLoadFile(scene, path, tokenizer.Get());
    if (!r.ok) {
        std::string message = "error: " + XsiDescribe(r) + "\n";
        std::fputs(message.c_str(), stdout);
        return 1;
    }
    std::string dump = XsiDumpScene(scene);
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    return 0;
}
