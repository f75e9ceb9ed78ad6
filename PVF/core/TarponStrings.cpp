/*
 * Turns the entries of TarponStrings.def into switch cases; unknown ids give null.
 */
#include "TarponShell.h"

const char* TarponStringText(int id) {
    switch (id) {
#define TARPON_STRING(number, text) \
    case number:                    \
        return text;
#include "TarponStrings.def"
#undef TARPON_STRING
    default: return nullptr;
    }
}
