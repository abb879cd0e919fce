#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the core, simulator,
# end-to-end and fuzz-corpus tests under AddressSanitizer + UndefinedBehaviorSanitizer, the
# thread tests under ThreadSanitizer, and a short run of each fuzzer.
#   scripts/test.sh          all of it (what CI runs)
#   scripts/test.sh --quick  the normal build and its tests only
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

quick=0
[ "${1:-}" = "--quick" ] && quick=1

scripts/install-deps.sh

step() { printf '\n==> %s\n' "$*"; }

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

step "Build and test"
configure_and_build build --
run_tests build

[ $quick -eq 1 ] && exit 0

# The normal build is the warning gate; under the sanitizers GCC's optimiser warnings misfire.
sanitized=(-DKAVRIM_BUILD_BENCH=OFF -DKAVRIM_WERROR=OFF)

step "AddressSanitizer + UndefinedBehaviorSanitizer"
configure_and_build build-asan -- -DKAVRIM_SANITIZE=address,undefined "${sanitized[@]}"
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_tests build-asan -L 'core|sim|cli|e2e|interop|fuzz|ui'

step "ThreadSanitizer"
configure_and_build build-tsan kavrim_core_tests kavrim_sim_tests kavrim_interop_tests kavrim_e2e_tests -- \
    -DKAVRIM_SANITIZE=thread "${sanitized[@]}"
TSAN_OPTIONS=halt_on_error=1 run_tests build-tsan -L 'core|sim|interop|e2e'

step "Fuzzing"
configure_and_build build-fuzz fuzz_rtu_answer fuzz_tcp_answer fuzz_line_assembly -- \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKAVRIM_FUZZ=ON "${sanitized[@]}"
fuzz/run-fuzzers.sh build-fuzz "${KAVRIM_FUZZ_SECONDS:-20}"

step "All tests passed"
