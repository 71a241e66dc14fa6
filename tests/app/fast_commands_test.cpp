// The commands that compute, run through their fast forms on every thread count from 1 to 8,
// against the pictures, screens and readouts of their plain forms over GlobalPotential.

#include <algorithm>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "../field/layouts.h"
#include "app/arrow.h"
#include "base/worker_pool.h"
#include "field/arrow_geometry.h"
#include "field/field_forms.h"
#include "field/field_line.h"
#include "field/potential.h"
#include "field/probe.h"
#include "fixture.h"

namespace {

constexpr COLORREF kGreen = RGB(0, 128, 0);

// A headless host that keeps, for every present, the rectangle shown and a digest of its pixels:
// what the screen showed, in order.
class RecordingHost : public HeadlessHost {
public:
    std::vector<std::uint64_t> shown;

    void present(const BitmapObject& surface, const RECT& changed) override {
        HeadlessHost::present(surface, changed);
        std::uint64_t h = 1469598103934665603ull;
        const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        mix(static_cast<std::uint32_t>(changed.left));
        mix(static_cast<std::uint32_t>(changed.top));
        mix(static_cast<std::uint32_t>(changed.right));
        mix(static_cast<std::uint32_t>(changed.bottom));
        for (int y = std::max<int>(changed.top, 0);
             y < std::min<int>(changed.bottom, surface.height); ++y)
            for (int x = std::max<int>(changed.left, 0);
                 x < std::min<int>(changed.right, surface.width); ++x)
                mix(surface.row(y)[x]);
        shown.push_back(h);
    }
};

class FastCommandsTest : public MainWindowTestOn<RecordingHost> {
protected:
    void TearDown() override {
        poltrax::WorkerPool::Shared().ForceThreads(0);
        UsePlainFieldForms(false);
        MainWindowTestOn::TearDown();
    }

    void Place(const std::vector<ladunek>& table) {
        w->NQ = static_cast<std::int16_t>(table.size());
        for (size_t i = 0; i < table.size(); ++i) w->Q[i] = table[i];
        Command(CM_CLEAR);
    }
    float V(int x, int y) const { return GlobalPotential(w->Q, w->NQ, x, y); }

    // Runs a command with the plain forms, then with the fast ones on 1 .. 8 threads, each
    // from the same canvas: every run must leave the canvas as the plain one did and show on
    // the screen exactly what it showed, in the same order.
    void OnEveryThreadCount(int command) {
        const std::vector<COLORREF> before = CanvasBits();
        host.pump();
        host.shown.clear();
        UsePlainFieldForms(true);
        Command(command);
        UsePlainFieldForms(false);
        const std::vector<COLORREF> want = CanvasBits();
        const std::vector<std::uint64_t> shown = host.shown;
        EXPECT_GT(shown.size(), 0u);
        for (int threads = 1; threads <= 8; ++threads) {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            w->MemBitmap->bits = before;
            poltrax::WorkerPool::Shared().ForceThreads(threads);
            host.pump();
            host.shown.clear();
            Command(command);
            ASSERT_EQ(CanvasBits() == want, true) << "the canvas differs from the plain picture";
            ASSERT_EQ(host.shown, shown) << "the screen showed other things";
        }
    }

