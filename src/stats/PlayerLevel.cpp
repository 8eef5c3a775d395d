/*
 * Turns changes of experience into level changes and reports them to subscribers. ModifyExp and
 * SetCurrentExp store the new amount, raise the gain event and then run a loop that moves the
 * level until the experience is at least 0 and below the requirement. The Internal methods move
 * one level at a time and raise the per-level events, while their public callers remember the
 * level beforehand and report one net change at the end.
 */
#include "stats/PlayerLevel.h"

#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "platform/services/MobileServices.h"
#include "session/GameData.h"
#include "stats/StatMath.h"

namespace game {

namespace {
// In single precision, truncated: exact for every level up to 99.
std::int32_t Requirement(std::int32_t level) {
  return TruncToInt(static_cast<float>(level) * static_cast<float>(level) * 200.0f);
}
}  // namespace

// SetLevelValue leaves the requirement as it was, so this call brings it back in line with the
// level.
void PlayerLevel::Init() {
  _expRequired = Requirement(_level);
  _levelMax = GameData::MaxPlayerLevel();
}

std::int32_t PlayerLevel::GetExpRequiredForNextLevel(std::int32_t currentLevel) { return Requirement(currentLevel); }
std::int32_t PlayerLevel::GetExpRequiredForLevel(std::int32_t level) { return Requirement(level - 1); }

float PlayerLevel::CurrentExpPercent() const {
  if (_level >= _levelMax) return 0.99f;
  const float percent = static_cast<float>(_expCurrent) / static_cast<float>(_expRequired);
  // The negated test also catches NaN, the result of 0 / 0, and turns it into 0.
  if (!(percent > 0.0f)) return 0.0f;
  return percent > 1.0f ? 1.0f : percent;
}

void PlayerLevel::ModifyExp(std::int32_t amount) {
  _expCurrent += amount;
  OnEntityExpGain.Raise(this, RPGExpGainEventArgs(amount));
  CheckCurrentExp();
}

void PlayerLevel::SetCurrentExp(std::int32_t value) {
  const std::int32_t old = _expCurrent;
  _expCurrent = value;
  OnEntityExpGain.Raise(this, RPGExpGainEventArgs(value - old));
  CheckCurrentExp();
}

void PlayerLevel::CheckCurrentExp() {
  const std::int32_t oldLevel = _level;
  InternalCheckCurrentExp();
  RaiseLevelChangeIfChanged(oldLevel);
}

void PlayerLevel::IncreaseCurrentLevel() {
  const std::int32_t oldLevel = _level;
  InternalIncreaseCurrentLevel();
  RaiseLevelChangeIfChanged(oldLevel);
}

void PlayerLevel::DecreaseCurrentLevel() {
  const std::int32_t oldLevel = _level;
  InternalDecreaseCurrentLevel();
  RaiseLevelChangeIfChanged(oldLevel);
}

void PlayerLevel::SetLevel(std::int32_t targetLevel, bool clearExp) {
  const std::int32_t oldLevel = _level;
  // Replaced before SetCurrentExp runs, so the check inside it compares against the new level and
  // the jump is reported once, at the end.
  _level = targetLevel;
  _expRequired = Requirement(targetLevel);
  if (clearExp)
    SetCurrentExp(0);
  else
    InternalCheckCurrentExp();
  RaiseLevelChangeIfChanged(oldLevel);
}

void PlayerLevel::RaiseLevelChangeIfChanged(std::int32_t oldLevel) {
  if (_level != oldLevel) OnEntityLevelChange.Raise(this, RPGLevelChangeEventArgs(_level, oldLevel));
}

void PlayerLevel::InternalCheckCurrentExp() {
  while (true) {
    if (_expCurrent >= _expRequired) {
      // Deducted first, because the call below replaces the requirement. At level 1 with 1100
      // points, 200 and then 800 are consumed, which leaves 100 at level 3.
      _expCurrent -= _expRequired;
      InternalIncreaseCurrentLevel();
    } else if (_expCurrent < 0) {
      _expCurrent += Requirement(_level - 2);
      InternalDecreaseCurrentLevel();
    } else {
      return;
    }
  }
}

void PlayerLevel::InternalIncreaseCurrentLevel() {
  const std::int32_t oldLevel = _level;
  _level += 1;
  if (_level > _levelMax) {
    // At the maximum the experience stays below the requirement, so the loop ends.
    _expCurrent = Requirement(_levelMax - 1);
    _level = _levelMax;
  }
  _expRequired = Requirement(_level);
  // A level clamped at the maximum counts as no gain. The achievements also sit behind this
  // return, so they need a subscriber.
  if (_level == oldLevel || OnEntityLevelUp.Empty()) return;
  if (_level % 10 == 0 && _level >= 10 && _level <= 90) {
    platform::MobileServices::Get().UnlockAchievement("LEVEL_" + std::to_string(_level) + "_REACHED");
  } else if (_level == 99) {
    const PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
    if (hero && hero->hardcore) platform::MobileServices::Get().UnlockAchievement("MAX_LEVEL_HARDCORE_REACHED");
    platform::MobileServices::Get().UnlockAchievement("LEVEL_99_REACHED");
  }
  engine::Log::Info("OnEntityLevelUp " + std::to_string(OnEntityLevelUp.Count()));
  OnEntityLevelUp.Raise(nullptr, RPGLevelChangeEventArgs(_level, oldLevel));
}

void PlayerLevel::InternalDecreaseCurrentLevel() {
  const std::int32_t oldLevel = _level;
  _level -= 1;
  if (_level < _levelMin) {
    _level = _levelMin;
    // Zero experience at the lowest level satisfies the loop in InternalCheckCurrentExp, so a
    // large loss stops here.
    _expCurrent = 0;
  }
  _expRequired = Requirement(_level);
  if (_level != oldLevel) OnEntityLevelDown.Raise(this, RPGLevelChangeEventArgs(_level, oldLevel));
}

}  // namespace game
