#!/bin/sh
# The tour on the built game: from a first launch every screen of the tour is reached, one line
# each, and the last line counts them all.
# usage: tour.sh GAME SCRATCH
game=$1
scratch=$2
. "$(dirname "$0")/lib.sh"
help_lists --tour

# The camera sensitivity and a HUD button changed on the first floor act on the next one: the same
# turn stick swings the camera as much farther as the setting says, and the attack button stands
# where the layout editor's drag put it (its rectangle read from the HUD before and after).
floor_settings_acted() {
  grep -q 'PHASE: Tour: on the first floor the turn stick held 10 frames turned the camera [0-9.]* degrees at sensitivity 4 ' "$1" ||
    fail "$2: the camera's turn was not measured before the sensitivity changed"
  grep -q 'PHASE: Tour: 8 steps of the stick moved the camera sensitivity from 4 to 12, one setting a step, the page reads "Camera sensitivity: 12"; submit on its select button took the stick and cancel gave the focus back to it$' "$1" ||
    fail "$2: the stick did not move the camera sensitivity one setting a step through its select button"
  grep -q "PHASE: Tour: the same turn stick turned the camera [0-9.]* times as far at sensitivity 12 as at 4, the setting's 2.67$" "$1" ||
    fail "$2: the camera's turn on the next floor was not measured"
  before=$(sed -n "s/.*Tour: on the first floor the HUD's attack button stands at \(.*\)$/\1/p" "$1")
  after=$(sed -n "s/.*Tour: on the next floor the HUD's attack button stands at \(.*\)$/\1/p" "$1")
  [ -n "$before" ] && [ -n "$after" ] && [ "$before" != "$after" ] ||
    fail "$2: the HUD's attack button stands at $after on the next floor, before the layout editor at $before"
  grep -q "PHASE: Tour: the pointer dragged the attack button in the layout editor from .* stored " "$1" ||
    fail "$2: the layout editor's drag stored nothing"
  grep -q "PHASE: Tour: on the next floor the HUD's attack button moved by (-420.00, 160.00), .* as stored$" "$1" ||
    fail "$2: the HUD's attack button did not move as the layout editor's drag moved it"
}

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
# By the remote defaults the consent came through the consent service's form; with the remote
# switch off the tour answers the menu's own dialog, and the form never shows.
grep -q 'PHASE: Consent form answered: consent' "$scratch/err" || fail "the consent form was not answered"
floor_settings_acted "$scratch/err" offline
# Offline no purchase, no double reward and no reset ad come, and the screens say why.
[ "$(grep -c 'Tour: offline, the connection shows why no purchase comes' "$scratch/err")" -eq 2 ] ||
  fail "offline the gem store's purchases were not refused"
grep -q 'Tour: offline, the failure view reads "[^"]*Please check your internet connection' "$scratch/err" ||
  fail "offline the gem store's failure view did not say why"
grep -q 'Tour: no double reward offered, the plain reward only' "$scratch/err" || fail "offline a double reward was offered"
grep -q 'Tour: offline, no ad for the reset' "$scratch/err" || fail "offline the reset's ad was not refused"
# Offline no booster is offered, the store restores by itself (no restore button on Android), no
# next purchase's bonus is offered, and the exit has no upload to wait for.
grep -q 'Tour: offline, no booster offered on the loading screen' "$scratch/err" || fail "offline a booster was offered"
grep -q 'Tour: the store restores by itself on this platform' "$scratch/err" || fail "Android's gem store offered a restore"
grep -q "Tour: offline, the gem store offers no next purchase's bonus" "$scratch/err" || fail "offline a bonus was offered"
grep -q 'Tour: no upload to wait for, the game quits' "$scratch/err" || fail "offline the exit did not quit at once"
# The city's shop sells for gold offline too, and the floor below played to its end raises the hero
# to level 3; offline the shop presents no store offer.
grep -q "PHASE: Tour: bought .* in the city's shop for [0-9]* gold, at hero level 2 before floor [0-9]*" "$scratch/err" ||
  fail "offline the city's shop sold nothing"
grep -q 'PHASE: Tour: the floor below the city played to its end, the hero went from level 2 to [3-9]' "$scratch/err" ||
  fail "offline the floor below the city was not played to a higher level"
