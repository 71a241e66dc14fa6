// The status line's ways of writing figures, the placing dialog's checks and the snap lattice,
// apart from any window.

#include <gtest/gtest.h>

#include "app/place_charge.h"
#include "app/status_line.h"

namespace {

TEST(StatusFigure, FourSignificantDigitsInPlainDecimalDownTo1eMinus4) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.144, "0.1440"},
        {-0.144, "-0.1440"},
        {1.0, "1.000"},
        {12.345678, "12.35"},
        {-999.96, "-1000"},  // rounding carries into a fifth digit's place
        {1234.4, "1234"},
        {12345.0, "12340"},  // an exact tie goes to the even digit, as the C library rounds
        {98765.4, "98770"},
        {0.0001, "0.0001000"},
        {0.000099996, "0.0001000"},  // rounds up to 1e-4, so stays plain
        {0.00009999, "9.999e-05"},
        {-0.000017678, "-1.768e-05"},
        {0.5, "0.5000"},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusFigure(c.value), c.text) << c.value;
}

// Four digits cannot give back every bit of a float, so the text is parsed again and held to a
// relative tolerance instead of equality.
TEST(StatusFigure, ReadsBackToTheFloatWithinItsLastDigit) {
    for (float v : {0.0012345f, 3.14159f, -27.1828f, 0.00012f, 9.9999f}) {
        const double back = std::stod(StatusFigure(v));
        // Half a step of the fourth digit is relatively largest when the digits are near 1000:
        // 0.0005 on 1.000 is 5e-4 of the value. Larger leading digits leave more room, as with
        // 9.9999, which reads back as 10.00.
        EXPECT_NEAR(back, v, std::abs(v) * 5e-4) << v;
    }
}

// Canvas pixels become grid units at 50 pixels each about (400, 400), with y growing upwards:
// (475, 500) gives 75 / 50 = 1.50 and -100 / 50 = -2.00.
TEST(StatusText, PlaceAndReadingsAndReference) {
    StatusPoint p;
    p.x = 475;
    p.y = 500;
    // The members are filled in the order V, E, Ex, Ey, the same order in which the text lists
    // them.
    p.reading = ProbeReading{0.144f, 0.0125f, -0.0075f, 0.01f};
    EXPECT_EQ(PointerText(p),
              "x=1.50 y=-2.00 (475, 500 px)  V=0.1440 E=0.01250 Ex=-0.007500 Ey=0.01000");
    StatusPoint r;
    r.x = 400;
    r.y = 400;
    r.reading.V = 0.5f;
    // With no pointer position the text gives the reference's own place; with one it gives the
    // distance and potential difference instead.
    EXPECT_EQ(ReferenceText(r, nullptr), "odniesienie: x=0.00 y=0.00 (400, 400 px)");
    // 75 by 100 pixels: 125 pixels, 2.5 grid units; V(pointer) - V(reference).
    EXPECT_EQ(ReferenceText(r, &p), "do odniesienia: 2.500 (125.0 px)  \xCE\x94V=-0.3560");
    const StatusSpan span = SpanBetween(r, p);
    EXPECT_EQ(span.pixels, 125.0f);
    EXPECT_EQ(span.grid_units, 2.5f);
    // The comparison is exact, so the expected value starts from the same float 0.144f and is
    // narrowed to float at the end.
    EXPECT_EQ(span.potential_difference, static_cast<float>(0.144f - 0.5));
}

// The list reaches beyond the canvas on both sides, since the conversion must not clamp: -150
// gives x = -11 and y = 11.
TEST(StatusText, GridUnitsAreTheReadoutsValues) {
    for (int c : {0, 1, 399, 400, 401, 799, 800, -150, 1300}) {
        EXPECT_EQ(GridUnitsX(c), static_cast<float>((c - 400) / 50.0)) << c;
        EXPECT_EQ(GridUnitsY(c), static_cast<float>((400 - c) / 50.0)) << c;
    }
}

