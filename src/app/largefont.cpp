/*
 * Makes and deletes the shared LargeFont; its height is taken from DX when CreateFont runs, so
 * later changes to DX need another call.
 */
#include "app/largefont.h"

#include "base/numbers.h"
#include "field/ladunek.h"
#include "platform/gdi/gdi.h"

std::int16_t DX = 15;

void CreateFont() {
    // 15 * 1.45 = 21.75: the cell is 21 pixels, truncated, not rounded.
    int height = poltrax::truncate_to<int>(DX * 1.45);
    LargeFont = ::CreateFont(height, 0, 0, 0, 700, 0, 0, 0, 1, 5, 0, 2, 0x12, "Times New Roman");
}

void DeleteFonts() {
    DeleteObject(LargeFont);
    LargeFont = nullptr;
}
