#!/usr/bin/env bash
# Builds Poltrax and runs every test: unit and whole-program tests, the end-to-end tests of the
# real program under a virtual display, and short fuzz runs of the picture and charge-file
# readers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
jobs=$(nproc 2>/dev/null || echo 2)
cd "$root/build"
ctest --output-on-failure --timeout 600 --parallel "$jobs"
