#include "afxdisp.h"

#include <objbase.h>

BOOL AfxOleInit() {
    // Once per thread, when the program first needs it (never from a DLL's loader).
    thread_local HRESULT result = ::OleInitialize(nullptr);
    return SUCCEEDED(result) || result == S_FALSE;
}

void AfxEnableControlContainer() {}
