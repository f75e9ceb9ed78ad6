// Base of a package entry: flags and reference, block reading and writing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class LineReader;

constexpr int ALL_LANGUAGES = 255;
constexpr int kLanguageCount = 10;
constexpr int kSlotCount = 256;

constexpr uint32_t SP_FLAG1 = 1u << 0;
constexpr uint32_t SP_FLAG2 = 1u << 1;
constexpr uint32_t SP_FLAG3 = 1u << 2;
constexpr uint32_t SP_FLAG4 = 1u << 3;
constexpr uint32_t SP_FLAG5 = 1u << 4;
constexpr uint32_t SP_FLAG6 = 1u << 5;
constexpr uint32_t SP_FLAG7 = 1u << 6;
constexpr uint32_t SP_FLAG8 = 1u << 7;
constexpr uint32_t SP_FLAG9 = 1u << 8;
constexpr uint32_t SP_FLAG_ORIGINAL = 1u << 9;
constexpr uint32_t kUserFlagMask = 0x1FF;
constexpr uint32_t kAllFlagsMask = 0x3FF;

class PackageItem {
  public:
    PackageItem() = default;
    PackageItem(const PackageItem&) = default;
    PackageItem& operator=(const PackageItem&) = default;
    virtual ~PackageItem() = default;

    virtual void Clear();
    // Handles one line of a block; false ends the block.
    virtual bool ParseKeyword(int token, const std::string& value);
    // Reads "{", the block's lines and "}"; true when the block closed with "}".
    virtual bool ReadBlock(LineReader& reader);
    virtual void WriteBody(std::string& out, int languageFilter) const;
    // "{", the body, "}".
    void WriteBlock(std::string& out, int languageFilter) const;

    const std::string& Reference() const { return m_reference; }
    void SetReference(std::string_view reference) { m_reference.assign(reference); }
    uint32_t Flags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags & kAllFlagsMask; }

  protected:
    int m_lastToken = -1;  // the line that ended the last block

  private:
    uint32_t m_flags = 0;
    std::string m_reference;
};
