/*
 * Lets the player pick how strong the enemies are and tells the subscribed enemies when the choice
 * changes. Opening the dialog copies the hero's index to the slider, moving the slider only
 * refreshes the previewed percentages, and Confirm writes the index to the hero. The change then
 * goes out through an event held once per runtime, or is left as a flag for CharacterManager while
 * the hero is fighting. The event keeps its handlers in a mutex-guarded table, keyed by token and
 * indexed by owner, which subscriptions reach through a weak pointer. For hardcore heroes the
 * index is raised to the lowest allowed level before it is stored or previewed from a slider move.
 */
#include "ui/screens/dialogs/UIEnemyPowerLevelDialog.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "session/GameData.h"
#include "stats/CharacterStats.h"
#include "stats/RPGConst.h"
#include "ui/framework/LayoutHelpers.h"

namespace game {

// ---- The change event ----

bool EnemyPowerLevelChangeEvent::Table::Erase(long long token) {
  // The caller must already hold the table's mutex. Both maps are updated together, so that no
  // owner keeps pointing at a token that is gone.
  const auto found = entries.find(token);
  if (found == entries.end()) return false;
  if (found->second.owner) tokenOfOwner.erase(found->second.owner);
  entries.erase(found);
  return true;
}

// An owner has at most one handler: adding a second replaces the first. Handlers added with a null
// owner are not limited and can be removed only by token.
long long EnemyPowerLevelChangeEvent::Add(Handler handler, const void* owner) {
  Table& table = *table_;
  const std::lock_guard lock(table.mutex);
  const long long token = table.nextToken++;
  if (owner) {
    // The earlier entry has to go before the new token is stored. Erase also removes the owner's
    // index entry, so in the other order it would delete the fresh one.
    if (const auto earlier = table.tokenOfOwner.find(owner); earlier != table.tokenOfOwner.end())
      table.Erase(earlier->second);
    table.tokenOfOwner[owner] = token;
  }
  table.entries.emplace(token, Entry{owner, std::move(handler)});
  return token;
}

EnemyPowerLevelChangeEvent::Subscription EnemyPowerLevelChangeEvent::Subscribe(Handler handler, const void* owner) {
  // The returned handle carries no object, only the deleter that takes the handler out of the
  // table.
  const long long token = Add(std::move(handler), owner);
  // The deleter holds the table weakly: a subscription may outlive its runtime's event.
  return Subscription(static_cast<void*>(nullptr), [table = std::weak_ptr<Table>(table_), token](void*) {
    if (const std::shared_ptr<Table> t = table.lock()) {
      const std::lock_guard lock(t->mutex);
      // Tokens count up and are not reused, so a handle whose handler was already replaced finds
      // nothing here and leaves the owner's newer handler alone.
      t->Erase(token);
    }
  });
}

bool EnemyPowerLevelChangeEvent::Remove(long long token) {
  const std::lock_guard lock(table_->mutex);
  return table_->Erase(token);
}

bool EnemyPowerLevelChangeEvent::RemoveOwner(const void* owner) {
  // Handlers without an owner are not indexed, so null cannot stand for them.
  if (!owner) return false;
  const std::lock_guard lock(table_->mutex);
  const auto found = table_->tokenOfOwner.find(owner);
  return found != table_->tokenOfOwner.end() && table_->Erase(found->second);
}

void EnemyPowerLevelChangeEvent::Raise(UIEnemyPowerLevelDialog* sender) const {
  // The handlers are copied under the lock and called after it is released, so a handler may
  // subscribe or unsubscribe without blocking on the same mutex. The round works on that copy: a
  // handler removed meanwhile is still called once, and one added meanwhile waits for the next
  // change.
  std::vector<Handler> handlers;
  {
    const std::lock_guard lock(table_->mutex);
    handlers.reserve(table_->entries.size());
    for (const auto& [token, entry] : table_->entries) handlers.push_back(entry.handler);
  }
  for (const Handler& handler : handlers) handler(sender);
}

std::size_t EnemyPowerLevelChangeEvent::Count() const {
  const std::lock_guard lock(table_->mutex);
  return table_->entries.size();
}

EnemyPowerLevelChangeEvent& UIEnemyPowerLevelDialog::OnEnemyPowerLevelChange() {
  return engine::Runtime::Current().Service<EnemyPowerLevelChangeEvent>();
}

EnemyPowerLevelChangeEvent::Subscription UIEnemyPowerLevelDialog::SubscribeEnemyStats(CharacterStats& stats) {
  // The handler holds a Ref and tests it, because it can still be called from Raise's copy after
  // the stats are gone. The address of the stats serves as the owner, so subscribing the same
  // stats again replaces the handler instead of doubling it.
  const engine::Ref<CharacterStats> target(&stats);
  return OnEnemyPowerLevelChange().Subscribe(
      [target](UIEnemyPowerLevelDialog*) {
        if (CharacterStats* s = target.Get()) s->OnEnemyPowerLevelChange(CharacterManager::InstanceIfSet());
      },
      &stats);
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
  // The sign is compared with what helps the player: +25 enemy damage (positiveIsGood false) comes
  // out red, -10 enemy damage green, and +25 experience green.
  const bool good = (value > 0) == positiveIsGood;
  return good ? CustomTextUtils::Green(text) : CustomTextUtils::Red(text);
}

}  // namespace

