/*
 * Reads and writes string packages as keyword lines, with the SourceSafe questions, check-outs and
 * check-ins placed around the disk access. ParseText hands one line after another to ParseKeyword;
 * StringPackage takes DESCRIPTION and COUNT itself and leaves the rest to PackageFile. Content
 * that is skipped or malformed sets the partial flag, which turns the result from Complete into
 * Partial. Saving builds the whole text through AppendFileText and Write before the target is
 * opened. Write also reports whether it wrote an entry, and Save uses that to remove exports with
 * nothing to translate.
 */
#include "PackageFile.h"

#include "ConfigTables.h"
#include "FileSystem.h"
#include "Messages.h"
#include "PackageContext.h"
#include "PackageText.h"
#include "SourceSafe.h"
#include "StringPackage.h"
#include "TextUtil.h"

#include "SaveFile.h"
#include "StringFormat.h"
#include "TextCompare.h"
#include "WholeFile.h"

#include <map>
#include <vector>

const char* LoadResultText(LoadResult r) {
    switch (r) {
    case LoadResult::CannotOpen: return "cannot open";
    case LoadResult::Aborted: return "aborted";
    case LoadResult::NotAPackage: return "not a string package";
    case LoadResult::Partial: return "partly read";
    case LoadResult::Complete: return "complete";
    }
    // Reached only for a value that none of the cases handles.
    return "";
}

namespace {

void AddLine(std::string& out, std::string_view text) {
    out += text;
    out += "\r\n";
}

// A keyword line with an unquoted value.
void AddValueLine(std::string& out, std::string_view keyword, std::string_view value) {
    out += keyword;
    out += ' ';
    WriteValue(out, value);
    out += "\r\n";
}

// A decimal value within [lo, hi].
bool ParseInRange(const std::string& value, long long lo, long long hi, long long& out) {
    // The range is tested only after the parse succeeded, so out is meaningful only when this
    // returns true.
    return ParseDecimal(value, out) && out >= lo && out <= hi;
}

}  // namespace

// ---- PackageFile -----------------------------------------------------------

bool PackageFile::ParseKeyword(LineReader&, int token, const std::string& value) {
    // Returning false ends the loop in ParseText; returning true goes on with the next line.
    // Problems that do not prevent further reading call MarkPartial and still return true.
    switch (token) {
    case kTokenId: {
        long long id;
        if (ParseInRange(value, 0, 255, id)) {
            m_id = static_cast<uint8_t>(id);
        } else {
            Context().messages.LogLine("(ID \"" + value + "\" is not a number from 0 to 255, ignored)\n");
            MarkPartial();
        }
        return true;
    }
    case kTokenReference:
        // ParseText does not clear m_reference, so parsing into an object that already has a
        // reference also ends up here. The newer value is still set afterwards.
        if (!m_reference.empty()) {
            Context().messages.WarningBox(
                "The package reference appears twice in this file. Please report this error!\n\n"
                "Do NOT save or do anything!  OldReference: " +
                m_reference + ", New: " + value);
            MarkPartial();
        }
        SetReference(value);
        return true;
    case kTokenConfig:
        // Takes effect at once, so lines after this one are read with the newly loaded
        // configuration.
        if (Context().followConfigLines) Context().config.Load(value);
        return true;
    case kTokenEnd: return false;
    // ParseText has already checked the first line; a further VERSION line is passed over without
    // making the result partial.
    case kTokenVersion: return true;
    case kTokenIndex:
        // A block beyond the counted ones is not read.
        Context().messages.LogLine("(INDEX \"" + value +
                                   "\" comes after the counted blocks, its block was not read)\n");
        MarkPartial();
        return true;
    default:
        // Block lines outside a block are ignored, so the file was not read whole.
        MarkPartial();
        return true;
    }
}

// Writes the header lines shared by all packages. The result means "an entry was written", so it
// is false here, and an export that relied on this version alone would count as empty in Save.
bool PackageFile::Write(std::string& out, int) const {
    AddLine(out, base::Format("ID %d", m_id));
    if (!m_reference.empty()) AddValueLine(out, "REFERENCE", m_reference);
    return false;
}

