// Written dotXSI files as the tests compare them.
#pragma once

#include <string>

// The text with LF line ends.
std::string LfText(const std::string& text);
// The file's text with LF line ends and SI_FileInfo's user and time left out.
std::string WithoutUserAndTime(const std::string& text);
// Two host scene dumps word by word, numbers within a rounding of the last
// digits the two builds' maths libraries may differ in.
bool SameSceneDump(const std::string& a, const std::string& b);
