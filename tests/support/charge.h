#pragma once
// A charge record as the table holds it, for writing layouts in tests.

#include "field/ladunek.h"

inline ladunek Charge(int x, int y, int q) {
    ladunek c;
    c.Set(x, y, q);
    return c;
}
