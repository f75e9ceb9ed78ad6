/*
 * Holds the installed sink in one unowned global pointer, swapped and read here.
 */
#include "MessageSink.h"

namespace {
CMessageSink* g_messageSink = nullptr;
}

CMessageSink* SetMessageSink(CMessageSink* sink) {
    CMessageSink* previous = g_messageSink;
    g_messageSink = sink;
    return previous;
}

CMessageSink* GetMessageSink() {
    return g_messageSink;
}
