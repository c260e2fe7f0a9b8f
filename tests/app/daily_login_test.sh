#!/usr/bin/env bash
# The daily reward through the program, one run a day over one data folder: seven balls on
# seven dates (the seventh leads to the unlock screen and back to the menu), then the same date
# again, a date set back and a double click, all refused; a day later the track goes on, and the
# fourteenth ball unlocks the second fighter and the menu's login button goes. `--dump-save`
# shows the count, the last date and the unlocks after each run.
# Usage: daily_login_test.sh AURADUEL_BINARY FIXTURES_DIR
set -euo pipefail
bin="$1"
scripts="$2/flow/scripts"
. "$(dirname "$0")/program_test_lib.sh"
data="$work/data"
# day DATE SCRIPT: one run of the program on DATE playing SCRIPT.
day() {
    sed "s|%SHOT%|$work/unlock.png|" "$scripts/$2" >"$work/script.ui"
    if ! "$bin" --headless --data-dir "$data" --date "$1" --ui-script "$work/script.ui" \
        --frames 3000 >"$work/out.txt" 2>"$work/err.txt"; then
        fail "the run on $1 ($2) failed"
    fi
    grep -Eq '^screen=MenuView scene=MainScene' "$work/out.txt" || fail "$1 did not end on the menu"
    if grep -q '\[warning\]\|\[error\]' "$work/err.txt"; then fail "warnings on $1"; fi
}
# save FIELD: one field of the stored progress.
save() {
    "$bin" --data-dir "$data" --dump-save | python3 -c "import json,sys; print(json.load(sys.stdin)['$1'])"
}
expect() {  # expect COUNT LAST_DATE UNLOCKED_21 UNLOCKED_32
    local count last u
    count="$(save totalLoginDay)"; last="$(save lastLogin)"; u="$(save unlockCharacter)"
    [ "$count" = "$1" ] || fail "count $count, expected $1"
    [ "${last%%T*}" = "$2" ] || fail "last collection $last, expected $2"
    case "$u" in *21000000*) [ "$3" = yes ] || fail "21000000 unlocked early: $u" ;;
        *) [ "$3" = no ] || fail "21000000 not unlocked: $u" ;; esac
    case "$u" in *32000000*) [ "$4" = yes ] || fail "32000000 unlocked early: $u" ;;
        *) [ "$4" = no ] || fail "32000000 not unlocked: $u" ;; esac
}

# Six days in a row, across a month's end (the day of the month goes 29, 30, 31, 1, 2, 3).
n=0
for d in 2025-01-29 2025-01-30 2025-01-31 2025-02-01 2025-02-02 2025-02-03; do
    day "$d" login_collect.ui
    n=$((n + 1))
    expect "$n" "$d" no no
done
# The seventh ball: the unlock screen, then the menu.
day 2025-02-05 login_collect_unlock.ui
expect 7 2025-02-05 yes no
[ -s "$work/unlock.png" ] || fail "no picture of the unlock screen"
money="$(save money)"
[ "$money" = 0 ] || fail "the reward cost money: $money"

# Refused: the same date again, a date set back (a different day of the month), a double click.
day 2025-02-05 login_refused.ui
expect 7 2025-02-05 yes no
day 2025-01-20 login_refused.ui
expect 7 2025-02-05 yes no
day 2025-02-06 login_refused.ui
expect 8 2025-02-06 yes no
# The 6th of the next month is the same day of the month as the last collection: refused, as
# the track has always done; the 7th is paid.
day 2025-03-06 login_refused.ui
expect 8 2025-02-06 yes no
for d in 2025-03-07 2025-03-08 2025-03-09 2025-03-10 2025-03-11; do
    day "$d" login_collect.ui
done
expect 13 2025-03-11 yes no
day 2025-03-12 login_collect_unlock.ui
expect 14 2025-03-12 yes yes
echo "daily login: 14 steps, refusals held"
