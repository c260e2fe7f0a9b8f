#!/usr/bin/env bash
# End to end: a progress record encrypted by the standard openssl tool under the build's key and
# IV, stored in prefs.json, is read back by `auraduel --dump-save`; a damaged one is set aside and
# replaced by a new record without a crash.
# Usage: dump_save_test.sh AURADUEL_BINARY KEY IV
set -euo pipefail
bin="$1"; key="$2"; iv="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

keyhex="$(printf '%s' "$key" | od -An -tx1 | tr -d ' \n')"
ivhex="$(printf '%s' "$iv" | base64 -d | od -An -tx1 | tr -d ' \n')"
stored_key="$(printf '%s' 'SAVE_GAME_DATA' | md5sum | cut -d' ' -f1)"

record='{"cv":2,"unlockCharacter":[21000000,32000000],"money":1234,"rewardVideoView":3,"challengesID":4,"totalPlayMatch":9,"totalWinMatch":5,"bossData":{"bossID":2,"bossDamaged":150},"totalLoginDay":6,"lastLoginDate":17,"lastLogin":"0001-01-01T00:00:00"}'

# Zero-pad to a whole number of 16-byte blocks, encrypt without cipher padding, Base64.
len=${#record}
pad=$(( (16 - len % 16) % 16 ))
{ printf '%s' "$record"; head -c "$pad" /dev/zero; } > "$work/plain.bin"
cipher="$(openssl enc -aes-256-cbc -nopad -K "$keyhex" -iv "$ivhex" -in "$work/plain.bin" | base64 -w0)"

mkdir -p "$work/good"
printf '{"%s":"%s","SoundOn":1}' "$stored_key" "$cipher" > "$work/good/prefs.json"
out="$("$bin" --data-dir "$work/good" --dump-save 2>"$work/good.err")"
if [ "$out" != "$record" ]; then
    echo "dump-save printed:"; echo "$out"; echo "expected:"; echo "$record"; cat "$work/good.err"
    exit 1
fi
if grep -q -e "$key" -e "$iv" "$work/good.err"; then
    echo "the cipher settings appeared in the log"; exit 1
fi

mkdir -p "$work/bad"
printf '{"%s":"%s","SoundOn":1}' "$stored_key" 'this is not base64 at all!!' > "$work/bad/prefs.json"
if ! out="$("$bin" --data-dir "$work/bad" --dump-save 2>"$work/bad.err")"; then
    echo "dump-save failed on a damaged record"; cat "$work/bad.err"; exit 1
fi
case "$out" in
    '{"cv":2,'*'"money":0,'*) ;;
    *) echo "expected a new record, got: $out"; exit 1 ;;
esac
if ! ls "$work/bad" | grep -q -i 'damaged'; then
    echo "no side copy of the damaged record in the data folder:"; ls -la "$work/bad"; exit 1
fi
if ! grep -r -q 'this is not base64 at all!!' "$work/bad" --exclude=prefs.json; then
    echo "the side copy does not hold the damaged text"; exit 1
fi
[ "$(wc -l < "$work/bad.err")" -ge 1 ] || { echo "nothing was reported"; exit 1; }
echo "1 passed, 0 failed"
