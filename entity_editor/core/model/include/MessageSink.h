// Where the studio model readers and the entity editor's portable code send
// their user messages. The shell passes a sink that shows message boxes;
// tools and tests pass their own. Without a sink, messages are dropped.
#pragma once

#include <string>

class CMessageSink {
  public:
    virtual ~CMessageSink() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

// The process-wide sink, used where no sink is passed in. It is going away:
// pass the sink to the code that reports instead.
// Installs the sink (null = none) and returns the previous one.
CMessageSink* SetMessageSink(CMessageSink* sink);
CMessageSink* GetMessageSink();

// Passes one message to the installed sink.
void ShowMessage(const std::string& text);
