// String ids of the plug-in frame test's own string table.
#pragma once

#define IDS_FIRST_TEXT 1
#define IDS_SECOND_TEXT 2
#define IDS_LONG_TEXT 3
// No string of the table has this id.
#define IDS_MISSING 99
