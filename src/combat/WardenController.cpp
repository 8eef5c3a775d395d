/*
 * Turns the Warden's animation events into blows: an event name is looked up in a table, its
 * handler picks a target, and the target receives the hero's current attack. That one attack
 * object is shared, and cleave, whirlwind and the direct blows write their own percentage and
 * damage type into it just before striking, so blows must resolve one after another. Target search
 * has two forms, chosen by FreeMovement: geometry around the hero, or hit zones and neighbouring
 * cells of the grid. When no attackable character is found, most handlers try a destructible
 * instead. The whirlwind sets carry what was already hit from sector to sector, and the front
 * sector empties them, so it has to come first in a turn.
 */
#include "combat/WardenController.h"

#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/ClassControllerEvents.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "combat/PlayerSkills.h"
#include "combat/SimpleSkillActions.h"
#include "combat/WardenCharacter.h"
#include "combat/WardenSkills.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "items/PlayerEquipment.h"
#include "world/CustomCameraShaker.h"
#include "world/CustomDestructable.h"
#include "world/AbstractDestructable.h"

namespace game {

namespace {

// Explosions not allowed: a sure explosive is left alone, any other container cannot explode.
bool MayDamageInHitzone(CustomDestructable* d, bool explosionAllowed) {
  auto* container = dynamic_cast<ContainerDestructable*>(d);
  // With explosions allowed, or for something that is not a container, nothing is changed and the
  // blow may go on.
  if (explosionAllowed || !container) return true;
  // A refusal makes the caller report that nothing was damaged, so a search over several zones
  // goes on to the next one.
  if (container->explosionChancePercentage >= 100) return false;
  // This changes the container itself before the blow, and nothing here sets it back. A chance of
  // 99 ends up here, a chance of 100 was refused above.
  container->canExplode = false;
  return true;
}

// At a cell a sure explosive stays sure; others cannot explode.
void PrepareAtCell(CustomDestructable* d, bool explosionAllowed) {
  auto* container = dynamic_cast<ContainerDestructable*>(d);
  // Unlike the hit zone rule this never refuses: a container at 100 is still damaged and keeps its
  // explosion, while one at 99 is damaged with the explosion turned off.
  if (!explosionAllowed && container && container->explosionChancePercentage <= 99) container->canExplode = false;
}

// Directions in the hero's frame (x right, z forward); a cell is 2 units.
constexpr engine::Vec3 kFront{0, 0, 1}, kFrontLeft{-1, 0, 1}, kFrontRight{1, 0, 1}, kBackLeft{-1, 0, -1},
    kBackRight{1, 0, -1}, kBack{0, 0, -1}, kLeft{-1, 0, 0}, kRight{1, 0, 0};
// The cosine of 23 degrees: each sector is 46 degrees wide, one more than the 45 between centres.
constexpr float kSectorCosine = 0.92050487f;

// Drops the height, so that angles and distances are measured on the ground and a slope or step
// does not push an enemy out of a sector.
engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

// A controller can be struck around only while its active collider exists, is enabled and sits on
// an active object; a null controller counts as having no body.
bool BodyUsable(const CustomController* controller) {
  const engine::Collider* body = controller ? controller->GetActiveCharacterCollider() : nullptr;
  return body && body->enabled() && body->sceneObject().activeInHierarchy();
}

}  // namespace

void WardenController::Start() {
  PlayerController::Start();
  // The cast leaves this null when the character is not a Warden, which is why the handlers test
  // it before asking for the skill tree.
  warden = dynamic_cast<WardenCharacter*>(character.Get());
  const auto* hero = CustomCharacter::HeroOf(character.Get());
  const PlayerSkills* tree = hero ? hero->skills.Get() : nullptr;
  const CustomSkill* hammer = tree ? tree->GetSkill(Skill::WARDEN__HAMMER_THROW) : nullptr;
  // Each link of hero, tree, skill and action may be missing; the reference is then null and both
  // hammer events do nothing.
  throwHammerAction = hammer ? dynamic_cast<ThrowHammerAction*>(hammer->action.Get()) : nullptr;
}

void WardenController::StartThrowHammer() {
  if (ThrowHammerAction* action = throwHammerAction.Get()) action->ShootProjectile();
}

void WardenController::EndThrowHammer() {
  if (ThrowHammerAction* action = throwHammerAction.Get()) action->EndShootAction();
}

bool WardenController::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
  // The table is built on the first event and shared by all controllers of this class. Its lambdas
  // capture nothing and get the controller as an argument, so no instance is held by it.
  static const ClassControllerEvents<WardenController> kEvents{
      {"WhirlwindHitFront", [](WardenController& w) { w.WhirlwindHitFront(); }},
      {"WhirlwindHitFrontLeft", [](WardenController& w) { w.WhirlwindHitFrontLeft(); }},
      {"WhirlwindHitFrontRight", [](WardenController& w) { w.WhirlwindHitFrontRight(); }},
      {"WhirlwindHitBackLeft", [](WardenController& w) { w.WhirlwindHitBackLeft(); }},
      {"WhirlwindHitBackRight", [](WardenController& w) { w.WhirlwindHitBackRight(); }},
      {"WhirlwindHitBack", [](WardenController& w) { w.WhirlwindHitBack(); }},
      {"WhirlwindHitLeft", [](WardenController& w) { w.WhirlwindHitLeft(); }},
      {"WhirlwindHitRight", [](WardenController& w) { w.WhirlwindHitRight(); }},
      {"WhirlwindSound", [](WardenController& w) { w.WhirlwindSound(); }},
      {"CrushingBlowHit", [](WardenController& w) { w.CrushingBlowHit(); }},
      {"AssaultHit", [](WardenController& w) { w.AssaultHit(); }},
      {"ShieldBash", [](WardenController& w) { w.ShieldBash(); }},
      {"StartThrowHammer", [](WardenController& w) { w.StartThrowHammer(); }},
      {"EndThrowHammer", [](WardenController& w) { w.EndThrowHammer(); }},
      {"ShockwaveEffect", [](WardenController& w) { w.ShockwaveEffect(); }},
      {"CastRetaliationBuff", [](WardenController& w) { w.CastRetaliationBuff(); }},
  };
  return DispatchClassControllerEvent(kEvents, *this, animationEvent);
}

