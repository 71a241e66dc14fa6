#pragma once
// The bold serif font of the digits written beside the charge symbols.

#include <cstdint>

// Base text height in pixels; LargeFont is DX * 1.45 pixels high, truncated: 21.
extern std::int16_t DX;

void CreateFont();
void DeleteFonts();
