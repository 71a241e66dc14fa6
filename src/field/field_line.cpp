/*
 * Places the starts of the automatic picture's lines: a capped count taken from the charge's
 * magnitude, and for each index an angle that FieldLineStartAround turns into a point through
 * FieldLineStartAt.
 */
#include "field/field_line.h"

std::int32_t FieldLinesAroundCharge(std::int16_t q) {
    // In 32 bits, so that even q = -32768 has a magnitude before the bound is applied.
    const std::int32_t magnitude = q < 0 ? -static_cast<std::int32_t>(q) : q;
    // Charges of 3 and -3 both give 27 lines; -32768 gives 294912, which the bound cuts to 45.
    const std::int32_t lines = FIELD_LINES_PER_CHARGE * magnitude;
    return lines < FIELD_LINES_MAX_AROUND_CHARGE ? lines : FIELD_LINES_MAX_AROUND_CHARGE;
}

FieldLineStart FieldLineStartAround(std::int16_t cx, std::int16_t cy, std::int32_t j,
                                    std::int32_t n) {
    constexpr float pi = 3.1415927f;
    // Converting j to double first keeps the division fractional: j = 1 of n = 4 gives a quarter
    // turn, about (cx, cy + 30).
    return FieldLineStartAt(cx, cy, static_cast<float>(static_cast<double>(j) * pi * 2.0 / n));
}

FieldLineStart FieldLineStartAt(std::int16_t cx, std::int16_t cy, float theta) {
    const float along_x =
        static_cast<float>(FIELD_LINE_START_RADIUS * std::cos(static_cast<double>(theta)));
    const float along_y =
        static_cast<float>(FIELD_LINE_START_RADIUS * std::sin(static_cast<double>(theta)));
    FieldLineStart start;
    start.x = static_cast<float>(cx + static_cast<double>(along_x));
    start.y = static_cast<float>(cy + static_cast<double>(along_y));
    return start;
}