bool WardenController::FreeMovement() const {
  return CustomUtils::IsFreeMovement(CustomCharacter::HeroOf(character.Get()));
}

void WardenController::DamageDestructable(CustomDestructable* destructible) {
  destructible->Damage(&transform(), character.Get(), HitEffectType::YELLOW);
}

// ---- Basic hit and cleave ----

AttackResult WardenController::AttackHit() {
  // Read once, because the same mode must decide both where the primary target is taken from
  // before the blow and whether it is replaced afterwards.
  const bool free = FreeMovement();
  // On the grid the target is read from the zone before the blow, while it still stands there.
  // Under free movement the base hit chooses the target itself, so it is known only after the
  // call.
  cleavePrimaryTarget = free ? nullptr : CustomUtils::GetCharacterInHitzone(forwardCollider.Get());
  const AttackResult result = PlayerController::AttackHit();
  if (free) cleavePrimaryTarget = lastAttackHitTarget.Get();
  const CustomCharacter* c = character.Get();
  const bool basic = c && c->usedAttack && c->usedAttack->skill == Skill::BASIC_ATTACK;
  // A basic attack needs contact, but a blow with energyUsed of 1 or more goes on to the cleave
  // even after a miss. The cleave's own result is dropped; the caller gets that of the primary
  // blow.
  if ((AttackUtils::HitContact(result) && basic) || energyUsed >= 1) CleaveSecondaryHit();
  return result;
}

