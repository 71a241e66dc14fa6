#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "field/field_line.h"
#include "field/ladunek.h"
#include "field/potential.h"
#include "support/charge.h"

namespace {

struct Segment {
    int x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

struct Traced {
    FieldLine line;
    std::vector<Segment> segments;
};

// A line through (x0, y0) in the potential of the charges themselves.
Traced Trace(const std::vector<ladunek>& charges, float x0, float y0) {
    Traced t;
    const ladunek* table = charges.data();
    const int count = static_cast<int>(charges.size());
    t.line = TraceFieldLine([&](int x, int y) { return GlobalPotential(table, count, x, y); },
                            table, count, x0, y0,
                            [&](int x1, int y1, int x2, int y2) {
                                t.segments.push_back({x1, y1, x2, y2});
                            });
    return t;
}

// One pass in a potential given by a formula, with the charges only for the near test.
Traced TracePass(const std::function<float(int, int)>& V, const std::vector<ladunek>& charges,
                 float x0, float y0, float s) {
    Traced t;
    t.line.forward = TraceFieldLinePass(V, charges.data(), static_cast<int>(charges.size()), x0, y0,
                                        s, [&](int x1, int y1, int x2, int y2) {
                                            t.segments.push_back({x1, y1, x2, y2});
                                        });
    return t;
}

// Within 5 pixels of the charge on both axes, on neither its row nor its column.
bool EndsNear(const FieldLinePass& p, const ladunek& c) {
    const float ax = std::fabs(p.x - c.x), ay = std::fabs(p.y - c.y);
    return ax != 0.0f && ay != 0.0f && ax < 5.0f && ay < 5.0f;
}

TEST(FieldLine, WithoutChargesNothingIsDrawn) {
    const Traced t = Trace({}, 450.0f, 400.0f);
    EXPECT_TRUE(t.segments.empty());
    EXPECT_EQ(t.line.forward.steps, 0);
    EXPECT_EQ(t.line.backward.steps, 0);
}

TEST(FieldLine, FromOneChargeOutToTheEdgeAndBackToTheCharge) {
    const ladunek q = Charge(400, 400, 1);
    const Traced t = Trace({q}, 450.0f, 400.0f);
    EXPECT_GE(t.line.forward.x, 800.0f);
    EXPECT_LT(t.line.forward.x, 801.0f);
    EXPECT_NEAR(t.line.forward.y, 400.0f, 10.0f);
    EXPECT_GE(t.line.forward.steps, 349);
    EXPECT_TRUE(EndsNear(t.line.backward, q)) << t.line.backward.x << "," << t.line.backward.y;
    EXPECT_LT(t.line.backward.x, 405.0f);
    EXPECT_GE(t.line.backward.steps, 45);
    EXPECT_EQ(t.segments.size(), static_cast<size_t>(t.line.forward.steps + t.line.backward.steps));
    // Both passes start at the clicked pixel, the forward one first, and each segment is one step
    // of one pixel at most from where the previous one ended.
    ASSERT_FALSE(t.segments.empty());
    EXPECT_EQ(t.segments.front().x1, 450);
    EXPECT_EQ(t.segments.front().y1, 400);
    EXPECT_EQ(t.segments[t.line.forward.steps].x1, 450);
    EXPECT_EQ(t.segments[t.line.forward.steps].y1, 400);
    for (size_t i = 0; i < t.segments.size(); ++i) {
        const Segment& s = t.segments[i];
        EXPECT_LE(std::abs(s.x2 - s.x1), 1) << i;
        EXPECT_LE(std::abs(s.y2 - s.y1), 1) << i;
        if (i > 0 && i != static_cast<size_t>(t.line.forward.steps)) {
            EXPECT_EQ(s.x1, t.segments[i - 1].x2) << i;
            EXPECT_EQ(s.y1, t.segments[i - 1].y2) << i;
        }
    }
}

TEST(FieldLine, OfADipoleRunsFromChargeToCharge) {
    const ladunek plus = Charge(300, 400, 1), minus = Charge(500, 400, -1);
    const Traced t = Trace({plus, minus}, 400.0f, 400.0f);
    EXPECT_TRUE(EndsNear(t.line.forward, minus)) << t.line.forward.x << "," << t.line.forward.y;
    EXPECT_TRUE(EndsNear(t.line.backward, plus)) << t.line.backward.x << "," << t.line.backward.y;
}

TEST(FieldLine, AcrossTheTopEdgeRunsAlongRowZero) {
    // In -0.5 < y < 0.5 both vertical samples fall on row 0, so Ey = 0 there: a line that comes
    // up across the top edge steps sideways along that strip, drawn on row 0, until it reaches
    // the right edge. It does not come back into the canvas below.
    const ladunek q = Charge(400, 40, 1);
    const Traced t = Trace({q}, 420.0f, 20.0f);
    const FieldLinePass& f = t.line.forward;
    EXPECT_GE(f.x, 800.0f);
    EXPECT_GT(f.y, -0.5f);
    EXPECT_LT(f.y, 0.5f);
    EXPECT_NE(f.y, 0.0f);
    // The pass ends in a long run of plain steps to the right along row 0, which begins where
    // the line came up from inside the canvas.
    const auto along_row_zero = [](const Segment& s) {
        return s.y1 == 0 && s.y2 == 0 && s.x2 == s.x1 + 1;
    };
    size_t run = static_cast<size_t>(f.steps);
    while (run > 0 && along_row_zero(t.segments[run - 1])) --run;
    EXPECT_GT(f.steps - static_cast<int>(run), 300);
    ASSERT_GT(run, 0u);
    EXPECT_GT(t.segments[run - 1].y1, 0);
    EXPECT_LT(t.segments[run - 1].x2, 500);
    EXPECT_TRUE(EndsNear(t.line.backward, q));
}

// Potentials given by formulas, to put positions exactly where the edge tests look.
float Rising(int x, int) { return static_cast<float>(x); }      // forward: Ex = -1, left
float Falling(int x, int) { return static_cast<float>(-x); }    // forward: Ex = +1, right
float RisingDown(int, int y) { return static_cast<float>(y); }  // forward: Ey = -1, up

struct EdgeCase {
    const char* what;
    float (*V)(int, int);
    float x0, y0, s;
    int steps;
    float end_x, end_y;
};

class Edges : public testing::TestWithParam<EdgeCase> {};

TEST_P(Edges, EndWhereTheEndTestSays) {
    const EdgeCase& c = GetParam();
    const Traced t = TracePass(c.V, {}, c.x0, c.y0, c.s);
    EXPECT_EQ(t.line.forward.steps, c.steps);
    EXPECT_EQ(t.line.forward.x, c.end_x);
    EXPECT_EQ(t.line.forward.y, c.end_y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Edges,
    testing::Values(
        EdgeCase{"a step onto x = 0.0 ends the pass", Rising, 3.0f, 400.0f, 1.0f, 3, 0.0f, 400.0f},
        EdgeCase{"a step onto y = 0.0 ends the pass", RisingDown, 300.0f, 2.0f, 1.0f, 2, 300.0f,
                 0.0f},
        EdgeCase{"past x = 0 a line goes on to the step limit", Rising, 3.5f, 400.0f, 1.0f, 3000,
                 3.5f - 3000.0f, 400.0f},
        EdgeCase{"x = 800 ends the pass", Falling, 797.0f, 400.0f, 1.0f, 3, 800.0f, 400.0f},
        EdgeCase{"beyond x = 800 too", Falling, 796.5f, 400.0f, 1.0f, 4, 800.5f, 400.0f},
        EdgeCase{"the backward pass steps against the field", Rising, 797.0f, 400.0f, -1.0f, 3,
                 800.0f, 400.0f},
        // Both samples of Ex lie on column 0 and Ey is 0: no field, no step.
        EdgeCase{"Ex = 0 for 0 < x < 0.5", Falling, 0.25f, 400.0f, 1.0f, 0, 0.25f, 400.0f},
        EdgeCase{"Ex = 0 for -0.5 < x < 0", Falling, -0.25f, 400.0f, 1.0f, 0, -0.25f, 400.0f},
        EdgeCase{"Ex from columns 0 and 1 at x = 0.5", Falling, 0.5f, 400.0f, 1.0f, 800, 800.5f,
                 400.0f}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::to_string(info.index); });

TEST(FieldLine, NearTestSkipsChargesOnTheLinesRowOrColumn) {
    // A line straight up column 400 from y = 310; ends on y = 0 unless a charge stops it.
    struct Case {
        ladunek charge;
        int steps;
    } cases[] = {
        {Charge(400, 300, 0), 310},  // on the column: never near, though the line runs over it
        {Charge(400, 300, 5), 310},  // its q plays no part in the test
        {Charge(401, 300, 0), 6},    // one column aside: near at y = 304
        {Charge(395, 300, 0), 310},  // five columns aside is not within 5
        {Charge(404, 290, 0), 16},   // at y = 294
    };
    for (const Case& c : cases) {
        const Traced t = TracePass(RisingDown, {c.charge}, 400.0f, 310.0f, 1.0f);
        EXPECT_EQ(t.line.forward.steps, c.steps) << c.charge.x << "," << c.charge.y;
    }
}

TEST(FieldLine, EveryPassEndsAfterAtMost3000Steps) {
    // A field along a row, followed away from the canvas to the left: only the limit ends it.
    const Traced t = TracePass(Rising, {}, -10.0f, 400.0f, 1.0f);
    EXPECT_EQ(t.line.forward.steps, FIELD_LINE_MAX_STEPS);
    EXPECT_EQ(t.segments.size(), 3000u);
}

TEST(AutomaticFieldLines, NineLinesPerElementaryChargeUpToTheMenusLargest) {
    struct Case {
        int q, lines;
    } cases[] = {{0, 0},  {1, 9},   {-1, 9}, {2, 18},     {-2, 18},
                 {5, 45}, {-5, 45}, {6, 45}, {32767, 45}, {-32768, 45}};
    for (const Case& c : cases)
        EXPECT_EQ(FieldLinesAroundCharge(static_cast<std::int16_t>(c.q)), c.lines) << c.q;
}

TEST(AutomaticFieldLines, StartsOnTheCircleClockwiseFromPlusX) {
    const FieldLineStart first = FieldLineStartAround(400, 400, 0, 18);
    EXPECT_EQ(first.x, 430.0f);
    EXPECT_EQ(first.y, 400.0f);
    // A quarter turn points down the screen (+y), half a turn to the left.
    const FieldLineStart quarter = FieldLineStartAround(400, 400, 9, 36);
    EXPECT_NEAR(quarter.x, 400.0f, 1e-4);
    EXPECT_EQ(quarter.y, 430.0f);
    const FieldLineStart half = FieldLineStartAround(100, 200, 9, 18);
    EXPECT_EQ(half.x, 70.0f);
    EXPECT_NEAR(half.y, 200.0f, 1e-4);
    for (int j = 0; j < 18; ++j) {
        const FieldLineStart s = FieldLineStartAround(400, 400, j, 18);
        const double angle = std::atan2(s.y - 400.0, s.x - 400.0) * 180.0 / 3.14159265358979;
        EXPECT_NEAR(std::remainder(angle - 20.0 * j, 360.0), 0.0, 1e-3) << j;
        EXPECT_NEAR(std::hypot(s.x - 400.0, s.y - 400.0), 30.0, 1e-4) << j;
    }
}

}  // namespace
