#pragma once
// The hero's level record: the level, its bounds, the experience collected within the level and
// the experience the level needs (200 x level squared), with the events of gains and level changes.
// Reaching the next level consumes the requirement and carries the rest over.
#include <cstdint>

#include "engine/core/Event.h"
#include "stats/StatEventArgs.h"

namespace game {

class PlayerLevel {
 public:
  // Experience changed, with the signed amount.
  engine::Event<PlayerLevel*, const RPGExpGainEventArgs&> OnEntityExpGain;
  // The level differs after an operation (new level, old level), once per operation.
  engine::Event<PlayerLevel*, const RPGLevelChangeEventArgs&> OnEntityLevelChange;
  // One level gained; raised without a sender.
  engine::Event<PlayerLevel*, const RPGLevelChangeEventArgs&> OnEntityLevelUp;
  engine::Event<PlayerLevel*, const RPGLevelChangeEventArgs&> OnEntityLevelDown;

  // Plain access, no events and no checks.
  std::int32_t Level() const { return _level; }
  void SetLevelValue(std::int32_t value) { _level = value; }
  std::int32_t LevelMin() const { return _levelMin; }
  void SetLevelMin(std::int32_t value) { _levelMin = value; }
  std::int32_t LevelMax() const { return _levelMax; }
  void SetLevelMax(std::int32_t value) { _levelMax = value; }
  std::int32_t ExpCurrent() const { return _expCurrent; }
  void SetExpCurrentValue(std::int32_t value) { _expCurrent = value; }
  std::int32_t ExpRequire() const { return _expRequired; }
  void SetExpRequire(std::int32_t value) { _expRequired = value; }

  // The requirement of the current level and the maximum level of the game.
  void Init();
  // 200 x level squared: what the level needs to reach the next.
  static std::int32_t GetExpRequiredForNextLevel(std::int32_t currentLevel);
  // 200 x (level - 1) squared: what exactly reaches `level` from the level below.
  static std::int32_t GetExpRequiredForLevel(std::int32_t level);
  // 0.99 at the maximum level, else the share of the requirement collected (0 to 1).
  float CurrentExpPercent() const;

  void ModifyExp(std::int32_t amount);
  void SetCurrentExp(std::int32_t value);
  void CheckCurrentExp();
  void IncreaseCurrentLevel();
  void DecreaseCurrentLevel();
  void SetLevel(std::int32_t targetLevel) { SetLevel(targetLevel, true); }
  // Accepts any level, unchecked against the bounds.
  void SetLevel(std::int32_t targetLevel, bool clearExp);

 private:
  void InternalCheckCurrentExp();
  void InternalIncreaseCurrentLevel();
  void InternalDecreaseCurrentLevel();
  void RaiseLevelChangeIfChanged(std::int32_t oldLevel);

  std::int32_t _level = 1;
  std::int32_t _levelMin = 1;
  std::int32_t _levelMax = 99;
  std::int32_t _expCurrent = 0;
  std::int32_t _expRequired = 200;
};

}  // namespace game