AttackResult WardenController::CleaveSecondaryHit() {
  CustomCharacter* excluded = cleavePrimaryTarget.Get();
  // Cleared as soon as it is taken, so that a later cleave cannot skip a character left over from
  // this blow.
  cleavePrimaryTarget = nullptr;
  WardenCharacter* w = warden.Get();
  WardenSkills* tree = w ? w->Skills() : nullptr;
  // Looked up on the first cleave that finds a tree and kept from then on.
  if (!cleaveSkill && tree) cleaveSkill = tree->CleaveSkill();
  CleaveSkill* skill = cleaveSkill.Get();
  // The chance is rolled last, so an unlearned cleave makes no roll, and one roll decides for both
  // sides together.
  const bool applies = skill && tree->IsSkillUnlocked(Skill::WARDEN__CLEAVE) && skill->rank >= 1 &&
                       Probability::Roll(skill->ApplyPercentage());
  DataModel* grid = DataModel::InstanceIfSet();
  CustomCharacter* left = nullptr;
  CustomCharacter* right = nullptr;
  Cell* forwardLeft = nullptr;
  Cell* forwardRight = nullptr;
  const bool free = FreeMovement();
  if (applies && free) {
    // The diagonal footprints come first and already leave out the primary target; the side zones
    // are a second try for a side that stayed empty.
    left = GetSchemeEightWhirlwindTarget(kFrontLeft, excluded);
    right = GetSchemeEightWhirlwindTarget(kFrontRight, excluded);
    if (!left) left = CustomUtils::GetCharacterInHitzone(leftCollider.Get());
    if (!right) right = CustomUtils::GetCharacterInHitzone(rightCollider.Get());
    // The side zones know nothing of the primary target, so it has to be filtered out again here.
    if (left == excluded) left = nullptr;
    // One large character can fill both sides. It is then kept as the left target alone, so the
    // choice below is between two different characters.
    if (right == excluded || right == left) right = nullptr;
  } else if (applies) {
    CharacterManager* registry = CharacterManager::IsInstanceSet() ? &CharacterManager::Instance() : nullptr;
    forwardLeft = grid && w ? grid->GetForwardLeftCell(w) : nullptr;
    forwardRight = grid && w ? grid->GetForwardRightCell(w) : nullptr;
    if (registry && forwardLeft) left = registry->GetCharacterAtPosition(forwardLeft);
    if (registry && forwardRight) right = registry->GetCharacterAtPosition(forwardRight);
    if (!left) left = CustomUtils::GetCharacterInHitzone(leftCollider.Get());
    if (!right) right = CustomUtils::GetCharacterInHitzone(rightCollider.Get());
    if (left == excluded) left = nullptr;
    if (right == excluded || right == left) right = nullptr;
  }
  // A cleave strikes one character at most: with both sides filled an even roll picks the side,
  // otherwise the filled side is taken.
  if (left && right) return CleaveHit(Probability::RollFifty() ? left : right);
  if (left || right) return CleaveHit(left ? left : right);
  // No cleave target: a destructible at the side takes the blow, without explosions.
  if (free) {
    std::unordered_set<const CustomDestructable*> hit;
    // The first footprint that damages something ends the search, so the right corner is looked at
    // only when the left one gave nothing.
    if (applies && (DamageSchemeEightDestructableFootprint(kFrontLeft, false, &hit) ||
                    DamageSchemeEightDestructableFootprint(kFrontRight, false, &hit)))
      return AttackResult::NONE;
    // These zones are tried even when the cleave is unlearned or its roll failed, so a plain blow
    // can still break something beside the hero.
    if (!DamageSchemeEightDestructableInHitzone(leftCollider.Get(), false, hit))
      DamageSchemeEightDestructableInHitzone(rightCollider.Get(), false, hit);
    return AttackResult::NONE;
  }
  if (applies && (DamageDestructableAtCell(forwardLeft, false) || DamageDestructableAtCell(forwardRight, false)))
    return AttackResult::NONE;
  if (!DamageDestructableInHitzone(leftCollider.Get(), false)) DamageDestructableInHitzone(rightCollider.Get(), false);
  return AttackResult::NONE;
}

AttackResult WardenController::CleaveHit(CustomCharacter* target) {
  CustomCharacter* c = character.Get();
  // The target is used only after this check, and the attack is left untouched when the check
  // fails.
  if (!c || !c->isAlive || !CustomUtils::IsCharacterAttackable(c, target) || !c->usedAttack) return AttackResult::NONE;
  CustomAttack& attack = *c->usedAttack;
  // The cleave overwrites the percentage of the primary blow and does not restore it, so it must
  // run after that blow has been resolved.
  attack.damagePercentage = CleaveSkill::DamagePercentage;
  attack.attackDamageType = c->GetMainWeaponDamageType();
  engine::Log::Info("Cleave");
  // The damage bonus follows the energy spent on the primary blow, while the critical bonus is 0,
  // unlike the whirlwind and direct blows, which add the combo's critical chance.
  const AttackResult result =
      target->ReceiveDamage(c, &attack, AttackUtils::CalculatePowerAttackBonusPercentage(energyUsed), 0, attack.hitType);
  if (AttackUtils::HitContact(result)) CustomCameraShaker::WeaponHit();
  return result;
}