// The first line must be VERSION with the value 1: "VERSION 2" gives NotAPackage before anything
// is stored. The result is Complete only if the loop stopped on the end token, the reader has no
// text left and nothing called MarkPartial on the way.
ParseResult PackageFile::ParseText(std::string_view buffer, int) {
    m_partial = false;
    // Without this reset, a second parse into the same object would take its slots for duplicates
    // of the first parse.
    m_blocksRead.reset();
    LineReader reader(buffer);
    PackageLine line = reader.NextLine();
    long long version;
    if (line.token != kTokenVersion || !ParseDecimal(line.value, version) || version != 1)
        return ParseResult::NotAPackage;
    do {
        line = reader.NextLine();
    } while (ParseKeyword(reader, line.token, line.value));
    bool complete = reader.AtEnd() && line.token == kTokenEnd && !m_partial;
    // The flag serves one parse only; from here on the returned result carries the information.
    m_partial = false;
    return complete ? ParseResult::Complete : ParseResult::Partial;
}

// The SourceSafe dialogue comes before the read, so that the text is taken from the file as it
// stands after a check-out. With quiet set the dialogue is skipped altogether. Only the answer No
// to the "checked out by" warning aborts: declining the check-out, or a check-out that fails,
// still loads the file. m_fileError is filled only for CannotOpen.
LoadResult PackageFile::LoadFile(const std::string& path, int languageFilter, bool quiet) {
    Messages& messages = Context().messages;
    SourceSafe& sourceSafe = Context().sourceSafe;
    m_fileError.clear();
    if (!quiet && sourceSafe.SS_Available()) {
        if (!sourceSafe.SS_IsUnderControl(path)) {
            messages.LogLine("(This file is not under SourceSafe control)\n");
        } else if (sourceSafe.SS_IsCheckedOutByMe(path)) {
            messages.LogLine("(You own this file under SourceSafe)\n");
        } else if (sourceSafe.SS_IsCheckedOut(path)) {
            std::string users;
            int count = 0;
            // If the list of users cannot be fetched there is nothing to show, and the load goes
            // on without a question.
            if (sourceSafe.SS_ListCheckOuts(path, users, count)) {
                if (!messages.AskWarningYesNo(
                        "Warning: File \"" + path + "\" is checked out by:\n\n" + users +
                        "\n... so you will be unable to compile or save\n\n\nDo you still want to load "
                        "this map? (NO will abort load)")) {
                    messages.LogLine("(file load aborted)\n");
                    return LoadResult::Aborted;
                }
            }
        } else if (messages.AskWarningYesNo("The file \"" + path +
                                            "\"\n\n...is under SourceSafe control, check it out now?")) {
            if (sourceSafe.SS_CheckOutFile(path)) messages.LogLine("(File checked out ok)\n");
        }
    }
    std::string text;
    base::ReadResult read = base::ReadWholeFile(path, text);
    if (!read) {
        m_fileError = read.error;
        return LoadResult::CannotOpen;
    }
    switch (ParseText(text, languageFilter)) {
    case ParseResult::NotAPackage: return LoadResult::NotAPackage;
    case ParseResult::Partial: return LoadResult::Partial;
    case ParseResult::Complete: break;
    }
    return LoadResult::Complete;
}

// VERSION 1 has to come first, because ParseText accepts no other first line. CONFIG precedes what
// Write adds, so a later load has the configuration before it reads the blocks. The path is that
// of the configuration now in use, which can differ from the one the file named if
// followConfigLines was off.
bool PackageFile::AppendFileText(std::string& out, int languageFilter) const {
    AddLine(out, "VERSION 1");
    AddValueLine(out, "CONFIG", Context().config.ConfigPath());
    return Write(out, languageFilter);
}

std::string PackageFile::FileText(int languageFilter) const {
    std::string out;
    AppendFileText(out, languageFilter);
    return out;
}

