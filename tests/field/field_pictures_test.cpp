// The arrow lattice of the field and the field lines drawn once each.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "base/worker_pool.h"
#include "field/field_arrows.h"
#include "field/potential.h"
#include "field/probe.h"
#include "field/single_field_lines.h"
#include "layouts.h"
#include "support/charge.h"

namespace {

std::set<std::pair<int, int>> Nodes(const std::vector<FieldArrow>& arrows) {
    std::set<std::pair<int, int>> nodes;
    for (const FieldArrow& a : arrows) nodes.insert({a.x, a.y});
    return nodes;
}

// How many lines touch each charge: those started around it and those that ended near it.
std::vector<int> Touches(const std::vector<SingleFieldLine>& lines, int count) {
    std::vector<int> touches(static_cast<std::size_t>(count), 0);
    for (const SingleFieldLine& line : lines) {
        ++touches[static_cast<std::size_t>(line.from)];
        if (line.to >= 0 && line.to != line.from) ++touches[static_cast<std::size_t>(line.to)];
    }
    return touches;
}

std::vector<SingleFieldLine> Trace(const std::vector<ladunek>& charges) {
    return TraceSingleFieldLines(charges.data(), static_cast<int>(charges.size()),
                                 [](const SingleFieldLine&, int, int) {});
}

// The lines' passes run on the worker pool, on four threads here whatever the machine has (the
// browser build's tests under node have threads for no more than eight).
class SingleFieldLines : public ::testing::Test {
protected:
    void SetUp() override { poltrax::WorkerPool::Shared().ForceThreads(4); }
    void TearDown() override { poltrax::WorkerPool::Shared().ForceThreads(0); }
};

}  // namespace

TEST(FieldArrows, SitOnTheLatticeAndKeepClearOfCharges) {
    // Every 25 pixels from 25 to 775 on both axes: 31 x 31 nodes; none where the field is 0.
    const std::vector<ladunek> one = {Charge(412, 400, 1)};
    const std::vector<FieldArrow> arrows = FieldArrows(one.data(), 1);
    const auto nodes = Nodes(arrows);
    EXPECT_EQ(arrows.size(), 31u * 31u - 1u);
    for (const auto& [x, y] : nodes) {
        EXPECT_EQ(x % 25, 0);
        EXPECT_EQ(y % 25, 0);
        EXPECT_GE(x, 25);
        EXPECT_LE(x, 775);
    }
    // At exactly 12 pixels the node is skipped, at 13 kept.
    EXPECT_FALSE(nodes.count({400, 400}));
    EXPECT_TRUE(nodes.count({425, 400}));
    struct Case {
        int charge_x, charge_y;
        bool skipped;  // node (400, 400)
    } cases[] = {{412, 400, true}, {413, 400, false}, {400, 388, true},
                 {408, 408, true}, {409, 409, false}, {400, 400, true}};
    for (const Case& c : cases) {
        const ladunek q = Charge(c.charge_x, c.charge_y, 1);
        EXPECT_EQ(NodeNearCharge(&q, 1, 400, 400), c.skipped) << c.charge_x << "," << c.charge_y;
    }
    // No charge, no field: no arrow at all.
    EXPECT_TRUE(FieldArrows(nullptr, 0).empty());
}

TEST(FieldArrows, PointAlongTheProbesFieldWithTheTestChargeHead) {
    std::mt19937 random(30);
    for (int layout = 0; layout < 20; ++layout) {
        const std::vector<ladunek> charges = RandomLayout(random);
        const int count = static_cast<int>(charges.size());
        const auto V = [&](int x, int y) { return GlobalPotential(charges.data(), count, x, y); };
        const std::vector<FieldArrow> arrows = FieldArrows(charges.data(), count);
        for (std::size_t i = 0; i < arrows.size(); i += 37) {
            const FieldArrow& a = arrows[i];
            const ProbeReading r = ProbeField(V, a.x, a.y);
            EXPECT_EQ(a.strength, r.E);
            const double dx = a.figure.tip_x - a.x, dy = a.figure.tip_y - a.y;
            const double length = std::hypot(dx, dy);
            // 20 pixels, but for what truncating the tip to whole pixels moves it (toward the
            // lower pixel on each axis, the canvas being right of and below zero).
            EXPECT_GT(length, 18.5);
            EXPECT_LT(length, 21.5);
            // Along (Ex, -Ey): the angle between them within what a whole-pixel tip allows.
            const double cosine = (dx * r.Ex - dy * r.Ey) / (length * r.E);
            EXPECT_GT(cosine, std::cos(0.08)) << a.x << "," << a.y;
            // The head's corners lie 5 pixels back from the tip and about 5 to each side.
            for (auto [cx, cy] :
                 {std::pair{a.figure.x1, a.figure.y1}, std::pair{a.figure.x2, a.figure.y2}}) {
                const double d = std::hypot(cx - a.figure.tip_x, cy - a.figure.tip_y);
                EXPECT_GT(d, 5.0);
                EXPECT_LT(d, 9.5);
            }
        }
    }
}

TEST(FieldArrows, ShadeFromLightGreyAtTheWeakestNodeToBlackAtTheStrongest) {
    const std::vector<ladunek> dipole = {Charge(300, 400, 2), Charge(500, 400, -1)};
    const std::vector<FieldArrow> arrows = FieldArrows(dipole.data(), 2);
    ASSERT_FALSE(arrows.empty());
    const FieldArrow* weakest = &arrows[0];
    const FieldArrow* strongest = &arrows[0];
    for (const FieldArrow& a : arrows) {
        if (a.strength < weakest->strength) weakest = &a;
        if (a.strength > strongest->strength) strongest = &a;
        EXPECT_LE(a.grey, 192);
    }
    EXPECT_EQ(weakest->grey, 192);
    EXPECT_EQ(strongest->grey, 0);
    // Stronger is never lighter.
    for (const FieldArrow& a : arrows)
        for (const FieldArrow& b : {arrows[3], arrows[300], arrows[600]})
            if (a.strength > b.strength) {
                EXPECT_LE(a.grey, b.grey);
            }
}

