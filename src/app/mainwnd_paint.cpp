// The canvas grid, painting the window from stored state, resizing and scrolling the view.

#include <algorithm>

#include "app/arrow.h"
#include "app/mainwnd.h"
#include "base/numbers.h"
#include "image/gif_table.h"
#include "image/gifimage.h"
#include "panel/frames.h"

namespace {

// Where the view lies beyond the canvas (a view wider or taller than 800 pixels).
constexpr COLORREF kOutsideCanvas = RGB(64, 64, 64);

void FillBlock(HDC hdc, int left, int top, int right, int bottom, COLORREF color) {
    if (left >= right || top >= bottom) return;
    // Pen and brush of one colour cover exactly left..right-1 and top..bottom-1.
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HBRUSH brush = CreateSolidBrush(color);
    HPEN old_pen = SelectObject(hdc, pen);
    HBRUSH old_brush = SelectObject(hdc, brush);
    Rectangle(hdc, left, top, right, bottom);
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// The lowest offset a view of this size (ViewW or ViewH) may keep.
std::int16_t LowestOffset(std::int16_t view) {
    return poltrax::low16(std::min(0, CANVAS_SIDE - view));
}

}  // namespace

void TMainWnd::MakeGrid(HDC hdc, std::int16_t clear) {
    // On the canvas context the defaults give a white square with a black edge.
    if (clear) Rectangle(hdc, 0, 0, CANVAS_SIDE, CANVAS_SIDE);
    // A cleared canvas no longer shows a map, nor its scale.
    if (clear && hdc == MemDC) ForgetMapScale();
    for (int gx = 0; gx < CANVAS_SIDE; gx += 50) {
        for (int t = 0; t < CANVAS_SIDE; t += 5) {
            SetPixel(hdc, gx, t, RGB(192, 192, 192));
            SetPixel(hdc, t, gx, RGB(192, 192, 192));
        }
    }
    for (int i = 0; i < CANVAS_SIDE; ++i) {
        SetPixel(hdc, i, CANVAS_SIDE / 2, RGB(128, 128, 128));
        SetPixel(hdc, CANVAS_SIDE / 2, i, RGB(128, 128, 128));
    }
}

void TMainWnd::Paint(HDC hdc, PAINTSTRUCT&) {
    RECT client;
    GetClientRect(HWindow, &client);

    HBRUSH panel = CreateSolidBrush(RGB(192, 192, 192));
    HBRUSH old_brush = SelectObject(hdc, panel);
    Rectangle(hdc, 0, 0, PANEL_WIDTH, client.bottom);
    SelectObject(hdc, old_brush);
    DeleteObject(panel);
    DrawFrameOut(hdc, 1, 1, 98, client.bottom - 2);

    // The copy takes pixels only from inside the canvas; the rest of the view gets a plain
    // colour first, so nothing stale shows there.
    const int view_left = PANEL_WIDTH, view_right = PANEL_WIDTH + ViewW;
    const int view_bottom = ViewH;
    const int canvas_left = PANEL_WIDTH - ScrollX, canvas_right = canvas_left + CANVAS_SIDE;
    const int canvas_top = -ScrollY, canvas_bottom = canvas_top + CANVAS_SIDE;
    if (ViewW > 0 && ViewH > 0) {
        const int mid_top = std::clamp(canvas_top, 0, view_bottom);
        const int mid_bottom = std::clamp(canvas_bottom, mid_top, view_bottom);
        FillBlock(hdc, view_left, 0, view_right, mid_top, kOutsideCanvas);
        FillBlock(hdc, view_left, mid_bottom, view_right, view_bottom, kOutsideCanvas);
        FillBlock(hdc, view_left, mid_top, std::min(canvas_left, view_right), mid_bottom,
                  kOutsideCanvas);
        FillBlock(hdc, std::max(canvas_right, view_left), mid_top, view_right, mid_bottom,
                  kOutsideCanvas);
    }
    BitBlt(hdc, PANEL_WIDTH, 0, ViewW, ViewH, MemDC, ScrollX, ScrollY, SRCCOPY);
    // A test-charge arrow still recorded as shown is put back over the fresh copy, so the
    // screen and the record agree and the next move takes it away cleanly.
    if (OldX != 0 || OldY != 0) XorArrowFigure(HWindow, hdc);

    for (auto& readout : Disp) readout.draw(hdc);
    if (Gif[ToolPicture] != nullptr) Gif[ToolPicture]->show(hdc, 0, 0, 10, 340, 80, 80, SRCCOPY);
    // Whatever changed the canvas (a charge placed or taken away, a file loaded) may have
    // changed the field under the pointer: the status line, beside the surface, follows.
    ShowStatus();
}

void TMainWnd::WMSize(RTMessage msg) {
    TWindow::WMSize(msg);
    RECT client;
    GetClientRect(HWindow, &client);
    const int w = client.right, h = client.bottom;
    const int t = GetSystemMetrics(SM_CXHTHUMB);
    MoveWindow(VScroll->HWindow, w - t, 0, t, h - t, TRUE);
    MoveWindow(HScroll->HWindow, PANEL_WIDTH, h - t, w - PANEL_WIDTH, t, TRUE);
    ViewW = poltrax::low16(w - t - PANEL_WIDTH);
    ViewH = poltrax::low16(h - t);
    HScroll->SetRange(0, CANVAS_SIDE - ViewW);
    VScroll->SetRange(0, CANVAS_SIDE - ViewH);
    // Only ever lowered: a view wider than the canvas makes the offset negative.
    if (ScrollX > CANVAS_SIDE - ViewW) ScrollX = poltrax::low16(CANVAS_SIDE - ViewW);
    if (ScrollY > CANVAS_SIDE - ViewH) ScrollY = poltrax::low16(CANVAS_SIDE - ViewH);
    // An offset left by a larger view is raised to the lowest one this view can use: 0 once the
    // view fits in the canvas (where its bar starts), else the offset that puts the canvas whole
    // against the right or bottom edge. Lower than that, part of the canvas could not be reached.
    ScrollX = std::max(ScrollX, LowestOffset(ViewW));
    ScrollY = std::max(ScrollY, LowestOffset(ViewH));
    HScroll->SetPosition(ScrollX);
    VScroll->SetPosition(ScrollY);
    // The repaint that follows the resize wipes the test-charge arrow off the screen.
    OldX = 0;
    OldY = 0;
    ShowReferenceMark();
}

void TMainWnd::InvalidateView() {
    RECT view;
    GetClientRect(HWindow, &view);
    view.left = PANEL_WIDTH;
    InvalidateRect(HWindow, &view, FALSE);
}

void TMainWnd::HandleScrollX(RTMessage) {
    ScrollX = poltrax::low16(HScroll->GetPosition());
    InvalidateView();
    OldX = 0;
    OldY = 0;
    ShowReferenceMark();
}

void TMainWnd::HandleScrollY(RTMessage) {
    ScrollY = poltrax::low16(VScroll->GetPosition());
    InvalidateView();
    OldX = 0;
    OldY = 0;
    ShowReferenceMark();
}
