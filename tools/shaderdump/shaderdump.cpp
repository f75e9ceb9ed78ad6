// shaderdump: compiles the shader of one texture from a script, as the
// preview does, against a list of known textures, and prints its preview
// stages after the animation has run for a given time.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "PreviewShader.h"
#include "ScriptText.h"
#include "StringFormat.h"
#include "WholeFile.h"

namespace {

// Hands back exitCode so main can print and leave in one statement: 0 with stdout when help was
// asked for, 2 with stderr for a bad command line.
int Usage(std::FILE* to, int exitCode) {
    std::fputs(
        "usage: shaderdump [-t SECONDS] [-k TEXTURES] [-x NAME=WxH]... SCRIPT TEXTURE\n"
        "  TEXTURE   the texture name without \"textures/\" (e.g. base_wall/metal_plate)\n"
        "  -t        time since the preview started, in seconds (default 0)\n"
        "  -k        file of known textures, one \"name width height\" a line ('#' comments)\n"
        "  -x        one more known texture\n"
        "  textures are numbered from 1 in the order given; \"notexture\" names the default\n",
        to);
    return exitCode;
}

// Answers the preview's texture lookups from the list that Add builds, and keeps the console text
// and the name of a missing shader so that main can print them once Compile has returned.
class ListHost : public IPreviewHost {
  public:
    // Numbers come from one counter shared by named textures and the default. The first entry for
    // a name wins and a duplicate uses up no number, while a repeated "notexture" replaces the
    // default and does take a new one. Adding a, a, notexture, b gives a = 1, the default = 2 and
    // b = 3.
    void Add(const std::string& name, int width, int height) {
        if (name == "notexture") {
            m_default = PreviewTextureRecord{m_next++, width, height};
            return;
        }
        if (!m_textures.count(name)) m_textures[name] = PreviewTextureRecord{m_next++, width, height};
    }
    // The name must match exactly, including case. On a miss, record is left as the caller passed
    // it.
    bool FindTexture(const std::string& name, PreviewTextureRecord& record) override {
        auto it = m_textures.find(name);
        if (it == m_textures.end()) return false;
        record = it->second;
        return true;
    }
    PreviewTextureRecord DefaultTexture() override { return m_default; }
    void ConsolePrint(const std::string& text) override { m_console += text; }
    void ShaderNotFound(const std::string& name) override { m_notFound = name; }

    const std::string& Console() const { return m_console; }
    const std::string& NotFound() const { return m_notFound; }

  private:
    std::map<std::string, PreviewTextureRecord> m_textures;
    // Used until "notexture" is listed. Number 0 cannot clash with a listed texture, since m_next
    // starts at 1.
    PreviewTextureRecord m_default{0, 64, 64};
    int m_next = 1;
    std::string m_console;
    std::string m_notFound;
};

// Takes digits only, so signs and blanks are refused. The limit of nine digits keeps the largest
// value, 999999999, inside a 32-bit int, so atoi cannot overflow. On failure value is not touched.
bool ParseSize(const std::string& s, int& value) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    value = std::atoi(s.c_str());
    return true;
}

// "name width height": the name may hold spaces; the last two words are the size.
bool ParseTextureLine(std::string line, ListHost& host) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    // Blank lines and comments count as success and add nothing. '#' starts a comment only as the
    // first character that is not blank, so a name may contain one further on.
    if (start == std::string::npos || line[start] == '#') return true;
    line = line.substr(start);
    // Works backwards from the end: h is the blank before the height, wEnd the last digit of the
    // width, w the blank before the width and nameEnd the last character of the name. For "my wall
    // 64 128" these are 10, 9, 7 and 6. Any search that finds nothing means a word is missing. The
    // trailing blanks had to go first, or h would point behind the height.
    size_t h = line.find_last_of(" \t");
    if (h == std::string::npos) return false;
    size_t wEnd = line.find_last_not_of(" \t", h);
    if (wEnd == std::string::npos) return false;
    size_t w = line.find_last_of(" \t", wEnd);
    if (w == std::string::npos) return false;
    size_t nameEnd = line.find_last_not_of(" \t", w);
    if (nameEnd == std::string::npos) return false;
    int width = 0, height = 0;
    if (!ParseSize(line.substr(w + 1, wEnd - w), width) || !ParseSize(line.substr(h + 1), height)) return false;
    host.Add(line.substr(0, nameEnd + 1), width, height);
    return true;
}

