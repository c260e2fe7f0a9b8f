#!/usr/bin/env bash
# A battle in a real window under a virtual display (Xvfb): the game process's CPU per frame and
# peak memory, with the renderer the game chooses and with SDL_RENDER_DRIVER=software, each
# against a bare clear and present of the same window path measured under the same display.
#
# Usage: bench/window_run.sh BUILD_DIR [FRAMES]     (make bench runs it on build/release)
set -euo pipefail
build="${1:-build/release}"
frames="${2:-900}"
game="$build/src/app/auraduel"
clear_bench="$build/bench/render_bench"
if ! command -v xvfb-run >/dev/null 2>&1 || [ ! -x /usr/bin/time ]; then
    echo "window run skipped: needs xvfb-run (Debian xvfb) and /usr/bin/time (Debian time)"
    exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One configuration: $1 label, $2 extra environment (VAR=value or empty).
run() {
    local label="$1" env_extra="$2"
    # The bare clear and present of the window path this configuration takes.
    # (Tried again when a virtual display could not be had: several may be starting at once.)
    local clear_ms="" attempt
    for attempt in 1 2 3; do
        clear_ms=$(env $env_extra AURADUEL_RENDERER="${AURADUEL_RENDERER:-auto}" \
            SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x720x24" "$clear_bench" \
            --benchmark_filter='BM_ClearPresentWindow$' --benchmark_format=csv 2>/dev/null |
            awk -F, '/BM_ClearPresentWindow/ { print $4 }') || true  # cpu_time, ms
        [ -n "$clear_ms" ] && break
    done
    # The game under /usr/bin/time; a virtual display that would not start is tried again.
    local ok=""
    for attempt in 1 2 3; do
        rm -rf "$work/time.txt" "$work/data"
        if env $env_extra SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
            xvfb-run -a -s "-screen 0 1280x720x24" \
            /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" \
            "$game" --battle --demo --frames "$frames" --seed 5 --data-dir "$work/data" \
            >"$work/out.txt" 2>"$work/err.txt"; then
            # A display lost to another virtual display starting at once makes the game run
            # headless: not a window run, so try again.
            if grep -q "running headless\|playing the demo match headless" "$work/out.txt"; then
                continue
            fi
            ok=1
            break
        fi
        grep -q "Xvfb failed to start" "$work/err.txt" || break
    done
    if [ -z "$ok" ] || [ ! -s "$work/time.txt" ]; then
        echo "$label: the game failed"; cat "$work/out.txt" "$work/err.txt"; return 1
    fi
    local renderer
    renderer=$(grep -o '\[Render\] .*' "$work/err.txt" | head -1 | cut -c10-)
    read -r wall user sys rss <"$work/time.txt"
    awk -v label="$label" -v renderer="$renderer" -v frames="$frames" -v wall="$wall" \
        -v user="$user" -v sys="$sys" -v rss="$rss" -v clear="$clear_ms" 'BEGIN {
        cpu = user + sys
        per = cpu / frames * 1000
        printf "%-26s %s\n", label, renderer
        printf "  %d frames in %.1f s (%.1f fps), CPU %.1f s = %.2f cores\n", frames, wall,
            frames / wall, cpu, cpu / wall
        ratio = (clear > 0) ? per / clear : 0
        printf "  CPU per frame %.2f ms; bare clear and present %.2f ms; ratio %.1fx\n", per,
            clear, ratio
        printf "  peak RSS %.0f MB\n", rss / 1024
    }'
}

echo "== window battle under Xvfb ($frames frames, demo, seed 5)"
status=0
run "default renderer" "" || status=1
run "SDL_RENDER_DRIVER=software" "SDL_RENDER_DRIVER=software" || status=1
exit $status
