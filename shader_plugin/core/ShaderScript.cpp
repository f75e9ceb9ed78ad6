/*
 * Reads and writes shader scripts by recursive descent over one shared cursor: script, entry,
 * body, stage and directive each parse their own part and leave the cursor where the next one
 * begins. After whitespace is skipped, one character decides what follows: an opening brace starts
 * a stage, a closing brace ends a block. Writing walks the same tree and adds the indents and line
 * feeds. The shaders sit in a map by name, which the lookups and edits at the end share.
 */
#include "ShaderScript.h"

#include <stdexcept>

namespace {

bool AtEnd(const char* p) {
    return *p == '\0';
}

// Directive lines: each written after its indent and ended by a line feed.
void WriteDirectives(const std::list<ShaderDirective>& directives, const char* indent, std::string& out) {
    for (const ShaderDirective& d : directives) {
        out += indent;
        d.Write(out);
        out += '\n';
    }
}

// Directive lines up to a closing brace, an opening brace or the end of the
// text. A stage holds no nested blocks, so an opening brace ends its list as
// well and its closing-brace parse reports it.
void ParseDirectives(std::list<ShaderDirective>& directives, const char** cursor) {
    directives.clear();
    SkipWhitespace(cursor);
    while (!AtEnd(*cursor) && **cursor != '{' && **cursor != '}') {
        directives.emplace_back();
        directives.back().Parse(cursor);
        SkipWhitespace(cursor);
    }
}

}  // namespace

std::string ShaderDirective::Text() const {
    std::string out;
    Write(out);
    return out;
}

void ShaderDirectiveList::Write(std::string& out) const {
    WriteDirectives(directives, "\t", out);
}

void ShaderDirectiveList::Parse(const char** cursor) {
    ParseDirectives(directives, cursor);
}

void StageDirectiveList::Write(std::string& out) const {
    WriteDirectives(directives, "\t\t", out);
}

void StageDirectiveList::Parse(const char** cursor) {
    ParseDirectives(directives, cursor);
}

void StageBlock::Write(std::string& out) const {
    out += '\t';
    open.Write(out);
    out += '\n';
    directives.Write(out);
    out += '\t';
    close.Write(out);
    out += '\n';
}

void StageBlock::Parse(const char** cursor) {
    open.Parse(cursor);
    directives.Parse(cursor);
    close.Parse(cursor);
}

void StageList::Write(std::string& out) const {
    for (const StageBlock& s : stages) s.Write(out);
}

void StageList::Parse(const char** cursor) {
    stages.clear();
    SkipWhitespace(cursor);
    // Anything but an opening brace ends the stages, so a directive after the last stage is left
    // for the body's closing-brace parse.
    while (**cursor == '{') {
        stages.emplace_back();
        stages.back().Parse(cursor);
        SkipWhitespace(cursor);
    }
}

void ShaderBody::Write(std::string& out) const {
    open.Write(out);
    out += '\n';
    directives.Write(out);
    // The line before has already ended, so this gives an empty line, even when no stages follow.
    out += '\n';
    stages.Write(out);
    close.Write(out);
}

void ShaderBody::Parse(const char** cursor) {
    open.Parse(cursor);
    directives.Parse(cursor);
    stages.Parse(cursor);
    close.Parse(cursor);
}

void ShaderEntry::Write(std::string& out) const {
    name.Write(out);
    out += '\n';
    body.Write(out);
}

void ShaderEntry::Parse(const char** cursor) {
    name.Parse(cursor);
    body.Parse(cursor);
}

void ShaderScript::Write(std::string& out) const {
    // Map order: shaders come out sorted by name, not in the order they were read.
    for (const auto& [key, entry] : m_entries) {
        out += '\n';
        entry.Write(out);
        out += '\n';
    }
}

void ShaderScript::Parse(const char** cursor) {
    m_entries.clear();
    m_partial = false;
    SkipWhitespace(cursor);
    try {
        while (!AtEnd(*cursor)) {
            // A local until it is complete, so a parse that throws leaves no half-read shader in
            // the map.
            ShaderEntry entry;
            entry.Parse(cursor);
            // The key is copied before the entry is moved from. try_emplace keeps the first of two
            // shaders with one name, so a later duplicate is dropped and not written back.
            SPSTLowerWord key = entry.name;
            m_entries.try_emplace(std::move(key), std::move(entry));
            SkipWhitespace(cursor);
        }
    } catch (...) {
        m_partial = true;
        throw;
    }
}

bool ShaderScript::Contains(const std::string& name) const {
    return Lookup(name) != nullptr;
}

const ShaderEntry* ShaderScript::Lookup(const std::string& name) const {
    // The name is compared byte for byte with the lower-cased key, so one with capitals is not
    // found.
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : &it->second;
}

ShaderEntry& ShaderScript::Find(const std::string& name) {
    auto it = m_entries.find(name);
    if (it == m_entries.end()) throw std::out_of_range("no shader named " + name);
    return it->second;
}

const ShaderEntry& ShaderScript::Find(const std::string& name) const {
    // The cast only shares the other overload's lookup and throw, which change nothing in the map.
    return const_cast<ShaderScript*>(this)->Find(name);
}

bool ShaderScript::Erase(const std::string& name) {
    auto it = m_entries.find(name);
    if (it == m_entries.end()) return false;
    m_entries.erase(it);
    return true;
}

bool ShaderScript::Add(const ShaderEntry& entry) {
    // emplace does nothing when the name is taken, so replacing a shader takes an Erase first.
    m_entries.emplace(entry.name, entry);
    return true;
}

std::list<SPSTWord> ShaderScript::Names() const {
    std::list<SPSTWord> names;
    for (const auto& kv : m_entries) names.emplace_back(kv.first.value);
    return names;
}
