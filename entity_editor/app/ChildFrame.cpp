/*
 * Defines the run-time class data MFC needs to create this frame dynamically.
 */
#include "ChildFrame.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
