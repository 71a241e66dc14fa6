// The clipboard: one per process, handing its picture to the host, which puts it on the
// desktop's clipboard for the other programs.

#include "platform/user/host.h"
#include "platform/user/user.h"

namespace {

struct Clipboard {
    bool open = false;
    HBITMAP held = nullptr;  // the picture last put on it, owned by the clipboard
};

Clipboard g_clipboard;

void ReleaseHeld() {
    if (g_clipboard.held != nullptr) DeleteObject(g_clipboard.held);
    g_clipboard.held = nullptr;
}

}  // namespace

BOOL OpenClipboard(HWND) {
    // The opener is not kept: only this program's windows use this side of the clipboard,
    // and the host is the desktop's owner of what is put on it.
    if (g_clipboard.open) return FALSE;
    g_clipboard.open = true;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!g_clipboard.open) return FALSE;
    ReleaseHeld();
    return TRUE;
}

HGDIOBJ SetClipboardData(UINT format, HGDIOBJ data) {
    if (!g_clipboard.open || format != CF_BITMAP || data == nullptr ||
        data->kind != GdiKind::Bitmap || data->stock || data->selected_in > 0)
        return nullptr;
    auto* picture = static_cast<HBITMAP>(data);
    if (picture->width <= 0 || picture->height <= 0 ||
        picture->bits.size() != static_cast<std::size_t>(picture->width) * picture->height)
        return nullptr;
    if (!CurrentHost().set_clipboard_image(*picture)) return nullptr;
    if (picture != g_clipboard.held) ReleaseHeld();
    g_clipboard.held = picture;
    return data;
}

BOOL CloseClipboard() {
    if (!g_clipboard.open) return FALSE;
    g_clipboard.open = false;
    return TRUE;
}
