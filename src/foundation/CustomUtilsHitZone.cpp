// CustomUtils: hit-zone queries through collision memories, facing tests and the kick target.
#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "combat/MageCharacter.h"
#include "combat/PlayerSkills.h"
#include "combat/RangerCharacter.h"
#include "types/Skill.h"
#include "combat/WardenCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "foundation/CollisionMemoryScript.h"
#include "types/CustomConstants.h"
#include "foundation/CustomUtils.h"
#include "foundation/VectorUtils.h"
#include "player/ControlSchemeInputResolver.h"
#include "player/PlayerController.h"
#include "world/AbstractDestructable.h"
#include "world/CustomInteractable.h"

namespace game {
namespace {

// Cosine of 67.5 degrees: the front arc of a block spans 135 degrees.
constexpr float kBlockArcCosine = 0.38268343f;
// Compared with squared lengths, so it stands for a length of 0.01. Shorter vectors have no
// dependable direction to normalize.
constexpr float kDegenerateSqrLength = 0.0001f;

// Walks from character to controller to forward collider to its memory, and gives null as soon as
// one link is missing.
CollisionMemoryScript* ForwardMemory(const CustomCharacter* character) {
  if (!engine::IsAlive(character)) return nullptr;
  const CustomController* controller = character->controller.Get();
  const engine::Collider* forward = controller ? controller->forwardCollider.Get() : nullptr;
  return forward ? CustomUtils::CollisionScript(forward) : nullptr;
}

// The source's cardinal heading; CENTER for a yaw off the four cardinal headings.
Orientation Heading(const engine::Transform& source) {
  float yaw = source.eulerAngles().y;
  // Brings negative yaws into the positive range before the lookup: -90 becomes 270.
  if (yaw < 0.0f) yaw += 360.0f;
  return VectorUtils::getOrientation(yaw);
}

// Checks only that both objects exist; the callers compare the directions. It has to come first in
// their conditions, because they dereference both pointers right after it.
bool Facing(const engine::Transform* source, const CustomCharacter* target) {
  return engine::IsAlive(source) && engine::IsAlive(target);
}

// Drops the height so that angles are measured on the ground plane.
engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// ---- Hit zones ----

CollisionMemoryScript* CustomUtils::CollisionScript(const engine::Collider* collider) {
  if (!engine::IsAlive(collider)) return nullptr;
  if (auto* memory = collider->GetComponent<CollisionMemoryScript>()) return memory;
  // A hit-zone collider is expected to carry the memory script. The log names the collider and its
  // root object so the faulty setup can be found, and the null result makes the queries below
  // answer "nothing hit".
  engine::Log::Error("MEMORY SCRIPT IS NOT ATTACHED to collider: " + collider->GetName() +
                         " on object: " + collider->transform().root().sceneObject().GetName(),
                     collider);
  return nullptr;
}

bool CustomUtils::HasCollisionWithOtherDungeonOrChars(const engine::Collider* collider) {
  CollisionMemoryScript* m = CollisionScript(collider);
  return m && m->HasCollisionWithOtherDungeonOrChars();
}

bool CustomUtils::HasCollisionWithOtherChars(const engine::Collider* collider) {
  CollisionMemoryScript* m = CollisionScript(collider);
  return m && m->HasCollisionWithOtherChars();
}

bool CustomUtils::EnemyInRange(const engine::Collider* collider) {
  CollisionMemoryScript* m = CollisionScript(collider);
  return m && m->HasCollisionWithEnemyChars();
}

// Returns the one character the memory picks, leaving out those in excluded; a null list is passed
// on as it is.
CustomCharacter* CustomUtils::GetCharacterInHitzone(const engine::Collider* collider,
                                                    const std::vector<CustomCharacter*>* excluded) {
  CollisionMemoryScript* m = CollisionScript(collider);
  return m ? m->GetCollisionCharacter(excluded) : nullptr;
}

void CustomUtils::GetCharactersInHitzone(const engine::Collider* collider,
                                         const std::vector<CustomCharacter*>* excluded,
                                         std::vector<CustomCharacter*>& result) {
  if (CollisionMemoryScript* m = CollisionScript(collider)) m->GetCollisionCharacters(excluded, result);
}

// Only the single character the memory returns counts. If two stand in the zone and the other one
// is returned, this is false for the target. A missing collider also gives false, since the target
// is known to be non-null here.
bool CustomUtils::InMeleeRange(const CustomCharacter* target, const engine::Collider* forwardCollider) {
  // Two different tests: engine::IsAlive asks whether the object still exists, isAlive whether the
  // character is living.
  if (!engine::IsAlive(target) || !target->isAlive) return false;
  return GetCharacterInHitzone(forwardCollider) == target;
}

// Follows the same links as ForwardMemory but keeps the collider at hand to log its name before
// the lookup.
bool CustomUtils::IsFacingCollider(const CustomCharacter* character, const std::string& colliderName) {
  if (!engine::IsAlive(character)) return false;
  const CustomController* controller = character->controller.Get();
  const engine::Collider* forward = controller ? controller->forwardCollider.Get() : nullptr;
  if (!forward) return false;
  engine::Log::Info("TestCollision: " + forward->GetName());
  // An empty name is refused here and is not handed to the memory.
  if (colliderName.empty()) return false;
  CollisionMemoryScript* m = CollisionScript(forward);
  return m && m->HasCollisionWithObject(colliderName);
}

engine::SceneObject* CustomUtils::GetFacingColliderObject(const CustomCharacter* character,
                                                          const std::string& colliderName) {
  CollisionMemoryScript* m = ForwardMemory(character);
  return m ? m->GetCollisionObject(colliderName) : nullptr;
}

// The stairs are recognized by the collider name alone, so renaming that object breaks the exit
// test.
bool CustomUtils::IsAtExitLevel(const PlayerCharacter* hero) { return IsFacingCollider(hero, "StairsDown"); }

bool CustomUtils::IsFacingInteractable(const PlayerCharacter* hero, const std::string& colliderName) {
  engine::SceneObject* object = GetFacingColliderObject(hero, colliderName);
  // The component is searched on the object and its children, so the collider may sit on a parent
  // of the interactable.
  CustomInteractable* interactable = object ? object->GetComponentInChildren<CustomInteractable>() : nullptr;
  return interactable && interactable->IsInteractable();
}

// ---- Facing ----

bool CustomUtils::IsFacingTargetsFront(const engine::Transform* source, const CustomCharacter* target) {
  // Front means the two look at each other: a source heading north faces the front of a target
  // that looks south. Positions play no part in it.
  return Facing(source, target) && OrientationMethods::IsOpposite(Heading(*source), target->orientation);
}

bool CustomUtils::IsFacingTargetsLeft(const engine::Transform* source, const CustomCharacter* target) {
  // The target's orientation goes first here and in the right-side test. Previous and next are
  // directed relations, so swapping the arguments would exchange left and right.
  return Facing(source, target) && OrientationMethods::IsPrevious(target->orientation, Heading(*source));
}

bool CustomUtils::IsFacingTargetsRight(const engine::Transform* source, const CustomCharacter* target) {
  return Facing(source, target) && OrientationMethods::IsNext(target->orientation, Heading(*source));
}

bool CustomUtils::IsFacingTargetsBack(const engine::Transform* source, const CustomCharacter* target) {
  if (!Facing(source, target)) return false;
  Orientation heading = Heading(*source);
  // Taking the opposite twice leads back to the same cardinal direction, so this asks whether both
  // look the same way, with the source behind the target. CENTER is ruled out first, or a diagonal
  // source could match a target that has no cardinal orientation.
  return heading != Orientation::CENTER &&
         heading == OrientationMethods::GetOpposite(OrientationMethods::GetOpposite(target->orientation));
}

// With the free joystick scheme the position of the source decides, not its heading: the angle
// lies between the target's forward direction and the line from target to source. A source 60
// degrees off gives 0.5 and is in front, one 70 degrees off gives about 0.34 and is not.
bool CustomUtils::IsFacingTargetsFrontForBlock(const engine::Transform* source, const CustomCharacter* target) {
  if (!Facing(source, target)) return false;
  // The scheme is read from the player character, so it selects the test for every source and
  // target, not just for the hero.
  if (IsSchemeEightControlSchemeActive()) {
    engine::Vec3 v = Flat(source->position() - target->transform().position());
    engine::Vec3 f = Flat(target->transform().forward());
    // When both stand on almost the same spot there is no usable direction, and the heading test
    // below decides instead.
    if (v.SqrMagnitude() > kDegenerateSqrLength && f.SqrMagnitude() > kDegenerateSqrLength)
      return engine::Vec3::Dot(v.Normalized(), f.Normalized()) >= kBlockArcCosine;
  }
  return IsFacingTargetsFront(source, target);
}

bool CustomUtils::IsSchemeEightControlSchemeActive() {
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  PlayerController* controller = hero ? hero->Controller() : nullptr;
  PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  return controls && controls->controlScheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
}

// Asks the resolver about this hero's own scheme, whereas IsSchemeEightControlSchemeActive looks
// up the player and compares with one fixed scheme.
bool CustomUtils::IsFreeMovement(const PlayerCharacter* hero) {
  if (!engine::IsAlive(hero)) return false;
  PlayerController* controller = hero->Controller();
  PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  return controls && ControlSchemeInputResolver::ShouldUseCameraCenteredAutoTarget(controls->controlScheme);
}

// ---- Kick target ----

ContainerDestructable* CustomUtils::GetKickableDestructible(PlayerCharacter* hero) {
  return GetKickableDestructible(hero, nullptr, false);
}

// When known is true, precomputed is taken as the finished search result, and null then means that
// there is no target. Only with known false is the search run here, which spares a caller that has
// already searched a second pass.
ContainerDestructable* CustomUtils::GetKickableDestructible(PlayerCharacter* hero, CustomDestructable* precomputed,
                                                            bool known) {
  if (!IsKickEnabled(hero) || !hero->isAlive || !hero->spawned) return nullptr;
  CharacterModel* model = hero->model.Get();
  if (!model) return nullptr;
  if (CustomConstants::PLAYER_KICK_MISSING_ANIMATION_FALLBACK && !model->HasKickAnimation()) return nullptr;
  PlayerController* controller = hero->Controller();
  if (!controller || !controller->controls || !controller->forwardCollider) return nullptr;

  ContainerDestructable* candidate = nullptr;
  if (IsFreeMovement(hero)) {
    // An enemy within reach takes precedence over a kick; the other branch applies the same rule
    // with its own range test.
    if (HasSchemeEightMeleeEnemyInRange(hero)) return nullptr;
    CustomDestructable* d = known ? precomputed : GetSchemeEightMeleeDestructibleTarget(hero);
    // A destructible that the controls treat as a ranged target is not kicked.
    if (d && controller->controls->IsSchemeEightRangedTarget(dynamic_cast<engine::Component*>(d))) return nullptr;
    candidate = dynamic_cast<ContainerDestructable*>(d);
  } else {
    if (controller->EnemyCharacterInMeleeRange()) return nullptr;
    // The cell in front decides when it holds a destructible, even one that is no container.
    CustomDestructable* found = GetGridFacingDestructible(hero);
    if (!found) found = GetDestructableInHitzone(controller->forwardCollider.Get());
    candidate = dynamic_cast<ContainerDestructable*>(found);
  }
  // The hit-zone and free-movement results have not been tested for IsDestructable in this method,
  // so all candidates are tested here.
  if (!candidate || !candidate->IsDestructable()) return nullptr;
  // With a multi-target basic attack learned, a group of containers is left to the weapon swing.
  if (HasAdjacentBreakableContainer(candidate) && HasMultiTargetBasicAttackSkill(hero)) return nullptr;
  return candidate;
}

// Looks at exactly one cell, the neighbour in the hero's orientation. A destructible that can no
// longer be destroyed gives null, which lets the caller go on to the hit zone.
CustomDestructable* CustomUtils::GetGridFacingDestructible(PlayerCharacter* hero) {
  if (!engine::IsAlive(hero) || !DataModel::IsInstanceSet() || !LevelManager::IsInstanceSet()) return nullptr;
  CustomLevel* level = LevelManager::Instance().dungeonLevel.Get();
  CellPtr cell = hero->GetCellPosition();
  if (!level || !cell) return nullptr;
  CellPtr front = DataModel::Instance().GetNeighbourCell(cell, hero->orientation);
  if (!front) return nullptr;
  CustomDestructable* d = level->GetDestructableCell(front);
  return d && d->IsDestructable() ? d : nullptr;
}

// Searches the eight cells around the container, diagonals included: for a container at 5, 7 that
// is x from 4 to 6 and y from 6 to 8.
bool CustomUtils::HasAdjacentBreakableContainer(const AbstractDestructable* container) {
  if (!engine::IsAlive(container) || !container->cell || !DataModel::IsInstanceSet()) return false;
  const DataModel& grid = DataModel::Instance();
  if (grid.data.empty() || !LevelManager::IsInstanceSet()) return false;
  CustomLevel* level = LevelManager::Instance().dungeonLevel.Get();
  if (!level) return false;
  const Cell& own = *container->cell;
  for (int x = own.dataX - 1; x <= own.dataX + 1; ++x)
    for (int y = own.dataY - 1; y <= own.dataY + 1; ++y) {
      // Without this skip the container would find itself and always count as a group.
      if (x == own.dataX && y == own.dataY) continue;
      CellPtr cell = grid.CellAt(x, y);
      if (!cell) continue;
      auto* other = dynamic_cast<ContainerDestructable*>(level->GetDestructableCell(cell));
      if (other && other->IsDestructable()) return true;
    }
  return false;
}

// Each of the three classes has one skill that counts. For other heroes the answer is false, so a
// group of containers does not keep them from kicking.
bool CustomUtils::HasMultiTargetBasicAttackSkill(const PlayerCharacter* hero) {
  if (!engine::IsAlive(hero)) return false;
  const PlayerSkills* skills = hero->skills.Get();
  if (!skills) return false;
  Skill id;
  if (WardenCharacter::Of(hero)) id = Skill::WARDEN__CLEAVE;
  else if (RangerCharacter::Of(hero)) id = Skill::RANGER__PIERCE;
  else if (MageCharacter::Of(hero)) id = Skill::MAGE__BOUNCE;
  else return false;
  const CustomSkill* skill = skills->GetSkill(id);
  return skill && skill->IsLearned();
}

}  // namespace game
