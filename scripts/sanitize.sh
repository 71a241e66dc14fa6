#!/usr/bin/env bash
# Builds Poltrax with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs
# the tests there: the unit and whole-program tests, the end-to-end tests and the minute's soak
# of the real window, all on the sanitized program. Any report fails the run. The only leaks
# let through are the libraries' own one-time blocks, listed in tests/sanitizers/lsan.supp.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"
"$root/scripts/setup.sh"
jobs=$(nproc 2>/dev/null || echo 2)
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# -O1 and line tables only: the checks and the reports' stack traces are the same, and the build
# takes half the time of -O2 with full debug information (the tests run as fast).
optimise="-O1 -g1 -DNDEBUG"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOLTRAX_BENCH=OFF \
  -DPOLTRAX_WERROR=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$optimise" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimise" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --parallel "$jobs"

export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
cd "$build"
# The fuzz run has a sanitized build of its own and runs in the plain test command.
ctest --output-on-failure --timeout 900 --parallel "$jobs" --exclude-regex '^fuzz_'
