// The record kept beside a file's versions: how many there are and who has
// the file checked out to which local path.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sourcesafe {

struct CheckoutRecord {
    std::string user;
    std::string localPath;
};

struct ItemRecord {
    int versions = 0;
    std::vector<CheckoutRecord> checkouts;
};

// The record's file inside a file's folder.
inline constexpr const char kItemRecordName[] = "item.ssr";

// Parses a record; nullopt (with error saying why) for anything malformed.
std::optional<ItemRecord> ParseItemRecord(const std::string& text, std::string* error = nullptr);
std::string WriteItemRecord(const ItemRecord& record);

}  // namespace sourcesafe
