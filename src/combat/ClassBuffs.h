#pragma once
// The effects that carry a class mechanic: the Warden's berserk (critical chance that grows as his
// health falls) and defensive stance (stacks earned by blocking, spent on the next attack), and
// the Ranger's werewolf form.
#include <cstdint>
#include <vector>

#include "combat/CustomEffect.h"
#include "engine/core/Event.h"

namespace engine {
class SceneObject;
}

namespace game {

class BerserkSkill;
class CustomAttack;
class RangerCharacter;
class WardenCharacter;

// Lives as long as the Warden; switched on and off by the bonus it is given.
class BerserkBuff : public CustomEffect {
 public:
  BerserkBuff(CustomCharacter* sourceCharacter, const BerserkSkill* skill);
  RPGStatModifierPtr criticalChanceModifier;
  // Sets the modifier's value; from 1 up the buff is applied, at 0 removed (a negative bonus only
  // changes the value).
  void SetBonus(std::int32_t bonus);
  void RemoveEffect();

 protected:
  void DoEffect() override;
};

class DefensiveStanceDamageBuff : public CustomEffect {
 public:
  static constexpr std::int32_t MAX_STACKS = 3;
  static constexpr std::int32_t DAMAGE_BONUS_PERCENTAGE_PER_STACK = 10;
  struct PendingAttackBonus {
    std::int32_t reservationId = 0;
    std::int32_t stackCount = 0;
  };
  explicit DefensiveStanceDamageBuff(WardenCharacter* sourceCharacter);
  ~DefensiveStanceDamageBuff() override;
  std::int32_t stackCount = 0;
  std::vector<PendingAttackBonus> pendingAttackBonuses;
  std::int32_t nextReservationId = 1;

  void AddStack();
  // Moves the stacks onto the attack as its bonus; an attack that lands later through a
  // projectile reserves them until it resolves.
  void PrepareAttack(CustomAttack* attack, bool resolveOnProjectileImpact);
  void ResolveAttack(CustomAttack* attack);
  void RemoveEffectIfUnused();
  void RemoveEffect();
  void Remove() override { RemoveEffect(); }
  // "×" and the stacks, else the first pending entry's stacks, else empty.
  std::string GetRemainingRefreshTime() const override;

 protected:
  void DoEffect() override;

 private:
  void OnCombatStateChange(CustomCharacter* sender);
  engine::EventToken combatSubscription_ = 0;
};

// Swaps the Ranger's model and controller, raises maximum health and, when its time is up, waits
// until the hero is idle before turning back.
class WerewolfTransformBuff : public CustomDurationBuff {
 public:
  // After this many unpaused checks (about 43 s) the hero is forced idle and turned back.
  static constexpr int IDLE_WAIT_WATCHDOG = 300;
  WerewolfTransformBuff(engine::SpritePtr icon, CustomCharacter* sourceCharacter, float duration,
                        engine::SceneObject* smoke);
  engine::Ref<RangerCharacter> rangerCharacter;
  RPGStatModifierPtr healthModifier;
  engine::Ref<engine::SceneObject> smoke;

 protected:
  void DoEffect() override { CustomDurationBuff::DoEffect(); }
  engine::Routine ReloadCountdown(std::shared_ptr<CustomEffect> keepAlive) override;
  void OnAdd() override;
  void OnRemove() override;

 private:
  void PlaySmoke();
};

}  // namespace game