grep -q "Tour: offline, the shop offers no next purchase's bonus" "$scratch/err" || fail "offline the shop offered the bonus"
grep -q 'Tour: offline, the shop offers no starter pack' "$scratch/err" || fail "offline the shop offered the starter pack"
# The enemy power slider moved one level by the stick, and the dialog's confirm changed it.
grep -q 'PHASE: Enemy power level changed from 2 to 3: [0-9]* enemies follow' "$scratch/err" ||
  fail "the enemy power dialog did not change the level"
# The tutorial's enchant scroll dragged onto the worn weapon enchanted it; offline the six gems
# of the tutorial do not pay a bag position, and the notice says so.
grep -q 'PHASE: Tour: the enchant scroll dragged onto .* enchanted it: Vitality +1' "$scratch/err" ||
  fail "the enchant scroll dragged onto the weapon did not enchant it"
grep -q "PHASE: Tour: [0-9]* gems do not pay the bag position's 50, the notice of gems short shows" "$scratch/err" ||
  fail "offline the bag position's price was not refused"

# The music volume moved by the stick: the menu music's mixer follows.
grep -q "PHASE: Tour: the music volume went from 100 to 90: the menu music's mixer level MusicVol from 0.00 dB to -0.92 dB" \
  "$scratch/err" || fail "the music volume did not move the menu music's mixer"
# The sound volume dragged by the mouse: pressed at a fifth, dragged to 0.6, stored.
grep -Eq "PHASE: Tour: the mouse dragged the sound volume from [0-9]+ to 20 where it pressed and on to 60, stored as 60$" \
  "$scratch/err" || fail "the mouse did not drag the sound volume"

# In the load window a throwaway hero's delete was asked by the Delete key and cancelled once, then
# asked by its row's button and confirmed: its save set aside, its backups kept.
grep -q 'PHASE: Tour: the Delete key asked ".*"' "$scratch/err" || fail "the Delete key asked no delete question"
grep -q 'Tour: the delete question cancelled, ".*" stays' "$scratch/err" || fail "the delete question was not cancelled"
grep -q 'DELETE SAVE (rename): .*\.save to: .*\.deleted$' "$scratch/err" || fail "no save was set aside by a delete"
grep -q 'PHASE: Character deleted' "$scratch/err" || fail "the load window deleted no hero"
grep -q 'Tour: ".*" deleted, its save set aside and its [0-9]* backups kept' "$scratch/err" ||
  fail "the deleted hero's save or backups were not as the delete leaves them"

# Online with the services scripted: the menu's own consent dialog (the remote switch off), the
# store completing the first purchase and failing the second, a rewarded ad offered after the
# tutorial floor, the booster offered on the first loading screen (forced interstitials off), the
# exit saving to the cloud; the
# game runs as iOS (its restore is the player's), and the cloud answers each write after 3 s.
printf 'UMP_GDPR_REQUEST = false\nAFTER_TUTORIAL_WATCH_AD_OPTION_ENABLED = true\nBOOSTER_DIALOG_LEVEL = 0\nINTERSTITIAL_FORCED = false\nSAVE_TO_CLOUD_ON_EXIT = true\n' \
  >"$scratch/remote.txt"
printf 'completed\nfailed PaymentDeclined\n' >"$scratch/store.txt"
printf 'device platform = ios\nsaved-games write seconds = 3\n' >"$scratch/stand-ins.txt"
mkdir -p "$scratch/cloud"
"$game" --headless --tour --seed 1 --remote-values "$scratch/remote.txt" --store-outcomes "$scratch/store.txt" \
  --stand-ins "$scratch/stand-ins.txt" --cloud-dir "$scratch/cloud" \
  --data-dir "$scratch/dialog" >"$scratch/out" 2>"$scratch/err" ||
  fail "the tour with the services scripted did not reach every screen: $(grep 'not reached' "$scratch/out")"
grep -qx "tour: ads consent reached" "$scratch/out" || fail "the menu's consent dialog was not reached"
grep -q 'Consent confirmed' "$scratch/err" || fail "the menu's consent dialog was not answered"
! grep -q 'Consent required, showing consent form' "$scratch/err" || fail "the consent form showed beside the dialog"
grep -q 'PHASE: Product_500_Gems was purchased' "$scratch/err" || fail "the first purchase did not complete"
grep -q 'Tour: the purchase completed, the sheet shows' "$scratch/err" || fail "the bought gems were not shown"
# Each purchase and the rewarded ad end on the connection's success view naming what came.
grep -q 'PHASE: Tour: the success view of the Gems500 purchase reads "You received 500 gems!"' "$scratch/err" ||
  fail "the purchase's success view did not name its gems"
