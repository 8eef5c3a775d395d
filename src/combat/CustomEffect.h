#pragma once
// Effects that sit on a character: buffs, debuffs and over-time effects. An effect is a plain
// object, owned by a shared pointer; ApplyEffect registers it in its target's effect list, and its
// own routine (or the code that created it) removes it again. Nothing deduplicates: a creator that
// wants a refresh removes the previous instance first.
//
// Every timer of the family is a scheduler routine bound to the target's scene object: it ends
// when that object is destroyed, and keeps running while the object is deactivated, so an enemy
// switched off at a distance comes back with its debuffs and buffs ended on time.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "types/AttackDamageType.h"
#include "types/RPGStatType.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "stats/RPGStatModifier.h"

namespace game {

class CustomCharacter;
class GuiManager;
class RetaliationSkill;

class CustomEffect : public std::enable_shared_from_this<CustomEffect> {
 public:
  CustomEffect(engine::SpritePtr icon, CustomCharacter* sourceCharacter, CustomCharacter* targetCharacter,
               float totalAmount, AttackDamageType damageType);
  CustomEffect(engine::SpritePtr icon, CustomCharacter* sourceCharacter, CustomCharacter* targetCharacter,
               AttackDamageType damageType)
      : CustomEffect(std::move(icon), sourceCharacter, targetCharacter, 0.0f, damageType) {}
  virtual ~CustomEffect() = default;
  CustomEffect(const CustomEffect&) = delete;
  CustomEffect& operator=(const CustomEffect&) = delete;

  bool applied = false;
  // Whole amount of a healing or over-time effect; 0 for buffs and debuffs.
  float totalAmount = 0.0f;
  AttackDamageType damageType = AttackDamageType::NONE;
  engine::Ref<CustomCharacter> sourceCharacter;
  engine::Ref<CustomCharacter> targetCharacter;
  engine::SpritePtr icon;
  // Whether status bars show the effect.
  bool visible = true;

  // Starts the effect when its source lives; otherwise it never starts.
  virtual void ApplyEffect();
  virtual void Remove() {}
  // The status bars' text: the empty text in the base.
  virtual std::string GetRemainingRefreshTime() const { return {}; }

 protected:
  virtual void DoEffect() = 0;
  // A remaining time as the status bars show it: to the nearest multiple of `step` (halves to
  // even), empty once below 0.
  static std::string RemainingTimeText(float remaining, float step);

 public:
  // The status icon the interface holds in `field`; none without an interface.
  static engine::SpritePtr InterfaceIcon(engine::SpritePtr GuiManager::*field);
};

// An effect that ends after its duration (0 or less: no timed end). The countdown steps once a
// second of real time on the scheduler's slow segment and does not count steps that began while
// the game was paused, so a buff lasts ceil(duration) unpaused steps.
class CustomDurationBuff : public CustomEffect {
 public:
  CustomDurationBuff(engine::SpritePtr icon, CustomCharacter* character, float duration);
  CustomDurationBuff(CustomCharacter* character, float duration) : CustomDurationBuff(nullptr, character, duration) {}

  float duration = 0.0f;
  float elapsedRefreshTime = 0.0f;
  // The removal has run for the current activation.
  bool removeDone = false;

  void Remove() override;
  // The time left to the nearest half second; empty when below 0.
  std::string GetRemainingRefreshTime() const override;

  // The countdown routine of the running activation (visible for testing).
  const engine::RoutineHandle& countdown() const { return countdown_; }

 protected:
  void DoEffect() override;
  // One routine per activation; `keepAlive` holds the effect while it runs.
  virtual engine::Routine ReloadCountdown(std::shared_ptr<CustomEffect> keepAlive);
  virtual void OnAdd() = 0;
  virtual void OnRemove() = 0;

 private:
  engine::RoutineHandle countdown_;
};

// A buff that adds one modifier object to stats of its character while it lasts; the same object
// is added and removed.
class StatModifierDurationBuff : public CustomDurationBuff {
 protected:
  StatModifierDurationBuff(engine::SpritePtr icon, CustomCharacter* character, float duration,
                           RPGStatModifierPtr modifier)
      : CustomDurationBuff(std::move(icon), character, duration), modifier(std::move(modifier)) {}

  void AddTo(std::initializer_list<RPGStatType> stats);
  void RemoveFrom(std::initializer_list<RPGStatType> stats);

 public:
  RPGStatModifierPtr modifier;
};

// Armour raised by a percentage of its total.
class ArmorDurationBuff : public StatModifierDurationBuff {
 public:
  ArmorDurationBuff(CustomCharacter* character, std::int32_t armorPercentageBonus, float duration);
  std::int32_t armorPercentageBonus;

