/*
 * Runs one channel of lightning: StartAction resets the per-channel state and starts the
 * animation, ShootProjectile opens the damage window, and StopTrigger, invoked after the skill's
 * duration, closes it. While damagingEnabled holds, DamageLoop wakes at a short interval and hands
 * over to GridTick or SchemeEightTick, depending on the hero's movement mode. Both damage
 * characters through DamageTargetCharacter, which stamps lastHitTime (the pace of the loop) and
 * stuns by way of hitCharacters and endStunTime. The targeting queries at the end use the same
 * footprint geometry as the free-movement tick, so aiming and striking follow the same shapes.
 */
#include "combat/LightningHandsAction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "combat/MageSkills.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "types/CustomConstants.h"
#include "world/CustomCameraShaker.h"
#include "world/CustomDestructable.h"

namespace game {

namespace {

// The reach test's slack around an enemy's body: two cell pitches and a diagonal one.
constexpr float kReachSlack = 5.4142137f;

// An empty string counts as blank too, since all_of holds for an empty range; an action without a
// loop animation thus skips both its start and its end. The unsigned char parameter matters,
// because isspace is undefined for the negative values a plain char can hold.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

using schemeeight::Flat;
using schemeeight::FlatUnitOrZero;

// A null cell and a missing manager both read as nobody there, so callers can pass the result of a
// neighbour lookup unchecked.
CustomCharacter* CharacterAt(const Cell* cell) {
  return cell && CharacterManager::IsInstanceSet() ? CharacterManager::Instance().GetCharacterAtPosition(cell) : nullptr;
}

// Lightning passes a free cell, or one a friendly summoned creature holds.
bool LetsLightningPass(const Cell* cell) {
  // A missing cell blocks just as an unwalkable one does.
  if (!cell || !cell->walkable) return false;
  if (!cell->IsOccupied()) return true;
  // An occupied cell on which no enemy is found blocks as well: the null result fails the test
  // below.
  auto* enemy = CustomCharacter::EnemyOf(CharacterAt(cell));
  return enemy && enemy->friendly;
}

}  // namespace

// ---- Start and stop ----

bool LightningHandsAction::StartAction() {
  // The base class can refuse the use; leaving here keeps the energy regeneration, the weapons and
  // the hit records untouched.
  if (!TriggerAttackAction::StartAction()) return false;
  CustomCharacter* owner = character.Get();
  schemeEightActionActive = true;
  if (CharacterStats* stats = CustomCharacter::HeroOf(owner) ? owner->Stats() : nullptr)
    if (Energy* energy = stats->EnergyStat()) energy->regenerationEnabled = false;
  CharacterModel* model = owner ? owner->model.Get() : nullptr;
  if (model) model->HideWeapons();
  // Emptied once per channel, not per tick, so a character stunned in an earlier channel can be
  // stunned again in this one.
  hitCharacters.clear();
  schemeEightDamagePeriodHits.clear();
  // The stamp lies off the present by the delay, so the loop's period test holds back the first
  // tick: with a damagePeriod of 1 it comes no sooner than the delay plus one second after the
  // start.
  lastHitTime = engine::Time::time() + CustomConstants::LIGHTNING_HANDS_FIRST_TICK_DELAY;
  if (auto* hands = dynamic_cast<LightningHandsSkill*>(skill.Get()); hands && attack)
    attack->damagePercentage = hands->DamagePercentage();
  if (model && !IsBlank(animationLoopBool)) model->AnimationStart(animationLoopBool);
  // The action passes itself with the facing request; StopTrigger and OnDisable hand over the same
  // pointer to end it.
  if (PlayerCharacter* hero = CustomCharacter::HeroOf(owner))
    if (PlayerController* controller = hero->Controller()) controller->BeginSchemeEightLightningHandsFacing(this);
  return true;
}

// Without a skill the rank reads 0, which leaves the side footprints out of the reach test.
std::int32_t LightningHandsAction::Rank() const {
  const CustomSkill* s = skill.Get();
  return s ? s->rank : 0;
}

// The flags and endStunTime must be set before DoDamage: the loop ends at its first test if
// damagingEnabled is false, and a first hit takes its stun length from endStunTime.
void LightningHandsAction::ShootProjectile() {
  CustomSkill* s = skill.Get();
  const float duration = s ? s->duration : 0.0f;
  damagingEnabled = true;
  // True from rank 5 up. The reach test repeats this threshold as Rank() >= 5, so the two have to
  // change together.
  sideAoeEnabled = s && s->rank > 4;
  if (sideAoeEnabled) EnsureSideEffectInstances();
  SetEffectsActive(true, sideAoeEnabled);
  CustomCameraShaker::DoMediumEarthquakeForDuration(0.5f, duration - 0.5f);
  endStunTime = engine::Time::time() + duration;
  DoDamage();
  Invoke("StopTrigger", duration, [this] { StopTrigger(); });
}

// Clearing damagingEnabled is what ends DamageLoop, at its next loop test. The side effect copies
// are switched off but kept for the next channel.
void LightningHandsAction::StopTrigger() {
  damagingEnabled = schemeEightActionActive = sideAoeEnabled = false;
  CustomCharacter* owner = character.Get();
  if (PlayerCharacter* hero = CustomCharacter::HeroOf(owner))
    if (PlayerController* controller = hero->Controller()) controller->EndSchemeEightLightningHandsFacing(this);
  SetEffectsActive(false, false);
  if (CharacterModel* model = owner ? owner->model.Get() : nullptr; model && !IsBlank(animationLoopBool))
    model->AnimationEnd(animationLoopBool);
}

// Ends the facing request when the action is disabled before StopTrigger has run, so that the
// controller does not go on following an inactive action.
void LightningHandsAction::OnDisable() {
  schemeEightActionActive = false;
  if (PlayerCharacter* hero = CustomCharacter::HeroOf(character.Get()))
    if (PlayerController* controller = hero->Controller()) controller->EndSchemeEightLightningHandsFacing(this);
}

// Under free movement the answer is no, because the hero's facing is then steered through the
// request made in StartAction.
bool LightningHandsAction::AutoRotateSchemeEightTowardTarget() const {
  return !CustomUtils::IsFreeMovement(CustomCharacter::HeroOf(character.Get()));
}

// Covers the wind-up as well as the channel: before ShootProjectile sets damagingEnabled, one of
// the owner's attack flags has to be up. Death, an interruption or a change to another attack ends
// the facing even while schemeEightActionActive is still set.
bool LightningHandsAction::IsSchemeEightFacingActive() const {
  const CustomCharacter* owner = character.Get();
  if (!schemeEightActionActive || !isActiveAndEnabled() || !owner || !owner->isAlive || owner->deathStarted ||
      owner->interrupted)
    return false;
  if (!owner->usedAttack || owner->usedAttack->skill != Skill::MAGE__LIGHTNING_HANDS) return false;
  return damagingEnabled || owner->attackStarted || owner->rangedAttackStarted;
}

// ---- Effects ----

void LightningHandsAction::SetEffectsActive(bool on, bool sides) {
  CustomUtils::SetActive(effectTemplate.Get(), on);
  CustomUtils::SetActive(leftEffectInstance.Get(), on && sides);
  CustomUtils::SetActive(rightEffectInstance.Get(), on && sides);
}

// The copies are made at the first channel that needs them and reused afterwards; each side is
// tested separately, so one can be made without the other.
void LightningHandsAction::EnsureSideEffectInstances() {
  if (!effectTemplate) return;
  // With the default angle of 20 the left copy gets a yaw of -20 and the right one +20, so the
  // streams fan out from the middle.
  if (!leftEffectInstance) leftEffectInstance = CreateSideEffectInstance(leftEffectLocalPosition, -sideEffectAngle, "_Left");
  if (!rightEffectInstance)
    rightEffectInstance = CreateSideEffectInstance(rightEffectLocalPosition, sideEffectAngle, "_Right");
}

// Needs effectTemplate to be set, since it is dereferenced unchecked; EnsureSideEffectInstances
// tests it first. The copy gets the template's parent, so the position and yaw are given in that
// parent's space. Pitch, roll and scale follow the template, and the copy stays inactive until
// SetEffectsActive shows it.
engine::SceneObject* LightningHandsAction::CreateSideEffectInstance(engine::Vec3 localPosition, float localYaw,
                                                                   const std::string& suffix) {
  engine::SceneObject& effect = *effectTemplate;
  engine::SceneObject& copy = engine::Instantiate(effect, effect.transform().parent());
  copy.SetName(effect.GetName() + suffix);
  copy.transform().SetLocalPosition(localPosition);
  const engine::Vec3 euler = effect.transform().localEulerAngles();
  copy.transform().SetLocalEulerAngles({euler.x, localYaw, euler.z});
  copy.transform().SetLocalScale(effect.transform().localScale());
  copy.SetActive(false);
  return &copy;
}

// ---- Damage ----

void LightningHandsAction::DoDamage() {
  platform::Scheduler::RunBound(DamageLoop(), sceneObject(), platform::Segment::Update);
}

engine::Routine LightningHandsAction::DamageLoop() {
  auto channelling = [this] { return damagingEnabled && character && character->isAlive && !character->deathStarted; };
  while (channelling()) {
    co_await platform::Scheduler::WaitForSeconds(CustomConstants::LIGHTNING_HANDS_CHECK_INTERVAL);
    const float now = engine::Time::time();
    // A lastHitTime of -1 means no hit yet and skips the period test. Otherwise, with a period of
    // 1 and a hit at 20.0, checks before 21.0 loop back to the channel test and wait again.
    if (lastHitTime != -1.0f && now - lastHitTime < damagePeriod) continue;
    // The owner may be gone after the wait, so it is tested again before a tick uses it.
    if (!character) co_return;
    if (CustomUtils::IsFreeMovement(CustomCharacter::HeroOf(character.Get()))) SchemeEightTick();
    else GridTick();
  }
}

// Whether the stream goes on is decided by the faced cell alone; what stands on the side cells has
// no say. A tick that reaches no character leaves lastHitTime as it was, so the next check tries
// again instead of waiting out a full period.
void LightningHandsAction::GridTick() {
  CustomCharacter* owner = character.Get();
  Cell* f = owner ? owner->facingCell : nullptr;
  if (!f) return;
  const Orientation o = owner->orientation;
  bool extend = false;
  CustomCharacter* target = CharacterAt(f);
  CustomController* controller = owner->controller.Get();
  // The branches exclude one another: a hit on a character or a destructable leaves extend false,
  // and the stream ends there. The middle branch is empty because its condition already does the
  // damage.
  if (CustomUtils::IsCharacterAttackable(owner, target)) {
    DamageTargetCharacter(target);
  } else if (controller && attack && controller->DamageIfDestructable(controller->forwardCollider.Get(), attack->hitType)) {
  } else {
    extend = LetsLightningPass(f);
  }
  if (!DataModel::IsInstanceSet()) return;
  const DataModel& grid = DataModel::Instance();
  if (sideAoeEnabled) {
    // The side cells are neighbours of the faced cell, not of the hero's own.
    DamageCharacterOrDestructableAtCell(grid.GetNeighbourCell(f, OrientationMethods::GetPrevious(o)));
    DamageCharacterOrDestructableAtCell(grid.GetNeighbourCell(f, OrientationMethods::GetNext(o)));
  }
  if (extend) DamageCharacterOrDestructableAtCell(grid.GetNeighbourCell(f, o));
}

// A character who may not be attacked still covers the cell: the method returns without looking
// for a destructable there.
void LightningHandsAction::DamageCharacterOrDestructableAtCell(Cell* cell) {
  if (!cell) return;
  CustomCharacter* owner = character.Get();
  CustomCharacter* there = CharacterAt(cell);
  if (CustomUtils::IsCharacterAttackable(owner, there)) {
    DamageTargetCharacter(there);
    return;
  }
  if (there) return;
  CustomLevel* level = LevelManager::IsInstanceSet() ? LevelManager::Instance().GetCurrentLevel() : nullptr;
  if (CustomDestructable* destructable = level ? level->GetDestructableCell(cell) : nullptr)
    destructable->Damage(&transform(), owner, HitEffectType::BLUE);
}

// The stamp is written for each character struck; several hits in one tick normally store the same
// time, so they count as one for the loop.
void LightningHandsAction::DamageTargetCharacter(CustomCharacter* targetCharacter) {
  const float now = engine::Time::time();
  lastHitTime = now;
  // The insert succeeds at a character's first hit in this channel, and the stun then lasts for
  // what is left of it: with endStunTime at 13.0 and a first hit at 11.2 that is 1.8 seconds.
  // Later hits bring damage without a new stun.
  if (hitCharacters.insert(targetCharacter).second && endStunTime - now > 0.0f)
    targetCharacter->Stun(endStunTime - now, false, false);
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("LIGHTNING_HIT");
  if (attack) targetCharacter->ReceiveDamage(character.Get(), attack.get(), 0, 0, attack->hitType);
}

// ---- Free movement ----

void LightningHandsAction::SchemeEightTick() {
  // Both sets hold the victims of a single tick. A body can lie across two footprints, and without
  // the sets it would be damaged once for each.
  schemeEightDamagePeriodHits.clear();
  schemeEightDestructiblesHit.clear();
  // Stamped even when nothing is struck, so a free-movement tick that misses still uses up the
  // whole period, unlike a grid tick.
  lastHitTime = engine::Time::time();
  CustomCharacter* owner = character.Get();
  // Worked out before any damage is dealt: a destructable that breaks in this tick still holds
  // back the extension until a later one.
  const Footprints prints = GetSchemeEightAttackFootprints(owner->transform().forward(), false);
  auto hitNew = [this](CustomCharacter* c) {
    if (c && schemeEightDamagePeriodHits.insert(c).second) DamageTargetCharacter(c);
  };
  hitNew(prints.forwardTarget);
  DamageSchemeEightDestructables(prints.forwardCenter, prints.rotation);
  // One footprint strikes at most the single character its lookup returns, but every destructable
  // found inside it.
  auto footprint = [&](engine::Vec3 center) {
    hitNew(CustomUtils::GetSchemeEightCharacterInFootprint(owner, center, prints.rotation, {1.0f, 1.0f}, nullptr));
    DamageSchemeEightDestructables(center, prints.rotation);
  };
  if (sideAoeEnabled) {
    footprint(prints.leftCenter);
    footprint(prints.rightCenter);
  }
  if (prints.canExtend) footprint(prints.extendedCenter);
}

// Without an owner or a horizontal direction the default result comes back, with no target and no
// extension. The flag tells whether the cell ahead is the one the hero faces now (a damage tick)
// or the one it would face after turning (a reach query).
LightningHandsAction::Footprints LightningHandsAction::GetSchemeEightAttackFootprints(engine::Vec3 forward,
                                                                                      bool useProposedFacingCell) {
  Footprints p;
  CustomCharacter* owner = character.Get();
  const engine::Vec3 f = FlatUnitOrZero(forward);
  if (!owner || f.SqrMagnitude() <= 0.0f) return p;
  p.rotation = engine::Quat::LookRotation(f, engine::Vec3::up());
  const engine::Vec3 side = FlatUnitOrZero(engine::Vec3::Cross(engine::Vec3::up(), f));
  const engine::Vec3 at = owner->transform().position();
  // For a hero at (10, 0, 10) facing +z, the centres are (10, 0, 12) ahead, (8, 0, 12) left, (12,
  // 0, 12) right and (10, 0, 14) beyond.
  p.forwardCenter = at + f * 2.0f;
  p.leftCenter = p.forwardCenter - side * 2.0f;
  p.rightCenter = p.forwardCenter + side * 2.0f;
  p.extendedCenter = at + f * 4.0f;
  p.forwardTarget = CustomUtils::GetSchemeEightCharacterInFootprint(owner, p.forwardCenter, p.rotation, {1.0f, 1.0f},
                                                                    nullptr);
  Cell* ahead = owner->facingCell;
  if (useProposedFacingCell) {
    ahead = nullptr;
    if (DataModel::IsInstanceSet() && owner->lastCellPosition)
      ahead = DataModel::Instance().GetNeighbourCell(
          owner->lastCellPosition, OrientationMethods::GetOrientationByRotationDegree(p.rotation.EulerAngles().y));
  }
  // The extension needs all three: no character in the forward footprint, no destructable there,
  // and a cell ahead that lets lightning pass. If no cell was found, ahead is null and the last
  // test fails.
  p.canExtend = !p.forwardTarget && !FindSchemeEightDestructable(p.forwardCenter, p.rotation, nullptr, nullptr) &&
                LetsLightningPass(ahead);
  return p;
}

// Returns the first intact destructable in the box that passes both filters: excluded leaves out
// those already struck, and requested, when given, accepts that one object alone.
CustomDestructable* LightningHandsAction::FindSchemeEightDestructable(
    engine::Vec3 center, engine::Quat rotation, const std::unordered_set<CustomDestructable*>* excluded,
    engine::Component* requested) {
  const engine::Vec3 boxCenter = center - rotation * engine::Vec3::forward() * 0.5f + engine::Vec3::up() * 0.8f;
  CustomUtils::ColliderBuffer buffer = CustomUtils::RentColliders();
  const int count = CustomUtils::OverlapBoxBuffered(boxCenter, {1.0f, 0.8f, 1.5f}, rotation,
                                                    CustomUtils::GetCharacterMask(), buffer,
                                                    engine::QueryTriggerInteraction::UseGlobal);
  CustomDestructable* found = nullptr;
  // The loop stops through its condition rather than by a return, so the rented buffer is handed
  // back on this path too.
  for (int i = 0; i < count && !found; ++i) {
    CustomDestructable* d = CustomUtils::GetDestructable(buffer[static_cast<std::size_t>(i)]);
    if (!d || !d->IsDestructable() || d->IsDestroyed()) continue;
    if (requested && dynamic_cast<CustomDestructable*>(requested) != d) continue;
    if (excluded && excluded->count(d)) continue;
    found = d;
  }
  CustomUtils::ReturnColliders(std::move(buffer));
  return found;
}

void LightningHandsAction::DamageSchemeEightDestructables(engine::Vec3 center, engine::Quat rotation) {
  while (CustomDestructable* d = FindSchemeEightDestructable(center, rotation, &schemeEightDestructiblesHit, nullptr)) {
    // Recorded before the damage and excluded from the next search. This is what ends the loop,
    // and it also gives a destructable with several colliders a single hit.
    schemeEightDestructiblesHit.insert(d);
    d->Damage(&transform(), character.Get(), HitEffectType::BLUE);
  }
}

// A character counts only if it is the one the footprint lookup selected, so an enemy behind
// another in the same footprint is not reachable. A destructable counts wherever it is found in
// the box, as a tick damages them all.
bool LightningHandsAction::IsSchemeEightFootprintTarget(engine::Component* requested, CustomCharacter* selected,
                                                        engine::Vec3 center, engine::Quat rotation) {
  if (selected && selected == requested) return true;
  if (dynamic_cast<CustomDestructable*>(requested)) return FindSchemeEightDestructable(center, rotation, nullptr, requested);
  return false;
}

bool LightningHandsAction::IsSchemeEightFacingTargetReachable(engine::Component* target) {
  CustomCharacter* owner = character.Get();
  PlayerCharacter* hero = CustomCharacter::HeroOf(owner);
  if (!CustomUtils::IsFreeMovement(hero) || !engine::IsAlive(target) || !target->sceneObject().activeInHierarchy() ||
      !DataModel::IsInstanceSet())
    return false;
  const engine::Vec3 at = hero->transform().position();
  if (auto* enemy = CustomCharacter::EnemyOf(target)) {
    const CustomController* controller = enemy->controller.Get();
    const engine::Collider* body = controller ? controller->GetActiveCharacterCollider() : nullptr;
    if (!body) return false;
    const engine::Bounds bounds = CustomController::GetColliderWorldBounds(*body);
    // A cheap distance test comes before the costlier sight and overlap queries. A body with flat
    // extents of 0.5 by 0.5 gives e = 0.707, so it is dropped beyond about 6.12 units; comparing
    // squares saves a root.
    const float e = Flat(bounds.extents).Magnitude();
    if (Flat(bounds.center - at).SqrMagnitude() > (e + kReachSlack) * (e + kReachSlack)) return false;
    if (!CustomUtils::IsCharacterAttackable(hero, enemy) || !CustomUtils::CanSeeEnemy(hero, enemy, hero->viewDistance))
      return false;
  } else {
    auto* d = dynamic_cast<CustomDestructable*>(target);
    if (!d || !d->IsDestructable() || d->IsDestroyed() || !target->enabled() ||
        !CustomUtils::HasSchemeEightMeleeLineOfSight(at, target))
      return false;
  }
  // A target right on the hero's position gives no direction to turn to, so it is unreachable.
  const engine::Vec3 d = FlatUnitOrZero(target->transform().position() - at);
  if (d.SqrMagnitude() <= 0.0f) return false;
  // Tests the footprints as they would lie once the hero had turned to the target, hence the
  // proposed cell instead of the current one.
  const Footprints p = GetSchemeEightAttackFootprints(d, true);
  if (IsSchemeEightFootprintTarget(target, p.forwardTarget, p.forwardCenter, p.rotation)) return true;
  // The rank is asked here rather than sideAoeEnabled, which is set only while the lightning is
  // running; this query can come before that.
  if (Rank() >= 5) {
    for (engine::Vec3 center : {p.leftCenter, p.rightCenter}) {
      CustomCharacter* there =
          CustomUtils::GetSchemeEightCharacterInFootprint(owner, center, p.rotation, {1.0f, 1.0f}, nullptr);
      if (IsSchemeEightFootprintTarget(target, there, center, p.rotation)) return true;
    }
  }
  if (!p.canExtend) return false;
  CustomCharacter* beyond =
      CustomUtils::GetSchemeEightCharacterInFootprint(owner, p.extendedCenter, p.rotation, {1.0f, 1.0f}, nullptr);
  return IsSchemeEightFootprintTarget(target, beyond, p.extendedCenter, p.rotation);
}

// Picks the reachable enemy closest in angle to the wished direction, but holds on to the current
// target unless another is clearly better aligned.
CustomCharacter* LightningHandsAction::GetSchemeEightReachableTarget(engine::Vec3 desiredDirection,
                                                                     engine::Component* currentTarget) {
  PlayerCharacter* hero = CustomCharacter::HeroOf(character.Get());
  if (!CustomUtils::IsFreeMovement(hero) || !hero->isAlive || desiredDirection.SqrMagnitude() <= 0.0f ||
      !CharacterManager::IsInstanceSet())
    return nullptr;
  const engine::Vec3 d = FlatUnitOrZero(desiredDirection);
  auto* current = CustomCharacter::EnemyOf(currentTarget);
  float currentAngle = std::numeric_limits<float>::max();
  EnemyCharacter* best = nullptr;
  float bestAngle = 0.0f, bestDistance = 0.0f;
  for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    if (!enemy) continue;
    const engine::Vec3 v = Flat(enemy->transform().position() - hero->transform().position());
    // Nearly zero lengths count as angle 0, which avoids dividing by zero for an enemy on the
    // hero's spot. The clamp keeps rounding from pushing the cosine past 1, where acos would give
    // NaN.
    const float lengths = std::sqrt(d.SqrMagnitude() * v.SqrMagnitude());
    const float angle = lengths < 1e-15f ? 0.0f
                                         : std::acos(std::clamp(engine::Vec3::Dot(d, v) / lengths, -1.0f, 1.0f)) *
                                               engine::Mathf::Rad2Deg;
    // The angle is tested first, so enemies outside the cone cost no overlap queries.
    if (angle > SchemeEightReachTargetCone || !IsSchemeEightFacingTargetReachable(enemy)) continue;
    if (enemy == current) currentAngle = angle;
    const float distance = v.SqrMagnitude();
    // Ties in angle go to the nearer enemy, and ties in distance to the lower instance ID, so the
    // choice does not hang on the order of the list.
    if (!best || angle < bestAngle || (angle == bestAngle && distance < bestDistance) ||
        (angle == bestAngle && distance == bestDistance &&
         enemy->sceneObject().GetInstanceID() < best->sceneObject().GetInstanceID())) {
      best = enemy;
      bestAngle = angle;
      bestDistance = distance;
    }
  }
  // With the current target at 12 degrees and the best at 8, the gap of 4 is under the margin of 5
  // and the current one stays; with the best at 7 the target changes. A current target that was
  // not reachable still has the maximum float as its angle and fails the cone test.
  if (current && currentAngle <= SchemeEightReachTargetCone &&
      (!best || currentAngle - bestAngle < SchemeEightTargetSwitchMargin))
    return current;
  return best;
}

}  // namespace game
