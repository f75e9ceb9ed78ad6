// The options of the dotXSI importer and exporter and their config files
// ("Caldera.cfg" and "Corrie.cfg" in the host's plug-in configuration folder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The version both config files are written with; a file with a later one is
// ignored as a whole.
constexpr int32_t kXsiConfigVersion = 3;
// The config files keep the strip text's length in one byte.
constexpr size_t kXsiMaxStripText = 255;
// Any config file larger than this is not one.
constexpr size_t kXsiConfigReadLimit = 4096;

extern const char kXsiImportConfigName[];  // "Caldera.cfg"
extern const char kXsiExportConfigName[];  // "Corrie.cfg"
extern const char kXsiDefaultStripText[];  // "\base\"

// The fields both directions share, in their order.
struct CXsiCommonOptions {
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 1;
    bool m_meshes = true;
    bool m_bones = true;
    bool m_lights = false;
    bool m_animations = true;
    bool m_ikChains = false;
    bool m_pointWeights = true;
    bool m_baseposeTransforms = true;
    bool m_srtTransforms = true;
    bool m_bonesAsNulls = false;
    bool m_animationSubRange = false;
};

class CXsiImportOptions : public CXsiCommonOptions {
  public:
    bool m_substitute = false;

    // The file's bytes; false (options unchanged) for a file of a later
    // version or one shorter than its layout.
    bool ReadConfig(const std::vector<unsigned char>& bytes);
    std::vector<unsigned char> WriteConfig() const;
    // A file that cannot be read leaves the options as they are.
    bool LoadConfig(const std::string& path);
    // False (nothing saved) when the file cannot be written.
    bool SaveConfig(const std::string& path) const;
};

class CXsiExportOptions : public CXsiCommonOptions {
  public:
    bool m_localTextureNames = true;
    bool m_shaderNamesPSet = true;
    bool m_flatten = false;
    bool m_rescale = false;

    // Null when there is none.
    const char* GetStripText() const { return m_stripText ? m_stripText->c_str() : nullptr; }
    // Copies the text (at most kXsiMaxStripText characters); null stores none.
    void SetStripText(const char* text);

    bool ReadConfig(const std::vector<unsigned char>& bytes);
    std::vector<unsigned char> WriteConfig() const;
    bool LoadConfig(const std::string& path);
    bool SaveConfig(const std::string& path) const;

  private:
    std::optional<std::string> m_stripText = std::string(kXsiDefaultStripText);
};

// folder + "\" + name, the way the host's folders are joined.
std::string XsiConfigPath(std::string_view folder, std::string_view name);
