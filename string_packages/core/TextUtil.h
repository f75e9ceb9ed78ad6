// Small text helpers shared by the package code.
#pragma once

#include <string>
#include <string_view>

std::string Trim(std::string_view s);  // blanks, tabs, CR and LF
// Parses an optionally signed decimal integer filling the whole text.
bool ParseDecimal(std::string_view s, long long& value);
