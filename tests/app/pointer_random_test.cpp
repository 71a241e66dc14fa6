// The pointer's readings and the test-charge arrow on random layouts, each worked out here a
// second time straight from the rules (the potential sum, the sampled differences, the
// arrow's head turned onto the x axis and back, the 16-bit position words, the %g text of
// the readouts, lines that leave out their end point) and compared with what the window shows.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "app/arrow.h"
#include "field/arrow_geometry.h"
#include "fixture.h"

namespace {

struct Charge {
    int x, y, q;
};

float Potential(const std::vector<Charge>& charges, int px, int py) {
    float sum = 0.0f;
    for (const Charge& c : charges) {
        const float dx = static_cast<float>(px - c.x);  // exact: both are small integers
        const float dy = static_cast<float>(py - c.y);
        float v;
        if (dx == 0.0f && dy == 0.0f)
            v = static_cast<float>(c.q * 0.71);
        else
            v = static_cast<float>(c.q / std::sqrt(double{dx} * dx + double{dy} * dy));
        sum = static_cast<float>(double{v} + sum);
    }
    return sum;
}

// The two samples of a coordinate: (c - 1, c) right of 0, (0, 0) at 0, (c, c + 1) left of 0.
int Below(int c) { return c >= 1 ? c - 1 : c; }
int Above(int c) { return c >= 0 ? c : c + 1; }

struct Figure {
    std::int64_t tail_x, tail_y, tip_x, tip_y, x1, y1, x2, y2;
};

std::int64_t Trunc(double v) { return static_cast<std::int64_t>(std::trunc(v)); }

// The arrow of a pointer at client (x, y) from the raw differences of the potential there.
Figure ArrowFrom(float fx, float fy, int x, int y) {
    Figure f{x, y, Trunc(x + 100000.0 * fx), Trunc(y + 100000.0 * fy), 0, 0, 0, 0};
    if (fx == 0.0f) fx = 0.0001f;
    const float a = static_cast<float>(std::atan(double{fy} / double{fx}));
    const float sx = static_cast<float>(100000.0 * fx);
    const float sy = static_cast<float>(100000.0 * fy);
    float u = static_cast<float>(sx * std::cos(-double{a}) - sy * std::sin(-double{a}));
    float w = static_cast<float>(sx * std::sin(-double{a}) + sy * std::cos(-double{a}));
    u = static_cast<float>(fx < 0 ? u + 5.0 : u - 5.0);
    w = static_cast<float>(w - 5.0);
    f.x1 = Trunc(u * std::cos(double{a}) - w * std::sin(double{a})) + x;
    f.y1 = Trunc(u * std::sin(double{a}) + w * std::cos(double{a})) + y;
    w = static_cast<float>(w + 10.0);
    f.x2 = Trunc(u * std::cos(double{a}) - w * std::sin(double{a})) + x;
    f.y2 = Trunc(u * std::sin(double{a}) + w * std::cos(double{a})) + y;
    return f;
}

Figure ArrowAt(const std::vector<Charge>& charges, int cx, int cy, int x, int y) {
    const float fx = static_cast<float>(double{Potential(charges, Below(cx), cy)} -
                                        Potential(charges, Above(cx), cy));
    const float fy = static_cast<float>(double{Potential(charges, cx, Below(cy))} -
                                        Potential(charges, cx, Above(cy)));
    return ArrowFrom(fx, fy, x, y);
}

// Calls put(x, y) for the pixels of a line from (x0, y0) to (x1, y1) without its end point:
// one pixel per step along the longer axis, the other coordinate the nearest to the exact
// line, halves toward the start. Only the first `limit` steps are walked.
template <class Put>
void Line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Put&& put,
          std::int64_t limit = std::int64_t{1} << 14) {
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    for (std::int64_t i = 0; i < std::min(n, limit); ++i) {
        const std::int64_t minor_total = x_major ? dy : dx;
        const __int128 m = std::llabs(minor_total);
        const std::int64_t k = static_cast<std::int64_t>((2 * m * i + n - 1) / (2 * __int128{n}));
        const std::int64_t minor = minor_total < 0 ? -k : k;
        const std::int64_t major = (x_major ? dx : dy) < 0 ? -i : i;
        put(x_major ? x0 + major : x0 + minor, x_major ? y0 + minor : y0 + major);
    }
}

