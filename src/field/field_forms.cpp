#include "field/field_forms.h"

#include <cstdlib>
#include <cstring>

#include "field/equipotential.h"
#include "field/equipotential_lanes.h"
#include "field/field_line_lanes.h"
#include "field/potential.h"
#include "field/potential_map_lanes.h"
#include "field/probe_lanes.h"

namespace {

bool& Plain() {
    static bool plain = [] {
        const char* forms = std::getenv("POLTRAX_FIELD");
        return forms != nullptr && std::strcmp(forms, "plain") == 0;
    }();
    return plain;
}

// The potential the plain forms are defined over.
struct PlainPotential {
    const ladunek* charges;
    int count;
    float operator()(int x, int y) const { return GlobalPotential(charges, count, x, y); }
};

// The plain trace, its segments gathered pass by pass.
FieldLine TracePlainFieldLine(const ladunek* charges, int count, float x0, float y0,
                              FieldLineDraw draw) {
    const PlainPotential V{charges, count};
    FieldLinePath passes[2];
    FieldLine line;
    line.forward = TraceFieldLinePass(
        V, charges, count, x0, y0, 1.0f,
        [&](int x1, int y1, int x2, int y2) { AddFieldLineStep(passes[0], x1, y1, x2, y2); });
    line.backward = TraceFieldLinePass(
        V, charges, count, x0, y0, -1.0f,
        [&](int x1, int y1, int x2, int y2) { AddFieldLineStep(passes[1], x1, y1, x2, y2); });
    draw(static_cast<const FieldLinePath&>(passes[0]),
         static_cast<const FieldLinePath&>(passes[1]));
    return line;
}

}  // namespace

bool PlainFieldForms() { return Plain(); }

void UsePlainFieldForms(bool plain) { Plain() = plain; }

std::int32_t WalkEquipotentialOf(const ladunek* charges, int count, std::int32_t x0,
                                 std::int32_t y0, PixelPlot plot) {
    if (PlainFieldForms()) return WalkEquipotential(PlainPotential{charges, count}, x0, y0, plot);
    // Each step's neighbours in vector lanes: the same steps, a few times faster.
    return WalkEquipotentialLanes(ChargeLanes(charges, count), x0, y0, plot);
}

FieldLine TraceFieldLineOf(const ladunek* charges, int count, float x0, float y0,
                           FieldLineDraw draw) {
    if (PlainFieldForms()) return TracePlainFieldLine(charges, count, x0, y0, draw);
    // The two passes are independent: they are traced side by side, with their samples in
    // vector lanes.
    return TraceFieldLineInOrder(charges, count, x0, y0, draw);
}

void TraceFieldLinesOf(const ladunek* charges, int count, const FieldLineStart* starts, int n,
                       FieldLineDraw draw) {
    if (PlainFieldForms()) {
        for (int k = 0; k < n; ++k)
            TracePlainFieldLine(charges, count, starts[k].x, starts[k].y, draw);
        return;
    }
    // The lines are traced on the worker pool, side by side in vector lanes, and handed back
    // here in table order.
    TraceFieldLinesInOrder(charges, count, starts, n, draw);
}

MapScale MakePotentialMapOf(const ladunek* charges, int count, MapRangeDone range_done,
                            MapLevelsDone levels_done) {
    if (PlainFieldForms())
        return MakePotentialMap(PlainPotential{charges, count}, range_done, levels_done);
    // Columns of samples in vector lanes on the worker pool, each sample computed once; the
    // columns come back here one after another, as from the plain map.
    return MakePotentialMapLanes(charges, count, range_done, levels_done);
}

ProbeReading ProbeFieldOf(const ladunek* charges, int count, std::int32_t cx, std::int32_t cy) {
    if (PlainFieldForms()) return ProbeField(PlainPotential{charges, count}, cx, cy);
    return ProbeFieldLanes(ChargeLanes(charges, count), cx, cy);
}

ArrowFigure TestChargeArrowOf(const ladunek* charges, int count, std::int32_t cx, std::int32_t cy,
                              std::int32_t x, std::int32_t y) {
    if (PlainFieldForms()) return TestChargeArrow(PlainPotential{charges, count}, cx, cy, x, y);
    return TestChargeArrowLanes(ChargeLanes(charges, count), cx, cy, x, y);
}
