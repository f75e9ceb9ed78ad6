/*
 * Merges a folder of files translated into one language with the local packages. Both folders are
 * listed and sorted by MergeKey, the import language is worked out, and SourceSafe is asked about
 * foreign check-outs before anything is written. The two lists are then walked in step, and
 * MergeRun handles each file as a pair, as a foreign file without a partner or as a new local one.
 * Counts and saved paths collect in the results, while the user's answers about differing English
 * texts are kept in the caller's decision object.
 */
#include "Merge.h"

#include "ConfigTables.h"
#include "FileSystem.h"
#include "Messages.h"
#include "SourceSafe.h"
#include "StringPackage.h"

#include "PathName.h"
#include "StringFormat.h"
#include "TextCompare.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Regular files only, sorted by the key the walk compares.
std::vector<ListedFile> MergeList(const std::string& pattern) {
    std::vector<ListedFile> files;
    for (ListedFile& file : ListMatchingFiles(pattern))
        if (file.notAFile.empty()) files.push_back(std::move(file));
    // The listing is sorted by full name, which can differ from key order: "a-b.sp" comes before
    // "a.sp", but the key "a" comes before "a-b". The walk relies on key order, and with a wrong
    // one it would take partners for unknown files and delete them.
    std::stable_sort(files.begin(), files.end(),
                     [](const ListedFile& a, const ListedFile& b) { return MergeKey(a.name) < MergeKey(b.name); });
    return files;
}

std::string LanguageName(const PackageContext& context, int slot) {
    return context.config.LanguageName(slot);
}

// The language slot of the first translated entry of the first file that
// tells one; 0 when none does.
int DetectLanguage(const std::vector<ListedFile>& foreign, const PackageContext& context) {
    for (const ListedFile& file : foreign) {
        StringPackage package(context);
        if (!FileWasRead(package.LoadFile(file.path, ALL_LANGUAGES, true))) continue;
        for (int s = 0; s < kSlotCount; ++s) {
            const StringEntry& entry = *package.Entry(s);
            // Notes the lowest language with a text and how many there are. Just one settles the
            // question for the whole merge; several make the file ambiguous.
            int found = 0;
            int count = 0;
            for (int lang = 1; lang < kLanguageCount; ++lang) {
                if (!entry.HasText(lang)) continue;
                if (!found) found = lang;
                ++count;
            }
            // An entry with no translation tells nothing, so the next slot is tried.
            if (!found) continue;
            if (count == 1) return found;
            context.messages.LogAppend("\t*** MULTIPLE LANGUAGES IN FILE '" + file.path + "'\r\n");
            // Leaves only the slot loop; the search goes on with the next file.
            break;
        }
    }
    return 0;
}

// False when a package is checked out by someone else (the run must stop).
bool PreCheck(const std::vector<ListedFile>& local, const PackageContext& context) {
    Messages& messages = context.messages;
    SourceSafe& ss = context.sourceSafe;
    messages.LogAppend(base::Format("Pre-checking sourcesafe status, %d files...\r\n", int(local.size())));
    messages.SetRemainingFiles(int(local.size()));
    for (const ListedFile& file : local) {
        std::string users;
        int count = 0;
        // The questions build on each other, so the list of users is fetched only for a controlled
        // file that somebody else has checked out. The first such file ends the check.
        if (ss.SS_IsUnderControl(file.path) && ss.SS_IsCheckedOut(file.path) && !ss.SS_IsCheckedOutByMe(file.path) &&
            ss.SS_ListCheckOuts(file.path, users, count)) {
            std::string text = "File \"" + file.path + "\" is checked out by:\r\n\r\n" + users +
                               "\r\n... so you can't save over it...\r\n\r\nAborting merge...";
            messages.LogAppend(text);
            messages.ErrorBox(text);
            // Both ways out set the counter to -1, so no leftover number remains after the check.
            messages.SetRemainingFiles(-1);
            return false;
        }
        messages.SetRemainingFiles(messages.RemainingFiles() - 1);
    }
    messages.SetRemainingFiles(-1);
    return true;
}