// The whole figure as far as any window or the canvas can show it: 2^14 steps of the shaft
// reach past both, and a head farther away than that lies out of sight.
template <class Put>
void Polyline(const Figure& f, Put&& put) {
    Line(f.tail_x, f.tail_y, f.tip_x, f.tip_y, put);
    constexpr std::int64_t sight = std::int64_t{1} << 14;
    if (std::llabs(f.tip_x - f.tail_x) > sight || std::llabs(f.tip_y - f.tail_y) > sight) return;
    Line(f.tip_x, f.tip_y, f.x1, f.y1, put);
    Line(f.x1, f.y1, f.x2, f.y2, put);
    Line(f.x2, f.y2, f.tip_x, f.tip_y, put);
}

// The readout's places for a value: %g with one digit fewer than the places, an exponent's
// mantissa cut to its first digit, again with one digit when still too long, filled from the
// right with the point riding on the digit before it, and the sign in the leftmost place.
struct Shown {
    std::vector<int> sym;
    int point = -1;
    bool operator==(const Shown&) const = default;
};

Shown Readout(float value, int n) {
    char s[512];
    std::snprintf(s, sizeof s, "%.*g", n - 1, std::fabs(double{value}));
    if (char* e = std::strchr(s, 'e')) std::memmove(s + 1, e, std::strlen(e) + 1);
    if (static_cast<int>(std::strlen(s)) > n)
        std::snprintf(s, sizeof s, "%.1g", std::fabs(double{value}));
    Shown out{std::vector<int>(n, -2), -1};
    const int len = static_cast<int>(std::strlen(s));
    if (len > n) {
        std::fill(out.sym.begin(), out.sym.end(), -1);
    } else {
        int place = n - 1;
        for (int i = len - 1; i >= 0; --i) {
            const char ch = s[i];
            if (ch == '.') {
                out.point = place;  // on the digit before it, which takes this place
                continue;
            }
            out.sym[place] = ch >= '0' && ch <= '9' ? ch - '0'
                             : ch == 'e'            ? -3
                             : ch == '-'            ? -1
                                                    : -2;
            --place;
        }
    }
    out.sym[0] = value < 0 ? -1 : -2;
    return out;
}

Shown ShownBy(const display& d) { return {std::vector<int>(d.sym, d.sym + d.ndig), d.point}; }

class PointerRandom : public MainWindowTest {
protected:
    std::mt19937 random{20261222};

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    std::vector<Charge> PlaceCharges(bool stack) {
        std::vector<Charge> charges;
        const int n = Uniform(stack ? 3 : 1, 12);
        for (int i = 0; i < n; ++i) {
            int q = Uniform(-5, 4);
            if (q >= 0) ++q;
            int x = Uniform(-50, 850), y = Uniform(-50, 850);
            // Now and then a stack of the strongest charges a file may give, one on another:
            // beside it the tip lies billions of pixels away.
            if (stack && i < 3) {
                q = q < 0 ? -32767 : 32767;
                x = Uniform(300, 500);
                y = Uniform(300, 500);
                if (i > 0) x = charges[0].x, y = charges[0].y, q = charges[0].q;
            }
            charges.push_back({x, y, q});
            w->Q[w->NQ].Set(charges.back().x, charges.back().y, q);
            ++w->NQ;
        }
        return charges;
    }

    // A view offset and window size of their own for each layout.
    void ChooseView() {
        host.resize(Uniform(300, 1100), Uniform(250, 1000));
        host.pump();
        const HeadlessHost::ScrollBar* bar = host.scroll_bar(true);
        if (bar->high > 0) host.scroll(true, SB_THUMBPOSITION, Uniform(0, bar->high));
        bar = host.scroll_bar(false);
        if (bar->high > 0) host.scroll(false, SB_THUMBPOSITION, Uniform(0, bar->high));
        host.pump();
    }

    RECT ViewClip() const {
        RECT client;
        GetClientRect(w->HWindow, &client);
        const int bar = GetSystemMetrics(SM_CXHTHUMB);
        return {PANEL_WIDTH, 0, client.right - bar, client.bottom - bar};
    }

    std::vector<COLORREF> Surface() const { return host.surface()->bits; }
    // The client surface over the view, without the panel's readouts.
    std::vector<COLORREF> View() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < w->ViewH; ++y)
            for (int x = PANEL_WIDTH; x < PANEL_WIDTH + w->ViewW; ++x) out.push_back(Screen(x, y));
        return out;
    }
};

