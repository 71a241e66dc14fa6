// The potential map over the whole canvas, with the grid and the charges drawn again over it.

#include "app/cursors.h"
#include "app/mainwnd.h"
#include "field/field_forms.h"
#include "image/gif_table.h"

void TMainWnd::CMAutoDrawVLines(RTMessage) { RecordStep(Action::Command(ActionKind::Map)); }

void TMainWnd::DrawMap() {
    // A step played again (undo, a drag) draws quietly, without busy picture or progress.
    const bool shown = !replaying_;
    if (shown) ShowBusy(PICTURE_MAP_BUSY);

    HDC canvas = MemDC;
    const auto range_done = [this, shown](int x) {
        if (shown) Disp[READOUT_PROGRESS].set(HWindow, static_cast<float>(MapProgress(x, 0)));
    };
    const auto levels_done = [this, canvas, shown](int x, const std::uint8_t* levels) {
        // The column's blocks, written row by row at once.
        COLORREF blocks[CANVAS_SIDE][MAP_STEP];
        for (int j = 0; j < MAP_SAMPLES; ++j) {
            const COLORREF shade = RGB(levels[j], 0, levels[j]);
            for (int r = 0; r < MAP_STEP; ++r)
                for (int c = 0; c < MAP_STEP; ++c) blocks[j * MAP_STEP + r][c] = shade;
        }
        SetPixelBlock(canvas, x, 0, MAP_STEP, CANVAS_SIDE, &blocks[0][0], MAP_STEP);
        if (shown) Disp[READOUT_PROGRESS].set(HWindow, static_cast<float>(MapProgress(x, 1)));
    };
    // The progress and the blocks come column after column, the range first, then the shades.
    // The blocks cover the whole canvas, so its record (for vector pictures) starts again from
    // the shaded canvas as one image instead of taking the blocks pixel by pixel; the grid and
    // the charges drawn over it are recorded as figures.
    GdiStopRecording(canvas);
    const MapScale scale = MakePotentialMapOf(Q, NQ, range_done, levels_done);
    GdiStartRecording(canvas);

    MakeGrid(MemDC, 0);
    HasMapScale = true;
    ShownMapScale = scale;
    ShowStatus();
    RedrawCharges();
    InvalidateRect(HWindow, nullptr, FALSE);
    if (shown) EndBusy();
}
