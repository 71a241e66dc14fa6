#pragma once
// The message record the window objects' handlers receive.

#include "platform/user/user.h"

// The message record every handler receives: the message's two parameters, the 32-bit one
// readable as its low and high words. Mouse coordinates are signed 16-bit words.
struct TMessage {
    HWND Receiver = nullptr;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
    WORD LP_Lo() const { return LOWORD(static_cast<DWORD>(LParam)); }
    WORD LP_Hi() const { return HIWORD(static_cast<DWORD>(LParam)); }
};
using RTMessage = TMessage&;
