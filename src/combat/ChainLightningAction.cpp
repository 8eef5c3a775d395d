/*
 * Plays out a chain lightning cast as one timed routine. ShootProjectile starts StrikeRoutine,
 * which picks the first target by a touch test (free movement only) and then a sorted ray cast,
 * and afterwards asks TryFindNextChainTarget for each jump. CreateLightningRayBetween makes the
 * ray for every strike, and an enemy takes its damage through that ray's own copy of the attack.
 * The routine's local variables carry the chain: the transform the next ray starts from, the point
 * the next search measures from, and what has already been struck.
 */
#include "combat/ChainLightningAction.h"

#include <algorithm>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/FrostStateScript.h"
#include "combat/MageCharacter.h"
#include "combat/MageSkills.h"
#include "combat/ProjectileFlight.h"
#include "combat/SpellRaycasts.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "types/CustomConstants.h"
#include "world/AbstractDestructable.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {
constexpr float kPointBlankRadius = 0.02f;
// Compared with a squared distance, so it allows a gap of 0.0001 units.
constexpr float kTouchSqrDistance = 1e-8f;
constexpr float kStandingOnContainer = 0.01f;

const ChainLightningSkill* ChainSkillOf(CustomCharacter* caster) {
  return PlayerSkills::HeroSkillAs<ChainLightningSkill>(caster, Skill::MAGE__CHAIN_LIGHTNING);
}

// Aims at the centre of the active body collider. Without a controller or collider it falls back
// to a point fallbackHeight above the target's position.
engine::Vec3 AimPoint(CustomCharacter& target, float fallbackHeight) {
  if (CustomController* controller = target.controller.Get())
    if (engine::Collider* body = controller->GetActiveCharacterCollider()) return body->bounds().center;
  return target.transform().position() + engine::Vec3{0, fallbackHeight, 0};
}

// The direction when it is usable: longer than the float epsilon and not behind the caster.
bool Usable(engine::Vec3 d, engine::Vec3 forward) {
  // The squared length is tested, so anything shorter than about 0.00035 units is refused before
  // it reaches normalisation. Height is left out of the second test, so a target well above or
  // below still passes, as does one exactly to the side, where the dot product is 0.
  return d.SqrMagnitude() > std::numeric_limits<float>::epsilon() &&
         engine::Vec3::Dot(Horizontal(d), forward) >= 0.0f;
}

// Anything that is not a ContainerDestructable also counts as sure to explode, so the jump search
// passes over it. A container with a chance of 99 can still be chosen, one with 100 cannot.
bool ExplodesForSure(const engine::Collider* collider) {
  const auto* container = dynamic_cast<const ContainerDestructable*>(CustomUtils::GetDestructable(collider));
  return !container || container->explosionChancePercentage > 99;
}
}  // namespace

engine::Transform& ChainLightningAction::BodyPoint(CustomCharacter& enemy) {
  FrostStateScript* frost = enemy.frostScript.Get();
  return frost ? frost->transform() : enemy.transform();
}

// The scheme 8 reach needs both the falloff constant and a freely moving hero; in every other case
// RaycastDistance applies.
float ChainLightningAction::FirstStrikeReach() const {
  const auto* hero = CustomCharacter::HeroOf(character.Get());
  return CustomConstants::SCHEME_EIGHT_SHOT_RANGE_FALLOFF && hero && CustomUtils::IsFreeMovement(hero)
             ? CustomConstants::SCHEME_EIGHT_CHAIN_LIGHTNING_REACH
             : RaycastDistance;
}