// Comma or point, outer spaces, a plus sign and zeros after the point are all accepted, and both
// canvas edges and charges of -5 and 5 count as valid.
TEST(PlaceCharge, ValidFieldsGiveTheCanvasPointAndCharge) {
    struct Case {
        // The typographic minus (U+2212) works like the hyphen. Its literal is split before "1.5"
        // because a hex escape takes in every hex digit that follows, so \x92 would otherwise
        // swallow the 1.
        const char* x;
        const char* y;
        const char* q;
        PlaceUnit unit;
        int cx, cy, cq;
    } cases[] = {
        {"1.5", "-2", "3", PlaceUnit::Grid, 475, 500, 3},
        {"1,5", " -2,00 ", "+3", PlaceUnit::Grid, 475, 500, 3},
        {"-8", "8", "-5", PlaceUnit::Grid, 0, 0, -5},
        {"8.000", "-8", "5", PlaceUnit::Grid, 800, 800, 5},
        {"0.02", "-0.02", "1", PlaceUnit::Grid, 401, 401, 1},
        {"\xE2\x88\x92"
         "1.5",
         "0", "-1", PlaceUnit::Grid, 325, 400, -1},
        {"475", "500", "1", PlaceUnit::Pixels, 475, 500, 1},
        {"0", "800.0", "-2", PlaceUnit::Pixels, 0, 800, -2},
    };
    for (const Case& c : cases) {
        const PlaceChargeCheck check = CheckPlaceCharge({c.x, c.y, c.q, c.unit});
        // The message is evaluated only on failure, so problems[0] is not touched when the list is
        // empty.
        ASSERT_TRUE(check.ok()) << c.x << " " << c.y << " " << c.q << ": " << check.problems[0];
        EXPECT_EQ(check.x, c.cx) << c.x;
        EXPECT_EQ(check.y, c.cy) << c.y;
        EXPECT_EQ(check.q, c.cq) << c.q;
    }
}

// A field outside the range gets the range message even when it is also off the pixel step, as
// 10.001 shows. The charge is stricter than a pixel coordinate: "2.0" is refused here, while
// "800.0" passes as a coordinate.
TEST(PlaceCharge, EachBadFieldIsNamedWithWhatIsWrong) {
    struct Case {
        const char* x;
        const char* y;
        const char* q;
        PlaceUnit unit;
        // One message for each bad field, in the order x, y, charge; a bad field does not stop the
        // checks on the others.
        std::vector<std::string> problems;
    } cases[] = {
        {"", "0", "1", PlaceUnit::Grid, {"Podaj x."}},
        {"0", "  ", "1", PlaceUnit::Grid, {"Podaj y."}},
        {"0", "0", "", PlaceUnit::Grid, {"Podaj ładunek."}},
        {"abc", "0", "1", PlaceUnit::Grid, {"x musi być liczbą, np. 1,5."}},
        {"1.2.3", "0", "1", PlaceUnit::Grid, {"x musi być liczbą, np. 1,5."}},
        {"-", "0", "1", PlaceUnit::Grid, {"x musi być liczbą, np. 1,5."}},
        {"0", "1e2", "1", PlaceUnit::Pixels, {"y musi być liczbą, np. 475."}},
        {"0.01", "0", "1", PlaceUnit::Grid, {"x musi być wielokrotnością 0,02 (jednego piksela)."}},
        {"0",
         "1.234",
         "1",
         PlaceUnit::Grid,
         {"y musi być wielokrotnością 0,02 (jednego piksela)."}},
        {"8.02", "0", "1", PlaceUnit::Grid, {"x musi leżeć między -8 a 8."}},
        {"0", "-123456789012", "1", PlaceUnit::Grid, {"y musi leżeć między -8 a 8."}},
        {"10.001", "0", "1", PlaceUnit::Grid, {"x musi leżeć między -8 a 8."}},
        {"-1", "0", "1", PlaceUnit::Pixels, {"x musi leżeć między 0 a 800 pikseli."}},
        {"801", "0", "1", PlaceUnit::Pixels, {"x musi leżeć między 0 a 800 pikseli."}},
        {"0.5", "0", "1", PlaceUnit::Pixels, {"x w pikselach musi być liczbą całkowitą."}},
        {"0", "0", "0", PlaceUnit::Grid, {"Ładunek nie może być zerem."}},
        {"0", "0", "-0", PlaceUnit::Grid, {"Ładunek nie może być zerem."}},
        {"0", "0", "6", PlaceUnit::Grid, {"Ładunek musi leżeć między -5 a 5."}},
        {"0", "0", "-99999999999", PlaceUnit::Grid, {"Ładunek musi leżeć między -5 a 5."}},
        {"0",
         "0",
         "2.5",
         PlaceUnit::Grid,
         {"Ładunek musi być liczbą całkowitą ładunków elementarnych."}},
        {"0",
         "0",
         "2.0",
         PlaceUnit::Grid,
         {"Ładunek musi być liczbą całkowitą ładunków elementarnych."}},
        {"x",
         "",
         "0",
         PlaceUnit::Grid,
         {"x musi być liczbą, np. 1,5.", "Podaj y.", "Ładunek nie może być zerem."}},
    };
    for (const Case& c : cases) {
        const PlaceChargeCheck check = CheckPlaceCharge({c.x, c.y, c.q, c.unit});
        EXPECT_EQ(check.problems, c.problems) << "'" << c.x << "' '" << c.y << "' '" << c.q << "'";
    }
}

