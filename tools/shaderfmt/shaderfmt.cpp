// shaderfmt: reads a shader script with the editor's own parser and prints it
// in the editor's normalised layout, or the parse error with its line.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "ScriptText.h"

namespace {

int Usage() {
    std::fputs(
        "usage: shaderfmt [--crlf] [-o OUTPUT] SCRIPT\n"
        "  prints SCRIPT normalised (sorted shaders, no comments, tab indents);\n"
        "  --crlf  end lines with CR LF, as the editor saves them\n"
        "  -o      write the result to OUTPUT (CR LF) instead of printing it\n",
        stderr);
    return 2;
}

bool ReadInput(const std::string& path, std::string& text) {
    if (path == "-") {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    bool crlf = false;
    std::string output;
    std::string input;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--crlf") {
            crlf = true;
        } else if (a == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (a == "-h" || a == "--help") {
            return Usage();
        } else if (input.empty() && (a == "-" || a[0] != '-')) {
            input = a;
        } else {
            return Usage();
        }
    }
    if (input.empty()) return Usage();

    std::string text;
    if (!ReadInput(input, text)) {
        std::fprintf(stderr, "shaderfmt: cannot read %s\n", input.c_str());
        return 1;
    }
    ShaderScript script;
    ScriptParseError error;
    if (!ParseScriptText(text, script, error)) {
        std::fprintf(stderr, "shaderfmt: %s: Parsing error at Line %d : %s\n", input.c_str(), error.line,
                     error.message.c_str());
        return 1;
    }
    if (!output.empty()) {
        std::string reason;
        if (!SaveScript(output, script, reason)) {
            std::fprintf(stderr, "shaderfmt: cannot save %s: %s\n", output.c_str(), reason.c_str());
            return 1;
        }
        return 0;
    }
    std::string out;
    script.Write(out);
    if (crlf) out = ToCrLf(out);
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
