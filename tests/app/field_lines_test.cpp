// Field lines on the main window: a click with the field-line tool and the automatic picture,
// with what reaches the screen while the automatic picture is made.

#include "app/cursors.h"
#include "field/field_line.h"
#include "field/potential.h"
#include "fixture.h"
#include "image/gif_table.h"
#include "image/gifimage.h"
#include "support/charge.h"
#include "support/red_gif.h"

namespace {

constexpr COLORREF kGreen = RGB(0, 128, 0);

// A headless host that keeps a copy of the client surface at every present, and every cursor
// set, while asked to.
class RecordingHost : public HeadlessHost {
public:
    struct Shown {
        RECT changed;
        BitmapObject surface;
    };
    bool recording = false;
    std::vector<Shown> shown;
    std::vector<HCURSOR> cursors;

    void present(const BitmapObject& surface, const RECT& changed) override {
        HeadlessHost::present(surface, changed);
        if (recording) shown.push_back({changed, surface});
    }
    void set_cursor(HCURSOR cursor) override {
        HeadlessHost::set_cursor(cursor);
        if (recording) cursors.push_back(cursor);
    }
};

// The pixels of a rectangle of a surface, row after row.
std::vector<COLORREF> Cut(const BitmapObject& b, int left, int top, int right, int bottom) {
    std::vector<COLORREF> out;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) out.push_back(b.row(y)[x]);
    return out;
}

bool Meets(const RECT& a, int left, int top, int right, int bottom) {
    return a.left < right && left < a.right && a.top < bottom && top < a.bottom;
}

class FieldLinesTest : public MainWindowTestOn<RecordingHost> {
protected:
    void TearDown() override {
        Gif[12] = nullptr;
        MainWindowTestOn::TearDown();
    }

    void PlaceCharge(int x, int y, int q) {
        Command(104);
        w->NewQ = static_cast<std::int16_t>(q);
        ClickCanvas(x, y);
    }
    // The progress readout's pixels on a surface.
    std::vector<COLORREF> Progress(const BitmapObject& b) const {
        const display& d = w->Disp[6];
        return Cut(b, d.left, d.top, d.right, d.bottom);
    }
    bool MeetsProgress(const RECT& r) const {
        const display& d = w->Disp[6];
        return Meets(r, d.left, d.top, d.right, d.bottom);
    }
};

TEST_F(FieldLinesTest, ClickTracesTheLineThroughTheCanvasPointUnderIt) {
    for (int scroll : {150, 40}) {
        SCOPED_TRACE(scroll);
        Command(CM_REMOVEALLQ);
        w->ScrollX = static_cast<std::int16_t>(scroll);
        w->ScrollY = static_cast<std::int16_t>(scroll + 20);
        PlaceCharge(400, 400, 1);
        PlaceCharge(520, 300, -2);
        Command(CM_ELINES);
        // The picture the line should add, drawn from the trace itself.
        std::vector<COLORREF> want = w->MemBitmap->bits;
        std::vector<std::pair<int, int>> marked;
        const FieldLine line =
            TraceFieldLine([&](int x, int y) { return GlobalPotential(w->Q, w->NQ, x, y); }, w->Q,
                           w->NQ, 450.0f, 400.0f,
                           [&](int x1, int y1, int x2, int y2) {
                               if (x1 != x2 || y1 != y2) marked.emplace_back(x1, y1);
                           });
        ClickCanvas(450, 400);
        ASSERT_GT(line.forward.steps, 50);
        ASSERT_GT(line.backward.steps, 20);
        int green = 0;
        for (COLORREF p : w->MemBitmap->bits) green += p == kGreen;
        EXPECT_GE(green, static_cast<int>(marked.size()) - 20);
        for (auto [x, y] : marked)
            if (x >= 0 && y >= 0 && x < 800 && y < 800) {
                EXPECT_EQ(Canvas(x, y), kGreen) << x << "," << y;
            }
        // Nothing but green was added, and only where the line goes.
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 800; ++x) {
                const COLORREF have = Canvas(x, y), before = want[y * 800 + x];
                if (have != before) {
                    ASSERT_EQ(have, kGreen) << x << "," << y;
                }
            }
        // The view shows the line after the paint.
        const auto [gx, gy] = marked[marked.size() / 2];
        const int cx = gx + PANEL_WIDTH - w->ScrollX, cy = gy - w->ScrollY;
        if (cx >= 100 && cy >= 0 && cx < 600 && cy < 400) {
            EXPECT_EQ(host.pixel(cx, cy), kGreen);
        }
    }
}

TEST_F(FieldLinesTest, WithoutChargesNothingIsDrawnOrInvalidated) {
    const std::vector<COLORREF> before = w->MemBitmap->bits;
    Command(CM_ELINES);
    ClickCanvas(450, 400);
    EXPECT_EQ(w->MemBitmap->bits, before);
    host.clear_presents();
    Command(CM_AUTOELINES);
    EXPECT_EQ(w->MemBitmap->bits, before);
    // Only the progress readout and, after the command, the tool picture reached the screen.
    ASSERT_FALSE(host.presents().empty());
    for (const RECT& r : host.presents()) EXPECT_LE(r.right, PANEL_WIDTH);
}