void UIEnemyPowerLevelDialog::FindPlayer() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
}

// Raises an index below the hardcore limit and leaves anything else unchanged: with a lowest index
// of 2, 0 becomes 2 and 3 stays 3. Without a hero, or with the lock off, there is no limit.
std::int32_t UIEnemyPowerLevelDialog::ClampForHardcore(std::int32_t index) const {
  const PlayerCharacter* hero = player.Get();
  if (!lockEasyLevelsInHardcore || !hero || !hero->hardcore) return index;
  // Without labels this gives 0 rather than -1, which keeps the range for the clamp on the next
  // line valid.
  const int last = std::max(0, static_cast<int>(powerLevelLables.size()) - 1);
  const int lowest = std::clamp(lowestAllowedIndexHardcore, 0, last);
  return std::max(index, lowest);
}

void UIEnemyPowerLevelDialog::OnEnable() {
  FindPlayer();
  // The texts are stored only once, before the loop below can blank any of them. Storing them
  // again on a later opening would keep the blanks and lose the locked levels' names.
  if (!_cachedColors) {
    _origLabelTexts.clear();
    for (const auto& label : powerLevelLables) _origLabelTexts.push_back(label ? label->text : std::string());
    _cachedColors = true;
  }
  powerLevelLabelFontSizes.assign(powerLevelLables.size(), defaultFontSize);
  PlayerCharacter* hero = player.Get();
  const bool hideEasy = lockEasyLevelsInHardcore && hero && hero->hardcore;
  // Clamping 0 yields the lowest allowed index itself, or 0 when nothing is locked.
  const int lowest = ClampForHardcore(0);
  for (std::size_t i = 0; i < powerLevelLables.size(); ++i)
    if (engine::ui::Text* label = powerLevelLables[i].Get())
      label->text = hideEasy && static_cast<int>(i) < lowest ? std::string() : _origLabelTexts[i];
  engine::ui::Slider* s = slider.Get();
  if (hero) {
    // Written back at once, so a hero whose index lies below the limit is corrected even if the
    // player then cancels.
    hero->enemyPowerLevelIndex = ClampForHardcore(hero->enemyPowerLevelIndex);
    if (s) {
      s->wholeNumbers = true;
      s->minValue = 0.0f;
      // This only brings the slider in line with the hero. It is not a choice by the player, so
      // the change callback stays out of it.
      s->SetValueWithoutNotify(static_cast<float>(hero->enemyPowerLevelIndex));
    }
  }
  if (s) {
    // The previous callback is removed first, so opening the dialog again does not leave two of
    // them on the slider.
    s->onValueChanged.Remove(sliderToken_);
    const engine::Ref<UIEnemyPowerLevelDialog> self(this);
    sliderToken_ = s->onValueChanged.Add([self](float raw) {
      if (UIEnemyPowerLevelDialog* d = self.Get()) d->OnSliderChanged(raw);
    });
  }
  ApplyRestriction();
  // Prefers the slider's value, since Confirm reads the same one. Without a slider the hero's
  // index is previewed, and without a hero the default.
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
  // A drag into the locked range moves the handle back to the lowest allowed level. The value is
  // set without notification, and the flag keeps this handler from running inside itself.
  if (index != rounded)
    if (engine::ui::Slider* s = slider.Get()) {
      _suppressSliderCb = true;
      s->SetValueWithoutNotify(static_cast<float>(index));
      _suppressSliderCb = false;
    }
  // Only the preview follows the slider; the hero's index is untouched until Confirm.
  ShowValues(index);
}