// ---- Whirlwind ----

AttackResult WardenController::WhirlwindHit(CustomCharacter* target) {
  CustomCharacter* c = character.Get();
  if (!c || !c->isAlive) return AttackResult::NONE;
  if (!CustomUtils::IsCharacterAttackable(c, target)) {
    DamageIfDestructable();
    return AttackResult::NONE;
  }
  // The insert both tests and records: it fails for a character already in the set. It happens
  // before the damage, so an avoided blow also uses up that character's turn. In the remaining
  // grid schemes the set is skipped, and several sectors can strike the same character.
  if ((FreeMovement() || UsesGridWhirlwindMovement()) && !schemeEightWhirlwindHits.insert(target).second)
    return AttackResult::NONE;
  if (!c->usedAttack) return AttackResult::NONE;
  CustomAttack& attack = *c->usedAttack;
  const WardenSkills* tree = warden ? warden->Skills() : nullptr;
  const WhirlwindSkill* skill = tree ? tree->WhirlwindSkill() : nullptr;
  // Without a tree or skill the values of rank 0 are used, so the event still lands a blow.
  attack.damagePercentage = skill ? skill->DamagePercentage() : WhirlwindSkill::DamagePercentage(0);
  attack.attackDamageType = c->GetMainWeaponDamageType();
  const AttackResult result =
      target->ReceiveDamage(c, &attack, c->ComboPercentageDamageBonus(), c->ComboCriticalChanceBonus(), attack.hitType);
  if (AttackUtils::HitContact(result)) CustomCameraShaker::WeaponHit();
  return result;
}

void WardenController::ResetSchemeEightWhirlwindHits() {
  // In the other schemes WhirlwindHit does not consult the set, so there is nothing to empty.
  if (!FreeMovement() && !UsesGridWhirlwindMovement()) return;
  schemeEightWhirlwindHits.clear();
  schemeEightWhirlwindDestructibles.clear();
}

AttackResult WardenController::GridZoneSector(engine::Collider* zone, bool explosionAllowed) {
  CustomCharacter* target = CustomUtils::GetCharacterInHitzone(zone);
  // A character that may not be attacked counts as an empty zone, and the destructible behind this
  // test gets the blow.
  if (CustomUtils::IsCharacterAttackable(character.Get(), target)) return WhirlwindHit(target);
  DamageWhirlwindDestructableInHitzone(zone, explosionAllowed);
  return AttackResult::NONE;
}

AttackResult WardenController::GridCellSector(Cell* cell) {
  // Diagonal returns null without a grid or a hero, and such a sector does nothing.
  if (!cell) return AttackResult::NONE;
  CustomCharacter* target =
      CharacterManager::IsInstanceSet() ? CharacterManager::Instance().GetCharacterAtPosition(cell) : nullptr;
  if (CustomUtils::IsCharacterAttackable(character.Get(), target)) return WhirlwindHit(target);
  DamageDestructableAtCell(cell, false);
  return AttackResult::NONE;
}

// Under free movement each sector looks around the hero by geometry; under the grid schemes each
// has its hit zone or diagonal cell.
AttackResult WardenController::WhirlwindHitFront() {
  // Must precede the hit: it lets enemies struck in the previous turn be struck again. The other
  // seven sectors rely on it and do not reset, which keeps an enemy standing between two sectors
  // to one blow per turn.
  ResetSchemeEightWhirlwindHits();
  if (FreeMovement()) return WhirlwindSchemeEightSectorHit(kFront, forwardCollider.Get(), false, true);
  // The front is the one sector that allows explosions; the other seven pass false or go through
  // the cell path, which forbids them.
  return GridZoneSector(forwardCollider.Get(), true);
}

namespace {
// Takes the grid's neighbour lookup as a member pointer, so the four diagonal sectors share one
// check for a missing grid or hero.
Cell* Diagonal(Cell* (DataModel::*cell)(CustomCharacter*) const, CustomCharacter* c) {
  DataModel* grid = DataModel::InstanceIfSet();
  return grid && c ? (grid->*cell)(c) : nullptr;
}
}  // namespace