// Starts from the hand's forward direction and bends towards the hero's selected target only if
// that target passes each check; any failure returns plain forward. The range is measured from the
// hero's position, not from origin, while the sight line and the direction are taken from origin.
engine::Vec3 ChainLightningAction::GetInitialRayDirection(engine::Vec3 origin) const {
  const engine::Vec3 forward = spawnTransform ? spawnTransform->forward() : engine::Vec3::forward();
  auto* hero = CustomCharacter::HeroOf(character.Get());
  if (!hero || !CustomUtils::IsFreeMovement(hero)) return forward;
  engine::Component* target = hero->targetCharacter.Get();
  if (!target || engine::Vec3::Distance(hero->transform().position(), target->transform().position()) >
                     CustomConstants::SCHEME_EIGHT_CHAIN_LIGHTNING_TARGET_RANGE)
    return forward;
  engine::Vec3 aim;
  if (auto* enemy = CustomCharacter::EnemyOf(target)) {
    if (!enemy->isAlive || enemy->friendly || !enemy->characterEnabled ||
        !CustomUtils::CanSeeEnemy(hero, enemy, CustomConstants::SCHEME_EIGHT_CHAIN_LIGHTNING_TARGET_RANGE))
      return forward;
    aim = AimPoint(*enemy, 1.5f);
  } else if (auto* destructible = dynamic_cast<AbstractDestructable*>(target)) {
    if (destructible->IsDestroyed() || !destructible->IsDestructable()) return forward;
    const auto* collider = destructible->GetComponent<engine::Collider>();
    aim = collider ? collider->bounds().center : destructible->transform().position() + engine::Vec3{0, 0.8f, 0};
  } else {
    return forward;
  }
  // The visible aim point on the target comes with scheme eight's targeting; the sight line to
  // the aim point serves until then.
  const engine::Vec3 d = aim - origin;
  if (CustomUtils::HasSchemeEightCombatLineOfSight(origin, aim, &target->transform()) &&
      Usable(d, character->transform().forward()))
    return NormalizedOrZero(d);
  return forward;
}

// Returns null when the template or source is missing, or when the copy carries no
// ChainLightningRaycast, so callers that use the ray must test it.
ChainLightningRaycast* ChainLightningAction::CreateLightningRayBetween(engine::Transform* source,
                                                                      engine::Vec3 targetPosition) {
  if (!projectileTemplate || !source) return nullptr;
  engine::SceneObject& copy =
      engine::Runtime::Current().Instantiate(*projectileTemplate, source->position(), engine::Quat::identity());
  copy.transform().SetParent(nullptr, true);
  copy.transform().LookAt(source->position() + source->forward());
  auto* ray = copy.GetComponent<ChainLightningRaycast>();
  if (!ray) return nullptr;
  ray->sourceCharacter = character;
  // The attack is cloned because the damage percentage is changed per ray; writing to the shared
  // attack would carry one strike's value over to the next.
  ray->attack = attack ? attack->Clone() : std::make_shared<CustomAttack>();
  if (const ChainLightningSkill* skill = ChainSkillOf(character.Get()))
    ray->attack->damagePercentage = skill->DamagePercentage();
  ray->targetPosition = targetPosition;
  ray->Init();
  return ray;
}

void ChainLightningAction::OnDestructableHit(engine::Collider* collider) {
  // A collider without a destructable behind it is ignored.
  if (CustomDestructable* d = CustomUtils::GetDestructable(collider))
    d->Damage(&transform(), character.Get(), HitEffectType::YELLOW);
}

void ChainLightningAction::ShootProjectile() { platform::Scheduler::RunBound(StrikeRoutine(), sceneObject()); }

