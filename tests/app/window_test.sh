#!/usr/bin/env bash
# Under a virtual display the battle opens a real window, renders, and exits cleanly after
# --frames with its result line; the bare program opens its window on the main menu. Usage:
# window_test.sh AURADUEL_BINARY
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A display number of its own: other test runs on the same machine start their servers too, and
# two that both try the first free number can collide.
server() { echo $((100 + (RANDOM + $$) % 800)); }
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed (Debian package xvfb)"; exit 1
fi
set +e
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 xvfb-run -a -n "$(server)" -s "-screen 0 1280x720x24" \
    "$bin" --battle --demo --frames 60 --seed 5 --data-dir "$work/data" \
    --screenshot 50:"$work/frame50.png" >"$work/out.txt" 2>"$work/err.txt"
rc=$?
set -e
if [ $rc -ne 0 ]; then echo "exit code $rc"; cat "$work/out.txt" "$work/err.txt"; exit 1; fi
if grep -q "No display\|No window" "$work/out.txt"; then
    echo "no window was opened:"; cat "$work/out.txt"; exit 1
fi
grep -Eq '^winner=(player|computer|none) frames=60 player_hp=[0-9]+/[0-9]+ computer_hp=[0-9]+/[0-9]+$' \
    "$work/out.txt" || { echo "no result line:"; cat "$work/out.txt"; exit 1; }
[ -s "$work/frame50.png" ] || { echo "no screenshot from the window"; exit 1; }

set +e
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 xvfb-run -a -n "$(server)" -s "-screen 0 1280x720x24" \
    "$bin" --frames 160 --data-dir "$work/data" --screenshot 150:"$work/menu.png" \
    >"$work/out.txt" 2>"$work/err.txt"
rc=$?
set -e
if [ $rc -ne 0 ]; then echo "exit code $rc"; cat "$work/out.txt" "$work/err.txt"; exit 1; fi
if grep -q "No display\|No window" "$work/out.txt"; then
    echo "no window was opened:"; cat "$work/out.txt"; exit 1
fi
grep -Eq '^screen=MenuView scene=MainScene frames=160$' "$work/out.txt" ||
    { echo "not on the main menu:"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
[ -s "$work/menu.png" ] || { echo "no screenshot of the main menu"; exit 1; }
echo "2 passed, 0 failed"