// Splits at the last '=', so the name may contain one, and looks for 'x' only behind it, so
// "box=64x32" gives box, 64 and 32. A second 'x', as in "64x32x1", stays in the height and makes
// ParseSize refuse it.
bool ParseInlineTexture(const std::string& arg, ListHost& host) {
    size_t eq = arg.rfind('=');
    if (eq == std::string::npos || eq == 0) return false;
    std::string size = arg.substr(eq + 1);
    size_t x = size.find('x');
    int width = 0, height = 0;
    if (x == std::string::npos || !ParseSize(size.substr(0, x), width) || !ParseSize(size.substr(x + 1), height))
        return false;
    host.Add(arg.substr(0, eq), width, height);
    return true;
}

std::string G(double v) {
    if (v == 0.0) v = 0.0;  // no "-0"
    return base::Format("%g", v);
}

// Pads to at least four digits. The cast makes a negative value print as its two's complement
// bits, so -1 becomes 0xFFFFFFFF.
std::string Hex(int v) {
    return base::Format("0x%04X", static_cast<unsigned>(v));
}

// The position in the list is the mapping: code 0 takes the first name, so the lists below must
// keep the order of the codes they translate. A code outside the list gives "?" and does not read
// past its end. The names are string literals, so the returned pointer stays valid after the list
// is gone.
const char* Name(int code, std::initializer_list<const char*> names) {
    if (code < 0 || static_cast<size_t>(code) >= names.size()) return "?";
    return names.begin()[code];
}

const char* ModName(int t) {
    return Name(t, {"other", "rotate", "scale", "scroll", "stretch", "transform", "turb"});
}
const char* GenName(int t) {
    return Name(t, {"other", "base", "lightmap", "environment", "vector"});
}
const char* ColourName(int t) {
    return Name(t, {"identity", "wave", "entity", "oneminusentity", "vertex", "oneminusvertex", "lightindiffuse"});
}
const char* WaveName(int t) {
    return Name(t, {"none", "sin", "triangle", "square", "sawtooth", "inversesawtooth"});
}

// The slots are read from 1 to 10, so the array needs at least 11 elements; element 0 is not
// printed.
std::string Slots(const PreviewRecord& r) {
    std::string s;
    for (int i = 1; i <= 10; ++i) s += " " + G(r.slot[i]);
    return s;
}

