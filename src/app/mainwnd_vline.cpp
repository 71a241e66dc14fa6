// The equipotential line through a clicked pixel, plotted into the canvas.

#include "app/field_forms.h"
#include "app/mainwnd.h"
#include "field/equipotential.h"
#include "field/equipotential_lanes.h"

void TMainWnd::DrawVLine(int x, int y) {
    HDC canvas = MemDC;
    const auto plot = [canvas](int px, int py) { SetPixel(canvas, px, py, RGB(0, 0, 255)); };
    if (PlainFieldForms())
        WalkEquipotential([this](int px, int py) { return GetGlobalV(px, py); },
                          x + ScrollX - PANEL_WIDTH, y + ScrollY, plot);
    else
        // Each step's neighbours in vector lanes: the same steps, a few times faster.
        WalkEquipotentialLanes(ChargeLanes(Q, NQ), x + ScrollX - PANEL_WIDTH, y + ScrollY, plot);
    InvalidateView();
}
