#include "GroupParser.h"

#include "TextValues.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

TextGroup::TextGroup(std::string groupName, TextGroup* parentGroup, bool keep)
    : name(std::move(groupName)), parent(parentGroup), keepOrder(keep) {}

TextGroup::~TextGroup() {
    ClearGroups();
}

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
        const TextGroup* child = (top.next++)->second.get();
        if (TextGroup* hit = FirstNamed(child->groups, groupName)) return hit;
        stack.push_back({child, child->groups.begin()});
    }
    return nullptr;
}

TextGroup* TextGroup::AddGroup(const std::string& groupName, TextGroup* parentGroup, bool keep, bool ordered) {
    auto it = groups.emplace(groupName, std::make_unique<TextGroup>(groupName, parentGroup, keep));
    TextGroup* g = it->second.get();
    if (ordered) orderedGroups.emplace_back(groupName, g);
    return g;
}

void TextGroup::SetPair(const std::string& key, const std::string& value, bool ordered) {
    pairs[key] = value;
    if (ordered) orderedPairs.emplace_back(key, value);
}

GroupParser::Token GroupParser::ReadToken() {
    const std::size_t n = text_.size();
    for (;;) {
        while (pos_ < n && IsSpace(text_[pos_])) {
            if (text_[pos_] == '\n') ++lineCount_;
            ++pos_;
        }
        if (pos_ >= n) return Token{{}, true};

        if (text_[pos_] == '/' && pos_ + 1 < n && text_[pos_ + 1] == '/') {
            pos_ += 2;
            while (pos_ < n && text_[pos_] != '\n') {
                if (text_[pos_] == '{')
                    RaiseDepth();
                else if (text_[pos_] == '}')
                    LowerDepth();
                ++pos_;
            }
            continue;
        }
        if (text_[pos_] == '/' && pos_ + 1 < n && text_[pos_ + 1] == '*') {
            pos_ += 2;
            std::size_t close = text_.find("*/", pos_);
            std::size_t stop = close == std::string_view::npos ? n : close + 2;
            for (std::size_t i = pos_; i < stop; ++i)
                if (text_[i] == '\n') ++lineCount_;
            pos_ = stop;
            continue;
        }
        tokenLine_ = lineCount_ + 1;
        if (text_[pos_] == '"') {
            ++pos_;
            std::size_t close = text_.find('"', pos_);
            std::size_t stop = close == std::string_view::npos ? n : close;
            std::string_view body = text_.substr(pos_, stop - pos_);
            for (char c : body)
                if (c == '\n') ++lineCount_;
            pos_ = close == std::string_view::npos ? n : close + 1;
            return Token{std::string(body.substr(0, kMaxToken)), false};
        }
        std::size_t start = pos_;
        while (pos_ < n && !IsSpace(text_[pos_])) {
            if (text_[pos_] == '{')
                RaiseDepth();
            else if (text_[pos_] == '}')
                LowerDepth();
            ++pos_;
        }
        std::size_t len = pos_ - start;
        if (len > kMaxToken) len = kMaxToken;
        return Token{std::string(text_.substr(start, len)), false};
    }
}

void GroupParser::SkipBlock() {
    RaiseDepth();
    while (braceDepth_ > 0) {
        if (ReadToken().end) break;
    }
}

void GroupParser::Parse(std::string_view text, bool clear, bool keepOrder) {
    if (clear) {
        root_.ClearGroups();
        root_.orderedPairs.clear();
    }
    keepOrder_ = keepOrder;
    text_ = text;
    pos_ = 0;
    braceDepth_ = 0;
    lineCount_ = 0;
    current_ = nullptr;
    refusedLines_.clear();

    // One flat loop; `current_` and the groups' parent links are the stack.
    for (;;) {
        Token nameTok = ReadToken();
        if (nameTok.end) break;
        if (nameTok.text.empty()) continue;  // a quoted empty name ends this round only
        if (nameTok.text[0] == '}') {
            if (current_) current_ = current_->parent;  // a stray top-level "}" is ignored
            continue;
        }
        Token valueTok = ReadToken();
        if (valueTok.end) break;
        const std::string& value = valueTok.text;
        if (value.empty()) continue;
        if (value[0] == '{') {
            TextGroup& owner = current_ ? *current_ : root_;
            current_ = owner.AddGroup(nameTok.text, current_, keepOrder_, keepOrder_);
            continue;
        }
        if (value[0] == '}') {
            // The skipped tokens run until the brace depth is 0 again, which
            // is the top level: every group open here is closed by them.
            SkipBlock();
            current_ = nullptr;
            continue;
        }
        if (HasControlCharacters(value)) {
            refusedLines_.push_back(tokenLine_);
            continue;
        }
        (current_ ? *current_ : root_).SetPair(nameTok.text, value, keepOrder_);
    }
    text_ = {};
}
