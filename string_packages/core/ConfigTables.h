// The .cfg configuration: language names, flag names, the package folder
// and the SourceSafe settings. The program holds one for its lifetime.
#pragma once

#include <array>
#include <string>
#include <string_view>

constexpr int kLanguageTableSize = 16;
constexpr int kFlagNameTableSize = 16;

class Messages;
class SourceSafe;

class ConfigTables {
  public:
    // Log lines, the package folder's questions and the SourceSafe settings
    // go to messages and sourceSafe.
    ConfigTables(Messages& messages, SourceSafe& sourceSafe) : m_messages(messages), m_sourceSafe(sourceSafe) {}
    ConfigTables(const ConfigTables&) = delete;
    ConfigTables& operator=(const ConfigTables&) = delete;

    // False (and nothing changed) when the file cannot be opened or is no
    // regular file; LoadError() then says why.
    bool Load(const std::string& path);
    const std::string& LoadError() const { return m_loadError; }
    // Parses configuration text; Load's second half.
    void ParseText(std::string_view text);
    // Empties tables, path, package folder and the loaded flag.
    void Clear();

    const std::string& ConfigPath() const { return m_configPath; }
    bool IsLoaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }

    // Empty for slots outside the table.
    const std::string& LanguageName(int slot) const;
    const std::string& FlagName(int slot) const;
    void SetLanguageName(int slot, const std::string& name);
    void SetFlagName(int slot, const std::string& name);

    // Stores the folder part of the full path of name.
    void SetPackageFolder(const std::string& name);
    // The stored folder; when none, empty in quiet mode, otherwise asks the
    // user (an explanation box once per run, then a file dialog).
    std::string GetPackageFolder(const std::string& nameHint, bool quiet);
    const std::string& PackageFolder() const { return m_packageFolder; }

  private:
    void HandleLine(std::string_view line);

    Messages& m_messages;
    SourceSafe& m_sourceSafe;
    std::string m_configPath;
    std::string m_loadError;
    bool m_loaded = false;
    bool m_inConfig = false, m_inLanguages = false, m_inFlags = false;
    int m_nextLanguage = 0, m_nextFlag = 0;
    std::array<std::string, kLanguageTableSize> m_languages{};
    std::array<std::string, kFlagNameTableSize> m_flagNames{};
    std::string m_packageFolder;
    bool m_folderInfoShown = false;
};

// True when slot 0..9 is configured as korean, taiwanese, japanese or chinese.
bool IsAsianLanguage(int slot, const ConfigTables& config);
