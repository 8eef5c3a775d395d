#!/bin/sh
# A weakened hero (one hit point) played by the built game's autoplay over two floors: each death
# plays the death sequence, which restarts the floor, and the autoplay plays on until the third
# death ends the run. The run must exit 0 and its run summary count the three deaths.
# usage: autoplay_deaths.sh GAME SCRATCH CLASS FRAMES
game=$1
scratch=$2
class=$3
frames=$4
rm -rf "$scratch"
mkdir -p "$scratch"
"$game" --headless --seed 1 --new-character Hero --class "$class" --autoplay --floors 2 --test-hero-health 1 \
  --frames "$frames" --data-dir "$scratch/data" >"$scratch/out" 2>"$scratch/err"
status=$?
line=$(grep '^autoplay run: ' "$scratch/out")
failed=0
if [ "$status" -ne 0 ]; then
  echo "FAILED [$class]: exit status $status"
  failed=1
elif ! echo "$line" | grep -Eq ', 3 deaths, .*: died$'; then
  echo "FAILED [$class]: the run did not end at its third death: $line"
  failed=1
else
  echo "$class: $line"
fi
[ "$failed" -eq 0 ] || cat "$scratch/out" "$scratch/err"
rm -rf "$scratch"
exit $failed
