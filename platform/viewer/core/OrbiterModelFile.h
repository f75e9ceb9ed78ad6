// Reads a studio model for the viewer stand-in with the project's model
// reader: bones from the skeleton, sequences from the animation list.
#pragma once

#include <string>

#include "OrbiterCommands.h"

// `path` is absolute under `baseFolder` (such as "S:\base\") or relative
// to it.
bool LoadStudioModel(const std::string& baseFolder, const std::string& path, OrbiterModel& model, std::string& error);
