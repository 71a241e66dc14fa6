#!/usr/bin/env bash
# Fuzzes the GIF reader for SECONDS seconds (default 30): libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, built with clang in build-fuzz/, started from the panel pictures
# and a few varied seed files. Any finding makes it exit non-zero and leaves a crash-* file in
# build-fuzz/.
#   scripts/fuzz.sh 600     # the ten-minute run
set -euo pipefail
seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPOLTRAX_FUZZ=ON -DPOLTRAX_QT=OFF -DPOLTRAX_TESTS=OFF -DPOLTRAX_BENCH=OFF \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" >/dev/null
cmake --build "$build" --target fuzz_gif gifgen >/dev/null

corpus="$build/fuzz-corpus"
mkdir -p "$corpus"
cp "$root"/pictures/*.gif "$corpus"/
"$build/tools/gifgen/gifgen" --seeds "$corpus"

cd "$build"
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec "$build/fuzz/fuzz_gif" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 "$corpus"
