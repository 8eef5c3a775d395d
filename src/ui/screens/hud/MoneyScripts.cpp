/*
 * Feeds the gold and gem labels from the equipment and store change events, and wires the buttons
 * that lead to the gem store. In the HUD counter a gain goes through three stages: the change
 * handler writes the gain label and schedules a delayed call, that call fixes the target, and the
 * per-frame update walks the shown number up to it. Two flags carry this state, one for the whole
 * sequence and one for the count-up alone. The panel counters skip these stages and rewrite their
 * label on each change event. Handlers capture a raw `this`, so each subscriber keeps a reference
 * to its source and removes itself before it goes.
 */
#include "ui/screens/hud/MoneyScripts.h"

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/CustomTextUtils.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "records/IPlayerData.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"
#include "ui/framework/LayoutHelpers.h"

namespace game {

namespace {

constexpr const char* SHOW_TARGET_MONEY = "ShowTargetMoney";

// Fills the caller's reference on first success, so later calls skip the lookup. While no
// character manager exists it returns null and the next call tries again.
PlayerCharacter* FindHero(engine::Ref<PlayerCharacter>& player) {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  return player.Get();
}

// A missing hero and a hero without equipment both count as 0 gold.
std::int64_t HeroGold(const PlayerCharacter* hero) {
  const PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr;
  return gear ? gear->money : 0;
}

void Write(const engine::Ref<engine::ui::Text>& label, const std::string& value) {
  if (engine::ui::Text* text = label.Get()) text->text = value;
}

// A whole number, a leading "+" accepted; false with the reason when the text is not one.
bool ParseGain(std::string_view text, std::int64_t& value, std::string& error) {
  // std::from_chars does not accept a leading plus sign, so it has to be cut off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12a" stops at the letter and fails although `value` already
  // holds 12. Callers may therefore use `value` only after a true result.
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return true;
  error = ec == std::errc::result_out_of_range ? "the number is out of range" : "not a whole number";
  return false;
}

void OpenGemStore() {
  if (!GuiManager::IsInstanceSet()) return;
  if (UISwitchMenu* tabs = GuiManager::Instance().characterTabs.Get()) tabs->ShowInAppTab();
}

}  // namespace

// ---- HUD gold ----

void MoneyScript::Start() {
  // This subscription lasts until OnDestroy; disabling the counter does not end it. `equipment_`
  // remembers which equipment was subscribed to, so that the same one is released later.
  PlayerCharacter* hero = FindHero(player);
  if (PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr) {
    equipment_ = gear;
    gear->OnMoneyChange.Add([this](PlayerEquipment* s, const MoneyChangedEventArgs& a) { OnMoneyChange(s, a); }, this);
  }
  // Shown and target gold start equal, so the first display does not count up.
  currentShownMoney = targetMoney = HeroGold(hero);
  RefreshMoney();
}

void MoneyScript::OnEnable() {
  // A gain still in progress keeps its label and numbers across a disable and enable. Otherwise
  // the counter jumps straight to the hero's present gold.
  if (updateMoneyCalled) return;
  if (engine::ui::Text* gain = receivedMoneyText.Get()) gain->text.clear();
  if (const PlayerCharacter* hero = player.Get()) currentShownMoney = targetMoney = HeroGold(hero);
  RefreshMoney();
}

void MoneyScript::RefreshMoney() {
  if (player) Write(moneyText, CustomTextUtils::GoldText(currentShownMoney));
}

void MoneyScript::OnMoneyChange(PlayerEquipment* /*sender*/, const MoneyChangedEventArgs& args) {
  // Once the level is finished, gold changes no longer reach the counter.
  if (LevelManager::IsInstanceSet() && LevelManager::Instance().levelFinished) return;
  if (args.MoneyChange < 0) {
    // Spending stops a count-up where it stands.
    updateMoney = updateMoneyCalled = false;
    RefreshMoney();
    return;
  }
  if (engine::ui::Text* gain = receivedMoneyText.Get()) {
    // The label itself stores the running sum: if it reads "+30" and 20 more arrive, 30 is parsed
    // back and the new sum is 50. A label that does not parse is logged and replaced by the new
    // gain alone.
    std::int64_t sum = args.MoneyChange;
    if (!gain->text.empty()) {
      std::int64_t shown = 0;
      std::string error;
      if (ParseGain(gain->text, shown, error)) sum += shown;
      else engine::Log::Warning("MoneyScript: the gain label \"" + gain->text + "\" does not parse: " + error);
    }
    gain->text = "+" + CustomTextUtils::GoldText(sum);
  }
  // While a gain is being shown, further gains only change the label. The animation trigger and
  // the delayed call belong to the gain that raised the flag.
  if (updateMoneyCalled) return;
  updateMoneyCalled = true;
  if (engine::Animator* animator = receivedAnimator.Get()) animator->SetTrigger(GAIN_TRIGGER);
  Invoke(SHOW_TARGET_MONEY, SHOW_TARGET_DELAY_SECONDS, [this] { ShowTargetMoney(); });
}

void MoneyScript::ShowTargetMoney() {
  if (engine::ui::Text* gain = receivedMoneyText.Get()) gain->text.clear();
  // The total is read when the delay ends, not when the gain arrived, so one count-up covers all
  // gains made during the wait.
  targetMoney = HeroGold(player.Get());
  updateMoney = true;
}

// Each step is smaller than the difference that selects it, or equal to it at 1, so the count
// cannot pass the target. From a difference of 120 it takes one step of 20, eighteen of 5 down to
// 10, then ten of 1: 29 updates.
std::int64_t MoneyScript::CountUpStep(std::int64_t difference) {
  if (difference > 500) return 50;
  if (difference > 100) return 20;
  if (difference > 10) return 5;
  return 1;
}

void MoneyScript::Update() {
  if (!updateMoney || GameManager::IsGamePaused()) return;
  // Only increases are animated; a shown number above the target drops to it in one update.
  if (currentShownMoney < targetMoney) currentShownMoney += CountUpStep(targetMoney - currentShownMoney);
  else if (currentShownMoney > targetMoney) currentShownMoney = targetMoney;
  RefreshMoney();
  // Lowering both flags together lets the next gain start the sequence again.
  if (currentShownMoney == targetMoney) updateMoney = updateMoneyCalled = false;
}

void MoneyScript::OnDestroy() {
  if (PlayerEquipment* gear = equipment_.Get()) gear->OnMoneyChange.RemoveOwner(this);
}

// ---- Panel gold ----

void MoneyPanelScript::Refresh() {
  // Without a hero the label keeps its last text instead of showing 0.
  if (const PlayerCharacter* hero = FindHero(player)) Write(moneyCountText, CustomTextUtils::GoldText(HeroGold(hero)));
}

void MoneyPanelScript::OnEnable() {
  const PlayerCharacter* hero = FindHero(player);
  // The test for an empty `equipment_` prevents a second subscription. If the hero is not there
  // yet, the next enabling tries again.
  if (PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr; gear && !equipment_) {
    equipment_ = gear;
    gear->OnMoneyChange.Add([this](PlayerEquipment*, const MoneyChangedEventArgs&) { Refresh(); }, this);
  }
  Refresh();
}

// Runs on disable and again on destroy; clearing the reference makes the second call do nothing
// and lets OnEnable subscribe anew.
void MoneyPanelScript::Unsubscribe() {
  if (PlayerEquipment* gear = equipment_.Get()) gear->OnMoneyChange.RemoveOwner(this);
  equipment_ = nullptr;
}

void MoneyPanelScript::PlusButtonClicked() { OpenGemStore(); }

// ---- Gems ----

void GemPanelScript::Refresh() { Write(gemCountText, std::to_string(InAppPurchaseManager::GetCurrentGemCount())); }

void GemPanelScript::OnGemChange(InAppPurchaseManager& /*sender*/, const GemChangedEventArgs& /*args*/) { Refresh(); }

void GemPanelScript::Start() {
  Refresh();
  engine::ui::Button* plus = plusButton.Get();
  if (!plus) return;
  // The button needs ads or in-app purchases to be switched on, and this panel's own flag as well.
  const bool shown = (CustomConstants::ENABLE_ADS || CustomConstants::ENABLE_INAPPS) && plusButtonVisible;
  if (plus->sceneObject().activeSelf() != shown) plus->sceneObject().SetActive(shown);
}

void GemPanelScript::OnEnable() {
  // The store may not exist yet when the panel is enabled; the balance is still written below and
  // the subscription waits for a later enabling.
  if (InAppPurchaseManager::IsInstanceSet() && !store_) {
    InAppPurchaseManager& store = InAppPurchaseManager::Instance();
    store_ = &store;
    store.OnGemChange.Add([this](InAppPurchaseManager& s, const GemChangedEventArgs& a) { OnGemChange(s, a); }, this);
  }
  Refresh();
}

void GemPanelScript::Unsubscribe() {
  if (InAppPurchaseManager* store = store_.Get()) store->OnGemChange.RemoveOwner(this);
  store_ = nullptr;
}

void GemPanelScript::PlusButtonClicked() { OpenGemStore(); }

// ---- Saved gold ----

void UICurrentMoney::OnEnable() {
  // There is no change event here: the number is read at each enabling and stays as it is until
  // the next one.
  if (!playerData && GameData::IsInstanceSet()) playerData = GameData::Instance().GetCurrentPlayerDataShared();
  if (playerData) Write(money, CustomTextUtils::GoldText(playerData->GetMoney()));
}

void AddMoneyPanels(engine::SceneObject& parent) {
  engine::SceneObject& gold = layout::Child(parent, "MoneyPanel");
  MoneyPanelScript& money = gold.AddComponent<MoneyPanelScript>();
  money.moneyCountText = &layout::ChildWith<engine::ui::Text>(gold, "MoneyCount");
  money.plusButton = &layout::ChildWith<engine::ui::Button>(gold, "PlusButton");
  // The click handler holds a checked reference, not the panel itself, so a press after the panel
  // is gone does nothing.
  const engine::Ref<MoneyPanelScript> moneyRef(&money);
  money.plusButton->onClick.Add([moneyRef] {
    if (MoneyPanelScript* m = moneyRef.Get()) m->PlusButtonClicked();
  });
  engine::SceneObject& gemObject = layout::Child(parent, "GemPanel");
  GemPanelScript& gems = gemObject.AddComponent<GemPanelScript>();
  gems.gemCountText = &layout::ChildWith<engine::ui::Text>(gemObject, "GemCount");
  gems.plusButton = &layout::ChildWith<engine::ui::Button>(gemObject, "PlusButton");
  const engine::Ref<GemPanelScript> gemsRef(&gems);
  gems.plusButton->onClick.Add([gemsRef] {
    if (GemPanelScript* g = gemsRef.Get()) g->PlusButtonClicked();
  });
}

UICurrentMoney& AddSavedMoney(engine::SceneObject& parent) {
  engine::SceneObject& o = layout::Child(parent, "CurrentMoney");
  UICurrentMoney& saved = o.AddComponent<UICurrentMoney>();
  saved.money = &o.AddComponent<engine::ui::Text>();
  return saved;
}

}  // namespace game
