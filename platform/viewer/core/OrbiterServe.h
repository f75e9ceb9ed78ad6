// One step of the viewer stand-in's side of the channel: takes a pending
// command, carries it out and answers it. Portable, over a channel on a
// block in memory.
#pragma once

#include <string>

#include "OrbiterCommands.h"
#include "CommAreaBlock.h"

// Answers the command pending for the channel's side, if there is one.
// True when a command was taken; `logLine` then tells what was done.
// Every command taken is answered, so the other side never waits for ever.
bool OrbiterServe(commarea::Channel& channel, OrbiterCommands& commands, std::string& logLine);
