// xsidump: reads a dotXSI file with the plug-in's reader and prints the
// template tree it read, or the reader's error and a non-zero exit.
#include <cstdio>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "XsiDump.h"
#include "XsiLoad.h"
#include "XsiScene.h"

int main(int argc, char** argv) {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fputs("usage: xsidump FILE.xsi\n", stderr);
        return 2;
    }
    CXsiScene scene;
    XsiImportTokenizer tokenizer;
    CXsiLoadResult r = XsiLoadFile(scene, argv[1], tokenizer.Get());
    if (!r.ok) {
        std::string message = "error: " + XsiDescribe(r) + "\n";
        std::fputs(message.c_str(), stdout);
        return 1;
    }
    std::string dump = XsiDumpScene(scene);
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    return 0;
}
