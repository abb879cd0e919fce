#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes every target for a share of one time budget and fails when any of them finds a crash.
#   fuzz/run-fuzzers.sh BUILD_DIR [TOTAL_SECONDS]
# BUILD_DIR is a build configured with clang and -DKAVRIM_FUZZ=ON, its fuzz targets built (the
# target kavrim_fuzzers). The budget (default 120 s) is shared: with J jobs at a time (KAVRIM_FUZZ_JOBS,
# default the number of processors) each of N targets gets TOTAL x J / N seconds, at least 5, so
# more targets make each run shorter instead of the whole run longer.
# The committed seed corpora are read, never written: new inputs go to a scratch folder, and a
# crashing input is kept in BUILD_DIR/fuzz/artifacts/<target>/.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [TOTAL_SECONDS]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
total=${2:-120}
jobs=${KAVRIM_FUZZ_JOBS:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)

targets=()
for source in "$here"/fuzz_*.cpp; do
    target=$(basename "$source" .cpp)
    if [ ! -x "$build/fuzz/$target" ]; then
        echo "missing $build/fuzz/$target: configure with clang and -DKAVRIM_FUZZ=ON, then build" \
            "the target kavrim_fuzzers" >&2
        exit 2
    fi
    targets+=("$target")
done
seconds=$((total * jobs / ${#targets[@]}))
[ "$seconds" -ge 5 ] || seconds=5
echo "fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time"

fuzz_one() {  # target: its log goes to BUILD_DIR/fuzz/artifacts/<target>/log
    local target=$1 scratch artifacts
    scratch=$(mktemp -d)
    artifacts="$build/fuzz/artifacts/$target"
    mkdir -p "$artifacts"
    if "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$scratch" "$here/corpus/$target" \
        >"$artifacts/log" 2>&1; then
        echo "== $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$artifacts/log" |
            grep -o '[0-9]*$' || echo '?') runs, no crash"
    else
        echo "== $target FAILED; the input is in $artifacts, the fuzzer's output in $artifacts/log" >&2
        tail -n 30 "$artifacts/log" >&2
        rm -rf "$scratch"
        return 1
    fi
    rm -rf "$scratch"
}
export -f fuzz_one
export build seconds here

if printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {}; then
    echo "no crashes"
else
    echo "crashes found: see above" >&2
    exit 1
fi
