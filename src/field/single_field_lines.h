#pragma once
// The field lines of the charges drawn once each, so that the lines ending on a charge can be
// counted. The sources are the positive charges, or the negative ones where those hold more
// charge in all (sum of |q| over the negative charges greater than over the positive ones).
//
// 1. From every source, in table order, the automatic picture's 9 |q| starts (at most 45) on
//    the circle of radius 30, each traced one way only until it ends: forward from a positive
//    source, backward from a negative one. A line that ends near a charge of the other sign
//    (the field-line step's near test: within 5 pixels on both axes, on neither its row nor
//    its column) arrives there, at the angle of its end about that charge.
// 2. Every other-signed charge, in table order, with fewer arrivals than its 9 |q| lines gets
//    the missing ones, traced the other way from it: each started on its circle of radius 30
//    in the middle of the widest gap between the angles taken so far (its arrivals and the
//    starts already placed), or, with no arrival at all, at the automatic picture's equal
//    angles for the lines it misses. A line from there that ends near a source would add a
//    line to a source that has all of its own: it is not drawn, and the next widest gap is
//    tried in its place (four rounds at most, so a charge may stay short of its count).
// The step is the field line's own (field_line.h); only the choice of starts differs.

#include <cstdint>
#include <functional>
#include <vector>

#include "field/field_line.h"
#include "field/ladunek.h"

struct SingleFieldLine {
    FieldLineStart start;  // canvas coordinates
    float s = 1.0f;        // +1 forward, -1 backward
    int from = -1;         // the charge it starts around
    int to = -1;           // the charge it ended near, -1 if none
    FieldLinePass end;
    FieldLinePath path;  // the pass as the drawing takes it
};

// Whether the negative charges are the sources.
bool SingleLinesFromNegative(const ladunek* charges, int count);

// The charge whose near test the position (x, y) meets, the nearest of them; -1 if none.
int ChargeNear(const ladunek* charges, int count, float x, float y);

// The angles (radians, 0 toward +x, growing toward +y, in [0, 2 pi)) of missing new starts
// between the angles taken, one at a time each in the middle of the widest gap left (the first
// such gap by angle where two are as wide); with nothing taken, the equal angles j 2 pi / missing.
std::vector<float> AnglesInWidestGaps(std::vector<float> taken, int missing);

// Traces the whole picture; draw(line, done, total) is called on the calling thread for every
// line in drawing order (the sources' lines, then the missing ones), done counting the lines
// drawn so far and total the lines known so far (the sources' lines plus every other-signed
// charge's 9 |q| until their arrivals are known, then the lines still to come). The lines'
// passes run on the worker pool. Returns every line
// drawn, in order.
std::vector<SingleFieldLine> TraceSingleFieldLines(
    const ladunek* charges, int count,
    const std::function<void(const SingleFieldLine& line, int done, int total)>& draw);
