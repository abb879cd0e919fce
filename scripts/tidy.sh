#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# clang-tidy with the project's checks (.clang-tidy) over the C++ sources of src/core, src/cli
# and src/sim; any warning fails it.
#   scripts/tidy.sh         the sources that changed: since the branch left main, or on main
#                           itself since the commit before (a merge: all it brought), and the
#                           source beside each changed header; uncommitted changes count too
#   scripts/tidy.sh --all   every source: the full run, by hand (about four minutes of two cores)
# It configures build-tidy (clang, no precompiled headers) for its compile_commands.json and
# builds nothing. KAVRIM_TIDY_JOBS: how many files at once (default: the processors).
set -euo pipefail
cd "$(dirname "$0")/.."

all=0
[ "${1:-}" = "--all" ] && all=1
jobs=${KAVRIM_TIDY_JOBS:-$(nproc)}
folders=(src/core src/cli src/sim)

cmake -S . -B build-tidy -G Ninja -Wno-dev -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKAVRIM_PCH=OFF >/dev/null

sources() {
    if [ $all -eq 1 ]; then
        git ls-files -- "${folders[@]}" | grep '\.cpp$' || true
        return
    fi
    local base head
    head=$(git rev-parse HEAD)
    base=$(git merge-base HEAD main 2>/dev/null || true)
    if [ -z "$base" ] || [ "$base" = "$head" ]; then
        base=$(git rev-parse --verify -q HEAD~1 || true)
    fi
    if [ -z "$base" ]; then
        # No history to compare with (a single commit): everything is new.
        git ls-files -- "${folders[@]}" | grep '\.cpp$' || true
        return
    fi
    {
        git diff --name-only --diff-filter=d "$base" -- "${folders[@]}"
        git diff --name-only --diff-filter=d HEAD -- "${folders[@]}"
    } | sed -n 's/\.\(cpp\|h\)$/.cpp/p' | sort -u | while read -r file; do
        [ -f "$file" ] && echo "$file"
    done
}

mapfile -t files < <(sources)
if [ ${#files[@]} -eq 0 ]; then
    echo "tidy: no source of ${folders[*]} changed"
    exit 0
fi
echo "tidy: ${#files[@]} source(s) of ${folders[*]}"
# clang-tidy counts on stderr the warnings it did not show (those of system headers): noise here.
printf '%s\n' "${files[@]}" |
    xargs -P "$jobs" -n 4 clang-tidy -p build-tidy --quiet 2> >(grep -v ' generated\.$' >&2)
