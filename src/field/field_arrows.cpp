/*
 * Builds the lattice of field arrows in two passes over one list. The first probes the potential
 * at every node clear of charges and turns each reading into a figure through ArrowGeometry,
 * keeping the strength beside it. The second turns strengths into greys, which has to wait until
 * the weakest and strongest of the whole list are known.
 */
#include "field/field_arrows.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "field/potential.h"
#include "field/probe.h"

bool NodeNearCharge(const ladunek* charges, int count, std::int32_t x, std::int32_t y) {
    for (int k = 0; k < count; ++k) {
        const std::int64_t dx = x - charges[k].x, dy = y - charges[k].y;
        // Squared distances avoid a root, and the bound is inclusive: a charge exactly 12 pixels
        // along the row gives 144 <= 144 and clears the node.
        if (dx * dx + dy * dy <= FIELD_ARROW_CLEARANCE * FIELD_ARROW_CLEARANCE) return true;
    }
    return false;
}

std::vector<FieldArrow> FieldArrows(const ladunek* charges, int count) {
    const auto V = [charges, count](int x, int y) { return GlobalPotential(charges, count, x, y); };
    std::vector<FieldArrow> arrows;
    for (int y = FIELD_ARROW_FIRST; y <= FIELD_ARROW_LAST; y += FIELD_ARROW_SPACING) {
        for (int x = FIELD_ARROW_FIRST; x <= FIELD_ARROW_LAST; x += FIELD_ARROW_SPACING) {
            if (NodeNearCharge(charges, count, x, y)) continue;
            const ProbeReading r = ProbeField(V, x, y);
            // A zero strength would divide by zero in the scale below and has no finite logarithm
            // for the shading.
            if (r.E == 0.0f) continue;
            // The differences whose test-charge arrow is 20 pixels long: ArrowGeometry scales
            // them by ARROW_SCALE, and canvas y grows downward.
            const double scale = FIELD_ARROW_LENGTH / (ARROW_SCALE * r.E);
            FieldDifference unit;
            unit.x = static_cast<float>(scale * r.Ex);
            unit.y = static_cast<float>(-scale * r.Ey);
            FieldArrow arrow;
            arrow.x = x;
            arrow.y = y;
            arrow.figure = ArrowGeometry(unit, x, y);
            arrow.strength = r.E;
            arrows.push_back(arrow);
        }
    }
    // With no arrows, minmax_element would return the end iterator, which must not be
    // dereferenced.
    if (arrows.empty()) return arrows;
    const auto [weakest, strongest] = std::minmax_element(
        arrows.begin(), arrows.end(),
        [](const FieldArrow& a, const FieldArrow& b) { return a.strength < b.strength; });
    const double low = std::log(static_cast<double>(weakest->strength));
    const double high = std::log(static_cast<double>(strongest->strength));
    for (FieldArrow& arrow : arrows) {
        // Strengths 1, 10 and 100 give t = 0, 0.5 and 1, hence greys 192, 96 and 0.
        const double t =
            high > low ? (std::log(static_cast<double>(arrow.strength)) - low) / (high - low) : 1.0;
        arrow.grey = static_cast<std::uint8_t>(
            poltrax::truncate_to<std::int32_t>(FIELD_ARROW_LIGHTEST * (1.0 - t)));
    }
    return arrows;
}
