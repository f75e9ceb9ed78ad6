// Case-insensitive compares of single-byte (ANSI) text; only A-Z and a-z
// are folded, so results do not depend on the locale.
#pragma once

#include <string>
#include <string_view>

namespace base {

char ToLowerAscii(char c);
char ToUpperAscii(char c);
std::string ToLower(std::string_view s);
std::string ToUpper(std::string_view s);
// <0, 0 or >0 as a, folded, sorts before, with or after b.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
bool EndsWithNoCase(std::string_view s, std::string_view suffix);

}  // namespace base
