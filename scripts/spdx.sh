#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line of every tracked source file:
#   C++ sources and headers   "// SPDX-License-Identifier: GPL-3.0-or-later" as the first line
#   shell scripts, CMake      "# SPDX-License-Identifier: GPL-3.0-or-later" as the first line,
#                             or the second after a "#!" line
#   scripts/spdx.sh           check: list the files without it, fail when there is one
#   scripts/spdx.sh --fix     add it where it is missing
set -euo pipefail
cd "$(dirname "$0")/.."

tag="SPDX-License-Identifier: GPL-3.0-or-later"
fix=0
[ "${1:-}" = "--fix" ] && fix=1

# The line a file should carry and the line number it should stand on.
expected() {  # file
    case $1 in
        *.cpp | *.h) echo "// $tag" ;;
        *) echo "# $tag" ;;
    esac
}

missing=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    line=$(expected "$file")
    at=1
    [ "$(head -c 2 "$file")" = "#!" ] && at=2
    [ "$(sed -n "${at}p" "$file")" = "$line" ] && continue
    if [ $fix -eq 1 ]; then
        if [ $at -eq 2 ]; then
            sed -i "1a $line" "$file"
        else
            sed -i "1i $line" "$file"
        fi
    else
        echo "no licence line: $file" >&2
        missing=$((missing + 1))
    fi
done < <(git ls-files -z '*.cpp' '*.h' '*.sh' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' .ci/run)

if [ $missing -ne 0 ]; then
    echo "$missing files lack the line '$tag': scripts/spdx.sh --fix adds it" >&2
    exit 1
fi
