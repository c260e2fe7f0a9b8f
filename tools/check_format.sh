#!/usr/bin/env bash
# Fails when a C++ source of the project is not as clang-format (version 14, Debian's
# clang-format, with the repository's .clang-format) would write it, and names the files.
# `make format` rewrites them. Usage: check_format.sh [SOURCE_ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
tool=""
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1; then tool="$candidate"; break; fi
done
if [ -z "$tool" ]; then
    echo "clang-format is not installed (Debian package clang-format)"; exit 1
fi
if ! "$tool" --version | grep -q 'version 14\.'; then
    echo "$tool is not version 14: $("$tool" --version)"; exit 1
fi
bad=()
while IFS= read -r -d '' f; do
    "$tool" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(find src tests bench tools -path tests/fixtures -prune -o \
             \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
if [ ${#bad[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${bad[@]}"
    echo "${#bad[@]} file(s); run 'make format'"
    exit 1
fi
echo "every source is formatted"
