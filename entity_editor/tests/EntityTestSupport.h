// Helpers for the entity editor's tests.
#pragma once

#include "MessageSink.h"

#include <string>
#include <vector>

// A message sink that keeps every message shown to it.
class CCollectMessages : public CMessageSink {
  public:
    void ShowMessage(const std::string& text) override { m_messages.push_back(text); }
    std::vector<std::string> m_messages;
};
