// Message boxes, the file dialogs, system colours and metrics: all answered by the host.

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/user/host.h"
#include "platform/user/window_object.h"

namespace {

// Copies text into a caller's buffer of the given size, always ending it with a zero byte.
void CopyTruncated(char* buffer, DWORD size, const std::string& text) {
    if (!buffer || size == 0) return;
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

BOOL RunFileDialog(OPENFILENAME* dialog, bool save) {
    if (!dialog) return FALSE;
    FileDialogRequest request;
    request.save = save;
    // The filter is pairs of zero-ended texts, the list ended by an empty text.
    if (const char* p = dialog->lpstrFilter) {
        while (*p) {
            std::string description = p;
            p += description.size() + 1;
            if (!*p) break;  // a description without its pattern ends the list
            std::string pattern = p;
            p += pattern.size() + 1;
            request.filters.emplace_back(std::move(description), std::move(pattern));
        }
    }
    request.filter_index = dialog->nFilterIndex >= 1 ? static_cast<int>(dialog->nFilterIndex) : 1;
    if (request.filter_index > static_cast<int>(request.filters.size())) request.filter_index = 1;
    request.initial_dir = dialog->lpstrInitialDir ? dialog->lpstrInitialDir : "";
    request.file_must_exist = (dialog->Flags & OFN_FILEMUSTEXIST) != 0;
    request.path_must_exist = (dialog->Flags & OFN_PATHMUSTEXIST) != 0;
    request.confirm_overwrite = save && (dialog->Flags & OFN_OVERWRITEPROMPT) != 0;
    // The file-name buffer comes in with the name to propose, when it holds one.
    if (dialog->lpstrFile && dialog->nMaxFile > 0)
        request.proposed_name.assign(dialog->lpstrFile,
                                     strnlen(dialog->lpstrFile, dialog->nMaxFile));
    if (dialog->lpstrDefExt) request.default_extension = dialog->lpstrDefExt;

    if (!CurrentHost().file_dialog(request)) return FALSE;
    const std::string& path = request.chosen_path;
    if (path.empty()) return FALSE;
    // A path that does not fit is refused whole: a cut name would open or replace another file.
    if (!dialog->lpstrFile || path.size() + 1 > dialog->nMaxFile) {
        if (dialog->lpstrFile && dialog->nMaxFile > 0) dialog->lpstrFile[0] = '\0';
        return FALSE;
    }
    std::memcpy(dialog->lpstrFile, path.c_str(), path.size() + 1);
    std::size_t slash = path.find_last_of('/');
    CopyTruncated(dialog->lpstrFileTitle, dialog->nMaxFileTitle,
                  slash == std::string::npos ? path : path.substr(slash + 1));
    dialog->nFilterIndex = static_cast<DWORD>(request.filter_index);
    return TRUE;
}

}  // namespace

int MessageBox(HWND, const char* text, const char* caption, UINT style) {
    return CurrentHost().message_box(text ? text : "", caption ? caption : "", style);
}

BOOL GetOpenFileName(OPENFILENAME* dialog) { return RunFileDialog(dialog, false); }
BOOL GetSaveFileName(OPENFILENAME* dialog) { return RunFileDialog(dialog, true); }

COLORREF GetSysColor(int index) {
    switch (index) {
        case COLOR_WINDOW: return RGB(255, 255, 255);
        case COLOR_BTNFACE: return RGB(192, 192, 192);
        default: return RGB(192, 192, 192);
    }
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: return 1280;
        case SM_CYSCREEN: return 1024;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CXHTHUMB: return CurrentHost().scroll_bar_thickness();
        default: return 0;
    }
}
