#pragma once
// The potential at many pixels at once: one SIMD lane per pixel, each lane adding the charges
// in table order with exactly the roundings of GlobalPotential, so every result is the same
// float, bit for bit. This is what the long commands and the pointer readouts spend their time
// in; GlobalPotential stays the one-pixel definition they are held to.
//
// The widest form the processor has is chosen at run time (x86-64 baseline, AVX2, AVX-512); a
// portable form without vector instructions stands in everywhere else.

#include <cstdint>
#include <vector>

#include "field/ladunek.h"

enum class PotentialLanes {
    Portable,  // one point after another in plain C++
    Sse2,      // two points a vector, the x86-64 baseline
    Avx2,      // four points a vector
    Avx512,    // eight points a vector
};

// The widest form this processor runs.
PotentialLanes BestPotentialLanes();
// Whether this processor runs the given form.
bool HavePotentialLanes(PotentialLanes lanes);
const char* PotentialLanesName(PotentialLanes lanes);

// A charge table laid out for the lanes: each charge's position, q and 0.71 q as doubles, in
// table order. Made once per command or pointer move; it copies the table, so later changes to
// the table do not reach it.
class ChargeLanes {
public:
    ChargeLanes(const ladunek* charges, int count);

    struct Charge {
        double x, y, q, own;  // own = q * 0.71, the stand-in at the charge's own pixel
    };
    const Charge* data() const { return data_; }
    int size() const { return size_; }

    ChargeLanes(const ChargeLanes&) = delete;
    ChargeLanes& operator=(const ChargeLanes&) = delete;

private:
    // A table of the program's size lives in the object itself, as one is made for every
    // pointer move; a longer one on the heap.
    Charge inline_[MAX_CHARGES];
    std::vector<Charge> heap_;
    const Charge* data_ = inline_;
    int size_ = 0;
};

// out[k] = GlobalPotential(table, count, xs[k], ys[k]) for k = 0 .. n - 1, bit for bit.
void GlobalPotentials(const ChargeLanes& charges, const std::int32_t* xs, const std::int32_t* ys,
                      int n, float* out);
// The same in a chosen form, for tests and benchmarks; the form must be one HavePotentialLanes
// accepts.
void GlobalPotentials(PotentialLanes lanes, const ChargeLanes& charges, const std::int32_t* xs,
                      const std::int32_t* ys, int n, float* out);
