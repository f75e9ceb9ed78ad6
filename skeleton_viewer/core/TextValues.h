// Reading and checking values of group/pair text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A decimal integer read the lenient way (as atoi reads it): leading white
// space, an optional sign, then the digits up to the first other character;
// 0 without digits. Values beyond the int range are clamped.
int DecimalInt(const std::string& text);

// The whole text as a decimal integer (optional sign, digits only); nothing
// for any other text or a value beyond the int range.
std::optional<int> StrictDecimalInt(const std::string& text);

// Whether the text holds a control character (below 0x20, or 0x7F): such a
// value would end a viewer command early or smuggle text into it.
bool HasControlCharacters(std::string_view text);
