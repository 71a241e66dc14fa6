// The equipotential line through a clicked pixel, plotted into the canvas.

#include "app/mainwnd.h"
#include "field/equipotential_lanes.h"

void TMainWnd::DrawVLine(int x, int y) {
    HDC canvas = MemDC;
    // The walk with each step's neighbours in vector lanes: the same steps as the walk over
    // GetGlobalV, a few times faster.
    const ChargeLanes charges(Q, NQ);
    WalkEquipotentialLanes(charges, x + ScrollX - PANEL_WIDTH, y + ScrollY,
                           [canvas](int px, int py) { SetPixel(canvas, px, py, RGB(0, 0, 255)); });
    InvalidateView();
}
