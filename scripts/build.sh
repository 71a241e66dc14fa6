#!/usr/bin/env bash
# Configures and builds Poltrax in build/ (Release with debug information), after making sure
# every package it needs is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLTRAX_WERROR=ON >/dev/null
cmake --build "$root/build" --parallel "$jobs"
