// Printing and the enlarged view: services of the desktop, passed to the host.

#include "platform/user/host.h"
#include "platform/user/user.h"

BOOL PrintPicture(HWND, const VectorPicture& picture, const char* caption) {
    return CurrentHost().print_picture(picture, caption != nullptr ? caption : "") ? TRUE : FALSE;
}

int GetClientZoom(HWND) { return CurrentHost().zoom(); }

void SetClientZoom(HWND, int factor) { CurrentHost().set_zoom(factor); }