grep -q 'PHASE: Tour: the success view of the rewarded ad reads "You received 10 gems!"' "$scratch/err" ||
  fail "the rewarded ad's success view did not name its gems"
grep -q 'PHASE: Tour: the success view of the 1200 gems pack with the bonus reads "You received 1800 gems!"' \
  "$scratch/err" || fail "the bonus purchase's success view did not name the gems with the bonus"
grep -q 'PHASE: Tour: the success view of the starter pack reads "Your starter pack has been delivered."' \
  "$scratch/err" || fail "the starter pack's success view did not say it was delivered"
grep -q 'PHASE: The purchase of product 300 Gems has failed. Reason: PaymentDeclined' "$scratch/err" ||
  fail "the second purchase did not fail as scripted"
grep -q 'Tour: the purchase failed: ' "$scratch/err" || fail "the purchase's failure was not shown"
grep -q "Tour: the double reward's rewarded ad is on the screen" "$scratch/err" || fail "no ad paid the double reward"
grep -q "Tour: the reset's rewarded ad is on the screen" "$scratch/err" || fail "no ad paid the stat reset"
grep -q 'Tour: the booster is on and its interstitial is on the screen' "$scratch/err" ||
  fail "the booster's switch-on between floors showed no interstitial"
grep -q "Tour: the pause menu's booster switched off" "$scratch/err" || fail "the pause menu's booster was not switched off"
grep -q 'PHASE: Restore purchases: completed' "$scratch/err" || fail "the player's restore did not complete"
grep -q 'Tour: the purchases were restored: ' "$scratch/err" || fail "the restore's message was not shown"
grep -q 'PHASE: Product_1200_Gems was purchased. The user should be granted it now. ApplyNextPurchaseBonus: True' \
  "$scratch/err" || fail "the 1200 gems pack was not bought with the next purchase's bonus"
grep -q "Tour: the 1200 gems pack with the next purchase's bonus paid 1800 gems" "$scratch/err" ||
  fail "the next purchase's bonus was not paid"
# The gem store's bonus offer and the shop's two offer dialogs read their texts; while the bonus runs
# its card shows its price and the time left, which the bonus packages wear too; once used it goes.
grep -q "PHASE: Tour: the gem store's bonus offer reads \"Bonus gems!\" \".*50% more gems on top.\" \"See the gem packages\"" \
  "$scratch/err" || fail "the gem store's bonus offer did not read its texts"
grep -q "PHASE: Tour: the bonus card reads \"Limited offer\" \".*[0-9]s left\", the 1200 gems pack's ribbon \".*[0-9]s left\"" \
  "$scratch/err" || fail "the running bonus's card did not show its price and ribbon"
grep -q "PHASE: Tour: the bonus used, its card is gone and the 1200 gems pack's ribbon reads \"+50% value\"" "$scratch/err" ||
  fail "the used bonus's card did not go"
grep -q "PHASE: Tour: the shop's next purchase's dialog reads \".*bonus gems.\" \"To the gem store\"" "$scratch/err" ||
  fail "the shop's next purchase's dialog did not read its texts"
grep -q "PHASE: Tour: the shop's starter pack dialog reads \".*short time.\" \"To the gem store\"" "$scratch/err" ||
  fail "the shop's starter pack dialog did not read its texts"
# The bonus the gem store offered is spent through the shop's offer; an item bought there before the
# floor below, and a level 3 hero back from it, make the shop present the starter pack, which the gem
# store then sells.
grep -q "PHASE: Tour: the shop's next purchase's button reads \".*[0-9]s left\", its dialog led to the gem store" \
  "$scratch/err" || fail "the shop's next purchase's offer did not lead to the gem store"
grep -q 'Starter Pack - first item bought on floor: ' "$scratch/err" || fail "the shop's purchase was not remembered"
grep -q 'Showing Starter Pack, all conditions met.' "$scratch/err" || fail "the shop did not present the starter pack"
grep -q 'PHASE: Tour: the shop offers the starter pack, its button reads "Starter pack: .*[0-9]s left"' "$scratch/err" ||
  fail "the shop's starter pack button did not count its time down"