TEST_F(PointerRandom, ArrowReadoutsAndStampAgreeWithTheRules) {
    int far_tips = 0, cut_tips = 0, arrows = 0;
    for (int layout = 0; layout < 20; ++layout) {
        SCOPED_TRACE(testing::Message() << "layout " << layout);
        Command(CM_REMOVEALLQ);
        const std::vector<Charge> charges = PlaceCharges(layout % 3 == 0);
        Command(CM_CLEAR);  // draws the charges, repaints the whole client area
        ChooseView();
        Command(CM_TESTCHARGE);
        const RECT clip = ViewClip();
        const int width = host.surface()->width;
        const std::vector<COLORREF> plain = Surface();
        Figure last{};
        for (int move = 0; move < 8; ++move) {
            int x = Uniform(PANEL_WIDTH + 1, clip.right + 20);
            int y = Uniform(-20, clip.bottom + 20);
            if (move < 3) {
                // A few pixels from a charge, where the tip reaches far out of the window.
                const Charge& c =
                    charges[move == 0 ? 0 : Uniform(0, static_cast<int>(charges.size()) - 1)];
                const int d = move == 0 ? 2 : 4;
                const int near_x = c.x + Uniform(-d, d) + PANEL_WIDTH - w->ScrollX;
                const int near_y = c.y + Uniform(-d, d) - w->ScrollY;
                if (near_x > PANEL_WIDTH && near_x < clip.right && near_y >= 0 &&
                    near_y < clip.bottom) {
                    x = near_x;
                    y = near_y;
                }
            }
            const int cx = x - PANEL_WIDTH + w->ScrollX, cy = y + w->ScrollY;
            const Figure f = ArrowAt(charges, cx, cy, x, y);
            const bool kept = std::llabs(f.tip_x - x) <= ARROW_FAR_TIP &&
                              std::llabs(f.tip_y - y) <= ARROW_FAR_TIP;
            far_tips += std::llabs(f.tip_x - x) > 32767 || std::llabs(f.tip_y - y) > 32767;
            cut_tips += !kept;
            ++arrows;
            host.move_mouse(x, y);
            host.pump();
            SCOPED_TRACE(testing::Message() << "pointer " << x << ", " << y);
            ASSERT_EQ(OldX, x);
            ASSERT_EQ(OldY, y);
            // A tip beyond the far limit is held nearer, on the same line; what shows is the same.
            if (kept) {
                EXPECT_EQ(OldDX, f.tip_x);
                EXPECT_EQ(OldDY, f.tip_y);
                EXPECT_EQ(AX1, f.x1);
                EXPECT_EQ(AY1, f.y1);
                EXPECT_EQ(AX2, f.x2);
                EXPECT_EQ(AY2, f.y2);
            }
            last = f;

            // The view shows the canvas with this one arrow in NOT-XOR red, cut to the view.
            std::vector<COLORREF> want = plain;
            Polyline(f, [&](std::int64_t px, std::int64_t py) {
                if (px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom)
                    return;
                COLORREF& p = want[static_cast<std::size_t>(py) * width + px];
                p = ~(p ^ kRed) & 0xFFFFFF;
            });
            const std::vector<COLORREF> have = Surface();
            for (int py = clip.top; py < clip.bottom; ++py)
                for (int px = clip.left; px < clip.right; ++px)
                    if (have[py * width + px] != want[py * width + px])
                        FAIL() << "at " << px << ", " << py << " have "
                               << Hex(have[py * width + px]) << " want "
                               << Hex(want[py * width + px]);

            // The position words: ((x + ScrollX) * 10 - 5000) / 5 and likewise for y with
            // 4000, each step in 16 bits, then in hundredths.
            auto word = [](int v) { return static_cast<int>(static_cast<std::int16_t>(v)); };
            const int twice_x = word(word(word(x + w->ScrollX) * 10) - 5000) / 5;
            const int twice_y = word(word(word(y + w->ScrollY) * 10) - 4000) / 5;
            EXPECT_EQ(ShownBy(w->Disp[0]), Readout(static_cast<float>(twice_x / 100.0), 6));
            EXPECT_EQ(ShownBy(w->Disp[1]), Readout(static_cast<float>(-twice_y / 100.0), 6));

            // The probe at the same point.
            host.mouse(WM_RBUTTONDOWN, x, y);
            host.pump();
            const double pi_ep = 0.144f;
            const float v = static_cast<float>(pi_ep * Potential(charges, cx, cy));
            const float ex = static_cast<float>(pi_ep * (double{Potential(charges, Below(cx), cy)} -
                                                         Potential(charges, Above(cx), cy)));
            const float ey =
                static_cast<float>(-pi_ep * (double{Potential(charges, cx, Below(cy))} -
                                             Potential(charges, cx, Above(cy))));
            const float e = static_cast<float>(std::sqrt(double{ex} * ex + double{ey} * ey));
            EXPECT_EQ(ShownBy(w->Disp[2]), Readout(v, 6)) << v;
            EXPECT_EQ(ShownBy(w->Disp[3]), Readout(e, 6)) << e;
            EXPECT_EQ(ShownBy(w->Disp[4]), Readout(ex, 6)) << ex;
            EXPECT_EQ(ShownBy(w->Disp[5]), Readout(ey, 6)) << ey;
            host.mouse(WM_RBUTTONUP, x, y);
            host.pump();
        }

        // A click stamps the last arrow into the canvas in plain red, moved by the view's
        // offset, and changes the screen nowhere.
        if (OldX == 0 && OldY == 0) continue;
        std::vector<COLORREF> want = CanvasBits();
        Polyline(last, [&](std::int64_t px, std::int64_t py) {
            px += w->ScrollX - PANEL_WIDTH;
            py += w->ScrollY;
            if (px >= 0 && px < CANVAS_SIDE && py >= 0 && py < CANVAS_SIDE)
                want[static_cast<std::size_t>(py) * CANVAS_SIDE + px] = kRed;
        });
        const std::vector<COLORREF> screen = Surface();
        host.click(OldX, OldY);
        host.pump();
        EXPECT_EQ(CanvasBits(), want);
        EXPECT_EQ(Surface(), screen);
    }
    // The layouts gave arrows enough, some reaching past 16 bits and some past the far limit.
    EXPECT_GT(arrows, 40);
    EXPECT_GT(far_tips, 0);
    EXPECT_GT(cut_tips, 0);
}