TEST_F(SingleFieldLines, EveryChargeTouchesItsNineLinesPerUnitOnce) {
    struct Case {
        std::vector<ladunek> charges;
        std::vector<int> touches;
    } cases[] = {
        {{Charge(300, 400, 1), Charge(500, 400, -1)}, {9, 9}},
        {{Charge(350, 400, 2), Charge(450, 400, -1)}, {18, 9}},
        {{Charge(300, 400, 2), Charge(500, 400, -1)}, {18, 9}},
        {{Charge(400, 400, 1)}, {9}},
        {{Charge(400, 400, -2)}, {18}},
        // More negative than positive charge: the negative ones send the lines out.
        {{Charge(350, 400, 1), Charge(450, 400, -2)}, {9, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.charges.size() << " charges, q0 = " << c.charges[0].q);
        const std::vector<SingleFieldLine> lines = Trace(c.charges);
        EXPECT_EQ(Touches(lines, static_cast<int>(c.charges.size())), c.touches);
        // None drawn twice: no line runs between two charges that another line already joins
        // from the other end.
        std::set<std::pair<int, int>> pairs;
        for (const SingleFieldLine& line : lines)
            if (line.to >= 0) {
                EXPECT_FALSE(pairs.count({line.to, line.from}));
            }
        for (const SingleFieldLine& line : lines) {
            EXPECT_FALSE(line.path.empty());
            if (line.to >= 0) pairs.insert({line.from, line.to});
        }
    }
}

TEST_F(SingleFieldLines, SourcesStartAsTheAutomaticPictureAndGoOneWay) {
    const std::vector<ladunek> charges = {Charge(300, 400, 1), Charge(500, 400, -1)};
    const std::vector<SingleFieldLine> lines = Trace(charges);
    ASSERT_GE(lines.size(), 9u);
    for (int j = 0; j < 9; ++j) {
        const FieldLineStart want = FieldLineStartAround(300, 400, j, 9);
        EXPECT_EQ(lines[j].start.x, want.x);
        EXPECT_EQ(lines[j].start.y, want.y);
        EXPECT_EQ(lines[j].s, 1.0f);
        EXPECT_EQ(lines[j].from, 0);
        // The same pass the field-line step makes from there.
        const auto V = [&](int x, int y) { return GlobalPotential(charges.data(), 2, x, y); };
        FieldLinePath path;
        TraceFieldLinePass(
            V, charges.data(), 2, want.x, want.y, 1.0f,
            [&](int x1, int y1, int x2, int y2) { AddFieldLineStep(path, x1, y1, x2, y2); });
        ASSERT_EQ(lines[j].path.size(), path.size());
        for (std::size_t k = 0; k < path.size(); ++k) {
            EXPECT_EQ(lines[j].path[k].x, path[k].x);
            EXPECT_EQ(lines[j].path[k].y, path[k].y);
        }
    }
    // The rest start around the negative charge and go backward.
    for (std::size_t i = 9; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].from, 1);
        EXPECT_EQ(lines[i].s, -1.0f);
    }
}

TEST_F(SingleFieldLines, MissingStartsFillTheWidestGaps) {
    constexpr float pi = std::numbers::pi_v<float>;
    struct Case {
        std::vector<float> taken;
        int missing;
        std::vector<float> want;
    } cases[] = {
        {{}, 4, {0, pi / 2, pi, 3 * pi / 2}},
        {{0}, 1, {pi}},
        {{0}, 3, {pi, pi / 2, 3 * pi / 2}},
        {{0, pi / 2}, 1, {5 * pi / 4}},  // the gap from pi / 2 round to 2 pi
        {{3 * pi / 2}, 1, {pi / 2}},     // the middle wraps past 2 pi
        {{0, pi}, 0, {}},
    };
    for (const Case& c : cases) {
        const std::vector<float> got = AnglesInWidestGaps(c.taken, c.missing);
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-5) << i;
    }
}

TEST_F(SingleFieldLines, ALayoutOfFiftyChargesTracesEveryLineOnceAndReportsProgressInOrder) {
    std::mt19937 random(50);
    std::uniform_int_distribution<int> canvas(20, 780), charge(-5, 5);
    std::vector<ladunek> charges;
    while (charges.size() < 50) {
        const int q = charge(random);
        if (q != 0) charges.push_back(Charge(canvas(random), canvas(random), q));
    }
    int calls = 0, last_done = 0;
    const std::vector<SingleFieldLine> lines =
        TraceSingleFieldLines(charges.data(), 50, [&](const SingleFieldLine&, int done, int total) {
            ++calls;
            EXPECT_EQ(done, last_done + 1);
            EXPECT_LE(done, total);
            last_done = done;
        });
    EXPECT_EQ(calls, static_cast<int>(lines.size()));
    // Every charge gets at least its own lines, a source none from elsewhere: a charge starts
    // no more lines than its 9 |q| (at most 45).
    std::vector<int> started(50, 0);
    for (const SingleFieldLine& line : lines) ++started[static_cast<std::size_t>(line.from)];
    for (int k = 0; k < 50; ++k) EXPECT_LE(started[k], FieldLinesAroundCharge(charges[k].q));
}
