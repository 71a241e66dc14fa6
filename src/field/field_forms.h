#pragma once
// The field computations as the program runs them: one entry point per computation, each over
// a charge table, handing its results back through callbacks that are called on the calling
// thread, in the order the plain form makes them, whichever form runs.
//
// By default the fast forms run (samples in vector lanes, the long commands on the worker
// pool). With POLTRAX_FIELD=plain in the environment the plain forms run instead, the
// definitions the fast ones are held to pixel for pixel: for comparing, and for watching a long
// command take its time.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "field/arrow_geometry.h"
#include "field/field_line.h"
#include "field/ladunek.h"
#include "field/potential_map.h"
#include "field/probe.h"

bool PlainFieldForms();
// For tests and benchmarks: chooses the forms from now on.
void UsePlainFieldForms(bool plain);

// A callback handed to an entry point: it refers to the caller's callable, which outlives the
// call, and copies nothing.
template <class Signature>
class FieldCallback;

template <class R, class... Args>
class FieldCallback<R(Args...)> {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FieldCallback> &&
             std::is_invocable_r_v<R, F&, Args...>)
        FieldCallback(F&& f)  // NOLINT: taken implicitly, as a lambda is handed in
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(
                  std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

// plot(x, y): a pixel the equipotential walk has stepped onto.
using PixelPlot = FieldCallback<void(std::int32_t x, std::int32_t y)>;
// draw(forward, backward): one field line's two passes, each with its segments in the order
// the trace made them.
using FieldLineDraw =
    FieldCallback<void(const FieldLinePath& forward, const FieldLinePath& backward)>;
// The map's progress: range_done(x) after column x of the first pass, levels_done(x, levels)
// with the shades of column x in the second.
using MapRangeDone = FieldCallback<void(int x)>;
using MapLevelsDone = FieldCallback<void(int x, const std::uint8_t* levels)>;

// WalkEquipotential over the charges' potential, from pixel (x0, y0).
std::int32_t WalkEquipotentialOf(const ladunek* charges, int count, std::int32_t x0,
                                 std::int32_t y0, PixelPlot plot);

// TraceFieldLine through canvas point (x0, y0), both passes handed to draw at once.
FieldLine TraceFieldLineOf(const ladunek* charges, int count, float x0, float y0,
                           FieldLineDraw draw);

// The lines through starts[0] .. starts[n - 1] (canvas coordinates), each as TraceFieldLineOf
// traces it; draw is called for each line in order.
void TraceFieldLinesOf(const ladunek* charges, int count, const FieldLineStart* starts, int n,
                       FieldLineDraw draw);

// MakePotentialMap over the charges' potential.
MapScale MakePotentialMapOf(const ladunek* charges, int count, MapRangeDone range_done,
                            MapLevelsDone levels_done);

// ProbeField and TestChargeArrow over the charges' potential.
ProbeReading ProbeFieldOf(const ladunek* charges, int count, std::int32_t cx, std::int32_t cy);
ArrowFigure TestChargeArrowOf(const ladunek* charges, int count, std::int32_t cx, std::int32_t cy,
                              std::int32_t x, std::int32_t y);
