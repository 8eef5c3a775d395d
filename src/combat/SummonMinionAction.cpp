/*
 * A creature is summoned in two steps: a search stores a cell and a yaw in spawnCell and rotation,
 * then SpawnMinion creates the creature there. The search picks one of three ways, by camera, for
 * a free-moving enemy, or over fixed grid cells, depending on who the owner is and how it moves.
 * SpawnMinion relies on the stored result, so a search must come before it. The creature's
 * lifetime hangs on a SummonMinionBuff given to the owner, whose removal kills and destroys the
 * creature.
 */
#include "combat/SummonMinionAction.h"

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "engine/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

DataModel* Grid() { return DataModel::IsInstanceSet() ? &DataModel::Instance() : nullptr; }

// A null cell passes through as null, so chained steps that leave the grid end quietly in a
// candidate that is refused.
Cell* Next(const DataModel& grid, Cell* cell, Orientation o) {
  return cell && o != Orientation::CENTER ? grid.GetNeighbourCell(cell, o) : nullptr;
}

void PlayParticles(engine::SceneObject* object) {
  if (!object) return;
  if (auto* particles = object->GetComponentInChildren<engine::ParticleSystem>(true)) particles->Play();
}

// Dropping the height keeps a creature upright when it is turned toward something higher or lower.
engine::Vec3 Horizontal(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// ---- The spawn-cell search ----

bool SummonMinionAction::ActionPossible() { return CanSpawnMinion(); }

bool SummonMinionAction::CanSpawnMinion() {
  // The previous result is cleared first, so a failed search cannot leave an old cell for
  // SpawnMinion to use.
  spawnCell = nullptr;
  rotation = 0.0f;
  CustomCharacter* owner = character.Get();
  if (!owner || owner->movementStarted || !CanFinishAction()) return false;
  if (auto* hero = CustomCharacter::HeroOf(owner); hero && CustomUtils::IsFreeMovement(hero))
    return CanSpawnMinionRelativeToSchemeEightCamera();
  if (auto* enemy = CustomCharacter::EnemyOf(owner))
    if (auto* ai = CustomController::EnemyAIOf(enemy->controller.Get()); ai && ai->UsesSchemeEightCombat())
      return CanSpawnMinionForSchemeEightEnemy();
  return CanSpawnMinionOnGrid();
}

// Fixed cells around the owner, the nearest ahead first; a creature at the side faces across the
// line ahead of the owner, one further ahead faces the owner.
bool SummonMinionAction::CanSpawnMinionOnGrid() {
  DataModel* grid = Grid();
  CustomCharacter* owner = character.Get();
  Cell* s = grid && owner ? owner->GetCellPosition() : nullptr;
  if (!s) return false;
  const Orientation o = owner->orientation;
  const Orientation l = OrientationMethods::GetPrevious(o);
  const Orientation r = OrientationMethods::GetNext(o);
  auto n = [grid](Cell* c, Orientation d) { return Next(*grid, c, d); };
  // The cell and yaw are written only on success, and the || chains below stop there, so the first
  // acceptable candidate wins. The limit goes to the path search, which keeps out cells that are
  // near but cut off from the owner.
  auto tryCell = [&](Cell* cell, int limit, float yaw) {
    if (!cell || cell->IsOccupied() || !cell->walkable || !grid->ExistsPath(s, cell, false, limit)) return false;
    spawnCell = cell;
    rotation = yaw;
    return true;
  };
  Cell* f = n(s, o);
  Cell* sl = n(s, l);
  Cell* sr = n(s, r);
  // Without a cell ahead this whole list is skipped, and only the sides and the cell behind
  // remain. The order of the calls is the order of preference, so moving one changes where
  // creatures appear.
  if (f) {
    Cell* fl = n(f, l);
    Cell* fr = n(f, r);
    Cell* fll = n(fl, l);
    Cell* frr = n(fr, r);
    Cell* ff = n(f, o);
    Cell* fff = n(ff, o);
    if (tryCell(f, 5, 0.0f) || tryCell(fl, 8, 90.0f) || tryCell(fr, 8, -90.0f) || tryCell(fll, 10, 90.0f) ||
        tryCell(frr, 10, -90.0f) || tryCell(ff, 8, 180.0f) || tryCell(n(ff, l), 10, 90.0f) ||
        tryCell(n(fll, l), 12, 90.0f) || tryCell(sl, 5, 90.0f) || tryCell(sr, 5, -90.0f) ||
        tryCell(n(frr, r), 12, -90.0f) || tryCell(n(ff, r), 10, -90.0f) || tryCell(fff, 12, 180.0f) ||
        tryCell(n(fff, l), 12, 90.0f) || tryCell(n(fff, r), 12, -90.0f))
      return true;
  }
  // If there was a cell ahead, both sides were already refused above with the same limit, so in
  // effect only the cell behind is new. All three keep the owner's facing.
  return tryCell(sl, 5, 0.0f) || tryCell(sr, 5, 0.0f) || tryCell(n(s, OrientationMethods::GetOpposite(o)), 5, 0.0f);
}

bool SummonMinionAction::UsesSchemeEightPlacement() const {
  CustomCharacter* owner = character.Get();
  if (auto* hero = CustomCharacter::HeroOf(owner)) return CustomUtils::IsFreeMovement(hero);
  auto* enemy = CustomCharacter::EnemyOf(owner);
  auto* ai = enemy ? CustomController::EnemyAIOf(enemy->controller.Get()) : nullptr;
  return ai && ai->UsesSchemeEightCombat();
}

// Stricter than the grid search: a blocked cell, or one reserved by an enemy's movement, is
// refused too.
bool SummonMinionAction::IsCurrentSchemeEightSpawnCellClear() const {
  const Cell* cell = spawnCell;
  return cell && cell->walkable && !cell->blocked && !cell->IsOccupied() &&
         !EnemyAIController::IsSchemeEightCellReserved(cell);
}

engine::Quat SummonMinionAction::GetSchemeEightSpawnRotation(engine::Vec3 position) const {
  CustomCharacter* owner = character.Get();
  // The yaw is added to the owner's rotation: an owner facing 180 degrees with rotation 90 gives
  // 270. This is also the fallback whenever no usable direction is found below.
  const engine::Quat grid =
      engine::Quat::AngleAxis(rotation, engine::Vec3::up()) * (owner ? owner->transform().rotation() : engine::Quat{});
  engine::Vec3 direction{};
  if (auto* hero = CustomCharacter::HeroOf(owner)) {
    if (!CustomUtils::IsFreeMovement(hero)) return grid;
    EnemyCharacter* focus = schemeEightFocusEnemy.Get();
    if (focus && focus->isAlive) direction = Horizontal(focus->transform().position() - position);
    // Reached without a living focus enemy, or with one standing exactly over the spawn position;
    // the camera's forward then decides.
    if (direction.SqrMagnitude() <= 0.0f) direction = Horizontal(schemeEightCameraForward);
  } else {
    if (!UsesSchemeEightPlacement()) return grid;
    EnemyCharacter* target =
        CharacterManager::IsInstanceSet() ? CharacterManager::Instance().GetClosestEnemyTargetingPlayer(owner) : nullptr;
    direction = Horizontal(target ? target->transform().position() - position : schemeEightCameraForward);
  }
  // A zero vector has no direction to normalize or look along, so the grid rotation is used.
  if (direction.SqrMagnitude() <= 0.0f) return grid;
  return engine::Quat::LookRotation(direction.Normalized(), engine::Vec3::up());
}

// ---- The summon ----

bool SummonMinionAction::StartAction() {
  const bool started = CustomAction::StartAction();
  if (!started) return false;
  if (!SpawnMinion()) {
    // The base start has already succeeded here, so the cast is cancelled when no creature could
    // be made.
    if (CustomSkill* s = skill.Get()) s->CancelCast();
    return false;
  }
  CustomCharacter* owner = character.Get();
  if (CanFinishAction()) {
    if (CharacterModel* model = owner ? owner->model.Get() : nullptr; model && !spawnSound.empty())
      model->PlayNoPosition(spawnSound);
  } else if (owner) {
    // When the action cannot finish, the attack flags are dropped here so that the owner does not
    // stay marked as attacking.
    owner->attackStarted = false;
    owner->rangedAttackStarted = false;
  }
  return true;
}

bool SummonMinionAction::SpawnMinion() {
  CustomCharacter* owner = character.Get();
  if (!owner || !minionTemplate) return false;
  const bool schemeEight = UsesSchemeEightPlacement();
  // Time may have passed since the search, so the cell is tested again. If it has been taken, one
  // new search runs, and its result must pass the same stricter test.
  if (schemeEight && !IsCurrentSchemeEightSpawnCellClear() && (!CanSpawnMinion() || !IsCurrentSchemeEightSpawnCellClear()))
    return false;
  Cell* cell = spawnCell;
  if (!cell) return false;
  engine::SceneObject& object = engine::Instantiate(*minionTemplate);
  auto* creature = object.GetComponentInChildren<CustomCharacter>(true);
  // A template without a character is no creature; the fresh instance is destroyed so that it does
  // not stay in the scene.
  if (!creature) {
    CustomUtils::DestroyAndNullObject(&object);
    return false;
  }
  object.transform().SetParent(nullptr);
  const engine::Vec3 at = cell->GetPos();
  object.transform().SetPosition(at);
  object.transform().SetRotation(schemeEight ? GetSchemeEightSpawnRotation(at) : owner->transform().rotation());
  auto* enemy = CustomCharacter::EnemyOf(creature);
  if (enemy)
    if (EnemyStats* stats = enemy->Stats()) {
      // Summoned enemies give no loot and no experience, otherwise repeated summoning could be
      // used to collect both.
      stats->dropForbidden = true;
      stats->experience = 0;
    }
  if (rotation != 0.0f)
    object.transform().SetRotation(engine::Quat::AngleAxis(rotation, engine::Vec3::up()) * object.transform().rotation());
  auto* hero = CustomCharacter::HeroOf(owner);
  // Only a hero is recorded as owner; an enemy's summon gets null.
  if (enemy) enemy->summonOwner = hero ? owner : nullptr;
  CustomCharacter* firstTarget = nullptr;
  if (schemeEight && enemy) {
    if (CustomConstants::SCHEME_EIGHT_PET_SPAWN_NEAR_PLAYER) {
      EnemyCharacter* focus = schemeEightFocusEnemy.Get();
      if (focus && focus->isAlive && CustomUtils::IsCharacterAttackable(creature, focus)) firstTarget = focus;
    } else if (CharacterManager::IsInstanceSet()) {
      firstTarget = CharacterManager::Instance().GetClosestEnemyTargetingPlayer(creature);
    }
  }
  // Called after the object has been moved to its cell, so the spawn position is taken from the
  // final place and not from the template's.
  creature->SetSpawnPosition();
  if (enemy) {
    // On the grid the target is looked up only now, with the creature in place; the other
    // placement chose its target above.
    if (!schemeEight && CharacterManager::IsInstanceSet())
      firstTarget = CharacterManager::Instance().GetClosestEnemyTargetingPlayer(creature);
    if (auto* ai = CustomController::EnemyAIOf(enemy->controller.Get()); ai && firstTarget)
      ai->SetInitialTarget(firstTarget);
  }
  // The smoke becomes a child of the creature's object and moves with it, which is why OnRemove
  // has to detach it.
  engine::SceneObject* smoke = smokeTemplate ? &engine::Instantiate(*smokeTemplate, &object.transform()) : nullptr;
  if (CustomSkill* s = skill.Get()) {
    // The buff carries the lifetime and starts the smoke in OnAdd. Without a skill there is no
    // buff, so the smoke is played directly and nothing here ends the creature.
    std::make_shared<SummonMinionBuff>(&object, smoke, nullptr, owner, s->duration)->ApplyEffect();
  } else {
    PlayParticles(smoke);
  }
  return true;
}

bool SummonMinionAction::FindSpawnPlaceAndSpawn() { return CanSpawnMinion() && SpawnMinion(); }

// Each call searches anew after the one before has spawned, and a failure of the first does not
// stop the second.
void SummonMinionAction::SpawnTwoMinions() {
  FindSpawnPlaceAndSpawn();
  FindSpawnPlaceAndSpawn();
}

// ---- The creature's lifetime ----

SummonMinionBuff::SummonMinionBuff(engine::SceneObject* minionObject, engine::SceneObject* smokeObject,
                                   engine::SpritePtr icon, CustomCharacter* source, float buffDuration)
    : CustomDurationBuff(std::move(icon), source, buffDuration), minion(minionObject), smoke(smokeObject) {}

void SummonMinionBuff::OnAdd() { PlayParticles(smoke.Get()); }

void SummonMinionBuff::OnRemove() {
  if (engine::SceneObject* s = smoke.Get()) {
    // Detached before the creature is destroyed, since a child would vanish with its parent; it
    // then plays once more and is removed after kSmokeSeconds.
    s->transform().SetParent(nullptr);
    PlayParticles(s);
    CustomUtils::DestroyAndNullObject(s, kSmokeSeconds);
  }
  engine::SceneObject* m = minion.Get();
  // The creature may be gone before the buff ends; only the smoke is handled then.
  if (!m) return;
  // Hidden first, so the creature disappears behind the smoke, then killed while its object still
  // exists, and only then destroyed.
  if (auto* renderer = m->GetComponentInChildren<engine::Renderer>(true)) renderer->SetEnabled(false);
  if (auto* creature = m->GetComponentInChildren<CustomCharacter>(true)) creature->Kill();
  CustomUtils::DestroyAndNullObject(m);
}

}  // namespace game
