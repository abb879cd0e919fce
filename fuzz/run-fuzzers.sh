#!/bin/sh
# Fuzzes every target for a while and fails when any of them finds a crash.
#   fuzz/run-fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]
# BUILD_DIR is a build configured with clang and -DKAVRIM_FUZZ=ON, its fuzz targets built.
# The committed seed corpora are read, never written: new inputs go to a scratch folder, and a
# crashing input is kept in BUILD_DIR/fuzz/artifacts/<target>/.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [SECONDS_PER_TARGET]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)

failed=""
for source in "$here"/fuzz_*.cpp; do
    target=$(basename "$source" .cpp)
    binary="$build/fuzz/$target"
    if [ ! -x "$binary" ]; then
        echo "missing $binary: configure with clang and -DKAVRIM_FUZZ=ON, then build it" >&2
        exit 2
    fi
    scratch=$(mktemp -d)
    artifacts="$build/fuzz/artifacts/$target"
    mkdir -p "$artifacts"
    echo "== $target: $seconds s"
    if "$binary" -max_total_time="$seconds" -max_len=600 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$scratch" "$here/corpus/$target"; then
        :
    else
        echo "== $target FAILED; the input is in $artifacts" >&2
        failed="$failed $target"
    fi
    rm -rf "$scratch"
done

if [ -n "$failed" ]; then
    echo "crashes found by:$failed" >&2
    exit 1
fi
echo "no crashes"
