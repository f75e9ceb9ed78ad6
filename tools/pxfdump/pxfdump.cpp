// pxfdump: prints a PXF file written by the Tarpon exporter.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "PxfFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: pxfdump FILE.pxf\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pxfdump: cannot open %s\n", argv[1]);
        return 2;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    PxfData d;
    std::string err;
    if (!ParsePxf(ss.str(), d, err)) {
        std::fprintf(stderr, "pxfdump: %s: %s\n", argv[1], err.c_str());
        return 1;
    }
    std::fputs(PxfText(d).c_str(), stdout);
    return 0;
}