// Runs in three stages: get permission to overwrite, write the text, then bring SourceSafe up to
// date. Exports skip the first and last stage. batch replaces the check-out question by a direct
// check-out and checks the file in at the end. When this returns false with an empty m_fileError,
// the reason went to a message box or the log instead.
bool PackageFile::Save(const std::string& path, int languageFilter, bool batch, bool exportFile) {
    Messages& messages = Context().messages;
    SourceSafe& sourceSafe = Context().sourceSafe;
    m_fileError.clear();
    if (!exportFile) {
        if (sourceSafe.SS_Available()) {
            if (!sourceSafe.SS_IsUnderControl(path)) {
                messages.LogLine("(This file is not under SourceSafe control)\n");
            } else if (!sourceSafe.SS_IsCheckedOut(path)) {
                if (!batch &&
                    !messages.AskWarningYesNo("The file \"" + path +
                                              "\"\n\n...needs to be checked out so I can save over it\n\nProceed? "
                                              "('No' will abort the save)")) {
                    messages.LogLine("(Checkout cancelled, aborting save\n");
                    return false;
                }
                if (!sourceSafe.SS_CheckOutFile(path)) {
                    messages.LogLine("(Error during file checkout, aborting save\n");
                    return false;
                }
            } else if (!sourceSafe.SS_IsCheckedOutByMe(path)) {
                std::string users;
                int count = 0;
                // If the users cannot be listed, the save is not refused here; the write-protect
                // test below still applies.
                if (sourceSafe.SS_ListCheckOuts(path, users, count)) {
                    messages.ErrorBox("File \"" + path + "\" is checked out by:\n\n" + users +
                                      "\n... so you can't save over it...\n\n... so you can't compile...\n\nTough luck "
                                      "matey!....(bwahahahaha!!!!!)");
                    messages.LogLine("\n(Already checked out by someone else!)\n");
                    return false;
                }
            }
        }
        // Tested after the check-out, which normally makes the working file writable. What is
        // still protected now needs the user's consent, and that is only asked for when SourceSafe
        // can be reached.
        if (base::IsWriteProtected(path)) {
            if (sourceSafe.SS_CanConnect()) {
                if (!messages.AskWarningYesNo(
                        "The file \"" + path +
                        "\" is write-protected, but probably not because of SourceSafe, just as a "
                        "safety thing.\n\nDo you want me to un-writeprotect it so you can save over it? "
                        "('No' will abort the save)")) {
                    messages.LogLine("(File was not write-enabled, aborting save)");
                    return false;
                }
                if (!MakeWritable(path)) {
                    messages.ErrorBox("Failed to remove write protect, aborting...");
                    return false;
                }
            } else {
                messages.ErrorBox(
                    "The file \"" + path +
                    "\" is write-protected, but you don't appear to have SourceSafe set up properly on this "
                    "machine, so I can't tell if the file is protected or just not checked out to you.\n\nIf "
                    "you really want to edit this you'll have to write-enable it yourself (which I'm "
                    "deliberately not offering to do for you here <g>)");
                // A write-protected file is never replaced behind the user's back.
                m_fileError = "it is write-protected";
                return false;
            }
        }
    }

    std::string out;
    // StringPackage::Write reads this flag. An export made outside a batch lists each used slot,
    // while a batch export lists only entries that still need translation.
    writeAll = exportFile && !batch;
    bool wroteEntry = AppendFileText(out, languageFilter);
    // Must be cleared straight after the text is built; otherwise a later FileText for a foreign
    // language would also list entries that are already translated.
    writeAll = false;

    // Opened also when the export stays empty, so that a target that cannot
    // be written fails the save in the same way.
    base::SaveFile file(base::ReadOnlyTarget::Refuse);
    if (!file.Open(path)) {
        m_fileError = file.Error();
        return false;
    }
    // Nothing needs translating, so an export left from an earlier run is deleted, as it would
    // offer outdated work. A target that does not exist is fine, and the empty export counts as
    // success.
    if (exportFile && !wroteEntry) {
        file.Discard();
        const char* note = "( SPE file: No translations needed, deleting... )\n";
        // LogLine returns false when no log is open; the box then makes sure the user still learns
        // why there is no file.
        if (!messages.LogLine(note)) messages.InfoBox(note);
        if (FileExists(path) && !RemoveFile(path)) {
            m_fileError = "it could not be deleted";
            return false;
        }
        return true;
    }
    if (!file.Write(out) || !file.Commit()) {
        m_fileError = file.Error();
        return false;
    }
    // Exports are never checked in or added to SourceSafe.
    if (exportFile) return true;

    if (sourceSafe.SS_Available()) {
        if (sourceSafe.SS_IsUnderControl(path)) {
            if (batch) {
                // The file is already on disk at this point, so check-in trouble is reported but
                // does not turn the save into a failure.
                if (!sourceSafe.SS_IsCheckedOutByMe(path))
                    messages.ErrorBox("You do not have file \"" + path + "\" checked out");
                else if (!sourceSafe.SS_CheckInFile(path))
                    messages.LogLine("Error during CheckIn\n");
            }
        } else if (messages.AskWarningYesNo("File \"" + path +
                                            "\" is not under SourceSafe control, add to database?")) {
            if (sourceSafe.SS_AddToDatabase(path)) {
                messages.LogLine("(File was added to SourceSafe Ok)\n");
                // Outside a batch the user goes on editing, so the newly added file is checked out
                // again. A false result from here comes after the file has been written.
                if (!batch && !sourceSafe.SS_CheckOutFile(path)) {
                    messages.LogLine("(Error during file checkout, aborting save\n");
                    return false;
                }
            } else {
                messages.ErrorBox("Error adding file \"" + path + "\" to SourceSafe");
            }
        }
    }
    return true;
}

