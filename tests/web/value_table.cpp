// A table of the field computations' results for a few layouts, every float as its bits, so
// that two builds (the desktop's and the browser's) can be held equal by comparing the text:
// potentials, equipotential walks, field lines, the map's scale and levels, the probe and the
// test-charge arrow. Long results (every pixel of a walk, every segment, every level) go in as
// a hash over their values in order.
//   value_table [--threads N]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/worker_pool.h"
#include "field/field_forms.h"
#include "field/field_line.h"
#include "field/ladunek.h"
#include "field/potential.h"

namespace {

// Copies the bytes rather than converting the value, so two results agree only when they are bit
// for bit equal: 0.0f and -0.0f, which compare equal as floats, give different text here.
std::uint32_t Bits(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// FNV-1a over 32-bit values.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    // Takes the four bytes by shifts, lowest first, so the hash doesn't depend on the machine's
    // byte order. Each byte is xored in before the multiplication, which makes the order of the
    // values count too.
    void add(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    void add_signed(std::int32_t v) { add(static_cast<std::uint32_t>(v)); }
};

struct Layout {
    const char* name;
    std::vector<ladunek> charges;
};

std::vector<Layout> Layouts() {
    std::vector<Layout> layouts;
    layouts.push_back({"dipole", {{300, 400, 1}, {500, 400, -1}}});
    layouts.push_back(
        {"five", {{150, 200, 3}, {620, 180, -2}, {400, 400, 5}, {250, 650, -5}, {700, 700, 1}}});
    // Fifty charges spread over the canvas by a fixed linear congruential sequence.
    Layout many{"fifty", {}};
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        // Unsigned arithmetic wraps by definition, so each build draws the same numbers. The shift
        // drops the low bits, which have short periods modulo a power of two; the result is 0 to
        // range - 1.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int i = 0; i < 50; ++i) {
        // Each charge takes three draws in the order size, x, y, since a braced list is evaluated
        // left to right. Sizes are 1 to 5, positive for even i and negative for odd.
        const int q = next(5) + 1;
        many.charges.push_back({static_cast<std::int16_t>(next(800)),
                                static_cast<std::int16_t>(next(800)),
                                static_cast<std::int16_t>(i % 2 == 0 ? q : -q)});
    }
    layouts.push_back(many);
    return layouts;
}

void Table(const Layout& layout) {
    const ladunek* q = layout.charges.data();
    const int n = static_cast<int>(layout.charges.size());
    std::printf("layout %s\n", layout.name);

    Hash potentials;
    // 81 samples a side, 11 apart, reaching 40 beyond the charges' 0 to 799 range. The grid
    // includes (400,400), where the layout "five" has a charge, so a sample right on a charge is
    // covered.
    for (int y = -40; y <= 840; y += 11)
        for (int x = -40; x <= 840; x += 11) potentials.add(Bits(GlobalPotential(q, n, x, y)));
    std::printf("  potentials %016llx V(400,400)=%08x V(0,0)=%08x\n",
                static_cast<unsigned long long>(potentials.h),
                Bits(GlobalPotential(q, n, 400, 400)), Bits(GlobalPotential(q, n, 0, 0)));

    for (const auto& [x0, y0] : {std::pair{400, 300}, std::pair{120, 640}, std::pair{333, 401}}) {
        Hash pixels;
        int count = 0;
        const std::int32_t result =
            WalkEquipotentialOf(q, n, x0, y0, [&](std::int32_t x, std::int32_t y) {
                pixels.add_signed(x);
                pixels.add_signed(y);
                // Printed beside the hash, so a walk of another length can be told from one of
                // equal length through other pixels.
                ++count;
            });
        std::printf("  walk (%d,%d) -> %d, %d pixels %016llx\n", x0, y0, result, count,
                    static_cast<unsigned long long>(pixels.h));
    }

    // The automatic field lines: nine a unit of charge around every charge.
    std::vector<FieldLineStart> starts;
    for (const ladunek& c : layout.charges) {
        const std::int32_t lines = FieldLinesAroundCharge(c.q);
        for (std::int32_t j = 0; j < lines; ++j)
            starts.push_back(FieldLineStartAround(c.x, c.y, j, lines));
    }
    Hash segments;
    int drawn = 0;
    // The hash follows the order in which the lines arrive, and neither it nor the counter is
    // locked, so this relies on the callback running for one line at a time and in a fixed order.
    TraceFieldLinesOf(q, n, starts.data(), static_cast<int>(starts.size()),
                      [&](const FieldLinePath& forward, const FieldLinePath& backward) {
                          for (const FieldLinePath* pass : {&forward, &backward}) {
                              // The length goes in first, so moving a point from the end of one
                              // path to the start of the next changes the hash.
                              segments.add(static_cast<std::uint32_t>(pass->size()));
                              for (const POINT& p : *pass) {
                                  segments.add_signed(p.x);
                                  segments.add_signed(p.y);
                              }
                          }
                          ++drawn;
                      });
    std::printf("  lines %zu starts, %d drawn %016llx\n", starts.size(), drawn,
                static_cast<unsigned long long>(segments.h));
    const FieldLine one =
        TraceFieldLineOf(q, n, 410.0f, 420.0f, [](const FieldLinePath&, const FieldLinePath&) {});
    std::printf("  line (410,420) forward %08x,%08x/%d backward %08x,%08x/%d\n",
                Bits(one.forward.x), Bits(one.forward.y), one.forward.steps, Bits(one.backward.x),
                Bits(one.backward.y), one.backward.steps);

    Hash levels;
    int columns = 0;
    const MapScale scale = MakePotentialMapOf(
        q, n, [](int) {},
        [&](int x, const std::uint8_t* column) {
            levels.add_signed(x);
            for (int j = 0; j < MAP_SAMPLES; ++j) levels.add(column[j]);
            ++columns;
        });
    std::printf("  map hi=%08x lo=%08x %d columns %016llx\n", Bits(scale.hi), Bits(scale.lo),
                columns, static_cast<unsigned long long>(levels.h));

    for (const auto& [x, y] :
         {std::pair{400, 400}, std::pair{301, 400}, std::pair{10, 790}, std::pair{655, 123}}) {
        // (400,400) lies midway between the dipole's charges; (301,400) is one unit beside its
        // positive charge.
        const ProbeReading r = ProbeFieldOf(q, n, x, y);
        std::printf("  probe (%d,%d) V=%08x E=%08x Ex=%08x Ey=%08x\n", x, y, Bits(r.V), Bits(r.E),
                    Bits(r.Ex), Bits(r.Ey));
        const ArrowFigure a = TestChargeArrowOf(q, n, x, y, x - 50, y - 150);
        std::printf("  arrow (%d,%d) tip=%d,%d corners=%d,%d %d,%d\n", x, y, a.tip_x, a.tip_y, a.x1,
                    a.y1, a.x2, a.y2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Set before the first table, so all of them run under the same setting. The thread count
    // isn't printed, so runs with different N can be compared directly.
    if (argc == 3 && std::strcmp(argv[1], "--threads") == 0)
        poltrax::WorkerPool::Shared().ForceThreads(std::atoi(argv[2]));
    for (const Layout& layout : Layouts()) Table(layout);
    return 0;
}
