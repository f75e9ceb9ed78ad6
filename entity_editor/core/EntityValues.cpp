/*
 * Turns value texts of an entity file into numbers, reporting bad input by return value or by
 * clamping. One parser is strict and takes three numbers or nothing, the other reads a leading
 * integer and ignores the rest.
 */
#include "EntityValues.h"

#include <charconv>
#include <climits>

namespace {
bool ParseOneNumber(const char* begin, const char* end, float& value) {
    const char* p = begin;
    if (p < end && *p == '-') ++p;
    // from_chars would also accept "inf" and "nan", so a digit or dot must follow the optional
    // minus.
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.')) return false;
    double d = 0.0;
    auto r = std::from_chars(begin, end, d, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != end) return false;
    value = static_cast<float>(d);
    return true;
}
}  // namespace

bool ParseNumberTriple(const std::string& text, float& x, float& y, float& z) {
    float values[3];
    int count = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        if (p == end) break;
        const char* word = p;
        while (p < end && *p != ' ' && *p != '\t') ++p;
        if (count == 3 || !ParseOneNumber(word, p, values[count])) return false;
        ++count;
    }
    if (count != 3) return false;
    // The outputs are written only on success, so a refused text leaves them as they were.
    x = values[0];
    y = values[1];
    z = values[2];
    return true;
}

int LeadingInteger(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Growth stops at ten digits or more, beyond int but far from overflowing long long, so
        // the clamps below still work.
        if (value < 10000000000LL) value = value * 10 + (*p - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
