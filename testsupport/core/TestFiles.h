// Files and folders for tests.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// A new folder under the system's temporary folder, unique to this process
// and object (overlapping runs never share one), removed with everything in
// it when the object goes.
class TempFolder {
  public:
    explicit TempFolder(std::string_view label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a trailing separator.
    const std::string& Path() const { return m_path; }
    // A path inside the folder.
    std::string File(std::string_view name) const;

  private:
    std::string m_path;
};

// The whole file's bytes; "" when it cannot be read.
std::string ReadFileText(const std::string& path);
// Writes bytes as they are (no line-end translation); false on failure.
bool WriteFileText(const std::string& path, std::string_view bytes);
// The folder holding the running test program, with a trailing separator.
std::string ProgramFolder();

// While one lives, no file of this process may grow past the limit: writes
// beyond it fail as on a full disk (SIGXFSZ is ignored meanwhile). Only where
// the system has such limits; elsewhere Active() is false and nothing changes.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(unsigned long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Active() const { return m_active; }

  private:
    bool m_active = false;
    unsigned long long m_old = 0;
    void (*m_oldHandler)(int) = nullptr;
};

}  // namespace testsupport
