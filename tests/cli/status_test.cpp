// The command line's --status and --reference: the status line's text for a canvas point, as
// the window would show it with the pointer there, printed without any picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/status_line.h"
#include "command_line.h"
#include "field/potential.h"
#include "field/potential_map.h"
#include "field/probe.h"

namespace {

StatusPoint At(const std::vector<ladunek>& table, int x, int y) {
    const ProbeReading r = ProbeField(
        [&](int px, int py) {
            return GlobalPotential(table.data(), static_cast<int>(table.size()), px, py);
        },
        x, y);
    return StatusPoint{x, y, r};
}

TEST(StatusAction, PrintsThePointTheReferenceAndTheMapScale) {
    Outcome o =
        Render({"--render",      "--charge",    "300,400,2",   "--charge", "500,400,-2", "--status",
                "350,380",       "--reference", "400,400",     "--status", "460,480",    "--map",
                "--status",      "460,480",     "--reference", "402,398",  "--status",   "460,480",
                "--clear-lines", "--status",    "1000,-20"});
    ASSERT_EQ(o.status, 0) << o.err;

    std::vector<ladunek> table(2);
    table[0].Set(300, 400, 2);
    table[1].Set(500, 400, -2);
    const StatusPoint reference = At(table, 400, 400), pointer = At(table, 460, 480);
    std::vector<std::uint8_t> levels(MAP_SAMPLES * MAP_SAMPLES);
    const MapScale scale = PotentialMapOf(table.data(), 2, levels.data());
    const std::string with_reference =
        PointerText(pointer) + "  |  " + ReferenceText(reference, &pointer);
    const std::string want = PointerText(At(table, 350, 380)) + "\n" + with_reference + "\n" +
                             with_reference + "  |  " + MapScaleText(scale) + "\n" +
                             // A Shift+click on the cross takes it away.
                             PointerText(pointer) + "  |  " + MapScaleText(scale) + "\n" +
                             // Off the canvas, after the lines and the map are gone.
                             PointerText(At(table, 1000, -20)) + "\n";
    EXPECT_EQ(o.out, want);
    EXPECT_EQ(o.err, "");
    EXPECT_NE(o.out.find("do odniesienia: 2.000 (100.0 px)"), std::string::npos);
}

TEST(StatusAction, ChecksItsPoint) {
    Outcome o = Render({"--render", "--status", "1,x"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err.substr(0, 31), "poltrax: --status expects X,Y, ");
    o = Render({"--render", "--reference", "0,-32768", "--status", "0,0"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err,
              "poltrax: canvas point (0, -32768) lies too far from the view for a click to reach "
              "it\n");
    EXPECT_EQ(o.out, "");
}

}  // namespace
