// The arrows of the field on a lattice over the canvas, shaded by its strength.

#include "app/mainwnd.h"
#include "base/i18n.h"
#include "field/field_arrows.h"

namespace {

constexpr const char* kWord = "field-arrows";

// One step of the history, written "field-arrows" in a scene.
const bool registered =
    (TMainWnd::RegisterStepKind({kWord, 0, TrNoop("wektory pola")},
                                [](TMainWnd& w, const Action&) { w.DrawFieldArrows(); }),
     true);

}  // namespace

void TMainWnd::CMFieldArrows(RTMessage) { RecordStep(Action::Added(kWord)); }

void TMainWnd::DrawFieldArrows() {
    const std::vector<FieldArrow> arrows = FieldArrows(Q, NQ);
    if (arrows.empty()) return;
    for (const FieldArrow& arrow : arrows) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(arrow.grey, arrow.grey, arrow.grey));
        HPEN previous = SelectObject(MemDC, pen);
        // The test-charge arrow's figure: tail, tip, first corner, second corner, tip.
        const ArrowFigure& f = arrow.figure;
        MoveTo(MemDC, arrow.x, arrow.y);
        LineTo(MemDC, f.tip_x, f.tip_y);
        LineTo(MemDC, f.x1, f.y1);
        LineTo(MemDC, f.x2, f.y2);
        LineTo(MemDC, f.tip_x, f.tip_y);
        SelectObject(MemDC, previous);
        DeleteObject(pen);
    }
    // The symbols over the arrows.
    RedrawCharges();
    InvalidateView();
}
