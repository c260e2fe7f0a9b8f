#!/usr/bin/env bash
# How fast the game starts in a window under a virtual display (Xvfb): from the window opening
# to its first picture (the loading picture), to the game's own first frame (the art painted),
# and to the first frame on which the main menu takes input. Each run is a fresh process with
# an empty data folder; the game logs the three times itself ("[App] first frame ...",
# "[App] main menu ready ...").
#
# Usage: bench/boot_time.sh BUILD_DIR [RUNS]     (make bench runs it on build/release)
set -euo pipefail
build="${1:-build/release}"
runs="${2:-5}"
game="$build/src/app/auraduel"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "boot time skipped: needs xvfb-run (Debian xvfb)"
    exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== start-up in a window under Xvfb ($runs runs, ms after the window opened)"
printf "  %-4s %14s %14s %14s %6s\n" run "first picture" "game frame" "menu ready" frame
for i in $(seq 1 "$runs"); do
    rm -rf "$work/data"
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x720x24" \
        "$game" --frames 150 --seed 5 --data-dir "$work/data" >"$work/out.txt" 2>"$work/err.txt" || {
        echo "run $i: the game failed"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
    first=$(sed -n 's/.*\[App\] first frame \([0-9]*\) ms.*/\1/p' "$work/err.txt")
    game_frame=$(sed -n "s/.*the game's first frame \([0-9]*\) ms.*/\1/p" "$work/err.txt")
    ready=$(sed -n 's/.*\[App\] main menu ready \([0-9]*\) ms.*/\1/p' "$work/err.txt")
    ready_frame=$(sed -n 's/.*\[App\] main menu ready .*(frame \([0-9]*\)).*/\1/p' "$work/err.txt")
    if [ -z "$first" ] || [ -z "$ready" ]; then
        echo "run $i: the start-up times were not logged"; cat "$work/err.txt"; exit 1
    fi
    printf "  %-4s %14s %14s %14s %6s\n" "$i" "$first" "$game_frame" "$ready" "$ready_frame"
done