struct AutoCase {
    const char* what;
    std::vector<ladunek> charges;
    std::vector<int> progress;  // the readout during the command, line after line, then 0
};

void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.what; }

std::vector<int> Ramp(int lines) {
    std::vector<int> p;
    for (int done = 1; done <= lines; ++done) p.push_back((done * 1000 / lines) / 10);
    p.push_back(0);
    return p;
}

class AutomaticProgress : public FieldLinesTest, public testing::WithParamInterface<AutoCase> {};

TEST_P(AutomaticProgress, ReadoutCountsOnTheScreenLineAfterLine) {
    const AutoCase& c = GetParam();
    for (const ladunek& q : c.charges) PlaceCharge(q.x, q.y, q.q);
    // The command alone, without the paint that follows it.
    host.recording = true;
    SendMessage(w->HWindow, WM_COMMAND, CM_AUTOELINES, 0);
    host.recording = false;
    // What the readout showed at each present that touched it during the command.
    std::vector<std::vector<COLORREF>> seen;
    for (const RecordingHost::Shown& s : host.shown)
        if (MeetsProgress(s.changed)) seen.push_back(Progress(s.surface));
    // The readout as it shows each expected value.
    ASSERT_EQ(seen.size(), c.progress.size());
    for (size_t k = 0; k < c.progress.size(); ++k) {
        w->Disp[6].set(w->HWindow, static_cast<float>(c.progress[k]));
        EXPECT_EQ(seen[k], Progress(*host.surface())) << "value " << k << ": " << c.progress[k];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomaticProgress,
    testing::Values(
        AutoCase{"a +2 charge: 18 lines",
                 {Charge(400, 400, 2)},
                 {5, 11, 16, 22, 27, 33, 38, 44, 50, 55, 61, 66, 72, 77, 83, 88, 94, 100, 0}},
        // 3, 7, 11, 14, ... 96, 100, 0
        AutoCase{"+1 and -2: 27 lines", {Charge(300, 400, 1), Charge(500, 400, -2)}, Ramp(27)},
        AutoCase{"a charge of 0 draws no lines and divides by nothing", {Charge(400, 400, 0)}, {0}},
        AutoCase{"a charge of 0 beside a +1: 9 lines",
                 {Charge(200, 200, 0), Charge(400, 400, 1)},
                 {11, 22, 33, 44, 55, 66, 77, 88, 100, 0}},
        AutoCase{"-32768 elementary charges get 45 lines", {Charge(400, 400, -32768)}, Ramp(45)}),
    [](const testing::TestParamInfo<AutoCase>& info) { return std::to_string(info.index); });

TEST_F(FieldLinesTest, AutomaticPictureShowsItsBusyPictureAndHourglassAndRedrawsTheCharges) {
    GIFImage red;
    ASSERT_EQ(ReadRedPixelGif(red), 1);
    Gif[12] = &red;
    PlaceCharge(400, 400, 2);
    Command(CM_ELINES);  // the field-line tool: its cursor is the one to come back
    host.move_mouse(300, 200);
    host.pump();
    const HCURSOR before = host.cursor();
    ASSERT_EQ(before, E_Cursor);

    host.recording = true;
    Command(CM_AUTOELINES);
    host.recording = false;

    // First on the screen: the busy picture in the picture place, before any line is drawn.
    ASSERT_FALSE(host.shown.empty());
    const RecordingHost::Shown& first = host.shown.front();
    EXPECT_TRUE(Meets(first.changed, 10, 340, 90, 420));
    for (int y : {340, 380, 419})
        for (int x : {10, 50, 89}) EXPECT_EQ(first.surface.row(y)[x], kRed) << x << "," << y;
    // The hourglass for the whole command, the earlier cursor after it.
    ASSERT_EQ(host.cursors.size(), 2u);
    EXPECT_EQ(host.cursors[0], LoadCursor(nullptr, IDC_WAIT));
    EXPECT_EQ(host.cursors[1], before);
    EXPECT_EQ(host.cursor(), before);
    EXPECT_EQ(hcursorOld, nullptr);
    // After the command the picture place shows the tool again.
    EXPECT_NE(host.pixel(50, 380), kRed);

    // Each of the 18 lines starts on the circle of radius 30.
    for (int j = 0; j < 18; ++j) {
        const FieldLineStart s = FieldLineStartAround(400, 400, j, 18);
        EXPECT_EQ(Canvas(static_cast<int>(s.x), static_cast<int>(s.y)), kGreen) << j;
    }
    // The lines end within 5 pixels of the charge, but its symbol lies over them.
    for (int y = 393; y <= 407; ++y)
        for (int x = 393; x <= 407; ++x)
            if ((x - 400) * (x - 400) + (y - 400) * (y - 400) <= 36) {
                EXPECT_NE(Canvas(x, y), kGreen) << x << "," << y;
            }
    int green = 0;
    for (int y = 380; y <= 420; ++y)
        for (int x = 380; x <= 420; ++x) green += Canvas(x, y) == kGreen;
    EXPECT_GT(green, 18 * 8);
}

}  // namespace
