// Control and command ids of radiant.exe, for its GUI tests.
#pragma once

#define IDC_TEXTURES 1001
#define IDC_CONSOLE 1002
#define IDC_GLVIEW 1003
#define ID_FILE_EXIT 2001
// Shows the GL panes' pictures through GDI too, for screenshots of a virtual display.
#define ID_MIRROR_PANES 2002
// Plug-in commands get ids from here up, in menu order.
#define ID_PLUGIN_FIRST 3000
// Sent to the main window: answers how many times plug-ins' panes were swapped.
#define RADIANT_SWAP_COUNT (WM_APP + 2)
// Sent to the main window: answers the process's CPU time so far, in milliseconds.
#define RADIANT_CPU_TIME (WM_APP + 3)