AttackResult WardenController::WhirlwindHitFrontLeft() {
  // With the diagonal flag set the collider passed here is not used: the fallback looks at the
  // footprint of the corner cell instead.
  return FreeMovement() ? WhirlwindSchemeEightSectorHit(kFrontLeft, leftCollider.Get(), true, false) : GridCellSector(Diagonal(&DataModel::GetForwardLeftCell, character.Get()));
}
AttackResult WardenController::WhirlwindHitFrontRight() {
  return FreeMovement() ? WhirlwindSchemeEightSectorHit(kFrontRight, rightCollider.Get(), true, false) : GridCellSector(Diagonal(&DataModel::GetForwardRightCell, character.Get()));
}
AttackResult WardenController::WhirlwindHitBackLeft() {
  return FreeMovement() ? WhirlwindSchemeEightSectorHit(kBackLeft, leftCollider.Get(), true, false) : GridCellSector(Diagonal(&DataModel::GetBackwardLeftCell, character.Get()));
}
AttackResult WardenController::WhirlwindHitBackRight() {
  return FreeMovement() ? WhirlwindSchemeEightSectorHit(kBackRight, rightCollider.Get(), true, false)
                        : GridCellSector(Diagonal(&DataModel::GetBackwardRightCell, character.Get()));
}
AttackResult WardenController::WhirlwindHitBack() {
  // The straight sectors have a zone of their own, so both modes fall back to that zone when no
  // enemy is found.
  return FreeMovement() ? WhirlwindSchemeEightSectorHit(kBack, backwardCollider.Get(), false, false) : GridZoneSector(backwardCollider.Get(), false);
}
AttackResult WardenController::WhirlwindHitLeft() {
  return FreeMovement() ? WhirlwindSchemeEightSectorHit(kLeft, leftCollider.Get(), false, false) : GridZoneSector(leftCollider.Get(), false);
}
AttackResult WardenController::WhirlwindHitRight() {
  return FreeMovement() ? WhirlwindSchemeEightSectorHit(kRight, rightCollider.Get(), false, false) : GridZoneSector(rightCollider.Get(), false);
}

void WardenController::WhirlwindSound() {
  const WardenCharacter* w = warden.Get();
  // No weapon swing is heard when the skill in use passes CanUseUnarmedSkill; without a Warden or
  // a used attack the sound does play.
  if (w && w->usedAttack && w->CanUseUnarmedSkill(w->usedAttack->skill)) return;
  Play("WEAPON_SWING");
}

