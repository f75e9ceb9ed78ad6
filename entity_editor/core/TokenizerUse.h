// How the entity editor's readers use the process-wide tokenizer.
#pragma once

#include "Tokenizer.h"

#include <string>

// A fresh tokenizer for one file: the old one (with any #define names of an
// earlier file) is deleted first.
CTokenizer* GetFreshTokenizer();

// How many errors the tokenizer from GetFreshTokenizer has reported and
// skipped while reading.
int ReportedTokenizerErrors(CTokenizer* tokenizer);

// Frees a text returned by one of the tokenizer's typed reads.
void FreeTokenizerText(char* text);

// Takes a text returned by a typed read into a string and frees it.
std::string TakeTokenizerText(char* text);

// The text of a caught tokenizer error; the error is deleted.
std::string TakeErrorText(CTokenizerExceptionError* error);

// Reads up to the close symbol that ends a block whose open symbol was just
// read, without recursion; false when the input ends first.
bool SkipBlockRest(CTokenizer* tokenizer, int open, int close);

// Parses exactly three numbers separated by blanks, as the tokenizer
// reads numbers; false for anything else.
bool ParseNumberTriple(const std::string& text, float& x, float& y, float& z);

// The leading decimal integer of a text (0 when there is none), saturated.
int LeadingInteger(const char* text);