// The second argument is true for a y coordinate, whose direction is flipped: "-2" becomes 400 + 2
// * 50 = 500. Results use a decimal comma and drop needless zeros.
TEST(PlaceCharge, ConvertsACoordinateBetweenTheUnits) {
    EXPECT_EQ(ConvertPlaceCoordinate("1,5", false, PlaceUnit::Grid, PlaceUnit::Pixels), "475");
    EXPECT_EQ(ConvertPlaceCoordinate("-2", true, PlaceUnit::Grid, PlaceUnit::Pixels), "500");
    EXPECT_EQ(ConvertPlaceCoordinate("475", false, PlaceUnit::Pixels, PlaceUnit::Grid), "1,5");
    EXPECT_EQ(ConvertPlaceCoordinate("401", true, PlaceUnit::Pixels, PlaceUnit::Grid), "-0,02");
    EXPECT_EQ(ConvertPlaceCoordinate("0", true, PlaceUnit::Pixels, PlaceUnit::Grid), "8");
    // What is not a valid coordinate stays as typed.
    EXPECT_EQ(ConvertPlaceCoordinate("0,01", false, PlaceUnit::Grid, PlaceUnit::Pixels), "0,01");
    EXPECT_EQ(ConvertPlaceCoordinate("abc", false, PlaceUnit::Pixels, PlaceUnit::Grid), "abc");
}

// The step is odd, so no whole pixel lies halfway between two multiples: 12 goes down to 0 and 13
// up to 25. Negative values must mirror this, which plain integer division, truncating towards
// zero, would not do by itself. Nothing is clamped to the canvas, so 813 gives 825.
TEST(SnapToLattice, NearestMultipleOf25OnAndOffTheCanvas) {
    struct Case {
        int c, snapped;
    } cases[] = {
        {0, 0},     {12, 0},    {13, 25},   {37, 25},   {38, 50},     {399, 400}, {412, 400},
        {413, 425}, {787, 775}, {788, 800}, {799, 800}, {812, 800},   {813, 825}, {-1, 0},
        {-12, 0},   {-13, -25}, {-37, -25}, {-38, -50}, {-150, -150},
    };
    for (const Case& c : cases) EXPECT_EQ(SnapToLattice(c.c), c.snapped) << c.c;
}

}  // namespace
