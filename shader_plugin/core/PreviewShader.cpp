/*
 * Compiles one shader of the script model into stage records for drawing. Compile looks the shader
 * up, writes each stage directive back to text and passes it to InterpretStageDirective, which
 * picks an interpreter by the leading keyword. The interpreters change one PreviewStage in script
 * order, so a later directive adds to or replaces what an earlier one set. Texture directives ask
 * the host for their images, and a missing one raises a flag that covers the whole shader. The
 * string views used on the way point into the directive text and must not outlive it.
 */
#include "PreviewShader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "TextCompare.h"

namespace {

using base::EndsWithNoCase;
using base::EqualsNoCase;
using base::StartsWithNoCase;
using std::string_view;

string_view TrimBlanks(string_view s) {
    while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

string_view TrimLeadingBlanks(string_view s) {
    while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
    return s;
}

// The text after the first space; empty when there is none.
string_view AfterFirstSpace(string_view s) {
    // Exactly one space is removed, so "a  b" gives " b". Callers that accept more blanks trim the
    // result themselves.
    size_t sp = s.find(' ');
    return sp == string_view::npos ? string_view() : s.substr(sp + 1);
}

// The text up to the first space (all of it when there is none).
string_view UpToFirstSpace(string_view s) {
    return s.substr(0, s.find(' '));
}

// Text after the first n characters; empty when the text is shorter.
string_view DropPrefix(string_view s, size_t n) {
    // The size test matters because substr throws when its start lies past the end.
    return s.size() > n ? s.substr(n) : string_view();
}

// Runs of blanks count as one separator, so no empty words come out. The words are views into s.
std::vector<string_view> SplitBlanks(string_view s) {
    std::vector<string_view> parts;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlankChar(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !IsBlankChar(s[i])) ++i;
        if (i > start) parts.push_back(s.substr(start, i - start));
    }
    return parts;
}

// atof in the "C" locale: the leading number of the text, 0 when there is none.
double LeadingNumber(string_view s) {
    // from_chars accepts neither leading white space nor a plus sign, so both are taken off by
    // hand first.
    while (!s.empty() &&
           (IsBlankChar(s.front()) || s.front() == '\n' || s.front() == '\r' || s.front() == '\f' || s.front() == '\v'))
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // from_chars reads a minus sign itself, so without this test "--5" would give 5 where atof
    // gives 0.
    if (s.empty() || s.front() == '+' || s.front() == '-') return 0.0;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // from_chars leaves value untouched here, so the sign of the exponent decides: "1e999" becomes
    // infinity and "1e-999" becomes 0.
    if (ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small zero, as atof would.
        string_view num(s.data(), static_cast<size_t>(ptr - s.data()));
        size_t e = num.find_first_of("eE");
        bool tiny = e != string_view::npos && e + 1 < num.size() && num[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

// Text after the number is ignored, and a word without a number, such as "sin", gives 0.
float ReadFloat(string_view s) {
    return SaturatedFloat(LeadingNumber(s));
}

// Quotes go only as a pair. The size test keeps a single quote character from counting as both
// ends.
string_view StripQuotes(string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// The prefix is compared with case, unlike the keywords: "textures/base/wall" becomes "base/wall",
// while "Textures/base/wall" stays whole.
std::string StripTexturesPrefix(string_view s) {
    constexpr string_view prefix = "textures/";
    if (s.substr(0, prefix.size()) == prefix) s.remove_prefix(prefix.size());
    return std::string(s);
}

// Both known extensions are four characters long; a name with another extension keeps it.
void StripImageExtension(std::string& name) {
    if (EndsWithNoCase(name, ".tga") || EndsWithNoCase(name, ".jpg")) name.resize(name.size() - 4);
}

struct NameCode {
    const char* name;
    int code;
};

// Compares whole words without case, and the first match wins. The fallback lets each caller
// choose what an unknown word means.
int LookupCode(string_view word, const NameCode* table, size_t count, int fallback) {
    for (size_t i = 0; i < count; ++i)
        if (EqualsNoCase(word, table[i].name)) return table[i].code;
    return fallback;
}

// Takes the entry count from the array type, so a table can grow without a separate count to keep
// in step.
template <size_t N>
int LookupCode(string_view word, const NameCode (&table)[N], int fallback) {
    return LookupCode(word, table, N, fallback);
}

const NameCode kWaves[] = {{"sin", kWaveSin},
                           {"triangle", kWaveTriangle},
                           {"square", kWaveSquare},
                           {"sawtooth", kWaveSawtooth},
                           {"inversesawtooth", kWaveInverseSawtooth}};
const NameCode kTcMods[] = {{"rotate", kTcModRotate},   {"scale", kTcModScale},         {"scroll", kTcModScroll},
                            {"stretch", kTcModStretch}, {"transform", kTcModTransform}, {"turb", kTcModTurb}};
const NameCode kTcGens[] = {
    {"base", kTcGenBase}, {"lightmap", kTcGenLightmap}, {"environment", kTcGenEnvironment}, {"vector", kTcGenVector}};
const NameCode kColours[] = {{"identity", kColourIdentity},
                             {"wave", kColourWave},
                             {"entity", kColourEntity},
                             {"oneminusentity", kColourOneMinusEntity},
                             {"vertex", kColourVertex},
                             {"oneminusvertex", kColourOneMinusVertex},
                             {"lightindiffuse", kColourLightInDiffuse}};
const NameCode kBlendFactors[] = {
    {"GL_ONE", preview_gl::kOne},
    {"GL_ZERO", preview_gl::kZero},
    {"GL_DST_COLOR", preview_gl::kDstColor},
    {"GL_ONE_MINUS_DST_COLOR", preview_gl::kOneMinusDstColor},
    {"GL_SRC_ALPHA", preview_gl::kSrcAlpha},
    {"GL_ONE_MINUS_SRC_ALPHA", preview_gl::kOneMinusSrcAlpha},
    {"GL_SRC_COLOR", preview_gl::kSrcColor},
    {"GL_ONE_MINUS_SRC_COLOR", preview_gl::kOneMinusSrcColor},
};

int WaveCode(string_view word) {
    return LookupCode(word, kWaves, kWaveNone);
}

// Words of the values text into slots 1 to 10; the first word is also read as
// a wave name.
void FillSlots(PreviewRecord& record, string_view values) {
    // "0.5 -0.25" gives slot 1 = 0.5, slot 2 = -0.25 and no wave. "sin 1 0.2 0 0.5" gives the sine
    // wave, slot 1 = 0 because the name is no number, and 1, 0.2, 0 and 0.5 in slots 2 to 5.
    std::vector<string_view> words = SplitBlanks(values);
    // Slot 10 is the last element of the array, so words after the tenth are dropped.
    for (size_t i = 0; i < words.size() && i < 10; ++i) {
        record.slot[i + 1] = ReadFloat(words[i]);
        if (i == 0) record.wave = WaveCode(words[i]);
    }
}

// Frames and ratios must grow together, since one frame index reads both. The texture number is
// passed apart from the record so that a missing frame can store -1 with the default texture's
// ratio.
void AddFrame(PreviewStage& stage, const PreviewTextureRecord& record, int texture) {
    stage.frames.push_back(texture);
    stage.ratios.push_back(TextureRatio(record.width, record.height));
}

// Handles "map" and "clampmap", which differ only in the clamp flag. Everything after the first
// space is taken as one name.
void InterpretTexture(PreviewStage& stage, string_view text, IPreviewHost& host, bool& skipWarning) {
    if (StartsWithNoCase(text, "clampmap")) stage.clamp = true;
    string_view raw = StripQuotes(AfterFirstSpace(text));
    std::string name;
    // The two built-in images stand for fixed host textures; their names then lose the extension
    // like the others.
    if (EqualsNoCase(raw, "$lightmap"))
        name = "tolva/tolva_lightmap.tga";
    else if (EqualsNoCase(raw, "$whiteimage"))
        name = "tolva/tolva_white.tga";
    else
        name = StripTexturesPrefix(raw);
    StripImageExtension(name);
    PreviewTextureRecord record;
    if (!host.FindTexture(name, record)) {
        host.ConsolePrint("Tolva: " + name + " not found using default\n");
        // The default texture still becomes a frame, so the stage has a texture and a ratio even
        // though it is disabled.
        record = host.DefaultTexture();
        stage.disabled = true;
        skipWarning = true;
    }
    AddFrame(stage, record, record.texture);
}

// "animMap 4 a.tga b.tga c.tga" gives frequency 4 and the frames "a", "b" and "c", in that order.
void InterpretAnimMap(PreviewStage& stage, string_view text, IPreviewHost& host, bool& skipWarning) {
    string_view rest = AfterFirstSpace(text);
    size_t sp = rest.find(' ');
    // Without a second space sp is npos, so the whole rest is read as the frequency and no frames
    // follow.
    stage.frequency = ReadFloat(rest.substr(0, sp));
    string_view frameText = sp == string_view::npos ? string_view() : TrimBlanks(rest.substr(sp + 1));
    for (string_view frame : SplitBlanks(frameText)) {
        std::string name = StripTexturesPrefix(StripQuotes(frame));
        StripImageExtension(name);
        PreviewTextureRecord record;
        if (host.FindTexture(name, record)) {
            AddFrame(stage, record, record.texture);
        } else {
            // A missing frame keeps its place in the sequence as -1. Unlike a missing "map"
            // texture, it neither disables the stage nor prints a message.
            AddFrame(stage, host.DefaultTexture(), -1);
            skipWarning = true;
        }
    }
}

// The short forms are replaced by their full text first, so both kinds go through the same factor
// lookup.
void InterpretBlend(PreviewStage& stage, string_view text) {
    if (EqualsNoCase(text, "blendFunc add"))
        text = "blendFunc GL_ONE GL_ONE";
    else if (EqualsNoCase(text, "blendFunc filter"))
        text = "blendFunc GL_ZERO GL_SRC_COLOR";
    else if (EqualsNoCase(text, "blendFunc blend"))
        text = "blendFunc GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA";
    string_view rest = AfterFirstSpace(text);
    // An unknown or absent factor gives 0, the same value as GL_ZERO. "blendFunc GL_DST_COLOR
    // GL_ZERO" gives the source 0x0306 and the destination 0.
    stage.blendSource = LookupCode(UpToFirstSpace(rest), kBlendFactors, 0);
    stage.blendDest = LookupCode(AfterFirstSpace(rest), kBlendFactors, 0);
    stage.blendEnabled = true;
}

// The reference is kept in 0..255 units, and AlphaReferenceGL scales it: 128 becomes about 0.502.
void InterpretAlpha(PreviewStage& stage, string_view text) {
    string_view arg = AfterFirstSpace(text);
    if (EqualsNoCase(arg, "GT0")) {
        stage.alphaFunction = preview_gl::kGreater;
        stage.alphaReference = 0;
    } else if (EqualsNoCase(arg, "LT128")) {
        stage.alphaFunction = preview_gl::kLess;
        stage.alphaReference = 128;
    } else if (EqualsNoCase(arg, "GE128")) {
        stage.alphaFunction = preview_gl::kGequal;
        stage.alphaReference = 128;
    }
    stage.alphaEnabled = true;
}

void InterpretTcMod(PreviewStage& stage, string_view text) {
    // Six characters are the keyword and the blank after it; further blanks are trimmed.
    string_view rest = TrimLeadingBlanks(DropPrefix(text, 6));
    PreviewRecord record;
    record.type = LookupCode(UpToFirstSpace(rest), kTcMods, kTcModOther);
    FillSlots(record, TrimBlanks(AfterFirstSpace(rest)));
    // Each directive adds a record, even one of unknown type, so the list keeps the script's
    // order.
    stage.tcMods.push_back(record);
}

void InterpretTcGen(PreviewStage& stage, string_view text) {
    string_view rest = TrimLeadingBlanks(DropPrefix(text, 5));
    PreviewRecord record;
    record.type = LookupCode(UpToFirstSpace(rest), kTcGens, kTcGenOther);
    // The generator's own word is part of this text and takes slot 1, so its values start at slot
    // 2, unlike those of tcMod.
    FillSlots(record, rest);
    stage.tcGens.push_back(record);
}

void InterpretRgbGen(PreviewStage& stage, string_view text) {
    string_view rest = TrimLeadingBlanks(DropPrefix(text, 6));
    string_view type = UpToFirstSpace(rest);
    // A stage has one colour record, so a later rgbGen replaces the type, while an unknown word
    // keeps the current one.
    stage.colourGen.type = LookupCode(type, kColours, stage.colourGen.type);
    if (EqualsNoCase(type, "wave")) {
        string_view after = TrimBlanks(rest.substr(type.size()));
        stage.colourGen.wave = WaveCode(UpToFirstSpace(after));
        string_view values = TrimBlanks(AfterFirstSpace(after));
        std::vector<string_view> words = SplitBlanks(values);
        // The wave name is already taken off, so the numbers start at slot 1: "wave sin 0.5 0.5 0
        // 1" fills slots 1 to 4 with 0.5, 0.5, 0 and 1. In tcMod the name takes slot 1 and the
        // numbers follow it.
        for (size_t i = 0; i < words.size() && i < 10; ++i) stage.colourGen.slot[i + 1] = ReadFloat(words[i]);
    }
}

}  // namespace

float SaturatedFloat(double d) {
    // NaN fails both range comparisons below, so it is handled on its own first.
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    if (d > static_cast<double>(std::numeric_limits<float>::max())) return std::numeric_limits<float>::infinity();
    if (d < -static_cast<double>(std::numeric_limits<float>::max())) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// Gives -1 both for an index outside the list, as in a stage without frames, and for a frame
// stored as missing.
int PreviewStage::CurrentTexture() const {
    if (currentFrame < 0 || static_cast<size_t>(currentFrame) >= frames.size()) return -1;
    return frames[static_cast<size_t>(currentFrame)];
}

std::pair<float, float> PreviewStage::CurrentRatio() const {
    if (currentFrame < 0 || static_cast<size_t>(currentFrame) >= ratios.size()) return {1.0f, 1.0f};
    return ratios[static_cast<size_t>(currentFrame)];
}

std::pair<float, float> TextureRatio(int width, int height) {
    // Besides covering empty textures, this keeps the divisions below from dividing by zero.
    if (width <= 0 || height <= 0) return {1.0f, 1.0f};
    // 256 by 128 gives (1, 2) and 128 by 256 gives (2, 1). 300 by 200 gives (1, 1), since the
    // integer division drops the fraction.
    if (width > height) return {1.0f, static_cast<float>(width / height)};
    return {static_cast<float>(height / width), 1.0f};
}

// Keywords match as prefixes without case, and the first match in the chain wins. Prefixes are
// tested at the start of the text, so "animMap" and "clampmap" don't match "map". A directive with
// another keyword leaves the stage unchanged.
void InterpretStageDirective(PreviewStage& stage, const std::string& directive, IPreviewHost& host, bool& skipWarning) {
    string_view text = directive;
    if (StartsWithNoCase(text, "map") || StartsWithNoCase(text, "clampmap"))
        InterpretTexture(stage, text, host, skipWarning);
    else if (StartsWithNoCase(text, "blendFunc"))
        InterpretBlend(stage, text);
    else if (StartsWithNoCase(text, "alphaFunc"))
        InterpretAlpha(stage, text);
    else if (StartsWithNoCase(text, "AnimMap"))
        InterpretAnimMap(stage, text, host, skipWarning);
    else if (StartsWithNoCase(text, "tcMod"))
        InterpretTcMod(stage, text);
    else if (StartsWithNoCase(text, "tcGen"))
        InterpretTcGen(stage, text);
    else if (StartsWithNoCase(text, "rgbGen"))
        InterpretRgbGen(stage, text);
    else if (EqualsNoCase(text, "clamptexcoords"))
        stage.clamp = true;
}

bool PreviewShader::Compile(const ShaderScript& script, const std::string& textureName, IPreviewHost& host) {
    // Cleared before the lookup, so a failed compile leaves no stages or warning flag of the
    // previous shader.
    m_stages.clear();
    m_skipWarning = false;

    // Reading the name as a script word makes it lower case and ends it at the first blank or line
    // end. The cursor points into full, which must live until the parse is done.
    SPSTLowerWord name;
    const std::string full = "textures/" + textureName;
    const char* cursor = full.c_str();
    name.Parse(&cursor);

    const ShaderEntry* entry = script.Lookup(name.value);
    if (entry == nullptr) {
        host.ShaderNotFound(name.value);
        return false;
    }
    std::string text;
    for (const StageBlock& block : entry->body.stages.stages) {
        PreviewStage stage;
        for (const ShaderDirective& directive : block.directives.directives) {
            // One string serves all directives, so it must be emptied before the next one is
            // written.
            text.clear();
            directive.Write(text);
            // The interpreters only ever set the flag, so one missing texture in one stage leaves
            // it set for the whole shader.
            InterpretStageDirective(stage, text, host, m_skipWarning);
        }
        // A block without directives still adds a default stage, so stage indexes match the
        // script's blocks.
        m_stages.push_back(std::move(stage));
    }
    return true;
}
