// How the entity file reader turns value texts into numbers.
#pragma once

#include <string>

// Parses exactly three numbers separated by blanks, as the tokenizer
// reads numbers; false for anything else.
bool ParseNumberTriple(const std::string& text, float& x, float& y, float& z);

// The leading decimal integer of a text (0 when there is none), saturated.
int LeadingInteger(const char* text);
