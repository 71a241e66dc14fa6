// The window's field lines and potential map against plain forms written out from their rules
// (tests/support/plain_field.h): the whole canvas after a click or a command, the progress the
// readout shows, and what is left to be repainted, on random layouts and on the awkward ones.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "support/plain_field.h"

namespace {

using plain::Charge;

constexpr COLORREF kMark = RGB(3, 250, 7);  // nothing in the program draws this

// A headless host that notes each value the progress readout shows on the screen.
class ProgressHost : public HeadlessHost {
public:
    const display* readout = nullptr;
    std::vector<int> shown;

    void present(const BitmapObject& surface, const RECT& changed) override {
        HeadlessHost::present(surface, changed);
        if (readout == nullptr) return;
        if (changed.left < readout->right && readout->left < changed.right &&
            changed.top < readout->bottom && readout->top < changed.bottom)
            shown.push_back(readout->shown_whole_number());
    }
};

std::string Describe(const std::vector<Charge>& charges) {
    std::ostringstream out;
    for (const Charge& c : charges) out << "(" << c.x << "," << c.y << "," << c.q << ")";
    return out.str();
}

// n charges of 1 to 5 elementary charges of either sign, mostly on the canvas, some beside it.
std::vector<Charge> RandomCharges(std::mt19937& rng, int n) {
    std::uniform_int_distribution<int> place(-60, 860), size(1, 5), sign(0, 1);
    std::vector<Charge> charges;
    for (int i = 0; i < n; ++i)
        charges.push_back({place(rng), place(rng), size(rng) * (sign(rng) ? 1 : -1)});
    return charges;
}

class PlainFieldTest : public MainWindowTestOn<ProgressHost> {
protected:
    // The table as a file would give it, each charge drawn as it is placed.
    void SetCharges(const std::vector<Charge>& charges) {
        w->NQ = 0;
        for (const Charge& c : charges) {
            w->Q[w->NQ].Set(c.x, c.y, c.q);
            w->Q[w->NQ].Draw(w->MemDC);
            ++w->NQ;
        }
    }
    RECT Client() const {
        RECT r;
        GetClientRect(w->HWindow, &r);
        return r;
    }
    // Covers the whole client surface with the mark, and leaves nothing to be repainted.
    void MarkScreen() {
        host.pump();
        const RECT c = Client();
        HDC dc = GetDC(w->HWindow);
        HPEN pen = CreatePen(PS_SOLID, 1, kMark);
        HBRUSH brush = CreateSolidBrush(kMark);
        HPEN old_pen = SelectObject(dc, pen);
        HBRUSH old_brush = SelectObject(dc, brush);
        Rectangle(dc, 0, 0, c.right, c.bottom);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
        DeleteObject(brush);
        DeleteObject(pen);
        ReleaseDC(w->HWindow, dc);
    }
    // What is waiting to be repainted, taken without painting: its bounds, and whether the
    // background was erased under it (the mark at probe is gone).
    struct Pending {
        RECT bounds;
        bool erased;
    };
    Pending TakePending(int probe_x, int probe_y) {
        PAINTSTRUCT ps;
        BeginPaint(w->HWindow, &ps);
        const bool erased = host.pixel(probe_x, probe_y) != kMark;
        EndPaint(w->HWindow, &ps);
        return {ps.rcPaint, erased};
    }
    static void ExpectRect(const RECT& have, const RECT& want) {
        EXPECT_EQ(have.left, want.left);
        EXPECT_EQ(have.top, want.top);
        EXPECT_EQ(have.right, want.right);
        EXPECT_EQ(have.bottom, want.bottom);
    }
    RECT View() const {
        RECT v = Client();
        v.left = PANEL_WIDTH;
        return v;
    }

    // A click of the field-line tool over canvas point (x, y), as the message reaches the
    // window, checked against the plain line on a copy of the canvas, with the view left to be
    // repainted without erasing.
    void ExpectClickMatches(const std::vector<Charge>& charges, int x, int y) {
        SCOPED_TRACE(Describe(charges) + " click " + std::to_string(x) + "," + std::to_string(y) +
                     " scroll " + std::to_string(w->ScrollX) + "," + std::to_string(w->ScrollY));
        const int cx = x + PANEL_WIDTH - w->ScrollX, cy = y - w->ScrollY;
        Reference want(*w->MemBitmap);
        plain::FieldLine(want.dc(), charges, w->ScrollX, w->ScrollY, static_cast<float>(cx),
                         static_cast<float>(cy));
        MarkScreen();
        SendMessage(w->HWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(cx, cy));
        EXPECT_EQ(Differences(*w->MemBitmap, want.bitmap()), "");
        const Pending p = TakePending(PANEL_WIDTH + 10, 10);
        ExpectRect(p.bounds, View());
        EXPECT_FALSE(p.erased);
    }

