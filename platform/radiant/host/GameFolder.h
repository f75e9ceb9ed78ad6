// The host's game folder: its TGA textures under textures/ and the shader
// scripts under scripts/, with which texture has a script.
#pragma once

#include <map>
#include <string>
#include <vector>

struct HostTexture {
    std::string name;  // "base_wall/metal_plate": no "textures/", no extension
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // width * height * 4, bottom row first
    std::string scriptPath;           // "scripts/base_wall.shader", empty without a script
};

// An uncompressed or run-length TGA of 24 or 32 bits as RGBA, bottom row
// first; false with the reason when the bytes are no such image.
bool DecodeTga(const std::vector<unsigned char>& bytes, HostTexture& texture, std::string& error);

class GameFolder {
  public:
    // Reads the folder; every file it could not use is named in problems.
    void Load(const std::string& folder, std::vector<std::string>& problems);

    const std::vector<HostTexture>& Textures() const { return m_textures; }
    // The texture of that name, ignoring case; null when there is none.
    const HostTexture* Find(const std::string& name) const;
    // The default texture ("notexture"), made up when the folder has none.
    const HostTexture& Default() const { return m_default; }
    // A file of the folder by its relative path; false when it cannot be read.
    bool ReadFile(const std::string& relativePath, std::string& text) const;
    const std::string& Folder() const { return m_folder; }

  private:
    std::string m_folder;
    std::vector<HostTexture> m_textures;
    std::map<std::string, size_t> m_byName;  // lower-case name -> index
    HostTexture m_default;
};

// The shader names of a script that begin with "textures/", lower case and
// without that prefix, in file order.
std::vector<std::string> ScriptTextureNames(const std::string& script);
