// The CommArea channel of this program (side 0) over the named file
// mapping that the viewer creates. Every operation returns an error text or
// nothing on success.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CommAreaBlock.h"

using CommAreaResult = std::optional<std::string>;

CommAreaResult CommArea_Open();
void CommArea_Close();
bool CommArea_IsIdle();
CommAreaResult CommArea_SendCommand(const char* text, const void* data = nullptr, std::int32_t length = 0);
// A pending command of the viewer, its acknowledgement or its error; none
// when there is nothing addressed to this side.
std::optional<commarea::Received> CommArea_GetCommand();
std::optional<commarea::Received> CommArea_GetAcknowledge();
std::optional<commarea::Received> CommArea_GetError();
CommAreaResult CommArea_Acknowledge(const char* text, const void* data = nullptr, std::int32_t length = 0);
CommAreaResult CommArea_ReportError(const char* text);
CommAreaResult CommArea_Clear();

// Answers what the viewer has sent (test commands and error reports).
void CommArea_Serve();

// Sends a command and waits, with no time-out, until the viewer answers.
// True when it acknowledged; the reply is then in text, data and length.
bool SendAndWait(const char* command, const void* data, std::int32_t length, std::string* replyText,
                 std::string* replyData = nullptr, std::int32_t* replyLength = nullptr);
