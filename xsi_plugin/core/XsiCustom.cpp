/*
 * Gives text values their length and creates value objects by type id, each new one handed to the
 * caller as a raw pointer.
 */
#include "XsiCustom.h"

#include <climits>
#include <cstring>

int CTextPSetVariant::GetSize() const {
    const char* t = m_Value.Get();
    if (!t) return 0;
    // The length leaves out the terminator and is capped to fit an int.
    size_t n = std::strlen(t);
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

void CPSetVariant::Read(CTokenizer*, CXsiScene*) {}

CPSetVariant* CreatePSetVariant(int type) {
    switch (type) {
    case PSET_TEXT: return new CTextPSetVariant;
    case PSET_BOOLEAN: return new CBooleanPSetVariant;
    case PSET_INTEGER: return new CIntegerPSetVariant;
    case PSET_SMALL_INTEGER: return new CSmallIntegerPSetVariant;
    case PSET_FLOAT: return new CFloatPSetVariant;
    default: return nullptr;
    }
}
