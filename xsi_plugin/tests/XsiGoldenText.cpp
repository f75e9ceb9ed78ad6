#include "XsiGoldenText.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

std::string LfText(const std::string& text) {
    std::string lf;
    for (char c : text)
        if (c != '\r') lf += c;
    return lf;
}

std::string WithoutUserAndTime(const std::string& text) {
    const std::string lf = LfText(text);
    const size_t info = lf.find("SI_FileInfo {\n");
    if (info == std::string::npos) return lf;
    // The user's name and the time are the template's second and third lines.
    size_t second = lf.find('\n', lf.find('\n', info) + 1) + 1;
    size_t fourth = lf.find('\n', lf.find('\n', second) + 1) + 1;
    return lf.substr(0, second) + lf.substr(fourth);
}

// The dumps compared word by word, numbers within a rounding of the last
// digits the two builds' maths libraries may differ in.
bool SameSceneDump(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string wa, wb;
    while (true) {
        const bool ga = bool(ia >> wa), gb = bool(ib >> wb);
        if (ga != gb) return false;
        if (!ga) return true;
        if (wa == wb) continue;
        char* ea = nullptr;
        char* eb = nullptr;
        const double da = std::strtod(wa.c_str(), &ea), db = std::strtod(wb.c_str(), &eb);
        if (*ea || *eb || ea == wa.c_str() || eb == wb.c_str() || std::fabs(da - db) > 1e-5) return false;
    }
}
