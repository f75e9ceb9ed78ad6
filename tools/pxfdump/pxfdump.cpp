// pxfdump: prints a PXF file written by the Tarpon exporter.
#include <cstdio>
#include <cstring>
#include <string>

#include "PxfFile.h"
#include "WholeFile.h"

namespace {

const char kUsage[] =
    "usage: pxfdump FILE.pxf\n"
    "Prints the header, every frame record (the changes, and the position and angles\n"
    "summed from frame 0) and the notes of a PXF file.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // argc is tested first, so argv[1] exists when its first character is read. A leading '-'
    // counts as an unknown option, so a file named "-a.pxf" has to be given as "./-a.pxf".
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string bytes;
    base::ReadResult read = base::ReadWholeFile(argv[1], bytes);
    // A file that cannot be opened exits with 2, like a usage mistake. Other read failures and
    // contents the parser refuses exit with 1, so a script can tell the two apart.
    if (read.status == base::ReadStatus::CannotOpen) {
        std::fprintf(stderr, "pxfdump: cannot open %s\n", argv[1]);
        return 2;
    }
    if (!read) {
        std::fprintf(stderr, "pxfdump: %s\n", read.error.c_str());
        return 1;
    }
    PxfData d;
    std::string err;
    if (!ParsePxf(bytes, d, err)) {
        std::fprintf(stderr, "pxfdump: %s: %s\n", argv[1], err.c_str());
        return 1;
    }
    std::fputs(PxfText(d).c_str(), stdout);
    return 0;
}
