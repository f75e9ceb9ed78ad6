// A folder-backed SourceSafe database. The ini file names the store folder
// ("Data_Path", relative to the ini's folder) and whether a file may be
// checked out by several users at once ("Multiple_Checkouts = Yes").
// Projects are folders below "$/" (matched ignoring case); a file is a
// folder holding its numbered versions and its item record.
#pragma once

#include "ItemRecord.h"

#include <map>
#include <string>
#include <vector>

namespace sourcesafe {

enum class Status {
    Ok,
    NoIni,               // the ini file is missing or names no store
    BadPath,             // "..", a character a file name cannot hold, not below "$"
    NotFound,            // no such project or file
    NotAProject,         // a file where a project is needed
    AlreadyExists,       // add or new sub-project of an existing name
    CheckedOutByOther,   // exclusive check-out held by another user
    CheckedOutByYou,     // a second check-out by the same user
    NotCheckedOutByYou,  // check in or undo without the caller's check-out
    BadRecord,           // the item record cannot be read
    IoError,             // a version, the record or the local file could not be read or written
};

const char* StatusText(Status status);

// SSUSER when set and not empty, else the login name.
std::string DefaultUserName();

struct StoreItem {
    std::string path;  // "$/Game/skein/menu.sp" as stored
    bool isProject = false;
};

class Store {
  public:
    // Writes an ini naming dataPath and creates the store's root folder.
    static Status Create(const std::string& iniPath, const std::string& dataPath, bool multipleCheckouts,
                         std::string* error = nullptr);

    Status Open(const std::string& iniPath, const std::string& user);
    bool IsOpen() const { return !m_root.empty(); }
    const std::string& UserName() const { return m_user; }
    bool MultipleCheckouts() const { return m_multiple; }
    const std::string& Root() const { return m_root; }

    // A path starting with "$" is absolute; others are below the current project.
    Status SetCurrentProject(const std::string& project);
    const std::string& CurrentProject() const { return m_current; }
    Status GetItem(const std::string& path, StoreItem& item) const;

    Status CheckOut(const StoreItem& item, const std::string& localPath);
    Status CheckIn(const StoreItem& item, const std::string& localPath);
    // An empty local path means the one recorded at check-out.
    Status UndoCheckOut(const StoreItem& item, const std::string& localPath);
    // Adds localPath's file as version 1 of a new file in project.
    Status Add(const StoreItem& project, const std::string& localPath, StoreItem* added = nullptr);
    Status NewSubProject(const StoreItem& project, const std::string& name, StoreItem* created = nullptr);

    // The number of check-outs (0 when nobody has the file).
    Status CheckoutCount(const StoreItem& item, int& count) const;
    Status Record(const StoreItem& item, ItemRecord& record) const;
    // The text of a version (1 is the first; 0 means the latest).
    Status Version(const StoreItem& item, int version, std::string& text) const;
    // Sub-projects and files of a project, sorted ignoring case.
    Status Children(const StoreItem& project, std::vector<StoreItem>& children) const;

  private:
    Status Resolve(const std::string& path, std::string& folder, std::string& storedPath) const;
    std::string FindEntry(const std::string& folder, const std::string& name) const;
    void Remember(const std::string& folder, const std::string& name) const;
    std::string FolderOf(const StoreItem& item) const;
    Status ReadRecord(const std::string& folder, ItemRecord& record) const;
    Status WriteRecord(const std::string& folder, const ItemRecord& record) const;
    Status WriteLocal(const std::string& folder, int version, const std::string& localPath, bool writable) const;
    Status StoreVersion(const std::string& folder, int version, const std::string& localPath) const;

    std::string m_root;  // the store folder, i.e. "$"
    std::string m_user;
    std::string m_current = "$";
    bool m_multiple = false;
    // Folder names seen in each folder, by lower-case name.
    mutable std::map<std::string, std::map<std::string, std::string>> m_entries;
};

}  // namespace sourcesafe
