#!/usr/bin/env bash
# Builds the tools and shows a detector answering: starts the stand-in detector kavrim-sim on
# loopback and talks to it with kavrim-cli.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -Wno-dev >/dev/null
cmake --build build -j "$(nproc)" --target kavrim-sim kavrim-cli >/dev/null

sim_out=$(mktemp)
build/src/sim/kavrim-sim --tcp-port 0 >"$sim_out" &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null; rm -f "$sim_out"' EXIT
for _ in $(seq 100); do
    grep -q '^ready' "$sim_out" && break
    sleep 0.1
done
endpoint=$(sed -n 's/^tcp //p' "$sim_out")
[ -n "$endpoint" ] || { echo "the stand-in detector did not start" >&2; exit 1; }

cli() {
    echo "\$ kavrim-cli --tcp $endpoint $*"
    build/src/cli/kavrim-cli --tcp "$endpoint" "$@"
    echo
}
echo "Stand-in detector listening on $endpoint"
echo
cli send @IRID
cli modbus read 0x3116 8
cli modbus read 0x311C 4
cli modbus read 0x0800 2
