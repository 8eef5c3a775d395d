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

# Asked for pictures, the tour draws its frames and leaves one PNG a screen reached.
"$game" --headless --tour --seed 1 --data-dir "$scratch/data2" --screenshot-dir "$scratch/shots" >"$scratch/out" 2>"$scratch/err" ||
  fail "the tour with pictures did not reach every screen"
[ "$(ls "$scratch/shots" | grep -c '\.png$')" -eq "$total" ] || fail "not one picture a screen: $(ls "$scratch/shots")"
[ -s "$scratch/shots/01-main-menu.png" ] || fail "no picture of the main menu"
echo "ok: $last"
