#!/bin/sh
# Plays the first act with the built game's autoplay for seeds 1 to 10 (or the seeds given) and
# each class, each run a new character in a fresh data folder, and prints the table of how far
# each run got (the README gives its last result in a line): "act 1 completed", or how it ended
# and on which level, with the quests completed and the deaths. The runs play a copy of GAME taken
# at the start (scripts/freeze_game.sh), so a rebuild during them does not change what they play.
# usage: scripts/autoplay_table.sh GAME [JOBS [SEED...]]   (JOBS runs at a time, 2 by default)
# KEEP=DIR keeps each run's summary (out-SEED-CLASS) and log (err-SEED-CLASS) in DIR.
set -u
game=$1
jobs=${2:-2}
[ $# -ge 2 ] && shift 2 || shift $#
seeds=${*:-1 2 3 4 5 6 7 8 9 10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$(dirname "$0")/freeze_game.sh"
freeze_game "$game" "$scratch/game" || exit 1
runs=${KEEP:-$scratch}
mkdir -p "$runs" || exit 1

for seed in $seeds; do
  for class in warden ranger mage; do echo "$seed $class"; done
done | xargs -P "$jobs" -n 2 sh -c '
  game=$0 scratch=$1 runs=$2 seed=$3 class=$4
  LD_LIBRARY_PATH="$scratch/game/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$game" \
    --assets "$scratch/game/assets" --headless --seed "$seed" --new-character Hero --class "$class" --autoplay --floors 99 \
    --data-dir "$scratch/data-$seed-$class" >"$runs/out-$seed-$class" 2>"$runs/err-$seed-$class"
  rm -rf "$scratch/data-$seed-$class"
' "$frozen_game" "$scratch" "$runs"

# One cell: the run's outcome, the level it ended on when it did not complete the act, and its
# quests and deaths.
cell() {
  out="$runs/out-$1-$2"
  outcome=$(sed -n 's/^autoplay run: .* frames: //p' "$out")
  floors=$(sed -n 's/^autoplay run: \([0-9]*\) of .*/\1/p' "$out")
  tally=$(sed -n 's/^autoplay run: .*, \([0-9]* deaths*\), .*, \([0-9]* quests* completed\), .*/\2, \1/p' "$out")
  level=$(sed -n 's/.*PHASE: Level started: \([A-Z0-9_]*\) - \([A-Z_]*\) on .*/\1 \2/p' "$runs/err-$1-$2" | tail -1)
  case "$level" in
    *DUNGEON_BOSS) level="the boss room of ${level% *}" ;;
    *) level=${level% *} ;;
  esac
  case "$outcome" in
    "act 1 completed") echo "act 1 completed, $tally" ;;
    "") echo "no summary" ;;
    *) [ "$floors" = 1 ] && done="1 level" || done="$floors levels"
       echo "$outcome on $level ($done), $tally" ;;
  esac
}

echo "| Seed | Warden | Ranger | Mage |"
echo "|---|---|---|---|"
for seed in $seeds; do
  echo "| $seed | $(cell "$seed" warden) | $(cell "$seed" ranger) | $(cell "$seed" mage) |"
done