// Returns true when the local English stays and the imported translation is accepted. An answer of
// "no" followed by "apply to all" makes every later call return false without a box.
bool KeepCurrentEnglish(const StringEntry& local, const StringEntry& foreign, const PackageContext& context,
                        EnglishDiffersDecision& decision) {
    if (decision.mode == EnglishDiffersDecision::Mode::ApplyToAll) return decision.keep;
    Messages& messages = context.messages;
    decision.keep = messages.AskWarningYesNo(
        "English strings differ!\n\nCurrent English: \"" + local.Text(0) + "\"\n\nImport  English: \"" +
        foreign.Text(0) +
        "\"\n\nKeep the current English version and assume the imported foreign strings still match?\n\n( \"NO\" "
        "will mark this string as needing re-translating and dump any foreign versions )\n\n");
    // Either answer leaves NotAsked, so this second question appears once for a decision object,
    // however many files and strings follow.
    if (decision.mode == EnglishDiffersDecision::Mode::NotAsked)
        decision.mode = messages.AskWarningYesNo(
                            "Apply this decision to all future queries?\n\n( This question will only be asked once )")
                            ? EnglishDiffersDecision::Mode::ApplyToAll
                            : EnglishDiffersDecision::Mode::AskEveryTime;
    return decision.keep;
}

// Carries what the per-file steps share during one walk. Context, decision and results are held by
// reference and must outlive the object.
class MergeRun {
  public:
    MergeRun(const PackageContext& context, const std::string& foreignFolder, int language,
             EnglishDiffersDecision& decision, MergeResults& results)
        : m_context(context),
          m_messages(context.messages),
          m_foreignFolder(foreignFolder),
          m_language(language),
          m_decision(decision),
          m_results(results) {}

    void Unknown(const ListedFile& foreign) {
        m_messages.LogAppend("\t*** UNKNOWN FOREIGN FILE " + foreign.name + "...DELETED\r\n");
        RemoveFile(foreign.path);
        ++m_results.filesDeleted;
    }

    void Pair(const ListedFile& foreign, const ListedFile& local);
    void NewLocal(const ListedFile& local);

  private:
    // Completes the log line that the caller began with the file name, and counts a failed save as
    // an error.
    void Saved(bool ok, const char* success) {
        m_messages.LogAppend(ok ? success : "FAILED!!!!\r\n");
        if (!ok) ++m_results.errors;
    }

    const PackageContext& m_context;
    Messages& m_messages;
    std::string m_foreignFolder;
    int m_language;
    EnglishDiffersDecision& m_decision;
    MergeResults& m_results;
};