AttackResult WardenController::WhirlwindSchemeEightSectorHit(engine::Vec3 localDirection,
                                                            engine::Collider* fallbackCollider, bool diagonalFallback,
                                                            bool explosionAllowed) {
  CustomCharacter* c = character.Get();
  // Asked again before each blow below, since a blow can have effects that kill the hero or
  // replace the attack in use, and the rest of the sector must then be dropped.
  auto spinning = [c] {
    return c && c->isAlive && c->usedAttack && c->usedAttack->skill == Skill::WARDEN__WHIRLWIND;
  };
  if (!spinning() || !BodyUsable(this)) return AttackResult::NONE;
  engine::Vec3 sector = Flat(localDirection);
  const float length = sector.Magnitude();
  // Brought to length 1 so that the dot product below is a cosine: front left (-1, 0, 1) becomes
  // about (-0.707, 0, 0.707). A zero direction stays zero instead of dividing by zero.
  sector = length > 1e-5f ? sector * (1.0f / length) : engine::Vec3{};
  schemeEightWhirlwindCandidates.clear();
  if (CharacterManager::IsInstanceSet()) {
    // Enemies are first gathered and struck afterwards, so no blow lands while the manager's list
    // is being walked.
    for (const auto& ref : CharacterManager::Instance().enemyCharacters) {
      EnemyCharacter* enemy = ref.Get();
      if (!enemy || !enemy->isAlive || !enemy->sceneObject().activeInHierarchy() || !enemy->characterEnabled ||
          !CustomUtils::IsCharacterAttackable(c, enemy) || !BodyUsable(enemy->controller.Get()))
        continue;
      // The offset is turned into the hero's frame, where the sector directions are fixed
      // whichever way the hero faces.
      engine::Vec3 local = Flat(transform().InverseTransformDirection(Flat(enemy->transform().position() -
                                                                           transform().position())));
      const float squared = engine::Vec3::Dot(local, local);
      // An enemy at local (1, 0, 2) has the unit direction (0.447, 0, 0.894). Its cosine to the
      // front is 0.894, below the limit, and to front right 0.949, so it belongs to front right.
      // Within 0.01 units there is no usable direction, and the enemy passes for each sector.
      if (squared > 1e-4f && engine::Vec3::Dot(local * (1.0f / std::sqrt(squared)), sector) < kSectorCosine) continue;
      if (!CustomUtils::IsWithinSchemeEightWhirlwindReach(c, enemy)) continue;
      schemeEightWhirlwindCandidates.push_back(enemy);
    }
  }
  AttackResult result = AttackResult::NONE;
  // Judged by who was gathered, not by who was struck: an enemy already hit this turn still keeps
  // the blow from a destructible in its sector.
  const bool anyCandidate = !schemeEightWhirlwindCandidates.empty();
  for (CustomCharacter* candidate : schemeEightWhirlwindCandidates) {
    if (!spinning()) break;
    // The list holds plain pointers and an earlier blow may have removed a later candidate, so
    // existence is tested before anything is read from it.
    if (!engine::IsAlive(candidate) || !candidate->sceneObject().activeInHierarchy() ||
        !CustomUtils::IsCharacterAttackable(c, candidate) || !BodyUsable(candidate->controller.Get()))
      continue;
    const AttackResult r = WhirlwindHit(candidate);
    // The sector reports its first result other than NONE; later blows do not replace it.
    if (result == AttackResult::NONE) result = r;
  }
  if (!anyCandidate) {
    // The direction as passed in is used, not the one of length 1: (-1, 0, 1) times 2 gives the
    // corner cell's centre at (-2, 0, 2), where the shortened one would fall short of it.
    if (diagonalFallback) DamageSchemeEightDestructableFootprint(localDirection, explosionAllowed, &schemeEightWhirlwindDestructibles);
    else DamageWhirlwindDestructableInHitzone(fallbackCollider, explosionAllowed);
  }
  return result;
}

CustomCharacter* WardenController::GetSchemeEightWhirlwindTarget(engine::Vec3 localOffset,
                                                                 const CustomCharacter* excluded) {
  if (!FreeMovement()) return nullptr;
  // The offset counts cells and is turned with the hero, so front right lies 2 units ahead and 2
  // to the right of where the hero faces, about 2.83 away.
  const engine::Vec3 centre = transform().position() + transform().rotation() * (localOffset * 2.0f);
  return CustomUtils::GetSchemeEightCharacterInFootprint(character.Get(), centre, transform().rotation(), {1.0f, 1.0f},
                                                         excluded);
}

// ---- Direct blows ----

CustomCharacter* WardenController::GetSchemeEightDirectMeleeTarget(engine::Collider* attackCollider) {
  if (!FreeMovement()) return CustomUtils::GetCharacterInHitzone(attackCollider);
  const auto* hero = CustomCharacter::HeroOf(character.Get());
  // The hero's chosen target goes before whoever stands in the zone, so a crowd does not draw the
  // blow away from it.
  auto* chosen = hero ? dynamic_cast<CustomCharacter*>(hero->targetCharacter.Get()) : nullptr;
  if (chosen && IsSchemeEightDirectMeleeTargetEligible(chosen)) {
    const engine::Vec3 offset = Flat(chosen->transform().position() - transform().position());
    // Any one of three is enough: standing practically on the hero, lying within 5 degrees of the
    // facing, or having its body overlap the attack volume.
    if (engine::Vec3::Dot(offset, offset) <= 1e-4f ||
        engine::Vec3::Angle(offset, Flat(transform().forward())) <= 5.0f ||
        CustomUtils::SchemeEightAttackVolumesOverlap(attackCollider, CustomUtils::GetSchemeEightMeleeBody(chosen)))
      return chosen;
  }
  // Without a fitting chosen target the zone's character is taken, but here the overlap is
  // required; a small angle alone does not count.
  CustomCharacter* inZone = CustomUtils::GetCharacterInHitzone(attackCollider);
  if (inZone && IsSchemeEightDirectMeleeTargetEligible(inZone) &&
      CustomUtils::SchemeEightAttackVolumesOverlap(attackCollider, CustomUtils::GetSchemeEightMeleeBody(inZone)))
    return inZone;
  return nullptr;
}

