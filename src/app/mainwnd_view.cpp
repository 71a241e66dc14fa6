// What the host adds around the canvas for a class: printing the picture, and showing the
// whole client area enlarged for a projector. Neither changes anything of the window's state.

#include <ctime>
#include <filesystem>
#include <string>

#include "app/mainwnd.h"

namespace {

// The day as a worksheet dates it, 2026-12-25.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[16] = "";
    if (localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

}  // namespace

std::string TMainWnd::PrintCaption() const {
    const std::string day = Today();
    if (LastFileName().empty()) return day;
    return std::filesystem::path(LastFileName()).filename().string() + ", " + day;
}

void TMainWnd::CMPrintPicture(RTMessage) {
    VectorPicture picture;
    if (!GdiRecordedPicture(MemDC, &picture)) return;
    PrintPicture(HWindow, picture, PrintCaption().c_str());
}

void TMainWnd::CMZoom(RTMessage msg) {
    SetClientZoom(HWindow, static_cast<int>(msg.WParam) - CM_ZOOM_FIRST + 1);
}

void TMainWnd::CMZoomIn(RTMessage) { SetClientZoom(HWindow, GetClientZoom(HWindow) + 1); }

void TMainWnd::CMZoomOut(RTMessage) { SetClientZoom(HWindow, GetClientZoom(HWindow) - 1); }
