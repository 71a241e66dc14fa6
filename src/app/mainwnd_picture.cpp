// The canvas as a picture for a worksheet or a slide: saved as a PNG or SVG file, or copied to
// the clipboard. Both take the whole 800 x 800 canvas, whatever part of it the view shows, and
// change nothing of the window's state.

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "base/i18n.h"
#include "base/safe_write.h"
#include "files/file_dialog.h"
#include "png/png_file.h"
#include "vector/svg_file.h"

namespace {

// Pairs of description and pattern, "|" standing for the zero bytes between them.
constexpr const char* kPictureFilter =
    TrNoop("Rysunki PNG(*.png)|*.png|Rysunki SVG(*.svg)|*.svg|Wszystkie zbiory(*.*)|*.*|");
constexpr DWORD kSvgFilter = 2;

// TRANSLATORS: the name the picture's save dialog proposes, "field.png".
constexpr const char* kProposedName = TrNoop("pole.png");

// SVG for a name ending in .svg, or for a name of no known type saved with the SVG type chosen.
bool SavesAsSvg(const std::string& path, DWORD filter_index) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".svg") return true;
    if (extension == ".png") return false;
    return filter_index == kSvgFilter;
}

}  // namespace

void TMainWnd::CMSavePicture(RTMessage) {
    // Room for any path the desktop may give; a path that does not fit would be refused whole.
    char file_name[4096];
    char file_title[256];
    const char* filter_text = Tr(kPictureFilter);
    std::vector<char> filter(std::strlen(filter_text) + 1);
    std::snprintf(file_name, sizeof file_name, "%s", Tr(kProposedName));
    file_title[0] = '\0';

    OPENFILENAME dialog;
    FillFileDialog(HWindow, dialog, file_name, sizeof file_name, file_title, sizeof file_title,
                   filter.data(), filter_text, filter.size());
    // A picture replaces an earlier one only when the user says so; "pole" becomes
    // "pole.png".
    dialog.Flags |= OFN_OVERWRITEPROMPT;
    dialog.lpstrDefExt = "png";
    if (!GetSaveFileName(&dialog)) return;

    // The file is written beside the target and renamed over it once complete, so a failure
    // leaves an earlier file of that name as it was.
    const std::string path = file_name;
    bool saved;
    if (SavesAsSvg(path, dialog.nFilterIndex)) {
        VectorPicture picture;
        poltrax::Result<std::string> bytes = poltrax::Failure{"record the canvas", "no record"};
        if (GdiRecordedPicture(MemDC, &picture)) bytes = EncodeSvg(picture);
        saved = bytes && poltrax::WriteFileSafely(path, *bytes);
    } else {
        saved = static_cast<bool>(WritePng(*MemBitmap, path));
    }
    if (!saved) {
        const std::string text = Fill(Tr("Nie można zapisać rysunku w pliku\n%1"), path);
        MessageBox(HWindow, text.c_str(), "Poltrax", MB_OK | MB_ICONEXCLAMATION);
    }
}

void TMainWnd::CMCopyPicture(RTMessage) {
    // The clipboard takes a bitmap of its own: the canvas goes on being drawn into.
    HBITMAP picture = CreateCompatibleBitmap(MemDC, CANVAS_SIDE, CANVAS_SIDE);
    HDC copy = CreateCompatibleDC(MemDC);
    HBITMAP previous = SelectObject(copy, picture);
    BitBlt(copy, 0, 0, CANVAS_SIDE, CANVAS_SIDE, MemDC, 0, 0, SRCCOPY);
    SelectObject(copy, previous);
    DeleteDC(copy);

    bool copied = false;
    if (OpenClipboard(HWindow)) {
        EmptyClipboard();
        copied = SetClipboardData(CF_BITMAP, picture) != nullptr;
        CloseClipboard();
    }
    if (!copied) {
        DeleteObject(picture);
        MessageBox(HWindow, Tr("Nie można skopiować rysunku do schowka"), "Poltrax",
                   MB_OK | MB_ICONEXCLAMATION);
    }
}
