#!/usr/bin/env bash
# The program plays a UI script headless: a versus round trip ends on the versus screen with its
# line and exit code 0; yes to the quit question ends the program with the settings kept; a
# script with a line it does not understand, or one that is not there, is refused at once with
# the line and exit code 1. Usage: ui_script_test.sh AURADUEL_BINARY FIXTURES_DIR
set -euo pipefail
bin="$1"
scripts="$2/flow/scripts"
. "$(dirname "$0")/program_test_lib.sh"

play data "$scripts/versus_round_trip.ui" --seed 4 --frames 4000
[ $rc -eq 0 ] || fail "the round trip exited with $rc"
grep -Eq '^screen=VersusView scene=MainScene frames=[0-9]+$' "$work/out.txt" ||
    fail "no line on the versus screen"
if grep -q '\[warning\]\|\[error\]' "$work/err.txt"; then fail "warnings in a clean run"; fi

# Yes to the quit question ends the program, and the music setting changed before it is kept.
play quit "$scripts/music_off_and_quit.ui" --frames 4000
[ $rc -eq 0 ] || fail "the quit exited with $rc"
grep -Eq '^screen=MenuView scene=MainScene frames=[0-9]+$' "$work/out.txt" ||
    fail "no line on the main menu after the quit"
grep -Eq '"MusicOn": *0' "$work/quit/prefs.json" || fail "the music setting was not kept"

play data "$scripts/broken.ui"
[ $rc -eq 1 ] || fail "a broken script exited with $rc"
grep -q "line 3: 'jump' is not a command" "$work/err.txt" || fail "no line for the broken script"
[ ! -s "$work/out.txt" ] || fail "a refused script still ran"

play data "$work/none.ui"
[ $rc -eq 1 ] || fail "a missing script exited with $rc"
grep -q "cannot read the UI script" "$work/err.txt" || fail "no line for the missing script"
# A store the game cannot read is said on the main menu in the message dialog, and left as it is.
mkdir -p "$work/unreadable/prefs.json/inside"
printf 'wait-view MenuView\nwait-dialog MessageDialog\n' >"$work/notice.ui"
play unreadable "$work/notice.ui"
[ $rc -eq 0 ] || fail "the unreadable store exited with $rc"
grep -q "progress cannot be saved" "$work/err.txt" || fail "no line for the unreadable store"
[ -d "$work/unreadable/prefs.json/inside" ] || fail "the unreadable store was replaced"
echo "5 passed, 0 failed"
