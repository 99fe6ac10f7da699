#!/usr/bin/env bash
# Scene loads in fresh processes: each size loaded first thing in a process of
# its own, RUNS times (default 3), from the release build.
#   bench/scene_load_fresh.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
bench=build/release/bench/core_bench
[ -x "$bench" ] || { echo "build the release preset first" >&2; exit 1; }
for objects in 1000 10000 100000; do
    for ((i = 0; i < runs; ++i)); do
        "$bench" --benchmark_filter="BM_FirstLoadInProcess/${objects}/" 2>/dev/null | grep '^BM_'
    done
done
