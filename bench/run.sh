#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release (in build-bench) and runs each of them with its defaults.
#   bench/run.sh              every benchmark in bench/
#   bench/run.sh NAME...      only these (for example bench_modbus_throughput)
# A benchmark reports and does not judge: this script fails only when one cannot be built or run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-bench"

scripts/install-deps.sh
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$root" -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DKAVRIM_BUILD_TESTS=OFF -DKAVRIM_BUILD_BENCH=ON &&
    cmake --build "$build" -j "$(nproc)" --target kavrim_benchmarks; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "the benchmarks could not be built" >&2
    exit 1
fi

if [ $# -gt 0 ]; then
    benchmarks=("$@")
else
    benchmarks=()
    for program in "$build"/bench/bench_*; do
        if [ -f "$program" ] && [ -x "$program" ]; then
            benchmarks+=("$(basename "$program")")
        fi
    done
fi
[ ${#benchmarks[@]} -gt 0 ] || { echo "no benchmarks found in $build/bench" >&2; exit 1; }

failed=0
for name in "${benchmarks[@]}"; do
    printf '\n==> %s\n' "$name"
    if ! "$build/bench/$name"; then
        echo "$name did not run to the end" >&2
        failed=1
    fi
done
exit $failed
