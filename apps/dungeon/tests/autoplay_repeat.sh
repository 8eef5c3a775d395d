#!/bin/sh
# Plays the first floor of a new character with the built game's autoplay, twice for each seed,
# each run in a fresh data folder, and checks that a seed gives one run: the same summary line and
# the same exit status. A run must print its summary line and walk the hero; the seeds listed in
# AUTOPLAY_MUST_COMPLETE (spaces between) must end with the floor completed. AUTOPLAY_FLOORS plays
# that many floors instead of one (99: the whole first act, completed when it ends the run);
# AUTOPLAY_MUST_QUEST asks the run line of each seed for at least that many quests completed;
# AUTOPLAY_SCHEME plays under that control scheme (`--control-scheme`) instead of the default.
# usage: autoplay_repeat.sh GAME SCRATCH CLASS FRAMES SEED...
game=$1
scratch=$2
class=$3
frames=$4
shift 4
rm -rf "$scratch"
mkdir -p "$scratch"
failed=0

for seed in "$@"; do
  for run in 1 2; do
    "$game" --headless --seed "$seed" --new-character Hero --class "$class" --autoplay --frames "$frames" \
      --floors "${AUTOPLAY_FLOORS:-1}" ${AUTOPLAY_SCHEME:+--control-scheme "$AUTOPLAY_SCHEME"} \
      --data-dir "$scratch/data-$seed-$run" >"$scratch/out-$seed-$run" 2>"$scratch/err-$seed-$run"
    echo $? >"$scratch/status-$seed-$run"
  done
  line=$(grep '^autoplay: ' "$scratch/out-$seed-1")
  if [ -z "$line" ]; then
    echo "FAILED [$class seed $seed]: no summary line"
    cat "$scratch/err-$seed-1"
    failed=1
  elif ! cmp -s "$scratch/out-$seed-1" "$scratch/out-$seed-2" ||
       ! cmp -s "$scratch/status-$seed-1" "$scratch/status-$seed-2"; then
    echo "FAILED [$class seed $seed]: the two runs differ"
    cat "$scratch/out-$seed-1" "$scratch/status-$seed-1" "$scratch/out-$seed-2" "$scratch/status-$seed-2"
    failed=1
  elif echo "$line" | grep -q ' 0 cells walked'; then
    echo "FAILED [$class seed $seed]: the hero did not walk: $line"
    failed=1
  elif echo " $AUTOPLAY_MUST_COMPLETE " | grep -q " $seed " && ! echo "$line" | grep -Eq ': (completed|act 1 completed)$'; then
    echo "FAILED [$class seed $seed]: the floor was not completed: $line"
    failed=1
  elif [ -n "${AUTOPLAY_MUST_QUEST:-}" ] &&
       quests=$(sed -n 's/^autoplay run: .* \([0-9][0-9]*\) quests\{0,1\} completed, .*/\1/p' "$scratch/out-$seed-1") &&
       [ "${quests:-0}" -lt "$AUTOPLAY_MUST_QUEST" ]; then
    echo "FAILED [$class seed $seed]: fewer than $AUTOPLAY_MUST_QUEST quests completed: $(grep '^autoplay run: ' "$scratch/out-$seed-1")"
    failed=1
  else
    echo "$class seed $seed (status $(cat "$scratch/status-$seed-1")): $line"
  fi
done

rm -rf "$scratch"
exit $failed
