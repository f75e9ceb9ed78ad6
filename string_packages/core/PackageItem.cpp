/*
 * Parses and writes the brace-enclosed block of a package entry. ReadBlock takes lines from the
 * reader and hands them to the virtual ParseKeyword until that returns false; StringEntry picks
 * out notes and texts there and passes other tokens to the base. Writing goes through WriteBlock
 * to the virtual WriteBody, where the base puts flags and reference ahead of the derived lines.
 */
#include "PackageItem.h"

#include "ConfigTables.h"
#include "PackageText.h"
#include "StringEntry.h"

namespace {

// Text returns a reference, so its out-of-range case needs an object that outlives the call.
const std::string kEmpty;
constexpr const char kIndent[] = "   ";

void AddLine(std::string& out, std::string_view text) {
    out += text;
    out += "\r\n";
}

// An indented keyword line of a block; texts and notes are quoted.
void AddBlockLine(std::string& out, int token, std::string_view value, bool quoted) {
    out += kIndent;
    out += KeywordText(token);
    out += ' ';
    if (quoted)
        WriteQuoted(out, value);
    else
        WriteValue(out, value);
    out += "\r\n";
}

}  // namespace

void PackageItem::Clear() {
    m_flags = 0;
    m_reference.clear();
}

bool PackageItem::ParseKeyword(int token, const std::string& value) {
    switch (token) {
    case kTokenReference: SetReference(value); return true;
    case kTokenFlags: {
        // The value is eaten keyword by keyword: "SP_FLAG1 SP_FLAG3" sets bits 0 and 2, giving 5.
        // Text that begins with no keyword ends the loop, and the flags found before it stay.
        std::string_view rest = value;
        for (;;) {
            int t = LookupKeywordPrefix(rest);
            if (t < 0) break;
            if (t >= kTokenSpFlag1 && t <= kTokenSpFlagOriginal) m_flags |= 1u << (t - kTokenSpFlag1);
        }
        return true;
    }
    case kTokenClose:
    // The reader also gives kTokenEnd for a line whose first word is no keyword, so such a line
    // ends the block too, and ReadBlock returns false.
    case kTokenEnd: return false;
    default: return true;
    }
}

bool PackageItem::ReadBlock(LineReader& reader) {
    Clear();
    m_lastToken = kTokenEnd;
    PackageLine line = reader.NextLine();
    if (line.token != kTokenOpen) {
        m_lastToken = line.token;
        return false;
    }
    do {
        line = reader.NextLine();
        m_lastToken = line.token;
    } while (ParseKeyword(line.token, line.value));
    return m_lastToken == kTokenClose;
}

void PackageItem::WriteBody(std::string& out, int) const {
    if (m_flags & kAllFlagsMask) {
        out += kIndent;
        out += "FLAGS";
        for (int t = kTokenSpFlag1; t <= kTokenSpFlagOriginal; ++t) {
            // Tokens and flag bits run in the same order: SP_FLAG9 is token 14 and so bit 8.
            if (m_flags & (1u << (t - kTokenSpFlag1))) {
                out += ' ';
                out += KeywordText(t);
            }
        }
        out += "\r\n";
    }
    if (!m_reference.empty()) AddBlockLine(out, kTokenReference, m_reference, false);
}

void PackageItem::WriteBlock(std::string& out, int languageFilter) const {
    AddLine(out, "{");
    WriteBody(out, languageFilter);
    AddLine(out, "}");
}

// ---- StringEntry ---------------------------------------------------------

void StringEntry::Clear() {
    PackageItem::Clear();
    for (auto& t : m_texts) t.clear();
    m_notes.clear();
    m_used = false;
}

bool StringEntry::ParseKeyword(int token, const std::string& value) {
    if (token == kTokenNotes) {
        SetNotes(value);
        return true;
    }
    if (token >= kTokenTextLanguage1 && token <= kTokenTextLanguage10) {
        int slot = token - kTokenTextLanguage1;
        // A translation equal to the language 1 text is not stored, so English that WriteBody
        // filled in for a missing text does not come back as a translation. This needs the
        // TEXT_LANGUAGE1 line to come first in the block.
        if (slot == 0 || value != m_texts[0]) SetText(slot, value);
        return true;
    }
    return PackageItem::ParseKeyword(token, value);
}

bool StringEntry::ReadBlock(LineReader& reader) {
    if (!PackageItem::ReadBlock(reader)) {
        // Nothing of a broken block stays behind in the slot.
        Clear();
        return false;
    }
    m_used = HasAnyText();
    // A block without any text leaves an unused slot, and an unused slot
    // keeps nothing (New would otherwise hand out its old reference).
    if (!m_used) Clear();
    return true;
}

void StringEntry::WriteBody(std::string& out, int languageFilter) const {
    PackageItem::WriteBody(out, languageFilter);
    if (!m_notes.empty()) AddBlockLine(out, kTokenNotes, m_notes, true);
    for (int s = 0; s < kLanguageCount; ++s) {
        if (!(languageFilter == ALL_LANGUAGES || s == 0 || s == languageFilter)) continue;
        const std::string* text = &m_texts[s];
        // A single-language export falls back to English: with filter 2, texts "Yes", "" and ""
        // give TEXT_LANGUAGE1 "Yes" and TEXT_LANGUAGE3 "Yes".
        if (text->empty() && languageFilter != ALL_LANGUAGES && s != 0) text = &m_texts[0];
        if (!text->empty()) AddBlockLine(out, kTokenTextLanguage1 + s, *text, true);
    }
}

const std::string& StringEntry::Text(int slot) const {
    return slot >= 0 && slot < kLanguageCount ? m_texts[slot] : kEmpty;
}

void StringEntry::SetText(int slot, std::string_view text) {
    if (slot >= 0 && slot < kLanguageCount) m_texts[slot].assign(text);
}

bool StringEntry::HasAnyText() const {
    for (const auto& t : m_texts)
        if (!t.empty()) return true;
    return false;
}

bool NeedsTranslation(const StringEntry& entry, int slot, const ConfigTables& config) {
    if (slot <= 0 || slot >= kLanguageCount) return false;
    if (entry.HasText(slot)) return false;
    if (entry.Flags() & SP_FLAG2) return false;
    // SP_FLAG9 limits the need to Asian languages, while SP_FLAG2 above has already ruled it out
    // for every language.
    return !(entry.Flags() & SP_FLAG9) || IsAsianLanguage(slot, config);
}
