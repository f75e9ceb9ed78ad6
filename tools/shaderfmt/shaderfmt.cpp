// shaderfmt: reads a shader script with the editor's own parser and prints it
// in the editor's normalised layout, or the parse error with its line.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "ScriptText.h"
#include "WholeFile.h"

namespace {

int Usage(std::FILE* to, int exitCode) {
    std::fputs(
        "usage: shaderfmt [--crlf] [-o OUTPUT] SCRIPT\n"
        "  prints SCRIPT normalised (sorted shaders, no comments, tab indents);\n"
        "  --crlf  end lines with CR LF, as the editor saves them\n"
        "  -o      write the result to OUTPUT (CR LF) instead of printing it\n",
        to);
    return exitCode;
}

// The script text from a file, or from standard input for "-". False with
// the reason when the file cannot be read or is no regular file.
bool ReadInput(const std::string& path, std::string& text, std::string& error) {
    if (path == "-") {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    base::ReadResult read = base::ReadWholeFile(path, text);
    error = read.error;
    return static_cast<bool>(read);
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
            return Usage(stdout, 0);
        } else if (input.empty() && (a == "-" || a[0] != '-')) {
            input = a;
        } else {
            return Usage(stderr, 2);
        }
    }
    if (input.empty()) return Usage(stderr, 2);

    std::string text;
    std::string readError;
    if (!ReadInput(input, text, readError)) {
        std::fprintf(stderr, "shaderfmt: %s\n", readError.c_str());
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
