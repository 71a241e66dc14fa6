// The window's two further field pictures, the arrow lattice and the field lines drawn once,
// over 50 charges, beside the automatic field-line picture of the same charges in the same run.

#include <benchmark/benchmark.h>

#include "app/mainwnd.h"
#include "platform/host/headless/headless_host.h"
#include "support/main_window.h"

namespace {

// Fifty charges of five elementary charges, alternately positive and negative, on a 10 x 5
// lattice over the canvas.
struct Window : MainWindowOn<HeadlessHost> {
    Window() {
        w->NQ = MAX_CHARGES;
        for (int i = 0; i < MAX_CHARGES; ++i)
            w->Q[i].Set(60 + 75 * (i % 10), 100 + 150 * (i / 10), i % 2 == 0 ? 5 : -5);
        host.pump();
    }
    // The command as the menu gives it, and whatever it presents.
    void Command(int number) {
        PostMessage(w->HWindow, WM_COMMAND, static_cast<WPARAM>(number), 0);
        host.pump();
        host.clear_presents();
    }
};

template <int Command>
void BM_PictureCommand(benchmark::State& state) {
    Window window;
    for (auto _ : state) window.Command(Command);
}
BENCHMARK(BM_PictureCommand<CM_AUTOELINES>)
    ->Name("AutomaticFieldLines")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureCommand<CM_SINGLEFIELDLINES>)
    ->Name("FieldLinesEachOnce")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureCommand<CM_FIELDARROWS>)->Name("FieldArrows")->Unit(benchmark::kMillisecond);

}  // namespace
