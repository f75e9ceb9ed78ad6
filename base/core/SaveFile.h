// Saving a file so that what was there is never lost: the bytes go to a new
// temporary file beside the target, created exclusively under a name no one
// can predict; every write, the flush and the close are checked; only then is
// it renamed over the target. On any failure the temporary file is removed and
// the target is left as it was. A target that is a link is saved to the file
// the link names (the link stays).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace base {

enum class ReadOnlyTarget {
    Refuse,   // a write-protected target fails the save
    Replace,  // a write-protected target is replaced (and stays write-protected)
};

class SaveFile {
  public:
    explicit SaveFile(ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse) : m_readOnly(readOnly) {}
    ~SaveFile() { Discard(); }
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Creates the temporary file; false (with Error()) when it cannot, or the
    // target is write-protected and may not be replaced, or is not a file.
    bool Open(const std::string& target);
    bool IsOpen() const { return m_file != nullptr; }
    // Each write answers false once any write has failed.
    bool Write(const void* data, size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }
    // Text with every "\n" written as CR LF.
    bool WriteText(std::string_view text);
    bool Failed() const { return m_failed; }
    // Flushes, closes and renames over the target; false (target untouched,
    // temporary file removed) on failure.
    bool Commit();
    // Closes and removes the temporary file; the target stays as it was.
    void Discard();

    const std::string& Target() const { return m_target; }
    // Why the last step failed, e.g. "No space left on device".
    const std::string& Error() const { return m_error; }

  private:
    bool Fail(const std::string& why);

    ReadOnlyTarget m_readOnly;
    std::FILE* m_file = nullptr;
    std::string m_target;    // as given
    std::string m_resolved;  // the file a link target names
    std::string m_temp;
    std::string m_error;
    bool m_failed = false;
};

// Writes bytes as they are through a SaveFile; error (if given) says why not.
bool SaveBytes(const std::string& target, std::string_view bytes, std::string* error = nullptr,
               ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);

// Whether the file exists and may not be written (no owner write permission,
// or the read-only attribute).
bool IsWriteProtected(const std::string& path);

}  // namespace base
