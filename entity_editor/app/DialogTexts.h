// Texts typed into the editor's dialogs: refused at once when the entity
// file could not read them back.
#pragma once

#include <afxwin.h>

#include <string>

// The text of a control; a multi-line control's line breaks become single
// spaces (the file keeps one line a text). False, after a message naming the
// field and the reason, when the text cannot be saved.
bool TakeDialogText(CDialog& dialog, int id, const char* what, bool multiLine, std::string& text);
