// The fighting operations of the base controller: starting a melee or ranged attack, the hit
// handlers the attack animations call at the moment of impact, which character (or destructible)
// a blow reaches under the grid schemes and under free movement, and the short animation freeze
// that makes hits feel heavy.
#include <cmath>
#include <string>

#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "types/CustomConstants.h"
#include "world/CustomDestructable.h"

namespace game {

namespace {

// Straight ahead: within the angle, or so close that the direction means nothing.
constexpr float kStraightAheadSqrDistance = 0.0001f;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Null counts as not basic. Both the skill and the type must match, so a BASIC_ATTACK of type
// MELEE_ATTACK_SPECIAL is not basic melee and falls under the special-attack rules instead.
bool IsBasicMelee(const CustomAttack* attack) {
  return attack && attack->skill == Skill::BASIC_ATTACK && attack->attackType == AttackType::MELEE_ATTACK;
}

bool IsMeleeAttackType(AttackType type) {
  return type == AttackType::MELEE_ATTACK || type == AttackType::MELEE_ATTACK_SPECIAL ||
         type == AttackType::MELEE_ATTACK_PENETRATION || type == AttackType::MELEE_ATTACK_SPECIAL_BLOCK_BREAK;
}

// The angle test of the straight-ahead allowances, on the ground plane.
bool IsStraightAhead(const engine::Transform& attacker, const engine::Transform& target) {
  engine::Vec3 toTarget = target.position() - attacker.position();
  toTarget.y = 0.0f;
  // The limit is a squared distance, so it stands for 0.01 units on the ground. Closer than that
  // the target counts as ahead whichever way the attacker faces.
  if (toTarget.SqrMagnitude() <= kStraightAheadSqrDistance) return true;
  engine::Vec3 forward = attacker.forward();
  forward.y = 0.0f;
  // A forward vector pointing straight up or down flattens to zero and has no heading to compare,
  // so nothing counts as ahead of it.
  if (forward.SqrMagnitude() <= 0.0f) return false;
  return engine::Vec3::Angle(forward, toTarget) <= CustomConstants::CHARACTER_STRAIGHT_AHEAD_DEGREES;
}

}  // namespace

// Starts the swing but deals no damage; the hit handlers do that when the animation reaches the
// moment of impact. False means a guard refused and nothing was changed, true that an attack
// animation was requested.
bool CustomController::Attack(bool allowSpecialAttack) {
  CustomCharacter* c = character.Get();
  if (!c || IsPlayerTeleportTransitionLocked() || c->teleportRequested || !c->idle || c->movementStarted) return false;
  CharacterModel* m = c->model.Get();
  if (!m) return false;
  // Placed after the guards so that a refused attack does not lock the enemy's facing.
  if (auto* enemyController = AsEnemyAI()) enemyController->LockSchemeEightFacing();
  if (!m->S__CHARACTER_ATTACK_CRY.empty() && Probability::Roll(CustomConstants::CHARACTER_ATTACK_ROLL_PERCENT))
    Play(m->S__CHARACTER_ATTACK_CRY);
  m->ShowMainWeapon();
  // Giving up idle makes the guard above refuse another attack until the character is idle again.
  c->SetIdle(false);
  c->attackStarted = true;
  // AttackHitWeaponColliderBonusPercent refuses to strike while this count is not zero, so without
  // the reset a swing that connected would block the next one.
  weaponColliderHitCount = 0;
  // The tests run from left to right, so the chance is rolled only when a special attack is
  // allowed, possible and listed. If one of them fails, the normal attack is played.
  if (allowSpecialAttack && CanDoSpecialAttack() && !specialAttacks.empty() &&
      Probability::Roll(CustomConstants::CHARACTER_ATTACK_ROLL_PERCENT)) {
    SpecialAttack();
  } else {
    engine::Log::Info(std::string("NormalAttack action ") + TrueFalse(c->idle));
    m->Animation_ATTACK_RANDOM();
  }
  return true;
}

void CustomController::SpecialAttack() {
  CustomCharacter* c = character.Get();
  engine::Log::Info(std::string("SpecialAttack action ") + TrueFalse(c && c->idle));
  if (CharacterModel* m = c ? c->model.Get() : nullptr) m->Animation_SPECIAL_ATTACK__RANDOM();
}

// Lets one swing connect once, however often the handler is called. The count rises only on a
// result that AttackUtils::HitContact accepts, so a call that found nobody leaves the swing open
// for a later one.
AttackResult CustomController::AttackHitWeaponColliderBonusPercent(std::int32_t bonusDamagePercent) {
  if (weaponColliderHitCount != 0) return AttackResult::NONE;
  return AttackHitCalculation(weaponCollider.Get(), bonusDamagePercent);
}

// Runs an ordinary hit with a different damage type and hit effect by overwriting them on the
// attack in use. Without an attack there is nothing to overwrite and the plain hit is run.
AttackResult CustomController::AttackHitWithDamageType(AttackDamageType damageType, HitEffectType hitType) {
  CustomCharacter* c = character.Get();
  CustomAttack* attack = c ? c->usedAttack.get() : nullptr;
  if (!attack) return AttackHit();
  // Put back whatever happens during the hit, an error included.
  struct Restore {
    CustomAttack& attack;
    AttackDamageType damageType;
    HitEffectType hitType;
    ~Restore() {
      attack.attackDamageType = damageType;
      attack.hitType = hitType;
    }
  } restore{*attack, attack->attackDamageType, attack->hitType};
  attack->attackDamageType = damageType;
  attack->hitType = hitType;
  return AttackHit();
}

bool CustomController::RangedAttack() {
  CustomCharacter* c = character.Get();
  if (!c || !c->idle) return false;
  c->SetIdle(false);
  if (CharacterModel* m = c->model.Get()) {
    // The shot works on its own copy, because the damage type written below would otherwise change
    // basicRangedAttack itself. With no basicRangedAttack, usedAttack becomes null and the start
    // animation still plays.
    c->usedAttack = basicRangedAttack ? basicRangedAttack->Clone() : nullptr;
    if (CustomAttack* attack = c->usedAttack.get()) {
      // Set before PrepareRangedAttack so that the preparation already receives the attack with
      // the weapon's damage type.
      attack->attackDamageType = c->GetRangedWeaponDamageType();
      c->PrepareRangedAttack(c->usedAttack);
      c->lastUsedSkill = attack->skill;
    }
    c->rangedAttackStarted = true;
    m->AnimationTrigger(m->A__RANGED_ATTACK_START);
  }
  return true;
}

// For a hero the control scheme alone decides, and a hero without controller or controls counts as
// fighting on the grid. Other characters use free movement only if their enemy controller says so.
bool CustomController::UsesFreeMovementCombat() const {
  const CustomCharacter* c = character.Get();
  if (const auto* hero = CustomCharacter::HeroOf(c)) {
    const PlayerController* pc = hero->Controller();
    return pc && pc->controls && pc->controls->IsSchemeEight();
  }
  const auto* enemyController = AsEnemyAI();
  return enemyController && enemyController->UsesSchemeEightCombat();
}

// Finds the one character this blow reaches and deals the damage. Under free movement the
// preferred target comes first, then whoever is in the hit zone, who must pass the reach tests
// again. With nobody to strike, the blow may still damage a destructible.
AttackResult CustomController::AttackHitCalculation(engine::Collider* collider, std::int32_t bonusDamagePercent) {
  // Cleared before the guards, so after a blow that struck no character the field does not still
  // name the victim of an earlier one.
  lastAttackHitTarget = nullptr;
  CustomCharacter* attacker = character.Get();
  if (!attacker || !attacker->isAlive) return AttackResult::NONE;
  auto* hero = CustomCharacter::HeroOf(attacker);
  auto* enemyController = AsEnemyAI();
  const bool freeMovement = UsesFreeMovementCombat();

  CustomCharacter* target = nullptr;
  bool fallbackAllowed = true;
  if (freeMovement) {
    target = GetSchemeEightMeleeTarget(collider);
    // An enemy's basic melee attack may strike only the target its controller has chosen. The hit
    // zone search is closed to it, so somebody standing in between is not struck by accident.
    fallbackAllowed = !IsEnemySchemeEightBasicMeleeAttack(enemyController);
  }
  if (fallbackAllowed && !target) target = CustomUtils::GetCharacterInHitzone(collider);
  // The hit zone search may have returned someone other than the chosen target, so the candidate
  // is tested again. The two allowances apply only to the chosen target; anybody else needs
  // overlapping volumes and must be within reach.
  if (freeMovement && target && fallbackAllowed) {
    const bool heroAllowance = hero && hero->targetCharacter.Get() == target && IsSchemeEightPlayerBasicMeleeAllowance(target);
    const bool enemyAllowance = enemyController && enemyController->targetCharacter.Get() == target &&
                                IsEnemySchemeEightAdjacentSpecialAttack(enemyController) &&
                                IsSchemeEightEnemyAdjacentHit(target);
    const bool volumes = CustomUtils::SchemeEightAttackVolumesOverlap(collider, CustomUtils::GetSchemeEightMeleeBody(target)) &&
                         IsWithinCurrentMeleeReach(target);
    if (!heroAllowance && !enemyAllowance && !volumes) target = nullptr;
  }
  if (!fallbackAllowed && !target) return AttackResult::NONE;

  // The target can still be null at this point, and the block below dereferences it, so it relies
  // on this test turning null down.
  if (CustomUtils::IsCharacterAttackable(attacker, target)) {
    const CustomAttack* attack = attacker->usedAttack.get();
    if (!attack) return AttackResult::NONE;
    lastAttackHitTarget = target;
    const std::int32_t critBonus = attacker->ComboCriticalChanceBonus();
    // The attack object stays alive for the whole entry even if a reaction replaces usedAttack.
    const std::shared_ptr<CustomAttack> held = attacker->usedAttack;
    const AttackResult result = target->ReceiveDamage(attacker, held.get(), bonusDamagePercent, critBonus, held->hitType);
    // A result without contact leaves the count alone, so the same swing may still connect on a
    // later call.
    if (AttackUtils::HitContact(result)) ++weaponColliderHitCount;
    return result;
  }
  // Reached by a hero whose blow found no character at all. A character who was found but may not
  // be attacked skips this and goes to the forward collider check below.
  if (freeMovement && hero && !target && TryHitSchemeEightTargetDestructible()) return AttackResult::HIT;
  // Searches forwardCollider, not the collider passed in, and the result stays NONE even when
  // something was damaged. Only the targeted destructible above is reported as a HIT.
  DamageIfDestructable();
  return AttackResult::NONE;
}

// Basic melee and all other attacks are measured by different reach rules. A missing attack is
// measured by the second one.
bool CustomController::IsWithinCurrentMeleeReach(CustomCharacter* target) {
  CustomCharacter* attacker = character.Get();
  const CustomAttack* attack = attacker ? attacker->usedAttack.get() : nullptr;
  if (IsBasicMelee(attack)) return CustomUtils::IsWithinBasicMeleeReach(attacker, target, 0.0f);
  return CustomUtils::IsWithinSchemeEightMeleeReach(attacker, target, 0.0f);
}

bool CustomController::IsEnemySchemeEightBasicMeleeAttack(EnemyAIController* enemyController) {
  if (!enemyController || !enemyController->UsesSchemeEightCombat()) return false;
  auto* enemy = CustomCharacter::EnemyOf(character.Get());
  if (!enemy) return false;
  // A friendly enemy fights under these rules only when it and its current target pass the pet
  // pair test; otherwise its attack is handled like an ordinary one.
  if (enemy->friendly && !CustomUtils::IsSchemeEightPetMeleePair(enemy, enemyController->targetCharacter.Get()))
    return false;
  return IsBasicMelee(enemy->usedAttack.get());
}

bool CustomController::IsEnemySchemeEightAdjacentSpecialAttack(EnemyAIController* enemyController) {
  if (!CustomConstants::SCHEME_EIGHT_ENEMY_ADJACENT_SPECIALS) return false;
  if (!enemyController || !enemyController->UsesSchemeEightCombat()) return false;
  auto* enemy = CustomCharacter::EnemyOf(character.Get());
  if (!enemy) return false;
  if (enemy->friendly && !CustomUtils::IsSchemeEightPetMeleePair(enemy, enemyController->targetCharacter.Get()))
    return false;
  const CustomAttack* attack = enemy->usedAttack.get();
  // Basic melee is excluded, so an attack never satisfies both this test and
  // IsEnemySchemeEightBasicMeleeAttack.
  return attack && !IsBasicMelee(attack) && IsMeleeAttackType(attack->attackType);
}

// Decides an enemy's close hit from facing, attackability and distance alone. The weapon's
// collider plays no part, so the outcome does not depend on the animation's pose.
bool CustomController::IsSchemeEightEnemyAdjacentHit(CustomCharacter* target) {
  CustomCharacter* attacker = character.Get();
  if (!target || !attacker) return false;
  return IsStraightAhead(attacker->transform(), target->transform()) &&
         CustomUtils::IsCharacterAttackable(attacker, target) &&
         CustomUtils::IsWithinSchemeEightEnemyBasicMeleeReach(attacker, target);
}

// Lets the hero's basic melee land on a target straight ahead without a collider overlap. It does
// not ask whether the target may be attacked; AttackHitCalculation does that before dealing
// damage.
bool CustomController::IsSchemeEightPlayerBasicMeleeAllowance(CustomCharacter* target) {
  auto* hero = CustomCharacter::HeroOf(character.Get());
  if (!hero || !target || !IsBasicMelee(hero->usedAttack.get())) return false;
  return CustomUtils::IsWithinSchemeEightReciprocalEnemyMeleeReach(hero, target) &&
         IsStraightAhead(hero->transform(), target->transform());
}

// Tests only the target already chosen by the hero or the enemy controller and never searches the
// surroundings. Null means that this target is not reached, and the callers decide whether to look
// further.
CustomCharacter* CustomController::GetSchemeEightMeleeTarget(engine::Collider* attackCollider) {
  CustomCharacter* attacker = character.Get();
  auto* enemyController = AsEnemyAI();
  CustomCharacter* candidate = nullptr;
  if (auto* hero = CustomCharacter::HeroOf(attacker))
    candidate = dynamic_cast<CustomCharacter*>(hero->targetCharacter.Get());
  else if (enemyController && enemyController->UsesSchemeEightCombat())
    candidate = enemyController->targetCharacter.Get();
  // For an enemy's basic melee this answer is final, and the overlap test further down is not
  // tried.
  if (IsEnemySchemeEightBasicMeleeAttack(enemyController))
    return IsSchemeEightEnemyAdjacentHit(candidate) ? candidate : nullptr;
  if ((IsEnemySchemeEightAdjacentSpecialAttack(enemyController) && IsSchemeEightEnemyAdjacentHit(candidate)) ||
      IsSchemeEightPlayerBasicMeleeAllowance(candidate))
    return candidate;
  if (!candidate || !CustomUtils::IsCharacterAttackable(attacker, candidate)) return nullptr;
  const CustomController* candidateController = candidate->controller.Get();
  engine::Collider* body = candidateController ? candidateController->GetActiveCharacterCollider() : nullptr;
  return CustomUtils::SchemeEightAttackVolumesOverlap(attackCollider, body) && IsWithinCurrentMeleeReach(candidate)
             ? candidate
             : nullptr;
}

void CustomController::DamageIfDestructable() { DamageIfDestructable(forwardCollider.Get(), HitEffectType::SLASH); }

bool CustomController::DamageIfDestructable(engine::Collider* hitzoneCollider, HitEffectType hitEffect) {
  CustomDestructable* destructable = CustomUtils::GetDestructableInHitzone(hitzoneCollider);
  if (!destructable) return false;
  CustomCharacter* c = character.Get();
  // Without a character the blow is placed at the controller's own transform and has no attacker.
  // The result says that a destructible was found, not how much damage it took.
  destructable->Damage(c ? &c->transform() : &transform(), c, hitEffect);
  return true;
}

// Answers whom the hero's blow would reach, without dealing damage. It follows the same order and
// reach tests as AttackHitCalculation, so a change to one has to be made in the other or the two
// will disagree.
CustomCharacter* CustomController::ResolvePlayerMeleeHitTarget(engine::Collider* collider) {
  auto* hero = CustomCharacter::HeroOf(character.Get());
  if (!hero || !UsesFreeMovementCombat()) return CustomUtils::GetCharacterInHitzone(collider);
  CustomCharacter* target = GetSchemeEightMeleeTarget(collider);
  if (!target) target = CustomUtils::GetCharacterInHitzone(collider);
  if (!target) return nullptr;
  if (hero->targetCharacter.Get() == target && IsSchemeEightPlayerBasicMeleeAllowance(target)) return target;
  if (CustomUtils::SchemeEightAttackVolumesOverlap(collider, CustomUtils::GetSchemeEightMeleeBody(target)) &&
      IsWithinCurrentMeleeReach(target))
    return target;
  return nullptr;
}

// Strikes the destructible the hero has targeted by range alone, with no collider involved. One
// already destroyed is refused, so the blow can go on to the forward collider check.
bool CustomController::TryHitSchemeEightTargetDestructible() {
  auto* hero = CustomCharacter::HeroOf(character.Get());
  if (!hero || !UsesFreeMovementCombat()) return false;
  engine::Component* targeted = hero->targetCharacter.Get();
  auto* destructable = dynamic_cast<CustomDestructable*>(targeted);
  if (!destructable || !destructable->IsDestructable() || destructable->IsDestroyed()) return false;
  if (!CustomUtils::IsSchemeEightMeleeTargetInRange(hero, targeted)) return false;
  destructable->Damage(&hero->transform(), hero, HitEffectType::SLASH);
  return true;
}

void CustomController::FrameFreeze(float duration) {
  platform::Scheduler::RunBound(FrameFreezeRoutine(nullptr, nullptr, duration), sceneObject());
}

void CustomController::FrameFreeze(CustomCharacter* sourceCharacter, CustomCharacter* targetCharacter) {
  platform::Scheduler::RunBound(FrameFreezeRoutine(sourceCharacter, targetCharacter), sceneObject());
}

// Halts this controller's animator and, if given, the target's for the duration. The source
// character is not used; the controller that runs the routine stands for it.
engine::Routine CustomController::FrameFreezeRoutine(CustomCharacter* /*sourceCharacter*/,
                                                     CustomCharacter* targetCharacter, float duration) {
  engine::Ref<engine::Animator> own = animator;
  engine::Ref<engine::Animator> other;
  if (targetCharacter)
    if (CustomController* targetController = targetCharacter->controller.Get()) other = targetController->animator;
  if (engine::Animator* a = own.Get()) a->SetEnabled(false);
  if (engine::Animator* a = other.Get()) a->SetEnabled(false);
  co_await platform::Scheduler::WaitForSeconds(duration);
  // Both references are read again after the wait, because either animator may have been destroyed
  // meanwhile. Pointers kept from before the wait could dangle.
  if (engine::Animator* a = own.Get()) a->SetEnabled(true);
  if (engine::Animator* a = other.Get()) a->SetEnabled(true);
}

}  // namespace game
