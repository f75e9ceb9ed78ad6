// Batch tools over the package folder: translation check and package ID scan.
#pragma once

#include "PackageContext.h"

#include <string>

// "%" and the character after it (two after an "h" or "H") for every "%".
std::string FormatSignature(const std::string& text);

// Checks every package matching pattern (folder + "*.sp") in a processing log.
void CheckTranslations(const std::string& pattern, const PackageContext& context);

// Lists the package IDs in use under folder in a processing log; returns the
// lowest unused ID from 1 to 255, or -1 when all are used or there is no folder.
int ScanPackageIds(const std::string& folder, const PackageContext& context);
