// Base of a string package: ID, reference, the load and save flows.
#pragma once

#include "PackageContext.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

class LineReader;

// What a load got from the file.
enum class LoadResult {
    CannotOpen,   // the file could not be opened or read
    Aborted,      // the user aborted at a SourceSafe prompt
    NotAPackage,  // no "VERSION 1" line: nothing was read
    Partial,      // the parse stopped early or dropped lines: only part was read
    Complete,     // the whole file was read
};

// The file was read (whatever the parse made of it).
inline bool FileWasRead(LoadResult r) {
    return r == LoadResult::NotAPackage || r == LoadResult::Partial || r == LoadResult::Complete;
}
const char* LoadResultText(LoadResult r);

enum class ParseResult { NotAPackage, Partial, Complete };

class PackageFile {
  public:
    // The context outlives the package.
    explicit PackageFile(const PackageContext& context) : m_context(&context) {}
    PackageFile(const PackageFile&) = default;
    PackageFile& operator=(const PackageFile&) = default;
    virtual ~PackageFile() = default;

    // Handles one header line; false ends the parse.
    virtual bool ParseKeyword(LineReader& reader, int token, const std::string& value);
    // Appends the package (after the VERSION and CONFIG lines); true when at
    // least one entry was written.
    virtual bool Write(std::string& out, int languageFilter) const;
    virtual ParseResult ParseText(std::string_view buffer, int languageFilter);
    virtual LoadResult LoadFile(const std::string& path, int languageFilter, bool quiet);
    // batch: check out without asking and check in after writing; exportFile:
    // no SourceSafe or write-protection handling, and an export without
    // entries is removed. False on any abort or failed write.
    bool Save(const std::string& path, int languageFilter, bool batch, bool exportFile);
    // Why the last LoadFile could not read the file or the last Save could
    // not write it ("" otherwise), e.g. "No space left on device".
    const std::string& FileError() const { return m_fileError; }
    // The whole file text Save writes.
    std::string FileText(int languageFilter) const;

    const PackageContext& Context() const { return *m_context; }

    uint8_t ID() const { return m_id; }
    void SetID(uint8_t id) { m_id = id; }
    const std::string& Reference() const { return m_reference; }
    void SetReference(std::string_view reference) { m_reference.assign(reference); }

  protected:
    // VERSION and CONFIG lines, then Write; true when an entry was written.
    bool AppendFileText(std::string& out, int languageFilter) const;
    // Marks the current parse as having dropped something.
    void MarkPartial() { m_partial = true; }
    // Slots whose block the current parse has read.
    std::bitset<256> m_blocksRead;
    bool writeAll = false;

  private:
    const PackageContext* m_context;
    uint8_t m_id = 0;
    std::string m_reference;
    bool m_partial = false;
    std::string m_fileError;
};
