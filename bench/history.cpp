// The redraw of a dragged charge: the whole picture played again from the history for one
// position of the charge, with the window's fast forms and beside it with the plain forms.
// The picture: 10 charges, 10 equipotential lines and 20 field lines; the charge dragged is
// the first placed, so every line is drawn again.

#include <benchmark/benchmark.h>

#include "app/mainwnd.h"
#include "field/field_forms.h"
#include "support/main_window.h"

namespace {

struct PlainForms {
    PlainForms() { UsePlainFieldForms(true); }
    ~PlainForms() { UsePlainFieldForms(false); }
};

struct Picture : MainWindowOn<HeadlessHost> {
    Picture() {
        static const int charges[10][3] = {
            {250, 300, 3},  {550, 300, -2}, {400, 500, 2},  {300, 600, -3}, {600, 550, 1},
            {200, 450, -1}, {450, 250, 2},  {650, 420, -2}, {350, 400, 1},  {500, 650, -1},
        };
        for (const auto& c : charges) w->RecordCharge(c[0], c[1], c[2]);
        // Closed equipotentials a few pixels round each charge, field lines beside them.
        for (const auto& c : charges) Click(CM_VLINES, c[0] + 12, c[1]);
        for (const auto& c : charges) {
            Click(CM_ELINES, c[0], c[1] - 10);
            Click(CM_ELINES, c[0], c[1] + 10);
        }
        // The first charge taken, and moved a little so that the picture shows the drag.
        host.post_command(CM_MOVETOOL);
        host.mouse(WM_LBUTTONDOWN, X(250), Y(300));
        host.pump();
    }
    int X(int canvas) const { return canvas + PANEL_WIDTH - w->ScrollX; }
    int Y(int canvas) const { return canvas - w->ScrollY; }
    void Click(int tool, int x, int y) {
        host.post_command(tool);
        host.click(X(x), Y(y));
        host.pump();
    }
    // One position of the dragged charge, drawn and painted.
    void MoveTo(int x, int y) {
        host.mouse(WM_MOUSEMOVE, X(x), Y(y));
        host.pump();
        host.clear_presents();
    }
};

void Redraw(benchmark::State& state) {
    Picture picture;
    int k = 0;
    for (auto _ : state) {
        ++k;
        picture.MoveTo(250 + k % 2 * 6, 300 + k % 2 * 4);
    }
    state.SetLabel(std::to_string(picture.w->Steps().position()) + " steps");
}

void BM_DragRedrawFast(benchmark::State& state) { Redraw(state); }
BENCHMARK(BM_DragRedrawFast)->Unit(benchmark::kMillisecond);

void BM_DragRedrawPlain(benchmark::State& state) {
    const PlainForms plain;
    Redraw(state);
}
BENCHMARK(BM_DragRedrawPlain)->Unit(benchmark::kMillisecond);

}  // namespace
