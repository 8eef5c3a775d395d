#!/bin/sh
# The built game's own self-checks: `--self-checks` passes on a fresh data folder with every
# check's result lines in its log, and the option is listed in the help.
# usage: self_checks.sh GAME SCRATCH
game=$1
scratch=$2
. "$(dirname "$0")/lib.sh"
help_lists --self-checks

"$game" --headless --self-checks --seed 1 --data-dir "$scratch/data" >"$scratch/out" 2>"$scratch/err" ||
  fail "the self-checks did not pass"
grep -qx "self-checks: passed" "$scratch/out" || fail "no summary line"
[ "$(grep -c '\[FLOAT_PARSE_TEST\] PASS source: ' "$scratch/err")" -eq 13 ] || fail "not thirteen parsing passes"
[ "$(grep -c 'GAME SAVE TEST VERSION FINISHED for save: .* New version: 24' "$scratch/err")" -eq 11 ] ||
  fail "not every embedded save reached the newest version"
for line in "[LEADERBOARD_TEST] RESULT: 2/2" "[ITEM_SEED_TEST] RESULT: 7/7" "Merge gem operations" \
  "[CLOUD_INTEGRITY] Skipped - only available in iOS development builds."; do
  grep -qF -- "$line" "$scratch/err" || fail "missing: $line"
done
echo "ok"