// Updates both files of a pair. The foreign file supplies the text in the import language; the
// local package decides everything else, including English, flags, notes and references. All
// changes are made in memory first, so a return after a failed load leaves both files as they
// were.
void MergeRun::Pair(const ListedFile& foreign, const ListedFile& local) {
    m_messages.LogAppend("\tMerging " + foreign.name + "...");
    StringPackage l(m_context);
    StringPackage f(m_context);
    // Both are written back, so only a file read whole is merged.
    if (l.LoadFile(local.path, ALL_LANGUAGES, true) != LoadResult::Complete) {
        m_messages.LogAppend("\t*** COULD NOT OPEN LOCAL FILE " + local.name + "...\r\n");
        return;
    }
    if (f.LoadFile(foreign.path, m_language, true) != LoadResult::Complete) {
        m_messages.LogAppend("\t*** COULD NOT OPEN FOREIGN FILE " + foreign.name + "...\r\n");
        return;
    }
    bool copied = false;
    for (int s = 0; s < kSlotCount; ++s) {
        StringEntry& le = *l.Entry(s);
        StringEntry& fe = *f.Entry(s);
        // Only slots used locally are merged; if there are none, copied stays false and the
        // foreign file is removed below.
        if (!le.IsUsed()) continue;
        bool retranslate = false;
        // The translators have not seen this string yet, so it is handed to them marked as needing
        // work.
        if (!fe.IsUsed()) {
            ++m_results.linesAdded;
            retranslate = true;
        } else {
            // Must come before the English comparison: if the user rejects the import, the loop
            // below has to clear this text as well. An empty foreign text is copied too and
            // empties the local one.
            le.SetText(m_language, fe.Text(m_language));
            if (fe.HasText(m_language)) ++m_results.linesTranslated;
            // With one English text missing there is nothing to compare, so the string is marked
            // without asking.
            if (!le.HasText(0) || !fe.HasText(0)) {
                retranslate = true;
            } else if (le.Text(0) != fe.Text(0)) {
                if (!KeepCurrentEnglish(le, fe, m_context, m_decision)) {
                    ++m_results.linesModified;
                    retranslate = true;
                    // The local English changed its meaning, so the texts of all other languages
                    // go, not just the imported one.
                    for (int lang = 1; lang < kLanguageCount; ++lang) le.SetText(lang, "");
                }
            } else if (!fe.HasText(m_language)) {
                retranslate = true;
                ++m_results.linesNotTranslated;
            }
        }
        // Copies the merged local entry back to the foreign one. This has to follow the steps
        // above, so that a dropped translation is empty in both files.
        fe.SetText(0, le.Text(0));
        fe.SetText(m_language, le.Text(m_language));
        // The flag is added only when the string needs no new translation. It is never taken away
        // here, so one already set in the local flags stays.
        fe.SetFlags(le.Flags() | (retranslate ? 0 : SP_FLAG_ORIGINAL));
        fe.SetNotes(le.Notes());
        fe.SetReference(le.Reference());
        fe.SetUsed(true);
        copied = true;
    }
    if (copied) {
        f.SetDescription(l.Description());
        f.SetReference(l.Reference());
        f.SetID(l.ID());
        Saved(f.Save(foreign.path, m_language, true, true), "UPDATED\r\n");
    } else {
        RemoveFile(foreign.path);
        ++m_results.filesDeleted;
        m_messages.LogAppend("REMOVED\r\n");
    }
    m_messages.LogAppend("\tMerging " + local.name + "...");
    // The local package is saved even if the foreign save failed; each failure adds its own error.
    bool saved = l.Save(local.path, ALL_LANGUAGES, true, false);
    Saved(saved, "UPDATED\r\n");
    // Lists only packages that were really written, so the caller can tell which local files
    // changed.
    if (saved) m_results.savedPackages.push_back(local.path);
}

// Exports a local package that has no foreign partner, under its own name with an "e" added:
// "menu.sp" becomes "menu.spe" in the foreign folder.
void MergeRun::NewLocal(const ListedFile& local) {
    m_messages.LogAppend("\tNew local file " + local.name + "...");
    StringPackage package(m_context);
    LoadResult loaded = package.LoadFile(local.path, m_language, true);
    // A partly read file is accepted, unlike in Pair, because the local file is only read here and
    // not written back.
    if (loaded != LoadResult::Complete && loaded != LoadResult::Partial) {
        Saved(false, "");
        return;
    }
    int used = package.UsedCount();
    m_results.linesAdded += used;
    if (used == 0) {
        m_messages.LogAppend("IGNORED (empty)\r\n");
        return;
    }
    bool ok = package.Save(m_foreignFolder + local.name + "e", m_language, true, true);
    Saved(ok, "COPIED\r\n");
    if (ok) ++m_results.filesCopied;
}

}  // namespace

// Cuts at the first dot, so "Menu.SP" and "menu.spe" share the key "menu". A name without a dot is
// used whole.
std::string MergeKey(const std::string& fileName) {
    std::string name = base::ToLower(base::FilePart(fileName));
    return name.substr(0, name.find('.'));
}

