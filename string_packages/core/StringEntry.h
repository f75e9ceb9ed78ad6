// One slot of a string package: texts in ten languages and notes.
#pragma once

#include "PackageItem.h"

#include <array>

class ConfigTables;

class StringEntry : public PackageItem {
  public:
    void Clear() override;
    bool ParseKeyword(int token, const std::string& value) override;
    bool ReadBlock(LineReader& reader) override;
    void WriteBody(std::string& out, int languageFilter) const override;

    // Empty for slots outside 0..9.
    const std::string& Text(int slot) const;
    bool HasText(int slot) const { return !Text(slot).empty(); }
    void SetText(int slot, std::string_view text);
    const std::string& Notes() const { return m_notes; }
    void SetNotes(std::string_view notes) { m_notes.assign(notes); }
    bool IsUsed() const { return m_used; }
    void SetUsed(bool used) { m_used = used; }
    bool HasAnyText() const;

  private:
    std::array<std::string, kLanguageCount> m_texts{};
    std::string m_notes;
    bool m_used = false;
};

// True when the string still needs a text in language slot (1..9).
bool NeedsTranslation(const StringEntry& entry, int slot, const ConfigTables& config);
