#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the tools and starts the desktop tool kavrim-setup. When no detector is configured yet
# (no [Connection] in the user's settings), it connects to the stand-in detector kavrim-sim,
# started here on loopback, with a settings folder of its own, so that a first run shows a
# detector at work instead of an empty connection dialog. Without a display it runs the
# command-line demonstration against the stand-in detector instead.
# Every command it runs for the user to see is printed first, exactly as it runs.
set -euo pipefail
cd "$(dirname "$0")/.."

# Prints the command as a shell would take it, then runs it.
run() {
    printf '$'
    printf ' %q' "$@"
    printf '\n'
    "$@"
}

scripts/install-deps.sh
cmake -S . -B build -G Ninja -Wno-dev >/dev/null
echo "Building kavrim-sim, kavrim-cli and kavrim-setup in build/ (the first build takes a few" \
    "minutes; ninja shows how far it is):"
cmake --build build -j "$(nproc)" --target kavrim-sim kavrim-cli kavrim-setup

user_settings="${XDG_CONFIG_HOME:-$HOME/.config}/Kavrim/kavrim-setup.ini"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -f "$user_settings" ] &&
    grep -q '^\[Connection\]' "$user_settings"; then
    echo "A detector is configured in $user_settings: starting kavrim-setup"
    run build/src/ui/kavrim-setup
    exit 0
fi

work=$(mktemp -d)
build/src/sim/kavrim-sim --tcp-port 0 >"$work/sim.out" &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    grep -q '^ready' "$work/sim.out" && break
    sleep 0.1
done
endpoint=$(sed -n 's/^tcp //p' "$work/sim.out")
[ -n "$endpoint" ] || { echo "the stand-in detector did not start" >&2; exit 1; }
# The stand-in detector's service history stays out of the user's.
export XDG_DATA_HOME="$work/data"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Stand-in detector listening on $endpoint; starting kavrim-setup connected to it"
    mkdir -p "$work/config/Kavrim"
    printf '[Connection]\nType=1\nIP=2130706433\nIpPort=%s\n' "${endpoint##*:}" \
        >"$work/config/Kavrim/kavrim-setup.ini"
    run env XDG_CONFIG_HOME="$work/config" build/src/ui/kavrim-setup
    exit 0
fi

echo "No display for the desktop tool: showing kavrim-cli against the stand-in detector instead."
cli() {
    echo
    run build/src/cli/kavrim-cli --tcp "$endpoint" --fast "$@"
}
echo "Stand-in detector listening on $endpoint"
cli identify
cli send @IRID
cli modbus read 0x3116 8
cli monitor --count 3
echo
# A pipeline, printed as it runs.
pipeline="build/src/cli/kavrim-cli --tcp $endpoint --fast journal events | head -n 8"
echo "\$ $pipeline"
eval "$pipeline" || true
cli sensor read 1
cli loop 1 --values dt,st --period 200 --count 3
cli history detectors
