// Writes a file through a temporary file beside the target; the target is
// replaced only when every write succeeded and Commit is called.
#pragma once

#include <cstdio>
#include <string>

class SafeFile {
  public:
    SafeFile() = default;
    ~SafeFile() { Discard(); }
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // False when the temporary file cannot be created.
    bool Open(const std::string& target);
    bool IsOpen() const { return f_ != nullptr; }
    // Each write answers false once any write has failed.
    bool Write(const void* data, size_t size);
    bool Write(const std::string& s) { return Write(s.data(), s.size()); }
    // Text with every "\n" written as CR LF.
    bool WriteText(const std::string& s);
    bool Failed() const { return failed_; }
    // Closes and renames over the target; false (target untouched) on failure.
    bool Commit();
    // Closes and removes the temporary file.
    void Discard();
    const std::string& Target() const { return target_; }

  private:
    std::FILE* f_ = nullptr;
    std::string target_, temp_;
    bool failed_ = false;
};

// printf-style formatting into a string ("C" locale number formats).
std::string Format(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
