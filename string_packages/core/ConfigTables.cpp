#include "ConfigTables.h"

#include "Messages.h"
#include "PackageText.h"
#include "SourceSafe.h"
#include "FileSystem.h"
#include "PathName.h"
#include "StringFormat.h"
#include "TextCompare.h"
#include "TextUtil.h"
#include "WholeFile.h"

namespace {

const std::string kEmpty;

enum Section { kConfigTable, kLanguageTable, kColorTable, kFlagTable, kOpen, kClose };
const char* const kSections[] = {"CONFIGTABLE", "LANGUAGETABLE", "COLORTABLE", "FLAGTABLE", "{", "}"};

int LookupSection(std::string_view word) {
    for (int i = 0; i < 6; ++i)
        if (base::EqualsNoCase(word, kSections[i])) return i;
    return -1;
}

}  // namespace

ConfigTables& Config() {
    static ConfigTables config;
    return config;
}

bool IsAsianLanguage(int slot) {
    if (slot < 0 || slot > 9) return false;
    const std::string& name = Config().LanguageName(slot);
    return base::EqualsNoCase(name, "korean") || base::EqualsNoCase(name, "taiwanese") ||
           base::EqualsNoCase(name, "japanese") || base::EqualsNoCase(name, "chinese");
}

bool ConfigTables::Load(const std::string& path) {
    std::string text;
    if (path.empty() || !base::ReadWholeFile(path, text)) return false;
    configPath_ = path;
    ParseText(text);
    return true;
}

void ConfigTables::ParseText(std::string_view text) {
    inConfig_ = inLanguages_ = inFlags_ = false;
    LineSource source(text);
    std::string_view line;
    while (source.ReadLine(line)) HandleLine(line);
    loaded_ = true;
}

void ConfigTables::HandleLine(std::string_view line) {
    size_t p = 0;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\r' || line[p] == '\n')) ++p;
    std::string_view rest = line.substr(p);
    std::string_view word;
    if (inConfig_ && !(rest.size() && rest[0] == '}')) {
        word = rest;
        while (!word.empty() && (word.back() == '\r' || word.back() == '\n')) word.remove_suffix(1);
    } else {
        size_t e = rest.find_first_of(" \r\n");
        word = rest.substr(0, e);
    }

    switch (LookupSection(word)) {
    case kConfigTable: inConfig_ = true; return;
    case kLanguageTable:
        nextLanguage_ = 0;
        for (auto& s : languages_) s.clear();
        inLanguages_ = true;
        return;
    case kFlagTable:
        nextFlag_ = 0;
        for (auto& s : flagNames_) s.clear();
        inFlags_ = true;
        return;
    case kColorTable:
    case kOpen: return;
    case kClose: inConfig_ = inLanguages_ = inFlags_ = false; return;
    default: break;
    }

    if (inLanguages_) {
        if (nextLanguage_ < kLanguageTableSize)
            languages_[nextLanguage_] = std::string(word);
        else
            LogLine(base::Format("(Config: language table holds only %d names, \"", kLanguageTableSize) +
                    std::string(word) + "\" ignored)\n");
        ++nextLanguage_;
    } else if (inFlags_) {
        if (nextFlag_ < kFlagNameTableSize) {
            if (!base::EqualsNoCase(word, "null")) flagNames_[nextFlag_] = std::string(word);
        } else {
            LogLine(base::Format("(Config: flag table holds only %d names, \"", kFlagNameTableSize) +
                    std::string(word) + "\" ignored)\n");
        }
        ++nextFlag_;
    } else if (inConfig_) {
        size_t q = word.find('"');
        if (q == std::string_view::npos) return;
        std::string key = Trim(word.substr(0, q));
        std::string value;
        for (char c : Trim(word.substr(q)))
            if (c != '"') value += c;
        value = Trim(value);
        if (base::EqualsNoCase(key, "$spdir"))
            SetPackageFolder(value);
        else if (base::EqualsNoCase(key, "$sourcesafe_ini"))
            SS_SetIniPath(value);
        else if (base::EqualsNoCase(key, "$sourcesafe_prj"))
            SS_SetProjectRoot(value);
    }
}

void ConfigTables::Clear() {
    configPath_.clear();
    loaded_ = false;
    inConfig_ = inLanguages_ = inFlags_ = false;
    nextLanguage_ = nextFlag_ = 0;
    for (auto& s : languages_) s.clear();
    for (auto& s : flagNames_) s.clear();
    packageFolder_.clear();
}

const std::string& ConfigTables::LanguageName(int slot) const {
    return slot >= 0 && slot < kLanguageTableSize ? languages_[slot] : kEmpty;
}
const std::string& ConfigTables::FlagName(int slot) const {
    return slot >= 0 && slot < kFlagNameTableSize ? flagNames_[slot] : kEmpty;
}
void ConfigTables::SetLanguageName(int slot, const std::string& name) {
    if (slot >= 0 && slot < kLanguageTableSize) languages_[slot] = name;
}
void ConfigTables::SetFlagName(int slot, const std::string& name) {
    if (slot >= 0 && slot < kFlagNameTableSize) flagNames_[slot] = name;
}

void ConfigTables::SetPackageFolder(const std::string& name) {
    if (name.empty()) {
        packageFolder_.clear();
        return;
    }
    std::string full = FullPath(name);
    packageFolder_ = full.substr(0, base::FileNameStart(full));
}

std::string ConfigTables::GetPackageFolder(const std::string& nameHint, bool quiet) {
    if (!packageFolder_.empty() || quiet) return packageFolder_;
    if (!folderInfoShown_) {
        folderInfoShown_ = true;
        InfoBox(
            "You now need to browse to '<anyfile>.sp'\n\nThe actual filename will be ignored, it's only used for "
            "getting the dir path for '*.sp'",
            "Information           ( this info box only appears once )");
    }
    UserInterface* ui = GetUserInterface();
    std::string chosen = ui ? ui->BrowseForPackageFile(nameHint) : std::string();
    if (chosen.empty()) return {};
    SetPackageFolder(chosen);
    return packageFolder_;
}
