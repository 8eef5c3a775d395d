/*
 * Fills the stats sheet from the hero's PlayerStats, spends points on attributes and reacts to a
 * stat reset. Stats() finds the hero lazily and the other methods go through it, so the sheet may
 * open before a hero exists. Enabling the sheet redraws it, and a spent point redraws it through
 * the event subscribed to in Start. A reset records in itemsUnequipped whether the notice about
 * unusable items is due.
 */
#include "ui/screens/UIStatsPanel.h"

#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Routine.h"
#include "foundation/CustomTextUtils.h"
#include "stats/CriticalChance.h"
#include "stats/Energy.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"
#include "ui/screens/InventoryRules.h"

namespace game {

namespace {

void SetActive(engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

// The reference is taken by value so that the suspended routine holds its own copy; it is read
// again after the wait, and a notice object gone by then is skipped.
engine::Routine UnusableItemsNotice(engine::Ref<engine::SceneObject> notice) {
  SetActive(notice.Get(), true);
  inventory::PlaySound("INVENTORY_NEXT");
  // The sheet pauses the game, so the notice counts real time.
  co_await engine::WaitForSecondsRealtime(3.0f);
  SetActive(notice.Get(), false);
  inventory::PlaySound("INVENTORY_NEXT");
}

}  // namespace

// Both references are cached and looked up again once empty. Returns null while there is no
// manager, hero or stats.
PlayerStats* UIStatsPanel::Stats() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  if (!stats)
    if (PlayerCharacter* hero = player.Get()) stats = hero->Stats();
  return stats.Get();
}

void UIStatsPanel::Start() {
  PlayerStats* s = Stats();
  if (const PlayerCharacter* hero = player.Get()) SetActive(hardcoreIcon.Get(), hero->hardcore);
  // The check prevents a second subscription to the same stats. Passing `this` as the owner lets
  // OnDestroy remove the handler, which would otherwise call a destroyed panel.
  if (s && subscribed.Get() != s) {
    subscribed = s;
    s->OnStatPointSpent.Add(
        [this](PlayerStats*) {
          UpdateStats();
          UpdateButtons();
        },
        this);
  }
}

void UIStatsPanel::OnEnable() {
  UpdateStats();
  // Drops the result of an earlier reset, so that a later reward reload does not show the notice
  // for it.
  itemsUnequipped = false;
  UpdateButtons();
  inventory::PlaySound("INVENTORY_NEXT");
}

void UIStatsPanel::OnDestroy() {
  if (PlayerStats* s = subscribed.Get()) s->OnStatPointSpent.RemoveOwner(this);
}

// The permanent elixir bonus counts as part of the plain number; the full value follows in green
// only if it differs. Base 10 with elixir 2 and full value 15 gives "12 (15)"; with full value 12
// it gives just "12".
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
  if (s->level) SetActive(nextLevelObject.Get(), s->level->Level() < s->level->LevelMax());
}

void UIStatsPanel::UpdateButtons() {
  PlayerStats* s = Stats();
  if (engine::ui::Button* reset = resetStatsButton.Get()) reset->sceneObject().SetActive(s && s->PointsSpent() > 0);
}

void UIStatsPanel::Increase(RPGStatType type) {
  PlayerStats* s = Stats();
  if (!s) return;
  // Comparing the points before and after shows whether one was really spent: going from 3 to 2 on
  // Intelligence also raises current energy by 1, while an unchanged count gives no energy.
  const std::int32_t before = s->pointsToSpent;
  s->AddStatPoint(type);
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

// Unlike MoneyReward this only records the result; the notice waits for ReloadParentAfterReward,
// which reads the flag.
void UIStatsPanel::WatchAdReward() {
  PlayerStats* s = Stats();
  itemsUnequipped = s && s->ResetStats();
}

void UIStatsPanel::ShowUnusableItemsDialog() { StartRoutine(UnusableItemsNotice(unusableItemsDialog)); }

// A further tier is added only once the one before it has reached its limit. With "100%" at its
// limit and "20%" below it the text is "100%, 20%", the first in the limit colour and the second
// in the normal or modified one. A blank second or third value ends the list without a trailing
// comma.
std::string CriticalChanceTiersText(const CriticalChance& chance, engine::Color normal, engine::Color modified,
                                    engine::Color limitReached) {
  const engine::Color plain = chance.HasModifiers() ? modified : normal;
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
