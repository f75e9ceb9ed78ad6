/*
 * Turns a game folder into a list of RGBA textures and a lower-case name index into it. Load
 * decodes the images first and then scans the shader scripts, so that a script name can attach to
 * an image already indexed or else get a copy of the default texture. Files that fail to read or
 * decode are reported and skipped, and the rest still load. Lookups go through the index, which
 * holds positions and not pointers because the list grows while loading.
 */
#include "GameFolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "PathName.h"
#include "StringFormat.h"
#include "TextCompare.h"
#include "WholeFile.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kImageLimit = size_t(64) << 20;
// Also caps what ReadFile returns, not just the shader scripts.
constexpr size_t kScriptLimit = size_t(16) << 20;

std::string Lower(std::string s) {
    for (char& c : s) c = base::ToLowerAscii(c);
    return s;
}

void MakeDefault(HostTexture& texture) {
    texture.name = "notexture";
    texture.width = texture.height = 8;
    texture.rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            unsigned char* p = &texture.rgba[(y * 8 + x) * 4];
            // Squares of four pixels: x 5, y 2 gives 1 + 0, dark; x 5, y 6 gives 1 + 1, light.
            bool dark = ((x / 4) + (y / 4)) % 2;
            p[0] = p[1] = p[2] = dark ? 64 : 192;
            p[3] = 255;
        }
}

}  // namespace

// Writes to texture only on success and leaves its name alone. The error is a phrase without the
// file, which Load puts after the path.
bool DecodeTga(const std::vector<unsigned char>& bytes, HostTexture& texture, std::string& error) {
    if (bytes.size() < 18) {
        error = "too short for a TGA header";
        return false;
    }
    int idLength = bytes[0], colourMapType = bytes[1], type = bytes[2];
    // Sizes are little-endian whatever the host: bytes 0 and 1 make 256.
    int width = bytes[12] | (bytes[13] << 8), height = bytes[14] | (bytes[15] << 8);
    int bits = bytes[16], descriptor = bytes[17];
    // Type 2 is uncompressed and type 10 run-length; both store colours directly, without a colour
    // map.
    if (colourMapType != 0 || (type != 2 && type != 10) || (bits != 24 && bits != 32)) {
        error = "not a true-colour TGA of 24 or 32 bits";
        return false;
    }
    // Checked before the pixel buffer is allocated, which keeps it to 4096 * 4096 * 4 bytes, 64
    // MiB.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        error = base::Format("has an unusable size %dx%d", width, height);
        return false;
    }
    const size_t pixelBytes = static_cast<size_t>(bits / 8), count = static_cast<size_t>(width) * height;
    // The ID field may claim more bytes than the file has, so every read below checks the position
    // first.
    size_t at = 18 + static_cast<size_t>(idLength);
    std::vector<unsigned char> rgba(count * 4);
    auto put = [&](size_t index, const unsigned char* p) {
        unsigned char* out = &rgba[index * 4];
        // The file stores blue, green, red; 24-bit pixels have no alpha and become opaque.
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        out[3] = pixelBytes == 4 ? p[3] : 255;
    };
    size_t filled = 0;
    auto take = [&](size_t run) {  // run pixels from the bytes at `at`
        // Stops without failure once the image is full, so a last packet that runs past the end is
        // clipped. It returns false only when the bytes run out first.
        for (size_t k = 0; k < run && filled < count; ++k, at += pixelBytes) {
            if (at + pixelBytes > bytes.size()) return false;
            put(filled++, &bytes[at]);
        }
        return true;
    };
    while (filled < count) {
        if (type == 2) {
            if (!take(count)) break;
            // A successful take has filled the whole image, so this ends the loop.
            continue;
        }
        if (at >= bytes.size()) break;
        int packet = bytes[at++];
        // The low seven bits hold the run less one: 0x83 repeats one pixel 4 times, 0x03 is
        // followed by 4 separate pixels.
        size_t run = static_cast<size_t>(packet & 0x7F) + 1;
        if (packet & 0x80) {
            if (at + pixelBytes > bytes.size()) break;
            for (size_t k = 0; k < run && filled < count; ++k) put(filled++, &bytes[at]);
            // The repeated pixel is stored once, so the position moves on by one pixel after the
            // run.
            at += pixelBytes;
        } else if (!take(run)) {
            break;
        }
    }
    if (filled < count) {
        error = "is cut short";
        return false;
    }
    if (descriptor & 0x20) {  // top row first: turn it over
        const size_t row = static_cast<size_t>(width) * 4;
        // Swaps rows from the outside in; with height 3 only rows 0 and 2 change places and the
        // middle one stays.
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row,
                             rgba.begin() + (height - 1 - y) * row);
    }
    texture.width = width;
    texture.height = height;
    texture.rgba = std::move(rgba);
    return true;
}

