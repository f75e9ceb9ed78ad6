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
