/*
 * Runs two batch passes over package files and reports each step to the processing log. Both
 * passes list the entries matching a pattern, skip those that are no regular file and load the
 * others one at a time. One pass compares the format placeholders of every translation with those
 * of the English text in slot 0; the other counts how often each package ID occurs and proposes a
 * free one. The log is opened before the first line is appended and closed once the results are
 * in.
 */
#include "BatchTools.h"

#include "ConfigTables.h"
#include "FileSystem.h"
#include "Messages.h"
#include "StringPackage.h"

#include "StringFormat.h"
#include "TextCompare.h"

#include <map>
#include <memory>

// Reduces a text to its placeholders, so two texts can be compared by the number, order and kind
// of their arguments. "%d of %s" gives "%d%s" and "%hd" stays "%hd", while "%5d" gives "%5",
// because only an "h" makes it take a second character.
std::string FormatSignature(const std::string& text) {
    std::string sig;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        sig += '%';
        size_t take = (i + 1 < text.size() && (text[i + 1] == 'h' || text[i + 1] == 'H')) ? 2 : 1;
        // The bound check lets a text end in "%" or "%h"; the signature then holds just the
        // characters that are there.
        for (size_t k = 1; k <= take && i + k < text.size(); ++k) sig += text[i + k];
        // Jumps over the characters taken, so the second "%" of "%%" does not start a placeholder
        // of its own: "100%%" gives "%%".
        i += take;
    }
    return sig;
}

void CheckTranslations(const std::string& pattern, const PackageContext& context) {
    Messages& messages = context.messages;
    messages.OpenProcessingLog();
    messages.LogAppend("Check For Errors\r\n");
    messages.LogAppend("Files: " + pattern + "\r\n");
    messages.LogAppend("\r\n");
    messages.LogAppend("Getting List...\r\n");
    std::vector<ListedFile> files = ListMatchingFiles(pattern);
    messages.LogAppend("Checking...\r\n");
    // Counts files that are no package, files read only in part and translations with a different
    // signature. Missing translations appear in the line for each file instead.
    int errors = 0;

    for (const ListedFile& file : files) {
        if (!file.notAFile.empty()) {
            messages.LogAppend("\t*** SKIPPED " + file.name + " (" + file.notAFile + ")...\r\n");
            continue;
        }
        messages.LogAppend("\tChecking " + file.name + "...\r\n");
        // A new package for each file keeps texts of one file from showing up in the check of the
        // next.
        auto package = std::make_unique<StringPackage>(context);
        LoadResult loaded = package->LoadFile(file.path, ALL_LANGUAGES, true);
        if (loaded == LoadResult::CannotOpen || loaded == LoadResult::Aborted) {
            messages.LogAppend("\t*** COULD NOT OPEN FILE " + file.name + "...\r\n");
            messages.LogAppend(base::Format("\t\t( All %d strings translated )\r\n", 0));
            continue;
        }
        if (loaded == LoadResult::NotAPackage) {
            messages.LogAppend("\t*** NOT A STRING PACKAGE " + file.name + "...\r\n");
            ++errors;
            continue;
        }
        // There is no continue here: the damaged file counts as one error, and the entries that
        // were read are still checked below.
        if (loaded == LoadResult::Partial) {
            messages.LogAppend("\t*** FILE " + file.name + " COULD ONLY BE PARTLY READ, checking what was read...\r\n");
            ++errors;
        }

        // A string that lacks three languages adds 1 to untranslated and 3 to variants.
        int strings = 0, untranslated = 0, variants = 0;
        for (int s = 0; s < kSlotCount; ++s) {
            const StringEntry& e = *package->Entry(s);
            if (!e.IsUsed()) continue;
            ++strings;
            std::string english = FormatSignature(e.Text(0));
            bool counted = false;
            for (int lang = 1; lang < kLanguageCount; ++lang) {
                const std::string& name = context.config.LanguageName(lang);
                // Slots without a configured name are not in use, and British is left out of the
                // check, so neither can be reported as missing or mismatched.
                if (name.empty() || base::EqualsNoCase(name, "british")) continue;
                if (e.HasText(lang)) {
                    std::string sig = FormatSignature(e.Text(lang));
                    // The comparison is by position: "%s has %d" against "%d for %s" gives "%s%d"
                    // and "%d%s", which is reported although both hold the same placeholders.
                    if (sig != english) {
                        messages.LogAppend("\t\tText '" + e.Text(0) + "' improperly ordered for language " + name +
                                           "\r\n");
                        messages.LogAppend("\t\tEnglish Format: " + english + "  " + name + " Format: " + sig + "\r\n");
                        messages.LogAppend("\r\n");
                        ++errors;
                    }
                } else if (NeedsTranslation(e, lang, context.config)) {
                    ++variants;
                    if (!counted) {
                        counted = true;
                        ++untranslated;
                    }
                }
            }
        }
        if (untranslated)
            messages.LogAppend(base::Format("\t\t( %d/%d strings untranslated, %d untranslated language variants)\r\n",
                                            untranslated, strings, variants));
        else
            messages.LogAppend(base::Format("\t\t( All %d strings translated )\r\n", strings));
    }

    messages.LogAppend("\r\n");
    messages.LogAppend("Results:\r\n");
    messages.LogAppend(base::Format("\tErrors: %d\r\n", errors));
    messages.CloseProcessingLog();
}