    // A click with a tool, plain and fast on the given number of threads, from the same canvas.
    void ClickBothWays(int x, int y, int threads) {
        const std::vector<COLORREF> before = CanvasBits();
        UsePlainFieldForms(true);
        host.click(ClientX(x), ClientY(y));
        host.pump();
        UsePlainFieldForms(false);
        const std::vector<COLORREF> want = CanvasBits();
        w->MemBitmap->bits = before;
        poltrax::WorkerPool::Shared().ForceThreads(threads);
        host.click(ClientX(x), ClientY(y));
        host.pump();
        ASSERT_EQ(CanvasBits() == want, true) << "the canvas differs from the plain click's";
    }
};

TEST_F(FastCommandsTest, MapIsThePlainMapOnEveryThreadCount) {
    std::mt19937 random(11);
    for (int layout = 0; layout < 3; ++layout) {
        std::vector<ladunek> table = RandomLayout(random);
        if (layout == 2) table.clear();  // a flat field
        SCOPED_TRACE(testing::Message() << table.size() << " charges");
        Place(table);
        OnEveryThreadCount(CM_AUTOVLINES);
    }
}

TEST_F(FastCommandsTest, AutomaticFieldLinesAreThePlainPictureOnEveryThreadCount) {
    std::mt19937 random(12);
    std::uniform_int_distribution<int> count_of(1, 8);
    for (int layout = 0; layout < 3; ++layout) {
        // Few enough charges that the plain picture takes a moment, some from a file with
        // charges beyond the menu's.
        std::vector<ladunek> table = RandomLayout(random);
        table.resize(std::min<size_t>(table.size(), count_of(random)));
        SCOPED_TRACE(testing::Message() << table.size() << " charges");
        Place(table);
        OnEveryThreadCount(CM_AUTOELINES);
    }
}

TEST_F(FastCommandsTest, ClickedLinesAreThePlainLines) {
    std::mt19937 random(13);
    std::uniform_int_distribution<int> canvas(0, 799);
    ladunek plus, minus;
    plus.Set(300, 400, 1);
    minus.Set(500, 400, -1);
    for (int round = 0; round < 12; ++round) {
        // First a dipole, whose zero line ties at every step of the walk, then random layouts.
        const std::vector<ladunek> table =
            round == 0 ? std::vector<ladunek>{plus, minus} : RandomLayout(random);
        Place(table);
        const int x0 = round == 0 ? 400 : round % 3 == 0 ? table[0].x : canvas(random);
        const int y0 = round == 0 ? 300 : round % 3 == 0 ? table[0].y : canvas(random);
        SCOPED_TRACE(testing::Message() << "round " << round << " from " << x0 << "," << y0);
        Command(CM_VLINES);
        ClickBothWays(x0, y0, 1 + round % 8);
        Command(CM_ELINES);
        ClickBothWays(x0, y0, 1 + round % 8);
    }
}

TEST_F(FastCommandsTest, ProbeAndArrowShowThePlainReadingsAndFigure) {
    std::mt19937 random(14);
    std::uniform_int_distribution<int> client_x(0, 639), client_y(0, 479);
    Command(CM_TESTCHARGE);
    for (int round = 0; round < 10; ++round) {
        Place(RandomLayout(random));
        host.pump();
        host.mouse(WM_RBUTTONDOWN, client_x(random), client_y(random));
        host.pump();
        for (int move = 0; move < 20; ++move) {
            // Over the view and over the panel, where the probe reads left of the canvas.
            const int x = client_x(random), y = client_y(random);
            host.move_mouse(x, y);
            host.pump();
            const int cx = poltrax::low16(x - PANEL_WIDTH + w->ScrollX);
            const int cy = poltrax::low16(y + w->ScrollY);
            SCOPED_TRACE(testing::Message() << "round " << round << " at " << x << "," << y);
            const ProbeReading r = ProbeField([this](int px, int py) { return V(px, py); }, cx, cy);
            const float want[4] = {r.V, r.E, r.Ex, r.Ey};
            for (int k = 0; k < 4; ++k) {
                const display& have = w->Disp[2 + k];
                display shown = have;
                shown.format(want[k]);
                EXPECT_TRUE(
                    std::equal(std::begin(have.sym), std::end(have.sym), std::begin(shown.sym)) &&
                    have.point == shown.point)
                    << "readout " << 2 + k;
            }
            if (x > PANEL_WIDTH) {
                const ArrowFigure a =
                    TestChargeArrow([this](int px, int py) { return V(px, py); }, cx, cy, x, y);
                EXPECT_EQ(std::tie(OldDX, OldDY, AX1, AY1, AX2, AY2),
                          std::tie(a.tip_x, a.tip_y, a.x1, a.y1, a.x2, a.y2));
            }
        }
        host.mouse(WM_RBUTTONUP, 300, 200);
        host.pump();
    }
}

}  // namespace
