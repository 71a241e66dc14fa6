#pragma once
// A small face of our own, 5 x 7 cells, used when no outline face can be found, so the
// program's digits and labels always appear. Private to the text code.

#include <cstdint>

namespace gdi_detail {

constexpr int kBuiltinGlyphWidth = 5;
constexpr int kBuiltinGlyphHeight = 7;

// Rows top to bottom, bit 4 the leftmost column. Letters are upper case; lower case and the
// accented letters of the program's texts are drawn with their plain capital.
const std::uint8_t* builtin_glyph(std::uint32_t code_point);

}  // namespace gdi_detail
