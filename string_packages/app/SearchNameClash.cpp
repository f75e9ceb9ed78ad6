// <commdlg.h> names FindText as a macro for FindTextA: code that sees it
// calls FindTextA. That name leads to the package search's FindText.
#include "PackageSearch.h"

int FindTextA(const StringPackage& package, const std::string& text, bool ignoreCase, bool findNext, int& lastFound) {
    return FindText(package, text, ignoreCase, findNext, lastFound);
}
