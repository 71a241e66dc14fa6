#pragma once
// The program's own resources, compiled in: the menu "MainMenu", the cursors 100 to 105 and
// the icon "ProgramIcon". ProgramInstance is the instance handle through which LoadMenu,
// LoadCursor and LoadIcon find them.

#include "platform/user/user.h"

HINSTANCE ProgramInstance();

// The resources one by one, for whoever needs a picture without loading it. The menu holds
// lists, so it is made on first use rather than at start-up.
const MenuResource& MainMenuResource();
extern const CursorResource QCursorResource;     // 100
extern const CursorResource VCursorResource;     // 101
extern const CursorResource ECursorResource;     // 102
extern const CursorResource LCursorResource;     // 103
extern const CursorResource DigCursorResource;   // 104
extern const CursorResource HandCursorResource;  // 105
extern const IconResource ProgramIconResource;
