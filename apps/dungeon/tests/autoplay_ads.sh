#!/bin/sh
# Ads in the built game: remote values from a file switch on the booster and forced
# interstitials from the first floor on; the autoplay plays three floors, and the interstitial
# policy puts an interstitial on screen at the end of the first floor after the tutorial. The log
# and the analytics events must both tell it (shown and closed at the floor's exit). With
# --no-ad-fill the networks have nothing to show and no ad comes up.
# usage: autoplay_ads.sh GAME SCRATCH
game=$1
scratch=$2
. "$(dirname "$0")/lib.sh"
help_lists --no-ad-fill

printf '%s\n' '# forced interstitials from the first floor, and the booster' 'INTERSTITIAL_FORCED = true' \
  'INTERSTITIAL_FORCED_MIN_FLOOR_TO_SHOW_FIRST = 1' 'BOOSTER_ENABLED = true' >"$scratch/remote.txt"

"$game" --headless --seed 1 --new-character Hero --class warden --autoplay --floors 3 --analytics-log \
  --remote-values "$scratch/remote.txt" --data-dir "$scratch/data" >"$scratch/out" 2>"$scratch/err" ||
  fail "the run did not complete"
grep -q '^autoplay run: 3 of 3 floors completed' "$scratch/out" || fail "not every floor completed"
# The interstitial follows the first floor after the tutorial, on its way out.
sed -n '/PHASE: Level completed: MINES_1/,$p' "$scratch/err" >"$scratch/after"
grep -q 'PHASE: Ad on screen: interstitial' "$scratch/after" || fail "no interstitial after the first floor"
grep -q 'PHASE: Ad closed' "$scratch/after" || fail "the interstitial did not close"
! sed -n '1,/PHASE: Level completed: MINES_1/p' "$scratch/err" | grep -q 'PHASE: Ad on screen' ||
  fail "an ad came up before the policy allows one"
events="$scratch/data/analytics.jsonl"
grep '"event":"qf_ad_shown"' "$events" | grep -q '"value":"floor_exit"' || fail "no analytics event of the interstitial shown"
grep '"event":"qf_ad_closed"' "$events" | grep -q '"value":"floor_exit"' || fail "no analytics event of the interstitial closed"

"$game" --headless --seed 1 --new-character Hero --class warden --autoplay --floors 3 --no-ad-fill \
  --remote-values "$scratch/remote.txt" --data-dir "$scratch/nofill" >"$scratch/out" 2>"$scratch/err" ||
  fail "the run without fill did not complete"
! grep -q 'PHASE: Ad on screen' "$scratch/err" || fail "an ad came up without fill"
echo "ok: an interstitial after MINES_1; none without fill"
rm -rf "$scratch"
