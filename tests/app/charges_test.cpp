// Placing charges, their symbol on the canvas, the potential, and the equipotential line.

#include <cmath>

#include "fixture.h"

TEST_F(MainWindowTest, PotentialFollowsTheSinglePrecisionRules) {
    EXPECT_EQ(w->GetGlobalV(400, 400), 0.0f);
    w->Q[0].Set(400, 400, 2);
    w->NQ = 1;
    EXPECT_EQ(w->GetGlobalV(400, 400), 1.42f);
    w->Q[0].Set(400, 400, 1);
    EXPECT_EQ(w->GetGlobalV(403, 404), 0.2f);
    // Slots beyond NQ are never read.
    w->Q[1].Set(403, 404, 5);
    EXPECT_EQ(w->GetGlobalV(403, 404), 0.2f);
}

struct SymbolCase {
    int q;
    COLORREF disc;
    bool upright;  // the plus's vertical stroke
    bool digit;
};

class ChargeSymbolTest : public MainWindowTest, public ::testing::WithParamInterface<SymbolCase> {};

// The symbol at an off-grid point, placed by a click with the charge given to the next charge.
TEST_P(ChargeSymbolTest, DiscBarsAndDigit) {
    const SymbolCase c = GetParam();
    const int x = 312, y = 288;
    w->NewQ = static_cast<std::int16_t>(c.q);
    ClickCanvas(x, y);
    ASSERT_EQ(w->NQ, 1);
    EXPECT_EQ(w->Q[0].x, x);
    EXPECT_EQ(w->Q[0].y, y);
    EXPECT_EQ(w->Q[0].q, c.q);
    // Disc and its black outline.
    EXPECT_EQ(Canvas(x, y - 5), c.disc);
    EXPECT_EQ(Canvas(x - 5, y), c.disc);
    EXPECT_EQ(Canvas(x + 4, y + 4), c.disc);
    EXPECT_EQ(Canvas(x - 7, y), kBlack);
    EXPECT_EQ(Canvas(x, y - 7), kBlack);
    EXPECT_EQ(Canvas(x + 7, y), kBlack);
    EXPECT_EQ(Canvas(x, y + 7), kBlack);
    // The white bar, 7 x 3, and the upright of the plus.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -3; dx <= 3; ++dx) EXPECT_EQ(Canvas(x + dx, y + dy), kWhite) << dx << dy;
    EXPECT_EQ(Canvas(x - 4, y), c.disc);
    EXPECT_EQ(Canvas(x, y - 3), c.upright ? kWhite : c.disc);
    EXPECT_EQ(Canvas(x + 1, y + 3), c.upright ? kWhite : c.disc);
    EXPECT_EQ(Canvas(x, y - 4), c.disc);
    // The digit's cell starts at (x + 11, y - 10) and is 21 rows high: its pixels take the
    // disc's colour; without a digit the grid there is untouched.
    int coloured = 0, changed = 0;
    for (int py = y - 12; py < y + 14; ++py)
        for (int px = x + 9; px < x + 26; ++px) {
            coloured += Canvas(px, py) == c.disc;
            changed += Canvas(px, py) != GridPixel(px, py);
            if (py < y - 10 || py >= y + 11) {
                EXPECT_EQ(Canvas(px, py), GridPixel(px, py));
            }
        }
    if (c.digit) {
        EXPECT_GT(coloured, 15);
    } else {
        EXPECT_EQ(changed, 0);
    }
    // The screen shows it at once, at the client point of the click.
    EXPECT_EQ(Screen(ClientX(x), ClientY(y - 5)), c.disc);
}

INSTANTIATE_TEST_SUITE_P(Charges, ChargeSymbolTest,
                         ::testing::Values(SymbolCase{3, kRed, true, true},
                                           SymbolCase{-3, kBlue, false, true},
                                           SymbolCase{0, kBlue, false, false},
                                           SymbolCase{7, kRed, true, false},
                                           SymbolCase{-6, kBlue, false, false}));

TEST_F(MainWindowTest, ClickOverThePanelPlacesTheChargeLeftOfTheView) {
    host.click(10, 20);
    host.pump();
    ASSERT_EQ(w->NQ, 1);
    EXPECT_EQ(w->Q[0].x, 60);
    EXPECT_EQ(w->Q[0].y, 170);
    EXPECT_EQ(w->Q[0].q, 1);
    EXPECT_EQ(Canvas(60, 165), kRed);
    host.click(100, 0);
    host.pump();
    ASSERT_EQ(w->NQ, 2);
    EXPECT_EQ(w->Q[1].x, 150);
    EXPECT_EQ(w->Q[1].y, 150);
}

TEST_F(MainWindowTest, FiftyFirstChargeIsRefusedWithNothingChanged) {
    for (int i = 0; i < 50; ++i) ClickCanvas(170 + 40 * (i % 10), 170 + 40 * (i / 10));
    ASSERT_EQ(w->NQ, 50);
    EXPECT_TRUE(host.message_boxes().empty());
    const std::vector<COLORREF> canvas = CanvasBits();
    const ladunek last = w->Q[49];

    host.answer_message_box(IDOK);
    ClickCanvas(580, 580);
    EXPECT_EQ(w->NQ, 50);
    EXPECT_TRUE(CanvasBits() == canvas);
    EXPECT_EQ(w->Q[49].x, last.x);
    ASSERT_EQ(host.message_boxes().size(), 1u);
    EXPECT_EQ(host.message_boxes()[0].text, "Nie możesz użyć więcej niż 50 ładunków");
    EXPECT_EQ(host.message_boxes()[0].caption, "Ostrzeżenie");
    EXPECT_EQ(host.message_boxes()[0].style, static_cast<UINT>(MB_OK));

    // One removed: the next click places a charge again, without a warning.
    Command(111);
    EXPECT_EQ(w->NQ, 49);
    ClickCanvas(580, 580);
    EXPECT_EQ(w->NQ, 50);
    EXPECT_EQ(w->Q[49].x, 580);
    EXPECT_EQ(host.message_boxes().size(), 1u);
}

TEST_F(MainWindowTest, EquipotentialClickDrawsTheClosedCircleInBlue) {
    ClickCanvas(400, 400);  // +1
    Command(200);
    const std::vector<COLORREF> before = CanvasBits();
    ClickCanvas(450, 400);
    int blue = 0;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 800; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 800 + x;
            if (w->MemBitmap->bits[i] == before[i]) continue;
            ASSERT_EQ(w->MemBitmap->bits[i], kBlue) << x << ", " << y;
            const double r = std::hypot(x - 400, y - 400);
            ASSERT_NEAR(r, 50.0, 1.5) << x << ", " << y;
            ++blue;
        }
    EXPECT_GT(blue, 300);
    EXPECT_LE(blue, 400);
    EXPECT_EQ(Canvas(450, 400), kBlue);  // the walk ended on its start
    EXPECT_EQ(Canvas(350, 400), kBlue);
    // The view was repainted from the canvas.
    EXPECT_EQ(Screen(ClientX(450), ClientY(400)), kBlue);
    EXPECT_EQ(Screen(ClientX(400), ClientY(350)), kBlue);
}

TEST_F(MainWindowTest, EquipotentialWithoutChargesRunsStraightDown) {
    Command(200);
    ClickCanvas(333, 222);
    EXPECT_NE(Canvas(333, 222), kBlue);
    for (int y = 223; y < 800; ++y) ASSERT_EQ(Canvas(333, y), kBlue) << y;
    EXPECT_NE(Canvas(332, 500), kBlue);
    EXPECT_NE(Canvas(334, 500), kBlue);
}
