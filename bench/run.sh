#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release (in build-bench), runs each of them with its defaults and
# prints the table of their results at the end (a few minutes in all).
#   bench/run.sh              every benchmark in bench/
#   bench/run.sh NAME...      only these (for example bench_modbus_throughput)
# Each benchmark pins all its threads to its own core set (one core for the comparisons of
# exchanges, two for the start-up) taken from the cores this script may use: run it as
# "taskset -c 0,1 bench/run.sh" to choose them. BENCH_JOBS sets the build's parallel jobs.
# The comparisons of exchanges run a second time on two cores, the stand-in detector's threads
# on the second and everything else on the first, so that every exchange of both sides crosses
# between the same two cores. A benchmark reports and does not judge: this script fails only
# when one cannot be built or run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-bench"

scripts/install-deps.sh
log=$(mktemp)
results=$(mktemp)
trap 'rm -f "$log" "$results"' EXIT
if ! { cmake -S "$root" -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DKAVRIM_BUILD_TESTS=OFF -DKAVRIM_BUILD_BENCH=ON &&
    cmake --build "$build" -j "${BENCH_JOBS:-$(nproc)}" --target kavrim_benchmarks; } >"$log" 2>&1; then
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

# The first two cores this script may use, for the second run of the exchange comparisons.
two_cores=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ if (NF == 2) { for (c = $1; c <= $2; c++) print c } else print $1 }' |
    head -n 2 | paste -sd, -)

# run NAME [ARGS...]: one benchmark, its output shown and its result lines kept with its cores.
failed=0
run() {
    local name=$1
    shift
    printf '\n==> %s %s\n' "$name" "$*"
    if ! "$build/bench/$name" "$@" >"$log" 2>&1; then
        cat "$log"
        echo "$name did not run to the end" >&2
        failed=1
        return
    fi
    cat "$log"
    local cores
    cores=$(sed -n 's/^[a-z_]*: cores \([0-9,]*\) (all threads\(, the detector.s on core \([0-9]*\)\)\{0,1\}).*/\1 \3/p' \
        "$log" | head -n 1 | sed 's/ $//; s/ \([0-9]*\)$/, detector \1/')
    sed -n 's/^result: //p' "$log" | awk -F' [|] ' -v cores="$cores" \
        '{ printf "| %s | %s | %s | %s | %s | %s | %s |\n", $1, cores, $2, $3, $4, $5, $6 }' \
        >>"$results"
}

start=$(date +%s)
for name in "${benchmarks[@]}"; do
    run "$name"
done
for name in bench_modbus_throughput bench_journal_read bench_calibration_loop bench_journal_window; do
    if [[ " ${benchmarks[*]} " == *" $name "* && "$two_cores" == *,* ]]; then
        run "$name" --cores "${two_cores%,*}" --detector-core "${two_cores#*,}"
    fi
done

printf '\nidle driver: %s; %d s in all\n\n' \
    "$(cat /sys/devices/system/cpu/cpuidle/current_driver 2>/dev/null || echo none)" \
    $(($(date +%s) - start))
echo "| bench | cores | ratio | median | range | processor time | goal |"
echo "|---|---|---|---|---|---|---|"
cat "$results"
exit $failed
