#!/usr/bin/env bash
# The long reliability runs, from outside, with the game's own command line. Not part of ctest
# (they take minutes); run by hand before a release or after changes to saving, loading or the
# battle. Each run prints one summary line and exits non-zero when anything fell short.
#
#   tools/reliability_runs.sh soak       BIN N     N seeded demo matches (the autopilot against the AI)
#   tools/reliability_runs.sh random     BIN N     N matches played by random input scripts
#   tools/reliability_runs.sh damaged    BIN       every shipped asset file damaged in four ways
#   tools/reliability_runs.sh invariants BUILD S   the in-process soak, S seeds x 5 AI levels of each
#                                                  kind, with its per-frame promises
#   tools/reliability_runs.sh badargs    BUILD     the bad command lines, a table with exit codes
#   tools/reliability_runs.sh datatable  BUILD     the damaged-value table, one row per rule
#   tools/reliability_runs.sh kill       BUILD N   N SIGKILLs of a saver in the middle of its saves
#   tools/reliability_runs.sh all        BUILD [N] all of them on a build folder (default N = 100)
#
# BIN is a built auraduel (build/release/src/app/auraduel); BUILD a build folder with its tests.
# JOBS (default 4) runs that many matches at once. On an ASan + UBSan build any sanitizer report
# is a failure.
set -uo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-4}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Fighters with tuning assets, AI levels, stages.
FIGHTERS="10000000 20000000 30000000 13000000 23000000"
result_re='^winner=(player|computer|none) frames=[0-9]+ player_hp=[0-9]+/[1-9][0-9]* computer_hp=[0-9]+/[1-9][0-9]*$'

# One match: seed, kind (demo|random), bin, work folder. Prints "ok WINNER" or "FAIL why".
one_match() {
    local seed="$1" kind="$2" bin="$3" work="$4"
    local dir="$work/$seed"
    mkdir -p "$dir"
    local -a fighters
    read -r -a fighters <<<"$FIGHTERS"
    local n=${#fighters[@]}
    local player=${fighters[$((seed % n))]} enemy=${fighters[$(((seed / n) % n))]}
    local ai=$((seed % 5)) map=$(((seed / 5) % 6 + 1))
    local pilot=(--demo)
    if [ "$kind" = random ]; then
        random_script "$seed" > "$dir/input.txt"
        pilot=(--input "$dir/input.txt")
    fi
    "$bin" --headless --battle --seed "$seed" --player "$player" --enemy "$enemy" --ai "$ai" \
        --map "$map" "${pilot[@]}" --data-dir "$dir/data" >"$dir/out" 2>"$dir/err"
    local rc=$?
    local line
    line="$(cat "$dir/out")"
    if [ $rc -ne 0 ]; then
        echo "FAIL seed=$seed exit=$rc $(grep -v '^\[info\]' "$dir/err" | head -c 300 | tr '\n' ' ')"
    elif ! [[ "$line" =~ $result_re ]]; then
        echo "FAIL seed=$seed result line: $line"
    elif grep -q -e '^\[error\]' -e 'runtime error' -e 'Sanitizer' "$dir/err"; then
        echo "FAIL seed=$seed error line: $(grep -m1 -e '^\[error\]' -e 'runtime error' -e 'Sanitizer' "$dir/err")"
    else
        echo "ok ${line%% *}"
        rm -rf "$dir"
    fi
}

# A random input script: held buttons and pushed sticks over random spans, two minutes long.
random_script() {
    awk -v seed="$1" 'BEGIN {
        srand(seed);
        split("ATK BLOCK CHARGE KI SPECIAL TELEPORT TRANSFORM_POWER", b, " ");
        print "end 5400";
        for (i = 0; i < 700; i++) {
            f = int(rand() * 5300); len = rand() < 0.8 ? int(rand() * 6) : int(rand() * 60);
            line = f "-" (f + len);
            if (rand() < 0.5) line = line " " b[1 + int(rand() * 7)];
            if (rand() < 0.5) line = line " Horizontal=" sprintf("%.2f", rand() * 2 - 1);
            if (rand() < 0.5) line = line " Vertical=" sprintf("%.2f", rand() * 2 - 1);
            if (line ~ / /) print line;
        }
    }'
}

matches() {
    local kind="$1" bin="$2" count="$3"
    local work
    work="$(mktemp -d)"
    export -f one_match random_script
    export FIGHTERS result_re
    local results
    results="$(seq 1 "$count" | xargs -P "$jobs" -I{} bash -c "one_match {} $kind '$bin' '$work'")"
    rm -rf "$work"
    local ok fails player computer none
    ok=$(grep -c '^ok' <<<"$results")
    fails=$(grep -c '^FAIL' <<<"$results")
    player=$(grep -c '^ok winner=player' <<<"$results")
    computer=$(grep -c '^ok winner=computer' <<<"$results")
    none=$(grep -c '^ok winner=none' <<<"$results")
    echo "$kind matches: $count run, $ok clean (player won $player, computer won $computer," \
        "timed out $none), $fails failed"
    grep '^FAIL' <<<"$results" | head -20
    [ "$fails" -eq 0 ] && [ "$ok" -eq "$count" ]
}

