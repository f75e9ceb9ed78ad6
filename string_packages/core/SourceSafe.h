// The SourceSafe operations the package code calls. Each SS_* function
// forwards to the installed SourceSafeLayer; the default layer reports
// SourceSafe as not available. The automation (COM) layer of the editor
// replaces it through SetSourceSafeLayer.
#pragma once

#include <string>

class SourceSafeLayer {
  public:
    virtual ~SourceSafeLayer() = default;
    // True when a connection can be made (configured tells whether both
    // settings are present; CanConnect asks with configured forced true).
    virtual bool Available(bool configured) = 0;
    virtual bool IsUnderControl(const std::string& path) = 0;
    virtual bool IsCheckedOut(const std::string& path) = 0;
    virtual bool IsCheckedOutByMe(const std::string& path) = 0;
    // Users holding check-outs, one per line ending in "\n"; false on failure.
    virtual bool ListCheckOuts(const std::string& path, std::string& users, int& count) = 0;
    virtual bool CheckOutFile(const std::string& path) = 0;
    virtual bool CheckInFile(const std::string& path) = 0;
    virtual bool UndoCheckOutFile(const std::string& path) = 0;
    virtual bool AddToDatabase(const std::string& path) = 0;
    virtual void DropConnection() = 0;
};

// Installs a layer (null restores the built-in "not available" one).
void SetSourceSafeLayer(SourceSafeLayer* layer);

// Settings, set by the configuration reader.
void SS_SetIniPath(const std::string& path);
void SS_SetProjectRoot(const std::string& root);
const std::string& SS_IniPath();
const std::string& SS_ProjectRoot();
bool SS_Configured();

bool SS_Available();
bool SS_CanConnect();
void SS_DropConnection();

// Maps a local path to its database path (project root + "skein/..."),
// or returns an empty string (with an error box unless quiet).
std::string FilenameToProjectName(const std::string& path, bool quiet);

bool SS_IsUnderControl(const std::string& path);
bool SS_IsCheckedOut(const std::string& path);
bool SS_IsCheckedOutByMe(const std::string& path);
bool SS_ListCheckOuts(const std::string& path, std::string& users, int& count);
bool SS_CheckOutFile(const std::string& path);
bool SS_CheckInFile(const std::string& path);
bool SS_UndoCheckOutFile(const std::string& path);
bool SS_AddToDatabase(const std::string& path);
