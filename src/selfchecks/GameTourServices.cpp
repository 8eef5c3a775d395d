// The tour's steps for the services: the booster offered on the loading screen before the first
// floor, with its interstitial, and its switch in the pause menu; on the way out the tour's first
// hero loaded in the city and played down through the gate, back to the city from the pause menu,
// the gem store through the pause menu with a restore of purchases, and last the exit, which waits
// for its cloud upload.
#include <cstdint>
#include <optional>
#include <string>

#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "platform/services/PlatformBridge.h"
#include "platform/services/StoreClient.h"
#include "player/PlayerControls.h"
#include "selfchecks/GameTourSteps.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "types/CustomScene.h"
#include "types/GamePrefKey.h"
#include "ui/screens/ScreenSeams.h"

namespace game::tour {

namespace {

bool InCity() {
  return LevelManager::IsInstanceSet() && LevelManager::Instance().currentLocation == CustomLocation::CITY;
}

bool BoosterOn() { return GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, false); }

// The button at `path` shown and usable.
bool Usable(TourDriver& d, const std::string& path) {
  const engine::SceneObject* o = d.Find(path);
  const engine::ui::Button* button = o ? o->GetComponent<engine::ui::Button>() : nullptr;
  return button && button->interactable;
}

const std::string kLoadingBooster = "LoadingScreenCanvas/BoosterDialog";

}  // namespace

TourOutcome CityFromTheLoadWindow(TourDriver& d) {
  if (TourOutcome failed = FloorFromTheLoadWindow(d)) return failed;
  if (!InCity()) return std::string("the hero saved in the city was loaded elsewhere");
  return std::nullopt;
}

TourOutcome BoosterDialogOnTheLoadingScreen(TourDriver& d) {
  const auto shown = [&d] { return d.Shown(kLoadingBooster) || d.Shown("ContinueButton"); };
  if (!d.Until(shown)) return d.RanOut("the loading screen's booster dialog or Continue");
  if (!d.Shown(kLoadingBooster)) {
    if (CustomUtils::IsOnline()) return std::string("online the loading screen offered no booster");
    CustomUtils::LogImportantProgramPhase("Tour: offline, no booster offered on the loading screen");
    return std::nullopt;
  }
  // Its buttons wait a moment before they take a press.
  const std::string activate = kLoadingBooster + "/ActivateButton";
  if (!d.Until([&d, &activate] { return Usable(d, activate); })) return d.RanOut("the booster's switch-on button");
  if (!MultiAdManager::InstanceIfSet()) return std::string("the loading screen has no ads facade");
  const InterstitialPolicy::Context policy = InterstitialPolicy::BuildContext();
  d.Press(activate);
  if (!BoosterOn()) return std::string("the booster's switch-on left it off");
  if (d.Shown(kLoadingBooster)) return std::string("the booster dialog stayed open after its switch-on");
  // In a dungeon the switch-on shows the interstitial the dialog preloaded, unless the policy
  // keeps interstitials from this player (a purchase, "No Ads").
  if (policy.BoughtAnything || policy.HasNoAdsProduct)
    return std::string("the interstitial policy refuses the booster's interstitial to this player");
  if (!d.Until([&d] { return d.Shown("AdScreen"); })) return d.RanOut("the booster's interstitial");
  CustomUtils::LogImportantProgramPhase("Tour: the booster is on and its interstitial is on the screen");
  if (!d.Until([&d] { return !d.Shown("AdScreen"); })) return d.RanOut("the end of the booster's interstitial");
  return std::nullopt;
}

TourOutcome FloorBelowTheCity(TourDriver& d) {
  // The driver's errands, then the city's gate down to the next floor.
  PlayUntil(d, [] { return !Playing(); });
  if (TourOutcome failed = NextLevelStarted(d, "the floor below the city")) return failed;
  if (InCity()) return std::string("the city's gate led back to the city");
  return std::nullopt;
}

