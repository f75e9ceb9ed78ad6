// The SourceSafe layer of the editor's shell: talks to the automation server
// registered as "SourceSafe" and plugs into the package code's SourceSafe.
#pragma once

#include "SourceSafe.h"

#include <string>

class Messages;
struct IClassFactory;
struct IVSSDatabase;
struct IVSSItem;

class AutomationSourceSafe final : public SourceSafeLayer {
  public:
    // owner gives the settings and the path mapping; messages the boxes and status lines.
    AutomationSourceSafe(SourceSafe& owner, Messages& messages) : m_owner(owner), m_messages(messages) {}
    ~AutomationSourceSafe() override { DropConnection(); }
    AutomationSourceSafe(const AutomationSourceSafe&) = delete;
    AutomationSourceSafe& operator=(const AutomationSourceSafe&) = delete;

    bool Available(bool configured) override;
    bool IsUnderControl(const std::string& path) override;
    bool IsCheckedOut(const std::string& path) override;
    bool IsCheckedOutByMe(const std::string& path) override;
    bool ListCheckOuts(const std::string& path, std::string& users, int& count) override;
    bool CheckOutFile(const std::string& path) override;
    bool CheckInFile(const std::string& path) override;
    bool UndoCheckOutFile(const std::string& path) override;
    bool AddToDatabase(const std::string& path) override;
    void DropConnection() override;

    bool SS_Connect(bool quiet);
    void SS_Disconnect();

  private:
    enum class Op { CheckOut, CheckIn, Undo };
    void Status(const std::string& text);
    // Maps, connects, runs op on the database path and disconnects.
    template <class F>
    bool FileOperation(const std::string& path, bool quietMapping, F op);
    bool ItemOperation(const std::string& ssPath, const std::string& localPath, Op op);
    bool _IsCheckedOut(const std::string& ssPath);
    int _ListCheckOuts(const std::string& ssPath, std::string& users, const std::string* name);
    bool SS_Add(const std::string& ssPath, const std::string& localPath);
    IVSSItem* GetItem(const std::string& ssPath);

    SourceSafe& m_owner;
    Messages& m_messages;
    bool m_connected = false;
    bool m_comStarted = false;
    IClassFactory* m_factory = nullptr;
    IVSSDatabase* m_database = nullptr;
    // The settings whose failed connection was shown; later attempts are quiet.
    bool m_failureShown = false;
    std::string m_failedIni, m_failedRoot;
};

// Single-byte text (system code page) as a new wide string; empty text gives
// an empty string. A failure shows an error box and gives null.
wchar_t* StringToBSTR(const std::string& text, Messages& messages);
