// Merge and re-export of returned translations: copies the translations of
// a folder of returned exports into the matching packages, writes fresh
// exports of what still needs translating and saves the packages.
#pragma once

#include "PackageContext.h"

#include <string>
#include <vector>

// The answer to "English strings differ!": asked once, or every time. The
// program keeps one for its whole run.
struct EnglishDiffersDecision {
    enum class Mode { NotAsked, ApplyToAll, AskEveryTime };
    Mode mode = Mode::NotAsked;
    bool keep = false;
};

struct MergeResults {
    bool ran = false;  // false when the run ended before any file was changed
    int errors = 0;
    int filesCopied = 0;
    int filesDeleted = 0;
    int linesTranslated = 0;
    int linesNotTranslated = 0;
    int linesModified = 0;
    int linesAdded = 0;
    // Local package files the run saved (folder of the local pattern + name).
    std::vector<std::string> savedPackages;
};

// The base name the merge pairs files by: the lower-cased name up to its first '.'.
std::string MergeKey(const std::string& fileName);

// Merges foreignPattern ("dir\*.spe") into localPattern ("dir\*.sp") in a
// processing log. fallbackSlot (0: none) is offered when the language of the
// exports cannot be told. The packages' CONFIG lines are not followed: the
// run keeps the configuration (and SourceSafe settings) it started with.
MergeResults MergeTranslations(const std::string& foreignPattern, const std::string& localPattern, int fallbackSlot,
                               const PackageContext& context, EnglishDiffersDecision& decision);

// After a merge: the open package (path, "" when none) is checked out again
// unless the current user has it; another user's check-out is shown instead.
void CheckOutAgainAfterMerge(const std::string& path, const PackageContext& context);
