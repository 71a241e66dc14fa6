#!/usr/bin/env bash
# Fuzzes one of the readers of outside files for SECONDS seconds (default 30): libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer, built with clang in build-fuzz/. TARGET is
# gif (the picture reader, the default), started from the panel pictures and a few varied seed
# files, or charges (the charge-file reader), started from the example layouts and a few broken
# files. Any finding makes it exit non-zero and leaves a crash-* file in build-fuzz/.
#   scripts/fuzz.sh 600            # the ten-minute run of the picture reader
#   scripts/fuzz.sh 600 charges    # the ten-minute run of the charge-file reader
set -euo pipefail
seconds=${1:-30}
target=${2:-gif}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPOLTRAX_FUZZ=ON -DPOLTRAX_QT=OFF -DPOLTRAX_TESTS=OFF -DPOLTRAX_BENCH=OFF \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" >/dev/null
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

case "$target" in
gif)
  cmake --build "$build" --target fuzz_gif gifgen >/dev/null
  corpus="$build/fuzz-corpus"
  mkdir -p "$corpus"
  cp "$root"/pictures/*.gif "$corpus"/
  "$build/tools/gifgen/gifgen" --seeds "$corpus"
  cd "$build"
  exec "$build/fuzz/fuzz_gif" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 "$corpus"
  ;;
charges)
  cmake --build "$build" --target fuzz_charges >/dev/null
  corpus="$build/fuzz-corpus-charges"
  mkdir -p "$corpus"
  cp "$root"/examples/*.ped "$corpus"/
  printf '' >"$corpus/empty"
  printf '0\r\n' >"$corpus/none"
  printf '3\n1 2 3\n4 x 6\n' >"$corpus/word"
  printf '5\r\n1 2 3\r\n4 5' >"$corpus/short"
  printf '51 ladunkow\n1 2 40000\n' >"$corpus/range"
  printf -- '-1\n\n\t+7\r\n8\n-9 tail\n' >"$corpus/signs"
  cd "$build"
  exec "$build/fuzz/fuzz_charges" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -dict="$root/fuzz/charges.dict" -print_final_stats=1 "$corpus"
  ;;
*)
  echo "fuzz.sh: unknown target '$target' (gif or charges)" >&2
  exit 2
  ;;
esac
