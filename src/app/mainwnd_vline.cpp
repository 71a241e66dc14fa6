// The equipotential line through a clicked pixel, plotted into the canvas.

#include "app/mainwnd.h"
#include "field/equipotential.h"

void TMainWnd::DrawVLine(int x, int y) {
    HDC canvas = MemDC;
    WalkEquipotential([this](int px, int py) { return GetGlobalV(px, py); },
                      x + ScrollX - PANEL_WIDTH, y + ScrollY,
                      [canvas](int px, int py) { SetPixel(canvas, px, py, RGB(0, 0, 255)); });
    InvalidateView();
}
