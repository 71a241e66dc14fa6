// The equipotential line through a clicked pixel, plotted into the canvas.

#include "app/mainwnd.h"
#include "field/field_forms.h"

void TMainWnd::DrawVLine(int x, int y) {
    HDC canvas = MemDC;
    WalkEquipotentialOf(Q, NQ, x + ScrollX - PANEL_WIDTH, y + ScrollY,
                        [canvas](int px, int py) { SetPixel(canvas, px, py, RGB(0, 0, 255)); });
    InvalidateView();
}
