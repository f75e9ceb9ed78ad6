/*
 * Turns brace-structured text into a tree of groups, using loops instead of recursion so that deep
 * nesting does not use up the call stack. Parse takes tokens two at a time, a name and then a
 * value; a value starting with "{" opens a group and a name starting with "}" closes one.
 * ReadToken skips comments and keeps the line and brace counts as it moves forward. The tree holds
 * its own copies of the strings, so the text needs to live only as long as the Parse call.
 */
#include "GroupParser.h"

#include "TextValues.h"

namespace {

// A fixed list, so the result does not depend on the locale or on the sign of char.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

TextGroup::TextGroup(std::string groupName, TextGroup* parentGroup, bool keep)
    : name(std::move(groupName)), parent(parentGroup), keepOrder(keep) {}

TextGroup::~TextGroup() {
    ClearGroups();
}

// Each group's children move to the pending list before the group is destroyed, so its destructor
// finds nothing left to descend into. The ordered lists hold plain pointers to the same groups and
// must be emptied along with the owners.
void TextGroup::ClearGroups() {
    std::vector<std::unique_ptr<TextGroup>> pending;
    for (auto& entry : groups) pending.push_back(std::move(entry.second));
    groups.clear();
    orderedGroups.clear();
    while (!pending.empty()) {
        std::unique_ptr<TextGroup> g = std::move(pending.back());
        pending.pop_back();
        for (auto& entry : g->groups) pending.push_back(std::move(entry.second));
        g->groups.clear();
        g->orderedGroups.clear();
    }
}

std::string TextGroup::GetValue(const std::string& key, const std::string& def) const {
    auto it = pairs.find(key);
    return it == pairs.end() ? def : it->second;
}

static TextGroup* FirstNamed(const TextGroup::GroupMap& groups, const std::string& name) {
    // lower_bound finds the earliest added of several groups with the same name; multimap's find
    // may return any of them.
    auto it = groups.lower_bound(name);
    if (it != groups.end() && it->first == name) return it->second.get();
    return nullptr;
}

TextGroup* TextGroup::FindGroup(const std::string& groupName, bool recursive) const {
    if (TextGroup* direct = FirstNamed(groups, groupName)) return direct;
    if (!recursive) return nullptr;
    struct Frame {
        const TextGroup* group;
        GroupMap::const_iterator next;
    };
    std::vector<Frame> stack{{this, groups.begin()}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.group->groups.end()) {
            stack.pop_back();
            continue;
        }
        // `next` is advanced before the push below, which can reallocate the stack and leave `top`
        // dangling.
        const TextGroup* child = (top.next++)->second.get();
        // The child's own sub-groups are checked before the search goes deeper into any of them.
        if (TextGroup* hit = FirstNamed(child->groups, groupName)) return hit;
        stack.push_back({child, child->groups.begin()});
    }
    return nullptr;
}

TextGroup* TextGroup::AddGroup(const std::string& groupName, TextGroup* parentGroup, bool keep, bool ordered) {
    // The group lives on the heap, so its address stays valid as the map grows. The ordered list,
    // the children's parent links and the parser's current group depend on that.
    auto it = groups.emplace(groupName, std::make_unique<TextGroup>(groupName, parentGroup, keep));
    TextGroup* g = it->second.get();
    if (ordered) orderedGroups.emplace_back(groupName, g);
    return g;
}

void TextGroup::SetPair(const std::string& key, const std::string& value, bool ordered) {
    // The map keeps the last value of a repeated key, while the ordered list below keeps every
    // occurrence.
    pairs[key] = value;
    if (ordered) orderedPairs.emplace_back(key, value);
}