# Bad command lines and bad inputs: the table of tests/app/command_line_test.cpp, which runs the
# program for each and prints the rows with their exit codes.
badargs() {
    local build="$1"
    printf '| case | exit | line |\n|---|---|---|\n'
    "$build/tests/app_tests" --gtest_filter='Table/CommandLine.*' 2>&1 |
        grep -E '^\||^\[  (PASSED|FAILED|SKIPPED) |Failure'
    return "${PIPESTATUS[0]}"
}

# The damaged-value table (one row per rule) of tests/app/damaged_data_test.cpp.
datatable() {
    local build="$1"
    "$build/tests/app_tests" --gtest_filter='Rules/DamagedData.*' 2>&1 |
        grep -E '^\[ +(OK|FAILED|PASSED) +\]|Failure'
    return "${PIPESTATUS[0]}"
}

# The in-process soak of tests/battle/soak_match_test.cpp, with its per-frame promises, scaled:
# SEEDS x 5 AI levels of demo matches and as many mashed at random.
invariants() {
    local build="$1" seeds="$2"
    AURADUEL_SOAK_SEEDS="$seeds" "$build/tests/battle_tests" --gtest_filter='SoakTest.*' 2>&1 |
        grep -E '^\[ soak \]|OK \]|FAILED|Failure'
    return "${PIPESTATUS[0]}"
}

# Damages every shipped asset file in four ways, one at a time, and plays the default battle: the
# program may refuse (exit 1 with a line) or play, but never crash, hang or trip a sanitizer.
damaged() {
    local bin="$1"
    local work
    work="$(mktemp -d)"
    cp -r "$here/assets" "$work/assets"
    local total=0 refused=0 played=0 failed=0
    local file
    while IFS= read -r file; do
        local rel="${file#"$work/assets/"}"
        cp "$file" "$work/keep"
        local kind
        for kind in truncated garbage empty huge_number; do
            case $kind in
                truncated) head -c $(($(wc -c <"$work/keep") / 2)) "$work/keep" >"$file" ;;
                garbage) printf '\x00\xff{{{[not json' >"$file" ;;
                empty) : >"$file" ;;
                huge_number) sed -E '0,/: -?[0-9]+(\.[0-9]+)?/s//: 1e300/' "$work/keep" >"$file" ;;
            esac
            total=$((total + 1))
            timeout 120 "$bin" --headless --battle --demo --seed 1 --frames 400 \
                --assets "$work/assets" --data-dir "$work/data" >"$work/out" 2>"$work/err"
            local rc=$?
            if [ $rc -eq 0 ] && grep -qE "$result_re" "$work/out"; then
                played=$((played + 1))
            elif [ $rc -eq 1 ] && grep -q '^auraduel: ' "$work/err" && [ ! -s "$work/out" ]; then
                refused=$((refused + 1))
            else
                failed=$((failed + 1))
                echo "FAIL $rel ($kind): exit $rc $(grep -v '^\[info\]' "$work/err" | tail -n2 | tr '\n' ' ' | head -c 300)"
            fi
            if grep -q -e 'runtime error' -e 'Sanitizer' "$work/err"; then
                failed=$((failed + 1))
                echo "FAIL $rel ($kind): $(grep -m1 -e 'runtime error' -e 'Sanitizer' "$work/err")"
            fi
        done
        cp "$work/keep" "$file"
    done < <(find "$work/assets" -name '*.json' | sort)
    rm -rf "$work"
    echo "damaged asset files: $total runs, $refused refused with a line, $played played, $failed failed"
    [ "$failed" -eq 0 ]
}

kill_runs() {
    local build="$1" count="$2"
    AURADUEL_KILL_ROUNDS="$count" "$build/tests/engine_io_tests" \
        --gtest_filter='PrefsKill.*' 2>&1 | grep -E '^\[ kill test \]|OK|FAILED|Failure'
    return "${PIPESTATUS[0]}"
}

cmd="${1:-}"
shift || true
case "$cmd" in
    soak) matches demo "$1" "${2:-100}" ;;
    random) matches random "$1" "${2:-100}" ;;
    badargs) badargs "$1" ;;
    datatable) datatable "$1" ;;
    invariants) invariants "$1" "${2:-20}" ;;
    damaged) damaged "$1" ;;
    kill) kill_runs "$1" "${2:-200}" ;;
    all)
        build="$1" count="${2:-100}" status=0
        bin="$build/src/app/auraduel"
        matches demo "$bin" "$count" || status=1
        matches random "$bin" "$count" || status=1
        invariants "$build" $(((count + 4) / 5)) || status=1
        badargs "$build" || status=1
        datatable "$build" || status=1
        damaged "$bin" || status=1
        kill_runs "$build" 200 || status=1
        exit $status
        ;;
    *)
        sed -n '2,18p' "$0"
        exit 2
        ;;
esac
