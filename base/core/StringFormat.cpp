/*
 * Formats into a 256-byte stack buffer first and formats a second time, into the string itself,
 * only when the result is longer.
 */
#include "StringFormat.h"

#include <cstdio>

namespace base {

std::string FormatV(const char* fmt, va_list args) {
    char small[256];
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, fmt, args);
    std::string s;
    // n excludes the NUL: 255 characters still fit, 256 do not. A negative n (a format error) or 0
    // leaves s empty.
    if (n > 0 && static_cast<size_t>(n) < sizeof small) {
        s.assign(small, static_cast<size_t>(n));
    } else if (n > 0) {
        // One extra byte for the NUL that vsnprintf writes, trimmed again below.
        s.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(s.data(), s.size(), fmt, again);
        s.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return s;
}

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = FormatV(fmt, args);
    va_end(args);
    return s;
}

}  // namespace base