// ---- StringPackage ---------------------------------------------------------

bool StringPackage::ParseKeyword(LineReader& reader, int token, const std::string& value) {
    // DESCRIPTION and COUNT belong to string packages; other tokens go to the base class, which
    // also decides when parsing ends.
    switch (token) {
    case kTokenDescription: SetDescription(value); return true;
    case kTokenCount: {
        long long count = 0;
        if (!ParseDecimal(value, count)) {
            Context().messages.LogLine("(COUNT \"" + value + "\" is not a number, no blocks read)\n");
            MarkPartial();
            // Parsing goes on, but the blocks that follow are then uncounted: their INDEX lines
            // reach PackageFile::ParseKeyword, which logs each one as not read.
            return true;
        }
        return ReadBlocks(reader, count);
    }
    default: return PackageFile::ParseKeyword(reader, token, value);
    }
}

// Reads count blocks, each an INDEX line followed by what StringEntry::ReadBlock consumes. False
// stops the whole parse. The count is only an upper limit: with COUNT 3 and two blocks, the third
// pass meets a line that is not INDEX, marks the package partial and stops. Zero or a negative
// count reads nothing and returns true.
bool StringPackage::ReadBlocks(LineReader& reader, long long count) {
    for (long long i = 0; i < count; ++i) {
        PackageLine line = reader.NextLine();
        if (line.token != kTokenIndex) {
            MarkPartial();
            return false;
        }
        long long slot;
        // Stays null for a usable slot. Otherwise it holds the end of the log message, beginning
        // with the quote that closes the value.
        const char* skipped = nullptr;
        if (!ParseInRange(line.value, 0, kSlotCount - 1, slot))
            skipped = "\" is not a slot from 0 to 255, its block was skipped)\n";
        else if (m_blocksRead[static_cast<size_t>(slot)])
            // A second block for a slot would silently replace the first.
            skipped = "\" appears more than once, only its first block was read)\n";
        if (skipped) {
            Context().messages.LogLine("(INDEX \"" + line.value + skipped);
            MarkPartial();
            // The rejected block is read into a throwaway entry, so that the reader moves past its
            // lines and the next pass finds the following INDEX. For INDEX 5 given twice, the
            // second block ends here and slot 5 keeps the first.
            StringEntry scratch;
            if (!scratch.ReadBlock(reader)) return false;
            continue;
        }
        size_t index = static_cast<size_t>(slot);
        m_blocksRead[index] = true;
        if (!m_entries[index].ReadBlock(reader)) {
            MarkPartial();
            return false;
        }
    }
    return true;
}

