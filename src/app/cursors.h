#pragma once
// The pointer shapes of the tools, loaded once by the main window and kept for the whole run
// (the platform frees them with the program).

#include "platform/user/user.h"

extern HCURSOR Q_Cursor;     // placing charges
extern HCURSOR V_Cursor;     // equipotential lines
extern HCURSOR E_Cursor;     // field lines
extern HCURSOR L_Cursor;     // test charge
extern HCURSOR Hand_Cursor;  // moving a charge
extern HCURSOR Dig_Cursor;   // the probe while the right button is held
extern HCURSOR Arr_Cursor;   // the system arrow, over the panel

// The pointer a long command replaced with the hourglass, while the command runs; null otherwise.
extern HCURSOR hcursorOld;