// Exactly one output is set when this returns true, and neither when it returns false. Choosing a
// container also changes it, so call this only when the strike will really follow.
bool ChainLightningAction::TryFindNextChainTarget(engine::Vec3 fromPos, EnemyCharacter* lastEnemyHit,
                                                  const std::vector<engine::Ref<CustomCharacter>>& alreadyHit,
                                                  const std::unordered_set<const engine::Collider*>& alreadyHitContainers,
                                                  int layerMask, EnemyCharacter*& enemyOut,
                                                  engine::Collider*& containerOut) {
  enemyOut = nullptr;
  containerOut = nullptr;
  // Sight is judged from the last enemy struck, or from the caster if there is none yet, while
  // distance is measured from fromPos. After a jump to a container these are two different places.
  CustomCharacter* observer = lastEnemyHit ? lastEnemyHit : character.Get();
  float enemyDistance = std::numeric_limits<float>::max();
  if (observer && CharacterManager::IsInstanceSet())
    for (EnemyCharacter* enemy : CharacterManager::Instance().GetVisibleEnemies(observer, false)) {
      if (!enemy->isAlive || enemy->friendly ||
          std::any_of(alreadyHit.begin(), alreadyHit.end(), [enemy](const auto& r) { return r.Get() == enemy; }))
        continue;
      const float d = engine::Vec3::Distance(fromPos, BodyPoint(*enemy).position());
      // Enemies are not held to ChainSearchRadius here; that radius limits the containers alone.
      // At equal distances the enemy found first is kept.
      if (!enemyOut || d < enemyDistance) enemyOut = enemy, enemyDistance = d;
    }
  float containerDistance = std::numeric_limits<float>::max();
  CustomUtils::ColliderBuffer found = CustomUtils::RentColliders();
  const int n = CustomUtils::OverlapSphereBuffered(fromPos, ChainSearchRadius, layerMask, found,
                                                   engine::QueryTriggerInteraction::UseGlobal);
  for (int i = 0; i < n; ++i) {
    engine::Collider* c = found[i];
    if (!c || alreadyHitContainers.count(c) || !CustomUtils::HitDestructableContainer(c)) continue;
    const engine::Vec3 centre = c->bounds().center;
    const float d = engine::Vec3::Distance(centre, fromPos);
    // A container centred on the search point is skipped, so the chain does not jump to the spot
    // it already stands on.
    if (d <= kStandingOnContainer || ExplodesForSure(c)) continue;
    if (!containerOut || d < containerDistance) containerOut = c, containerDistance = d;
  }
  CustomUtils::ReturnColliders(std::move(found));
  if (!enemyOut && !containerOut) return false;
  // A tie goes to the enemy: with both at 4 units the enemy is taken, with the container at 3 the
  // container is.
  if (enemyOut && (!containerOut || !(containerDistance < enemyDistance))) {
    containerOut = nullptr;
    return true;
  }
  enemyOut = nullptr;
  // Must be set before the caller damages the container, since that damage is what breaks it.
  if (auto* container = dynamic_cast<ContainerDestructable*>(CustomUtils::GetDestructable(containerOut)))
    container->canExplode = false;
  return true;
}

