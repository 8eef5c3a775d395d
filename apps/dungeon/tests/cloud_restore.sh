#!/bin/sh
# Two devices of one account with the built game: a character played and saved on one data folder
# with a cloud folder, then a fresh data folder on the same cloud folder, which restores the
# character at start-up; a floor visit of a new character of that name is then refused on it, as
# the character is there.
# usage: cloud_restore.sh GAME SCRATCH
game=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAILED: $1"
  cat "$scratch"/err-* 2>/dev/null | tail -40
  exit 1
}

"$game" --headless --seed 1 --new-character Hero --class warden --data-dir "$scratch/first" \
  --cloud-dir "$scratch/cloud" >"$scratch/out-first" 2>"$scratch/err-first" || fail "the first device's visit"
# The saved game of "Hero", named by the hex digits of its name.
[ -f "$scratch/cloud/4865726f.data" ] || fail "the character's cloud copy was not written"

"$game" --headless --frames 300 --data-dir "$scratch/fresh" --cloud-dir "$scratch/cloud" \
  >"$scratch/out-fresh" 2>"$scratch/err-fresh" || fail "the fresh device's start"
grep -q "PHASE: Restore saves - count: 1" "$scratch/err-fresh" || fail "the fresh device did not restore the character"
[ -f "$scratch/fresh/Saves/Hero_3_1_1_1_24_1_0.save" ] || fail "the restored save file is missing"

"$game" --headless --seed 1 --new-character Hero --class warden --data-dir "$scratch/fresh" \
  --cloud-dir "$scratch/cloud" >"$scratch/out-again" 2>"$scratch/err-again"
[ $? -eq 1 ] || fail "a new character of the restored name was not refused"
echo "ok"
