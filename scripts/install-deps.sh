#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package that the build, the tests and the demonstration need.
# Idempotent, and quiet when everything is already there.
set -euo pipefail

# One package a line, in alphabetical order.
packages=(
    bash-completion
    build-essential
    clang
    clang-format
    clang-tidy
    cmake
    codespell
    desktop-file-utils
    fonts-dejavu-core
    fonts-liberation
    git
    libbenchmark-dev
    libclang-rt-14-dev
    libgl-dev
    libgmock-dev
    libgtest-dev
    libmodbus-dev
    libsodium-dev
    libsqlite3-dev
    lintian
    man-db
    ninja-build
    nlohmann-json3-dev
    pkg-config
    poppler-utils
    qt6-base-dev
    qt6-base-dev-tools
    qt6-translations-l10n
    xauth
    xvfb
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
