/*
 * Draws the four attributes with their add buttons, and handles both spending points and resetting
 * them. The figures stay in PlayerStats; Stats() finds and caches it, and UpdateStats and
 * UpdateButtons redraw from it. Point and level events are hooked up in Start, the load event in
 * OnEnable, and OnDestroy removes them. A gem reset runs from DialogResetShow through
 * DialogBuyReset to MoneyReward, and itemsUnequipped carries the outcome of a reset to the notice
 * about unusable items.
 */
#include "ui/screens/sheet/UIStatsPanel.h"

#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/PlayerSkills.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/GameManager.h"
#include "stats/CriticalChance.h"
#include "stats/Energy.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "types/GemPurpose.h"
#include "types/SaveReason.h"
#include "ui/framework/TextWidgets.h"
#include "ui/framework/TutorialHintPulse.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

namespace {

void SetActive(engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Shows the notice for three seconds. The object is fetched again after the wait, and SetActive
// skips it if it is null by then.
engine::Routine UnusableItemsNotice(engine::Ref<engine::SceneObject> notice) {
  SetActive(notice.Get(), true);
  inventory::PlaySound("INVENTORY_NEXT");
  // The sheet pauses the game, so the notice counts real time.
  co_await engine::WaitForSecondsRealtime(3.0f);
  SetActive(notice.Get(), false);
  inventory::PlaySound("INVENTORY_NEXT");
}

}  // namespace

// Also fills in player as a side effect, so methods that read player call this first. Returns null
// while there is no hero, and the next call tries again.
PlayerStats* UIStatsPanel::Stats() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  if (!stats)
    if (PlayerCharacter* hero = player.Get()) stats = hero->Stats();
  return stats.Get();
}

void UIStatsPanel::Start() {
  PlayerStats* s = Stats();
  if (const PlayerCharacter* hero = player.Get()) SetActive(hardcoreIcon.Get(), hero->hardcore);
  // Remembering the subscribed object avoids a second subscription and tells OnDestroy which
  // object to detach from.
  if (s && subscribed.Get() != s) {
    subscribed = s;
    s->OnStatPointSpent.Add([this](PlayerStats*) { OnStatPointSpent(); }, this);
    if (s->level)
      s->level->OnEntityLevelUp.Add(
          [this](PlayerLevel*, const RPGLevelChangeEventArgs&) {
            UpdateStats();
            UpdateButtons();
          },
          this);
  }
}

void UIStatsPanel::OnEnable() {
  // The panel can be enabled many times, so the flag keeps the load handler from being added again
  // on each opening.
  if (!loadGameSubscribed && GameManager::IsInstanceSet()) {
    loadGameSubscribed = true;
    GameManager::Instance().onLoadGame.Add([this](GameManager&) { UpdateStats(); }, this);
  }
  UpdateStats();
  RefreshTabMarker();
  // Forgets the result of an earlier reset; otherwise ReloadParentAfterReward could repeat a
  // notice that no longer applies.
  itemsUnequipped = false;
  UpdateButtons();
  inventory::PlaySound("INVENTORY_NEXT");
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ChangeStateTouchIcon(TouchIconId::STATS, false);
  for (TooltipScript* tip : {tooltipStrength.Get(), tooltipDexterity.Get(), tooltipIntelligence.Get(), tooltipVitality.Get()})
    if (tip) tip->HideTooltip();
}

// The handlers capture this, so they must be gone before the panel is. The GameManager is checked
// again because it may no longer be set at this point.
void UIStatsPanel::OnDestroy() {
  if (PlayerStats* s = subscribed.Get()) {
    s->OnStatPointSpent.RemoveOwner(this);
    if (s->level) s->level->OnEntityLevelUp.RemoveOwner(this);
  }
  if (loadGameSubscribed && GameManager::IsInstanceSet()) GameManager::Instance().onLoadGame.RemoveOwner(this);
}

void UIStatsPanel::RefreshTabMarker() {
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    if (UISwitchMenu* tabs = gui->characterTabs.Get()) tabs->UpdateStatsImportant();
}

void UIStatsPanel::OnStatPointSpent() {
  UpdateStats();
  UpdateButtons();
  const PlayerStats* s = Stats();
  const PlayerCharacter* hero = player.Get();
  // A hero without a skill tree counts as having 0 skill points left.
  const PlayerSkills* tree = hero ? hero->skills.Get() : nullptr;
  if (s) inventory::LeadOnFromLastPoint(s->pointsToSpent, tree ? tree->pointsToSpent : 0, TouchIconId::SKILLS);
}