std::string UIEnemyPowerLevelDialog::Restriction(bool& blocked) const {
  const LevelManager* levels = LevelManager::InstanceIfSet();
  // Assumed blocked for the two early returns below, then cleared before the warning, which
  // informs the player but still lets him change the level. Without a level manager the location
  // does not block.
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
    // An empty message hides the label altogether, and its text is cleared so that an old
    // restriction does not linger.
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
  // More enemy damage and health counts against the player, so a rise there is red; more
  // experience, leaderboard points and magic find is green.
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
  // Asked again at the press instead of relying on sliderInteractable from the opening, as the
  // location or boss state may have changed since. A blocked confirm acts as a cancel.
  Restriction(blocked);
  if (blocked) return Cancel();
  PlayerCharacter* hero = player.Get();
  const engine::ui::Slider* s = slider.Get();
  const std::int32_t next = ClampForHardcore(s ? RoundIndex(s->value()) : RPGConst::POWER_LEVEL_DEFAULT_INDEX);
  // Without a hero both values are equal, so nothing counts as changed and the dialog just closes.
  const std::int32_t old = hero ? hero->enemyPowerLevelIndex : next;
  const bool changed = hero && next != old;
  if (changed) {
    hero->enemyPowerLevelIndex = next;
    // A new level gives up a pending boss dungeon: the last location falls back to the ordinary
    // dungeon and the indexes noted on kills are dropped. The dungeon reset warning in Restriction
    // covers this same case.
    if (LevelManager* levels = LevelManager::InstanceIfSet(); levels && levels->lastDungeonLocation == CustomLocation::DUNGEON_BOSS) {
      levels->lastDungeonLocation = CustomLocation::DUNGEON;
      hero->enemyPowerLevelIndexesOnKill.clear();
    }
    hero->saveRequiredPlayerModified = true;
  }
  PlayMenuSound();
  sceneObject().SetActive(false);
  if (!changed) return;
  const std::string change = "Enemy power level changed from " + std::to_string(old) + " to " + std::to_string(next);
  // The hero already has the new index, but the enemies are not changed in mid-fight. The flag
  // asks CharacterManager for a reload, and the event is not raised.
  if (hero->inCombat) {
    if (CharacterManager* characters = CharacterManager::InstanceIfSet()) characters->enemyPowerLevelReloadRequired = true;
    CustomUtils::LogImportantProgramPhase(change + ": the enemies follow when the fight ends");
    return;
  }
  EnemyPowerLevelChangeEvent& event = OnEnemyPowerLevelChange();
  CustomUtils::LogImportantProgramPhase(change + ": " + std::to_string(event.Count()) + " enemies follow");
  event.Raise(this);
}

UIEnemyPowerLevelDialog& AddEnemyPowerLevelDialog(engine::SceneObject& parent) {
  engine::SceneObject& o = layout::Child(parent, "EnemyPowerLevelDialog");
  o.SetActive(false);
  UIEnemyPowerLevelDialog& dialog = o.AddComponent<UIEnemyPowerLevelDialog>();
  engine::ui::Slider& slider = layout::ChildWith<engine::ui::Slider>(o, "Slider");
  slider.minValue = 0.0f;
  // The highest index is one below the table's size, so 5 entries would give a slider from 0 to 4.
  // The labels below are counted from the same table and therefore match the slider's steps.
  slider.maxValue = static_cast<float>(RPGConst::POWER_LEVEL_ENEMY_DAMAGE_BONUS.size() - 1);
  slider.wholeNumbers = true;
  dialog.slider = &slider;
  dialog.restrictionLabel = &layout::ChildWith<engine::ui::Text>(o, "RestrictionLabel");
  const std::pair<engine::Ref<engine::ui::Text>*, const char*> values[] = {
      {&dialog.monsterDamagePercentageText, "MonsterDamage"},
      {&dialog.monsteHealthPercentageText, "MonsterHealth"},
      {&dialog.monsterExperiencePercentageText, "MonsterExperience"},
      {&dialog.leaderboardPointsPercentageText, "LeaderboardPoints"},
      {&dialog.magicFindPercentageText, "MagicFind"}};
  for (const auto& [field, name] : values) *field = &layout::ChildWith<engine::ui::Text>(o, name);
  engine::SceneObject& labels = layout::Child(o, "Levels");
  for (std::size_t i = 0; i < RPGConst::POWER_LEVEL_ENEMY_DAMAGE_BONUS.size(); ++i) {
    engine::ui::Text& label = layout::ChildWith<engine::ui::Text>(labels, "Level" + std::to_string(i));
    label.text = std::to_string(i);
    // The position in this list is the power level index: ShowValues and the hardcore lock both
    // address labels by it, so the order must stay ascending.
    dialog.powerLevelLables.emplace_back(&label);
  }
  const engine::Ref<UIEnemyPowerLevelDialog> self(&dialog);
  layout::ChildWith<engine::ui::Button>(o, "ConfirmButton").onClick.Add([self] {
    if (UIEnemyPowerLevelDialog* d = self.Get()) d->Confirm();
  });
  layout::ChildWith<engine::ui::Button>(o, "CancelButton").onClick.Add([self] {
    if (UIEnemyPowerLevelDialog* d = self.Get()) d->Cancel();
  });
  return dialog;
}

}  // namespace game
