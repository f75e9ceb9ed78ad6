// In-memory model of one Quake III shader script: shaders sorted by their
// lower-cased names, each a list of shader-level directives and of stages.
#pragma once

#include <list>
#include <map>
#include <string>

#include "SPSTElement.h"

// One directive line: its keyword and the words that follow on the line.
class ShaderDirective : public SPSTPair<SPSTWord, SPSTWordList> {
  public:
    SPSTWord& Keyword() { return first; }
    const SPSTWord& Keyword() const { return first; }
    SPSTWordList& Arguments() { return second; }
    const SPSTWordList& Arguments() const { return second; }

    // The keyword followed by each argument after one space.
    std::string Text() const;
};

class ShaderDirectiveList : public SPSTElement {
  public:
    void Write(std::string& out) const override;
    void Parse(const char** cursor) override;

    std::list<ShaderDirective> directives;
};

class StageDirectiveList : public SPSTElement {
  public:
    void Write(std::string& out) const override;
    void Parse(const char** cursor) override;

    std::list<ShaderDirective> directives;
};

class StageBlock : public SPSTElement {
  public:
    void Write(std::string& out) const override;
    void Parse(const char** cursor) override;

    SPSTOpenBrace open;
    StageDirectiveList directives;
    SPSTCloseBrace close;
};

class StageList : public SPSTElement {
  public:
    void Write(std::string& out) const override;
    void Parse(const char** cursor) override;

    std::list<StageBlock> stages;
};

class ShaderBody : public SPSTElement {
  public:
    void Write(std::string& out) const override;
    void Parse(const char** cursor) override;

    SPSTOpenBrace open;
    ShaderDirectiveList directives;
    StageList stages;
    SPSTCloseBrace close;
};

class ShaderEntry : public SPSTElement {
  public:
    void Write(std::string& out) const override;
    void Parse(const char** cursor) override;

    SPSTLowerWord Name() const { return name; }
    ShaderBody Body() const { return body; }

    SPSTLowerWord name;
    ShaderBody body;
};

struct ShaderNameLess {
    using is_transparent = void;
    bool operator()(const SPSTLowerWord& a, const SPSTLowerWord& b) const { return a.value < b.value; }
    bool operator()(const SPSTLowerWord& a, const std::string& b) const { return a.value < b; }
    bool operator()(const std::string& a, const SPSTLowerWord& b) const { return a < b.value; }
};

class ShaderScript : public SPSTElement {
  public:
    using EntryMap = std::map<SPSTLowerWord, ShaderEntry, ShaderNameLess>;

    void Write(std::string& out) const override;
    // Reads a whole script. On a parse error the shaders read before the
    // failing one stay, the model is marked partial and the error propagates.
    void Parse(const char** cursor) override;

    bool Contains(const std::string& name) const;
    // The entry of that name; the name must be present (test Contains first).
    ShaderEntry& Find(const std::string& name);
    const ShaderEntry& Find(const std::string& name) const;
    // The entry of that name, or null.
    const ShaderEntry* Lookup(const std::string& name) const;
    bool Erase(const std::string& name);
    // Inserts under a copy of the entry's name; an entry already of that name
    // stays. True when the name is present afterwards.
    bool Add(const ShaderEntry& entry);
    std::list<SPSTWord> Names() const;
    size_t Size() const { return m_entries.size(); }
    const EntryMap& Entries() const { return m_entries; }

    // True after a parse that stopped at an error: the model holds only the
    // shaders read before it, so writing it back would lose the rest.
    bool IsPartial() const { return m_partial; }
    void ClearPartial() { m_partial = false; }
    void MarkPartial() { m_partial = true; }

  private:
    EntryMap m_entries;
    bool m_partial = false;
};
