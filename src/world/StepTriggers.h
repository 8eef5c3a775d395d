#pragma once
// Small components that react when a character touches their volume: pressure plates and the
// objects they fire.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Colliders.h"

namespace game {

class CustomCharacter;
class CustomItem;
class CustomTrigger;

// What a pressure plate fires (traps, music, hints).
class IStepTriggerable {
 public:
  virtual ~IStepTriggerable() = default;
  virtual void Activate() = 0;
  virtual void Activate(CustomCharacter* character) = 0;
};

// A pressure plate: any character pressing it plays its animation; when the press has played
// out the plate fires the object `trigger` (its step-triggerable, else its interactable). A
// step-triggerable is sprung on the character still standing on the plate, so that the jaws
// catch whoever pressed them; with nobody left on the plate they snap shut on nothing.
class TrapStepTrigger : public engine::Component, public engine::AnimationEventReceiver {
 public:
  bool canRepeat = false;
  bool triggered = false;
  engine::Ref<engine::SceneObject> trigger;
  engine::Ref<engine::Animator> animator;
  std::string activationSound;
  // The characters on the plate now, in the order they stepped on.
  std::vector<engine::Ref<CustomCharacter>> standing;

  // The press has played out: fires the object.
  void ActivationFinished();
  // The plate has risen again: a repeating plate may be pressed again.
  void DeactivationFinished() { triggered = false; }
  bool OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;
  // The first living character still on the plate, or none.
  CustomCharacter* Victim() const;

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Component& other) override;
  void OnTriggerExit(engine::Component& other) override;
};

// A volume that hurts the characters touching it with trap hits of the share `damageScaleFactor`
// of the hero's maximum health: once, or with `repeatDamage` every `repeatTimeInSec` while the
// target stays. Each target has its own damage flag and at most one repeat routine.
class DamageTrigger : public engine::Component {
 public:
  static constexpr const char* CHARACTER_COLLIDER_NAME = "CharacterCollider";
  static constexpr float DAMAGE_SWITCHED_OFF_RECHECK_SECONDS = 0.1f;

  float repeatTimeInSec = 1.0f;
  bool repeatDamage = false;
  bool ignoreBoss = false;
  bool canDoDamage = true;
  float damageScaleFactor = 0.45f;

  // The targets being hurt now (`doDamage` of each); visible for testing.
  bool IsDoingDamageTo(const CustomCharacter* target) const;

 protected:
  void OnTriggerEnter(engine::Component& other) override { Enter(other); }
  void OnTriggerExit(engine::Component& other) override { Leave(other); }
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void OnDisable() override { doDamage_.clear(); }

 private:
  void Enter(engine::Component& other);
  void Leave(engine::Component& other);
  void TrapHit(CustomCharacter& target);
  engine::Routine RepeatDamage(engine::Ref<CustomCharacter> target);
  // Per target: the flag its repeat routine checks, and whether that routine runs.
  std::set<const CustomCharacter*> doDamage_;
  std::set<const CustomCharacter*> repeating_;
};

// Lists the loot bag it is a part of while the bag exists, in every runtime of the process, so
// that LootDropTrigger::FindOnFloor can tell the bags a search would find without walking every
// object of the loaded scenes.
class LiveLootBag {
 protected:
  LiveLootBag();
  LiveLootBag(const LiveLootBag&);  // the copy is listed as a bag of its own
  LiveLootBag& operator=(const LiveLootBag&) { return *this; }
  ~LiveLootBag();
};

// The loot bag that enemies and containers drop: the hero picks it up by walking over it. Its
// pick-up volume is twice as wide and deep under control scheme 8.
class LootDropTrigger : public engine::Component, private LiveLootBag {
 public:
  static constexpr float DESTROY_AFTER_PICKUP_SECONDS = 0.1f;

  // What `FindAll<LootDropTrigger>(false)` of the current runtime gives, in its order, without
  // walking the scenes: the bags that exist and are reached, two or more sorted by their places in
  // the scenes (the autoplay asks whenever it plans).
  static std::vector<LootDropTrigger*> FindOnFloor();

  engine::Ref<engine::Animator> animator;
  engine::Ref<CustomCharacter> lootSourceCharacter;
  std::vector<std::shared_ptr<CustomItem>> lootItems;
  int money = 0;
  std::string lootSound, flyUpSound, dropSound;
  bool rarityEffects = true;
  engine::Ref<engine::SceneObject> commonEffect, uncommonEffect, rareEffect, outstandingEffect, exceptionalEffect,
      masterEffect, eliteEffect, epicEffect, legendaryEffect, heroicEffect, divineEffect, uniqueEffect;
  engine::Ref<engine::BoxCollider> pickupTrigger;
  engine::Vec3 originalPickupSize{};
  bool expandedPickupTrigger = false;
  bool lootCollected = false;

  void PlayDropSound();
  void PlayFlyUpSound();
  // Once: the sound, the items into the hero's loot list, the gold paid, the bag gone 0.1 s later.
  void PickUp();
  // The pick-up size for the current control scheme; set only when the choice changes.
  void ApplyPickupSize();

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override { ApplyPickupSize(); }
  void OnTriggerEnter(engine::Component& other) override;

 private:
  bool sizeApplied_ = false;
};

// The drop templates of the item manager (its `lootDrop`, `moneyDrop` and `gemDrop`): each a loot
// bag with a pick-up volume on the floor, its sounds and its rarity glows. Made once per item manager.
class ItemManager;
void AddLootBagTemplates(ItemManager& items);

// Starts the combat music.
class MusicStepTriggerable : public engine::Component, public IStepTriggerable {
 public:
  void Activate() override;
  void Activate(CustomCharacter*) override { Activate(); }
};

// Shows the swipe hint once, when the hero's control scheme turns (schemes 1, 5, 7, 8) or strafes
// (schemes 4, 6) by swiping.
class ShowSwipeAnimationTriggerable : public engine::Component, public IStepTriggerable {
 public:
  bool strafing = false;
  bool turning = false;
  bool activated = false;
  void Activate() override;
  void Activate(CustomCharacter*) override { Activate(); }
};

// The hero entering the volume fires `trigger`; the activator then goes when asked.
class StepCustomTriggerActivator : public engine::Component {
 public:
  engine::Ref<CustomTrigger> trigger;
  bool destroyAfterTrigger = true;

 protected:
  void OnTriggerEnter(engine::Component& other) override;
};

}  // namespace game
