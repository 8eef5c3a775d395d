#pragma once
// The arrows of the Ranger's skill shots. Each replaces what the plain arrow does on a character
// and on level geometry: a double arrow, a confusing one, one that explodes in fire, one that
// freezes, and the lightning arrow that passes through every enemy it touches.
#include <cstdint>
#include <unordered_set>

#include "combat/ArrowProjectile.h"

namespace game {

class ComboArrowProjectile : public ArrowProjectile {
 public:
  // The second arrow, a child of the first.
  engine::Ref<engine::SceneObject> secondArrow;

  bool OnCharacterHit(CustomCharacter* targetCharacter, engine::Collider* collider, CustomAttack* usedAttack) override;
  void OnEnvironmentHit(engine::Collider* collider) override;
};

// The kinds that end by losing body, collider, trail and arrow component before they go.
class SelfDestroyingArrowProjectile : public ArrowProjectile {
 protected:
  void DestroyObject();
  void PlayAtShooter(const char* sound) const;
};

class ConfusionArrowProjectile : public SelfDestroyingArrowProjectile {
 public:
  static constexpr float CONFUSION_SECONDS = 3.0f;

  bool OnCharacterHit(CustomCharacter* targetCharacter, engine::Collider* collider, CustomAttack* usedAttack) override;
  void OnEnvironmentHit(engine::Collider* collider) override;
};

class FireArrowProjectile : public SelfDestroyingArrowProjectile {
 public:
  // Holds the explosion trigger; detached and set off on impact.
  engine::Ref<engine::SceneObject> fireExplosion;

  bool OnCharacterHit(CustomCharacter* targetCharacter, engine::Collider* collider, CustomAttack* usedAttack) override;
  void OnEnvironmentHit(engine::Collider* collider) override;
  // The explosion's trigger does the damage: the destructible takes none directly.
  void OnDestructableHit(engine::Collider* collider) override;

 protected:
  void FireArrowExplosion(CustomCharacter* target);
};

class FrostArrowProjectile : public SelfDestroyingArrowProjectile {
 public:
  engine::Ref<engine::SceneObject> frostExplosionTemplate;

  bool OnCharacterHit(CustomCharacter* targetCharacter, engine::Collider* collider, CustomAttack* usedAttack) override;
  void OnEnvironmentHit(engine::Collider* collider) override;

 protected:
  void FrostArrowExplosion();
};

class LightningArrowProjectile : public ArrowProjectile {
 public:
  engine::Ref<engine::SceneObject> lightingEffect;
  // The shooter's combo bonuses taken at launch.
  std::int32_t comboDamageBonus = 0;
  std::int32_t comboCriticalBonus = 0;
  bool comboPointAdded = false;
  // The arrow still deals damage.
  bool doDamage = true;
  std::unordered_set<const CustomCharacter*> alertedTargets;
  std::unordered_set<const engine::Collider*> alertedBlockers;

  // Takes the shooter's combo bonuses; called when the bow or the wand launches it.
  void Init();
  // Always true: the arrow flies on.
  bool OnCharacterHit(CustomCharacter* targetCharacter, engine::Collider* collider, CustomAttack* usedAttack) override;
  // A hit the burst decided without contact.
  bool OnCharacterHit(CustomCharacter* targetCharacter, engine::Vec3 hitPosition, CustomAttack* usedAttack);
  void OnEnvironmentHit(engine::Collider* collider) override;
  using ArrowProjectile::PlayArrowHitEffects;
  void PlayArrowHitEffects(CustomCharacter* target, engine::Vec3 position);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Component& other) override;
  // Once per enemy of this arrow, for the hero's arrows that still deal damage.
  bool ShouldAlertTarget(CustomCharacter* target);
  void AlertBlocker(engine::Collider* blocker);
};

}  // namespace game
