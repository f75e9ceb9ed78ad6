/*
 * Keeps a version store in ordinary folders: a project is a folder, and a file is a folder that
 * holds an item record and one numbered content file per version. Open sets the root, user and
 * current project that the other operations rely on. Resolve and GetItem turn a caller's path into
 * a StoreItem with the stored spelling, and FolderOf later maps that item straight back to its
 * folder. Operations on a file read its record, check who has it out, copy the content and write
 * the record last, so the record does not count a version before it is stored.
 */
#include "Store.h"

#include "PathName.h"
#include "SaveFile.h"
#include "TextCompare.h"
#include "WholeFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace sourcesafe {

namespace {

// Passed as the read limit for the ini and for records, 1,048,576 each; version contents are read
// without one.
constexpr size_t kIniLimit = 1 << 20;
constexpr size_t kRecordLimit = 1 << 20;

std::string Trim(const std::string& text) {
    // Includes the carriage return because the ini is split at line feeds only.
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A name a project or file may have in the store.
bool ValidName(const std::string& name) {
    // The two dot names would otherwise lead to the folder itself or its parent once joined to a
    // path.
    if (name.empty() || name == "." || name == "..") return false;
    // Windows drops trailing spaces and dots, so "a." would land in the folder "a".
    if (name.back() == ' ' || name.back() == '.') return false;
    // Unsigned, so that bytes of 128 and above do not turn negative and count as control
    // characters.
    for (unsigned char c : name)
        if (c < 32 || std::string_view("<>:\"/\\|?*").find(char(c)) != std::string_view::npos) return false;
    return true;
}

std::string Join(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The item record alone tells a file from a project. A folder without one is treated as a project,
// which is why Add may not leave a half-made folder behind.
bool IsFileFolder(const std::string& folder) {
    std::error_code ec;
    return fs::exists(Join(folder, kItemRecordName), ec);
}

void SetWritable(const std::string& path, bool writable) {
    // The error is dropped on purpose of the interface: a failed permission change does not fail
    // the check-out or check-in that asked for it.
    std::error_code ec;
    if (writable)
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    else
        fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
}

// User names match without regard to case, so "Ann" and "ann" are the same user. The iterator is
// valid only until the check-out list changes.
std::vector<CheckoutRecord>::iterator FindCheckout(ItemRecord& record, const std::string& user) {
    return std::find_if(record.checkouts.begin(), record.checkouts.end(),
                        [&](const CheckoutRecord& c) { return base::EqualsNoCase(c.user, user); });
}

}  // namespace

const char* StatusText(Status status) {
    switch (status) {
    case Status::Ok: return "ok";
    case Status::NoIni: return "no SourceSafe ini or store";
    case Status::BadPath: return "not a valid SourceSafe path";
    case Status::NotFound: return "not found";
    case Status::NotAProject: return "not a project";
    case Status::AlreadyExists: return "already exists";
    case Status::CheckedOutByOther: return "checked out by another user";
    case Status::CheckedOutByYou: return "already checked out by you";
    case Status::NotCheckedOutByYou: return "not checked out by you";
    case Status::BadRecord: return "the item record cannot be read";
    case Status::IoError: return "a file could not be read or written";
    }
    // Reached only for a value outside the enumeration.
    return "unknown";
}

std::string DefaultUserName() {
    // The first variable that is set and not empty wins, so SSUSER overrides the login name.
    for (const char* name : {"SSUSER", "USERNAME", "USER", "LOGNAME"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "user";
}

Status Store::Create(const std::string& iniPath, const std::string& dataPath, bool multipleCheckouts,
                     std::string* error) {
    std::string ini = base::NativePath(iniPath);
    std::string text = "; SourceSafe store\nData_Path = " + dataPath +
                       "\nMultiple_Checkouts = " + (multipleCheckouts ? "Yes" : "No") + "\n";
    fs::path data = fs::path(base::NativePath(dataPath));
    // A relative data path counts from the ini's folder. The ini keeps the path as given and Open
    // applies the same rule, so a store with a relative path can be moved as a whole.
    if (data.is_relative()) data = fs::path(ini).parent_path() / data;
    std::error_code ec;
    fs::create_directories(data, ec);
    // create_directories reports no error for a folder that already exists, so creating over an
    // existing one is accepted.
    if (ec || !IsFolder(data.string())) {
        if (error) *error = "cannot create " + data.string() + ": " + ec.message();
        return Status::IoError;
    }
    // The ini is written last; if the data folder cannot be made, no ini is left pointing to it.
    return base::SaveBytes(ini, text, error) ? Status::Ok : Status::IoError;
}

Status Store::Open(const std::string& iniPath, const std::string& user) {
    // Cleared before anything can fail, so a failed Open does not leave the previous root in
    // place.
    m_root.clear();
    std::string ini = base::NativePath(iniPath);
    std::string text;
    if (!base::ReadWholeFile(ini, text, kIniLimit)) return Status::NoIni;
    std::string dataPath;
    bool multiple = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        size_t eq = line.find('=');
        // Lines without an equals sign, such as section headings, are skipped, and so are comment
        // lines even if they contain one.
        if (eq == std::string::npos || Trim(line).rfind(';', 0) == 0) continue;
        std::string key = Trim(line.substr(0, eq));
        // Only the first equals sign splits the line, so a value may contain more. If a key is
        // repeated, the last one counts.
        std::string value = Trim(line.substr(eq + 1));
        if (base::EqualsNoCase(key, "Data_Path"))
            dataPath = value;
        else if (base::EqualsNoCase(key, "Multiple_Checkouts"))
            multiple = base::EqualsNoCase(value, "Yes");
    }
    if (dataPath.empty()) return Status::NoIni;
    fs::path data = fs::path(base::NativePath(dataPath));
    if (data.is_relative()) data = fs::path(ini).parent_path() / data;
    if (!IsFolder(data.string())) return Status::NoIni;
    // The members are set only after every check has passed.
    m_root = data.string();
    m_user = user.empty() ? DefaultUserName() : user;
    m_multiple = multiple;
    m_current = "$";
    return Status::Ok;
}

// The entry of folder named name ignoring case, as stored ("" when there is
// none); an exact match wins. Names found in a listing are kept, so a lookup
// in a large project does not read the whole folder again.
std::string Store::FindEntry(const std::string& folder, const std::string& name) const {
    std::error_code ec;
#ifdef _WIN32
    // Names are not case-sensitive here: a missing path is no entry in any case.
    if (!fs::is_directory(Join(folder, name), ec)) return {};
#else
    // Where names are case-sensitive an existing exact name is the stored one.
    if (fs::is_directory(Join(folder, name), ec)) return name;
#endif
    std::map<std::string, std::string>& known = m_entries[folder];
    auto hit = known.find(base::ToLower(name));
    // A remembered name is checked on disk again, because the folder may have been removed or
    // renamed since. If it is gone, the whole listing for this parent is rebuilt.
    if (hit != known.end() && IsFolder(Join(folder, hit->second))) return hit->second;
    known.clear();
    std::string found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // Plain files are not entries; only folders can be projects or stored files.
        if (!IsFolder(it->path().string())) continue;
        known.emplace(base::ToLower(entry), entry);
        if (!base::EqualsNoCase(entry, name)) continue;
        // An exact match replaces an earlier one that differs in case, and a later inexact one
        // cannot displace it. Looking for "Foo" among "FOO" and "Foo" gives "Foo" in either order.
        if (entry == name) found = entry;
        if (found.empty()) found = entry;
    }
    return found;
}

// Adds a folder just created to the cache, so the next lookup finds its stored spelling without
// listing the parent.
void Store::Remember(const std::string& folder, const std::string& name) const {
    m_entries[folder].emplace(base::ToLower(name), name);
}

// Walks the path one name at a time from the root, replacing each with its stored spelling. For
// "$/a/b", pos goes from 1 to 3 to 5 and the names are "a" and "b". "$" alone skips the loop and
// gives the root.
Status Store::Resolve(const std::string& path, std::string& folder, std::string& storedPath) const {
    if (!IsOpen()) return Status::NoIni;
    std::string full = path;
    // A path without the leading "$" is relative to the current project, and an empty one means
    // that project itself.
    if (full.empty() || full[0] != '$') full = m_current + "/" + full;
    // "$" must stand alone or be followed by a slash, so "$abc" is refused.
    if (full.size() > 1 && full[1] != '/') return Status::BadPath;
    folder = m_root;
    storedPath = "$";
    size_t pos = 1;
    while (pos < full.size()) {
        size_t end = full.find('/', pos + 1);
        if (end == std::string::npos) end = full.size();
        std::string name = full.substr(pos + 1, end - pos - 1);
        pos = end;
        // Doubled and trailing slashes are tolerated.
        if (name.empty()) continue;
        if (!ValidName(name)) return Status::BadPath;
        // A file has nothing beneath it. Without this check a path could run on into the folder
        // that holds its versions.
        if (IsFileFolder(folder)) return Status::NotFound;
        std::string stored = FindEntry(folder, name);
        if (stored.empty()) return Status::NotFound;
        folder = Join(folder, stored);
        storedPath += "/" + stored;
    }
    return Status::Ok;
}

Status Store::SetCurrentProject(const std::string& project) {
    StoreItem item;
    Status status = GetItem(project, item);
    if (status != Status::Ok) return status;
    if (!item.isProject) return Status::NotAProject;
    // Keeps the stored spelling, because later relative paths are built on it.
    m_current = item.path;
    return Status::Ok;
}

Status Store::GetItem(const std::string& path, StoreItem& item) const {
    std::string folder;
    std::string stored;
    Status status = Resolve(path, folder, stored);
    if (status != Status::Ok) return status;
    item.path = stored;
    item.isProject = !IsFileFolder(folder);
    return Status::Ok;
}

// Joins the names without any lookup or check, so the item's path must already be in stored form,
// as GetItem, Children and Add return it.
std::string Store::FolderOf(const StoreItem& item) const {
    std::string folder = m_root;
    size_t pos = 1;
    while (pos < item.path.size()) {
        size_t end = item.path.find('/', pos + 1);
        if (end == std::string::npos) end = item.path.size();
        folder = Join(folder, item.path.substr(pos + 1, end - pos - 1));
        pos = end;
    }
    return folder;
}

Status Store::ReadRecord(const std::string& folder, ItemRecord& record) const {
    std::string text;
    base::ReadResult read = base::ReadWholeFile(Join(folder, kItemRecordName), text, kRecordLimit);
    // A record that cannot be opened means there is no such file. One that opens but cannot be
    // read or parsed is reported as BadRecord, so damage is not mistaken for absence.
    if (!read) return read.status == base::ReadStatus::CannotOpen ? Status::NotFound : Status::BadRecord;
    std::optional<ItemRecord> parsed = ParseItemRecord(text);
    if (!parsed) return Status::BadRecord;
    record = std::move(*parsed);
    return Status::Ok;
}

Status Store::WriteRecord(const std::string& folder, const ItemRecord& record) const {
    return base::SaveBytes(Join(folder, kItemRecordName), WriteItemRecord(record)) ? Status::Ok : Status::IoError;
}

// Copies a stored version to a local path and sets whether the user may edit it. The version's
// file name is just its number, so version 3 is the file "3".
Status Store::WriteLocal(const std::string& folder, int version, const std::string& localPath, bool writable) const {
    std::string text;
    if (!base::ReadWholeFile(Join(folder, std::to_string(version)), text)) return Status::IoError;
    std::string local = base::NativePath(localPath);
    // Replace is needed because check-in and undo leave the local copy read-only, and the next
    // check-out writes over that same file.
    if (!base::SaveBytes(local, text, nullptr, base::ReadOnlyTarget::Replace)) return Status::IoError;
    SetWritable(local, writable);
    return Status::Ok;
}

// Works in the other direction: the local file becomes the numbered version. The record is left to
// the caller, so the version does not count until that is written.
Status Store::StoreVersion(const std::string& folder, int version, const std::string& localPath) const {
    std::string text;
    if (!base::ReadWholeFile(base::NativePath(localPath), text)) return Status::IoError;
    return base::SaveBytes(Join(folder, std::to_string(version)), text) ? Status::Ok : Status::IoError;
}

// The local path is required, since it is recorded for a later check-in or undo that gives none.
Status Store::CheckOut(const StoreItem& item, const std::string& localPath) {
    if (item.isProject) return Status::NotFound;
    if (localPath.empty()) return Status::BadPath;
    std::string folder = FolderOf(item);
    ItemRecord record;
    if (Status status = ReadRecord(folder, record); status != Status::Ok) return status;
    // Tested before the check for other users, so the user's own check-out is reported as such
    // even where several are allowed.
    if (FindCheckout(record, m_user) != record.checkouts.end()) return Status::CheckedOutByYou;
    if (!record.checkouts.empty() && !m_multiple) return Status::CheckedOutByOther;
    // The local copy is written first; if that fails, no check-out is recorded.
    if (Status status = WriteLocal(folder, record.versions, localPath, true); status != Status::Ok) return status;
    record.checkouts.push_back({m_user, localPath});
    return WriteRecord(folder, record);
}

// Stores the local file as the next version and ends this user's check-out. With three versions
// the content goes to file "4" and then the record says 4. Other users' check-outs stay in the
// record.
Status Store::CheckIn(const StoreItem& item, const std::string& localPath) {
    if (item.isProject) return Status::NotFound;
    std::string folder = FolderOf(item);
    ItemRecord record;
    if (Status status = ReadRecord(folder, record); status != Status::Ok) return status;
    auto mine = FindCheckout(record, m_user);
    if (mine == record.checkouts.end()) return Status::NotCheckedOutByYou;
    // Copied before the erase below, which invalidates the iterator.
    std::string local = localPath.empty() ? mine->localPath : localPath;
    // If this fails, the record is untouched and the file stays checked out. If writing the record
    // fails later, the count is still the old one, so a repeated check-in uses the same number
    // again.
    if (Status status = StoreVersion(folder, record.versions + 1, local); status != Status::Ok) return status;
    record.versions += 1;
    record.checkouts.erase(mine);
    if (Status status = WriteRecord(folder, record); status != Status::Ok) return status;
    // Done last, so the local file stays editable if the check-in fails.
    SetWritable(base::NativePath(local), false);
    return Status::Ok;
}

// Puts the latest version over the local file, discarding edits, and leaves it read-only. That can
// be newer than what was checked out if someone else checked in meanwhile.
Status Store::UndoCheckOut(const StoreItem& item, const std::string& localPath) {
    if (item.isProject) return Status::NotFound;
    std::string folder = FolderOf(item);
    ItemRecord record;
    if (Status status = ReadRecord(folder, record); status != Status::Ok) return status;
    auto mine = FindCheckout(record, m_user);
    if (mine == record.checkouts.end()) return Status::NotCheckedOutByYou;
    std::string local = localPath.empty() ? mine->localPath : localPath;
    // The check-out is dropped only after the local file has been restored.
    if (Status status = WriteLocal(folder, record.versions, local, false); status != Status::Ok) return status;
    record.checkouts.erase(mine);
    return WriteRecord(folder, record);
}

Status Store::Add(const StoreItem& project, const std::string& localPath, StoreItem* added) {
    if (!project.isProject) return Status::NotAProject;
    // The stored name is taken from the local file name and must be valid in the store.
    std::string name = base::FilePart(localPath);
    if (!ValidName(name)) return Status::BadPath;
    std::string parent = FolderOf(project);
    if (!FindEntry(parent, name).empty()) return Status::AlreadyExists;
    std::string folder = Join(parent, name);
    std::error_code ec;
    // Also false when the folder already exists, so if something else created it after the lookup
    // above, Add stops here and does not touch that folder.
    if (!fs::create_directory(folder, ec)) return Status::IoError;
    Status status = StoreVersion(folder, 1, localPath);
    // A new file starts with version 1 and nobody holding it.
    if (status == Status::Ok) status = WriteRecord(folder, ItemRecord{1, {}});
    if (status != Status::Ok) {
        // Without this the folder would remain without a record and show up as an empty project.
        fs::remove_all(folder, ec);
        return status;
    }
    Remember(parent, name);
    if (added) *added = {project.path + "/" + name, false};
    return Status::Ok;
}

// A project needs no record, so creating the folder is the whole job.
Status Store::NewSubProject(const StoreItem& project, const std::string& name, StoreItem* created) {
    if (!project.isProject) return Status::NotAProject;
    if (!ValidName(name)) return Status::BadPath;
    std::string parent = FolderOf(project);
    if (!FindEntry(parent, name).empty()) return Status::AlreadyExists;
    std::error_code ec;
    if (!fs::create_directory(Join(parent, name), ec)) return Status::IoError;
    Remember(parent, name);
    if (created) *created = {project.path + "/" + name, true};
    return Status::Ok;
}

Status Store::CheckoutCount(const StoreItem& item, int& count) const {
    ItemRecord record;
    Status status = Record(item, record);
    // The count is set in both cases, so a caller that ignores the status reads 0.
    count = status == Status::Ok ? int(record.checkouts.size()) : 0;
    return status;
}

Status Store::Record(const StoreItem& item, ItemRecord& record) const {
    if (item.isProject) return Status::NotFound;
    return ReadRecord(FolderOf(item), record);
}

Status Store::Version(const StoreItem& item, int version, std::string& text) const {
    ItemRecord record;
    if (Status status = Record(item, record); status != Status::Ok) return status;
    // Zero asks for the latest version. With three versions, 0 gives 3 while 4 and -1 give
    // NotFound; a file with no versions gives NotFound for 0 as well.
    if (version == 0) version = record.versions;
    if (version < 1 || version > record.versions) return Status::NotFound;
    return base::ReadWholeFile(Join(FolderOf(item), std::to_string(version)), text) ? Status::Ok : Status::IoError;
}

// Lists the direct children only, sorted by path without regard to case because directory order is
// unspecified.
Status Store::Children(const StoreItem& project, std::vector<StoreItem>& children) const {
    children.clear();
    if (!project.isProject) return Status::NotAProject;
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(project), ec), end; !ec && it != end; it.increment(ec)) {
        std::string folder = it->path().string();
        std::string name = it->path().filename().string();
        // Leaves out plain files and folders whose names Resolve would refuse, so a listed child
        // can also be opened by its path.
        if (!IsFolder(folder) || !ValidName(name)) continue;
        children.push_back({project.path + "/" + name, !IsFileFolder(folder)});
    }
    std::sort(children.begin(), children.end(),
              [](const StoreItem& a, const StoreItem& b) { return base::CompareNoCase(a.path, b.path) < 0; });
    // If the listing breaks off, the children found so far stay in the vector along with the
    // error.
    return ec ? Status::IoError : Status::Ok;
}

}  // namespace sourcesafe
