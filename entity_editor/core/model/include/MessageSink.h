// Where the studio model readers and the entity editor's portable code send
// their user messages. The caller passes the sink in: the shell one that
// shows message boxes, tools and tests their own. Code given no sink shows
// nothing.
#pragma once

#include <string>

class CMessageSink {
  public:
    virtual ~CMessageSink() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

// Passes one message to the sink, if there is one.
inline void ShowMessage(CMessageSink* sink, const std::string& text) {
    if (sink) sink->ShowMessage(text);
}
