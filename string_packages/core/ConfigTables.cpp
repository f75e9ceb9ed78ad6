/*
 * Reads line-based configuration text into name tables, the package folder and the SourceSafe
 * settings, and hands the names out by slot. Load fetches the file and passes its text to
 * ParseText, which gives each line to HandleLine. The section flags are the parser's memory
 * between lines: a section word sets one, a closing brace clears them, and other lines are stored
 * according to the flag that is set. The package folder can also come from the user, when it is
 * asked for and none is stored.
 */
#include "ConfigTables.h"

#include "FileSystem.h"
#include "Messages.h"
#include "PackageText.h"
#include "SourceSafe.h"
#include "TextUtil.h"

#include "PathName.h"
#include "StringFormat.h"
#include "TextCompare.h"
#include "WholeFile.h"

namespace {

// Lets lookups outside a table return a reference that stays valid after the call.
const std::string kEmpty;

// The order must match kSections, because LookupSection returns the index there and HandleLine
// switches on it as a Section.
enum Section { kConfigTable, kLanguageTable, kColorTable, kFlagTable, kOpen, kClose };
const char* const kSections[] = {"CONFIGTABLE", "LANGUAGETABLE", "COLORTABLE", "FLAGTABLE", "{", "}"};

int LookupSection(std::string_view word) {
    for (int i = 0; i < 6; ++i)
        if (base::EqualsNoCase(word, kSections[i])) return i;
    return -1;
}

}  // namespace

bool IsAsianLanguage(int slot, const ConfigTables& config) {
    // The tables have 16 slots, but slots 10 to 15 answer false here whatever their names are.
    if (slot < 0 || slot > 9) return false;
    const std::string& name = config.LanguageName(slot);
    return base::EqualsNoCase(name, "korean") || base::EqualsNoCase(name, "taiwanese") ||
           base::EqualsNoCase(name, "japanese") || base::EqualsNoCase(name, "chinese");
}

bool ConfigTables::Load(const std::string& path) {
    m_loadError.clear();
    if (path.empty()) {
        m_loadError = "no configuration file named";
        return false;
    }
    std::string text;
    base::ReadResult read = base::ReadWholeFile(path, text);
    if (!read) {
        m_loadError = read.error;
        return false;
    }
    // Set only after the read succeeded, so a failed load keeps the earlier path and tables.
    m_configPath = path;
    ParseText(text);
    return true;
}

void ConfigTables::ParseText(std::string_view text) {
    // Text that ended inside an open section must not affect the next parse. The tables are not
    // emptied here but when their section word appears, so text without a language table keeps the
    // earlier names.
    m_inConfig = m_inLanguages = m_inFlags = false;
    LineSource source(text);
    std::string_view line;
    while (source.ReadLine(line)) HandleLine(line);
    m_loaded = true;
}

