/*
 * Breaks destructible level objects and plays out what follows. Objects enter a per-runtime live
 * set on construction and claim their grid cell in Init. A hit passes through Damage to
 * DestroyDestructable, which switches off the colliders, hides the model and may free the cell.
 * Containers then bring up fragments prepared in Start and run a routine that, over several
 * frames, wakes the pieces, refreshes pathfinding and settles on one outcome at most: loot, else
 * an explosion, else an enemy.
 */
#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/ExplosionTrigger.h"
#include "combat/FrostStateScript.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyStats.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "items/CustomItem.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomLootTypeGenerator.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "session/ProgressLedger.h"
#include "stats/CharacterStats.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "ui/screens/GuiManager.h"
#include "world/AbstractDestructable.h"
#include "world/CustomCameraShaker.h"
#include "world/CustomTrigger.h"
#include "world/InteractableDrawHint.h"
#include "world/StepTriggers.h"

namespace game {
namespace {

// The set does not own its entries; the destructor of AbstractDestructable erases each one.
struct LiveSet {
  explicit LiveSet(engine::Runtime&) {}
  std::unordered_set<AbstractDestructable*> live;
};

// Without a current runtime there is no set, so construction and destruction skip the registration
// and LiveDestructables hands out an empty one.
LiveSet* Live() { return engine::Runtime::HasCurrent() ? &engine::Runtime::Current().Service<LiveSet>() : nullptr; }

// The squared distance from the box to the point (0 inside).
float SqrDistance(const engine::Bounds& box, engine::Vec3 p) {
  const engine::Vec3 lo = box.min(), hi = box.max();
  // Clamping each coordinate gives the nearest point of the box: for a box from 0 to 2 on each
  // axis and the point (5, 1, 1) it is (2, 1, 1), and the result is 9.
  const engine::Vec3 nearest{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
  return (nearest - p).SqrMagnitude();
}

int LayerBit(const char* name) {
  const int layer = engine::LayerMask::NameToLayer(name);
  // A negative layer number means the name is unknown; shifting by it would be undefined, so it
  // adds no bit. Layer 3 gives 8.
  return layer >= 0 ? 1 << layer : 0;
}

}  // namespace

// ---- AbstractDestructable ----

AbstractDestructable::AbstractDestructable() {
  if (LiveSet* set = Live()) set->live.insert(this);
}

AbstractDestructable::~AbstractDestructable() {
  if (LiveSet* set = Live()) set->live.erase(this);
}

// This is a reference to the live set, not a copy: a destructable created or destroyed while a
// caller loops over it changes the set and can invalidate the loop's iterators.
const std::unordered_set<AbstractDestructable*>& AbstractDestructable::LiveDestructables() {
  static const std::unordered_set<AbstractDestructable*> kNone;
  LiveSet* set = Live();
  return set ? set->live : kNone;
}

PlayerCharacter* AbstractDestructable::Player() {
  if (!player_) player_ = CharacterManager::GetPlayerCharacter();
  return player_.Get();
}

void AbstractDestructable::Init() {
  // Init may be called repeatedly: without a grid it leaves `initialized` false, and a later call
  // does the whole job, once.
  if (initialized) return;
  DataModel* grid = DataModel::InstanceIfSet();
  if (!grid) return;  // waits for the grid
  CustomUtils::TakeOwnPart(sceneObject(), modelToHide);
  // The callback holds a Ref rather than a bare `this`, so it can still answer true after the
  // object is gone.
  AddLevelObjectDrawHint(sceneObject(),
                         [self = engine::Ref<AbstractDestructable>(this)] { return !self || self->destroyed; });
  const engine::Vec3 at = transform().position();
  cell = grid->GetCellAtPosition(at);
  if (cell) {
    grid->SetCellOccupied(cell, this);
    if (LevelManager::IsInstanceSet())
      if (CustomLevel* level = LevelManager::Instance().dungeonLevel.Get()) level->AddDestructableCell(*cell, this);
  } else {
    // The object still counts as initialized without a cell, which is why later code tests `cell`
    // before using it.
    engine::Log::Error("Destructable cell not found! " + engine::ToString(at));
  }
  Player();
  col = GetComponent<engine::Collider>();
  rb = GetComponent<engine::Rigidbody>();
  initialized = true;
}

void AbstractDestructable::Damage(engine::Transform* attackerTransform, CustomCharacter* attacker,
                                  HitEffectType hitEffectType) {
  if (!IsDestructable()) return;
  ShowHitEffect(attackerTransform, attacker, hitEffectType);
  DestroyDestructable();
}

void AbstractDestructable::ShowHitEffect(engine::Transform* attackerTransform, CustomCharacter* attacker,
                                         HitEffectType hitEffectType) {
  engine::SceneObject* effect =
      GuiManager::IsInstanceSet() ? GuiManager::Instance().GetHitEffect(hitEffectType) : nullptr;
  const auto* box = GetComponent<engine::BoxCollider>();
  if (!effect || !attackerTransform || !box || !engine::IsAlive(attacker)) return;
  // At the attacker's body height, over the middle of the box.
  const engine::Transform* anchor =
      attacker->frostScript ? &attacker->frostScript->transform() : &attacker->transform();
  const engine::Vec3 base = box->transform().position() + box->center();
  hitSpot = {base.x, anchor->position().y, base.z};
  engine::SceneObject& shown =
      engine::Runtime::Current().Instantiate(*effect, hitSpot, effect->transform().rotation(), &transform());
  shown.SetActive(true);
}

void AbstractDestructable::DestroyDestructable() {
  if (!destroySound.empty() && AudioManager::IsInstanceSet()) AudioManager::Instance().Play(destroySound);
  for (engine::Collider* c : sceneObject().GetComponents<engine::Collider>()) c->SetEnabled(false);
  if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) engine::Runtime::Current().Destroy(body);
  destroyed = true;
  CustomUtils::ClearCameraCenteredTargetIfMatches(Player(), this);
  if (engine::SceneObject* model = modelToHide.Get()) model->SetActive(false);
  // Unless the object is walkable after its destruction, its cell stays occupied.
  if (walkableAfterDestroy && cell)
    if (DataModel* grid = DataModel::InstanceIfSet()) grid->RemoveOccupiedCell(cell, this);
  // The triggers run last, so whatever they start finds the object already marked destroyed and
  // its model hidden.
  CustomUtils::ExecuteTrigger(&destroyedTriggers);
}

// Tests enabled, solid colliders on a layer of the mask. A broken object no longer matches, since
// DestroyDestructable disabled its colliders. Squared lengths are compared and touching counts:
// with radius 2 and a nearest point 2 away, 4 <= 4 holds.
bool AbstractDestructable::HasColliderInSphere(int layerMask, engine::Vec3 center, float radius) const {
  if (!sceneObject().activeInHierarchy()) return false;
  for (const engine::Collider* c : sceneObject().GetComponents<engine::Collider>()) {
    if (!c->enabled() || c->isTrigger() || !(layerMask & (1 << c->sceneObject().layer()))) continue;
    if (SqrDistance(c->bounds(), center) <= radius * radius) return true;
  }
  return false;
}

// ---- ContainerDestructable ----

void ContainerDestructable::Start() {
  AddDrawHint(*this, engine::draw::DrawKind::Container);
  CustomUtils::TakeOwnPart(sceneObject(), modelToHide);
  CustomUtils::TakeOwnPart(sceneObject(), fireExplosion);
  Init();
  const engine::SceneObject* shards = Fragments.Get();
  // A container without fragments still breaks: the later steps test `fragmentsTransform` or loop
  // over empty lists.
  if (!shards) return;
  // Made now and kept under the floor, so that a break only moves and wakes them.
  engine::SceneObject& set = engine::Runtime::Current().Instantiate(*shards, &transform());
  set.transform().SetLocalPosition({0.0f, -100.0f, 0.0f});
  set.transform().SetLocalRotation(engine::Quat::identity());
  fragmentsTransform = &set.transform();
  for (engine::Collider* c : set.GetComponentsInChildren<engine::Collider>(true)) fragments.emplace_back(c);
  for (engine::Rigidbody* b : set.GetComponentsInChildren<engine::Rigidbody>(true)) fragmentRigidbodies.emplace_back(b);
  KeepFragmentsOffCharacters();
  for (const auto& ref : fragmentRigidbodies)
    if (engine::Rigidbody* b = ref.Get()) {
      // While parked, the pieces must neither fall nor collide; DestructionRoutine reverses these
      // three settings body by body.
      b->SetIsKinematic(true);
      b->SetUseGravity(false);
      b->SetDetectCollisions(false);
    }
  for (const auto& ref : fragments)
    if (engine::Collider* c = ref.Get()) c->SetEnabled(false);
}

void ContainerDestructable::KeepFragmentsOffCharacters() {
  // Fragments bounce on the level and never push or block characters.
  const int characters = LayerBit("Hitbox") | LayerBit("Character");
  const int level = CustomUtils::GetDungeonMask() | LayerBit("Default");
  for (const auto& ref : fragments)
    if (engine::Collider* c = ref.Get()) {
      // Each group of bits is set in one mask and cleared in the other, so the two never
      // contradict each other. With level 0001 and characters 0110, empty masks become include
      // 0001 and exclude 0110.
      c->SetIncludeLayers((c->includeLayers() | level) & ~characters);
      c->SetExcludeLayers((c->excludeLayers() & ~level) | characters);
    }
  for (const auto& ref : fragmentRigidbodies)
    if (engine::Rigidbody* b = ref.Get()) {
      b->SetIncludeLayers((b->includeLayers() | level) & ~characters);
      b->SetExcludeLayers((b->excludeLayers() & ~level) | characters);
    }
}

void ContainerDestructable::DestroyDestructable() {
  AbstractDestructable::DestroyDestructable();
  // The pieces take the hidden model's place within this same call; left to the routine, they
  // could appear up to three frames late.
  DetachFragments();
  CustomCameraShaker::BigStomp();
  StartRoutine(DestructionRoutine());
}

void ContainerDestructable::DetachFragments() {
  engine::Transform* set = fragmentsTransform.Get();
  if (!set) return;
  const engine::SceneObject* model = modelToHide.Get();
  set->SetLocalScale(scaleFragmentsToDestructable && model ? model->transform().localScale()
                                                           : transform().localScale());
  // From here on OnDisable leaves the set alone, and the pieces outlast the container.
  fragmentsDetached = true;
  set->SetParent(transform().parent(), true);
  // Reparenting kept the world pose, which is still the parking place below the floor; this brings
  // the pieces to where the container stood.
  set->SetPositionAndRotation(transform().position(), transform().rotation());
  engine::Physics::SyncTransforms();
}

engine::Routine ContainerDestructable::DestructionRoutine() {
  // Breaks of neighbouring containers spread over up to three frames.
  for (int flip = 0; flip < 3; ++flip)
    if (Probability::RollFifty()) co_await engine::NextFrame{};
  const engine::Vec3 breakPoint = transform().position();
  if (fragmentsTransform) {
    KeepFragmentsOffCharacters();
    for (const auto& ref : fragments)
      if (engine::Collider* c = ref.Get()) c->SetEnabled(true);
    int woken = 0;
    for (const auto& ref : fragmentRigidbodies) {
      engine::Rigidbody* b = ref.Get();
      if (!b || !b->sceneObject().activeInHierarchy()) continue;
      b->SetDetectCollisions(true);
      b->SetUseGravity(true);
      // The body has to stop being kinematic before the impulse below, because forces do not move
      // a kinematic body.
      b->SetIsKinematic(false);
      b->WakeUp();
      b->AddExplosionForce(Force, breakPoint, Spread, 0.0f, engine::ForceMode::Impulse);
      // Waking is spread over frames. If the batch were 4, ten pieces would pause after the fourth
      // and the eighth. Pieces that are gone or inactive are not counted.
      if (++woken % FRAGMENT_WAKE_BATCH == 0) co_await engine::NextFrame{};
    }
    Invoke("DisableFragmentPhysics", disableFragmentPhysicsAfter, [this] { DisableFragmentPhysics(); });
  }
  co_await engine::NextFrame{};
  if (CharacterManager::IsInstanceSet()) CharacterManager::Instance().RecalculateAIPathfinding();
  co_await engine::NextFrame{};
  // The outcomes exclude each other: loot ends the routine, and only a container that does not
  // explode goes on to the enemy roll.
  if (DropLoot()) co_return;
  if (canExplode && Probability::RollPercent(static_cast<float>(explosionChancePercentage))) {
    co_await engine::NextFrame{};
    Explode();
    co_return;
  }
  if (canSpawnEnemy && Probability::RollPercent(static_cast<float>(ENEMY_SPAWN_CHANCE))) {
    for (int frame = 0; frame < 5; ++frame) co_await engine::NextFrame{};
    SpawnEnemy();
  }
}

bool ContainerDestructable::DropLoot() {
  PlayerCharacter* hero = Player();
  CharacterStats* stats = hero ? hero->Stats() : nullptr;
  const float bonus = stats && stats->MagicFindStat() ? static_cast<float>(stats->MagicFindStat()->Value()) : 0.0f;
  const bool startLevel = LevelManager::IsStartLevel();
  // Item, gem and money are tried in that order, and a win shuts out the rest. On the start level
  // all three rolls are off, leaving only the fixed tutorial amount below.
  const bool item = canDropItems && !startLevel && Probability::RollPercent(ITEM_DROP_CHANCE, bonus);
  const float gemChance = static_cast<float>(CustomPlatformUtils::IsMobile()
                                                 ? CustomLootTypeGenerator::DROP_CHANCE_GEM_CONTAINER_MOBILE
                                                 : CustomLootTypeGenerator::DROP_CHANCE_GEM_CONTAINER_NON_MOBILE);
  const bool gem = !item && canDropGems && !startLevel && !ProgressLedger::IsReplayNow() &&
                   Probability::RollPercent(gemChance, bonus);
  int money = 0;
  if (startLevel && tutorialGuaranteedMoneyDrop > 0) {
    money = tutorialGuaranteedMoneyDrop;
  } else if (!item && !gem && canDropMoney && !startLevel && Probability::RollPercent(MONEY_DROP_CHANCE, bonus)) {
    const int share =
        static_cast<int>(RPGEnemyStatCalculator::State().moneyToDropFromDungeonLevel / MONEY_DROP_SHARE_DIVISOR);
    // The share is cut to a whole number and then raised to the minimum: if 57 were divided by 10
    // and the minimum were 8, the share of 5 would become 8.
    money = CustomItemGenerator::GenerateMoneyCount(std::max(MIN_MONEY_DROP, share));
    const PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
    // Only rolled money can double; the tutorial amount stays as set.
    if (equipment && equipment->TestDoubleMoneyChance()) money *= 2;
  }
  if (!item && !gem && money <= 0) return false;
  const ItemManager* items = ItemManager::IsInstanceSet() ? &ItemManager::Instance() : nullptr;
  const engine::SceneObject* dropTemplate = !items ? nullptr
                                            : item ? items->lootDrop.Get()
                                            : gem  ? items->gemDrop.Get()
                                                   : items->moneyDrop.Get();
  std::vector<std::shared_ptr<CustomItem>> loot;
  if (item) loot = CustomLootTypeGenerator::PrepareDropItems(nullptr, lootType);
  if (gem) loot.push_back(CustomItemGenerator::GenerateMoney(CustomItemType::GEM, 0));
  // An item roll can be won and still yield an empty list; no bag is placed then.
  if (dropTemplate && (!item || !loot.empty())) {
    engine::SceneObject& drop =
        engine::Runtime::Current().Instantiate(*dropTemplate, transform().position(), engine::Quat::identity());
    drop.transform().SetParent(nullptr);
    if (auto* bag = drop.GetComponent<LootDropTrigger>()) {
      bag->lootSourceCharacter = nullptr;
      bag->lootItems = loot;
      if (!item && !gem) bag->money = money;
    }
    droppedObject = &drop;
  }
  // True even when no drop could be placed: a won roll still rules out the explosion and the
  // enemy.
  return true;
}

void ContainerDestructable::Explode() {
  exploded = true;
  // The pieces already received `Force` once in DestructionRoutine, so only the difference is
  // added: a multiplier of 3 gives 2 x `Force` more, 3 x in all. At 1 or below nothing is added,
  // and the flag keeps the boost from being applied twice.
  if (!explosionBoostApplied && explosionFragmentsForceMultiplier - 1.0f > 0.0f) {
    explosionBoostApplied = true;
    for (const auto& ref : fragmentRigidbodies)
      if (engine::Rigidbody* b = ref.Get(); b && !b->isKinematic())
        b->AddExplosionForce((explosionFragmentsForceMultiplier - 1.0f) * Force, transform().position(), Spread, 0.0f,
                             engine::ForceMode::Impulse);
  }
  if (engine::SceneObject* blast = fireExplosion.Get()) {
    // Detached, the blast no longer depends on the container and ends by its own lifetime.
    blast->transform().SetParent(nullptr, true);
    blast->SetActive(true);
    if (ExplosionTrigger* trigger = blast->GetComponentInChildren<ExplosionTrigger>(true)) {
      trigger->trapDamageScaleFactor = damageScaleFactor;
      explosionTrigger = trigger;
    }
    CustomUtils::DestroyAndNullObject(blast, EXPLOSION_LIFETIME_SECONDS);
  }
  CustomCameraShaker::BigExplosion();
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("FIRE_EXPLOSION", &transform());
  // The blast hurts only in its first moments.
  if (explosionTrigger)
    Invoke("DisableExplosionTrigger", EXPLOSION_TRIGGER_SECONDS, [this] { DisableExplosionTrigger(); });
}

void ContainerDestructable::DisableExplosionTrigger() {
  ExplosionTrigger* trigger = explosionTrigger.Get();
  if (!trigger) return;
  // Only the harmful part is switched off; the blast object stays until its timed destruction.
  trigger->SetEnabled(false);
  for (engine::Collider* c : trigger->sceneObject().GetComponents<engine::Collider>()) c->SetEnabled(false);
}

void ContainerDestructable::DisableFragmentPhysics() {
  for (const auto& ref : fragments) {
    engine::Collider* c = ref.Get();
    if (!c) continue;
    if (engine::Rigidbody* b = c->attachedRigidbody()) {
      // The body goes before the collider is disabled. A piece with a live body and no collider
      // would drop through the floor; without a body it stays where it came to rest.
      engine::Runtime::Current().DestroyImmediate(b);
      c->SetEnabled(false);
    }
  }
}

void ContainerDestructable::SpawnEnemy() {
  const engine::SceneObject* prototype = minionTemplate.Get();
  if (!prototype) return;
  engine::SceneObject& minion = engine::Runtime::Current().Instantiate(*prototype);
  minion.transform().SetParent(nullptr);
  minion.transform().SetPosition(cell ? cell->position : transform().position());
  // The minion is worth the summoned-enemy experience, whatever its template carries.
  if (auto* enemy = minion.GetComponent<EnemyCharacter>())
    if (EnemyStats* stats = enemy->Stats())
      stats->experience = RPGEnemyStatCalculator::State().summonedEnemyExperience;
  // It faces the hero: the way opposite to where the hero looks.
  if (const PlayerCharacter* hero = Player())
    minion.transform().Rotate(
        {0.0f, OrientationMethods::GetRotationDegree(OrientationMethods::GetOpposite(hero->targetOrientation)), 0.0f});
  if (auto* character = minion.GetComponent<CustomCharacter>()) character->SetSpawnPosition();
  spawnedEnemy = &minion;
}

// Covers a container disabled after it was marked destroyed but before DetachFragments ran, for
// instance by one of its own destroyed triggers. The parked set would never be used, so it is
// removed.
void ContainerDestructable::OnDisable() {
  if (destroyed && !fragmentsDetached)
    if (engine::Transform* set = fragmentsTransform.Get()) engine::Runtime::Current().Destroy(&set->sceneObject());
}

}  // namespace game
