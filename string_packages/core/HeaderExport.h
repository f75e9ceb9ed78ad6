// C header (.h) and DS header (.ds) exports of a package.
#pragma once

#include <string>

class StringPackage;

// False when the package has no reference, a reference is not an
// identifier (a warning lists the slots) or the file cannot be written (the
// old file is then kept); error, when given, says why.
bool ExportCHeader(const StringPackage& package, const std::string& path, std::string* error = nullptr);
bool ExportDsHeader(const StringPackage& package, const std::string& path, std::string* error = nullptr);

// The texts those functions write (empty when the package cannot be exported).
std::string CHeaderText(const StringPackage& package, const std::string& path);
std::string DsHeaderText(const StringPackage& package, const std::string& path);

// Include guard from the chosen file's name: every character that cannot
// appear in an identifier becomes "_".
std::string HeaderGuardName(const std::string& path);
// Initial name for the save dialog: the package path with its file name's
// extension replaced by extension (".h" or ".ds").
std::string HeaderNameFor(const std::string& packagePath, const std::string& extension);
bool IsCIdentifier(const std::string& text);
