#pragma once
// What a host needs to show the program's cursors, icons and menus: the resources behind the
// handles the window layer gives out.

#include "platform/user/user.h"

// The cursor's picture; null for a system cursor.
const CursorResource* CursorPicture(HCURSOR cursor);
// IDC_ARROW or IDC_WAIT for a system cursor; 0 for one of the program's own.
int SystemCursorId(HCURSOR cursor);
// The icon's picture; null for a system icon.
const IconResource* IconPicture(HICON icon);
// IDI_APPLICATION for the system icon; 0 for one of the program's own.
int SystemIconId(HICON icon);
// The menu's items; null for a handle that is not a menu.
const MenuResource* MenuTemplate(HMENU menu);
