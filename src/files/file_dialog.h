#pragma once
// The set-up of the open and save dialogs of the charge files: no proposed name, the filters
// "Ładunki(*.ped)" and "Wszystkie zbiory(*.*)" with the first chosen, the current folder to
// start in, the read-only box hidden, and the folder required to exist; the open dialog also
// requires the file to exist, while the save dialog takes the name of a new file.

#include <cstddef>

#include "base/i18n.h"
#include "platform/user/user.h"

enum class FileDialogUse { Open, Save };

// Fills the dialog record anew for one use, over the caller's buffers: the file name (made
// empty; the dialog puts the chosen path there), the file title (filled by the dialog) and the
// filter, which must hold the translated filter text with its zero byte. False, with the
// record cleared, when the filter buffer is too small.
bool SetupFileDialog(HWND owner, OPENFILENAME& dialog, char* file, std::size_t file_size,
                     char* title, std::size_t title_size, char* filter, std::size_t filter_size,
                     FileDialogUse use);

// What every file dialog of the program shares, filled into a cleared record: the owner and the
// application's instance, the filter text filter_text (pairs of description and pattern, each
// "|" written into filter as a zero byte; filter must hold sizeof filter_text bytes) with its
// first pair chosen, the caller's file name and title buffers, the current folder to start in,
// the read-only box hidden and the folder required to exist.
void FillFileDialog(HWND owner, OPENFILENAME& dialog, char* file, std::size_t file_size,
                    char* title, std::size_t title_size, char* filter, const char* filter_text,
                    std::size_t filter_size);

// The filter text as the set-up writes it, each "|" made a zero byte, with its own zero; shown
// in the user's language.
inline constexpr const char* kChargeFilter =
    TrNoop("Ładunki(*.ped)|*.ped|Wszystkie zbiory(*.*)|*.*|");
