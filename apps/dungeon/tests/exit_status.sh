#!/bin/sh
# Runs the built game with refused options and bad cipher settings, and checks the exit status,
# the message on standard error and that no data folder was made.
# usage: exit_status.sh GAME SCRATCH
game=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
failed=0

# expect STATUS MESSAGE-PART [VAR=VALUE ...] -- ARGUMENTS...
expect() {
  status=$1 part=$2
  shift 2
  vars=""
  while [ "$1" != "--" ]; do vars="$vars $1"; shift; done
  shift
  data="$scratch/data"
  # shellcheck disable=SC2086  # the assignments are words on purpose
  env $vars "$game" --headless --frames 5 --data-dir "$data" "$@" >"$scratch/out" 2>"$scratch/err"
  result=$?
  if [ "$result" != "$status" ] || ! grep -qF -- "$part" "$scratch/err" || [ -e "$data" ]; then
    echo "FAILED [$vars $*]: status $result (wanted $status), data folder made: $([ -e "$data" ] && echo yes || echo no), stderr should hold: $part"
    cat "$scratch/err"
    failed=1
  fi
  # A refused option: its reason, then one line pointing at --help, not the whole usage.
  if [ "$status" = 2 ] && { [ "$(wc -l <"$scratch/err" | tr -d ' ')" != 2 ] ||
    [ "$(sed -n 2p "$scratch/err")" != 'Run "dungeon --help" for the options.' ]; }; then
    echo "FAILED [$*]: a refusal should be two lines, the reason and the pointer at --help"
    cat "$scratch/err"
    failed=1
  fi
  rm -rf "$data"
}

expect 2 '--new-character ""' -- --new-character ''
expect 2 '--class "mage" needs --new-character' -- --class mage
expect 2 '--class "knight"' -- --new-character Hero --class knight
expect 2 '--seed "-1"' -- --seed -1
expect 2 '--screenshot-dir needs --tour' -- --screenshot-dir "$scratch/shots"
expect 2 '--screenshot "": the file must not be empty' -- --screenshot ''
expect 2 '--frames ""' -- --frames ''
expect 1 '"pref_shift"' DUNGEON_PREF_SHIFT=abc --
expect 1 '"save_cipher_key"' DUNGEON_SAVE_CIPHER_KEY=abcd --
expect 1 '"save_cipher_vector"' DUNGEON_SAVE_CIPHER_VECTOR=zz158a2ddd04578e7dea4e17dfc26af3 --
expect 1 "the assets folder $scratch/no-assets does not exist" -- --assets "$scratch/no-assets"
mkdir -p "$scratch/partial/settings"
expect 1 "the assets folder $scratch/partial is incomplete: it lacks settings/build.settings" -- --assets "$scratch/partial"
expect 2 '--log-level "loud"' -- --log-level loud
# A broken content file: named with its line before anything is written.
cp -R "$(dirname "$0")/../../../assets" "$scratch/broken"
printf '  canFly on\n' >>"$scratch/broken/enemies/enemies.txt"
line=$(wc -l <"$scratch/broken/enemies/enemies.txt" | tr -d ' ')
expect 1 "$scratch/broken/enemies/enemies.txt:$line: unknown enemy setting \"canFly\"" -- --assets "$scratch/broken"

# A headless run with nothing to end it is refused before anything is made.
"$game" --headless --data-dir "$scratch/data" >"$scratch/out" 2>"$scratch/err"
result=$?
if [ "$result" != 2 ] || ! grep -qF -- '--headless needs an end' "$scratch/err" || [ -e "$scratch/data" ]; then
  echo "FAILED [--headless]: status $result (wanted 2)"
  cat "$scratch/err"
  failed=1
fi

# A screenshot of a headless run: the last frame drawn, a PNG of the screen's size.
"$game" --headless --frames 30 --data-dir "$scratch/data" --screenshot "$scratch/menu.png" >"$scratch/out" 2>"$scratch/err"
result=$?
if [ "$result" != 0 ] || [ "$(head -c 8 "$scratch/menu.png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
  echo "FAILED [--screenshot]: status $result, no PNG at $scratch/menu.png"
  cat "$scratch/err"
  failed=1
fi
# One that cannot be written fails the run, saying why.
"$game" --headless --frames 5 --data-dir "$scratch/data2" --screenshot "$scratch/no/such/folder/x.png" >"$scratch/out" 2>"$scratch/err"
result=$?
if [ "$result" != 1 ] || ! grep -qF -- 'the screenshot' "$scratch/err"; then
  echo "FAILED [--screenshot into a missing folder]: status $result (wanted 1)"
  cat "$scratch/err"
  failed=1
fi

rm -rf "$scratch"
exit $failed
