#include "ui/screens/dialogs/UIEnemyPowerLevelDialog.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Runtime.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/TomeLocalization.h"
#include "session/GameData.h"
#include "stats/CharacterStats.h"
#include "stats/RPGConst.h"

namespace game {

// ---- The change event ----

template <class Change>
void EnemyPowerLevelChangeEvent::Swap(Change change) {
  std::shared_ptr<const List> current = handlers_.load();
  for (;;) {
    auto next = std::make_shared<List>(*current);
    change(*next);
    if (handlers_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
  }
}

long long EnemyPowerLevelChangeEvent::Add(Handler handler, const void* owner) {
  const long long token = nextToken_.fetch_add(1);
  Swap([&](List& list) { list.push_back({token, owner, handler}); });
  return token;
}

bool EnemyPowerLevelChangeEvent::Remove(long long token) {
  bool removed = false;
  Swap([&](List& list) { removed = std::erase_if(list, [token](const Entry& e) { return e.token == token; }) > 0; });
  return removed;
}

bool EnemyPowerLevelChangeEvent::RemoveOwner(const void* owner) {
  bool removed = false;
  Swap([&](List& list) {
    removed = owner && std::erase_if(list, [owner](const Entry& e) { return e.owner == owner; }) > 0;
  });
  return removed;
}

void EnemyPowerLevelChangeEvent::Raise(UIEnemyPowerLevelDialog* sender) const {
  const std::shared_ptr<const List> snapshot = handlers_.load();
  for (const Entry& entry : *snapshot) entry.handler(sender);
}

std::size_t EnemyPowerLevelChangeEvent::Count() const { return handlers_.load()->size(); }

EnemyPowerLevelChangeEvent& UIEnemyPowerLevelDialog::OnEnemyPowerLevelChange() {
  return engine::Runtime::Current().Service<EnemyPowerLevelChangeEvent>();
}

void UIEnemyPowerLevelDialog::SubscribeEnemyStats(CharacterStats& stats) {
  EnemyPowerLevelChangeEvent& event = OnEnemyPowerLevelChange();
  event.RemoveOwner(&stats);
  const engine::Ref<CharacterStats> target(&stats);
  const void* owner = &stats;
  event.Add(
      [target, owner](UIEnemyPowerLevelDialog*) {
        // Stats that are gone leave the list at the next change.
        if (CharacterStats* s = target.Get()) s->OnEnemyPowerLevelChange(CharacterManager::InstanceIfSet());
        else OnEnemyPowerLevelChange().RemoveOwner(owner);
      },
      owner);
}

// ---- The dialog ----

namespace {

// Whole numbers, halves to even, as the slider rounds.
std::int32_t RoundIndex(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

void PlayMenuSound() {
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play("INVENTORY_NEXT");
}

// Positive is harder for the player (red) or better for him (green); 0 is grey.
std::string PercentText(std::int32_t value, bool positiveIsGood) {
  if (value == 0) return CustomTextUtils::Grey("+0%");
  const std::string text = (value > 0 ? "+" : "") + std::to_string(value) + "%";
  const bool good = (value > 0) == positiveIsGood;
  return good ? CustomTextUtils::Green(text) : CustomTextUtils::Red(text);
}

}  // namespace

void UIEnemyPowerLevelDialog::FindPlayer() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
}

std::int32_t UIEnemyPowerLevelDialog::ClampForHardcore(std::int32_t index) const {
  const PlayerCharacter* hero = player.Get();
  if (!lockEasyLevelsInHardcore || !hero || !hero->hardcore) return index;
  const int last = std::max(0, static_cast<int>(powerLevelLables.size()) - 1);
  const int lowest = std::clamp(lowestAllowedIndexHardcore, 0, last);
  return std::max(index, lowest);
}

void UIEnemyPowerLevelDialog::OnEnable() {
  FindPlayer();
  if (!_cachedColors) {
    _origLabelTexts.clear();
    for (const auto& label : powerLevelLables) _origLabelTexts.push_back(label ? label->text : std::string());
    _cachedColors = true;
  }
  powerLevelLabelFontSizes.assign(powerLevelLables.size(), defaultFontSize);
  PlayerCharacter* hero = player.Get();
  const bool hideEasy = lockEasyLevelsInHardcore && hero && hero->hardcore;
  const int lowest = ClampForHardcore(0);
  for (std::size_t i = 0; i < powerLevelLables.size(); ++i)
    if (engine::ui::Text* label = powerLevelLables[i].Get())
      label->text = hideEasy && static_cast<int>(i) < lowest ? std::string() : _origLabelTexts[i];
  engine::ui::Slider* s = slider.Get();
  if (hero) {
    hero->enemyPowerLevelIndex = ClampForHardcore(hero->enemyPowerLevelIndex);
    if (s) {
      s->wholeNumbers = true;
      s->minValue = 0.0f;
      s->SetValueWithoutNotify(static_cast<float>(hero->enemyPowerLevelIndex));
    }
  }
  if (s) {
    s->onValueChanged.Remove(sliderToken_);
    const engine::Ref<UIEnemyPowerLevelDialog> self(this);
    sliderToken_ = s->onValueChanged.Add([self](float raw) {
      if (UIEnemyPowerLevelDialog* d = self.Get()) d->OnSliderChanged(raw);
    });
  }
  ApplyRestriction();
  ShowValues(s ? RoundIndex(s->value()) : (hero ? hero->enemyPowerLevelIndex : RPGConst::POWER_LEVEL_DEFAULT_INDEX));
}

void UIEnemyPowerLevelDialog::OnDisable() {
  if (engine::ui::Slider* s = slider.Get()) s->onValueChanged.Remove(sliderToken_);
  sliderToken_ = 0;
}

void UIEnemyPowerLevelDialog::OnSliderChanged(float raw) {
  if (_suppressSliderCb) return;
  const std::int32_t rounded = RoundIndex(raw);
  const std::int32_t index = ClampForHardcore(rounded);
  if (index != rounded)
    if (engine::ui::Slider* s = slider.Get()) {
      _suppressSliderCb = true;
      s->SetValueWithoutNotify(static_cast<float>(index));
      _suppressSliderCb = false;
    }
  ShowValues(index);
}

std::string UIEnemyPowerLevelDialog::Restriction(bool& blocked) const {
  const LevelManager* levels = LevelManager::InstanceIfSet();
  blocked = true;
  if (levels && levels->currentLocation != CustomLocation::CITY) return "power_level__restriction__city_only";
  if (GameData::IsInstanceSet() && GameData::Instance().isBossDefeated) return "power_level__restriction__boss_pending";
  blocked = false;
  if (levels && levels->lastDungeonLocation == CustomLocation::DUNGEON_BOSS) return "power_level__warning__dungeon_reset";
  return {};
}

void UIEnemyPowerLevelDialog::ApplyRestriction() {
  bool blocked = false;
  const std::string message = Restriction(blocked);
  sliderInteractable = !blocked;
  if (engine::ui::Text* label = restrictionLabel.Get()) {
    label->sceneObject().SetActive(!message.empty());
    label->text = message.empty() ? std::string() : TomeLocalization::GetTranslationText(message);
  }
}

void UIEnemyPowerLevelDialog::ShowValues(std::int32_t index) {
  for (std::size_t i = 0; i < powerLevelLabelFontSizes.size(); ++i)
    powerLevelLabelFontSizes[i] = static_cast<std::int32_t>(i) == index ? selectedFontSize : defaultFontSize;
  const auto put = [](const engine::Ref<engine::ui::Text>& label, std::int32_t value, bool positiveIsGood) {
    if (engine::ui::Text* text = label.Get()) text->text = PercentText(value, positiveIsGood);
  };
  put(monsterDamagePercentageText, RPGConst::GetPowerLevelEnemyDamageBonusPercentage(index), false);
  put(monsteHealthPercentageText, RPGConst::GetPowerLevelEnemyHealthBonusPercentage(index), false);
  put(monsterExperiencePercentageText, RPGConst::GetPowerLevelEnemyExperienceBonusPercentage(index), true);
  put(leaderboardPointsPercentageText, RPGConst::GetPowerLevelLeaderboardPointsBonusPercentage(index), true);
  put(magicFindPercentageText, RPGConst::GetPowerLevelMagicFindBonusPercentage(index), true);
}

void UIEnemyPowerLevelDialog::Cancel() {
  PlayMenuSound();
  sceneObject().SetActive(false);
}

void UIEnemyPowerLevelDialog::Confirm() {
  FindPlayer();
  bool blocked = false;
  Restriction(blocked);
  if (blocked) return Cancel();
  PlayerCharacter* hero = player.Get();
  const engine::ui::Slider* s = slider.Get();
  const std::int32_t next = ClampForHardcore(s ? RoundIndex(s->value()) : RPGConst::POWER_LEVEL_DEFAULT_INDEX);
  const std::int32_t old = hero ? hero->enemyPowerLevelIndex : next;
  const bool changed = hero && next != old;
  if (changed) {
    hero->enemyPowerLevelIndex = next;
    if (LevelManager* levels = LevelManager::InstanceIfSet(); levels && levels->lastDungeonLocation == CustomLocation::DUNGEON_BOSS) {
      levels->lastDungeonLocation = CustomLocation::DUNGEON;
      hero->enemyPowerLevelIndexesOnKill.clear();
    }
    hero->saveRequiredPlayerModified = true;
  }
  PlayMenuSound();
  sceneObject().SetActive(false);
  if (!changed) return;
  if (hero->inCombat) {
    if (CharacterManager* characters = CharacterManager::InstanceIfSet()) characters->enemyPowerLevelReloadRequired = true;
    return;
  }
  OnEnemyPowerLevelChange().Raise(this);
}

}  // namespace game
