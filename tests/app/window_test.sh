#!/usr/bin/env bash
# Under a virtual display the battle opens a real window, renders, and exits cleanly after
# --frames with its result line; the bare program opens its window on the main menu. Usage:
# window_test.sh AURADUEL_BINARY
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed (Debian package xvfb)"; exit 1
fi
# windowed ARGS...: runs the program under a virtual display of its own number (other test runs
# on the same machine start servers too, and two that take the first free number can collide);
# a server that could not be reached is tried once more on another number. Sets $rc.
windowed() {
    for attempt in 1 2; do
        set +e
        SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
            xvfb-run -a -n $((100 + (RANDOM + $$) % 800)) -s "-screen 0 1280x720x24" \
            "$bin" "$@" --data-dir "$work/data" >"$work/out.txt" 2>"$work/err.txt"
        rc=$?
        set -e
        grep -q "x11 not available" "$work/out.txt" || return 0
    done
}
window_opened() {
    if [ $rc -ne 0 ]; then echo "exit code $rc"; cat "$work/out.txt" "$work/err.txt"; exit 1; fi
    if grep -q "No display\|No window" "$work/out.txt"; then
        echo "no window was opened:"; cat "$work/out.txt"; exit 1
    fi
}

windowed --battle --demo --frames 60 --seed 5 --screenshot 50:"$work/frame50.png"
window_opened
grep -Eq '^winner=(player|computer|none) frames=60 player_hp=[0-9]+/[0-9]+ computer_hp=[0-9]+/[0-9]+$' \
    "$work/out.txt" || { echo "no result line:"; cat "$work/out.txt"; exit 1; }
[ -s "$work/frame50.png" ] || { echo "no screenshot from the window"; exit 1; }

windowed --frames 160 --screenshot 150:"$work/menu.png"
window_opened
grep -Eq '^screen=MenuView scene=MainScene frames=160$' "$work/out.txt" ||
    { echo "not on the main menu:"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
[ -s "$work/menu.png" ] || { echo "no screenshot of the main menu"; exit 1; }
# The start: the loading picture was the first picture, and it went before the menu was ready
# to be played (it never stays over the menu).
grep -q '\[App\] first frame [0-9]* ms after the window opened' "$work/err.txt" ||
    { echo "no loading picture:"; cat "$work/err.txt"; exit 1; }
gone=$(sed -n 's/.*the loading picture is gone (frame \([0-9]*\)).*/\1/p' "$work/err.txt")
ready=$(sed -n 's/.*main menu ready .*(frame \([0-9]*\)).*/\1/p' "$work/err.txt")
if [ -z "$gone" ] || [ -z "$ready" ] || [ "$gone" -gt "$ready" ]; then
    echo "the loading picture stayed (gone at frame '$gone', menu ready at '$ready'):"
    cat "$work/err.txt"; exit 1
fi

# A screen smaller than the window: the game opens a window that fits and plays in it.
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
    xvfb-run -a -n $((100 + (RANDOM + $$) % 800)) -s "-screen 0 640x360x24" \
    "$bin" --battle --demo --frames 30 --seed 5 --data-dir "$work/data" >"$work/out.txt" \
    2>"$work/err.txt" || { echo "small screen: the game failed"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
grep -Eq '^winner=(player|computer|none) frames=30 ' "$work/out.txt" ||
    { echo "small screen: no result line:"; cat "$work/out.txt"; exit 1; }
echo "3 passed, 0 failed"
