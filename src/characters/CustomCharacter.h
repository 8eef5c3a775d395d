#pragma once
// Base of every character of a level: the hero, enemies, pets and other non-player characters.
// It ties the character's model, controller and stats together and holds the state flags the
// rest of the game reads. So far it carries what hit resolution and the stats need.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <type_traits>
#include <vector>

#include "types/CharacterType.h"
#include "types/AttackDamageType.h"
#include "types/AttackResult.h"
#include "types/AttackType.h"
#include "types/HitEffectType.h"
#include "dungeon/Cell.h"
#include "engine/Engine.h"
#include "types/Orientation.h"

namespace game {

class AttackPerformedEventArgs;
class CharacterModel;
class CharacterStats;
class CustomAttack;
class CustomController;
class CustomEffect;
class Health;

class CustomCharacter : public engine::Component {
 public:
  engine::Ref<CharacterModel> model;
  engine::Ref<CustomController> controller;
  // Raised when a state flag or the effect list changes.
  engine::Event<CustomCharacter*> OnStateChange;
  // Raised when inCombat changes.
  engine::Event<CustomCharacter*> OnCombatStateChange;
  // Raised on the attacker by the target's health vital after it resolved this character's hit.
  engine::Event<Health*, const AttackPerformedEventArgs&> OnAttackPerformed;
  CharacterType characterType = CharacterType::NORMAL;
  bool friendly = false;
  bool spawned = false;
  engine::Ref<CharacterStats> stats;
  std::int32_t spawnTileNumber = -1;
  bool deathStarted = false;
  // The attack the character is performing or performed last.
  std::shared_ptr<CustomAttack> usedAttack;
  std::string name;
  bool inCombat = false;
  float lastInCombatTime = 0.0f;
  float combatLeaveTime = 8.0f;
  bool characterAttacked = false;
  bool isAlive = true;
  bool idle = true;
  bool rooted = false;
  bool frozen = false;
  bool stunned = false;
  bool confused = false;
  bool blockStarted = false;
  bool blocking = false;
  bool transformed = false;
  // Compass facing on the grid.
  Orientation orientation = Orientation::NORTH;
  CellPtr spawnPosition;
  // The cell the character stands on, kept by its movement.
  CellPtr lastCellPosition;

  // The grid cell the character stands on, or none.
  virtual CellPtr GetCellPosition() { return lastCellPosition; }

  bool IsInCombat() const { return inCombat; }
  // Entering refreshes the combat time even when already in combat; a change is announced.
  virtual void SetInCombat(bool inCombat);
  bool IsNormalEnemy() const { return characterType == CharacterType::NORMAL; }
  bool IsEliteEnemy() const { return characterType == CharacterType::ELITE; }
  bool IsBossEnemy() const { return characterType == CharacterType::BOSS; }

  // The statistics, configured first if they were not yet.
  virtual CharacterStats* Stats();

  // ---- Effects (duplicates allowed; an effect adds and removes itself) ----
  virtual void AddEffect(const std::shared_ptr<CustomEffect>& effect);
  virtual const std::vector<std::shared_ptr<CustomEffect>>& Effects() const { return effects; }
  virtual void RemoveEffect(const CustomEffect* effect);
  // The first active effect whose type is exactly T (subclasses do not count).
  template <class T>
  T* GetBuff() const {
    for (const auto& e : effects) {
      // Named through T: the effect type is complete only where the template is used.
      const std::conditional_t<true, CustomEffect, T>* effect = e.get();
      if (effect && typeid(*effect) == typeid(T)) return static_cast<T*>(e.get());
    }
    return nullptr;
  }
  template <class T>
  bool HasBuff() const {
    return GetBuff<T>() != nullptr;
  }

  // ---- Damage entry and reactions ----
  // The damage entry with the attack's flags: adds the percentage bonus, decides from the attack
  // type whether the hit may be dodged, blocked or counts as ranged, and resolves it on the
  // character's health vital.
  virtual AttackResult ReceiveDamage(CustomCharacter* attacker, float amount, std::int32_t damagePercentageBonus,
                                     bool canCrit, std::int32_t critBonus, AttackType attackType,
                                     AttackDamageType damageType, const CustomAttack* attack,
                                     HitEffectType hitEffectType);
  virtual void ShowHitEffect(CustomCharacter* attacker, HitEffectType hitEffectType);
  // Ignored for a dead character; otherwise a stun debuff for the duration.
  void Stun(float duration, bool visible, bool interrupt);
  // Heals exactly the given amount through the health vital.
  void Lifesteal(std::int32_t lifestealAmount);
  void Heal(std::int32_t amount);
  virtual void Freeze(float duration);
  virtual bool IsMainWeaponTwoHanded() const { return false; }

  static bool IsPhysicalHit(AttackType attackType, AttackDamageType damageType);

  // Recorded hit effects, newest last: what the engine would show (visible for testing).
  struct ShownHitEffect {
    engine::Ref<CustomCharacter> attacker;
    HitEffectType type;
  };
  const std::vector<ShownHitEffect>& shownHitEffects() const { return shownHitEffects_; }

 protected:
  std::vector<std::shared_ptr<CustomEffect>> effects;

 private:
  std::vector<ShownHitEffect> shownHitEffects_;
};

}  // namespace game