    // The automatic picture: the canvas, the readout after every line and at the end, and what is
    // left to be repainted.
    void ExpectAutomaticMatches(const std::vector<Charge>& charges) {
        SCOPED_TRACE(Describe(charges) + " scroll " + std::to_string(w->ScrollX) + "," +
                     std::to_string(w->ScrollY));
        Reference want(*w->MemBitmap);
        std::vector<int> progress;
        plain::AutoFieldLines(want.dc(), charges, w->ScrollX, w->ScrollY, &progress);
        host.pump();
        host.readout = &w->Disp[6];
        host.shown.clear();
        TMessage msg;
        msg.Receiver = w->HWindow;
        msg.Message = WM_COMMAND;
        msg.WParam = CM_AUTOELINES;
        w->CMAutoDrawELines(msg);
        host.readout = nullptr;
        EXPECT_EQ(Differences(*w->MemBitmap, want.bitmap()), "");
        EXPECT_EQ(host.shown, progress);
    }
};

TEST_F(PlainFieldTest, ClickedLinesOnRandomLayoutsAndScrolls) {
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> count(1, 8), point(-40, 840), scroll_x(0, 800 - w->ViewW),
        scroll_y(0, 800 - w->ViewH);
    host.post_command(CM_ELINES);
    host.pump();
    for (int layout = 0; layout < 30; ++layout) {
        const std::vector<Charge> charges = RandomCharges(rng, layout == 0 ? 50 : count(rng));
        host.post_command(CM_REMOVEALLQ);
        host.pump();
        SetCharges(charges);
        for (int click = 0; click < 3; ++click) {
            w->ScrollX = static_cast<std::int16_t>(scroll_x(rng));
            w->ScrollY = static_cast<std::int16_t>(scroll_y(rng));
            ExpectClickMatches(charges, point(rng), point(rng));
        }
    }
}

struct ClickCase {
    const char* what;
    std::vector<Charge> charges;
    int x, y;  // the canvas point clicked
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.what; }

class ClickedLine : public PlainFieldTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(ClickedLine, MatchesThePlainLine) {
    const ClickCase& c = GetParam();
    host.post_command(CM_ELINES);
    host.pump();
    SetCharges(c.charges);
    ExpectClickMatches(c.charges, c.x, c.y);
    // The same again from a window wider and taller than the canvas, scrolled to negative
    // offsets, over the line already drawn.
    host.resize(1100, 1000);
    host.pump();
    ASSERT_LT(w->ScrollX, 0);
    ASSERT_LT(w->ScrollY, 0);
    ExpectClickMatches(c.charges, c.x, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickedLine,
    testing::Values(
        ClickCase{"no charges: nothing drawn, the view still repainted", {}, 450, 400},
        ClickCase{
            "one charge: out to the right edge and back to the charge", {{400, 400, 1}}, 450, 400},
        ClickCase{"a dipole: from charge to charge", {{300, 400, 1}, {500, 400, -1}}, 400, 400},
        // Inside -0.5 < y < 0.5 both potentials of Ey fall on row 0: the line runs along it.
        ClickCase{
            "into the top row and along it to the corner", {{300, 10, 2}, {500, 10, -2}}, 300, 4},
        ClickCase{"into the left column and along it to the corner",
                  {{10, 300, 3}, {10, 500, -3}},
                  3,
                  300},
        ClickCase{"on the charge's own pixel, on odd coordinates",
                  {{401, 399, 2}, {620, 210, -1}},
                  401,
                  399},
        ClickCase{"on the canvas's left column", {{200, 300, -4}}, 0, 300},
        // Between two equal charges the line runs straight along the column (row) between them,
        // in whole pixels: it ends exactly on row 0 (column 0) one way, and the other way it
        // stops beside a charge, or passes exactly 5 pixels beside both and keeps going.
        ClickCase{"straight up to row 0", {{399, 600, 1}, {400, 600, 1}}, 400, 300},
        ClickCase{"straight left to column 0", {{600, 399, -1}, {600, 400, -1}}, 300, 400},
        ClickCase{"exactly 5 pixels beside two charges", {{394, 600, 1}, {405, 600, 1}}, 400, 300},
        ClickCase{
            "a charge of nothing still stops the line", {{300, 400, 1}, {420, 400, 0}}, 330, 400},
        ClickCase{"charges beside the canvas", {{-30, 300, 5}, {830, 500, -5}}, 400, 400},
        ClickCase{"a start beside the canvas", {{100, 100, 1}, {700, 700, -1}}, -20, 820}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::to_string(info.index); });

TEST_F(PlainFieldTest, AutomaticPictureOnRandomLayoutsAndScrolls) {
    std::mt19937 rng(7081);
    std::uniform_int_distribution<int> count(1, 4), scroll_x(0, 800 - w->ViewW),
        scroll_y(0, 800 - w->ViewH);
    for (int layout = 0; layout < 6; ++layout) {
        host.post_command(CM_CLEAR);
        host.pump();
        const std::vector<Charge> charges = RandomCharges(rng, count(rng));
        SetCharges(charges);
        w->ScrollX = static_cast<std::int16_t>(scroll_x(rng));
        w->ScrollY = static_cast<std::int16_t>(scroll_y(rng));
        MarkScreen();
        ExpectAutomaticMatches(charges);
        // The command itself leaves only the view to repaint, without erasing.
        const Pending p = TakePending(PANEL_WIDTH + 10, 10);
        ExpectRect(p.bounds, View());
        EXPECT_FALSE(p.erased);
    }
}

TEST_F(PlainFieldTest, AutomaticPictureOfTouchingAndFarChargesAndNegativeScroll) {
    // Lines that start inside another charge's circle, on a charge, beside the canvas, from a
    // window wider than the canvas.
    const std::vector<Charge> charges = {{400, 400, 3},  {420, 410, -2}, {30, 770, 1},
                                         {-20, 200, -1}, {790, 5, 2},    {440, 400, 0}};
    SetCharges(charges);
    host.resize(1100, 1000);
    host.pump();
    ASSERT_LT(w->ScrollX, 0);
    ExpectAutomaticMatches(charges);
}

TEST_F(PlainFieldTest, AutomaticPictureWithoutChargesLeavesNothingToRepaint) {
    const std::vector<COLORREF> before = w->MemBitmap->bits;
    MarkScreen();
    ExpectAutomaticMatches({});
    EXPECT_EQ(w->MemBitmap->bits, before);
    const RECT left = TakePending(PANEL_WIDTH + 10, 10).bounds;
    EXPECT_TRUE(left.right <= left.left || left.bottom <= left.top);
}

// The map: the canvas, the readout after every column of both passes and at the end, and the
// whole client area left to repaint without erasing.
struct MapCase {
    const char* what;
    std::vector<Charge> charges;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.what; }

class PlainMap : public PlainFieldTest, public testing::WithParamInterface<MapCase> {
protected:
    void ExpectMapMatches(const std::vector<Charge>& charges) {
        SCOPED_TRACE(Describe(charges));
        SetCharges(charges);
        Reference want(*w->MemBitmap);
        std::vector<int> progress;
        plain::Map(want.dc(), charges, &progress);
        MarkScreen();
        host.readout = &w->Disp[6];
        host.shown.clear();
        TMessage msg;
        msg.Receiver = w->HWindow;
        msg.Message = WM_COMMAND;
        msg.WParam = CM_AUTOVLINES;
        w->CMAutoDrawVLines(msg);
        host.readout = nullptr;
        EXPECT_EQ(Differences(*w->MemBitmap, want.bitmap()), "");
        EXPECT_EQ(host.shown, progress);
        const Pending p = TakePending(PANEL_WIDTH + 10, 10);
        ExpectRect(p.bounds, Client());
        EXPECT_FALSE(p.erased);
    }
};

TEST_P(PlainMap, MatchesThePlainMap) { ExpectMapMatches(GetParam().charges); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainMap,
    testing::Values(MapCase{"one positive charge in the middle", {{400, 400, 1}}},
                    MapCase{"one negative charge: nothing above hi", {{400, 400, -1}}},
                    MapCase{"a charge on odd pixels is not sampled at itself", {{401, 399, 3}}},
                    MapCase{"a charge at the first sample", {{0, 0, -5}, {600, 600, 2}}},
                    MapCase{"every charge beside the canvas", {{-30, -30, 4}, {850, 400, -2}}},
                    MapCase{"a charge of nothing", {{400, 400, 0}}},
                    MapCase{"no charges: the flat field's shade", {}}),
    [](const testing::TestParamInfo<MapCase>& info) { return std::to_string(info.index); });

TEST_F(PlainMap, RandomLayoutsUpToAFullTable) {
    std::mt19937 rng(4242);
    for (int n : {2, 5, 9, 50}) ExpectMapMatches(RandomCharges(rng, n));
}

}  // namespace
