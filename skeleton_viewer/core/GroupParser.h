// Brace-structured text of name/value pairs and named groups, as used by the
// poses file and the skeleton (.skl) files.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One node of the parsed tree. A group owns its sub-groups.
class TextGroup {
  public:
    using GroupMap = std::multimap<std::string, std::unique_ptr<TextGroup>>;

    explicit TextGroup(std::string groupName = {}, TextGroup* parentGroup = nullptr, bool keep = false);
    ~TextGroup();
    TextGroup(const TextGroup&) = delete;
    TextGroup& operator=(const TextGroup&) = delete;

    // The value of the pair `key`, or `def` when there is none.
    std::string GetValue(const std::string& key, const std::string& def) const;
    // The first sub-group called `name`; with `recursive`, searches the
    // sub-groups depth-first (in name order) when there is no direct one.
    TextGroup* FindGroup(const std::string& name, bool recursive) const;

    // Adds a sub-group (entered in the ordered list when `ordered`).
    TextGroup* AddGroup(const std::string& groupName, TextGroup* parentGroup, bool keep, bool ordered);
    // Sets a pair; a repeated name keeps the last value.
    void SetPair(const std::string& key, const std::string& value, bool ordered);
    // Deletes every sub-group (without recursing once per level).
    void ClearGroups();

    std::string name;
    std::map<std::string, std::string> pairs;
    GroupMap groups;
    TextGroup* parent = nullptr;  // none for top-level groups
    std::vector<std::pair<std::string, std::string>> orderedPairs;
    std::vector<std::pair<std::string, TextGroup*>> orderedGroups;
    bool keepOrder = false;
};

class GroupParser {
  public:
    static constexpr std::size_t kMaxToken = 1024;

    // Reads groups and pairs of `text` into the root. With `clear`, the
    // root's sub-groups and ordered lists go first (its pairs stay).
    void Parse(std::string_view text, bool clear, bool keepOrder);

    TextGroup& Root() { return m_root; }
    const TextGroup& Root() const { return m_root; }
    int LineCount() const { return m_lineCount; }
    int BraceDepth() const { return m_braceDepth; }
    // Lines of pair values that were refused because they hold control
    // characters (such values would travel into viewer commands).
    const std::vector<int>& RefusedValueLines() const { return m_refusedLines; }

  private:
    struct Token {
        std::string text;
        bool end = false;  // no token: the text is used up
    };
    Token ReadToken();
    void SkipBlock();
    void RaiseDepth() { ++m_braceDepth; }
    void LowerDepth() {
        if (m_braceDepth > 0) --m_braceDepth;
    }

    TextGroup m_root;
    TextGroup* m_current = nullptr;
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_braceDepth = 0;
    int m_lineCount = 0;
    int m_tokenLine = 1;  // line where the last token began
    bool m_keepOrder = false;
    std::vector<int> m_refusedLines;
};
