#include "XsiGoldenText.h"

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
