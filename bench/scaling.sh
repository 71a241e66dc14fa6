#!/bin/sh
# The commands and their computations alone on 1, 2 and 8 cores and on every core the process
# may use, each run held to its cores by taskset (the worker pool follows the process's CPU
# affinity): the best of 5 runs each. Usage: bench/scaling.sh [build/bench/bench_speed]
set -eu
bench=${1:-build/bench/bench_speed}
all=$(taskset -pc $$ | sed 's/.*: *//')
last=$(nproc)
for cpus in 0 0-1 0-7 "$all"; do
    case $cpus in 0-7) [ "$last" -ge 8 ] || continue ;; 0-1) [ "$last" -ge 2 ] || continue ;; esac
    echo "== cores $cpus"
    taskset -c "$cpus" "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_filter='BM_PeakSqrtDiv$|BM_(MapFast|FieldLinesAlone|MapCommandFast|FieldLinesCommandFast)/threads:0/' 2>/dev/null |
        grep '_min'
done
