#!/bin/sh
# A run cut short by SIGKILL in the middle of a floor, started again on the same data folder with
# the same command, goes on with the character from its last save and completes the floors it is
# asked for. The kill follows the log line that starts the floor (read through a pipe, no waiting
# on the clock); wherever it lands on that floor, the second run must not start over: no tutorial,
# no new character, the saved hero loaded through the load window.
# usage: autoplay_resume.sh GAME SCRATCH CLASS SEED FLOOR FLOORS
#   FLOOR: the scene name of the floor to kill the first run on (as "Level started: FLOOR - ...")
#   FLOORS: the floors the second run must complete
game=$1
scratch=$2
class=$3
seed=$4
floor=$5
floors=$6
rm -rf "$scratch"
mkdir -p "$scratch"
data="$scratch/data"
failed=0
fail() {
  echo "FAILED [$class seed $seed]: $1"
  failed=1
}

# The first run, in the background: its log comes through a pipe, and the line that starts the
# floor ends it at once.
mkfifo "$scratch/log"
"$game" --headless --seed "$seed" --new-character Hero --class "$class" --autoplay --floors 99 \
  --data-dir "$data" >"$scratch/out-1" 2>"$scratch/log" &
pid=$!
while IFS= read -r line; do
  echo "$line" >>"$scratch/err-1"
  case "$line" in
    *"PHASE: Level started: $floor - DUNGEON on "*)
      kill -KILL $pid
      break
      ;;
  esac
done <"$scratch/log"
wait $pid
killed=$?
[ $killed -eq 137 ] || fail "the first run was not killed (status $killed)"
grep -q "PHASE: Level started: $floor - DUNGEON on " "$scratch/err-1" || fail "the first run never reached $floor"
grep -q '^autoplay' "$scratch/out-1" && fail "the first run was not cut short: $(cat "$scratch/out-1")"

# The second run: the same command on the same folder.
"$game" --headless --seed "$seed" --new-character Hero --class "$class" --autoplay --floors "$floors" \
  --data-dir "$data" >"$scratch/out-2" 2>"$scratch/err-2"
status=$?
run=$(grep '^autoplay run: ' "$scratch/out-2")
first=$(grep -m1 'PHASE: Level started: ' "$scratch/err-2")
if [ $status -ne 0 ]; then
  fail "the second run ended with status $status: $(cat "$scratch/out-2") $(tail -3 "$scratch/err-2")"
elif ! grep -q 'PHASE: Load character clicked: Hero' "$scratch/err-2"; then
  fail "the second run did not load the saved hero"
elif grep -q 'PHASE: Level started: TUTORIAL' "$scratch/err-2"; then
  fail "the second run started over: $first"
elif ! echo "$run" | grep -q "^autoplay run: $floors of $floors floors completed, .*: completed$"; then
  fail "the second run did not complete its floors: $run"
else
  echo "$class seed $seed, killed on $floor, resumed at: ${first#*Level started: }"
  echo "$run"
fi
rm -rf "$scratch"
exit $failed
