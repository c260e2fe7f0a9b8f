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
# One run over every file (a process per file costs far more than the formatting itself); the
# files named in its complaints are the ones to fix.
out="$(find src tests bench tools -path tests/fixtures -prune -o \( -name '*.h' -o -name '*.cpp' \) \
        -print0 | sort -z | xargs -0 "$tool" --dry-run -Werror 2>&1)" && status=0 || status=$?
if [ $status -ne 0 ]; then
    bad="$(printf '%s\n' "$out" | grep -oE '^[^:]+\.(h|cpp):[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u)"
    [ -n "$bad" ] || { printf '%s\n' "$out"; exit 1; }
    printf 'not formatted: %s\n' $bad
    echo "$(printf '%s\n' "$bad" | wc -l) file(s); run 'make format'"
    exit 1
fi
echo "every source is formatted"