 protected:
  void OnAdd() override;
  void OnRemove() override;
};

class AttackSpeedBuff : public StatModifierDurationBuff {
 public:
  AttackSpeedBuff(CustomCharacter* character, std::int32_t attackSpeedPercentageBonus, float duration);
  std::int32_t attackSpeedPercentageBonus;

 protected:
  void OnAdd() override;
  void OnRemove() override;
};

// Critical chance raised by whole points.
class CriticalChanceBuff : public StatModifierDurationBuff {
 public:
  CriticalChanceBuff(CustomCharacter* character, std::int32_t criticalChanceBonus, float duration);
  CriticalChanceBuff(engine::SpritePtr icon, CustomCharacter* character, std::int32_t criticalChanceBonus,
                     float duration);
  std::int32_t criticalChanceBonus;

 protected:
  void OnAdd() override;
  void OnRemove() override;
};

// Melee and ranged damage, minimum and maximum, raised by a percentage of their base.
class DamageBuff : public StatModifierDurationBuff {
 public:
  DamageBuff(CustomCharacter* character, std::int32_t damagePercentageBonus, float duration);
  std::int32_t damagePercentageBonus;

 protected:
  void OnAdd() override;
  void OnRemove() override;
};

// Maximum energy raised by whole points; energy is filled when it starts.
class EnergyBuff : public StatModifierDurationBuff {
 public:
  EnergyBuff(CustomCharacter* character, std::int32_t energBonus, float duration);
  std::int32_t energBonus;

 protected:
  void OnAdd() override;
  void OnRemove() override;
};

// Shortens the character's energy regeneration interval by a percentage while it lasts.
class EnergyRegenerationBuff : public CustomDurationBuff {
 public:
  EnergyRegenerationBuff(CustomCharacter* character, std::int32_t energyRegenerationBonusPercentage, float duration);

  std::int32_t energyRegenerationBonusPercentage;

 protected:
  void OnAdd() override;
  void OnRemove() override;
};

// Maximum health raised by a percentage of its base; health is filled when it starts.
class HealthBuff : public StatModifierDurationBuff {
 public:
  HealthBuff(CustomCharacter* character, std::int32_t healthPercentageBonus, float duration);
  std::int32_t healthPercentageBonus;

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

// A buff that lasts until its owner's next performed attack.
class CustomNextAttackBuff : public CustomEffect {
 public:
  CustomNextAttackBuff(engine::SpritePtr icon, CustomCharacter* character);

 protected:
  void DoEffect() override;
  void RemoveEffect();
  virtual void OnAdd() = 0;
  virtual void OnRemove() = 0;

 private:
  engine::EventToken subscription_ = 0;
};

// Only shows its icon until the next attack.
class NextAttackDamageBuff : public CustomNextAttackBuff {
 public:
  using CustomNextAttackBuff::CustomNextAttackBuff;

 protected:
  void OnAdd() override {}
  void OnRemove() override {}
};

// ---- Over-time effects ----

// Damage or healing in ticks of game time (they stand still while the game is paused): one at
// the start when `initialTick` is set, then one after each wait while the time measured at the
// previous wake-up is within the duration.
class CustomOverTimeEffect : public CustomEffect {
 public:
  CustomOverTimeEffect(engine::SpritePtr icon, CustomCharacter* source, CustomCharacter* target, float totalAmount,
                       float duration, AttackDamageType damageType)
      : CustomOverTimeEffect(std::move(icon), source, target, totalAmount, duration, true, damageType) {}
  CustomOverTimeEffect(engine::SpritePtr icon, CustomCharacter* source, CustomCharacter* target, float totalAmount,
                       float duration, bool initialTick, AttackDamageType damageType)
      : CustomOverTimeEffect(std::move(icon), source, target, totalAmount, duration, initialTick, 1.0f, damageType) {}
  CustomOverTimeEffect(engine::SpritePtr icon, CustomCharacter* source, CustomCharacter* target, float totalAmount,
                       float duration, bool initialTick, float waitTimeBetweenTicks, AttackDamageType damageType);

  // totalAmount / duration for a positive duration, else totalAmount.
  float tickAmount = 0.0f;
  // Delivered by the initial tick.
  float currentAmount = 0.0f;
  float startTime = 0.0f;
  float elapsedTime = 0.0f;
  // Whole seconds counted for the status text.
  float elapsedRefreshTime = 0.0f;
  float duration = 0.0f;
  bool initialTick = true;
  float waitTimeBetweenTicks = 1.0f;
  bool shouldRemove = false;

  // No further tick: the effect leaves the list at the tick routine's next wake-up.
  void Remove() override;
  // The time left to the nearest quarter second; empty when below 0.
  std::string GetRemainingRefreshTime() const override;

