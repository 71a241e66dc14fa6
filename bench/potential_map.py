#!/usr/bin/env python3
"""The potential map of bench/speed.cpp's fifty charges, written with numpy, for comparing the
program's map with what a vectorised array program does on the same machine.

It computes what the program's map computes: the potential at every second pixel of the
800 x 800 canvas as a single-precision sum over the charges in table order (offsets rounded to
single precision, q / sqrt(dx^2 + dy^2) in double rounded to single, 0.71 q on a charge's own
pixel), the range of the samples, the ends of the scale at 0.05 of the extremes, and the level
of every 2 x 2 block. Each sample is computed once, as in the program's fast map.

    python3 bench/potential_map.py [--repeat N] [--levels FILE]

prints the best time of N maps (default 5) in milliseconds; --levels writes the 400 x 400
levels, one byte each, column after column (x outer, y inner), for comparing with the program.
Needs numpy (Debian: apt-get install python3-numpy).
"""

import argparse
import time

import numpy as np


def charges():
    """Fifty charges of |q| = 5 in mirrored pairs about x = 400, as in bench/speed.cpp."""
    table = []
    for i in range(25):
        a, y = 20 + 7 * i, 100 + 23 * i
        table.append((400 - a, y, 5))
        table.append((400 + a, y, -5))
    return table


def potential_map(table):
    coords = np.arange(0, 800, 2, dtype=np.int32)
    # x outer, y inner: row k of the arrays is the column x = 2k.
    px = np.repeat(coords, 400).astype(np.float32).astype(np.float64)
    py = np.tile(coords, 400).astype(np.float32).astype(np.float64)
    total = np.zeros(px.shape, dtype=np.float32)
    with np.errstate(divide="ignore", invalid="ignore"):
        for (x, y, q) in table:
            dx = (px - x).astype(np.float32).astype(np.float64)
            dy = (py - y).astype(np.float32).astype(np.float64)
            r2 = dx * dx + dy * dy
            far = (q / np.sqrt(r2)).astype(np.float32)
            term = np.where(r2 == 0.0, np.float32(q * 0.71), far)
            total = total + term  # float32 + float32: rounded after every charge
    high = np.float32(np.float64(total.max()) * 0.05)
    low = np.float32(np.float64(total.min()) * 0.05)
    v = total.astype(np.float64)
    span = np.float64(high) - np.float64(low)
    if span == 0.0:
        levels = np.full(v.shape, 127, dtype=np.uint8)  # a flat field: the middle shade
    else:
        scaled = np.trunc(255.0 * (v - np.float64(low)) / span)
        levels = np.where(v > high, 255, np.where(v < low, 0, scaled)).astype(np.uint8)
    return levels


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--levels", help="write the 400 x 400 levels here")
    args = parser.parse_args()
    table = charges()
    best = None
    levels = None
    for _ in range(max(1, args.repeat)):
        start = time.perf_counter()
        levels = potential_map(table)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print(f"numpy map of {len(table)} charges: {best * 1000.0:.1f} ms (best of {args.repeat})")
    if args.levels:
        with open(args.levels, "wb") as out:
            out.write(levels.tobytes())


if __name__ == "__main__":
    main()
