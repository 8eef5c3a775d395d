#pragma once
// The Mage's hero character: its class, its typed skill tree and its skills' part in hit
// resolution (elemental mastery, faster refresh, energy boost, frost armour, a guard on every side).
#include <cstdint>
#include <memory>
#include <optional>

#include "characters/PlayerCharacter.h"
#include "combat/MageSkills.h"

namespace game {

class CharacterModel;
class CriticalChanceBuff;
class Energy;
class Health;
class PlayerController;

class MageCharacter : public PlayerCharacter {
 public:
  MageCharacter() { characterClass = CharacterClass::MAGE; }

  engine::Ref<CharacterModel> humanModel;
  engine::Ref<PlayerController> humanController;
  // Filled when the Mage starts.
  Health* healthStat = nullptr;
  Energy* energyStat = nullptr;
  engine::Ref<SecondWindSkill> secondWindSkill;
  std::shared_ptr<CriticalChanceBuff> secondWindBuff;

  MageSkills* Skills() const { return dynamic_cast<MageSkills*>(skills.Get()); }
  // The Mage among any characters, or none.
  static MageCharacter* Of(CustomCharacter* c);
  static const MageCharacter* Of(const CustomCharacter* c);
  void Init();
  // Second wind: at 40 percent health or less, once per combat.
  void OnDamageReceived(Health* sender, const DamageReceivedEventArgs& args) override;
  // Leaving combat lets second wind fire again.
  void CombatStateChange(CustomCharacter* sender) override;
  // The energy shield goes down first.
  void Death(const std::string& attackerName) override;

  // The skills' part in hit resolution and the vitals (CustomCharacter's class hooks).
  float ElementalBonusOfHitDealt(Hit& hit) override;
  void OnCriticalHitDealt(Hit& hit) override;
  void RewardHitDealt(Hit& hit) override;
  bool BlocksFromEverySide() const override { return true; }
  bool KeepsOffHandWithRangedWeapon() const override { return true; }
  // The corpse explosion hits with its skill's percentage.
  void PrepareSkillAttack(CustomAttack& attack, CustomSkill* skill) override;
  void OnHitTaken(Hit& hit) override;
  std::int32_t HealthPerLevel() const override;
  bool RangedDamageFollowsIntelligence() const override { return true; }
  const char* GuardSound(bool broken) const override { return broken ? "ENERGY_SHIELD_BREAK" : "ENERGY_SHIELD_HIT"; }
  // The fireball's burning ground crits once elemental mastery is learned, and deals the skill's
  // share of the ranged damage; the learned fireball sets the direct hit's percentage.
  bool FireballGroundCanCrit() override;
  float FireballGroundDamagePercentage() override { return static_cast<float>(FireballSkill::DamagePercentageWithAoe); }
  std::optional<std::int32_t> FireballDamagePercentage() override;
  // The grasp takes the skill's damage, and crits once elemental mastery is learned.
  void PrepareGraspOfThornsAttack(CustomAttack& attack, CustomSkill* skill) override;

 protected:
  void Start() override;

 private:
  // Looked up once, on the first hit that needs them.
  ElementalMasterySkill* Mastery();
  FasterRefreshSkill* Refresh();
  engine::Ref<ElementalMasterySkill> elementalMastery_;
  engine::Ref<FasterRefreshSkill> fasterRefresh_;
};

}  // namespace game