TEST_F(PointerRandom, ChoosingTheTestChargeAgainForgetsTheArrowAndLeavesItOnTheScreen) {
    w->Q[0].Set(400, 300, 2);
    w->NQ = 1;
    Command(CM_CLEAR);
    const std::vector<COLORREF> plain = View();
    Command(CM_TESTCHARGE);
    host.move_mouse(ClientX(440), ClientY(330));
    host.pump();
    const std::vector<COLORREF> first = View();
    ASSERT_NE(first, plain);
    // The record is cleared without drawing: the figure stays where it was.
    Command(CM_TESTCHARGE);
    EXPECT_EQ(OldX, 0);
    EXPECT_EQ(OldY, 0);
    EXPECT_EQ(View(), first);
    // The next move draws its arrow beside it; a repaint of the view then shows only that one.
    host.move_mouse(ClientX(360), ClientY(260));
    host.pump();
    const std::vector<COLORREF> both = View();
    InvalidateRect(w->HWindow, nullptr, FALSE);
    host.pump();
    const std::vector<COLORREF> second = View();
    EXPECT_NE(second, both);
    Command(CM_ELINES);
    EXPECT_EQ(View(), plain);
}

TEST(ArrowRandom, TipAndCornersFollowTheRulesOverEveryDirectionAndLength) {
    // Differences from a thousandth of a pixel's worth to tips some 30000 pixels away, in
    // every direction, with exact zeros and equal components among them.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> angle(-M_PI, M_PI), length(-8.0, -0.5);
    std::uniform_int_distribution<int> place(101, 1500), shape(0, 9);
    for (int i = 0; i < 200000; ++i) {
        const double r = std::pow(10.0, length(random)), t = angle(random);
        float fx = static_cast<float>(r * std::cos(t)), fy = static_cast<float>(r * std::sin(t));
        if (shape(random) == 0) fx = 0.0f;
        if (shape(random) == 0) fy = 0.0f;
        if (shape(random) == 0) fy = shape(random) < 5 ? fx : -fx;
        const int x = place(random), y = place(random) - 200;
        const Figure want = ArrowFrom(fx, fy, x, y);
        const ArrowFigure have = ArrowGeometry({fx, fy}, x, y);
        ASSERT_TRUE(have.tip_x == want.tip_x && have.tip_y == want.tip_y && have.x1 == want.x1 &&
                    have.y1 == want.y1 && have.x2 == want.x2 && have.y2 == want.y2)
            << "differences " << fx << ", " << fy << " at " << x << ", " << y;
    }
}

TEST(ReadoutText, PlacesOfRandomValuesFollowTheirGeneralText) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-9, 7);
    display d{};
    for (const int n : {6, 4}) {
        d.init(5, 0, 95, 1, n, "gif", "0");
        for (int i = 0; i < 20000; ++i) {
            float value = static_cast<float>(mantissa(random) * std::pow(10.0, exponent(random)));
            // Some values on the edges of rounding: whole hundredths, as the position shows.
            if (i % 4 == 0) value = static_cast<float>(std::round(value * 100) / 100.0);
            d.format(value);
            ASSERT_EQ(ShownBy(d), Readout(value, n)) << value << " in " << n << " places";
        }
    }
}

}  // namespace
