// OLE start-up of the MFC subset.
#pragma once

#include "afxwin.h"

// OLE for this thread; true when it is ready.
BOOL AfxOleInit();
// Controls in dialogs: nothing needed beyond OLE.
void AfxEnableControlContainer();
