# Sourced by the shell tests that drive the program (after `set -euo pipefail` and bin=...):
# a scratch folder removed on exit, `fail` and `play`.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# fail MESSAGE: the message and the last run's output, then the test fails.
fail() { echo "$1"; cat "$work/out.txt" "$work/err.txt" 2>/dev/null; exit 1; }
# play DATA_DIR SCRIPT [options...]: runs the program headless; the exit code is in $rc.
play() {
    local data="$1" script="$2"
    shift 2
    set +e
    "$bin" --headless --data-dir "$work/$data" --ui-script "$script" "$@" >"$work/out.txt" \
        2>"$work/err.txt"
    rc=$?
    set -e
}
