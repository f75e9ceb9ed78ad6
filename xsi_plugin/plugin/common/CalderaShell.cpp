/*
 * Default user name and local time for a shell. The name is taken from USERNAME, then USER, and is
 * empty when neither variable is set.
 */
#include "CalderaShell.h"

#include <cstdlib>

const char kCalderaAuthorName[] = "Studio content tools";
const char kCalderaCopyright[] = "Copyright the studio";

std::string CalderaShell::UserName() {
    for (const char* variable : {"USERNAME", "USER"})
        if (const char* name = std::getenv(variable)) return name;
    return "";
}

std::tm CalderaShell::LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm when{};
#if defined(_WIN32)
    localtime_s(&when, &now);
#else
    localtime_r(&now, &when);
#endif
    return when;
}
