// What the library's own sources share.
#pragma once

#include "afxwin.h"

// The next window created on this thread is attached to wnd and subclassed
// before its first message.
void AfxHookWindowCreate(CWnd* wnd);
// Ends it; true when the window was created.
bool AfxUnhookWindowCreate();
// The text of a library string by its MFC name, as the class library words it.
CString AfxLibraryString(UINT id);
// A string resource of the program, or fallback when it has none.
CString AfxLoadString(UINT id, const char* fallback = "");
// The shell's DDE conversation with the main frame; handled says whether it was one.
LRESULT AfxHandleDdeMessage(CWnd* frame, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
// The text before (0) or after (1) the '\n' of a command's prompt string.
CString AfxCommandPrompt(UINT id, int part);
// Shows the preview of a view's printing on the printer's device context.
void AfxShowPrintPreview(CView* view, HDC printerDC);

// The class library's own messages.
constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF110;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF111;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF112;
