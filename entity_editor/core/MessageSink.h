// Where the entity editor's portable code sends its user messages.
// The shell installs a sink that shows message boxes; tools and tests
// install their own. Without a sink, messages are dropped.
#pragma once

#include <string>

class CMessageSink {
  public:
    virtual ~CMessageSink() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

// Installs the sink (null = none) and returns the previous one.
CMessageSink* SetMessageSink(CMessageSink* sink);
CMessageSink* GetMessageSink();

// Passes one message to the installed sink.
void ShowMessage(const std::string& text);
