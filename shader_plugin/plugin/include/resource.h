// Resource ids of Tolva.dll.
#pragma once

#define IDR_PREVIEW_MENU 135
#define ID_VIEW_CUBE 32771
#define ID_VIEW_2D 32772
#define ID_BACKGROUND_COLOUR 32781

#define IDD_ABOUT 1000
#define IDB_ABOUT 1012
// The static control in the About box that the GUI tests look up.
#define IDC_HYPERLINK 1006
