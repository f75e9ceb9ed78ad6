// The text layer of the dotXSI writer: values in the dotXSI text form, kept
// until the whole file is saved at once, or written to the file as they come.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// The largest value an infinity is written as: the reader reads the integer
// part of a number in 32 bits.
constexpr double kXsiLargestValue = 4294967295.0;

namespace base {
class SaveFile;
}

class CXsiTextFile {
  public:
    CXsiTextFile();
    virtual ~CXsiTextFile();
    CXsiTextFile(const CXsiTextFile&) = delete;
    CXsiTextFile& operator=(const CXsiTextFile&) = delete;

    void WriteString(std::string_view text) { m_text.append(text); }
    void NewLine() {
        m_text += '\n';
        if (m_stream && m_text.size() >= kStreamPiece) WritePiece();
    }
    void WriteInt(int value);
    void WriteBool(bool flag) { m_text += flag ? '1' : '0'; }
    void WriteQuoted(std::string_view text);
    void WriteIndent(int n);
    // Values within 5e-7 of zero, negative zero and NaN as 0; an infinity as
    // kXsiLargestValue with its sign. Decimals 1 to 6 give that many,
    // any other count the shortest form.
    void WriteFloat(float value, int decimals);
    void WriteDouble(double value, int decimals);

    // Whether a value written since the last ClearNonFinite was an infinity or NaN.
    bool WroteNonFinite() const { return m_nonFinite; }
    void ClearNonFinite() { m_nonFinite = false; }

    // What is kept: the whole text, or while streaming what is not yet written.
    const std::string& Text() const { return m_text; }
    // Saves the text with CR LF line ends over path through a temporary file;
    // false (nothing left behind, error says why) when it cannot.
    bool Save(const std::string& path, std::string* error) const;

    // Writes the text to a temporary file beside path as it grows (CR LF
    // line ends), so it is never held whole; Commit renames it over path.
    // False (error says why; nothing left behind) when it cannot.
    bool OpenStream(const std::string& path, std::string* error);
    bool CommitStream(std::string* error);
    bool Streaming() const { return m_stream != nullptr; }

  private:
    static constexpr size_t kStreamPiece = 1 << 20;
    void WritePiece();
    std::unique_ptr<base::SaveFile> m_stream;
    std::string m_piece;
    std::string m_text;
    bool m_nonFinite = false;
};

// Appends value as "%.6f" prints it, without the formatting routine; false
// (nothing appended) for the values it cannot be sure of.
bool XsiFixed6(double value, std::string& out);

// The writer's name rules.
// Spaces become '_'; every character the reader does not take in a name also
// becomes '_', and so does a first character other than a letter or digit;
// at most the reader's 127 characters.
std::string XsiName(std::string_view text);
// Letters, digits, '-' and '_' in order; '\', '/' and ' ' become '_' once one
// character is kept and are dropped before that; everything else is dropped.
std::string XsiIdentifier(std::string_view text);

// Names handed out for host objects: one object keeps its name, two objects
// never share one (as the reader compares them, A-Z folded), none is empty.
class CXsiNameTable {
  public:
    explicit CXsiNameTable(std::string emptyName) : m_emptyName(std::move(emptyName)) {}
    // The name for the object, made from wanted the first time it is asked.
    const std::string& NameFor(const void* object, const std::string& wanted);

  private:
    std::string m_emptyName;
    std::map<const void*, std::string> m_names;
    std::map<std::string, const void*> m_taken;  // folded name -> object
};
