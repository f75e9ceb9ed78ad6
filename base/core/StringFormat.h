// printf-style formatting into a std::string. Numbers use the "C" locale;
// never pass outside text as the format.
#pragma once

#include <cstdarg>
#include <string>

namespace base {

std::string Format(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::string FormatV(const char* fmt, va_list args);

}  // namespace base
