#!/usr/bin/env bash
# Re-blesses the command line's reference pictures (tests/cli/golden/*.png) after a deliberate
# change of the drawing: builds the tests and writes this build's pictures over the old ones.
# Look at what changed (git diff --stat, and the pictures themselves) before committing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target tests_cli
cd "$root/tests/cli"
POLTRAX_BLESS=1 "$build/tests/tests_cli" --gtest_filter='*Golden*'
