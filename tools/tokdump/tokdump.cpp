// tokdump: prints each token of a file (line, type id, text) and each error
// the tokenizer reports (code, message).
//
//   tokdump [--reduced] [--flags N] [--symbols "{ } ; ,"] [--keywords "a b"]
//           [--comment C] FILE
//   tokdump -h | --help
//
// The line is the tokenizer's own GetLine() once the token is read (the line
// its messages report). Symbols get the ids 9, 10, ... in the order given; keywords the ids after
// them. Flags are decimal or 0x-hexadecimal. Texts are printed with '\' as
// "\\" and control bytes as "\xNN".
#include "TokDump.h"
#include "WholeFile.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

std::vector<std::string> Words(const char* text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

const char kUsage[] =
    "usage: tokdump [--reduced] [--flags N] [--symbols \"{ } ; ,\"] [--keywords \"a b\"] "
    "[--comment C] FILE\n";

// A wrong command line: the usage on stderr.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);  // the same bytes in both builds
#endif
    DumpOptions options;
    bool reduced = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (!std::strcmp(a, "-h") || !std::strcmp(a, "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!std::strcmp(a, "--reduced")) {
            reduced = true;
        } else if (!std::strcmp(a, "--full")) {
            reduced = false;
        } else if (!std::strcmp(a, "--flags")) {
            const char* v = value();
            if (!v) return Usage();
            char* end = nullptr;
            unsigned long f = std::strtoul(v, &end, 0);
            if (!end || *end) return Usage();
            options.flags = uint32_t(f);
        } else if (!std::strcmp(a, "--symbols")) {
            const char* v = value();
            if (!v) return Usage();
            options.symbols = Words(v);
        } else if (!std::strcmp(a, "--keywords")) {
            const char* v = value();
            if (!v) return Usage();
            options.keywords = Words(v);
        } else if (!std::strcmp(a, "--comment")) {
            const char* v = value();
            if (!v || std::strlen(v) != 1) return Usage();
            options.commentChar = v[0];
        } else if (a[0] == '-' && a[1]) {
            return Usage();
        } else if (options.file.empty()) {
            options.file = a;
        } else {
            return Usage();
        }
    }
    if (options.file.empty()) return Usage();
    // A folder, a pipe or a device is refused before the tokenizer opens it;
    // for a path that is no regular file the whole-file read reads nothing
    // and only says why.
    if (!base::IsRegularFile(options.file)) {
        std::string none;
        base::ReadResult refused = base::ReadWholeFile(options.file, none);
        if (!refused) {
            std::fprintf(stderr, "tokdump: %s\n", refused.error.c_str());
            return 1;
        }
    }
    bool ok = reduced ? DumpReduced(options, stdout) : DumpFull(options, stdout);
    if (!ok) {
        std::fprintf(stderr, "tokdump: cannot read %s\n", options.file.c_str());
        return 1;
    }
    return 0;
}
