#pragma once
// The Mage's Lightning Hands: a channelled stream of lightning into the space ahead. The use
// spends the energy and holds the casting animation; its event switches the lightning on and
// ticks damage on the character ahead (the side cells too at rank 5, the cell beyond when nothing
// blocks the one ahead); every character is stunned by its first hit until the channel ends.
// Under free movement square footprints along the hero's facing replace the cells, and the reach
// queries tell the hero controller which targets the lightning can reach.
#include <set>
#include <string>
#include <unordered_set>

#include "combat/CustomAction.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class Cell;
class CustomDestructable;

class LightningHandsAction : public TriggerAttackAction {
 public:
  static constexpr float SchemeEightReachTargetCone = 30.0f;
  static constexpr float SchemeEightTargetSwitchMargin = 5.0f;

  engine::Ref<engine::SceneObject> effectTemplate;
  std::string animationLoopBool;
  float lastHitTime = -1.0f;
  float damagePeriod = 1.0f;
  float endStunTime = -1.0f;
  std::unordered_set<CustomCharacter*> hitCharacters;
  std::unordered_set<CustomCharacter*> schemeEightDamagePeriodHits;
  std::unordered_set<CustomDestructable*> schemeEightDestructiblesHit;
  bool damagingEnabled = false;
  bool schemeEightActionActive = false;
  float sideEffectAngle = 20.0f;
  engine::Ref<engine::SceneObject> leftEffectInstance;
  engine::Ref<engine::SceneObject> rightEffectInstance;
  engine::Vec3 leftEffectLocalPosition{-0.515f, 1.16f, 0.436f};
  engine::Vec3 rightEffectLocalPosition{0.612f, 1.16f, 0.578f};
  bool sideAoeEnabled = false;

  void Init(CustomSkill* skillToPerform, CustomCharacter* performer) override {
    TriggerAttackAction::Init(skillToPerform, performer);
  }
  bool StartAction() override;
  void ShootProjectile() override;
  // The end of the channel, after the skill's duration.
  void StopTrigger();
  bool AutoRotateSchemeEightTowardTarget() const override;
  bool IsSchemeEightFacingActive() const;
  CustomCharacter* GetSchemeEightReachableTarget(engine::Vec3 desiredDirection, engine::Component* currentTarget);
  bool IsSchemeEightFacingTargetReachable(engine::Component* target);

 protected:
  void OnDisable() override;

 private:
  struct Footprints {
    engine::Quat rotation{};
    CustomCharacter* forwardTarget = nullptr;
    bool canExtend = false;
    engine::Vec3 forwardCenter{}, leftCenter{}, rightCenter{}, extendedCenter{};
  };

  void EnsureSideEffectInstances();
  engine::SceneObject* CreateSideEffectInstance(engine::Vec3 localPosition, float localYaw, const std::string& suffix);
  void SetEffectsActive(bool on, bool sides);
  void DoDamage();
  engine::Routine DamageLoop();
  void GridTick();
  void SchemeEightTick();
  Footprints GetSchemeEightAttackFootprints(engine::Vec3 forward, bool useProposedFacingCell);
  bool IsSchemeEightFootprintTarget(engine::Component* requested, CustomCharacter* selected, engine::Vec3 center,
                                    engine::Quat rotation);
  CustomDestructable* FindSchemeEightDestructable(engine::Vec3 center, engine::Quat rotation,
                                                  const std::unordered_set<CustomDestructable*>* excluded,
                                                  engine::Component* requested);
  void DamageSchemeEightDestructables(engine::Vec3 center, engine::Quat rotation);
  void DamageCharacterOrDestructableAtCell(Cell* cell);
  void DamageTargetCharacter(CustomCharacter* targetCharacter);
  std::int32_t Rank() const;
};

}  // namespace game