// Writes the used entries, or with a foreign language filter only those that still need
// translation, unless writeAll is set. ALL_LANGUAGES and language 0 do not count as foreign.
// Returns true if at least one block was written.
bool StringPackage::Write(std::string& out, int languageFilter) const {
    bool foreign = languageFilter != ALL_LANGUAGES && languageFilter != 0;
    // Collected before any output because COUNT precedes the blocks and must match them;
    // ReadBlocks relies on it. If slots 0, 3 and 7 are used and only 3 needs translation, the
    // output is COUNT 1 and INDEX 3.
    std::vector<int> slots;
    for (int s = 0; s < kSlotCount; ++s) {
        const StringEntry& e = m_entries[static_cast<size_t>(s)];
        if (e.IsUsed() && (writeAll || !foreign || NeedsTranslation(e, languageFilter, Context().config)))
            slots.push_back(s);
    }
    PackageFile::Write(out, languageFilter);
    if (!m_description.empty()) {
        out += "DESCRIPTION ";
        WriteQuoted(out, m_description);
        out += "\r\n";
    }
    AddLine(out, base::Format("COUNT %d", static_cast<int>(slots.size())));
    for (int s : slots) {
        // The slot number is written as it is, not renumbered, so an entry returns to the same
        // slot when the file is loaded.
        AddLine(out, base::Format("INDEX %d", s));
        m_entries[static_cast<size_t>(s)].WriteBlock(out, languageFilter);
    }
    return !slots.empty();
}

// A slot of -1 asks for the first unused entry and receives its number. The entry is not reserved:
// until it counts as used, another call with -1 finds the same one. In a full package the result
// is null and slot stays -1.
StringEntry* StringPackage::EntryAt(int& slot) {
    if (slot == -1) {
        for (int s = 0; s < kSlotCount; ++s) {
            if (!m_entries[static_cast<size_t>(s)].IsUsed()) {
                slot = s;
                return &m_entries[static_cast<size_t>(s)];
            }
        }
        return nullptr;
    }
    return Entry(slot);
}

// Null for a slot out of range, so callers must test the result.
StringEntry* StringPackage::Entry(int slot) {
    return slot >= 0 && slot < kSlotCount ? &m_entries[static_cast<size_t>(slot)] : nullptr;
}

const StringEntry* StringPackage::Entry(int slot) const {
    return slot >= 0 && slot < kSlotCount ? &m_entries[static_cast<size_t>(slot)] : nullptr;
}

// A slot out of range is ignored.
void StringPackage::ClearEntry(int slot) {
    if (StringEntry* e = Entry(slot)) e->Clear();
}

// Compares without regard to case, so "Menu_Ok" clashes with "MENU_OK". The given slot is left out
// so that an entry does not clash with itself; -1 leaves none out. An empty name is never in use.
bool StringPackage::ReferenceInUse(std::string_view name, int slot) const {
    if (name.empty()) return false;
    for (int s = 0; s < kSlotCount; ++s) {
        const StringEntry& e = m_entries[static_cast<size_t>(s)];
        if (s != slot && e.IsUsed() && base::EqualsNoCase(e.Reference(), name)) return true;
    }
    return false;
}

// Shows one error box for each used entry without a reference, but gathers the duplicates into a
// single warning. Nothing is changed in the package.
void StringPackage::CheckReferences() const {
    std::map<std::string, int> counts;
    for (int s = 0; s < kSlotCount; ++s) {
        const StringEntry& e = m_entries[static_cast<size_t>(s)];
        if (!e.IsUsed()) continue;
        if (e.Reference().empty())
            Context().messages.ErrorBox(base::Format("String #%d (English: \"", s) + e.Text(0) +
                                        "\") has no reference, fix it!!");
        else
            ++counts[e.Reference()];
    }
    std::string lines;
    // The map is ordered, so the list comes out sorted by reference. A reference "A" held by slots
    // 2 and 9 gives the line "A" (2), where 2 is the number of uses, not the slot.
    for (const auto& [reference, count] : counts)
        if (count > 1) lines += "\"" + reference + base::Format("\" (%d)\n", count);
    if (!lines.empty())
        Context().messages.WarningBox(
            "The following references were duplicates and need fixing (usage count in brackets):\n\n" + lines +
            "\n\n(This check is only carried out once at load time, so write these down if there are a lot)");
}

// Counted afresh on each call, so there is no stored total to keep up to date when entries change.
int StringPackage::UsedCount() const {
    int n = 0;
    for (const auto& e : m_entries)
        if (e.IsUsed()) ++n;
    return n;
}