 protected:
  void DoEffect() override;
  // One tick.
  virtual void DoOverTimeEffect() = 0;
  // The status-text countdown.
  virtual engine::Routine ReloadCountdown(std::shared_ptr<CustomEffect> keepAlive);
  virtual void OnAdd() = 0;
  virtual void OnRemove() = 0;
  virtual bool LoopCondition() const { return elapsedTime <= duration && !shouldRemove; }

  void ComputeTickAmount() { tickAmount = duration > 0.0f ? totalAmount / duration : totalAmount; }

 private:
  engine::Routine TickRoutine(std::shared_ptr<CustomEffect> keepAlive);
};

// Poison, bleeding, burning and the like. Effects of one damage type stack in damage; only the
// newest shows a remaining time.
class DamageOverTimeEffect : public CustomOverTimeEffect {
 public:
  DamageOverTimeEffect(engine::SpritePtr icon, CustomCharacter* source, CustomCharacter* target, float totalAmount,
                       std::int32_t comboDamageBonus, std::int32_t comboCriticalBonus, float duration,
                       AttackDamageType damageType, bool canCrit)
      : DamageOverTimeEffect(std::move(icon), source, target, totalAmount, comboDamageBonus, comboCriticalBonus,
                             duration, true, damageType, canCrit) {}
  DamageOverTimeEffect(engine::SpritePtr icon, CustomCharacter* source, CustomCharacter* target, float totalAmount,
                       std::int32_t comboDamageBonus, std::int32_t comboCriticalBonus, float duration,
                       bool initialTick, AttackDamageType damageType, bool canCrit);

  std::int32_t comboDamageBonus = 0;
  std::int32_t comboCriticalBonus = 0;
  bool canCrit = false;

  // The hero's enchantment may ward it off; a running effect of the same type stops showing its
  // remaining time.
  void ApplyEffect() override;

 protected:
  void DoOverTimeEffect() override;
  void OnAdd() override {}
  void OnRemove() override {}
};

// The slow part of a healing potion.
class HealingOverTimeEffect : public CustomOverTimeEffect {
 public:
  HealingOverTimeEffect(engine::SpritePtr icon, CustomCharacter* source, CustomCharacter* target, float totalAmount,
                        float duration)
      : CustomOverTimeEffect(std::move(icon), source, target, totalAmount, duration, AttackDamageType::HEAL) {}

 protected:
  void DoOverTimeEffect() override;
  void OnAdd() override {}
  void OnRemove() override {}
};

// The instant part of a healing potion: heals once when applied and is never listed.
class HealingEffect : public CustomEffect {
 public:
  HealingEffect(CustomCharacter* source, CustomCharacter* target, float totalAmount)
      : CustomEffect(nullptr, source, target, totalAmount, AttackDamageType::HEAL) {}

 protected:
  void DoEffect() override;
};

// ---- Control debuffs (the character is source and target) ----

// The frozen state itself runs on the frost visual's own game-time clock for the same duration;
// this debuff carries the icon.
class FreezeDurationDebuff : public CustomDurationBuff {
 public:
  FreezeDurationDebuff(CustomCharacter* character, float duration);

 protected:
  void DoEffect() override { CustomDurationBuff::DoEffect(); }
  void OnAdd() override;
  void OnRemove() override {}
};

class RootDurationDebuff : public CustomDurationBuff {
 public:
  RootDurationDebuff(CustomCharacter* character, float duration);

 protected:
  void OnAdd() override;
  // `rooted` stays while another root is listed.
  void OnRemove() override;
};

class StunDurationDebuff : public CustomDurationBuff {
 public:
  StunDurationDebuff(CustomCharacter* character, float duration) : StunDurationDebuff(character, duration, true) {}
  StunDurationDebuff(CustomCharacter* character, float duration, bool interrupt);

  // Interrupt the running action (wound); otherwise the animation pauses for the stun.
  bool interrupt = true;
  bool holdsAnimatorPause = false;

 protected:
  void DoEffect() override { CustomDurationBuff::DoEffect(); }
  void OnAdd() override;
  // `stunned` stays while another stun is listed.
  void OnRemove() override;
};

// Applied to enemies: a confused enemy wanders. The end of one confusion clears the flag even
// while another is listed.
class ConfusionDurationDebuff : public CustomDurationBuff {
 public:
  ConfusionDurationDebuff(engine::SpritePtr icon, CustomCharacter* character, float duration)
      : CustomDurationBuff(std::move(icon), character, duration) {}

 protected:
  void DoEffect() override { CustomDurationBuff::DoEffect(); }
  void OnAdd() override;
  void OnRemove() override;
};

}  // namespace game
