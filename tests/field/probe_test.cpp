#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "field/arrow_geometry.h"
#include "field/ladunek.h"
#include "field/potential.h"
#include "field/probe.h"
#include "platform/gdi/gdi.h"

namespace {

// Two charges, so that the field has both components almost everywhere.
struct Layout {
    ladunek q[2];
    Layout() {
        q[0].Set(300, 400, 2);
        q[1].Set(520, 330, -3);
    }
    float operator()(int x, int y) const { return GlobalPotential(q, 2, x, y); }
};

struct ProbeCase {
    int cx, cy;
    int left, right;  // the sampled columns, as the definition lists them for this cx
    int up, down;     // the sampled rows
};

class Probe : public testing::TestWithParam<ProbeCase> {};

TEST_P(Probe, GivesTheScaledPotentialAndDifferencesOfItsSampledNeighbours) {
    const ProbeCase& c = GetParam();
    const Layout V;
    const double pi_ep = 0.144f;
    const float v = static_cast<float>(pi_ep * V(c.cx, c.cy));
    const float ex = static_cast<float>(pi_ep * (double{V(c.left, c.cy)} - V(c.right, c.cy)));
    const float ey = static_cast<float>(-pi_ep * (double{V(c.cx, c.up)} - V(c.cx, c.down)));
    const float e = static_cast<float>(std::sqrt(double{ex} * ex + double{ey} * ey));

    const ProbeReading r = ProbeField(V, c.cx, c.cy);
    EXPECT_EQ(r.V, v);
    EXPECT_EQ(r.Ex, ex);
    EXPECT_EQ(r.Ey, ey);
    EXPECT_EQ(r.E, e);

    const FieldDifference f = FieldDifferences(V, c.cx, c.cy);
    EXPECT_EQ(f.x, static_cast<float>(double{V(c.left, c.cy)} - V(c.right, c.cy)));
    EXPECT_EQ(f.y, static_cast<float>(double{V(c.cx, c.up)} - V(c.cx, c.down)));
}

INSTANTIATE_TEST_SUITE_P(Points, Probe,
                         testing::Values(ProbeCase{350, 380, 349, 350, 379, 380},
                                         // Left of the canvas, as under the panel.
                                         ProbeCase{-40, 300, -40, -39, 299, 300},
                                         // Column 0 samples itself twice: no x field.
                                         ProbeCase{0, 420, 0, 0, 419, 420},
                                         ProbeCase{410, -7, 409, 410, -7, -6}));

TEST(Probe, ShowsTheFieldsSignsAsTheReadoutsDefineThem) {
    ladunek q;
    q.Set(400, 400, 1);
    auto V = [&](int x, int y) { return GlobalPotential(&q, 1, x, y); };
    // Right of and above a positive charge the field points right and up (the one-sided
    // samples leave a trace of the other component).
    const ProbeReading right = ProbeField(V, 450, 400);
    EXPECT_GT(right.Ex, 0.0f);
    EXPECT_LT(std::fabs(right.Ey), right.Ex / 50);
    const ProbeReading above = ProbeField(V, 400, 350);
    EXPECT_GT(above.Ey, 0.0f);
    EXPECT_LT(std::fabs(above.Ex), above.Ey / 50);
    // The arrow's difference is in canvas orientation: negative above the charge.
    EXPECT_LT(FieldDifferences(V, 400, 350).y, 0.0f);
}

TEST(Probe, ReadsZeroWithoutCharges) {
    auto none = [](int x, int y) { return GlobalPotential(nullptr, 0, x, y); };
    const ProbeReading r = ProbeField(none, 123, 456);
    EXPECT_EQ(r.V, 0.0f);
    EXPECT_EQ(r.E, 0.0f);
    EXPECT_EQ(r.Ex, 0.0f);
    EXPECT_EQ(r.Ey, 0.0f);
}

struct ArrowCase {
    const char* name;
    float fx, fy;
    int tip_dx, tip_dy;  // from the pointer
    int x1, y1, x2, y2;  // corners, from the pointer
};

class Arrow : public testing::TestWithParam<ArrowCase> {};

TEST_P(Arrow, HasItsTipAndHeadWhereTheDefinitionPutsThem) {
    const ArrowCase& c = GetParam();
    const int x = 333, y = 222;
    const ArrowFigure a = ArrowGeometry({c.fx, c.fy}, x, y);
    EXPECT_EQ(a.tip_x, x + c.tip_dx);
    EXPECT_EQ(a.tip_y, y + c.tip_dy);
    EXPECT_EQ(a.x1, x + c.x1);
    EXPECT_EQ(a.y1, y + c.y1);
    EXPECT_EQ(a.x2, x + c.x2);
    EXPECT_EQ(a.y2, y + c.y2);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, Arrow,
    testing::Values(
        // No field: only the head, pointing toward +x.
        ArrowCase{"none", 0.0f, 0.0f, 0, 0, 5, -5, 5, 5},
        // A vertical shaft: its tip is exact, its head computed for the direction (10, Sy).
        ArrowCase{"down", 0.0f, 0.001f, 0, 100, 14, 94, 4, 95},
        // A shaft to the left (97.65625 pixels, exact in single precision): the head lies
        // behind the tip, toward the tail, and both truncate toward zero.
        ArrowCase{"left", -0.0009765625f, 0.0f, -98, 0, -92, -5, -92, 5},
        ArrowCase{"right", 0.002f, 0.0f, 200, 0, 195, -5, 195, 5}),
    [](const testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

TEST(Arrow, KeepsAFarTipBesideAStrongChargeWhole) {
    // The pointer one pixel right of a charge of 5: the tip lies some 145000 pixels away,
    // far beyond 16 bits, and stays there, with its head beside it.
    ladunek q;
    q.Set(400, 300, 5);
    auto V = [&](int x, int y) { return GlobalPotential(&q, 1, x, y); };
    const FieldDifference f = FieldDifferences(V, 401, 300);
    const ArrowFigure a = TestChargeArrow(V, 401, 300, 501, 150);
    EXPECT_EQ(a.tip_x, static_cast<std::int64_t>(501 + 100000.0 * f.x));
    EXPECT_EQ(a.tip_y, static_cast<std::int64_t>(150 + 100000.0 * f.y));
    EXPECT_GT(std::llabs(a.tip_x - 501), 100000);
    for (const int corner : {a.x1, a.x2}) EXPECT_LE(std::abs(corner - a.tip_x), 8);
    for (const int corner : {a.y1, a.y2}) EXPECT_LE(std::abs(corner - a.tip_y), 8);
}

// The pixels a line sets at steps 0 .. steps - 1, by the midpoint rule of the drawing layer,
// worked out here in exact integers.
std::vector<std::pair<std::int64_t, std::int64_t>> LinePixels(std::int64_t x0, std::int64_t y0,
                                                              std::int64_t x1, std::int64_t y1,
                                                              std::int64_t steps) {
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const __int128 dM = x_major ? std::llabs(dx) : std::llabs(dy);
    const __int128 dm = x_major ? std::llabs(dy) : std::llabs(dx);
    const int sM = (x_major ? dx : dy) > 0 ? 1 : -1;
    const int sm = (x_major ? dy : dx) > 0 ? 1 : ((x_major ? dy : dx) < 0 ? -1 : 0);
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (std::int64_t i = 0; i < steps; ++i) {
        // The minor offset: i dm / dM rounded to nearest, halves toward the start.
        const __int128 num = 2 * dm * i - dM, den = 2 * dM;
        const __int128 k = num >= 0 ? (num + den - 1) / den : -((-num) / den);
        const std::int64_t major = sM * i, minor = static_cast<std::int64_t>(sm * k);
        out.emplace_back(x_major ? x0 + major : x0 + minor, x_major ? y0 + minor : y0 + major);
    }
    return out;
}

TEST(ShortenedLineEnd, SetsTheSamePixelsAsTheFarLineOverItsReach) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> far(-(std::int64_t{1} << 40),
                                                    std::int64_t{1} << 40);
    std::uniform_int_distribution<std::int64_t> near(-3000, 3000);
    const std::int64_t reach = 2000;
    for (int n = 0; n < 300; ++n) {
        const std::int64_t x0 = near(random), y0 = near(random);
        // Mostly far ends in any direction; some nearly along an axis or a diagonal.
        std::int64_t x1 = far(random), y1 = far(random);
        if (n % 5 == 1) y1 = y0 + near(random);
        if (n % 5 == 2) x1 = x0 + (y1 - y0) + near(random) % 3;
        const LineEnd end = ShortenedLineEnd(x0, y0, x1, y1, reach);
        const std::int64_t major = std::max(std::llabs(end.x - x0), std::llabs(end.y - y0));
        ASSERT_GT(major, reach);
        ASSERT_LE(major, 3 * reach + 1);
        ASSERT_EQ(LinePixels(x0, y0, end.x, end.y, reach + 1),
                  LinePixels(x0, y0, x1, y1, reach + 1))
            << "from (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    }
}

TEST(ShortenedLineEnd, KeepsAnEndWithinReach) {
    const LineEnd end = ShortenedLineEnd(10, 20, 500, -300, 1000);
    EXPECT_EQ(end.x, 500);
    EXPECT_EQ(end.y, -300);
}

TEST(ShortenedLineEnd, AgreesWithTheDrawingLayer) {
    // The same comparison through the lines the program draws: a shaft toward a tip a billion
    // pixels away and its cut-off form set the same pixels of a small picture.
    constexpr int size = 120;
    auto draw = [&](int x0, int y0, int x1, int y1) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, size, size);
        HBITMAP old = SelectObject(dc, bitmap);
        std::fill(bitmap->bits.begin(), bitmap->bits.end(), RGB(0xEE, 0xEE, 0xEE));
        MoveTo(dc, x0, y0);
        LineTo(dc, x1, y1);
        std::vector<COLORREF> bits = bitmap->bits;
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return bits;
    };
    std::mt19937 random(11);
    std::uniform_int_distribution<int> far(-1000000000, 1000000000);
    for (int n = 0; n < 100; ++n) {
        const int x1 = far(random), y1 = far(random);
        const LineEnd end = ShortenedLineEnd(60, 60, x1, y1, 2 * size);
        EXPECT_EQ(draw(60, 60, static_cast<int>(end.x), static_cast<int>(end.y)),
                  draw(60, 60, x1, y1))
            << "toward (" << x1 << ", " << y1 << ")";
    }
}

TEST(Arrow, CutsOffATipBeyondTheFarLimitToItsVisibleShaft) {
    // Potential differences no single charge gives, as from many strong charges stacked.
    for (const FieldDifference f :
         {FieldDifference{30000.0f, -12345.0f}, FieldDifference{-5.0f, 40000.0f},
          FieldDifference{0.0f, -60000.0f}}) {
        const int x = 700, y = 300;
        const ArrowFigure a = ArrowGeometry(f, x, y);
        const std::int64_t tip_x = static_cast<std::int64_t>(x + 100000.0 * f.x);
        const std::int64_t tip_y = static_cast<std::int64_t>(y + 100000.0 * f.y);
        EXPECT_EQ(LinePixels(x, y, a.tip_x, a.tip_y, ARROW_REACH + 1),
                  LinePixels(x, y, tip_x, tip_y, ARROW_REACH + 1));
        // No head: its lines have no length.
        EXPECT_EQ(a.x1, a.tip_x);
        EXPECT_EQ(a.y2, a.tip_y);
    }
}

}  // namespace
