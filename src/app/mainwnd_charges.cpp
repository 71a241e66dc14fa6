// The charge table of the window: placing charges, redrawing them, and the potential.

#include "app/mainwnd.h"
#include "base/i18n.h"
#include "field/potential.h"

void TMainWnd::InsertQ(int x, int y) { InsertCharge(x, y, NewQ); }

void TMainWnd::InsertCharge(int x, int y, std::int16_t q) {
    if (NQ < MAX_CHARGES) {
        // No test on the position: a click over the panel places a charge left of the view.
        Q[NQ].Set(x + ScrollX - PANEL_WIDTH, y + ScrollY, q);
        Q[NQ].Draw(MemDC);
        InvalidateView();
        ++NQ;
    } else {
        MessageBox(HWindow, Tr("Nie możesz użyć więcej niż 50 ładunków"), Tr("Ostrzeżenie"), MB_OK);
    }
}

void TMainWnd::RedrawCharges() {
    for (int i = 0; i < NQ; ++i) Q[i].Draw(MemDC);
}

float TMainWnd::GetGlobalV(int x, int y) { return GlobalPotential(Q, NQ, x, y); }