AttackResult WardenController::DirectBlow(bool crushing) {
  CustomCharacter* c = character.Get();
  if (!c || !c->isAlive) return AttackResult::NONE;
  CustomCharacter* target = GetSchemeEightDirectMeleeTarget(forwardCollider.Get());
  if (!CustomUtils::IsCharacterAttackable(c, target)) {
    DamageIfDestructable();
    return AttackResult::NONE;
  }
  if (!c->usedAttack) return AttackResult::NONE;
  CustomAttack& attack = *c->usedAttack;
  const WardenSkills* tree = warden ? warden->Skills() : nullptr;
  std::int32_t bonus = 0;
  if (crushing) {
    attack.damagePercentage = CrushingBlowSkill::DamagePercentage;
    const CrushingBlowSkill* skill = tree ? tree->CrushingBlowSkill() : nullptr;
    // Has to be read before the block is ended below, which may clear the flag; a blocking target
    // would otherwise lose the bonus.
    if (target->blocking || target->stunned)
      bonus = skill ? skill->BonusDamagePercentage() : CrushingBlowSkill::BonusDamagePercentage(0);
    // The guard is lowered before the damage is dealt, so the crushing blow meets a target whose
    // block has already been ended.
    if (target->blocking)
      if (CustomController* tc = target->controller.Get()) tc->BlockEnded();
  } else {
    const AssaultSkill* skill = tree ? tree->AssaultSkill() : nullptr;
    attack.damagePercentage = skill ? skill->DamagePercentage() : AssaultSkill::DamagePercentage(0);
    // The combo's damage bonus goes to the assault alone; the crushing blow has its bonus from the
    // target's state. Both add the combo's critical chance.
    bonus = c->ComboPercentageDamageBonus();
  }
  attack.attackDamageType = c->GetMainWeaponDamageType();
  const AttackResult result = target->ReceiveDamage(c, &attack, bonus, c->ComboCriticalChanceBonus(), attack.hitType);
  // A blow without contact stops here, so it leaves the enemy's hit count alone, shakes nothing
  // and causes no wound.
  if (!AttackUtils::HitContact(result)) return result;
  // An enemy considers blocking only after more than two counted hits.
  if (auto* ai = CustomController::EnemyAIOf(target->controller.Get()); ai && CustomCharacter::EnemyOf(target))
    ai->hitReceivedCount = -2;
  CustomCameraShaker::BigHit();
  if (crushing) target->Wound(&attack);
  return result;
}

AttackResult WardenController::CrushingBlowHit() { return DirectBlow(true); }
AttackResult WardenController::AssaultHit() { return DirectBlow(false); }

void WardenController::ShieldBash() {
  CustomCharacter* c = character.Get();
  if (!c || !c->isAlive) return;
  CustomCharacter* target = GetSchemeEightDirectMeleeTarget(forwardCollider.Get());
  const WardenSkills* tree = warden ? warden->Skills() : nullptr;
  ShieldBashSkill* skill = tree ? tree->ShieldBashSkill() : nullptr;
  if (CustomUtils::IsCharacterAttackable(c, target)) {
    Play("SHIELD_BASH");
    target->ShowHitEffect(c, HitEffectType::WHITE);
    // The bash deals no damage of its own to a character: it shows the hit and stuns, for the time
    // of the learned rank or of rank 0 without a skill.
    std::make_shared<StunDurationDebuff>(target, skill ? skill->Duration() : ShieldBashSkill::Duration(0))
        ->ApplyEffect();
    CustomCameraShaker::BigHit();
    return;
  }
  DamageIfDestructable();
  // Reached when there was no character to stun, even if a destructible took the bash; a reload
  // already running is then cancelled.
  if (skill && skill->reloadingInProgress) skill->CancelCast();
}

void WardenController::ShockwaveEffect() {
  // The projectile leaves at this moment of the animation, and without a hero or a skill tree
  // nothing happens.
  if (auto* hero = CustomCharacter::HeroOf(character.Get()); hero && hero->skills)
    hero->skills->UseSkillShootProjectile(Skill::WARDEN__SHOCKWAVE);
}

void WardenController::CastRetaliationBuff() {
  WardenCharacter* w = warden.Get();
  const WardenSkills* tree = w ? w->Skills() : nullptr;
  std::make_shared<RetaliationDurationBuff>(w, tree ? tree->RetaliationSkill() : nullptr)->ApplyEffect();
}