// Shader names are the words outside all braces, so only depth 0 counts: "textures/Base/Wall { {
// map x } }" gives "base/wall". Repeated names are kept.
std::vector<std::string> ScriptTextureNames(const std::string& script) {
    std::vector<std::string> names;
    int depth = 0;
    size_t i = 0;
    while (i < script.size()) {
        char c = script[i];
        if (c == '/' && i + 1 < script.size() && script[i + 1] == '/') {
            while (i < script.size() && script[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < script.size() && script[i + 1] == '*') {
            size_t end = script.find("*/", i + 2);
            // A comment that is never closed takes the rest of the script.
            i = end == std::string::npos ? script.size() : end + 2;
        } else if (c == '{') {
            ++depth;
            ++i;
        } else if (c == '}') {
            // A stray closing brace must not push the depth below zero, or the names after it
            // would be missed.
            if (depth > 0) --depth;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else {
            size_t start = i;
            // Slashes do not end a word, so comment marks count only where a word could start.
            while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i])) && script[i] != '{' &&
                   script[i] != '}')
                ++i;
            if (depth == 0) {
                std::string word = Lower(script.substr(start, i - start));
                // The prefix is 9 characters long; a bare "textures/" has no name left and is
                // dropped.
                if (word.rfind("textures/", 0) == 0 && word.size() > 9) names.push_back(word.substr(9));
            }
        }
    }
    return names;
}

void GameFolder::Load(const std::string& folder, std::vector<std::string>& problems) {
    m_folder = folder;
    m_textures.clear();
    m_byName.clear();
    MakeDefault(m_default);
    // A missing textures or scripts folder only ends its loop and adds no problem.
    std::error_code ec;
    const fs::path root(folder);
    std::vector<fs::path> images;
    for (fs::recursive_directory_iterator it(root / "textures", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && base::EqualsNoCase(it->path().extension().string(), ".tga"))
            images.push_back(it->path());
    // Directory order is unspecified; sorting makes the list, and which of two clashing names
    // wins, repeatable.
    std::sort(images.begin(), images.end());
    for (const fs::path& image : images) {
        std::vector<unsigned char> bytes;
        base::ReadResult read = base::ReadWholeFile(image.string(), bytes, kImageLimit);
        HostTexture texture;
        std::string error;
        if (!read) {
            problems.push_back(read.error);
            continue;
        }
        if (!DecodeTga(bytes, texture, error)) {
            problems.push_back(image.string() + " " + error);
            continue;
        }
        std::string name = fs::relative(image, root / "textures", ec).replace_extension().generic_string();
        texture.name = name;
        // The folder's own default replaces the checkerboard and stays out of the list. This
        // happens before any script is read, so shaders without an image copy the final default.
        if (base::EqualsNoCase(name, "notexture")) {
            m_default = texture;
            m_default.name = "notexture";
            continue;
        }
        // The index is taken before the push, so it is the new element's position. Of two names
        // that differ only in case the later one is found, though both stay listed.
        m_byName[Lower(name)] = m_textures.size();
        m_textures.push_back(std::move(texture));
    }
    std::vector<fs::path> scripts;
    for (fs::directory_iterator it(root / "scripts", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && base::EqualsNoCase(it->path().extension().string(), ".shader"))
            scripts.push_back(it->path());
    std::sort(scripts.begin(), scripts.end());
    for (const fs::path& script : scripts) {
        std::string text;
        base::ReadResult read = base::ReadWholeFile(script.string(), text, kScriptLimit);
        if (!read) {
            problems.push_back(read.error);
            continue;
        }
        const std::string path = "scripts/" + script.filename().string();
        for (const std::string& name : ScriptTextureNames(text)) {
            // The names arrive in lower case already, matching the keys.
            auto it = m_byName.find(name);
            if (it == m_byName.end()) {
                // A shader without an image of its own shows the default one.
                HostTexture texture = m_default;
                texture.name = name;
                m_byName[name] = m_textures.size();
                m_textures.push_back(std::move(texture));
                it = m_byName.find(name);
            }
            // The first script in sorted order that names a texture keeps it.
            if (m_textures[it->second].scriptPath.empty()) m_textures[it->second].scriptPath = path;
        }
    }
}

// The pointer leads into the texture list and holds only until the next Load.
const HostTexture* GameFolder::Find(const std::string& name) const {
    auto it = m_byName.find(Lower(name));
    return it == m_byName.end() ? nullptr : &m_textures[it->second];
}

bool GameFolder::ReadFile(const std::string& relativePath, std::string& text) const {
    std::string path = base::NativePath(m_folder + "/" + relativePath);
    return static_cast<bool>(base::ReadWholeFile(path, text, kScriptLimit));
}
