/*
 * Holds the shared pointer handles, all null until other code assigns them.
 */
#include "app/cursors.h"

HCURSOR Q_Cursor = nullptr;
HCURSOR V_Cursor = nullptr;
HCURSOR E_Cursor = nullptr;
HCURSOR L_Cursor = nullptr;
HCURSOR Hand_Cursor = nullptr;
HCURSOR Dig_Cursor = nullptr;
HCURSOR Arr_Cursor = nullptr;
HCURSOR hcursorOld = nullptr;