// Appends to out and prints nothing itself; main writes the whole report in one go after the last
// stage.
void PrintStage(std::string& out, size_t index, const PreviewStage& s) {
    out += "stage " + std::to_string(index) + "\n";
    out += "  frames " + std::to_string(s.frames.size()) + " current " + std::to_string(s.currentFrame) +
           " frequency " + G(s.frequency) + "\n";
    for (size_t i = 0; i < s.frames.size(); ++i) {
        // A frame without a ratio entry is shown as 1 1. The conditional yields a temporary pair,
        // which the reference keeps alive for the rest of the loop body.
        const auto& r = i < s.ratios.size() ? s.ratios[i] : std::make_pair(1.0f, 1.0f);
        out += "  frame " + std::to_string(i) + " texture " + std::to_string(s.frames[i]) + " ratio " + G(r.first) +
               " " + G(r.second) + "\n";
    }
    out += "  disabled " + std::to_string(s.disabled) + "\n";
    out += "  blend " + std::to_string(s.blendEnabled) + " " + Hex(s.blendSource) + " " + Hex(s.blendDest) + "\n";
    out += "  alpha " + std::to_string(s.alphaEnabled) + " " + Hex(s.alphaFunction) + " " +
           std::to_string(s.alphaReference) + " (gl " + G(s.AlphaReferenceGL()) + ")\n";
    out += "  clamp " + std::to_string(s.clamp) + "\n";
    for (const PreviewRecord& r : s.tcMods)
        out += std::string("  tcMod ") + ModName(r.type) + " wave " + WaveName(r.wave) + " slots" + Slots(r) + "\n";
    for (const PreviewRecord& r : s.tcGens)
        out += std::string("  tcGen ") + GenName(r.type) + " slots" + Slots(r) + "\n";
    out += std::string("  rgbGen ") + ColourName(s.colourGen.type) + " wave " + WaveName(s.colourGen.wave) + " slots" +
           Slots(s.colourGen) + "\n";
    out += "  rotation " + G(s.rotation) + " scroll " + G(s.scrollS) + " " + G(s.scrollT) + " stretch " + G(s.stretch) +
           " turb " + G(s.turbS) + " " + G(s.turbT) + " colour " + G(s.colour) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    ListHost host;
    double seconds = 0.0;
    std::vector<std::string> positional;
    // Options take effect as they are met, so textures from -k and -x are numbered in command line
    // order. An option that lacks its value fails the i + 1 test and ends in the usage branch for
    // unknown options.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-t" && i + 1 < argc) {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            // Written as !(seconds >= 0.0) because that also refuses NaN, which a plain seconds <
            // 0.0 would let through. The upper limit is 4294967295 milliseconds, the largest
            // 32-bit unsigned value, so the conversion before UpdateAt fits where unsigned long
            // has 32 bits.
            if (end == argv[i] || *end != '\0' || !(seconds >= 0.0) || seconds > 4294967.295) {
                std::fprintf(stderr, "shaderdump: bad time %s\n", argv[i]);
                return 2;
            }
        } else if (a == "-k" && i + 1 < argc) {
            std::string list;
            base::ReadResult read = base::ReadWholeFile(argv[++i], list);
            if (!read) {
                std::fprintf(stderr, "shaderdump: %s\n", read.error.c_str());
                return 1;
            }
            size_t pos = 0;
            int lineNo = 0;
            // With <= a list that ends in a newline yields one more, empty line, which
            // ParseTextureLine accepts as blank. A last line without a newline is read up to the
            // end of the text, and pos then moves past the size and ends the loop.
            while (pos <= list.size()) {
                size_t nl = list.find('\n', pos);
                if (nl == std::string::npos) nl = list.size();
                ++lineNo;
                if (!ParseTextureLine(list.substr(pos, nl - pos), host)) {
                    std::fprintf(stderr, "shaderdump: %s: line %d is not \"name width height\"\n", argv[i], lineNo);
                    return 1;
                }
                pos = nl + 1;
            }
        } else if (a == "-x" && i + 1 < argc) {
            if (!ParseInlineTexture(argv[++i], host)) {
                std::fprintf(stderr, "shaderdump: bad texture %s (NAME=WxH)\n", argv[i]);
                return 2;
            }
        } else if (a == "-h" || a == "--help") {
            return Usage(stdout, 0);
        } else if (!a.empty() && a[0] == '-') {
            return Usage(stderr, 2);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) return Usage(stderr, 2);

    std::string text;
    base::ReadResult read = base::ReadWholeFile(positional[0], text);
    if (!read) {
        std::fprintf(stderr, "shaderdump: %s\n", read.error.c_str());
        return 1;
    }
    ShaderScript script;
    ScriptParseError error;
    if (!ParseScriptText(text, script, error)) {
        std::fprintf(stderr, "shaderdump: %s: Parsing error at Line %d : %s\n", positional[0].c_str(), error.line,
                     error.message.c_str());
        return 1;
    }
    PreviewShader preview;
    // By now the whole command line has been read, so host knows every listed texture. The message
    // prints the name that reached host through ShaderNotFound.
    if (!preview.Compile(script, positional[1], host)) {
        std::fprintf(stderr, "shaderdump: Shader not found: %s\n", host.NotFound().c_str());
        return 1;
    }
    // Cuts the time down to whole milliseconds: 1.2345 becomes 1234 and then 1.234. The "time" in
    // the report is still the value given on the command line.
    preview.UpdateAt(static_cast<double>(static_cast<unsigned long>(seconds * 1000.0)) * 0.001);

    std::string out;
    const std::string& console = host.Console();
    size_t start = 0;
    // Here the test is <, unlike in the texture list loop, so a newline at the very end adds no
    // empty "console" line. Empty lines in between are kept.
    while (start < console.size()) {
        size_t nl = console.find('\n', start);
        if (nl == std::string::npos) nl = console.size();
        out += "console " + console.substr(start, nl - start) + "\n";
        start = nl + 1;
    }
    out += "stages " + std::to_string(preview.StageCount()) + " skip-warning " + std::to_string(preview.SkipWarning()) +
           " time " + G(seconds) + "\n";
    for (size_t i = 0; i < preview.StageCount(); ++i) PrintStage(out, i, preview.Stage(i));
#ifdef _WIN32
    // Without binary mode Windows would write each '\n' as CR LF. It has to be set before the
    // first write.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::fwrite(out.data(), 1, out.size(), stdout);
    // A failed flush, for example on a full disk, becomes exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
