#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the two Debian packages from one release build of the three programs (the default
# compiler) and checks them as a user would get them: what each holds and depends on, lintian
# with no error and no warning, that they install together into an empty root (dpkg -x), that
# the programs there print the packages' version, that each manual page reads with man, that the
# completion loads, and that the desktop file is valid.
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

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(dpkg-parsechangelog -l packaging/changelog -S Version)" = "$version" ] ||
    fail "packaging/changelog does not begin with version $version"
tools=$build/kavrim-tools_${version}_$(dpkg --print-architecture).deb
setup=$build/kavrim-setup_${version}_$(dpkg --print-architecture).deb
for deb in "$tools" "$setup"; do
    [ -f "$deb" ] || fail "no $(basename "$deb") in $build"
    echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) kB"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb: version is not $version"
done

depends_tools=$(dpkg-deb -f "$tools" Depends)
depends_setup=$(dpkg-deb -f "$setup" Depends)
[[ $depends_tools == *libsodium* ]] || fail "kavrim-tools: no dependencies found: $depends_tools"
[[ $depends_tools != *qt* ]] || fail "kavrim-tools depends on Qt: $depends_tools"
[[ $depends_setup == *"kavrim-tools (= $version)"* && $depends_setup == *libqt6widgets* ]] ||
    fail "kavrim-setup: dependencies are $depends_setup"

# Checks that a package holds exactly these files.
check_contents() {  # deb, files...
    local deb=$1
    shift
    local contents
    contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
    if [ "$contents" != "$(printf '%s\n' "$@" | sort)" ]; then
        echo "$(basename "$deb") holds:" >&2
        echo "$contents" >&2
        fail "its files are not the expected ones"
    fi
}
check_contents "$tools" \
    ./usr/bin/kavrim-cli \
    ./usr/bin/kavrim-sim \
    ./usr/share/kavrim-setup/kavrim-defaults.ini \
    ./usr/share/man/man1/kavrim-cli.1.gz \
    ./usr/share/man/man1/kavrim-sim.1.gz \
    ./usr/share/bash-completion/completions/kavrim-cli \
    ./usr/share/doc/kavrim-tools/copyright \
    ./usr/share/doc/kavrim-tools/changelog.gz
check_contents "$setup" \
    ./usr/bin/kavrim-setup \
    ./usr/share/man/man1/kavrim-setup.1.gz \
    ./usr/share/applications/kavrim-setup.desktop \
    ./usr/share/icons/hicolor/16x16/apps/kavrim-setup.png \
    ./usr/share/icons/hicolor/48x48/apps/kavrim-setup.png \
    ./usr/share/icons/hicolor/256x256/apps/kavrim-setup.png \
    ./usr/share/doc/kavrim-setup/copyright \
    ./usr/share/doc/kavrim-setup/changelog.gz

# Errors and warnings fail; the informational tags are printed for whoever reads the log.
lintian --fail-on error,warning "$tools" "$setup" ||
    fail "lintian reported an error or a warning"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$tools" "$root"
dpkg -x "$setup" "$root"
for program in kavrim-setup kavrim-cli kavrim-sim; do
    said=$("$root/usr/bin/$program" --version)
    [ "$said" = "$program $version" ] || fail "$program --version said '$said'"
    page=$root/usr/share/man/man1/$program.1.gz
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l $program.1.gz: $warnings"
    MANWIDTH=80 man -l "$page" | grep -q "^NAME" || fail "man -l $program.1.gz shows no NAME"
done
bash -c 'source "$1"; complete -p kavrim-cli' sh \
    "$root/usr/share/bash-completion/completions/kavrim-cli" >/dev/null ||
    fail "the completion does not load in bash"
desktop-file-validate "$root/usr/share/applications/kavrim-setup.desktop" ||
    fail "the desktop file is not valid"
echo "packages checked: kavrim-tools and kavrim-setup, lintian clean, version $version;" \
    "the manual pages, the completion, the defaults, the desktop file and the icons"
