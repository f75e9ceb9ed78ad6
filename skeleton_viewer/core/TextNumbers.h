// Number reading for values of group/pair text.
#pragma once

#include <optional>
#include <string>

// A decimal integer read the lenient way: leading blanks, an optional sign,
// then the digits up to the first other character; 0 without digits.
// Values beyond the int range are clamped.
int DecimalInt(const std::string& text);

// The whole text as a decimal integer (optional sign, digits only); nothing
// for any other text or a value beyond the int range.
std::optional<int> StrictDecimalInt(const std::string& text);
