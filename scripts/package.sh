#!/usr/bin/env bash
# Builds the Debian package from a release build of the three programs (the default compiler)
# and checks it as a user would get it: what it holds, that it installs into an empty root
# (dpkg -x), that the programs there print the package's version, and that its desktop file is
# valid.
#   scripts/package.sh [BUILD_DIR [CMAKE_OPTION...]]     (default build-package)
# The test command adds -DKAVRIM_WERROR=ON, so that no GCC warning gets into a release.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
shift || true

cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DKAVRIM_BUILD_TESTS=OFF \
    -DKAVRIM_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)

fail() {
    echo "package check: $*" >&2
    exit 1
}

debs=("$build"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $build"
deb=${debs[0]}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) kB"

[ "$(dpkg-deb -f "$deb" Package)" = kavrim-setup ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
[ -n "$(dpkg-deb -f "$deb" Depends)" ] || fail "no dependencies found for the programs"

expected=(
    ./usr/bin/kavrim-setup
    ./usr/bin/kavrim-cli
    ./usr/bin/kavrim-sim
    ./usr/share/kavrim-setup/kavrim-defaults.ini
    ./usr/share/applications/kavrim-setup.desktop
    ./usr/share/icons/hicolor/16x16/apps/kavrim-setup.png
    ./usr/share/icons/hicolor/48x48/apps/kavrim-setup.png
    ./usr/share/icons/hicolor/256x256/apps/kavrim-setup.png
)
contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
if [ "$contents" != "$(printf '%s\n' "${expected[@]}" | sort)" ]; then
    echo "the package holds:" >&2
    echo "$contents" >&2
    fail "its files are not the expected ones"
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
for program in kavrim-setup kavrim-cli kavrim-sim; do
    said=$("$root/usr/bin/$program" --version)
    [ "$said" = "$program $version" ] || fail "$program --version said '$said'"
done
desktop-file-validate "$root/usr/share/applications/kavrim-setup.desktop" ||
    fail "the desktop file is not valid"
echo "package checked: the three programs, the defaults, the desktop file and the icons;" \
    "each program says version $version"
