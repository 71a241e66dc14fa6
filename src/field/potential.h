#pragma once
// The potential of a set of charges at an integer canvas pixel: the single-precision sum of
// every charge's q / r, added in table order. It is the innermost loop of every picture the
// program draws, so it allocates nothing and calls nothing virtual.

#include "field/ladunek.h"

// Sum over charges[0] .. charges[count - 1]; 0.0 for an empty table (count <= 0).
float GlobalPotential(const ladunek* charges, int count, int x, int y);
