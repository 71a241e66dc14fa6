// The desktop's icon: a red and a blue charge with green field lines between them on a light
// tile, recognisable at every size it is installed at, and the same picture as an SVG.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "icon_art.h"

namespace {

enum Kind { kClear, kRed, kBlue, kGreen, kWhite, kOther };

// What a pixel of the icon is, by its colour: where the icon is drawn at the point (u, v) of a
// 128-unit square.
Kind KindAt(const IconPixels& icon, double u, double v) {
    const int x = static_cast<int>(u * icon.side / 128), y = static_cast<int>(v * icon.side / 128);
    const std::uint8_t* p = &icon.rgba[4 * (static_cast<std::size_t>(y) * icon.side + x)];
    if (p[3] < 128) return kClear;
    const int r = p[0], g = p[1], b = p[2];
    if (r > g + 60 && r > b + 60) return kRed;
    if (b > r + 60 && b > g + 40) return kBlue;
    if (g > r + 40 && g > b + 40) return kGreen;
    if (r > 230 && g > 230 && b > 230) return kWhite;
    return kOther;
}

}  // namespace

TEST(IconArt, ShowsBothChargesAndTheirFieldLinesAtEverySize) {
    for (int side : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        const IconPixels icon = DrawIcon(side);
        ASSERT_EQ(icon.side, side);
        ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(side) * side * 4);
        EXPECT_EQ(KindAt(icon, 0.5, 0.5), kClear);  // the desktop shows round the tile
        EXPECT_EQ(KindAt(icon, 127.5, 127.5), kClear);
        EXPECT_EQ(KindAt(icon, 64, 17), kWhite);  // the tile
        EXPECT_EQ(KindAt(icon, 24, 73), kRed);    // the positive charge, beside its plus
        EXPECT_EQ(KindAt(icon, 94, 74), kBlue);   // the negative one, under its minus
        EXPECT_EQ(KindAt(icon, 64, 64), kGreen);  // the straight line between them
        EXPECT_EQ(KindAt(icon, 64, 50), kGreen);  // the curved lines' tops above it
        EXPECT_EQ(KindAt(icon, 64, 79), kGreen);  // and below it
        if (side >= 48) {
            EXPECT_EQ(KindAt(icon, 34, 64), kWhite);  // the plus
            EXPECT_EQ(KindAt(icon, 94, 64), kWhite);  // the minus
            EXPECT_EQ(KindAt(icon, 94, 52), kBlue);   // the minus has no upright
            EXPECT_EQ(KindAt(icon, 64, 34), kGreen);  // the higher curved line
            EXPECT_EQ(KindAt(icon, 64, 42), kWhite);  // between the curved lines
            EXPECT_EQ(KindAt(icon, 8, 64), kOther);   // the tile's border
        }
    }
}

TEST(IconArt, TheScalablePictureHasTheSameShapes) {
    const std::string svg = IconSvg();
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 128 128\""), std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"34\" cy=\"64\" r=\"18\" fill=\"#d62828\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"94\" cy=\"64\" r=\"18\" fill=\"#1f5fbf\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#008000\""), std::string::npos);
    // The straight line and two curved lines each side of the axis.
    std::size_t paths = 0;
    for (std::size_t at = svg.find("<path"); at != std::string::npos;
         at = svg.find("<path", at + 1))
        ++paths;
    EXPECT_EQ(paths, 5u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}
