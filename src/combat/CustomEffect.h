#pragma once
// Effects that sit on a character: buffs, debuffs and over-time effects. An effect is a plain
// object; ApplyEffect registers it in its target's effect list, and its own countdown (or the
// code that created it) removes it again. So far the base, the duration countdown and the
// buffs and debuffs hit resolution applies.
#include <cstdint>
#include <memory>
#include <string>

#include "types/AttackDamageType.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class CustomCharacter;
class RetaliationSkill;

class CustomEffect : public std::enable_shared_from_this<CustomEffect> {
 public:
  CustomEffect(CustomCharacter* sourceCharacter, CustomCharacter* targetCharacter, float totalAmount,
               AttackDamageType damageType);
  virtual ~CustomEffect() = default;
  CustomEffect(const CustomEffect&) = delete;
  CustomEffect& operator=(const CustomEffect&) = delete;

  bool applied = false;
  float totalAmount = 0.0f;
  AttackDamageType damageType = AttackDamageType::NONE;
  engine::Ref<CustomCharacter> sourceCharacter;
  engine::Ref<CustomCharacter> targetCharacter;
  bool visible = true;

  // Starts the effect when its source lives; effects must be owned by a shared pointer.
  virtual void ApplyEffect();
  virtual void Remove() {}
  virtual std::string GetRemainingRefreshTime() const { return {}; }

 protected:
  virtual void DoEffect() = 0;
};

// An effect that ends after its duration (0 or less: no timed end). The countdown steps once a
// second of real time and does not count steps that began while the game was paused.
class CustomDurationBuff : public CustomEffect {
 public:
  CustomDurationBuff(CustomCharacter* character, float duration);

  float duration = 0.0f;
  float elapsedRefreshTime = 0.0f;
  bool removeDone = false;

  void Remove() override;

 protected:
  void DoEffect() override;
  virtual engine::Routine ReloadCountdown(std::shared_ptr<CustomEffect> keepAlive);
  virtual void OnAdd() = 0;
  virtual void OnRemove() = 0;
};

// Shortens the character's energy regeneration interval by a percentage while it lasts.
class EnergyRegenerationBuff : public CustomDurationBuff {
 public:
  EnergyRegenerationBuff(CustomCharacter* character, std::int32_t energyRegenerationBonusPercentage, float duration)
      : CustomDurationBuff(character, duration), energyRegenerationBonusPercentage(energyRegenerationBonusPercentage) {}

  std::int32_t energyRegenerationBonusPercentage;

 protected:
  void OnAdd() override;
  void OnRemove() override;
};

// Marks the Warden's retaliation: while it lasts, hits on the Warden strike back.
class RetaliationDurationBuff : public CustomDurationBuff {
 public:
  RetaliationDurationBuff(CustomCharacter* character, RetaliationSkill* skill);

  // The skill is learned and its rank is above 4.
  bool GrantsIncomingDamageCap() const;
  // The skill's rank, 0 without a skill.
  std::int32_t SkillRank() const;

 protected:
  void OnAdd() override {}
  void OnRemove() override {}

 private:
  engine::Ref<RetaliationSkill> skill_;
};

class FreezeDurationDebuff : public CustomDurationBuff {
 public:
  FreezeDurationDebuff(CustomCharacter* character, float duration) : CustomDurationBuff(character, duration) {}

 protected:
  void OnAdd() override;
  // The frozen state ends by the frost routine's own clock.
  void OnRemove() override {}
};

class StunDurationDebuff : public CustomDurationBuff {
 public:
  StunDurationDebuff(CustomCharacter* character, float duration, bool interrupt = true)
      : CustomDurationBuff(character, duration), interrupt(interrupt) {}

  bool interrupt = true;

 protected:
  void OnAdd() override;
  void OnRemove() override;
};

}  // namespace game