TourOutcome PauseMenuBoosterDialog(TourDriver& d) {
  const std::string button = "PauseMenu/Menu/BoosterButton";
  if (!d.Shown(button)) {
    // Offered once the loading screen's dialog was shown.
    if (GamePrefs::LoadBool(GamePrefKey::BOOSTER_DIALOG_OFFERED, false))
      return std::string("the pause menu shows no booster though it was offered");
    CustomUtils::LogImportantProgramPhase(
        "Tour: the pause menu offers no booster, none was offered on the loading screen");
    return std::nullopt;
  }
  d.Press(button);
  if (!d.Until([&d] { return d.Shown("PauseMenu/BoosterDialog/CancelButton"); })) return d.RanOut("the booster dialog");
  // Switched off: no interstitials between floors, and the page's button says so.
  d.Press("PauseMenu/BoosterDialog/CancelButton");
  if (!d.Until([&d] { return !d.Shown("PauseMenu/BoosterDialog") && d.Shown("PauseMenu/Menu/ResumeButton"); }))
    return d.RanOut("the pause menu after the booster dialog");
  if (BoosterOn()) return std::string("the booster's switch-off left it on");
  const std::string mark = d.ShownText(button + "/BoosterText");
  if (mark != TomeLocalization::GetTranslationText("booster_dialog__menu_button", {"X"}))
    return "the booster button reads \"" + mark + "\" after the switch-off";
  CustomUtils::LogImportantProgramPhase("Tour: the pause menu's booster switched off, its button reads \"" + mark +
                                        "\"");
  return std::nullopt;
}

TourOutcome CityFromThePauseMenu(TourDriver& d) {
  if (!d.Shown("PauseMenu/Menu/ResumeButton"))
    if (TourOutcome failed = PauseMenu(d)) return failed;
  if (!d.Press("PauseMenu/Menu/BackToCityButton")) return std::string("the pause menu shows no back-to-city button");
  const std::string confirm = "PauseMenu/BackToCityDialog/ConfirmButton";
  if (!d.Until([&d, &confirm] { return d.Shown(confirm); })) return d.RanOut("the back-to-city question");
  d.Press(confirm);
  if (TourOutcome failed = NextLevelStarted(d, "the city from the pause menu")) return failed;
  if (!InCity()) return std::string("back to the city led elsewhere");
  return std::nullopt;
}

namespace {

const std::string kStore = "CharacterSheet/InAppTabContent";

// The pause menu's store button, then the gem store's page settled.
TourOutcome GemStoreFromThePauseMenu(TourDriver& d) {
  if (TourOutcome failed = PauseMenu(d)) return failed;
  // Right after a close of the sheet its guard keeps it shut a moment, and the menu stays.
  for (int tries = 0; tries < 60 && !d.Shown(kStore + "/Products"); ++tries) {
    if (!d.Press("PauseMenu/Menu/StoreButton")) return std::string("the pause menu shows no store button");
    d.Until([&d, n = 0]() mutable { return d.Shown(kStore + "/Products") || ++n > 10; });
  }
  if (!d.Shown(kStore + "/Products")) return d.RanOut("the gem store from the pause menu");
  // Its controls settle in their first frame (the restore control hides itself where it is not
  // offered).
  d.Until([n = 0]() mutable { return ++n > 2; });
  return std::nullopt;
}

// `card` chosen and Buy pressed.
bool BuyCard(TourDriver& d, const std::string& card) {
  return d.Press(kStore + "/Products/" + card) && d.Press(kStore + "/BuyButton");
}

}  // namespace

TourOutcome GemStoreRestore(TourDriver& d) {
  if (TourOutcome failed = GemStoreFromThePauseMenu(d)) return failed;
  const std::string& store = kStore;
  const std::string restore = store + "/Restore/RestoreButton";
  if (!d.Shown(restore)) {
    if (CustomPlatformUtils::IsIOS()) return std::string("the gem store offers no restore on iOS");
    CustomUtils::LogImportantProgramPhase(
        "Tour: the store restores by itself on this platform, the gem store offers no restore");
  } else {
    const int before = platform::StoreClient::StandIn().RestoreCalls();
    d.Press(restore);
    if (!CustomUtils::IsOnline()) {
      if (!d.Until([&d] { return d.Shown(kStore + "/GemStoreAdConnectionDialog/FailureText"); }))
        return d.RanOut("the reason no restore comes");
      CustomUtils::LogImportantProgramPhase("Tour: offline, the connection shows why no restore comes");
    } else {
      const std::string restored = TomeLocalization::GetTranslationText("inapp__restore_purchases_success");
      if (!d.Until([&d, &restored] { return d.ShownText("ImportantInfoPanel").find(restored) != std::string::npos; }))
        return d.RanOut("the restore's message \"" + restored + "\"");
      if (platform::StoreClient::StandIn().RestoreCalls() != before + 1)
        return std::string("the restore button did not ask the store once");
      if (!d.Until([&d, &restore] { return d.Shown(restore); }))
        return d.RanOut("the restore button after the restore");
      CustomUtils::LogImportantProgramPhase("Tour: the purchases were restored: " + d.ShownText("ImportantInfoPanel"));
    }
  }
  return CloseSheet(d, PlayerControls::ACTION_OPEN_INVENTORY, "the gem store");
}

