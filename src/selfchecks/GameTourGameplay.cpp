// The tour's steps on the first floor: the character sheet and its tabs opened by the hero's keys
// and walked through with the tab keys, the pause menu, and back to play; then the floor played
// by the autoplay's driver to the hero's death and its restart, to the floor's end and into the
// city, where a quest giver's window opens; then a hardcore hero's floor played to its death,
// whose end dialog sets the save aside and leads to the load window.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "platform/services/StoreClient.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "selfchecks/GameTourSteps.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "records/IPlayerData.h"
#include "session/GamePrefs.h"
#include "stats/PlayerStats.h"
#include "types/CustomScene.h"
#include "types/GamePrefKey.h"
#include "ui/frontend/UILoadGameWindow.h"
#include "ui/framework/UINavigationSelectable.h"
#include "ui/screens/dialogs/UICompleteLevelDialog.h"
#include "world/QuestManager.h"

namespace game::tour {

// `action` pressed until the page is shown (the sheet waits a moment between a close and an open).
TourOutcome OpenPage(TourDriver& d, const char* action, const std::string& page, const std::string& what) {
  for (int tries = 0; tries < 60 && !d.Shown(page); ++tries) {
    d.PressAction(action);
    if (!d.Until([&d, &page, n = 0]() mutable { return d.Shown(page) || ++n > 10; })) break;
  }
  if (!d.Shown(page)) return d.RanOut(what);
  if (!GameManager::IsGamePaused()) return what + " is open but the game plays on";
  return std::nullopt;
}

// The next tab of the open sheet, by the tab key.
TourOutcome NextTab(TourDriver& d, const std::string& page, const std::string& what) {
  return OpenPage(d, PlayerControls::ACTION_UI_NEXT_TAB, "CharacterSheet/" + page, what);
}

// `close` pressed until `open` is gone and play goes on.
TourOutcome BackToPlay(TourDriver& d, const std::function<void()>& close, const std::string& open,
                       const std::string& what) {
  for (int i = 0; i < 5 && d.Shown(open); ++i) {
    close();
    d.Until([&d, &open, n = 0]() mutable { return !d.Shown(open) || ++n > 10; });
  }
  if (d.Shown(open)) return what + " stayed open";
  if (!d.Until([] { return !GameManager::IsGamePaused(); })) return d.RanOut("play after " + what);
  return std::nullopt;
}

// The key that opened the sheet closes it again.
TourOutcome CloseSheet(TourDriver& d, const char* key, const std::string& what) {
  return BackToPlay(
      d, [&d, key] { d.PressAction(key); }, "CharacterSheet", what);
}

TourOutcome StepSlider(TourDriver& d, const std::string& path, int steps, const std::string& what) {
  const engine::ui::Slider* slider = nullptr;
  if (TourOutcome failed = TakeTheStick(d, path, what, slider)) return failed;
  const float was = slider->value();
  TapTheStick(d, steps);
  if (slider->value() != was + static_cast<float>(steps))
    return "the stick moved " + what + " from " + std::to_string(was) + " to " + std::to_string(slider->value());
  return GiveTheStickBack(d, path);
}

TourOutcome InventoryTab(TourDriver& d) {
  return OpenPage(d, PlayerControls::ACTION_OPEN_INVENTORY, "CharacterSheet/InventoryTabContent", "the inventory tab");
}

TourOutcome CharacterTab(TourDriver& d) { return NextTab(d, "CharacterTabContent", "the character tab"); }

// The tab, and the tree's first icon pressed: the info pane names its skill in the player's words.
TourOutcome SkillsTab(TourDriver& d) {
  if (TourOutcome failed = NextTab(d, "SkillsTabContent", "the skills tab")) return failed;
  const std::string page = "CharacterSheet/SkillsTabContent/";
  if (!d.Press(page + "Tree/Icon1_1")) return "the skills tab shows no skill icon";
  if (!d.Until([&d, &page] { return d.Shown(page + "SelectedSkill/Name"); })) return d.RanOut("the skill's info");
  const std::string name = d.ShownText(page + "SelectedSkill/Name");
  const std::string description = d.ShownText(page + "SelectedSkill/Description");
  for (const std::string& text : {name, description})
    if (text.empty() || text == "(no text)" || text.find("__") != std::string::npos || text.find('{') != std::string::npos)
      return "the skills tab shows the skill as \"" + name + "\": \"" + description + "\"";
  engine::Log::Info("PHASE: Tour: the skills tab names its first skill " + name);
  return std::nullopt;
}

TourOutcome GemStoreTab(TourDriver& d) {
  if (TourOutcome failed = NextTab(d, "InAppTabContent", "the gem store tab")) return failed;
  if (!d.Shown("CharacterSheet/InAppTabContent/Products/Gems500")) return "the gem store shows no gem pack";
  return std::nullopt;
}

namespace {

const std::string kGemStore = "CharacterSheet/InAppTabContent";
const std::string kGemStoreConnection = kGemStore + "/GemStoreAdConnectionDialog";

// Offline the gem store's connection dialog says why `what` does not come, then closes by itself,
// and nothing is paid.
TourOutcome RefusedOffline(TourDriver& d, std::int64_t gemsBefore, const std::string& what) {
  engine::Log::Info("Tour: offline, the connection shows why no " + what + " comes");
  if (!d.Until([&d] { return d.Shown(kGemStoreConnection + "/FailureText"); }))
    return d.RanOut("the reason no " + what + " comes");
  // The failure view alone, its reason in words.
  for (const char* other : {"/ConnectionText", "/DotsText", "/SuccessText", "/CancelButton"})
    if (d.Shown(kGemStoreConnection + other)) return "offline the failure view shows its " + std::string(other + 1) + " too";
  std::string reason = d.ShownText(kGemStoreConnection + "/FailureText");
  if (reason.empty() || reason.find("__") != std::string::npos) return "offline the failure view reads \"" + reason + "\"";
  std::replace(reason.begin(), reason.end(), '\n', ' ');  // one log line
  engine::Log::Info("Tour: offline, the failure view reads \"" + reason + "\"");
  if (!d.Until([&d] { return !d.Shown(kGemStoreConnection); })) return d.RanOut("the end of the connection");
  if (InAppPurchaseManager::GetCurrentGemCount() != gemsBefore) return "gems were paid offline for " + what;
  return std::nullopt;
}

}  // namespace

TourOutcome GemStoreRewardedAd(TourDriver& d) {
  const std::int64_t before = InAppPurchaseManager::GetCurrentGemCount();
  if (!d.Press(kGemStore + "/Products/WatchAd")) return "the gem store shows no free-gems card";
  if (!d.Press(kGemStore + "/BuyButton")) return "the gem store shows no Buy";
  if (!d.Until([&d] { return d.Shown("AdScreen") || d.Shown(kGemStoreConnection + "/FailureText"); }))
    return d.RanOut("the rewarded ad");
  if (d.Shown("AdScreen")) {
    engine::Log::Info("Tour: the rewarded ad is on the screen");
    if (TourOutcome failed = GemStoreSuccessView(d, "the rewarded ad")) return failed;
    if (!d.Until([&d, before] { return !d.Shown("AdScreen") && InAppPurchaseManager::GetCurrentGemCount() > before; }))
      return d.RanOut("the rewarded ad's gems");
    return std::nullopt;
  }
  return RefusedOffline(d, before, "rewarded ad");
}

namespace {

// The gem pack of `card` (`packGems` gems) chosen and Buy pressed. Online the store answers as the
// run scripted it (--store-outcomes; a purchase past the script completes): completed, the gems in
// the wallet and on the sheet's gem count; failed, the store's failure message with its reason and
// nothing paid; cancelled or pending, the Buy back and nothing paid. Offline the connection says why.
TourOutcome BuyGemPack(TourDriver& d, const std::string& card, std::int64_t packGems) {
  // The rewarded ad's connection closes by itself after its success text.
  if (!d.Until([&d] { return !d.Shown(kGemStoreConnection); })) return d.RanOut("the gem store after its connection");
  using Script = platform::StoreClientStandIn::PurchaseScript;
  using Outcome = platform::StoreClientStandIn::Outcome;
  const Script* script = platform::StoreClient::StandIn().NextPurchaseScript();
  const Outcome outcome = script ? script->outcome : Outcome::Completed;
  const std::string reason = script ? script->failureReason : std::string();
  const std::int64_t before = InAppPurchaseManager::GetCurrentGemCount();
  if (!d.Press(kGemStore + "/Products/" + card)) return "the gem store shows no " + card + " card";
  if (!d.Press(kGemStore + "/BuyButton")) return "the gem store shows no Buy for " + card;
  if (!CustomUtils::IsOnline()) return RefusedOffline(d, before, "purchase");
  const auto buyBack = [&d] { return d.Shown(kGemStore + "/BuyButton"); };
  switch (outcome) {
    case Outcome::Completed: {
      if (TourOutcome failed = GemStoreSuccessView(d, "the " + card + " purchase")) return failed;
      const std::string after = std::to_string(before + packGems);
      if (!d.Until([&d, &after] { return d.ShownText("CharacterSheet/GemPanel/GemCount") == after; }))
        return d.RanOut("the gem count of " + after + " after the " + card + " purchase");
      if (InAppPurchaseManager::GetCurrentGemCount() != before + packGems)
        return "the wallet holds " + std::to_string(InAppPurchaseManager::GetCurrentGemCount()) + " gems, not " + after;
      engine::Log::Info("Tour: the purchase completed, the sheet shows " + after + " gems");
      break;
    }
    case Outcome::Failed: {
      const std::string why = EnumUtils::GetPurchaseFailureReasonTranslation(reason);
      if (!d.Until([&d, &why] { return d.ShownText("ImportantInfoPanel").find(why) != std::string::npos; }))
        return d.RanOut("the purchase's failure message naming \"" + why + "\" (the message line reads \"" +
                        d.ShownText("ImportantInfoPanel") + "\")");
      engine::Log::Info("Tour: the purchase failed: " + d.ShownText("ImportantInfoPanel"));
      break;
    }
    case Outcome::Cancelled:
    case Outcome::Deferred:
      engine::Log::Info("Tour: the purchase was cancelled or is pending");
      break;
    case Outcome::NeverAnswers:
      return std::string("the run's store never answers the purchase");
  }
  if (!d.Until(buyBack)) return d.RanOut("the gem store's Buy after the purchase");
  if (outcome != Outcome::Completed && InAppPurchaseManager::GetCurrentGemCount() != before)
    return std::string("gems were paid for a purchase that did not complete");
  return std::nullopt;
}

}  // namespace

TourOutcome GemStorePurchase(TourDriver& d) { return BuyGemPack(d, "Gems500", 500); }

TourOutcome GemStoreSecondPurchase(TourDriver& d) { return BuyGemPack(d, "Gems300", 300); }

TourOutcome SheetClosed(TourDriver& d) {
  return CloseSheet(d, PlayerControls::ACTION_OPEN_INVENTORY, "the character sheet");
}

TourOutcome MapTab(TourDriver& d) {
  if (TourOutcome failed = OpenPage(d, PlayerControls::ACTION_OPEN_MAP, "CharacterSheet/MapTabContent", "the map tab"))
    return failed;
  return CloseSheet(d, PlayerControls::ACTION_OPEN_MAP, "the map");
}

TourOutcome PauseMenu(TourDriver& d) {
  return OpenPage(d, PlayerControls::ACTION_OPEN_MENU, "PauseMenu/Menu/ResumeButton", "the pause menu");
}

namespace {

// A dialog of the pause menu: its button on the menu's page opens it, `close` (a path) closes it
// back to the page.
TourOutcome MenuDialog(TourDriver& d, const std::string& button, const std::string& dialog, const std::string& close,
                       const std::string& what) {
  if (!d.Press("PauseMenu/Menu/" + button)) return "the pause menu shows no " + button;
  if (!d.Until([&d, &dialog] { return d.Shown(dialog); })) return d.RanOut(what);
  d.Press(dialog + "/" + close);
  if (!d.Until([&d, &dialog] { return !d.Shown(dialog) && d.Shown("PauseMenu/Menu/ResumeButton"); }))
    return d.RanOut("the pause menu after " + what);
  return std::nullopt;
}

}  // namespace

TourOutcome StatisticsDialog(TourDriver& d) {
  return MenuDialog(d, "StatisticsButton", "PauseMenu/StatisticsDialog", "CloseButton", "the statistics");
}

TourOutcome BugReportDialog(TourDriver& d) {
  return MenuDialog(d, "BugReportButton", "PauseMenu/SendBugReportDialog", "CloseButton", "the bug report dialog");
}

TourOutcome EnemyPowerDialog(TourDriver& d) {
  return MenuDialog(d, "EnemyPowerLevelButton", "PauseMenu/EnemyPowerLevelDialog", "CancelButton",
                    "the enemy power dialog");
}

TourOutcome PauseMenuClosed(TourDriver& d) {
  return BackToPlay(
      d, [&d] { d.Press("PauseMenu/Menu/ResumeButton"); }, "PauseMenu", "the pause menu");
}

bool Playing() { return GameManager::IsInstanceSet() && GameManager::Instance().levelLoaded; }

PlayerCharacter* Hero() { return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr; }

// The autoplay's driver plays on through the virtual input source, as `--autoplay` does, until
// `done` holds, the hero falls or the level goes; the tour's own presses follow after it.
bool PlayUntil(TourDriver& d, const std::function<bool()>& done, std::optional<std::int32_t> healthCap) {
  AutoPlayDriver driver;
  driver.heroHealthCap = healthCap;
  driver.Begin();
  bool reached = done();
  while (!reached && d.More() && Playing()) {
    if (PlayerCharacter* hero = Hero(); hero && !hero->isAlive) break;
    driver.Tick();
    d.Frame();
    reached = done();
  }
  driver.End();
  AutoTestVirtualActions::Enable();
  return reached;
}

namespace {

// The select button a slider lies behind, when it has one.
engine::SceneObject* SelectButtonOf(const engine::SceneObject& sliderObject) {
  const auto* pair = sliderObject.GetComponent<UINavigationControllable>();
  return pair && pair->selectButton ? &pair->selectButton->sceneObject() : nullptr;
}

engine::SceneObject* Focused() {
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  return events ? events->currentSelectedGameObject() : nullptr;
}

}  // namespace

TourOutcome TakeTheStick(TourDriver& d, const std::string& path, const std::string& what,
                         const engine::ui::Slider*& slider) {
  engine::SceneObject* sliderObject = d.Find(path);
  slider = sliderObject ? sliderObject->GetComponent<engine::ui::Slider>() : nullptr;
  const auto* selection = sliderObject ? sliderObject->GetComponent<UINavigationSelectable>() : nullptr;
  if (!slider || !selection) return "there is no " + what + " a gamepad can take";
  // A slider behind a select button is pressed through it, where the gamepad's focus meets it.
  engine::SceneObject* select = SelectButtonOf(*sliderObject);
  engine::SceneObject& pressed = select ? *select : *sliderObject;
  // The slider shows that it has the stick in its editing colour; a press in the moment its page
  // sets it up is not taken, so the player presses again.
  for (int tries = 0; tries < 5 && !selection->IsEditingColor(); ++tries) {
    if (!d.Press(pressed)) break;
    d.Until([selection, n = 0]() mutable { return selection->IsEditingColor() || ++n > 4; });
  }
  if (!selection->IsEditingColor()) return "submit on " + what + " did not take the stick";
  return std::nullopt;
}

void TapTheStick(TourDriver& d, int steps) {
  for (int i = 0; i < std::abs(steps); ++i) {
    AutoTestVirtualActions::SetAxis("Move Horizontal", steps > 0 ? 1.0f : -1.0f);
    d.Frame();
    AutoTestVirtualActions::SetAxis("Move Horizontal", 0.0f);
    d.Frame();
  }
}

TourOutcome GiveTheStickBack(TourDriver& d, const std::string& path, const char* action) {
  engine::SceneObject* sliderObject = d.Find(path);
  const auto* selection = sliderObject ? sliderObject->GetComponent<UINavigationSelectable>() : nullptr;
  if (!selection) return "the slider " + path + " is gone";
  if (action)
    d.PressAction(action);
  else
    d.Press(path);
  if (!d.Until([selection, n = 0]() mutable { return !selection->IsEditingColor() || ++n > 4; }))
    return d.RanOut("the slider's stick given back");
  const std::string key = action ? action : "submit";
  if (selection->IsEditingColor()) return key + " left the stick on " + path;
  // Behind a select button, the focus goes back to the button (half a second of real time after
  // it was pressed at the earliest).
  engine::SceneObject* select = SelectButtonOf(*sliderObject);
  if (!select) return std::nullopt;
  const double giveUp = engine::Time::unscaledTime() + 1.0;
  d.Until([select, giveUp] { return Focused() == select || engine::Time::unscaledTime() > giveUp; });
  if (Focused() != select)
    return key + " on " + path + " left the focus on " + (Focused() ? Focused()->GetName() : std::string("nothing")) +
           ", not its select button";
  return std::nullopt;
}

// From a left level to the next one played: the loading screen's Continue.
TourOutcome NextLevelStarted(TourDriver& d, const std::string& what) {
  if (!d.Until([&d] { return !Playing() && d.Scene() == CustomScene::UI_LOADING_SCREEN && d.Shown("ContinueButton"); }))
    return d.RanOut("the loading screen before " + what);
  d.Press("ContinueButton");
  if (!d.Until(Playing)) return d.RanOut(what);
  if (PlayerCharacter* hero = Hero(); !hero || !hero->isAlive) return what + " holds no living hero";
  return std::nullopt;
}

TourOutcome DeathDialog(TourDriver& d) {
  // A weakened hero (its health held at one) plays on until an enemy fells it.
  if (!PlayUntil(d, [&d] { return d.Shown("DeathScreen/YouDiedText"); }, 1) &&
      !d.Until([&d] { return d.Shown("DeathScreen/YouDiedText") || !Playing(); }))
    return d.RanOut("the hero's death");
  if (!d.Shown("DeathScreen/YouDiedText")) return "the hero's death showed no death text";
  return std::nullopt;
}

TourOutcome FloorAfterTheDeath(TourDriver& d) { return NextLevelStarted(d, "the floor restarted after the death"); }

TourOutcome LevelCompleteDialog(TourDriver& d) {
  const auto dialog = [&d] {
    return d.Scene() == CustomScene::UI_LEVEL_COMPLETE && (d.Shown("BonusMoneyButton") || d.Shown("SingleBonusMoneyButton"));
  };
  // A fall on the way restarts the floor, and the play goes on from its start.
  for (int tries = 0; tries < 3 && !dialog() && d.More(); ++tries) {
    PlayUntil(d, [] { return !Playing(); });
    if (d.Until([&d, &dialog] { return dialog() || (d.Scene() == CustomScene::UI_LOADING_SCREEN && d.Shown("ContinueButton")); }) &&
        !dialog())
      if (TourOutcome failed = NextLevelStarted(d, "the floor restarted on the way to its end")) return failed;
  }
  if (!dialog()) return d.RanOut("the level-complete dialog");
  return std::nullopt;
}

TourOutcome LevelEndDoubleReward(TourDriver& d) {
  const UICompleteLevelDialog* dialog = engine::Runtime::Current().FindFirst<UICompleteLevelDialog>();
  const std::shared_ptr<IPlayerData> record =
      GameData::IsInstanceSet() ? GameData::Instance().GetCurrentPlayerDataShared() : nullptr;
  if (!dialog || !record) return std::string("the level-complete dialog has no hero's record");
  const std::int64_t gold = record->GetMoney(), gems = InAppPurchaseManager::GetCurrentGemCount();
  const std::int64_t paidGold = gold + dialog->bonusMoney, paidGems = gems + dialog->adExtraGems;
  const auto paid = [&record, paidGold, paidGems] {
    return record->GetMoney() == paidGold && InAppPurchaseManager::GetCurrentGemCount() == paidGems;
  };
  if (d.Shown("SingleDoubleBonusMoneyButton")) {
    // An owner of "No Ads" takes the double reward at once.
    d.Press("SingleDoubleBonusMoneyButton");
    if (!paid()) return std::string("the double reward of an owner of No Ads was not paid");
    engine::Log::Info("Tour: the double reward paid without an ad");
    return std::nullopt;
  }
  if (!d.Shown("WatchAdMoneyButton")) {
    // Offline, or with no rewarded ad to offer, the floor's plain reward is the one choice.
    if (!d.Shown("SingleBonusMoneyButton")) return std::string("the level-complete dialog offers no reward");
    engine::Log::Info("Tour: no double reward offered, the plain reward only");
    return std::nullopt;
  }
  if (dialog->adExtraGems <= 0) return std::string("the double reward offers no gems");
  d.Press("WatchAdMoneyButton");
  if (!d.Until([&d] { return d.Shown("AdScreen") || d.Shown("AdConnectionDialog/FailureText"); }))
    return d.RanOut("the double reward's rewarded ad");
  if (!d.Shown("AdScreen")) return "no rewarded ad came for the double reward: " + d.ShownText("AdConnectionDialog/FailureText");
  engine::Log::Info("Tour: the double reward's rewarded ad is on the screen");
  if (paid()) return std::string("the double reward was paid before its ad had run");
  if (!d.Until([&d, &paid] { return !d.Shown("AdScreen") && paid(); })) return d.RanOut("the double reward after its ad");
  if (!d.Shown("AdConnectionDialog/SuccessText")) return std::string("the double reward's success text is not shown");
  return std::nullopt;
}

TourOutcome CityAfterTheLevel(TourDriver& d) {
  // The plain reward, unless the double reward already led on.
  if (d.Scene() == CustomScene::UI_LEVEL_COMPLETE && (d.Shown("SingleBonusMoneyButton") || d.Shown("BonusMoneyButton")) &&
      !d.Press("SingleBonusMoneyButton") && !d.Press("BonusMoneyButton"))
    return "the level-complete dialog shows no reward button";
  if (TourOutcome failed = NextLevelStarted(d, "the level after the level-complete dialog")) return failed;
  if (!LevelManager::IsInstanceSet() || LevelManager::Instance().currentLocation != CustomLocation::CITY)
    return std::string("the first floor's end did not lead to the city");
  return std::nullopt;
}

TourOutcome QuestWindow(TourDriver& d) {
  // The driver's errands in the city take it to a quest giver, whose window opens.
  if (!PlayUntil(d, [&d] { return d.Shown("QuestWindow/ConfirmButton"); })) return d.RanOut("the quest window");
  if (!GameManager::IsGamePaused()) return std::string("the quest window is open but the game plays on");
  return std::nullopt;
}

TourOutcome CityAfterTheQuestWindow(TourDriver& d) {
  return BackToPlay(
      d, [&d] { d.Press("QuestWindow/CloseButton"); }, "QuestWindow", "the quest window");
}

TourOutcome StatResetByAd(TourDriver& d) {
  const std::string page = "CharacterSheet/CharacterTabContent";
  if (TourOutcome failed = OpenPage(d, PlayerControls::ACTION_OPEN_INVENTORY, "CharacterSheet/InventoryTabContent",
                                    "the inventory tab in the city"))
    return failed;
  if (TourOutcome failed = NextTab(d, "CharacterTabContent", "the character tab in the city")) return failed;
  PlayerCharacter* hero = Hero();
  PlayerStats* stats = hero ? hero->Stats() : nullptr;
  if (!stats) return std::string("the city holds no hero with stats");
  // A point spent on strength, so that there is something to reset.
  if (!d.Shown(page + "/ResetStatsButton") && !d.Press(page + "/Strength/AddButton"))
    return "the hero has no stat point to spend (level " + std::to_string(stats->CurrentLevel()) + ")";
  const std::int32_t strength = stats->StrengthStat()->StatBaseValue(), points = stats->pointsToSpent,
                     spent = stats->PointsSpent();
  const std::int64_t gems = InAppPurchaseManager::GetCurrentGemCount();
  if (!d.Press(page + "/ResetStatsButton")) return std::string("the character tab shows no reset with a point spent");
  if (!d.Until([&d, &page] { return d.Shown(page + "/BuyResetDialog/GoldOrAdButton"); })) return d.RanOut("the reset's price");
  d.Press(page + "/BuyResetDialog/GoldOrAdButton");
  if (!d.Until([&d, &page] { return d.Shown(page + "/ResetStatsOfferDialog/WatchAdButton"); }))
    return d.RanOut("the reset's offer of gold or an ad");
  d.Press(page + "/ResetStatsOfferDialog/WatchAdButton");
  const std::string connection = page + "/ResetStatsAdConnectionDialog";
  if (!d.Until([&d, &connection] {
        return d.Shown("AdScreen") || d.Shown(connection + "/FailureText") || d.Shown(connection + "/CancelButton");
      }))
    return d.RanOut("the reset's rewarded ad");
  const auto unchanged = [stats, strength, points] {
    return stats->StrengthStat()->StatBaseValue() == strength && stats->pointsToSpent == points;
  };
  if (!d.Shown("AdScreen")) {
    // Offline the connection waits for the network with its Cancel, which gives up; nothing is reset.
    engine::Log::Info("Tour: offline, no ad for the reset: " + d.ShownText(connection + "/ConnectionText"));
    d.Press(connection + "/CancelButton");
    if (!d.Until([&d, &connection] { return !d.Shown(connection); })) return d.RanOut("the end of the reset's connection");
    return unchanged() ? std::nullopt : TourOutcome("the stats were reset without an ad");
  }
  engine::Log::Info("Tour: the reset's rewarded ad is on the screen");
  if (!unchanged()) return std::string("the stats were reset before the ad had run");
  if (!d.Until([&d, stats, points] { return !d.Shown("AdScreen") && stats->pointsToSpent > points; }))
    return d.RanOut("the points given back after the reset's ad");
  if (stats->PointsSpent() != 0 || stats->pointsToSpent != points + spent || stats->StrengthStat()->StatBaseValue() >= strength)
    return "the reset gave back " + std::to_string(stats->pointsToSpent - points) + " of the " + std::to_string(spent) +
           " points spent";
  if (InAppPurchaseManager::GetCurrentGemCount() != gems) return std::string("the reset paid by an ad cost gems");
  return std::nullopt;
}

TourOutcome CityAfterTheStatReset(TourDriver& d) {
  if (!d.Until([&d] { return !d.Shown("CharacterSheet/CharacterTabContent/ResetStatsAdConnectionDialog"); }))
    return d.RanOut("the character tab after the reset");
  return CloseSheet(d, PlayerControls::ACTION_OPEN_INVENTORY, "the character sheet in the city");
}

TourOutcome QuestJournal(TourDriver& d) {
  // The driver's errands take a quest from a giver (its window's Confirm), and play goes on.
  const auto taken = [&d] {
    return QuestManager::IsInstanceSet() && QuestManager::Instance().HasOpenQuests() && !d.Shown("QuestWindow") &&
           !GameManager::IsGamePaused();
  };
  if (!PlayUntil(d, taken)) return d.RanOut("a quest taken");
  if (TourOutcome failed = OpenPage(d, PlayerControls::ACTION_QUEST_JOURNAL, "CharacterSheet/QuestTabContent",
                                    "the quest journal"))
    return failed;
  const engine::SceneObject* rows = d.Find("CharacterSheet/QuestTabContent/QuestList/Rows");
  const std::vector<engine::Transform*> listedRows = rows ? rows->transform().children() : std::vector<engine::Transform*>{};
  const bool listed = std::any_of(listedRows.begin(), listedRows.end(),
                                  [](const engine::Transform* row) { return row->sceneObject().activeSelf(); });
  if (!listed) return std::string("the quest journal lists no quest");
  return CloseSheet(d, PlayerControls::ACTION_QUEST_JOURNAL, "the quest journal");
}

TourOutcome EnemyPowerChanged(TourDriver& d) {
  PlayerCharacter* hero = Hero();
  if (!hero) return std::string("the city holds no hero");
  const std::int32_t before = hero->enemyPowerLevelIndex;
  const std::string dialog = "PauseMenu/EnemyPowerLevelDialog";
  if (TourOutcome failed = PauseMenu(d)) return failed;
  if (!d.Press("PauseMenu/Menu/EnemyPowerLevelButton")) return std::string("the pause menu shows no EnemyPowerLevelButton");
  if (!d.Until([&d, &dialog] { return d.Shown(dialog + "/Slider"); })) return d.RanOut("the enemy power dialog");
  const std::string healthWas = d.ShownText(dialog + "/MonsterHealth");
  // The stick to the right: one level up.
  if (TourOutcome failed = StepSlider(d, dialog + "/Slider", 1, "the enemy power slider")) return failed;
  if (d.ShownText(dialog + "/MonsterHealth") == healthWas) return std::string("the enemies' health bonus did not follow the slider");
  if (!d.Press(dialog + "/ConfirmButton")) return std::string("the enemy power dialog shows no Confirm");
  if (!d.Until([&d, &dialog] { return !d.Shown(dialog) && d.Shown("PauseMenu/Menu/ResumeButton"); }))
    return d.RanOut("the pause menu after the enemy power's change");
  if (hero->enemyPowerLevelIndex != before + 1)
    return "the enemy power level went from " + std::to_string(before) + " to " + std::to_string(hero->enemyPowerLevelIndex);
  CustomUtils::LogImportantProgramPhase("Tour: the enemy power level went from " + std::to_string(before) + " to " +
                                        std::to_string(hero->enemyPowerLevelIndex));
  return PauseMenuClosed(d);
}

TourOutcome HardcoreFloor(TourDriver& d) {
  if (TourOutcome failed = Intro(d)) return failed;
  if (TourOutcome failed = LoadingScreen(d)) return failed;
  if (TourOutcome failed = Floor(d)) return failed;
  const PlayerCharacter* hero = Hero();
  if (!hero) return std::string("the hardcore floor holds no hero");
  if (!hero->hardcore) return "the hero \"" + GameData::Instance().loadedCharacterName + "\" is not hardcore";
  return std::nullopt;
}

TourOutcome FloorRestartedFromThePauseMenu(TourDriver& d) {
  const std::string name = GameData::Instance().loadedCharacterName;
  if (TourOutcome failed = PauseMenu(d)) return failed;
  if (!d.Press("PauseMenu/Menu/RestartLevelButton")) return "the pause menu shows no restart button";
  if (!d.Until([&d] { return d.Shown("RestartLevelDialog/ConfirmButton"); })) return d.RanOut("the restart question");
  d.Press("RestartLevelDialog/ConfirmButton");
  if (TourOutcome failed = NextLevelStarted(d, "the floor restarted from the pause menu")) return failed;
  if (GameData::Instance().loadedCharacterName != name) return "the restarted floor holds another hero than \"" + name + "\"";
  return std::nullopt;
}

TourOutcome HardcoreEndDialog(TourDriver& d) {
  const std::string name = GameData::Instance().loadedCharacterName;
  const PlayerCharacter* hero = Hero();
  const std::string id = hero ? hero->playerId : std::string();
  const auto dialog = [&d] { return d.Shown("HardcoreEndDialog/CloseButton"); };
  // As on the first floor, a hero held at one health point plays on until an enemy fells it; no
  // restart follows, the end dialog does.
  if (!PlayUntil(d, dialog, 1) && !d.Until([&dialog] { return dialog() || !Playing(); }))
    return d.RanOut("the hardcore hero's death");
  if (!dialog()) return "the hardcore hero's death showed no end dialog";
  if (!d.Shown("HardcoreEndDialog/HardcoreIcon")) return std::string("the end dialog shows no hardcore mark");
  const std::vector<std::string> dead = GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST);
  if (id.empty() || std::find(dead.begin(), dead.end(), id) == dead.end())
    return "\"" + name + "\" is not among the dead hardcore characters";
  return std::nullopt;
}

TourOutcome LoadWindowAfterTheHardcoreDeath(TourDriver& d) {
  const std::string dead = GameData::Instance().loadedCharacterName;
  if (!d.Press("HardcoreEndDialog/CloseButton")) return "the end dialog shows no close button";
  const UILoadGameWindow* window = ListedLoadWindow(d);
  if (!window) return d.RanOut("the load window after the hardcore death");
  std::vector<std::string> names;
  for (const auto& ref : window->ActiveRows())
    if (const UILoadGameRow* row = ref.Get(); row && row->characterName) names.push_back(row->characterName->text);
  if (std::find(names.begin(), names.end(), dead) != names.end())
    return "the load window still lists the dead hardcore hero \"" + dead + "\"";
  if (std::find(names.begin(), names.end(), "Alrik") == names.end())
    return std::string("the load window lost the tour's first hero");
  return std::nullopt;
}

}  // namespace game::tour
