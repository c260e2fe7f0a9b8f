#!/usr/bin/env bash
# The tournament across runs of the program over one data folder: a run that ends in the middle
# of a tournament match leaves the match on record as started; the next run's tournament screen
# counts it lost and the tournament over. A won match is kept across a restart, and the next run
# goes on to the second round. A stored tournament that is not one is set aside with
# one line, and the screen shows no tournament. The stored record is read with the standard
# openssl tool under the build's key and IV.
# Usage: tournament_test.sh AURADUEL_BINARY FIXTURES_DIR KEY IV
set -euo pipefail
bin="$1"; scripts="$2/flow/scripts"; key="$3"; iv="$4"
. "$(dirname "$0")/program_test_lib.sh"
keyhex="$(printf '%s' "$key" | od -An -tx1 | tr -d ' \n')"
ivhex="$(printf '%s' "$iv" | base64 -d | od -An -tx1 | tr -d ' \n')"
stored_key="$(printf '%s' 'TOURNAMENT_DATA' | md5sum | cut -d' ' -f1)"
# run DATA SCRIPT: one headless run; the exit code is in $rc.
run() {
    sed "s|%SHOT%|$work/$1.png|" "$scripts/$2" >"$work/script.ui"
    set +e
    "$bin" --headless --data-dir "$work/$1" --seed 5 --ui-script "$work/script.ui" \
        --frames 4000 >"$work/out.txt" 2>"$work/err.txt"
    rc=$?
    set -e
}
# field DATA EXPR: a Python expression over the stored tournament `t`.
field() {
    python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['$stored_key'])" \
        "$work/$1/prefs.json" | base64 -d |
        openssl enc -d -aes-256-cbc -nopad -K "$keyhex" -iv "$ivhex" | tr -d '\0' >"$work/t.json"
    python3 -c "import json; t=json.load(open('$work/t.json')); print($2)"
}

run a tournament_into_a_match.ui
[ $rc -eq 0 ] || fail "the run into the match exited with $rc"
grep -Eq '^screen=EmptyView scene=Battle frames=[0-9]+$' "$work/out.txt" || fail "not in the battle"
[ "$(field a "t['startedAMatch'], t['currentRound'], t['warriorList'][0]['warriorID']")" = \
    "True 0 10000000" ] || fail "the started match is not on record: $(cat "$work/t.json")"

run a tournament_visit.ui
[ $rc -eq 0 ] || fail "the visit after the restart exited with $rc"
[ "$(field a "t['startedAMatch'], t['currentRound'], t['warriorList'][0]['currentRound'], \
    sum(w['currentRound'] == 3 for w in t['warriorList'])")" = "False 3 0 1" ] ||
    fail "the match was not counted lost: $(cat "$work/t.json")"
if grep -q '\[warning\]\|\[error\]' "$work/err.txt"; then fail "warnings in a clean run"; fi

# Between rounds: a won first match is kept across the restart, and the next run fights the
# second round from it.
run c tournament_win_one.ui
[ $rc -eq 0 ] || fail "the run with a won match exited with $rc"
[ "$(field c "t['currentRound'], t['warriorList'][0]['currentRound'], t['startedAMatch']")" = \
    "1 1 False" ] || fail "the won match was not kept: $(cat "$work/t.json")"
run c tournament_next_match.ui
[ $rc -eq 0 ] || fail "the run into the second round exited with $rc"
grep -Eq '^screen=EmptyView scene=Battle frames=[0-9]+$' "$work/out.txt" || fail "no second match"
[ "$(field c "t['currentRound'], t['startedAMatch']")" = "1 True" ] ||
    fail "the second match is not on record: $(cat "$work/t.json")"

# A damaged record: set aside once, no tournament shown, the run goes on.
mkdir -p "$work/b"
printf '{"%s":"%s"}' "$stored_key" 'no tournament here' >"$work/b/prefs.json"
run b tournament_visit.ui
[ $rc -eq 0 ] || fail "the run over a damaged record exited with $rc"
[ "$(grep -c 'TOURNAMENT_DATA.damaged-1.txt' "$work/err.txt")" = 1 ] || fail "no one line for it"
[ "$(cat "$work/b/TOURNAMENT_DATA.damaged-1.txt")" = 'no tournament here' ] || fail "no copy"
echo "tournament: a match cut off by the end of the program is lost, a won one kept; a damaged record set aside"
