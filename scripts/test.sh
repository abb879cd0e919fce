#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test (what CI runs, .ci/run):
#   format    clang-format --dry-run --Werror over the tracked C++ files, the licence line of
#             every source file (scripts/spdx.sh), codespell over the tracked files
#             (.codespellrc), and clang-tidy (.clang-tidy) over the changed sources of the core,
#             the CLI and the simulator (scripts/tidy.sh; the full run is scripts/tidy.sh --all)
#   build     one clang build (build-asan) with AddressSanitizer + UndefinedBehaviorSanitizer and
#             warnings as errors: the programs, every test, the benchmarks and the fuzzers, the
#             core carrying the fuzzers' coverage instrumentation
#   test      every test of that build: units, simulator, CLI, end-to-end, interop, windows and
#             the fuzz corpora, each with a time-out
#   fuzz      a short run of every fuzzer, all of them in one time budget
#   tsan      the suites whose code runs threads, under ThreadSanitizer (build-tsan)
#   package   a GCC release build of the programs with warnings as errors (build-package), its
#             Debian package built and checked
# At the end it prints each step's wall time and processor time, and the ten slowest tests.
#   scripts/test.sh          all of it
#   scripts/test.sh --quick  the format check, then the normal build (build) and its tests
# KAVRIM_FUZZ_SECONDS sets the fuzzing budget (default 90 s in all).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

quick=0
[ "${1:-}" = "--quick" ] && quick=1

scripts/install-deps.sh

exec 3>&1 4>&2
summary=()
started=$SECONDS

print_summary() {
    printf '\n%-10s %9s %9s\n' step "wall (s)" "cpu (s)"
    for line in "${summary[@]}"; do
        printf '%s\n' "$line"
    done
    printf '%-10s %9s\n' total "$((SECONDS - started))"
}

# Runs one step and notes its wall time and the processor time (user + system) of everything it
# started; a failing step ends the run after the summary.
step() {  # name, command...
    local name=$1
    shift
    printf '\n==> %s\n' "$name"
    local timing status=0
    timing=$(mktemp)
    local TIMEFORMAT='%R %U %S'
    { time "$@" >&3 2>&4; } 2>"$timing" || status=$?
    local wall user sys
    read -r wall user sys <"$timing"
    rm -f "$timing"
    summary+=("$(awk -v n="$name" -v w="$wall" -v u="$user" -v s="$sys" \
        'BEGIN { printf "%-10s %9.0f %9.0f", n, w, u + s }')")
    if [ $status -ne 0 ]; then
        print_summary
        printf '\n%s FAILED\n' "$name" >&2
        exit $status
    fi
}

configure_and_build() {  # dir, [targets...] --, cmake options...
    local dir=$1
    shift
    local targets=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        targets+=(--target "$1")
        shift
    done
    [ $# -gt 0 ] && shift
    cmake -S "$root" -B "$dir" -G Ninja -Wno-dev "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" "${targets[@]}"
}

run_tests() {  # dir, ctest options...
    local dir=$1
    shift
    ctest --test-dir "$dir" -j "$jobs" --progress --output-on-failure --no-tests=error "$@"
}

# The ten tests that took longest in the last run of a build folder.
slowest_tests() {  # dir
    printf '\nslowest tests in %s (s):\n' "$1"
    # sed reads all of its input, so sort never meets a closed pipe (SIGPIPE under pipefail).
    awk '/^---/ { exit } NF == 3 { printf "%8.2f  %s\n", $3, $1 }' \
        "$1/Testing/Temporary/CTestCostData.txt" | sort -rn | sed -n '1,10p'
}

check_format() {
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
    scripts/spdx.sh
    git ls-files -z | xargs -0 codespell
    scripts/tidy.sh
}

step format check_format

if [ $quick -eq 1 ]; then
    step build configure_and_build build --
    step test run_tests build
    slowest_tests build
    print_summary
    exit 0
fi

sanitized=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKAVRIM_WERROR=ON)

step build configure_and_build build-asan -- "${sanitized[@]}" \
    -DKAVRIM_SANITIZE=address,undefined -DKAVRIM_FUZZ=ON -DKAVRIM_BUILD_BENCH=ON
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1
step test run_tests build-asan

step fuzz fuzz/run-fuzzers.sh build-asan "${KAVRIM_FUZZ_SECONDS:-90}"

# The threads of the engine, the links, the simulator and the notification map; the CLI and the
# windows run the same engine code and stay out of this build.
tsan_suites=(core sim interop e2e-engine)
step tsan-build configure_and_build build-tsan \
    kavrim_core_tests kavrim_sim_tests kavrim_interop_tests kavrim_e2e_engine_tests -- \
    "${sanitized[@]}" -DKAVRIM_SANITIZE=thread -DKAVRIM_BUILD_BENCH=OFF
export TSAN_OPTIONS=halt_on_error=1
step tsan-test run_tests build-tsan -L "^($(IFS='|'; echo "${tsan_suites[*]}"))\$"

step package scripts/package.sh build-package -DKAVRIM_WERROR=ON

slowest_tests build-asan
slowest_tests build-tsan
print_summary
printf '\nAll tests passed\n'
