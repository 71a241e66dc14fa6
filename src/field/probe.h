#pragma once
// Reading the field at a canvas pixel from differences of the potential between neighbouring
// pixels: the probe's readouts and the raw differences that steer the test-charge arrow.
//
// With V(x, y) the potential at an integer pixel and t() truncation toward zero, the two
// sample columns of a point cx are t(cx - 0.5) and t(cx + 0.5): (cx - 1, cx) for cx >= 1,
// (0, 0) at cx = 0 and (cx, cx + 1) for cx <= -1; rows likewise. Then
//   Fx = V(t(cx - 0.5), cy) - V(t(cx + 0.5), cy)      positive toward +x
//   Fy = V(cx, t(cy - 0.5)) - V(cx, t(cy + 0.5))      positive downward, as canvas y grows
// and the probe shows, scaled by the display constant PiEp:
//   V  = PiEp * V(cx, cy),
//   Ex = PiEp * (V(t(cx - 0.5), cy) - V(t(cx + 0.5), cy)),
//   Ey = -PiEp * (V(cx, t(cy - 0.5)) - V(cx, t(cy + 0.5)))   positive upward,
//   E  = sqrt(Ex^2 + Ey^2).
// Every named value (V, Ex, Ey, E, Fx, Fy) is single precision; everything between them,
// the differences included, is formed in double.

#include <cmath>
#include <cstdint>

#include "base/numbers.h"

// The display scale of potentials and fields.
inline constexpr float PiEp = 0.144f;

// The lower and upper sample of a coordinate.
constexpr std::int32_t SampleBelow(std::int32_t c) {
    return poltrax::truncate_to<std::int32_t>(c - 0.5);
}
constexpr std::int32_t SampleAbove(std::int32_t c) {
    return poltrax::truncate_to<std::int32_t>(c + 0.5);
}

struct FieldDifference {
    float x = 0.0f;  // Fx
    float y = 0.0f;  // Fy, canvas orientation
};

struct ProbeReading {
    float V = 0.0f;
    float E = 0.0f;
    float Ex = 0.0f;
    float Ey = 0.0f;
};

// The raw differences at (cx, cy); V(x, y) gives the potential (float) at an integer pixel.
template <class Potential>
FieldDifference FieldDifferences(Potential&& V, std::int32_t cx, std::int32_t cy) {
    const double left = static_cast<float>(V(SampleBelow(cx), cy));
    const double right = static_cast<float>(V(SampleAbove(cx), cy));
    const double up = static_cast<float>(V(cx, SampleBelow(cy)));
    const double down = static_cast<float>(V(cx, SampleAbove(cy)));
    FieldDifference f;
    f.x = static_cast<float>(left - right);
    f.y = static_cast<float>(up - down);
    return f;
}

// The probe's four readouts at (cx, cy).
template <class Potential>
ProbeReading ProbeField(Potential&& V, std::int32_t cx, std::int32_t cy) {
    const double scale = PiEp;
    const double here = static_cast<float>(V(cx, cy));
    const double left = static_cast<float>(V(SampleBelow(cx), cy));
    const double right = static_cast<float>(V(SampleAbove(cx), cy));
    const double up = static_cast<float>(V(cx, SampleBelow(cy)));
    const double down = static_cast<float>(V(cx, SampleAbove(cy)));
    ProbeReading r;
    r.V = static_cast<float>(scale * here);
    r.Ex = static_cast<float>(scale * (left - right));
    r.Ey = static_cast<float>(-scale * (up - down));
    const double ex = r.Ex, ey = r.Ey;
    r.E = static_cast<float>(std::sqrt(ex * ex + ey * ey));
    return r;
}
