/*
 * Searches a package's slots by reference or by English text, and checks a typed package ID. Both
 * searches get their first slot from SearchStart and keep their position in the caller's
 * lastFound.
 */
#include "PackageSearch.h"

#include "StringPackage.h"

#include "TextCompare.h"

int SearchStart(bool findNext, int& lastFound) {
    if (!findNext) {
        lastFound = 0;
        return 0;
    }
    int start = lastFound + 1;
    // A match in slot 255 gives 256 here, so the next search begins again at 0; a lastFound of -1
    // also leads to 0.
    return start < 0 || start >= kSlotCount ? 0 : start;
}

int FindReference(const StringPackage& package, const std::string& text, bool partial, bool findNext, int& lastFound) {
    for (int s = SearchStart(findNext, lastFound); s < kSlotCount; ++s) {
        const std::string& reference = package.Entry(s)->Reference();
        if (reference.empty()) continue;
        if (partial ? reference.find(text) != std::string::npos : base::EqualsNoCase(reference, text)) {
            lastFound = s;
            return s;
        }
    }
    // Unlike in FindEnglishText, a miss leaves lastFound alone, so another findNext starts from
    // the same slot.
    return -1;
}

int FindEnglishText(const StringPackage& package, const std::string& text, bool ignoreCase, bool findNext,
                    int& lastFound) {
    const std::string wanted = ignoreCase ? base::ToLower(text) : text;
    for (int s = SearchStart(findNext, lastFound); s < kSlotCount; ++s) {
        const std::string& english = package.Entry(s)->Text(0);
        if (english.empty()) continue;
        if ((ignoreCase ? base::ToLower(english) : english).find(wanted) != std::string::npos) {
            lastFound = s;
            return s;
        }
    }
    lastFound = -1;
    return -1;
}

bool ParsePackageId(const std::string& text, int& id) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        // Checking after each digit keeps value at 2559 or less, so long input cannot overflow it.
        if (value > 255) return false;
    }
    // "-0" is accepted as 0, "-1" is not.
    if (negative && value != 0) return false;
    id = value;
    return true;
}