engine::Routine ChainLightningAction::StrikeRoutine() {
  if (!spawnTransform) co_return;
  CustomCharacter* caster = character.Get();
  auto* hero = CustomCharacter::HeroOf(caster);
  // Read once, so the whole first strike follows one scheme even though the routine spans several
  // waits.
  const bool schemeEight = hero && CustomUtils::IsFreeMovement(hero);
  const float firstStrikeReach = FirstStrikeReach();
  const engine::Vec3 spawnAt = spawnTransform->position();
  // Under free movement the ray starts above the caster's own position at the height of the hand,
  // so something standing between body and hand is not skipped.
  const engine::Vec3 firstRayOrigin =
      schemeEight ? engine::Vec3{caster->transform().position().x, spawnAt.y, caster->transform().position().z}
                  : spawnAt;
  const engine::Vec3 firstRayDirection = GetInitialRayDirection(firstRayOrigin);
  std::vector<engine::Ref<CustomCharacter>> alreadyHitCharacters;
  std::unordered_set<const engine::Collider*> alreadyHitContainers;
  const int layerMask = CustomUtils::GetDungeonOrCharacterMask();
  engine::Ref<engine::Transform> sourceTransform = spawnTransform.Get();
  engine::Ref<EnemyCharacter> lastEnemyHit;
  bool chainStarted = false;
  engine::Vec3 lastFromPos = firstRayOrigin;
  // Counts the jumps after the first target, so 2 allows three targets in all.
  int remainingHops = Jumps;
  // Counts enemies only. In a chain of container, enemy, enemy, the first enemy still takes the
  // full percentage and the second the next-hit one.
  int enemyHitCount = 0;
  const ChainLightningSkill* skill = ChainSkillOf(caster);

  // The first enemy struck takes the full percentage, every later one the next-hit percentage.
  const auto strike = [&](EnemyCharacter& enemy, engine::Vec3 hitPosition) {
    engine::Transform& body = BodyPoint(enemy);
    if (ChainLightningRaycast* ray = CreateLightningRayBetween(sourceTransform.Get(), body.position())) {
      // CreateLightningRayBetween has already set the full percentage; it is replaced here, before
      // OnCharacterHit passes the attack on.
      if (skill && enemyHitCount > 0)
        ray->attack->damagePercentage = static_cast<std::int32_t>(skill->NextHitDamagePercentage());
      ray->OnCharacterHit(&enemy, hitPosition, ray->attack.get());
    }
    // Moved on only after the ray is made, because that ray has to start at the previous target.
    sourceTransform = &body;
    lastFromPos = body.position();
    alreadyHitCharacters.emplace_back(&enemy);
    lastEnemyHit = &enemy;
    ++enemyHitCount;
  };
  const auto isHittableEnemy = [&](const engine::Collider* c) -> EnemyCharacter* {
    auto* enemy = CustomCharacter::EnemyOf(CustomUtils::GetTargetCharacter(caster, c));
    if (!enemy || !enemy->isAlive || enemy->friendly) return nullptr;
    const bool struck = std::any_of(alreadyHitCharacters.begin(), alreadyHitCharacters.end(),
                                    [enemy](const auto& r) { return r.Get() == enemy; });
    // An enemy already in the list is refused, so the chain cannot strike the same one twice.
    return struck ? nullptr : enemy;
  };
  const auto startFromContainer = [&](engine::Collider* c) {
    // Other destructables take the damage but do not start a chain. A container that does start
    // one uses up no jump, so both are still left.
    if (!CustomUtils::HitDestructableContainer(c)) return;
    alreadyHitContainers.insert(c);
    chainStarted = true;
    sourceTransform = &c->transform();
    lastFromPos = c->transform().position();
  };

  if (CustomController* controller = caster ? caster->controller.Get() : nullptr) controller->Play("LIGHTNING_SHOOT");
  CustomCameraShaker::MediumExplosion();
  bool handled = false;
  bool waitAfterFirst = false;
  // A point behind the origin, used for the touch test's alerts. There the impact lies practically
  // on the origin, which would give no direction to come from.
  const engine::Vec3 incoming = firstRayOrigin - firstRayDirection * CharacterManager::ProjectileAlertIncomingBack;

  if (schemeEight) {
    CustomUtils::ColliderBuffer overlaps = CustomUtils::RentColliders();
    const int n = CustomUtils::OverlapSphereBuffered(firstRayOrigin, kPointBlankRadius, layerMask, overlaps,
                                                     engine::QueryTriggerInteraction::Collide);
    const auto touches = [&](const engine::Collider* c) {
      // The caster's own colliders are left out, and the collider must really reach the origin;
      // merely lying within the 0.02 overlap radius is not enough.
      return c && !c->transform().IsChildOf(caster->transform()) &&
             (c->ClosestPoint(firstRayOrigin) - firstRayOrigin).SqrMagnitude() <= kTouchSqrDistance;
    };
    // Destructables and environment are tried in a first pass over all overlaps and enemies in a
    // second, so a wall touching the origin stops the spell whatever order the overlaps come in.
    for (int i = 0; i < n && !handled; ++i) {
      engine::Collider* c = overlaps[i];
      if (!touches(c)) continue;
      if (CustomUtils::HitDestructable(c)) {
        const engine::Vec3 nearest = c->ClosestPoint(firstRayOrigin);
        CharacterManager::AlertProjectileImpact(caster, nearest, nullptr, incoming);
        OnDestructableHit(c);
        CreateLightningRayBetween(sourceTransform.Get(), nearest);
        startFromContainer(c);
        handled = true;
      } else if (CustomUtils::HitEnvironment(c)) {
        CharacterManager::AlertProjectileImpact(caster, c->bounds().ClosestPoint(firstRayOrigin), nullptr, incoming);
        CreateLightningRayBetween(sourceTransform.Get(), c->ClosestPoint(firstRayOrigin));
        // chainStarted stays false, so the spell ends at the wall after its ray is drawn.
        handled = true;
      }
    }
    for (int i = 0; i < n && !handled; ++i) {
      engine::Collider* c = overlaps[i];
      EnemyCharacter* enemy = touches(c) ? isHittableEnemy(c) : nullptr;
      if (!enemy) continue;
      const engine::Vec3 aim = AimPoint(*enemy, 1.5f);
      // A touching enemy is passed over if its aim point lies behind the ray direction or is out
      // of sight; the ray cast below then still gets its turn.
      if (engine::Vec3::Dot(aim - firstRayOrigin, firstRayDirection) < 0.0f ||
          !CustomUtils::HasSchemeEightCombatLineOfSight(firstRayOrigin, aim, &enemy->transform()))
        continue;
      strike(*enemy, c->ClosestPoint(firstRayOrigin));
      chainStarted = handled = waitAfterFirst = true;
    }
    // Handed back before the first wait, so the buffer is not held while the routine is suspended.
    CustomUtils::ReturnColliders(std::move(overlaps));
  }

  if (!handled) {
    CustomUtils::RaycastHitBuffer hits = CustomUtils::RentRaycastHits();
    const int n = CustomUtils::RaycastSorted(firstRayOrigin, firstRayDirection, firstStrikeReach, layerMask, hits,
                                             engine::QueryTriggerInteraction::UseGlobal);
    // Hits come sorted, and the first one that can be acted on ends the loop. Dead, friendly or
    // otherwise unmatched characters do not stop the ray.
    for (int i = 0; i < n && !handled; ++i) {
      engine::Collider* c = hits[i].collider.Get();
      if (!c) continue;
      const engine::Vec3 point = hits[i].point;
      if (CustomUtils::HitDestructable(c)) {
        CharacterManager::AlertProjectileImpact(caster, point, nullptr, firstRayOrigin);
        OnDestructableHit(c);
        CreateLightningRayBetween(sourceTransform.Get(), point);
        startFromContainer(c);
        handled = true;
      } else if (CustomUtils::HitEnvironment(c)) {
        CharacterManager::AlertProjectileImpact(caster, point, nullptr, firstRayOrigin);
        CreateLightningRayBetween(sourceTransform.Get(), point);
        chainStarted = false;
        handled = true;
      } else if (EnemyCharacter* enemy = isHittableEnemy(c)) {
        strike(*enemy, point);
        chainStarted = handled = waitAfterFirst = true;
      }
    }
    CustomUtils::ReturnRaycastHits(std::move(hits));
  }
  if (!handled) {
    // A miss is drawn only under free movement.
    if (schemeEight) CreateLightningRayBetween(spawnTransform.Get(), firstRayOrigin + firstRayDirection * firstStrikeReach);
    co_return;
  }
  // Only an enemy as first target brings this pause; a chain that starts from a container makes
  // its first jump at once.
  if (waitAfterFirst) co_await platform::Scheduler::WaitForSeconds(CustomConstants::CHAIN_LIGHTNING_JUMP_INTERVAL);

  EnemyCharacter* enemy = nullptr;
  engine::Collider* container = nullptr;
  // The two cheap tests must stay ahead of the search, which switches off a chosen container's
  // explosion. With the order reversed, a container could be changed after the last jump without
  // ever being struck.
  while (chainStarted && remainingHops > 0 &&
         TryFindNextChainTarget(lastFromPos, lastEnemyHit.Get(), alreadyHitCharacters, alreadyHitContainers,
                                layerMask, enemy, container)) {
    if (enemy) {
      strike(*enemy, BodyPoint(*enemy).position());
    } else {
      const engine::Vec3 centre = container->bounds().center;
      CharacterManager::AlertProjectileImpact(caster, centre, nullptr, lastFromPos);
      CreateLightningRayBetween(sourceTransform.Get(), centre);
      OnDestructableHit(container);
      // The next ray and the next search both start from this container, but lastEnemyHit is left
      // alone, so sight is still judged from the last enemy struck.
      sourceTransform = &container->transform();
      lastFromPos = container->transform().position();
      // Recorded by collider, which is what the search compares, so a later jump does not pick
      // this one again.
      alreadyHitContainers.insert(container);
    }
    --remainingHops;
    co_await platform::Scheduler::WaitForSeconds(CustomConstants::CHAIN_LIGHTNING_JUMP_INTERVAL);
  }
}

}  // namespace game