// Online, once a gem pack was bought and the wallet holds 300 gems or fewer, the gem store offers
// the next purchase's bonus when it opens: gold bought for gems down to that, the store opened again
// from the pause menu, the offer's dialog closed, and the sheet closed with the bonus running.
TourOutcome GemStoreNextPurchaseBonus(TourDriver& d) {
  if (TourOutcome failed = GemStoreFromThePauseMenu(d)) return failed;
  if (!CustomUtils::IsOnline()) {
    if (d.Shown(kStore + "/NextPurchaseBonusDialog")) return std::string("offline the gem store offers a bonus");
    if (d.Shown(kStore + "/Products/NextPurchaseBonus")) return std::string("offline the gem store shows a bonus card");
    CustomUtils::LogImportantProgramPhase("Tour: offline, the gem store offers no next purchase's bonus");
    return CloseSheet(d, PlayerControls::ACTION_OPEN_INVENTORY, "the gem store");
  }
  // Gold for gems, as a player spends them.
  for (int i = 0; i < 200 && InAppPurchaseManager::GetCurrentGemCount() > 300; ++i) {
    const std::int64_t gems = InAppPurchaseManager::GetCurrentGemCount();
    if (!BuyCard(d, "GoldForGems")) return std::string("the gem store shows no gold for gems");
    if (!d.Until([gems] { return InAppPurchaseManager::GetCurrentGemCount() < gems; }))
      return d.RanOut("the gems paid for gold");
  }
  if (TourOutcome failed = CloseSheet(d, PlayerControls::ACTION_OPEN_INVENTORY, "the gem store")) return failed;
  if (TourOutcome failed = GemStoreFromThePauseMenu(d)) return failed;
  const std::string offer = kStore + "/NextPurchaseBonusDialog";
  if (!d.Shown(offer)) return std::string("the gem store offers no next purchase's bonus");
  std::string read;
  if (TourOutcome empty = DialogReadsItsTexts(d, offer, {"Title", "Description", "GemPackagesButton/Text"}, read))
    return empty;
  CustomUtils::LogImportantProgramPhase("Tour: the gem store's bonus offer reads " + read);
  d.Press(offer + "/CloseButton");
  if (!d.Until([&d, &offer] { return !d.Shown(offer); })) return d.RanOut("the bonus offer's close");
  // The running bonus's card: its price label and the time left on its ribbon, which the packages
  // that take the bonus wear too, their old counts struck through.
  const std::string card = kStore + "/Products/NextPurchaseBonus", pack = kStore + "/Products/Gems1200";
  if (!d.Shown(card)) return std::string("the gem store shows no bonus card");
  if (TourOutcome empty = DialogReadsItsTexts(d, card, {"Price", "Ribbon/Text"}, read)) return empty;
  if (!d.Shown(pack + "/BonusRibbon") || !d.Shown(pack + "/StrikeThrough") || d.Shown(pack + "/Ribbon"))
    return std::string("the 1200 gems pack does not wear the running bonus's ribbon");
  CustomUtils::LogImportantProgramPhase("Tour: the bonus card reads " + read + ", the 1200 gems pack's ribbon \"" +
                                        d.ShownText(pack + "/BonusRibbon/Text") + "\"");
  // The bonus runs: the city's shop offers it too, and leads back here to spend it.
  return CloseSheet(d, PlayerControls::ACTION_OPEN_INVENTORY, "the gem store");
}

