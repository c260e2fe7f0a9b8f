#!/usr/bin/env bash
# The story and boss modes through the program, headless: a story win is kept when the game is
# closed on the result screen, and the map opens on the next stage after a restart; the
# shipped story and boss tables play end to end. Usage: story_test.sh AURADUEL_BINARY
# FIXTURES_DIR
set -euo pipefail
bin="$1"
scripts="$2/flow/scripts"
. "$(dirname "$0")/program_test_lib.sh"
save_has() { "$bin" --data-dir "$work/$1" --dump-save | grep -q "$2"; }

play quit "$scripts/story_win_then_quit.ui" --seed 3 --ads finish --frames 4000
[ $rc -eq 0 ] || fail "the story win exited with $rc"
grep -Eq '^screen=RewardView scene=Battle' "$work/out.txt" || fail "not closed on the result"
save_has quit '"challengesID":1,' || fail "the won stage was lost with the game closed"
play quit "$scripts/story_resume.ui" --frames 2000
[ $rc -eq 0 ] || fail "the story map after the restart exited with $rc"

play story "$scripts/story_ladder.ui" --seed 5 --ads fail --frames 40000
[ $rc -eq 0 ] || fail "the shipped story did not play through ($rc)"
save_has story '"challengesID":18,' || fail "the story ladder did not end on stage 19"
if grep -q '\[warning\]\|\[error\]' "$work/err.txt"; then fail "warnings in the story ladder"; fi

play boss "$scripts/boss_ladder.ui" --seed 6 --ads fail --frames 20000
[ $rc -eq 0 ] || fail "the shipped boss ladder did not play through ($rc)"
save_has boss '"bossID":7,' || fail "the boss ladder did not end past the last boss"
if grep -q '\[warning\]\|\[error\]' "$work/err.txt"; then fail "warnings in the boss ladder"; fi
echo "3 passed, 0 failed"
