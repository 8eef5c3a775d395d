#pragma once
// Explosions: short-lived objects whose trigger volume hurts what enters it. Their creators place
// them and set who caused them and with which attack; these components decide whom to hurt.
//
// ExplosionTrigger: the explosive fire arrow and exploding containers (no source: trap damage).
// CorpseExplosionTrigger: the Mage's corpse explosion, hurting only in its first 0.1 s.
// SelfDestructTrigger: a self-destructing enemy's blast, with no side check.
// PlayParticleAndDestroy: a one-shot visual effect that removes itself.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

class CustomAttack;
class CustomCharacter;

class CorpseExplosionTrigger : public engine::Component {
 public:
  static constexpr float kHitWindow = 0.1f;

  engine::Ref<CustomCharacter> sourceCharacter;
  std::shared_ptr<const CustomAttack> attack;
  bool canHit = true;

  virtual void OnTriggerContact(engine::Collider* collider);
  virtual void OnDestructableHit(engine::Collider* collider);

 protected:
  void OnEnable() override;
  void OnTriggerEnter(engine::Component& other) override;
};

class ExplosionTrigger : public engine::Component {
 public:
  // The hero takes at most one explosion hit per this much game time, from all explosions.
  static constexpr float playerExplosionDamageCooldown = 0.5f;

  engine::Ref<CustomCharacter> sourceCharacter;  // none: a trap explosion
  std::shared_ptr<const CustomAttack> attack;
  engine::Ref<CustomCharacter> firstHitCharacter;  // the character the arrow struck, if any
  float trapDamageScaleFactor = 0.45f;
  std::int32_t comboDamageBonus = 0;
  std::int32_t comboCriticalBonus = 0;
  bool comboPointAdded = false;
  bool firstHit = true;

  virtual void OnTriggerContact(engine::Collider* collider);
  virtual void OnDestructableHit(engine::Collider* collider);

 protected:
  void OnEnable() override;
  void OnTriggerEnter(engine::Component& other) override;

 private:
  // The burning of Explosive Shot on a target the blast touched.
  void MaybeBurn(CustomCharacter* source, CustomCharacter* target);
};

class SelfDestructTrigger : public engine::Component {
 public:
  engine::Ref<CustomCharacter> sourceCharacter;  // none: a trap blast
  std::int32_t trapDamageAmount = 0;

  virtual void OnTriggerContact(engine::Collider* collider);

 protected:
  void OnEnable() override;
  void OnTriggerEnter(engine::Component& other) override;
};

class PlayParticleAndDestroy : public engine::Component {
 public:
  float duration = 1.0f;

 protected:
  void Start() override;
};

}  // namespace game