// ---- Destructibles ----

bool WardenController::DamageDestructableInHitzone(engine::Collider* col, bool explosionAllowed) {
  CustomDestructable* d = col ? CustomUtils::GetDestructableInHitzone(col) : nullptr;
  // The explosion test stands last because it can change the container; one ruled out by the
  // earlier tests keeps its explosion.
  if (!d || !d->IsDestructable() || !MayDamageInHitzone(d, explosionAllowed)) return false;
  DamageDestructable(d);
  return true;
}

bool WardenController::DamageSchemeEightWhirlwindDestructableInHitzone(engine::Collider* col, bool explosionAllowed) {
  CustomDestructable* d = col ? CustomUtils::GetDestructableInHitzone(col) : nullptr;
  // The set is only read here and written after the explosion test, so a sure explosive that was
  // refused is not remembered as hit.
  if (!d || !d->IsDestructable() || schemeEightWhirlwindDestructibles.contains(d) ||
      !MayDamageInHitzone(d, explosionAllowed))
    return false;
  schemeEightWhirlwindDestructibles.insert(d);
  DamageDestructable(d);
  return true;
}

bool WardenController::DamageSchemeEightDestructableInHitzone(engine::Collider* col, bool explosionAllowed,
                                                              std::unordered_set<const CustomDestructable*>& alreadyHit) {
  CustomDestructable* d = col ? CustomUtils::GetDestructableInHitzone(col) : nullptr;
  // Here the insert comes before the explosion test, so a refused explosive is remembered too and
  // the other side's zone does not try it again.
  if (!d || !d->IsDestructable() || !alreadyHit.insert(d).second || !MayDamageInHitzone(d, explosionAllowed))
    return false;
  DamageDestructable(d);
  return true;
}

bool WardenController::DamageSchemeEightDestructableFootprint(engine::Vec3 localOffset, bool explosionAllowed,
                                                              std::unordered_set<const CustomDestructable*>* alreadyHit) {
  const engine::Quat rotation = transform().rotation();
  // The lift of 0.8 matches the vertical size given to the box below, so the two should be changed
  // together.
  const engine::Vec3 centre = transform().position() + rotation * (localOffset * 2.0f) + engine::Vec3{0.0f, 0.8f, 0.0f};
  CustomUtils::ColliderBuffer buffer = CustomUtils::RentColliders();
  const int count = CustomUtils::OverlapBoxBuffered(centre, {1.0f, 0.8f, 1.0f}, rotation, CustomUtils::GetCharacterMask(),
                                                    buffer, engine::QueryTriggerInteraction::UseGlobal);
  CustomDestructable* found = nullptr;
  for (int i = 0; i < count && !found; ++i) {
    CustomDestructable* d = CustomUtils::GetDestructable(buffer[i]);
    // Things already hit are passed over rather than ending the search, so a second one in the
    // same footprint can still be found.
    if (d && d->IsDestructable() && (!alreadyHit || !alreadyHit->contains(d))) found = d;
  }
  // The rented buffer goes back before either exit and before the blow, so no path keeps it.
  CustomUtils::ReturnColliders(std::move(buffer));
  if (!found) return false;
  if (alreadyHit) alreadyHit->insert(found);
  // Must come before the damage, which may set off the explosion this call turns off.
  PrepareAtCell(found, explosionAllowed);
  DamageDestructable(found);
  return true;
}

bool WardenController::DamageWhirlwindDestructableInHitzone(engine::Collider* col, bool explosionAllowed) {
  // Under free movement a destructible is hit once per turn through the set; on the grid nothing
  // is remembered, and two sectors can damage the same one.
  return FreeMovement() ? DamageSchemeEightWhirlwindDestructableInHitzone(col, explosionAllowed)
                        : DamageDestructableInHitzone(col, explosionAllowed);
}

bool WardenController::DamageDestructableAtCell(const Cell* cell, bool explosionAllowed) {
  CustomDestructable* found = GetDestructableAtCell(cell);
  if (!found) return false;
  // As in the footprint search, a sure explosive at the cell is damaged and not refused, even with
  // explosions not allowed.
  PrepareAtCell(found, explosionAllowed);
  DamageDestructable(found);
  return true;
}

}  // namespace game
