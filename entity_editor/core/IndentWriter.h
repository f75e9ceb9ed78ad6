// Indenting text writer for entity files. Lines end with CR LF. The file
// is written beside the target under a temporary name and renamed over
// the target by Finish, so a failed save leaves the old file as it was.
#pragma once

#include "SaveFile.h"
#include "Tokenizer.h"

#include <string>

class CIndentWriter {
  public:
    CIndentWriter(const char* directoryPart, const char* filePart);
    ~CIndentWriter();
    CIndentWriter(const CIndentWriter&) = delete;
    CIndentWriter& operator=(const CIndentWriter&) = delete;

    bool IsOpen() const { return m_file.IsOpen(); }
    bool Failed() const { return m_failed; }
    const std::string& GetPath() const { return m_path; }
    // Why opening, a write or Finish failed (e.g. "No space left on device").
    std::string GetError() const;
    // Whether the target existed when the writer was made.
    bool TargetExisted() const { return m_targetExisted; }

    void WriteText(const char* text);
    void NewLine();
    void WriteChar(char c);
    void WriteInt(int value);
    void WriteFloat(float value);
    void WriteBool(bool value);
    void Indent();
    void Unindent();
    void Pad(int n);

    int GetIndent() const { return m_indent; }
    int GetColumn() const { return m_column; }

    // Closes the temporary file and renames it over the target. False when
    // anything failed; the temporary file is then removed.
    bool Finish();

  private:
    void Put(const char* data, std::size_t size);

    std::string m_path;
    int m_indent = 0;
    int m_indentStep = 4;
    int m_defaultPad = 4;
    bool m_atLineStart = true;
    int m_column = 0;
    base::SaveFile m_file;
    bool m_targetExisted = false;
    bool m_failed = false;
    bool m_finished = false;
};

// Writes the name of the table's entry with this id (nothing when there is
// none), in double quotes when quoted.
void WriteKeyword(CIndentWriter& writer, int id, const KeywordEntry* table, bool quoted);

// "%g" and "%d" in the "C" locale.
std::string FormatFloat(float value);
std::string FormatInt(int value);