GroupParser::Token GroupParser::ReadToken() {
    const std::size_t n = m_text.size();
    for (;;) {
        while (m_pos < n && IsSpace(m_text[m_pos])) {
            if (m_text[m_pos] == '\n') ++m_lineCount;
            ++m_pos;
        }
        // The end flag tells used-up text apart from a quoted empty token, whose text is empty as
        // well.
        if (m_pos >= n) return Token{{}, true};

        if (m_text[m_pos] == '/' && m_pos + 1 < n && m_text[m_pos + 1] == '/') {
            m_pos += 2;
            while (m_pos < n && m_text[m_pos] != '\n') {
                if (m_text[m_pos] == '{')
                    RaiseDepth();
                else if (m_text[m_pos] == '}')
                    LowerDepth();
                ++m_pos;
            }
            continue;
        }
        if (m_text[m_pos] == '/' && m_pos + 1 < n && m_text[m_pos + 1] == '*') {
            m_pos += 2;
            std::size_t close = m_text.find("*/", m_pos);
            // A block comment that is never closed swallows the rest of the text.
            std::size_t stop = close == std::string_view::npos ? n : close + 2;
            for (std::size_t i = m_pos; i < stop; ++i)
                if (m_text[i] == '\n') ++m_lineCount;
            m_pos = stop;
            continue;
        }
        // The count holds the newlines already passed, so adding 1 gives the line of this token.
        // It is taken before the body is read, so a quoted value spanning several lines reports
        // its first one.
        m_tokenLine = m_lineCount + 1;
        if (m_text[m_pos] == '"') {
            ++m_pos;
            std::size_t close = m_text.find('"', m_pos);
            std::size_t stop = close == std::string_view::npos ? n : close;
            std::string_view body = m_text.substr(m_pos, stop - m_pos);
            for (char c : body)
                if (c == '\n') ++m_lineCount;
            m_pos = close == std::string_view::npos ? n : close + 1;
            // Only the returned text is cut to kMaxToken; the position has already moved past the
            // whole quoted token, so the excess is not read as another token.
            return Token{std::string(body.substr(0, kMaxToken)), false};
        }
        std::size_t start = m_pos;
        // A bare token ends at white space only, so "Pose{" is a single token.
        while (m_pos < n && !IsSpace(m_text[m_pos])) {
            if (m_text[m_pos] == '{')
                RaiseDepth();
            else if (m_text[m_pos] == '}')
                LowerDepth();
            ++m_pos;
        }
        std::size_t len = m_pos - start;
        if (len > kMaxToken) len = kMaxToken;
        return Token{std::string(m_text.substr(start, len)), false};
    }
}

// The raise makes the depth at least 1, so at least one token is read. The end test stops the loop
// when the braces never balance.
void GroupParser::SkipBlock() {
    RaiseDepth();
    while (m_braceDepth > 0) {
        if (ReadToken().end) break;
    }
}

void GroupParser::Parse(std::string_view text, bool clear, bool keepOrder) {
    if (clear) {
        m_root.ClearGroups();
        m_root.orderedPairs.clear();
    }
    m_keepOrder = keepOrder;
    m_text = text;
    m_pos = 0;
    m_braceDepth = 0;
    m_lineCount = 0;
    // The previous run may have ended inside a group that the clearing above has just destroyed.
    m_current = nullptr;
    m_refusedLines.clear();

    // One flat loop; `m_current` and the groups' parent links are the stack.
    for (;;) {
        Token nameTok = ReadToken();
        if (nameTok.end) break;
        if (nameTok.text.empty()) continue;  // a quoted empty name ends this round only
        if (nameTok.text[0] == '}') {
            if (m_current) m_current = m_current->parent;  // a stray top-level "}" is ignored
            continue;
        }
        Token valueTok = ReadToken();
        if (valueTok.end) break;
        const std::string& value = valueTok.text;
        // An empty value stores nothing, so GetValue still returns the caller's default unless an
        // earlier pair set the key.
        if (value.empty()) continue;
        if (value[0] == '{') {
            TextGroup& owner = m_current ? *m_current : m_root;
            // A top-level group gets a null parent although the root owns it, so its closing brace
            // brings `m_current` back to null, which stands for the root.
            m_current = owner.AddGroup(nameTok.text, m_current, m_keepOrder, m_keepOrder);
            continue;
        }
        if (value[0] == '}') {
            // The skipped tokens run until the brace depth is 0 again, which
            // is the top level: every group open here is closed by them.
            SkipBlock();
            m_current = nullptr;
            continue;
        }
        if (HasControlCharacters(value)) {
            // The value was the last token read, so `m_tokenLine` is its line and not the name's.
            m_refusedLines.push_back(m_tokenLine);
            continue;
        }
        (m_current ? *m_current : m_root).SetPair(nameTok.text, value, m_keepOrder);
    }
    m_text = {};
}