MergeResults MergeTranslations(const std::string& foreignPattern, const std::string& localPattern, int fallbackSlot,
                               const PackageContext& outer, EnglishDiffersDecision& decision) {
    // Works on a copy, so that switching followConfigLines off ends with this call and leaves the
    // caller's context alone.
    PackageContext context = outer;
    context.followConfigLines = false;
    Messages& messages = context.messages;
    MergeResults results;

    messages.OpenProcessingLog();
    messages.LogAppend("File Merge\r\n");
    messages.LogAppend("Foreign Files: " + foreignPattern + "\r\n");
    messages.LogAppend("Local Files: " + localPattern + "\r\n");
    messages.LogAppend("\r\n");
    messages.LogAppend("Getting Foreign List...\r\n");
    std::vector<ListedFile> foreign = MergeList(foreignPattern);
    messages.LogAppend("Getting Local List...\r\n");
    std::vector<ListedFile> local = MergeList(localPattern);
    messages.LogAppend("\r\n");
    messages.LogAppend("Merging...\r\n");

    // Slot 0 is English and can never be the import language, so 0 is free to mean "none" here and
    // "abort" further down.
    int language = DetectLanguage(foreign, context);
    if (!language) {
        messages.LogAppend("\t*** CAN'T WORK OUT LANGUAGE FROM .SPE FILES\r\n");
        // A fallback of 0 means there is nothing to suggest, and the run ends without a question.
        if (fallbackSlot != 0 &&
            messages.AskWarningYesNo("If you got this error because you're just trying to export english text for "
                                     "translators in the first place, should I assume....\n\n" +
                                     LanguageName(context, fallbackSlot) + " ?\n\n'NO' will abort the auto-merge"))
            language = fallbackSlot;
    }
    // Comes before the first save or delete, so a run stopped here has changed no package file.
    // The results then go back with ran still false.
    if (language && context.sourceSafe.SS_Available() && !PreCheck(local, context)) language = 0;
    if (!language) {
        messages.CloseProcessingLog();
        return results;
    }
    messages.LogAppend("Import Language is " + LanguageName(context, language) + "\r\n");

    MergeRun run(context, base::FolderPart(foreignPattern), language, decision, results);
    size_t fi = 0;
    // Local keys a, c and foreign keys a, b, c give a pair for a, an unknown b and a pair for c.
    // The local index stands still while unknown foreign files are handled.
    for (size_t li = 0; li < local.size();) {
        messages.DebugOutput("Last file that didn't crash = \"" + local[li].name + "\"\n");
        std::string localKey = MergeKey(local[li].name);
        // Both lists ascend, so a foreign key below the current local one cannot match any later
        // local file either.
        if (fi < foreign.size() && MergeKey(foreign[fi].name) < localKey) {
            run.Unknown(foreign[fi++]);
        } else if (fi < foreign.size() && MergeKey(foreign[fi].name) == localKey) {
            run.Pair(foreign[fi++], local[li++]);
        } else {
            // Reached when the foreign list is used up or its next key is larger, so this local
            // file has no partner.
            run.NewLocal(local[li++]);
        }
    }

    results.ran = true;
    messages.LogAppend("\r\n");
    messages.LogAppend("Results:\r\n");
    messages.LogAppend(base::Format("\tErrors: %d\r\n", results.errors));
    messages.LogAppend(base::Format("\tFiles Copied: %d\r\n", results.filesCopied));
    messages.LogAppend(base::Format("\tFiles Deleted: %d\r\n", results.filesDeleted));
    messages.LogAppend(base::Format("\tText Lines Translated: %d\r\n", results.linesTranslated));
    messages.LogAppend(base::Format("\tText Lines Not Translated: %d\r\n", results.linesNotTranslated));
    messages.LogAppend(base::Format("\tLines Modified: %d\r\n", results.linesModified));
    messages.LogAppend(base::Format("\tLines Added: %d\r\n", results.linesAdded));
    messages.CloseProcessingLog();
    return results;
}

// Does nothing for a file that is not under control or that the user already holds.
void CheckOutAgainAfterMerge(const std::string& path, const PackageContext& context) {
    SourceSafe& ss = context.sourceSafe;
    if (path.empty() || !ss.SS_Available() || !ss.SS_IsUnderControl(path) || ss.SS_IsCheckedOutByMe(path)) return;
    // Somebody else holds the file: the user is told who, and no check-out is tried.
    if (ss.SS_IsCheckedOut(path)) {
        std::string users;
        int count = 0;
        if (ss.SS_ListCheckOuts(path, users, count))
            context.messages.ErrorBox("File \"" + path + "\" is checked out by:\n\n" + users);
        return;
    }
    if (!ss.SS_CheckOutFile(path)) context.messages.LogLine("Error during CheckOut\n");
}
