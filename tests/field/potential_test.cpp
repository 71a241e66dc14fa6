#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "field/ladunek.h"
#include "field/potential.h"
#include "support/charge.h"

namespace {

TEST(Ladunek, SetKeepsTheLow16BitsOfEachValueInOrder) {
    const ladunek a = Charge(12, -34, 5);
    EXPECT_EQ(a.x, 12);
    EXPECT_EQ(a.y, -34);
    EXPECT_EQ(a.q, 5);
    const ladunek b = Charge(70000, 32768, -32769);
    EXPECT_EQ(b.x, 70000 - 65536);
    EXPECT_EQ(b.y, -32768);
    EXPECT_EQ(b.q, 32767);
}

struct GetVCase {
    int x, y, q;
    float px, py;
    float want;
};

class GetV : public testing::TestWithParam<GetVCase> {};

TEST_P(GetV, IsExactToTheLastBit) {
    const GetVCase& c = GetParam();
    const float have = Charge(c.x, c.y, c.q).GetV(c.px, c.py);
    EXPECT_EQ(have, c.want) << std::hexfloat << "have " << have << " want " << c.want;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetV,
    testing::Values(
        // At its own pixel a charge stands in with 0.71 q.
        GetVCase{400, 400, 2, 400.0f, 400.0f, 1.42f}, GetVCase{0, 0, -5, 0.0f, 0.0f, -3.55f},
        GetVCase{10, 10, 0, 10.0f, 10.0f, 0.0f},
        // A 3-4-5 triangle: q / 5.
        GetVCase{400, 400, 1, 403.0f, 404.0f, 0.2f}, GetVCase{400, 400, -3, 397.0f, 396.0f, -0.6f},
        // Only an exact hit counts as the own pixel: the next float above 400 is 2^-15 away.
        GetVCase{400, 400, 1, 0x1.900002p+8f, 400.0f, 32768.0f},
        GetVCase{400, 400, 1, 400.5f, 400.0f, 2.0f},
        // Charges anywhere in 16 bits, points far off the canvas.
        GetVCase{-32768, 0, 4, 32767.0f, 0.0f, 4.0f / 65535.0f}));

TEST(GlobalPotential, EmptyTableIsZeroWhateverTheStaleSlotsHold) {
    const ladunek stale[2] = {Charge(400, 400, 5), Charge(0, 0, -5)};
    EXPECT_EQ(GlobalPotential(stale, 0, 400, 400), 0.0f);
    EXPECT_EQ(GlobalPotential(nullptr, 0, 1, 2), 0.0f);
}

TEST(GlobalPotential, AddsEveryChargeInTableOrder) {
    // 0.2 + -1/sqrt(97^2 + 4^2) + 0.71 * 5, each sum held in single precision.
    const ladunek table[3] = {Charge(400, 400, 1), Charge(500, 400, -1), Charge(403, 404, 5)};
    EXPECT_EQ(GlobalPotential(table, 3, 403, 404), 0x1.deae78p+1f);
    EXPECT_EQ(GlobalPotential(table, 1, 403, 404), 0.2f);
}

TEST(GlobalPotential, RoundsAfterEveryAdditionLikeTheOneByOneSum) {
    // A full table of mixed charges: any reordering or wider accumulator shows up as a
    // different last bit at some of these pixels.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> position(0, 799);
    std::uniform_int_distribution<int> size(-5, 5);
    ladunek table[MAX_CHARGES];
    for (ladunek& c : table) c.Set(position(random), position(random), size(random));

    int differs_from_double_sum = 0;
    for (int y = 0; y < 800; y += 7) {
        for (int x = 0; x < 800; x += 7) {
            float want = 0.0f;
            double wide = 0.0;
            for (const ladunek& c : table) {
                const float v = c.GetV(static_cast<float>(x), static_cast<float>(y));
                want = want + v;
                wide += v;
            }
            ASSERT_EQ(GlobalPotential(table, MAX_CHARGES, x, y), want) << x << "," << y;
            if (static_cast<float>(wide) != want) ++differs_from_double_sum;
        }
    }
    // The fixture does tell the two summations apart.
    EXPECT_GT(differs_from_double_sum, 0);
}

TEST(GlobalPotential, EveryTableLengthAndEveryChargesOwnPixel) {
    // Tables of any length, evaluated on each charge's own pixel (where 0.71 q stands in) and
    // next to it; a fixed wide-range layout so far charges and huge q take part as well.
    ladunek table[MAX_CHARGES];
    for (int i = 0; i < MAX_CHARGES; ++i)
        table[i].Set((i * 7919) % 1000 - 100, (i * 104729) % 900 - 50,
                     (i % 2 ? 1 : -1) * (i * 977 % 32768));
    for (int count = 0; count <= MAX_CHARGES; ++count) {
        for (int k = 0; k < MAX_CHARGES; ++k) {
            for (int dx : {0, 1}) {
                const int x = table[k].x + dx, y = table[k].y;
                float want = 0.0f;
                for (int i = 0; i < count; ++i)
                    want = want + table[i].GetV(static_cast<float>(x), static_cast<float>(y));
                ASSERT_EQ(GlobalPotential(table, count, x, y), want)
                    << "count " << count << " at " << x << "," << y;
            }
        }
    }
}

// The potential written out from its definition, with no shared code: offsets rounded to single
// precision, q / sqrt(dx^2 + dy^2) in double (0.71 q on the charge's own pixel) rounded to
// single precision, and the running sum rounded after every addition in table order.
float DefinedPotential(const ladunek* table, int count, int x, int y) {
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float dx =
            static_cast<float>(static_cast<double>(static_cast<float>(x)) - table[i].x);
        const float dy =
            static_cast<float>(static_cast<double>(static_cast<float>(y)) - table[i].y);
        const double q = table[i].q;
        const float v = dx == 0.0f && dy == 0.0f
                            ? static_cast<float>(q * 0.71)
                            : static_cast<float>(q / std::sqrt(static_cast<double>(dx) * dx +
                                                               static_cast<double>(dy) * dy));
        sum = static_cast<float>(static_cast<double>(v) + sum);
    }
    return sum;
}

