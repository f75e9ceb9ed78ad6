// A string package: 256 string slots and a description.
#pragma once

#include "PackageFile.h"
#include "StringEntry.h"

#include <array>

class StringPackage : public PackageFile {
  public:
    explicit StringPackage(const PackageContext& context) : PackageFile(context) {}

    bool ParseKeyword(LineReader& reader, int token, const std::string& value) override;
    bool Write(std::string& out, int languageFilter) const override;

    // Slot 0..255: that entry. Slot -1: the first unused entry, its slot
    // written back into slot; null when all are used or slot is out of range.
    StringEntry* EntryAt(int& slot);
    // Slot 0..255: that entry; null otherwise.
    StringEntry* Entry(int slot);
    const StringEntry* Entry(int slot) const;
    void ClearEntry(int slot);
    // A used entry other than slot has this reference (ignoring case); an
    // empty name is never in use.
    bool ReferenceInUse(std::string_view name, int slot) const;
    // Load-time check: error boxes for strings without reference, one
    // warning listing duplicates (counted case-sensitively).
    void CheckReferences() const;
    int UsedCount() const;

    const std::string& Description() const { return m_description; }
    void SetDescription(std::string_view description) { m_description.assign(description); }

  private:
    bool ReadBlocks(LineReader& reader, long long count);

    std::array<StringEntry, kSlotCount> m_entries{};
    std::string m_description;
};
