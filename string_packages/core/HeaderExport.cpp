/*
 * Turns a package into the text of a C or DS header and saves it. Each export function builds its
 * text first, which starts by collecting the used slots that have a reference and checking that
 * they can serve as symbols. An empty text means the package cannot be exported, and SaveHeader
 * then reports a reason without touching the file. Both formats give a symbol the same number,
 * made of the package ID followed by the slot.
 */
#include "HeaderExport.h"

#include "Messages.h"
#include "StringPackage.h"

#include "PathName.h"
#include "SaveFile.h"
#include "StringFormat.h"

#include <vector>

namespace {

bool IsIdentChar(char c) {
    // Plain ASCII ranges keep the answer independent of the locale and well defined for negative
    // char values.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Text in CR LF lines; a "*/" inside would end the comment early.
std::string CommentSafe(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Dropping every CR and writing CR LF for each LF gives the same line ends for both kinds
        // of input.
        if (c == '\r') continue;
        if (c == '\n') {
            out += "\r\n";
            continue;
        }
        out += c;
        if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') out += ' ';
    }
    return out;
}

void AddDescription(std::string& out, const StringPackage& package) {
    if (package.Description().empty()) return;
    // This opening slash with its stars and the stars with a slash at the end form one comment
    // around the description.
    out += "/" + std::string(80, '*') + "\r\n\r\n";
    out += CommentSafe(package.Description()) + "\r\n\r\n";
    out += std::string(80, '*') + "/\r\n\r\n\r\n";
}

// Used slots with a reference, or an empty list plus false (and a warning)
// when a symbol would not be an identifier.
bool CollectSymbols(const StringPackage& package, std::vector<int>& slots) {
    const std::string& prefix = package.Reference();
    // No warning here; SaveHeader names the missing reference as the reason.
    if (prefix.empty()) return false;
    std::string bad;
    for (int s = 0; s < kSlotCount; ++s) {
        const StringEntry* e = package.Entry(s);
        if (!e->IsUsed() || e->Reference().empty()) continue;
        // Goes on after a bad reference, so that one warning can list them all. The slot is still
        // added, but the list is emptied below when anything was bad.
        if (!IsCIdentifier(e->Reference())) bad += base::Format("#%d ", s) + "\"" + e->Reference() + "\"\n";
        slots.push_back(s);
    }
    if (!IsCIdentifier(prefix)) bad = "package reference \"" + prefix + "\"\n" + bad;
    if (!bad.empty()) {
        package.Context().messages.WarningBox(
            "These references are not C identifiers, so no header can be written:\n\n" + bad);
        slots.clear();
        return false;
    }
    return true;
}

// A package "MENU" with an entry "START" gives "MENU_START".
std::string Symbol(const StringPackage& package, int slot) {
    return package.Reference() + "_" + package.Entry(slot)->Reference();
}

}  // namespace

bool IsCIdentifier(const std::string& text) {
    if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
    for (char c : text)
        if (!IsIdentChar(c)) return false;
    return true;
}

// "my-text.h" gives "my_text_h"; the folder plays no part.
std::string HeaderGuardName(const std::string& path) {
    std::string name = path.substr(base::FileNameStart(path));
    for (char& c : name)
        if (!IsIdentChar(c)) c = '_';
    return name;
}

std::string HeaderNameFor(const std::string& packagePath, const std::string& extension) {
    size_t nameStart = base::FileNameStart(packagePath);
    size_t dot = packagePath.rfind('.');
    // A dot before the file name belongs to a folder: "C:\v1.2\pack" gets the extension appended,
    // whereas in "C:\v1.2\pack.sp" the ".sp" is replaced.
    if (dot == std::string::npos || dot < nameStart) return packagePath + extension;
    return packagePath.substr(0, dot) + extension;
}

std::string CHeaderText(const StringPackage& package, const std::string& path) {
    std::vector<int> slots;
    if (!CollectSymbols(package, slots)) return {};
    std::string guard = HeaderGuardName(path);
    std::string out = "#ifndef __" + guard + "\r\n#define __" + guard + "\r\n\r\n\r\n";
    AddDescription(out, package);
    out += "#define PACKAGE_" + package.Reference() + base::Format("\t\t0x%02x\r\n\r\n", package.ID());
    out += "enum\r\n{\r\n";
    for (size_t i = 0; i < slots.size(); ++i) {
        // The separator goes in front of every entry but the first, so no comma follows the last
        // one.
        if (i) out += ",\r\n";
        out += '\t';
        out += Symbol(package, slots[i]);
        // Package 0x12 and slot 5 give 0x1205: two hex digits each, with the ID in front.
        out += base::Format(" = 0x%02x%02x", package.ID(), slots[i]);
    }
    if (!slots.empty()) out += "\r\n";
    out += "};\r\n\r\n\r\n#endif // __" + guard + "\r\n";
    return out;
}

// Uses one #define per symbol where the C header has an enum. The guard name appears only in
// comments here, so nothing stops a second inclusion.
std::string DsHeaderText(const StringPackage& package, const std::string& path) {
    std::vector<int> slots;
    if (!CollectSymbols(package, slots)) return {};
    std::string guard = HeaderGuardName(path);
    std::string out = "// __" + guard + "\r\n//\r\n\r\n\r\n";
    AddDescription(out, package);
    out += "#define PACKAGE_" + package.Reference() + base::Format("\t\t0x%02x\r\n\r\n", package.ID());
    for (int s : slots) out += "#define " + Symbol(package, s) + base::Format("\t\t\t0x%02x%02x\r\n", package.ID(), s);
    out += "\r\n\r\n// __" + guard + "\r\n";
    return out;
}

namespace {

bool SaveHeader(const StringPackage& package, const std::string& path, const std::string& text, std::string* error) {
    std::string why;
    // CollectSymbols fails for two reasons only, so an empty text from a package that has a
    // reference must mean a bad identifier.
    if (text.empty())
        why = package.Reference().empty() ? "the package has no reference" : "a reference is not a C identifier";
    else if (base::SaveBytes(path, text, &why))
        return true;
    // Written only on failure; the caller's string is left as it was after a successful save.
    if (error) *error = why;
    return false;
}

}  // namespace

bool ExportCHeader(const StringPackage& package, const std::string& path, std::string* error) {
    return SaveHeader(package, path, CHeaderText(package, path), error);
}

bool ExportDsHeader(const StringPackage& package, const std::string& path, std::string* error) {
    return SaveHeader(package, path, DsHeaderText(package, path), error);
}
