#include "PackageItem.h"

#include "ConfigTables.h"
#include "PackageText.h"
#include "StringEntry.h"

namespace {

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
    flags_ = 0;
    reference_.clear();
}

bool PackageItem::ParseKeyword(int token, const std::string& value) {
    switch (token) {
    case TOKEN_REFERENCE: SetReference(value); return true;
    case TOKEN_FLAGS: {
        std::string_view rest = value;
        for (;;) {
            int t = LookupKeywordPrefix(rest);
            if (t < 0) break;
            if (t >= TOKEN_SP_FLAG1 && t <= TOKEN_SP_FLAG_ORIGINAL) flags_ |= 1u << (t - TOKEN_SP_FLAG1);
        }
        return true;
    }
    case TOKEN_CLOSE:
    case TOKEN_END: return false;
    default: return true;
    }
}

bool PackageItem::ReadBlock(LineReader& reader) {
    Clear();
    lastToken_ = TOKEN_END;
    PackageLine line = reader.NextLine();
    if (line.token != TOKEN_OPEN) {
        lastToken_ = line.token;
        return false;
    }
    do {
        line = reader.NextLine();
        lastToken_ = line.token;
    } while (ParseKeyword(line.token, line.value));
    return lastToken_ == TOKEN_CLOSE;
}

void PackageItem::WriteBody(std::string& out, int) const {
    if (flags_ & kAllFlagsMask) {
        out += kIndent;
        out += "FLAGS";
        for (int t = TOKEN_SP_FLAG1; t <= TOKEN_SP_FLAG_ORIGINAL; ++t) {
            if (flags_ & (1u << (t - TOKEN_SP_FLAG1))) {
                out += ' ';
                out += KeywordText(t);
            }
        }
        out += "\r\n";
    }
    if (!reference_.empty()) AddBlockLine(out, TOKEN_REFERENCE, reference_, false);
}

void PackageItem::WriteBlock(std::string& out, int languageFilter) const {
    AddLine(out, "{");
    WriteBody(out, languageFilter);
    AddLine(out, "}");
}

// ---- StringEntry ---------------------------------------------------------

void StringEntry::Clear() {
    PackageItem::Clear();
    for (auto& t : texts_) t.clear();
    notes_.clear();
    used_ = false;
}

bool StringEntry::ParseKeyword(int token, const std::string& value) {
    if (token == TOKEN_NOTES) {
        SetNotes(value);
        return true;
    }
    if (token >= TOKEN_TEXT_LANGUAGE1 && token <= TOKEN_TEXT_LANGUAGE10) {
        int slot = token - TOKEN_TEXT_LANGUAGE1;
        if (slot == 0 || value != texts_[0]) SetText(slot, value);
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
    used_ = HasAnyText();
    // A block without any text leaves an unused slot, and an unused slot
    // keeps nothing (New would otherwise hand out its old reference).
    if (!used_) Clear();
    return true;
}

void StringEntry::WriteBody(std::string& out, int languageFilter) const {
    PackageItem::WriteBody(out, languageFilter);
    if (!notes_.empty()) AddBlockLine(out, TOKEN_NOTES, notes_, true);
    for (int s = 0; s < kLanguageCount; ++s) {
        if (!(languageFilter == ALL_LANGUAGES || s == 0 || s == languageFilter)) continue;
        const std::string* text = &texts_[s];
        if (text->empty() && languageFilter != ALL_LANGUAGES && s != 0) text = &texts_[0];
        if (!text->empty()) AddBlockLine(out, TOKEN_TEXT_LANGUAGE1 + s, *text, true);
    }
}

const std::string& StringEntry::Text(int slot) const {
    return slot >= 0 && slot < kLanguageCount ? texts_[slot] : kEmpty;
}

void StringEntry::SetText(int slot, std::string_view text) {
    if (slot >= 0 && slot < kLanguageCount) texts_[slot].assign(text);
}

bool StringEntry::HasAnyText() const {
    for (const auto& t : texts_)
        if (!t.empty()) return true;
    return false;
}

bool NeedsTranslation(const StringEntry& entry, int slot) {
    if (slot <= 0 || slot >= kLanguageCount) return false;
    if (entry.HasText(slot)) return false;
    if (entry.Flags() & SP_FLAG2) return false;
    return !(entry.Flags() & SP_FLAG9) || IsAsianLanguage(slot);
}
