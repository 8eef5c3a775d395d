/*
 * Places enemies and props by copying templates onto the spots where the spawners stand. A
 * RoomEnemyGenerator gathers the enemy spawners below its "Spawners" object and deals with one of
 * them per step until it is complete. It runs all steps in its own Start, unless the builder's
 * startup preparation is still pending, in which case they are left to later calls. The spawned
 * flag means that a spot is used up, not that an enemy stands there. The single enemy and object
 * spawners act by themselves, while a PlacementSpawner waits to be called.
 */
#include "dungeon/Spawners.h"

#include "characters/CharacterManager.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "session/GameData.h"
#include "ui/screens/combat/UIHealthBar.h"

namespace game {

namespace {

bool SpawningDisabled() { return GameData::IsInstanceSet() && GameData::Instance().disableSpawnEnemies; }

engine::SceneObject& CopyAt(const engine::SceneObject& original, const engine::Transform& spot) {
  return engine::Runtime::Current().Instantiate(original, spot.position(), spot.rotation());
}

}  // namespace

// The caller sets the tile beforehand, because its order is handed to the copy as the spawn
// position. A refused call leaves the spot unused.
bool EnemySpawner::Spawn(const engine::SceneObject* characterTemplate) {
  if (!characterTemplate || spawned || SpawningDisabled()) return false;
  engine::SceneObject& copy = CopyAt(*characterTemplate, transform());
  // Its health bar and damage numbers, made on the copy (a copy's references would point into
  // the template).
  if (copy.GetComponent<CustomCharacter>() && !copy.GetComponentInChildren<UIHealthBar>(true))
    AddCharacterHealthBar(copy);
  if (auto* character = copy.GetComponent<CustomCharacter>()) {
    if (auto* enemy = CustomCharacter::EnemyOf(character)) {
      if (CustomController* controller = enemy->controller.Get()) {
        // Bosses and elites do not patrol, whatever the spawner's own switches say. The switches
        // only ever take an ability away.
        if (enemy->IsBossEnemy() || enemy->IsEliteEnemy() || overrideCanPatrolToStandOnly) controller->canPatrol = false;
        if (overrideCanAggroToNoAggro) controller->canAggro = false;
      }
    }
    character->SetSpawnPosition(tile.order);
  }
  spawned = true;
  return true;
}

// Either defers all spawning or finishes it here. The loop ends because each step uses up a
// spawner, moves past it or sets complete.
void RoomEnemyGenerator::Start() {
  if (DungeonCreator::IsStartupPreparationPending(sceneObject().scene())) {
    // Makes IsStartupDeferred report true until the steps have been carried out.
    startupDeferred = true;
    return;
  }
  while (!complete) PrepareNextStartupSpawn();
  // Reached only when the enemies were placed by this Start, so the refresh is requested after the
  // last of them.
  if (!LevelManager::IsInstanceSet()) return;
  if (DungeonCreator* creator = LevelManager::Instance().dungeonCreator.Get())
    if (DungeonTileFactory* factory = creator->tileFactory.Get()) factory->RequestTileRefreshAfterStartupPreparation();
}

void RoomEnemyGenerator::InitializeSpawners() {
  initialized = true;
  enemySpawners.clear();
  // A tile far from the hero may be switched off already when its enemies are placed (a closed
  // door hides what lies behind it): its spawners count all the same, only a spawner switched
  // off itself does not.
  if (engine::Transform* spawners = CustomUtils::FindTransform(&transform(), "Spawners"))
    if (spawners->sceneObject().activeSelf())
      for (EnemySpawner* s : spawners->sceneObject().GetComponentsInChildren<EnemySpawner>(true))
        if (s->sceneObject().activeSelf()) enemySpawners.emplace_back(s);
  currentLevel = LevelManager::IsInstanceSet() ? LevelManager::Instance().dungeonLevel : engine::Ref<CustomLevel>();
  // A tile without usable spawners is finished at once, and the step that triggered the setup
  // stops there.
  if (enemySpawners.empty()) complete = true;
}

// Does at most one spawner's work per call, so that the caller can spread the spawning out. Calls
// after completion do nothing.
void RoomEnemyGenerator::PrepareNextStartupSpawn() {
  if (complete) return;
  if (!initialized) {
    InitializeSpawners();
    if (complete) return;
  }
  CustomLevel* level = currentLevel.Get();
  // Without a level, or with spawning switched off, the generator counts as complete and its spots
  // stay unused.
  if (SpawningDisabled() || !level || enemySpawners.empty()) {
    complete = true;
    return;
  }
  if (auto* dungeon = dynamic_cast<CustomDungeonLevel*>(level))
    PrepareRandomDungeonSpawn(*dungeon);
  else if (auto* premade = dynamic_cast<CustomPremadeLevel*>(level))
    PreparePremadeSpawn(*premade);
  else
    complete = true;
}

// Makes one random pick and, if that spot is used, takes the first free one in list order. With
// three spots of which the first is used, picking the first gives the second. Null means that no
// spot is free.
EnemySpawner* RoomEnemyGenerator::GetRandomSpawner() {
  if (enemySpawners.empty()) return nullptr;
  EnemySpawner* pick = Probability::GetRandomItem(enemySpawners).Get();
  if (pick && !pick->spawned) return pick;
  for (const auto& s : enemySpawners)
    if (s && !s->spawned) return s.Get();
  return nullptr;
}

const engine::SceneObject* RoomEnemyGenerator::GetRandomEnemy(const std::vector<engine::Ref<engine::SceneObject>>& templates) {
  if (templates.empty()) return nullptr;
  return Probability::GetRandomItem(templates).Get();
}

// Without a template the spot is still marked as used. Otherwise GetRandomSpawner could hand it
// out again and the loop in Start might not end.
void RoomEnemyGenerator::Spawn(EnemySpawner* spawner, const engine::SceneObject* characterTemplate) {
  if (!spawner) return;
  if (characterTemplate)
    spawner->Spawn(characterTemplate);
  else
    spawner->spawned = true;
}

void RoomEnemyGenerator::PrepareRandomDungeonSpawn(CustomDungeonLevel& level) {
  EnemySpawner* spawner = GetRandomSpawner();
  // An exit tile gets a single step: the elite if the level has one, else nothing. Its other
  // spawners stay unused.
  if (tile.tileType == TileType::EXIT) {
    if (spawner) {
      spawner->tile = tile;
      if (engine::SceneObject* elite = level.elite.Get()) {
        // The type is written to the template before the copy is made, so the template keeps it
        // afterwards.
        if (auto* character = elite->GetComponent<CustomCharacter>()) character->characterType = CharacterType::ELITE;
        Spawn(spawner, elite);
      } else {
        spawner->spawned = true;
      }
    }
    complete = true;
    return;
  }
  if (!spawner) {
    complete = true;
    return;
  }
  spawner->tile = tile;
  const bool hasStrong = !level.strongEnemies.empty(), hasNormal = !level.normalEnemies.empty();
  // The first spot of a tile is never left empty by chance: it holds a strong enemy in 95 of 100
  // cases and a normal one otherwise. Without strong templates it is always a normal one, if the
  // level has any.
  if (!oneSpawned) {
    if (hasStrong && Probability::Roll(FIRST_ENEMY_STRONG_CHANCE)) {
      Spawn(spawner, GetRandomEnemy(level.strongEnemies));
      strongEnemySpawned = true;
    } else {
      Spawn(spawner, hasNormal ? GetRandomEnemy(level.normalEnemies) : nullptr);
    }
    oneSpawned = true;
    return;
  }
  // The second roll happens only when the first fails. With both lists filled, a later spot is
  // strong in 10% of cases, normal in 95% of the remaining 90%, which is 85.5%, and empty in 4.5%.
  if (hasStrong && Probability::Roll(LATER_ENEMY_STRONG_CHANCE)) {
    Spawn(spawner, GetRandomEnemy(level.strongEnemies));
    strongEnemySpawned = true;
  } else if (hasNormal && Probability::Roll(LATER_ENEMY_NORMAL_CHANCE)) {
    Spawn(spawner, GetRandomEnemy(level.normalEnemies));
  } else {
    spawner->spawned = true;
  }
}

// Walks the spawners in list order with an index kept between calls, skipping references that are
// no longer set. No chance is involved in whether a spot is filled.
void RoomEnemyGenerator::PreparePremadeSpawn(CustomPremadeLevel& level) {
  const int count = static_cast<int>(enemySpawners.size());
  while (premadeSpawnerIndex < count && !enemySpawners[static_cast<std::size_t>(premadeSpawnerIndex)]) ++premadeSpawnerIndex;
  if (premadeSpawnerIndex >= count) {
    complete = true;
    return;
  }
  EnemySpawner* spawner = enemySpawners[static_cast<std::size_t>(premadeSpawnerIndex++)].Get();
  spawner->tile = tile;
  engine::SceneObject* bossTemplate = level.boss.Get();
  // A boss spot in a level without a boss gets a normal enemy like the others.
  if (spawner->boss && bossTemplate) {
    if (auto* character = bossTemplate->GetComponent<CustomCharacter>()) character->characterType = CharacterType::BOSS;
    Spawn(spawner, bossTemplate);
  } else {
    Spawn(spawner, GetRandomEnemy(level.normalEnemies));
  }
  // Completes together with the last spawner, which spares the caller an extra step that does
  // nothing.
  if (premadeSpawnerIndex >= count) complete = true;
}

void SingleEnemySpawner::Start() {
  if (characterTemplate) Spawn(characterTemplate.Get());
}

// Sets loot, type and behaviour on the copy, so the template stays unchanged.
bool SingleEnemySpawner::Spawn(const engine::SceneObject* original) {
  if (!original || spawned || SpawningDisabled()) return false;
  // On the test level only spawners on the hero's own spawn tile work. If the tile or the hero is
  // not known, the spawn is refused.
  if (GameData::IsInstanceSet() && GameData::Instance().useTestLevel) {
    const TileInfo* tile = LevelManager::GetTileByPos(transform().position());
    const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
    if (!tile || !hero || tile->tileNumber != hero->spawnTileNumber) return false;
  }
  engine::SceneObject& copy = CopyAt(*original, transform());
  CustomCharacter* character = copy.GetComponent<CustomCharacter>();
  if (auto* enemy = CustomCharacter::EnemyOf(character)) {
    enemy->lootType = lootType;
    if (overrideToStanding)
      if (EnemyAIController* ai = CustomController::EnemyAIOf(enemy->controller.Get())) {
        // Both states are set, so that the enemy already stands now and also has standing as its
        // default.
        ai->setDefaultState(EnemyAIController::State::STANDING);
        ai->setCurrentState(EnemyAIController::State::STANDING);
      }
    if (overrideToRooted) enemy->rooted = true;
    enemy->characterType = characterType;
    if (CustomController* controller = enemy->controller.Get()) controller->canPatrol = canPatrol;
  }
  if (character) character->SetSpawnPosition();
  spawned = true;
  return true;
}

void ObjectSpawner::Awake() {
  if (templates.empty()) return;
  // Without a level manager the floor counts as 0, which is below the default minimum of 1, so
  // nothing is placed.
  const int floor = LevelManager::IsInstanceSet() ? static_cast<int>(LevelManager::Instance().currentFloor) : 0;
  if (floor < minLevelRequired || !Probability::Roll(spawnPercentChance)) return;
  const engine::SceneObject* pick = Probability::GetRandomItem(templates).Get();
  // The template list starts with one unset entry, so a list that is not empty can still yield
  // nothing.
  if (!pick) return;
  engine::SceneObject& copy = CopyAt(*pick, transform());
  engine::Transform& root = transform().root();
  // The parent is looked up by name from the root of the spawner's own hierarchy. If it is
  // missing, the copy stays where it was placed, without a new parent.
  if (engine::Transform* parent = CustomUtils::FindTransform(&root, parentName)) {
    copy.transform().SetParent(parent, true);
  } else {
    engine::Log::Warning("Missing parent: " + root.sceneObject().GetName() + " for object: " + sceneObject().GetName());
  }
  // Turns the copy about the vertical axis only; a variation of 15 gives an angle between -15 and
  // 15.
  if (angleVariation != 0)
    copy.transform().Rotate({0.0f, static_cast<float>(Probability::RandomFromRange(-angleVariation, angleVariation)), 0.0f});
}

engine::SceneObject* PlacementSpawner::SpawnObject(const engine::SceneObject* objectTemplate) {
  if (!objectTemplate) return nullptr;
  const engine::Vec3 p = transform().position();
  // Rounds the world position, so a spot at x 3.8 places its copy at 4. The rotation is taken over
  // unrounded.
  const engine::Vec3 at{static_cast<float>(CustomUtils::RoundToInt(p.x)), static_cast<float>(CustomUtils::RoundToInt(p.y)),
                        static_cast<float>(CustomUtils::RoundToInt(p.z))};
  return &engine::Runtime::Current().Instantiate(*objectTemplate, at, transform().rotation(), &transform());
}

}  // namespace game
