// Helpers for the entity editor's tests.
#pragma once

#include "MessageSink.h"

#include <string>
#include <vector>

// Collects the messages shown while it lives.
class CCollectMessages : public CMessageSink {
  public:
    CCollectMessages() { m_previous = SetMessageSink(this); }
    ~CCollectMessages() override { SetMessageSink(m_previous); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;

  private:
    CMessageSink* m_previous = nullptr;
};

// A fresh folder with a lower-case path, removed at the end.
class CTempFolder {
  public:
    CTempFolder();
    ~CTempFolder();
    std::string Path(const std::string& name) const;
    const std::string& Root() const { return m_root; }

  private:
    std::string m_root;
};

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