void ConfigTables::HandleLine(std::string_view line) {
    size_t p = 0;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\r' || line[p] == '\n')) ++p;
    std::string_view rest = line.substr(p);
    std::string_view word;
    // Inside the config section the whole line is kept, because quoted values may contain spaces.
    // A line starting with "}" is excepted, so that the section can be closed. Elsewhere only the
    // first word counts and the rest of the line is ignored.
    if (m_inConfig && !(rest.size() && rest[0] == '}')) {
        word = rest;
        while (!word.empty() && (word.back() == '\r' || word.back() == '\n')) word.remove_suffix(1);
    } else {
        size_t e = rest.find_first_of(" \r\n");
        word = rest.substr(0, e);
    }

    switch (LookupSection(word)) {
    case kConfigTable: m_inConfig = true; return;
    case kLanguageTable:
        m_nextLanguage = 0;
        for (auto& s : m_languages) s.clear();
        m_inLanguages = true;
        return;
    case kFlagTable:
        m_nextFlag = 0;
        for (auto& s : m_flagNames) s.clear();
        m_inFlags = true;
        return;
    // The colour table sets no flag, so with no other section open its entries match none of the
    // branches below.
    case kColorTable:
    case kOpen: return;
    // One brace ends whatever is open; sections do not nest.
    case kClose: m_inConfig = m_inLanguages = m_inFlags = false; return;
    default: break;
    }

    if (m_inLanguages) {
        if (m_nextLanguage < kLanguageTableSize)
            m_languages[m_nextLanguage] = std::string(word);
        else
            m_messages.LogLine(base::Format("(Config: language table holds only %d names, \"", kLanguageTableSize) +
                               std::string(word) + "\" ignored)\n");
        ++m_nextLanguage;
    } else if (m_inFlags) {
        if (m_nextFlag < kFlagNameTableSize) {
            // "null" leaves its slot empty but still uses it up: the entries A, null, B land in
            // slots 0 and 2 with slot 1 empty.
            if (!base::EqualsNoCase(word, "null")) m_flagNames[m_nextFlag] = std::string(word);
        } else {
            m_messages.LogLine(base::Format("(Config: flag table holds only %d names, \"", kFlagNameTableSize) +
                               std::string(word) + "\" ignored)\n");
        }
        ++m_nextFlag;
    } else if (m_inConfig) {
        // The key is what stands before the first quote, so a line without a quote sets nothing.
        size_t q = word.find('"');
        if (q == std::string_view::npos) return;
        std::string key = Trim(word.substr(0, q));
        std::string value;
        for (char c : Trim(word.substr(q)))
            if (c != '"') value += c;
        // Trimmed a second time, because spaces just inside the quotes were shielded from the
        // first trim.
        value = Trim(value);
        if (base::EqualsNoCase(key, "$spdir"))
            SetPackageFolder(value);
        else if (base::EqualsNoCase(key, "$sourcesafe_ini"))
            m_sourceSafe.SS_SetIniPath(value);
        else if (base::EqualsNoCase(key, "$sourcesafe_prj"))
            m_sourceSafe.SS_SetProjectRoot(value);
    }
}

// The load error, the SourceSafe settings and the note that the folder box was shown are left
// alone, so that box does not return after a Clear.
void ConfigTables::Clear() {
    m_configPath.clear();
    m_loaded = false;
    m_inConfig = m_inLanguages = m_inFlags = false;
    m_nextLanguage = m_nextFlag = 0;
    for (auto& s : m_languages) s.clear();
    for (auto& s : m_flagNames) s.clear();
    m_packageFolder.clear();
}

const std::string& ConfigTables::LanguageName(int slot) const {
    return slot >= 0 && slot < kLanguageTableSize ? m_languages[slot] : kEmpty;
}
const std::string& ConfigTables::FlagName(int slot) const {
    return slot >= 0 && slot < kFlagNameTableSize ? m_flagNames[slot] : kEmpty;
}
void ConfigTables::SetLanguageName(int slot, const std::string& name) {
    if (slot >= 0 && slot < kLanguageTableSize) m_languages[slot] = name;
}
void ConfigTables::SetFlagName(int slot, const std::string& name) {
    if (slot >= 0 && slot < kFlagNameTableSize) m_flagNames[slot] = name;
}

void ConfigTables::SetPackageFolder(const std::string& name) {
    if (name.empty()) {
        m_packageFolder.clear();
        return;
    }
    std::string full = FullPath(name);
    // Drops the file name: "C:\sp\any.sp" is stored as "C:\sp\". A folder has to be given with its
    // final separator, or its last part is taken for the file name.
    m_packageFolder = full.substr(0, base::FileNameStart(full));
}

std::string ConfigTables::GetPackageFolder(const std::string& nameHint, bool quiet) {
    if (!m_packageFolder.empty() || quiet) return m_packageFolder;
    if (!m_folderInfoShown) {
        m_folderInfoShown = true;
        m_messages.InfoBox(
            "You now need to browse to '<anyfile>.sp'\n\nThe actual filename will be ignored, it's only used for "
            "getting the dir path for '*.sp'",
            "Information           ( this info box only appears once )");
    }
    std::string chosen = m_messages.BrowseForPackageFile(nameHint);
    // A cancelled dialog stores nothing, so the next call that is not quiet asks again.
    if (chosen.empty()) return {};
    SetPackageFolder(chosen);
    return m_packageFolder;
}
