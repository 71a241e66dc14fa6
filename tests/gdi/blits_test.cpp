/*
 * Copies a small picture of six distinct colours between canvases with BitBlt and StretchBlt and
 * compares the result as rows of letters, so each letter tells which source pixel landed there. A
 * dot marks a place that no source pixel reached.
 */
#include "support/canvas.h"

namespace {

// A 3 x 2 source of six colours, letters a..f in the maps.
constexpr COLORREF kSource[6] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0),
                                 RGB(4, 0, 0), RGB(5, 0, 0), RGB(6, 0, 0)};
const std::map<COLORREF, char> kLetters{{kSource[0], 'a'}, {kSource[1], 'b'}, {kSource[2], 'c'},
                                        {kSource[3], 'd'}, {kSource[4], 'e'}, {kSource[5], 'f'}};

class Source {
public:
    Source() : canvas(3, 2) {
        // Fills the bits directly, top row first: abc, then def.
        std::copy(std::begin(kSource), std::end(kSource), canvas.bitmap()->bits.begin());
    }
    HDC dc() const { return canvas.dc(); }
    Canvas canvas;
};

TEST(BitBlt, TakesOnlySourcePixelsInsideTheSourceBitmap) {
    Source src;
    Canvas dest(6, 4);
    // Column 1 would read source column -1 and row 0 source row -1, so both stay as they were. The
    // a lands at column 2, row 1.
    EXPECT_TRUE(BitBlt(dest.dc(), 1, 0, 5, 4, src.dc(), -1, -1, SRCCOPY));
    ExpectMap(dest.map(kLetters), {"......", "..abc.", "..def.", "......"});
}

TEST(BitBlt, ClipsToTheDestinationBitmapAndClip) {
    Source src;
    Canvas dest(4, 3);
    BitBlt(dest.dc(), -1, 2, 3, 2, src.dc(), 0, 0, SRCCOPY);
    // Set between the two copies: the first keeps its b and c in columns 0 and 1, while the second
    // loses the a meant for column 1.
    IntersectClipRect(dest.dc(), 2, 0, 4, 3);
    BitBlt(dest.dc(), 1, 0, 3, 2, src.dc(), 0, 0, SRCCOPY);
    ExpectMap(dest.map(kLetters), {"..bc", "..ef", "bc.."});
}

TEST(StretchBlt, NearestSampleScalesTheWholeSource) {
    Source src;
    Canvas grow(7, 4);
    EXPECT_TRUE(StretchBlt(grow.dc(), 0, 0, 6, 4, src.dc(), 0, 0, 3, 2, SRCCOPY));
    ExpectMap(grow.map(kLetters), {"aabbcc.", "aabbcc.", "ddeeff.", "ddeeff."});

    Canvas shrink(2, 1);
    StretchBlt(shrink.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 3, 2, SRCCOPY);
    ExpectMap(shrink.map(kLetters), {"ab"});  // floor(i * 3 / 2): columns 0 and 1

    // The source size stays the full picture even when it starts inside: the part beyond
    // its edge is not read.
    Canvas offset(4, 2);
    StretchBlt(offset.dc(), 0, 0, 4, 2, src.dc(), 1, 0, 2, 2, SRCCOPY);
    ExpectMap(offset.map(kLetters), {"bbcc", "eeff"});
    Canvas partly(6, 2);
    // Column i reads 1 + floor(i * 3 / 6), that is 1 1 2 2 3 3, and source column 3 does not
    // exist.
    StretchBlt(partly.dc(), 0, 0, 6, 2, src.dc(), 1, 0, 3, 2, SRCCOPY);
    ExpectMap(partly.map(kLetters), {"bbcc..", "eeff.."});
}

TEST(StretchBlt, EmptyOrNegativeSizesDrawNothing) {
    Source src;
    Canvas dest(3, 2);
    EXPECT_FALSE(StretchBlt(dest.dc(), 0, 0, -3, 2, src.dc(), 0, 0, 3, 2, SRCCOPY));
    EXPECT_FALSE(StretchBlt(dest.dc(), 0, 0, 3, 2, src.dc(), 0, 0, 0, 2, SRCCOPY));
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 3, -1, src.dc(), 0, 0, SRCCOPY));
    ExpectMap(dest.map(kLetters), {"...", "..."});
}

TEST(BitBlt, OntoItsOwnBitmapReadsTheOldPixels) {
    Source src;
    // Copied in place from left to right, the top row would become aaa, since column 2 would read
    // the a just written to column 1.
    BitBlt(src.dc(), 1, 0, 2, 2, src.dc(), 0, 0, SRCCOPY);
    ExpectMap(src.canvas.map(kLetters), {"aab", "dde"});
}

}  // namespace
