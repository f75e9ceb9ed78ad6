#include "BatchTools.h"

#include "ConfigTables.h"
#include "Messages.h"
#include "StringPackage.h"
#include "FileSystem.h"
#include "StringFormat.h"
#include "TextCompare.h"

#include <map>
#include <memory>

std::string FormatSignature(const std::string& text) {
    std::string sig;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        sig += '%';
        size_t take = (i + 1 < text.size() && (text[i + 1] == 'h' || text[i + 1] == 'H')) ? 2 : 1;
        for (size_t k = 1; k <= take && i + k < text.size(); ++k) sig += text[i + k];
        i += take;
    }
    return sig;
}

void CheckTranslations(const std::string& pattern) {
    OpenProcessingLog();
    LogAppend("Check For Errors\r\n");
    LogAppend("Files: " + pattern + "\r\n");
    LogAppend("\r\n");
    LogAppend("Getting List...\r\n");
    std::vector<ListedFile> files = ListMatchingFiles(pattern);
    LogAppend("Checking...\r\n");
    int errors = 0;

    for (const ListedFile& file : files) {
        LogAppend("\tChecking " + file.name + "...\r\n");
        auto package = std::make_unique<StringPackage>();
        LoadResult loaded = package->LoadFile(file.path, ALL_LANGUAGES, true);
        if (loaded == LoadResult::CannotOpen || loaded == LoadResult::Aborted) {
            LogAppend("\t*** COULD NOT OPEN FILE " + file.name + "...\r\n");
            LogAppend(base::Format("\t\t( All %d strings translated )\r\n", 0));
            continue;
        }
        if (loaded == LoadResult::NotAPackage) {
            LogAppend("\t*** NOT A STRING PACKAGE " + file.name + "...\r\n");
            ++errors;
            continue;
        }
        if (loaded == LoadResult::Partial) {
            LogAppend("\t*** FILE " + file.name + " COULD ONLY BE PARTLY READ, checking what was read...\r\n");
            ++errors;
        }

        int strings = 0, untranslated = 0, variants = 0;
        for (int s = 0; s < kSlotCount; ++s) {
            const StringEntry& e = *package->Entry(s);
            if (!e.IsUsed()) continue;
            ++strings;
            std::string english = FormatSignature(e.Text(0));
            bool counted = false;
            for (int lang = 1; lang < kLanguageCount; ++lang) {
                const std::string& name = Config().LanguageName(lang);
                if (name.empty() || base::EqualsNoCase(name, "british")) continue;
                if (e.HasText(lang)) {
                    std::string sig = FormatSignature(e.Text(lang));
                    if (sig != english) {
                        LogAppend("\t\tText '" + e.Text(0) + "' improperly ordered for language " + name + "\r\n");
                        LogAppend("\t\tEnglish Format: " + english + "  " + name + " Format: " + sig + "\r\n");
                        LogAppend("\r\n");
                        ++errors;
                    }
                } else if (NeedsTranslation(e, lang)) {
                    ++variants;
                    if (!counted) {
                        counted = true;
                        ++untranslated;
                    }
                }
            }
        }
        if (untranslated)
            LogAppend(base::Format("\t\t( %d/%d strings untranslated, %d untranslated language variants)\r\n",
                                   untranslated, strings, variants));
        else
            LogAppend(base::Format("\t\t( All %d strings translated )\r\n", strings));
    }

    LogAppend("\r\n");
    LogAppend("Results:\r\n");
    LogAppend(base::Format("\tErrors: %d\r\n", errors));
    CloseProcessingLog();
}

int ScanPackageIds(const std::string& folder) {
    if (folder.empty()) return -1;
    OpenProcessingLog();
    std::string pattern = folder + "*.sp";
    LogAppend("Scanning current IDs\r\n");
    LogAppend("Files: " + pattern + "\r\n");
    LogAppend("Getting List...\r\n");
    LogAppend("\r\n");
    std::vector<ListedFile> files = ListMatchingFiles(pattern);
    LogAppend("Checking...\r\n");

    std::map<int, int> used;
    for (const ListedFile& file : files) {
        LogAppend(folder + file.name);
        auto package = std::make_unique<StringPackage>();
        LoadResult loaded = package->LoadFile(file.path, ALL_LANGUAGES, true);
        if (loaded == LoadResult::Complete || loaded == LoadResult::Partial) {
            ++used[package->ID()];
            if (loaded == LoadResult::Partial)
                LogAppend(base::Format("    ( ID: %d, file only partly read! )\r\n", package->ID()));
            else
                LogAppend(base::Format("    ( ID: %d )\r\n", package->ID()));
        } else {
            LogAppend("    ( Failed to Load! )\r\n");
        }
    }

    LogAppend("\r\n");
    for (const auto& [id, count] : used)
        if (count > 1) LogAppend(base::Format("ERROR! ID %d is used %d times!!   Fix this NOW!!\r\n", id, count));

    int proposal = -1;
    for (int id = 1; id <= 255; ++id) {
        if (!used.count(id)) {
            proposal = id;
            break;
        }
    }
    if (proposal > 0)
        LogAppend(base::Format("Recommended (unused) ID = %d\r\n", proposal));
    else
        LogAppend("All ID numbers in-use!!   ( you need to use less SP files ingame )\r\n");
    CloseProcessingLog();
    return proposal;
}
