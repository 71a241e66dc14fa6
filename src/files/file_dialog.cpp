/*
 * Fills the record that the open and save dialogs are run from, over buffers the caller owns and
 * must keep alive while the record is in use, since it holds pointers to them. SetupFileDialog
 * clears the record and the file name, makes sure the translated filter fits, and leaves the rest
 * to FillFileDialog, which checks no sizes itself.
 */
#include "files/file_dialog.h"

#include <cstring>

#include "base/i18n.h"
#include "platform/owl/owl.h"

void FillFileDialog(HWND owner, OPENFILENAME& dialog, char* file, std::size_t file_size,
                    char* title, std::size_t title_size, char* filter, const char* filter_text,
                    std::size_t filter_size) {
    // The platform's list of description and pattern pairs, ended by two zero bytes.
    std::memcpy(filter, filter_text, filter_size);
    // The text's last "|" gives the first of the two closing zeros and its own terminator the
    // second: "A|*.a|" becomes A, 0, *.a, 0, 0. So filter_size has to count the terminator.
    for (std::size_t i = 0; i < filter_size; ++i)
        if (filter[i] == '|') filter[i] = '\0';

    dialog = OPENFILENAME{};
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
}

bool SetupFileDialog(HWND owner, OPENFILENAME& dialog, char* file, std::size_t file_size,
                     char* title, std::size_t title_size, char* filter, std::size_t filter_size,
                     FileDialogUse use) {
    dialog = OPENFILENAME{};
    if (file != nullptr && file_size > 0) file[0] = '\0';
    const char* filter_text = Tr(kChargeFilter);
    const std::size_t filter_text_size = std::strlen(filter_text) + 1;
    if (filter == nullptr || filter_size < filter_text_size) return false;
    FillFileDialog(owner, dialog, file, file_size, title, title_size, filter, filter_text,
                   filter_text_size);
    // Added only after FillFileDialog, which resets the whole record, flags included.
    if (use == FileDialogUse::Open) dialog.Flags |= OFN_FILEMUSTEXIST;
    return true;
}
