// What the robot and its helper inside the program under test agree on.
#pragma once

#include <windows.h>

namespace robot {

constexpr const char* kAgentClass = "RobotAgent";
constexpr const char* kAgentTitlePrefix = "RobotAgent ";
constexpr const char* kAgentMappingPrefix = "RobotAgentReply";
constexpr const char* kAgentDll = "robot_agent.dll";
constexpr DWORD kAgentReplySize = 65536;
// Asks a popup menu window for its menu (MN_GETHMENU).
constexpr UINT kMenuGetHmenu = 0x01E1;

// Requests (COPYDATASTRUCT::dwData); the data is "hwnd-in-hex\tstep\tstep...".
// The items of a popup of the window's menu bar (no steps: the bar itself).
constexpr ULONG_PTR kAgentMenuItems = 1;
// The items of an open popup menu window (#32768).
constexpr ULONG_PTR kAgentPopupItems = 2;
// Drops the files named by the steps onto the window, as the shell does.
constexpr ULONG_PTR kAgentDropFiles = 3;

}  // namespace robot
