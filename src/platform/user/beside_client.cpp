// The status line, the mark over the surface and the form dialog: passed to the host, which
// shows them with its own means beside the client surface.

#include "platform/user/beside_client.h"

#include "platform/user/host.h"

void SetStatusLine(HWND window, const StatusLine& line) {
    if (IsWindow(window)) CurrentHost().set_status_line(line);
}

void SetClientMark(HWND window, const ClientMark& mark) {
    if (IsWindow(window)) CurrentHost().set_client_mark(mark);
}

BOOL FormDialog(HWND owner, FormDialogRequest& request) {
    (void)owner;
    return CurrentHost().form_dialog(request) ? TRUE : FALSE;
}
