// The commands that compute, run through their fast forms, against the pictures their plain
// definitions give over GlobalPotential.

#include <random>
#include <vector>

#include "../field/layouts.h"
#include "field/equipotential.h"
#include "field/potential.h"
#include "fixture.h"

namespace {

class FastCommandsTest : public MainWindowTest {
protected:
    void Place(const std::vector<ladunek>& table) {
        w->NQ = static_cast<std::int16_t>(table.size());
        for (size_t i = 0; i < table.size(); ++i) w->Q[i] = table[i];
    }
    // Sets a canvas pixel as SetPixel on the canvas does: only inside the bitmap.
    static void Mark(std::vector<COLORREF>& bits, int x, int y, COLORREF colour) {
        if (x >= 0 && y >= 0 && x < CANVAS_SIZE && y < CANVAS_SIZE)
            bits[static_cast<size_t>(y) * CANVAS_SIZE + x] = colour;
    }
};

TEST_F(FastCommandsTest, EquipotentialClicksDrawThePlainWalksPixels) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> canvas(0, 799);
    Command(CM_VLINES);
    ladunek plus, minus;
    plus.Set(300, 400, 1);
    minus.Set(500, 400, -1);
    for (int round = 0; round < 14; ++round) {
        // First a dipole's zero line, where every step is a tie, then random layouts.
        const std::vector<ladunek> table =
            round == 0 ? std::vector<ladunek>{plus, minus} : RandomLayout(random);
        Place(table);
        const int x0 = round == 0 ? 400 : round % 3 == 0 ? table[0].x : canvas(random);
        const int y0 = round == 0 ? 300 : round % 3 == 0 ? table[0].y : canvas(random);
        std::vector<COLORREF> want = CanvasBits();
        WalkEquipotential(
            [&](int x, int y) { return GlobalPotential(table.data(), w->NQ, x, y); }, x0, y0,
            [&](int x, int y) { Mark(want, x, y, kBlue); });
        ClickCanvas(x0, y0);
        ASSERT_EQ(CanvasBits(), want) << "round " << round << " from " << x0 << "," << y0;
    }
}

}  // namespace
