/*
 * Converts an item record to and from a small text form: a header line, one version count and one
 * line for each check-out. ParseItemRecord splits the text and passes each line after the header
 * to ParseLine, which fills the record or gives the reason for rejecting it. The first bad line
 * ends the parse, and rules that span several lines are checked at the end. WriteItemRecord
 * produces the layout the parser reads, so the two must change together.
 */
#include "ItemRecord.h"

#include <charconv>

namespace sourcesafe {

namespace {

constexpr char kHeader[] = "SSITEM 1";
constexpr int kMaxVersions = 1000000;

// Returns false so that a check can report and leave in one statement; a null error just drops the
// reason.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// A user or path holds no tab, line break or NUL.
bool CleanField(const std::string& text) {
    for (char c : text)
        if (c == '\t' || c == '\n' || c == '\r' || c == '\0') return false;
    return true;
}

bool ParseLine(const std::string& line, ItemRecord& record, bool& haveVersions, std::string* error) {
    if (line.rfind("versions ", 0) == 0) {
        if (haveVersions) return Fail(error, "versions given twice");
        // 9 is the length of "versions " and also of "checkout " below.
        const char* first = line.data() + 9;
        const char* last = line.data() + line.size();
        int value = 0;
        auto [end, ec] = std::from_chars(first, last, value);
        // The whole rest of the line must be the number: "versions 3x" stops before the x and is
        // refused. Zero and kMaxVersions itself are accepted.
        if (ec != std::errc() || end != last || first == last || value < 0 || value > kMaxVersions)
            return Fail(error, "bad version count \"" + line.substr(9) + "\"");
        record.versions = value;
        haveVersions = true;
        return true;
    }
    if (line.rfind("checkout ", 0) == 0) {
        std::string rest = line.substr(9);
        // The first tab separates user and path. A second one stays in the path, where CleanField
        // rejects it.
        size_t tab = rest.find('\t');
        if (tab == std::string::npos) return Fail(error, "check-out without a local path");
        CheckoutRecord checkout{rest.substr(0, tab), rest.substr(tab + 1)};
        if (checkout.user.empty() || !CleanField(checkout.user) || !CleanField(checkout.localPath))
            return Fail(error, "bad check-out \"" + rest + "\"");
        record.checkouts.push_back(std::move(checkout));
        return true;
    }
    return Fail(error, "unknown line \"" + line + "\"");
}

}  // namespace

std::optional<ItemRecord> ParseItemRecord(const std::string& text, std::string* error) {
    ItemRecord record;
    bool haveHeader = false;
    bool haveVersions = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Accepts both line endings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!haveHeader) {
            if (line != kHeader) {
                Fail(error, "not an item record");
                return std::nullopt;
            }
            haveHeader = true;
            continue;
        }
        // A second header line ends up here and fails as an unknown line.
        if (!ParseLine(line, record, haveVersions, error)) return std::nullopt;
    }
    if (!haveHeader || !haveVersions) {
        Fail(error, haveHeader ? "no version count" : "not an item record");
        return std::nullopt;
    }
    // Checked after the loop because check-out lines may come before the version count.
    if (record.versions == 0 && !record.checkouts.empty()) {
        Fail(error, "check-out of a file without versions");
        return std::nullopt;
    }
    return record;
}

std::string WriteItemRecord(const ItemRecord& record) {
    std::string out = std::string(kHeader) + "\n";
    out += "versions " + std::to_string(record.versions) + "\n";
    for (const CheckoutRecord& c : record.checkouts) out += "checkout " + c.user + "\t" + c.localPath + "\n";
    return out;
}

}  // namespace sourcesafe