TourOutcome GemPackWithTheBonusBought(TourDriver& d) {
  if (!d.Shown(kStore + "/Products/NextPurchaseBonus")) return std::string("the gem store shows no bonus card");
  const std::int64_t before = InAppPurchaseManager::GetCurrentGemCount();
  const std::int64_t paid = 1200 + 1200 * RPGConst::NEXT_PURCHASE_BONUS_GEM_PERCENTAGE / 100;
  if (!BuyCard(d, "Gems1200")) return std::string("the gem store shows no 1200 gems pack");
  if (TourOutcome failed = GemStoreSuccessView(d, "the 1200 gems pack with the bonus")) return failed;
  const std::string after = std::to_string(before + paid);
  if (!d.Until([&d, &after] { return d.ShownText("CharacterSheet/GemPanel/GemCount") == after; }))
    return d.RanOut("the gem count of " + after + " after the bonus (it reads " +
                    d.ShownText("CharacterSheet/GemPanel/GemCount") + ")");
  if (!GamePrefs::LoadBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, false))
    return std::string("the bonus was paid but not marked used");
  // Used up, the bonus's card goes and the pack wears its value ribbon again.
  const std::string pack = kStore + "/Products/Gems1200";
  if (!d.Until([&d] { return !d.Shown(kStore + "/Products/NextPurchaseBonus"); }))
    return d.RanOut("the used bonus's card gone");
  if (!d.Shown(pack + "/Ribbon") || d.Shown(pack + "/BonusRibbon") || d.Shown(pack + "/StrikeThrough"))
    return std::string("the 1200 gems pack still wears the used bonus's ribbon");
  CustomUtils::LogImportantProgramPhase("Tour: the bonus used, its card is gone and the 1200 gems pack's ribbon reads \"" +
                                        d.ShownText(pack + "/Ribbon/Text") + "\"");
  CustomUtils::LogImportantProgramPhase("Tour: the 1200 gems pack with the next purchase's bonus paid " +
                                        std::to_string(paid) + " gems");
  return CloseSheet(d, PlayerControls::ACTION_OPEN_INVENTORY, "the gem store");
}

TourOutcome ExitAfterTheUpload(TourDriver& d) {
  if (TourOutcome failed = PauseMenu(d)) return failed;
  // The exit's question saves the hero, to the cloud too where the remote values say so.
  if (!d.Press("PauseMenu/Menu/ExitButton")) return std::string("the pause menu shows no exit button");
  const std::string confirm = "PauseMenu/ExitDialog/ConfirmButton";
  if (!d.Until([&d, &confirm] { return d.Shown(confirm); })) return d.RanOut("the exit's question");
  const ScreenCloud& cloud = *ScreenSeams::Get().cloud;
  const auto uploading = [&cloud] { return cloud.Exists() && cloud.SavingInProgress(); };
  const bool waits = uploading();
  const std::size_t quits = platform::PlatformBridge::StandIn().moveTaskToBackCalls.size();
  const auto quit = [quits] { return platform::PlatformBridge::StandIn().moveTaskToBackCalls.size() > quits; };
  d.Press(confirm);
  if (waits) {
    if (!d.Until([&d, &quit] { return d.Shown("PauseMenu/SavingToCloudDialog") || quit(); }))
      return d.RanOut("the exit's notice of the running upload");
    if (quit()) return std::string("the game quit with its cloud upload running");
    const int start = d.frames();
    CustomUtils::LogImportantProgramPhase("Tour: the exit waits for the cloud upload");
    if (!d.Until([&uploading, &quit] { return !uploading() || quit(); }))
      return d.RanOut("the end of the cloud upload");
    if (quit() && uploading()) return std::string("the game quit before its cloud upload landed");
    CustomUtils::LogImportantProgramPhase("Tour: the upload landed after " + std::to_string(d.frames() - start) +
                                          " frames");
  }
  if (!d.Until([&d, &quit] { return quit() && d.Shown("PauseMenu/ExitInProgressDialog"); }))
    return d.RanOut("the game's quit after the exit");
  if (d.Shown("PauseMenu/SavingToCloudDialog")) return std::string("the upload's notice stayed after the quit");
  CustomUtils::LogImportantProgramPhase(waits ? "Tour: the game quits after its upload"
                                              : "Tour: no upload to wait for, the game quits");
  return std::nullopt;
}

}  // namespace game::tour
