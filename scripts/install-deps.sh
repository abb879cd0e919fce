#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the demonstration need.
# Idempotent, and quiet when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    clang libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    libmodbus-dev nlohmann-json3-dev libsodium-dev libsqlite3-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core qt6-translations-l10n
    poppler-utils
    desktop-file-utils
)

missing=()
for package in "${packages[@]}"; do
    # No pipe into grep -q: under pipefail an early exit of grep can fail the writer with SIGPIPE.
    if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)" != "install ok installed" ]; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
