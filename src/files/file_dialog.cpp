#include "files/file_dialog.h"

#include <cstring>

#include "platform/owl/owl.h"

bool SetupFileDialog(HWND owner, OPENFILENAME& dialog, char* file, std::size_t file_size,
                     char* title, std::size_t title_size, char* filter, std::size_t filter_size,
                     FileDialogUse use) {
    dialog = OPENFILENAME{};
    if (file != nullptr && file_size > 0) file[0] = '\0';
    if (filter == nullptr || filter_size < kChargeFilterSize) return false;
    // The platform's list of description and pattern pairs, ended by two zero bytes.
    std::memcpy(filter, kChargeFilter, kChargeFilterSize);
    for (std::size_t i = 0; i < kChargeFilterSize; ++i)
        if (filter[i] == '|') filter[i] = '\0';

    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    TApplication* app = GetApplicationObject();
    dialog.hInstance = app != nullptr ? app->hInstance : nullptr;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = static_cast<DWORD>(file_size);
    dialog.lpstrFileTitle = title;
    dialog.nMaxFileTitle = static_cast<DWORD>(title_size);
    // Empty: the dialog starts in the current folder.
    dialog.lpstrInitialDir = "";
    dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    if (use == FileDialogUse::Open) dialog.Flags |= OFN_FILEMUSTEXIST;
    return true;
}
