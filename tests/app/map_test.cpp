// The potential map command on the window: what it shows while it works, and the canvas it
// leaves.

#include <cstdint>
#include <string>
#include <vector>

#include "app/cursors.h"
#include "field/potential_map.h"
#include "fixture.h"
#include "image/gif_table.h"
#include "image/gifimage.h"
#include "support/red_gif.h"

namespace {

// A headless host that notes, at every present, what the progress readout shows, what the
// busy-picture place holds on the surface, and the pointer's shape.
class WatchingHost : public HeadlessHost {
public:
    struct Shown {
        int progress;      // -1 when the readout holds anything but a whole number
        COLORREF picture;  // the surface in the middle of the tool-picture place
        HCURSOR cursor;
    };
    void present(const BitmapObject& surface, const RECT& changed) override {
        HeadlessHost::present(surface, changed);
        if (progress_readout != nullptr)
            shown.push_back({progress_readout->shown_whole_number(), pixel(50, 380), cursor()});
    }
    const display* progress_readout = nullptr;
    std::vector<Shown> shown;
};

class MapCommandTest : public MainWindowTestOn<WatchingHost> {
protected:
    void Place(int x, int y, int q) { w->Q[w->NQ++].Set(x, y, q); }
    // Runs the map, noting everything presented until the command has returned.
    void RunMap() {
        host.progress_readout = &w->Disp[6];
        host.post_command(CM_AUTOVLINES);
        host.pump();
        host.progress_readout = nullptr;
    }
    // The canvas the map must leave: the blocks of the charge table's map, the grid over them
    // without clearing, the charges over both.
    void ExpectCanvasIsMapGridAndCharges() {
        std::vector<std::uint8_t> levels(MAP_SAMPLES * MAP_SAMPLES);
        PotentialMapOf(w->Q, w->NQ, levels.data());
        Reference want(*w->MemBitmap);
        for (int x = 0; x < 800; ++x)
            for (int y = 0; y < 800; ++y) {
                const int level = levels[(x / 2) * MAP_SAMPLES + y / 2];
                SetPixel(want.dc(), x, y, RGB(level, 0, level));
            }
        w->MakeGrid(want.dc(), 0);
        for (int i = 0; i < w->NQ; ++i) w->Q[i].Draw(want.dc());
        EXPECT_EQ(Differences(*w->MemBitmap, want.bitmap()), "");
    }
};

constexpr COLORREF Shade(int level) { return RGB(level, 0, level); }

TEST_F(MapCommandTest, SingleChargeShadesTheCanvasUnderGridAndCharge) {
    ClickCanvas(400, 400);  // +1, the first charge size
    RunMap();
    ExpectCanvasIsMapGridAndCharges();
    // Off the grid lines, each block's pixels show its shade.
    EXPECT_EQ(Canvas(431, 401), Shade(239));
    EXPECT_EQ(Canvas(501, 401), Shade(71));
    EXPECT_EQ(Canvas(1, 1), Shade(12));
    EXPECT_EQ(Canvas(0, 1), Shade(12));  // no edge: the canvas is not cleared
    // The grid and the axes over the map, the charge over both.
    EXPECT_EQ(Canvas(500, 405), kLightGrey);
    EXPECT_EQ(Canvas(431, 400), kMidGrey);
    EXPECT_EQ(Canvas(400, 400), kWhite);  // the charge's plus
    EXPECT_EQ(Canvas(404, 404), kRed);
    // Painted after the command: the view shows the canvas.
    EXPECT_EQ(host.pixel(431 + PANEL_WIDTH - w->ScrollX, 401 - w->ScrollY), Shade(239));
}

TEST_F(MapCommandTest, ReplacesLinesAndEarlierMaps) {
    Place(250, 330, -2);
    Place(520, 410, 3);
    w->Tool = 2;
    ClickCanvas(400, 300);  // an equipotential line
    ClickCanvas(600, 600);
    RunMap();
    ExpectCanvasIsMapGridAndCharges();
    // A charge removed, the map again: nothing of the first one is left.
    --w->NQ;
    RunMap();
    ExpectCanvasIsMapGridAndCharges();
}

TEST_F(MapCommandTest, EmptyTableGivesOnePlainShadeAndRunsTheWholeCommand) {
    RunMap();
    ExpectCanvasIsMapGridAndCharges();
    EXPECT_EQ(Canvas(1, 1), Shade(MAP_FLAT_LEVEL));
    EXPECT_EQ(Canvas(799, 799), Shade(MAP_FLAT_LEVEL));
    ASSERT_FALSE(host.shown.empty());
    EXPECT_EQ(host.shown.back().progress, 0);
}

// The busy picture first, then the wait cursor with the progress 0..49 and 50..99, each value
// for 8 columns, then the cursor back and 0; never 100. Afterwards the whole client area is
// painted again, busy picture and all.
TEST_F(MapCommandTest, ShowsBusyPictureWaitCursorAndProgressWhileItWorks) {
    // A 1 x 1 red picture in the busy-picture slot.
    GIFImage busy;
    ASSERT_EQ(ReadRedPixelGif(busy), 1);
    GIFImage* saved = Gif[11];
    Gif[11] = &busy;

    Place(300, 400, 1);
    Place(500, 400, -1);
    host.move_mouse(400, 200);  // over the view: the tool's own pointer
    host.pump();
    const HCURSOR before = host.cursor();
    ASSERT_EQ(before, Q_Cursor);
    const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    RunMap();
    Gif[11] = saved;

    // The picture, 800 progress values, the final 0, then the paint that follows.
    ASSERT_GE(host.shown.size(), 802u);
    EXPECT_EQ(host.shown[0].picture, kRed);
    EXPECT_EQ(host.shown[0].progress, 0);  // the readout still shows its start value
    std::vector<int> progress;
    for (std::size_t i = 1; i <= 801; ++i) {
        progress.push_back(host.shown[i].progress);
        EXPECT_EQ(host.shown[i].cursor, i <= 800 ? wait : before) << i;
        EXPECT_EQ(host.shown[i].picture, kRed) << i;
    }
    for (int column = 0; column < 800; ++column)
        ASSERT_EQ(progress[column], column / 8)
            << "column " << column % 400 << " of pass " << column / 400;
    EXPECT_EQ(progress[800], 0);
    EXPECT_EQ(hcursorOld, nullptr);
    EXPECT_EQ(host.cursor(), before);
    // The paint after the command puts the tool's picture back (none is loaded here) and shows
    // the map in the view.
    EXPECT_NE(host.pixel(50, 380), kRed);
    EXPECT_EQ(host.pixel(PANEL_WIDTH + 1, 1), Canvas(w->ScrollX + 1, w->ScrollY + 1));
}

}  // namespace
