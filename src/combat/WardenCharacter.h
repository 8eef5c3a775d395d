#pragma once
// The Warden's hero character: its class, its typed skill tree and its skills' part in hit
// resolution (overpower, blood lust, retaliation).
#include <cstdint>
#include <memory>
#include <string>

#include "characters/PlayerCharacter.h"
#include "combat/WardenSkills.h"

namespace game {

struct AvoidDamageEventArgs;
class BerserkBuff;
class CharacterModel;
class CharacterStats;
class DefensiveStanceDamageBuff;
class Health;
class PlayerController;

class WardenCharacter : public PlayerCharacter {
 public:
  WardenCharacter() { characterClass = CharacterClass::WARDEN; }

  // The models and controllers of the form (the Warden has no second one), where the shockwave
  // leaves from, and the two class buffs, made when the Warden starts.
  engine::Ref<CharacterModel> humanModel;
  engine::Ref<PlayerController> humanController;
  engine::Ref<CharacterModel> werewolfModel;
  engine::Ref<PlayerController> werewolfController;
  engine::Ref<engine::Transform> shockwaveEmitter;
  std::shared_ptr<BerserkBuff> berserkBuff;
  std::shared_ptr<DefensiveStanceDamageBuff> defensiveStanceDamageBuff;

  WardenSkills* Skills() const { return dynamic_cast<WardenSkills*>(skills.Get()); }
  // The Warden among any characters, or none.
  static WardenCharacter* Of(CustomCharacter* c);
  static const WardenCharacter* Of(const CustomCharacter* c);
  // The critical chance the berserk skill grants at the current health (0 unlearned or dead).
  void RefreshBerserk();
  void OnHealthChange() { RefreshBerserk(); }
  // A block may earn a defensive-stance stack and energy.
  void OnAvoidDamage(Health* sender, const AvoidDamageEventArgs& args);
  // The stance's stacks move onto an attack as it starts (reserved for one that lands later
  // through a projectile); nothing for a damage over time.
  void PrepareDefensiveStanceAttack(const std::shared_ptr<CustomAttack>& attack, bool resolveOnProjectileImpact);
  void ResolveDefensiveStanceAttack(CustomAttack* attack);
  // Whirlwind, shockwave, crushing blow and assault may be used without a main weapon.
  bool CanUseUnarmedSkill(Skill skill) const;
  // The attack in use is one of the skills the Warden may use without a weapon, and none is worn.
  bool IsUsingUnarmedSkill() const;
  // Blocking within the perfect-block window with shield reflect learned.
  bool ShouldReflectSpell() override;

  // The skills' part in hit resolution and the vitals (CustomCharacter's class hooks).
  void AdjustHitDealt(Hit& hit) override;
  std::int32_t LifestealBonusOfHitDealt(const Hit& hit) override;
  void CapHitTaken(Hit& hit) override;
  float RetaliationDamage(const Hit& hit) override;
  std::int32_t HealthPerLevel() const override;
  bool SwingsNoWeapon() const override { return IsUsingUnarmedSkill(); }
  std::int32_t PreparedDamageBonus(const CustomAttack* attack) override;
  void PrepareRangedAttack(const std::shared_ptr<CustomAttack>& attack) override { PrepareDefensiveStanceAttack(attack, true); }
  void PrepareMeleeAttack(const std::shared_ptr<CustomAttack>& attack) override { PrepareDefensiveStanceAttack(attack, false); }
  void ResolvePreparedAttack(CustomAttack* attack) override { ResolveDefensiveStanceAttack(attack); }
  // The charge hits with the charge skill's percentage.
  void PrepareSkillAttack(CustomAttack& attack, CustomSkill* skill) override;
  void PrepareThrownHammerHit(CustomAttack& attack, std::int32_t& bonusPercentage) override;
  std::int32_t ReflectedSpellBonusPercentage() override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // The statistics whose health vital the Warden listens to.
  engine::Ref<CharacterStats> subscribedStats_;
  engine::EventToken currentValueToken_ = 0, valueToken_ = 0, avoidToken_ = 0;
};

}  // namespace game