grep -q "PHASE: Tour: the starter pack's dialog opened the gem store with the pack picked out" "$scratch/err" ||
  fail "the starter pack's dialog did not lead to the gem store's pack"
grep -q 'PHASE: Product_Starter_Pack was purchased' "$scratch/err" || fail "the starter pack was not bought"
grep -q 'PHASE: Tour: the starter pack bought: [0-9]* gold, [0-9]* gems and a unique scroll' "$scratch/err" ||
  fail "the starter pack's goods were not paid"
deleted=$(sed -n 's/.*Tour: "\(.*\)" deleted, its save set aside.*/\1/p' "$scratch/err" | head -n 1)
[ -n "$deleted" ] && grep -q "PHASE: DELETING cloud save: $deleted " "$scratch/err" ||
  fail "the load window's delete did not remove the hero's cloud copy"
# The copy stays gone although the hero's upload from the main menu was still running (the cloud
# folder names each saved game by its name's bytes in hexadecimal).
[ ! -e "$scratch/cloud/$(printf '%s' "$deleted" | od -An -tx1 | tr -d ' \n').data" ] ||
  fail "the deleted hero's cloud copy came back with its upload"
# The bought gems pay the second bag position: it opens with a bag, and each bag shows its panel.
grep -q 'PHASE: Tour: the second bag chosen, its panel shown (0/[0-9]* slots used), then the first again' "$scratch/err" ||
  fail "the second bag position was not unlocked and chosen"
grep -q 'PHASE: Tour: the enchant scroll dragged onto .* enchanted it: ' "$scratch/err" ||
  fail "online the enchant scroll dragged onto the weapon did not enchant it"
grep -q 'Tour: the exit waits for the cloud upload' "$scratch/err" || fail "the exit did not wait for its upload"
grep -q 'Tour: the game quits after its upload' "$scratch/err" || fail "the game did not quit after its upload"
floor_settings_acted "$scratch/err" online

# On a phone (this run iOS) the general page shows no display pickers.
grep -q 'Tour: no window mode or resolution to pick on this platform' "$scratch/err" || fail "the phone picked a window mode"

# As the desktop edition: the window mode and resolution picked change the display and are put
# back, and the map's key rebound from M to N (its row scrolled into view by the mouse's wheel and
# clicked): on the floor N opens the map, M nothing. The mouse's drag in the layout editor moves
# the attack button as the finger does on a phone.
printf 'device platform = desktop\n' >"$scratch/desktop.txt"
"$game" --headless --tour --seed 1 --stand-ins "$scratch/desktop.txt" --data-dir "$scratch/desktop" \
  >"$scratch/out" 2>"$scratch/err" ||
  fail "the tour as the desktop edition did not reach every screen: $(grep 'not reached' "$scratch/out")"
grep -q 'PHASE: Tour: the display went from a full-screen window of [0-9]* x [0-9]* to a window of [0-9]* x [0-9]*, and back' \
  "$scratch/err" || fail "the display settings did not change the display"
grep -q "PHASE: Tour: the wheel scrolled the key bindings down to Open Map's row, out of view before, and the mouse clicked its keyboard binding$" \
  "$scratch/err" || fail "the wheel did not scroll the key bindings to the map's row"
grep -q "PHASE: Tour: Open Map's keys went from \"M, M\" to \"M, N\"" "$scratch/err" || fail "the map's key was not rebound"
grep -q 'PHASE: Tour: on the floor N opened the map and M did nothing' "$scratch/err" ||
  fail "the rebound key did not open the map on the floor"
floor_settings_acted "$scratch/err" desktop

# Asked for pictures, the tour draws its frames and leaves one PNG a screen reached.
"$game" --headless --tour --seed 1 --data-dir "$scratch/data2" --screenshot-dir "$scratch/shots" >"$scratch/out" 2>"$scratch/err" ||
  fail "the tour with pictures did not reach every screen"
[ "$(ls "$scratch/shots" | grep -c '\.png$')" -eq "$total" ] || fail "not one picture a screen: $(ls "$scratch/shots")"
[ -s "$scratch/shots/01-main-menu.png" ] || fail "no picture of the main menu"
echo "ok: $last"
