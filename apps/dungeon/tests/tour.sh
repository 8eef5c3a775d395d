#!/bin/sh
# The tour on the built game: from a first launch every screen of the tour is reached, one line
# each, and the last line counts them all.
# usage: tour.sh GAME SCRATCH
game=$1
scratch=$2
. "$(dirname "$0")/lib.sh"
help_lists --tour

"$game" --headless --tour --seed 1 --data-dir "$scratch/data" >"$scratch/out" 2>"$scratch/err" ||
  fail "the tour did not reach every screen"
last=$(tail -n 1 "$scratch/out")
total=$(echo "$last" | sed -n 's/^tour: \([0-9]*\) of \([0-9]*\) screens reached$/\2/p')
reached=$(echo "$last" | sed -n 's/^tour: \([0-9]*\) of \([0-9]*\) screens reached$/\1/p')
[ -n "$total" ] || fail "no summary line"
[ "$reached" = "$total" ] || fail "$last"
[ "$(grep -c ' reached$' "$scratch/out")" -eq "$((total + 1))" ] || fail "not one line a screen"
! grep -q 'not reached' "$scratch/out" || fail "a screen was not reached"
grep -qx "tour: main menu reached" "$scratch/out" || fail "the tour did not start at the main menu"
# By the remote defaults the consent came through the consent service's form; with the remote
# switch off the tour answers the menu's own dialog, and the form never shows.
grep -q 'PHASE: Consent form answered: consent' "$scratch/err" || fail "the consent form was not answered"
printf 'UMP_GDPR_REQUEST = false\n' >"$scratch/remote.txt"
"$game" --headless --tour --seed 1 --remote-values "$scratch/remote.txt" --data-dir "$scratch/dialog" \
  >"$scratch/out" 2>"$scratch/err" || fail "the tour with the menu's consent dialog did not reach every screen"
grep -qx "tour: ads consent reached" "$scratch/out" || fail "the menu's consent dialog was not reached"
grep -q 'Consent confirmed' "$scratch/err" || fail "the menu's consent dialog was not answered"
! grep -q 'Consent required, showing consent form' "$scratch/err" || fail "the consent form showed beside the dialog"

# Asked for pictures, the tour draws its frames and leaves one PNG a screen reached.
"$game" --headless --tour --seed 1 --data-dir "$scratch/data2" --screenshot-dir "$scratch/shots" >"$scratch/out" 2>"$scratch/err" ||
  fail "the tour with pictures did not reach every screen"
[ "$(ls "$scratch/shots" | grep -c '\.png$')" -eq "$total" ] || fail "not one picture a screen: $(ls "$scratch/shots")"
[ -s "$scratch/shots/01-main-menu.png" ] || fail "no picture of the main menu"
echo "ok: $last"
