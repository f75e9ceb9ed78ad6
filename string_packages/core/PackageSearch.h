// The editor's reference and text searches and the properties dialog's ID
// field: the logic behind the dialogs.
#pragma once

#include <string>

class StringPackage;

// Where a search starts: after lastFound with findNext (0 when that leaves
// 0..255), else 0, and lastFound is reset to 0.
int SearchStart(bool findNext, int& lastFound);

// The first slot from the start whose non-empty reference contains text
// (partial, case-sensitive) or equals it ignoring case; -1 when none. A
// match becomes lastFound.
int FindReference(const StringPackage& package, const std::string& text, bool partial, bool findNext, int& lastFound);

// The first slot from the start whose non-empty English text contains text
// (ignoreCase: both lower-cased); -1 when none, which also sets lastFound
// to -1. A match becomes lastFound.
int FindEnglishText(const StringPackage& package, const std::string& text, bool ignoreCase, bool findNext,
                    int& lastFound);

// A package ID typed into the properties dialog: an optional sign and
// decimal digits, 0 to 255. False for anything else (the dialog stays open).
bool ParsePackageId(const std::string& text, int& id);
