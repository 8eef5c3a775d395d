#!/bin/sh
# Writes the autoplay's summary lines of a built game into OUT, one file a run, so that two builds
# can be compared byte for byte (`diff -r OUT1 OUT2`) after a change meant to keep behaviour:
# one floor of seeds 1 to 8, every class, under control schemes 2 and 8, and the first act of
# seeds 1 to 4 (every class, the default scheme). Each run is a new character in a fresh data
# folder; the log (standard error) is not kept, only the summary lines and the exit status.
# usage: scripts/autoplay_summaries.sh GAME OUT [JOBS [floors|act|all]]   (JOBS at a time, 4 by default)
# A game pinned to cores: prefix GAME's runs with TASKSET="taskset -c 3-6".
# The runs play a copy of GAME taken at the start (scripts/freeze_game.sh: the program, its
# libraries and the assets, ASSETS by default the source tree's): a rebuild or a merge during the
# runs (the act's runs come last) would otherwise mix two builds in one set of summaries.
set -u
game=$1
out=$2
jobs=${3:-4}
which=${4:-all}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

. "$(dirname "$0")/freeze_game.sh"
freeze_game "$game" "$scratch/game" || exit 1
frozen=$frozen_game

{
  if [ "$which" != act ]; then
    for seed in 1 2 3 4 5 6 7 8; do
      for class in warden ranger mage; do
        for scheme in 2 8; do echo "floor $seed $class $scheme"; done
      done
    done
  fi
  if [ "$which" != floors ]; then
    for seed in 1 2 3 4; do
      for class in warden ranger mage; do echo "act $seed $class 8"; done
    done
  fi
} | xargs -P "$jobs" -n 4 sh -c '
  game=$0 out=$1 scratch=$2 kind=$3 seed=$4 class=$5 scheme=$6
  name="$kind-$seed-$class-$scheme"
  if [ "$kind" = act ]; then more="--floors 99"; else more="--control-scheme $scheme"; fi
  LD_LIBRARY_PATH="$scratch/game/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" ${TASKSET:-} "$game" \
    --assets "$scratch/game/assets" --headless --seed "$seed" --new-character Hero --class "$class" --autoplay $more \
    --data-dir "$scratch/data-$name" >"$out/$name" 2>/dev/null
  echo "exit status $?" >>"$out/$name"
  rm -rf "$scratch/data-$name"
' "$frozen" "$out" "$scratch"
