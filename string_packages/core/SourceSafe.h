// The SourceSafe operations the package code calls. A SourceSafe object is
// the layer's state (settings and the database layer in use); the shell
// holds the one instance. Each SS_* operation forwards to the installed
// SourceSafeLayer; the built-in layer reports SourceSafe as not available,
// and the automation (COM) layer of the editor replaces it through SetLayer.
#pragma once

#include <string>

class Messages;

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

// The layer used until another is installed: SourceSafe is not available.
class NoSourceSafe final : public SourceSafeLayer {
  public:
    bool Available(bool) override { return false; }
    bool IsUnderControl(const std::string&) override { return false; }
    bool IsCheckedOut(const std::string&) override { return false; }
    bool IsCheckedOutByMe(const std::string&) override { return false; }
    bool ListCheckOuts(const std::string&, std::string& users, int& count) override;
    bool CheckOutFile(const std::string&) override { return false; }
    bool CheckInFile(const std::string&) override { return false; }
    bool UndoCheckOutFile(const std::string&) override { return false; }
    bool AddToDatabase(const std::string&) override { return false; }
    void DropConnection() override {}
};

class SourceSafe {
  public:
    // Error boxes (path conversion) go to messages.
    explicit SourceSafe(Messages& messages) : m_messages(messages) {}
    SourceSafe(const SourceSafe&) = delete;
    SourceSafe& operator=(const SourceSafe&) = delete;

    // Installs a layer (null restores the built-in "not available" one).
    void SetLayer(SourceSafeLayer* layer) { m_layer = layer ? layer : &m_none; }

    // Settings, set by the configuration reader.
    void SS_SetIniPath(const std::string& path);
    void SS_SetProjectRoot(const std::string& root);
    const std::string& SS_IniPath() const { return m_iniPath; }
    const std::string& SS_ProjectRoot() const { return m_projectRoot; }
    bool SS_Configured() const { return !m_iniPath.empty() && !m_projectRoot.empty(); }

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

  private:
    void SetSetting(std::string& setting, const std::string& value);

    Messages& m_messages;
    NoSourceSafe m_none;
    SourceSafeLayer* m_layer = &m_none;
    std::string m_iniPath;
    std::string m_projectRoot;
};