// The folder must end in its separator, since the mask and the file names are appended to it
// directly. An empty folder returns before the log is opened.
int ScanPackageIds(const std::string& folder, const PackageContext& context) {
    if (folder.empty()) return -1;
    Messages& messages = context.messages;
    messages.OpenProcessingLog();
    std::string pattern = folder + "*.sp";
    messages.LogAppend("Scanning current IDs\r\n");
    messages.LogAppend("Files: " + pattern + "\r\n");
    messages.LogAppend("Getting List...\r\n");
    messages.LogAppend("\r\n");
    std::vector<ListedFile> files = ListMatchingFiles(pattern);
    messages.LogAppend("Checking...\r\n");

    std::map<int, int> used;
    for (const ListedFile& file : files) {
        // Written without a line end; whichever branch follows completes the line with the ID or
        // the reason for skipping.
        messages.LogAppend(folder + file.name);
        if (!file.notAFile.empty()) {
            messages.LogAppend("    ( Skipped: " + file.notAFile + " )\r\n");
            continue;
        }
        auto package = std::make_unique<StringPackage>(context);
        LoadResult loaded = package->LoadFile(file.path, ALL_LANGUAGES, true);
        if (loaded == LoadResult::Complete || loaded == LoadResult::Partial) {
            // A partly read file still occupies its ID, so it counts here and the ID is not
            // proposed again.
            ++used[package->ID()];
            if (loaded == LoadResult::Partial)
                messages.LogAppend(base::Format("    ( ID: %d, file only partly read! )\r\n", package->ID()));
            else
                messages.LogAppend(base::Format("    ( ID: %d )\r\n", package->ID()));
        } else {
            messages.LogAppend("    ( Failed to Load! )\r\n");
        }
    }

    messages.LogAppend("\r\n");
    for (const auto& [id, count] : used)
        if (count > 1)
            messages.LogAppend(base::Format("ERROR! ID %d is used %d times!!   Fix this NOW!!\r\n", id, count));

    int proposal = -1;
    // Starts at 1, so 0 is never proposed. With 1, 2 and 4 in use the loop stops at 3; when all
    // 255 are taken, proposal stays -1.
    for (int id = 1; id <= 255; ++id) {
        if (!used.count(id)) {
            proposal = id;
            break;
        }
    }
    if (proposal > 0)
        messages.LogAppend(base::Format("Recommended (unused) ID = %d\r\n", proposal));
    else
        messages.LogAppend("All ID numbers in-use!!   ( you need to use less SP files ingame )\r\n");
    messages.CloseProcessingLog();
    return proposal;
}
