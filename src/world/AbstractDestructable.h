#pragma once
// The level's destructibles: they stand on a grid cell, block it until they are broken (most free
// it then) and break with one hit. Breaking a container scatters its prepared fragments and then
// decides, in this order, between an item drop, a gem, gold, an explosion and an ambushing enemy.
#include <unordered_set>
#include <vector>

#include "dungeon/Cell.h"
#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Texture.h"
#include "types/CustomLootType.h"
#include "world/CustomDestructable.h"

namespace game {

class CustomTrigger;
class ExplosionTrigger;
class PlayerCharacter;

class AbstractDestructable : public engine::Component, public CustomDestructable, public ICellOccupied {
 public:
  // ---- Editor settings ----
  engine::Ref<engine::SceneObject> modelToHide;
  bool destructable = true;
  bool walkableAfterDestroy = true;  // the cell is freed when broken
  std::string destroySound;
  std::vector<engine::Ref<CustomTrigger>> destroyedTriggers;

  // ---- Run-time state ----
  CellPtr cell = nullptr;  // may be absent
  bool destroyed = false;
  bool initialized = false;
  engine::Ref<engine::Collider> col;
  engine::Ref<engine::Rigidbody> rb;
  engine::Vec3 hitSpot{};

  // The destructibles that exist now (added when created, removed when destroyed by the engine);
  // per runtime.
  static const std::unordered_set<AbstractDestructable*>& LiveDestructables();

  void Damage(engine::Transform* attackerTransform, CustomCharacter* attacker, HitEffectType hitEffectType) override;
  bool IsDestroyed() const override { return destroyed; }
  // Marked destructible and not yet destroyed.
  bool IsDestructable() const override { return destructable && !destroyed; }
  engine::SceneObject* GetSceneObject() override { return &sceneObject(); }
  // Once: occupies and registers its cell (the cell type stays).
  virtual void Init();
  virtual void DestroyDestructable();
  virtual void ShowHitEffect(engine::Transform* attackerTransform, CustomCharacter* attacker,
                             HitEffectType hitEffectType);
  bool IsCellOccupied(const Cell*) override { return true; }
  // One of its own enabled solid colliders on a layer of the mask comes within `radius` of
  // `center`; false while the object is inactive.
  bool HasColliderInSphere(int layerMask, engine::Vec3 center, float radius) const;

  AbstractDestructable();
  ~AbstractDestructable() override;

 protected:
  void Start() override { Init(); }
  PlayerCharacter* Player();

 private:
  engine::Ref<PlayerCharacter> player_;
};

// A breakable container (barrel, pot, urn).
class ContainerDestructable : public AbstractDestructable {
 public:
  static constexpr int ITEM_DROP_CHANCE = 3;
  static constexpr int MONEY_DROP_CHANCE = 30;
  static constexpr int ENEMY_SPAWN_CHANCE = 23;
  static constexpr int MIN_MONEY_DROP = 10;
  static constexpr int MONEY_DROP_SHARE_DIVISOR = 30;
  static constexpr float EXPLOSION_TRIGGER_SECONDS = 0.2f;
  static constexpr float EXPLOSION_LIFETIME_SECONDS = 1.0f;
  // Fragment bodies woken in one frame.
  static constexpr int FRAGMENT_WAKE_BATCH = 6;

  // ---- Editor settings ----
  CustomLootType lootType = CustomLootType::COMMON_BARREL_LOOT;
  engine::Ref<engine::SceneObject> Fragments;  // template
  engine::Ref<engine::SceneObject> fireExplosion;
  float Spread = 3.0f;
  float Force = 50.0f;
  float disableFragmentPhysicsAfter = 5.0f;
  bool canDropItems = true;
  bool canDropMoney = true;
  int tutorialGuaranteedMoneyDrop = 0;
  bool canDropGems = true;
  bool canSpawnEnemy = true;
  bool canExplode = true;
  int explosionChancePercentage = 30;
  bool scaleFragmentsToDestructable = true;
  float damageScaleFactor = 0.45f;
  engine::Ref<engine::SceneObject> minionTemplate;
  float explosionFragmentsForceMultiplier = 2.0f;

  // ---- Run-time state ----
  std::vector<engine::Ref<engine::Collider>> fragments;
  engine::Ref<engine::Transform> fragmentsTransform;
  std::vector<engine::Ref<engine::Rigidbody>> fragmentRigidbodies;
  bool fragmentsDetached = false;
  bool explosionBoostApplied = false;
  engine::Ref<ExplosionTrigger> explosionTrigger;
  // What the break gave (visible for testing): the drop object made, whether it exploded and the
  // enemy released.
  engine::Ref<engine::SceneObject> droppedObject;
  bool exploded = false;
  engine::Ref<engine::SceneObject> spawnedEnemy;

  void DestroyDestructable() override;
  void Explode();
  void DisableExplosionTrigger();
  void DisableFragmentPhysics();
  void SpawnEnemy();

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine DestructionRoutine();
  void KeepFragmentsOffCharacters();
  void DetachFragments();
  // The drop decision; true when something dropped.
  bool DropLoot();
};

// A web: no behaviour beyond the base; the target highlight reads its texture.
class WebDestructable : public AbstractDestructable {
 public:
  engine::Texture2DPtr targetHighlightTexture;
  const engine::Texture2DPtr& TargetHighlightTexture() const { return targetHighlightTexture; }
};

}  // namespace game
