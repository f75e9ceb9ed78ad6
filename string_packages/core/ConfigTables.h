// The .cfg configuration: language names, flag names, the package folder
// and the SourceSafe settings.
#pragma once

#include <array>
#include <string>
#include <string_view>

constexpr int kLanguageTableSize = 16;
constexpr int kFlagNameTableSize = 16;

class ConfigTables {
  public:
    // False (and nothing changed) when the file cannot be opened.
    bool Load(const std::string& path);
    // Parses configuration text; Load's second half.
    void ParseText(std::string_view text);
    // Empties tables, path, package folder and the loaded flag.
    void Clear();

    const std::string& ConfigPath() const { return configPath_; }
    bool IsLoaded() const { return loaded_; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }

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
    const std::string& PackageFolder() const { return packageFolder_; }

  private:
    void HandleLine(std::string_view line);

    std::string configPath_;
    bool loaded_ = false;
    bool inConfig_ = false, inLanguages_ = false, inFlags_ = false;
    int nextLanguage_ = 0, nextFlag_ = 0;
    std::array<std::string, kLanguageTableSize> languages_{};
    std::array<std::string, kFlagNameTableSize> flagNames_{};
    std::string packageFolder_;
    bool folderInfoShown_ = false;
};

// The program's one configuration.
ConfigTables& Config();

// True when slot 0..9 is configured as korean, taiwanese, japanese or chinese.
bool IsAsianLanguage(int slot);
