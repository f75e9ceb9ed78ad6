// The frame of one document window.
#pragma once

#include <afxwin.h>

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
};