// Shows the base value plus elixir bonus, followed by the full value in green brackets only if it
// differs. With base 12, elixir 2 and a full value of 17 the text is 14 (17); with a full value of
// 14 it is just 14.
std::string UIStatsPanel::AttributeText(const RPGAttribute& attribute, std::int32_t elixirBonus) {
  const std::int32_t shown = attribute.StatBaseValue() + elixirBonus;
  const std::int32_t full = attribute.Value();
  std::string text = std::to_string(shown);
  if (full != shown) text += " (<color=#008000ff>" + std::to_string(full) + "</color>)";
  return text;
}

void UIStatsPanel::UpdateStats() {
  PlayerStats* s = Stats();
  if (!s) return;
  if (engine::ui::Text* t = pointsToSpent.Get()) t->text = std::to_string(s->pointsToSpent);
  if (s->StrengthStat()) {
    struct Row {
      RPGAttribute* attribute;
      std::int32_t elixir;
      engine::ui::Text* text;
    };
    const std::vector<Row> rows = {
        {s->StrengthStat(), s->PermanentStrengthElixirBonus(), strengthValue.Get()},
        {s->DexterityStat(), s->PermanentDexterityElixirBonus(), dexterityValue.Get()},
        {s->VitalityStat(), s->PermanentVitalityElixirBonus(), vitalityValue.Get()},
        {s->IntelligenceStat(), s->PermanentIntelligenceElixirBonus(), intelligenceValue.Get()},
    };
    for (const Row& row : rows)
      if (row.attribute && row.text) row.text->text = AttributeText(*row.attribute, row.elixir);
  }
  const bool canAdd = s->pointsToSpent > 0;
  for (engine::ui::Button* add :
       {strengthAddButton.Get(), dexterityAddButton.Get(), vitalityAddButton.Get(), intelligenceAddButton.Get()})
    if (add) {
      add->sceneObject().SetActive(canAdd);
      add->interactable = canAdd;
    }
  // At level 29 of 30 the object is shown; at 30 it is hidden.
  if (s->level) SetActive(nextLevelObject.Get(), s->level->Level() < s->level->LevelMax());
  RefreshTabMarker();
}

void UIStatsPanel::UpdateButtons() {
  PlayerStats* s = Stats();
  // Without stats the button is hidden too, as there is nothing to reset.
  if (engine::ui::Button* reset = resetStatsButton.Get()) reset->sceneObject().SetActive(s && s->PointsSpent() > 0);
  if (engine::SceneObject* booster = boosterImage.Get())
    booster->SetActive(InAppPurchaseManager::IsInstanceSet() && CustomUtils::IsBoosterActive());
}

// A reset can only be opened while the hero is idle; otherwise the player gets a message and no
// dialog. Going through Stats() first guarantees that both player and stats are set when the price
// is read.
void UIStatsPanel::DialogResetShow() {
  PlayerCharacter* hero = Stats() ? player.Get() : nullptr;
  if (!hero) return;
  if (!hero->IsIdle()) {
    if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ShowActionRequiresIdleState();
    return;
  }
  if (UIBuyDescriptionDialog* dialog = buyResetDialog.Get())
    dialog->Show(RPGConst::GetResetStatGemCost(stats->CurrentLevel()), true);
}

void UIStatsPanel::DialogBuyReset() {
  PlayerStats* s = Stats();
  if (!s) return;
  // The price is worked out again from the current level, not taken from the dialog.
  const std::int32_t price = RPGConst::GetResetStatGemCost(s->CurrentLevel());
  const inventory::GemPayment paid =
      inventory::PayGems(price, GemPurpose::RESET_STATS, buyResetDialog.Get(), notEnoughGemsDialog.Get());
  // Leaving here keeps the points untouched when the payment fails. The save comes after the reset
  // so that it records the new state.
  if (paid == inventory::GemPayment::Refused) return;
  if (paid == inventory::GemPayment::Free) inventory::PlaySound("MONEY_ACTION");
  MoneyReward();
  if (GameManager::IsInstanceSet())
    GameManager::Instance().SavePlayerToSaveGame(paid == inventory::GemPayment::Free ? SaveReason::STAT_RESET_BOUGHT_CHEATS
                                                                                    : SaveReason::STAT_RESET_BOUGHT);
  if (UIBuyDescriptionDialog* dialog = buyResetDialog.Get()) dialog->Hide();
}

