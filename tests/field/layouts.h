#pragma once
// Random charge layouts for holding the fast field computations to their plain definitions:
// 1 to 50 charges, q mostly as the menu gives it (-5..5, 0 included, as a file may hold it) and
// in some layouts any 16-bit value as a charge file may give, positions mostly on the canvas
// and some beyond its edges.

#include <random>
#include <vector>

#include "field/ladunek.h"

inline std::vector<ladunek> RandomLayout(std::mt19937& random) {
    std::uniform_int_distribution<int> count_of(1, MAX_CHARGES);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> canvas(0, 799);
    std::uniform_int_distribution<int> beyond(-400, 1199);
    std::uniform_int_distribution<int> menu(-5, 5);
    std::uniform_int_distribution<int> any16(-32768, 32767);
    const bool from_file = percent(random) < 20;
    const int count = count_of(random);
    std::vector<ladunek> table(count);
    for (ladunek& c : table) {
        const bool off = percent(random) < 15;
        const int x = off ? beyond(random) : canvas(random);
        const int y = off ? beyond(random) : canvas(random);
        c.Set(x, y, from_file && percent(random) < 50 ? any16(random) : menu(random));
    }
    return table;
}