TEST(GlobalPotential, MatchesTheDefinitionForAnySixteenBitTableAndAnyPixel) {
    // Charges anywhere in 16 bits with any q, tables of every length, and pixels on the canvas,
    // on and around charges, and as far off as a long walk or a wide view can reach.
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> any16(-32768, 32767);
    std::uniform_int_distribution<int> count_of(0, MAX_CHARGES);
    std::uniform_int_distribution<int> far(-120000, 120000);
    std::uniform_int_distribution<int> canvas(0, 799);
    std::uniform_int_distribution<int> near(-2, 2);
    ladunek table[MAX_CHARGES] = {};
    for (int round = 0; round < 4000; ++round) {
        const int count = count_of(random);
        for (int i = 0; i < count; ++i) table[i].Set(any16(random), any16(random), any16(random));
        for (int k = 0; k < 16; ++k) {
            int x, y;
            switch (k % 4) {
                case 0: x = canvas(random), y = canvas(random); break;
                case 1: x = far(random), y = far(random); break;
                case 2: x = any16(random), y = any16(random); break;
                default: {
                    const ladunek& c = table[count > 0 ? random() % count : 0];
                    x = c.x + near(random), y = c.y + near(random);
                }
            }
            const float have = GlobalPotential(table, count, x, y);
            const float want = DefinedPotential(table, count, x, y);
            ASSERT_EQ(std::memcmp(&have, &want, sizeof have), 0)
                << std::hexfloat << "count " << count << " at " << x << "," << y << " have " << have
                << " want " << want;
        }
    }
}

}  // namespace