bool UIStatsPanel::AnyDialogShown() const {
  const auto shown = [](const engine::SceneObject* o) { return o && o->activeSelf(); };
  return (buyResetDialog && shown(&buyResetDialog->sceneObject())) ||
         (notEnoughGemsDialog && shown(&notEnoughGemsDialog->sceneObject())) || shown(unusableItemsDialog.Get());
}

void UIStatsPanel::UpdateTutorialHints() {
  PlayerStats* s = Stats();
  const PlayerCharacter* hero = player.Get();
  const PlayerSkills* tree = hero ? hero->skills.Get() : nullptr;
  // Skill points come first: while the tree still has any to spend, no attribute button pulses. An
  // open dialog also stops the pulse.
  const bool wanted = LevelManager::IsInstanceSet() && LevelManager::IsStartLevel() && hero &&
                      !(tree && tree->pointsToSpent > 0) && s && s->pointsToSpent > 0 && !AnyDialogShown();
  const std::pair<CharacterClass, engine::ui::Button*> mains[] = {{CharacterClass::WARDEN, strengthAddButton.Get()},
                                                                 {CharacterClass::RANGER, dexterityAddButton.Get()},
                                                                 {CharacterClass::MAGE, intelligenceAddButton.Get()}};
  // Every listed button is set on each call, so a pulse also ends when its condition does. The
  // hero is only dereferenced if wanted is true, which implies a hero.
  for (const auto& [cls, button] : mains)
    if (button)
      TutorialHintPulse::SetVisible(button->sceneObject().GetComponent<engine::ui::Image>(),
                                    wanted && hero->IsCharacterClass(cls));
}

void UIStatsPanel::Update() {
  UpdateTutorialHints();
  // Written every frame, so tab switching is freed again once the last dialog closes.
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->forbidTabSwitch = AnyDialogShown();
}

void UIStatsPanel::Increase(RPGStatType type) {
  PlayerStats* s = Stats();
  if (!s) return;
  const std::int32_t before = s->pointsToSpent;
  s->AddStatPoint(type);
  // One energy point is added only if a point was really spent: going from 3 to 2 adds it, while
  // staying at 0 does not.
  if (type == RPGStatType::Intelligence && s->pointsToSpent < before)
    if (Energy* energy = s->EnergyStat()) energy->SetStatCurrentValue(energy->StatCurrentValue() + 1);
  s->UpdateLinkers();
  inventory::PlaySound("PLUS_BUTTON");
  UpdateStats();
}

void UIStatsPanel::ReloadParentAfterReward() {
  UpdateStats();
  if (itemsUnequipped) ShowUnusableItemsDialog();
  UpdateButtons();
}

std::int32_t UIStatsPanel::ReloadPriceCalculation() {
  return inventory::HeroLevelItemPriceShare(0.6f);
}

void UIStatsPanel::MoneyReward() {
  PlayerStats* s = Stats();
  itemsUnequipped = s && s->ResetStats();
  if (itemsUnequipped) ShowUnusableItemsDialog();
}

// Unlike MoneyReward, this only records the result and leaves the notice to
// ReloadParentAfterReward.
void UIStatsPanel::WatchAdReward() {
  PlayerStats* s = Stats();
  itemsUnequipped = s && s->ResetStats();
}

void UIStatsPanel::ShowUnusableItemsDialog() { StartRoutine(UnusableItemsNotice(unusableItemsDialog)); }

// Lists the chance tiers in order and stops at the first one below its limit or before a blank
// one. If the first tier reads 50 and is at its limit, and the second reads 10 and is not, the
// result is 50, 10 with only the 50 in the limit colour.
std::string CriticalChanceTiersText(const CriticalChance& chance, engine::Color normal, engine::Color modified,
                                    engine::Color limitReached) {
  const engine::Color plain = chance.HasModifiers() ? modified : normal;
  // An empty string counts as blank too, since the search then finds nothing.
  auto blank = [](const std::string& s) { return s.find_first_not_of(" \t\n") == std::string::npos; };
  if (!chance.FirstLimitReached()) return CustomTextUtils::Color(chance.FirstChanceValue(), plain);
  std::string text = CustomTextUtils::Color(chance.FirstChanceValue(), limitReached);
  const std::string second = chance.SecondChanceValue();
  if (blank(second)) return text;
  if (!chance.SecondLimitReached()) return text + ", " + CustomTextUtils::Color(second, plain);
  text += ", " + CustomTextUtils::Color(second, limitReached);
  const std::string third = chance.ThirdChanceValue();
  if (!blank(third))
    text += ", " + CustomTextUtils::Color(third, chance.ThirdLimitReached() ? limitReached : plain);
  return text;
}

}  // namespace game
