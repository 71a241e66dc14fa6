// The icon for the desktop's menus: the resource with its ground transparent, and the picture
// drawn anew at larger sizes, which must still be the resource's picture.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "icon_art.h"
#include "resources/resources.h"

namespace {

// What a pixel is, by its nearest colour of the icon: 0 transparent, else 1 + the palette
// colour among black, dark grey, light grey, white.
int Kind(const IconPixels& icon, int x, int y) {
    const std::uint8_t* p = &icon.rgba[4 * (static_cast<std::size_t>(y) * icon.side + x)];
    if (p[3] < 128) return 0;
    const int greys[4] = {0, 128, 192, 255};
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (std::abs(p[0] - greys[k]) < std::abs(p[0] - greys[best])) best = k;
    return 1 + best;
}

}  // namespace

TEST(IconArt, TheResourceKeepsItsColoursAndShowsTheDesktopAroundTheBand) {
    const IconPixels icon = IconFromResource(ProgramIconResource);
    ASSERT_EQ(icon.side, 32);
    EXPECT_EQ(Kind(icon, 0, 0), 0);
    EXPECT_EQ(Kind(icon, 31, 31), 0);
    EXPECT_EQ(Kind(icon, 0, 16), 2);   // the band
    EXPECT_EQ(Kind(icon, 5, 16), 1);   // the positive charge's disc
    EXPECT_EQ(Kind(icon, 8, 16), 4);   // its plus
    EXPECT_EQ(Kind(icon, 15, 16), 3);  // the field line between the charges

    IconResource broken = ProgramIconResource;
    broken.rows[3] = "x...............................";
    EXPECT_EQ(IconFromResource(broken).side, 0);
}

TEST(IconArt, DrawnLargerItIsTheResourcesPictureWithSmoothEdges) {
    const IconPixels small = IconFromResource(ProgramIconResource);
    for (int side : {48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        const IconPixels drawn = DrawIcon(side);
        ASSERT_EQ(drawn.side, side);
        // Where each resource pixel's centre falls, the drawing shows the same kind of thing,
        // but for a few pixels along the edges of the shapes, which the pixel art rounds.
        int differ = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                differ += Kind(small, x, y) != Kind(drawn, (2 * x + 1) * side / 64,
                                                    (2 * y + 1) * side / 64);
        EXPECT_LT(differ, 64) << differ << " of 1024 pixels differ";
        // Drawn, not the small picture's pixels repeated: along the discs' and the lines' edges
        // the colours are mixed.
        int mixed = 0;
        for (std::size_t i = 0; i < drawn.rgba.size(); i += 4) {
            const int r = drawn.rgba[i];
            mixed += drawn.rgba[i + 3] == 255 && r != 0 && r != 128 && r != 192 && r != 255;
        }
        EXPECT_GT(mixed, side);
    }
}
