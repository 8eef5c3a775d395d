#include "dungeon/DungeonCreator.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/DungeonGenerator.h"
#include "dungeon/DungeonStartupDiagnostics.h"
#include "dungeon/DungeonTheme.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/GeneratorUtils.h"
#include "dungeon/LevelManager.h"
#include "dungeon/Spawners.h"
#include "dungeon/TileInfo.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/BudgetClock.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "foundation/RandomNonRepeatingList.h"
#include "foundation/VectorUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "types/CustomScene.h"
#include "types/Difficulty.h"
#include "world/CustomInteractable.h"
#include "world/LevelInteractables.h"
#include "world/MinimapSpawner.h"
#include "world/QuestAndTipTriggers.h"
#include "world/StepTriggers.h"
#include "world/TipManager.h"
#include "world/Traps.h"

namespace game {

namespace {

double RealNow() { return engine::Runtime::Current().realtimeSinceStartup(); }
// The preparation's slices and the watchdog run on the budget clock.
double BudgetNow() { return engine::BudgetSeconds(); }

bool IsLoaded(const std::string& name) {
  engine::Scene scene = engine::Runtime::Current().GetSceneByName(name);
  return scene.IsValid() && scene.isLoaded();
}

MinimapSpawner* Spawner() { return LevelManager::GetMinimapSpawner(); }

// The layouts' own stream, for the runtime that seeded it.
struct LayoutStream {
  bool seeded = false;
  engine::RandomGenerator generator{0};
};

LayoutStream& Layouts() {
  static LayoutStream stream;
  static const bool resetWithRuntime = [] {
    engine::Runtime::AddEndHook([] { stream = LayoutStream{}; });
    return true;
  }();
  (void)resetWithRuntime;
  return stream;
}

// While it lives, the shared generator draws the layouts' stream; then it goes on where it stood.
class LayoutDraws {
 public:
  LayoutDraws() : stream_(Layouts().seeded ? &Layouts().generator : nullptr) {
    if (!stream_) return;
    play_ = Probability::rnd();
    Probability::rnd() = *stream_;
  }
  ~LayoutDraws() {
    if (!stream_) return;
    *stream_ = Probability::rnd();
    Probability::rnd() = play_;
  }
  LayoutDraws(const LayoutDraws&) = delete;
  LayoutDraws& operator=(const LayoutDraws&) = delete;

 private:
  engine::RandomGenerator* stream_;
  engine::RandomGenerator play_{0};
};

template <class T>
std::vector<T*> Below(const engine::Component* root) {
  return root ? root->GetComponentsInChildren<T>(true) : std::vector<T*>{};
}

// The breakable templates of a level in pool order: barrel, urn, crate.
std::vector<const engine::SceneObject*> BreakablePool(const CustomDungeonLevel& level) {
  std::vector<const engine::SceneObject*> pool;
  for (const auto* ref : {&level.barrel, &level.urn, &level.crate})
    if (const engine::SceneObject* t = ref->Get()) pool.push_back(t);
  return pool;
}

}  // namespace

// ---- Creation ----

bool DungeonCreator::IsStartupPreparationPending(engine::Scene scene) {
  if (!LevelManager::IsInstanceSet()) return false;
  const DungeonCreator* creator = LevelManager::Instance().dungeonCreator.Get();
  return creator && creator->startupPreparationPending && creator->sceneObject().scene() == scene;
}

void DungeonCreator::Awake() {
  DungeonStartupDiagnostics::Begin();
  startupAwakeRealtime = RealNow();
  LevelManager* manager = nullptr;
  if (LevelManager::IsInstanceSet() || engine::Runtime::Current().FindFirst<LevelManager>()) manager = &LevelManager::Instance();
  if (manager) {
    manager->dungeonCreator = this;
    manager->Reload();
  }
  if (CustomDungeonLevel* level = currentDungeonLevel.Get()) {
    if (manager) manager->dungeonLevel = level;
    CreateDungeonLevel(*level);
  } else if (CustomPremadeLevel* premade = currentPremadeLevel.Get()) {
    if (manager) manager->dungeonLevel = premade;
    CreatePremadeLevel(*premade);
  } else {
    engine::Log::Error("current level not found");
  }
  DungeonStartupDiagnostics::MarkPhase("tileCreation");
  DungeonStartupDiagnostics::Log("DungeonCreator1");
  if (!dataModel && DataModel::IsInstanceSet()) dataModel = &DataModel::Instance();
  if (DataModel* grid = dataModel.Get()) grid->CreateDataModel();
  DungeonStartupDiagnostics::MarkPhase("dataModel");
  DungeonStartupDiagnostics::Log("DungeonCreator2");
  if (DungeonTileFactory* factory = tileFactory.Get()) {
    if (DataModel* grid = dataModel.Get()) grid->ReserveMinimapCellOwnership(factory->createdTiles);
    factory->InitializeFactory();
  }
  DungeonStartupDiagnostics::MarkPhase("minimapOwnershipAndFactory");
  DungeonStartupDiagnostics::Log("DungeonCreator3");
  startupSceneActivationVersion =
      CustomSceneManager::IsInstanceSet()
          ? CustomSceneManager::Instance().CaptureSelectedSceneActivationVersion(sceneObject().scene().name())
          : -1;
  startupPreparationPending = startupSceneActivationVersion >= 0;
  if (startupPreparationPending) {
    startupWorkTicket = StartupWorkCoordinator::RegisterSceneStartupTask(STARTUP_TICKET_NAME);
    PauseMinimapStartupWork(true);
  }
}

void DungeonCreator::SeedLayouts(int runSeed) {
  // Apart from the engine source, which starts from the same seed: the layouts' draws are not its draws.
  Layouts().generator.SetSeed(runSeed ^ 0x1A7047);
  Layouts().seeded = true;
}

void DungeonCreator::CreateDungeonLevel(CustomDungeonLevel& level) {
  const int cellCount = level.GetTileCellCount();
  const float tileSize = static_cast<float>(cellCount * CELL_SIZE);
  if (level.tileFactory) tileFactory = level.tileFactory;
  DungeonGenerator generator;
  GeneratedLevel layout;
  if (!level.randomDungeon) {
    layout = generator.GenerateFromSeedOrSteps(level.dungeonSeed, defaultDungeonSize);
  } else {
    int size = level.randomDungeonSize;
    if (GameData::IsInstanceSet() && GameData::Instance().overrideDungeonSize >= 1) size = GameData::Instance().overrideDungeonSize;
    if (size < -1) {
      // The generator cannot walk fewer than 2 steps: such a size stands for the default.
      engine::Log::Warning("Level size " + std::to_string(size) + " is not a step count; the default size is used");
      size = -1;
    }
    int steps = defaultDungeonSize;
    if (size != -1) {
      steps = size <= 2 ? 2 : size;
      const bool normal = GameData::IsInstanceSet() && GameData::Instance().loadDifficulty == Difficulty::NORMAL;
      if (level.dungeonLevel == 1 && normal) steps = 5;
    }
    const LayoutDraws draws;
    layout = generator.Generate(steps);
  }
  generatedSeed = layout.GetSeed().value_or(std::string());
  engine::Log::Info("Level layout seed: " + generatedSeed);

  // Tiles really connected to the exit.
  std::set<std::pair<int, int>> exitAdjacent;
  for (const CustomTile& tile : layout.GetTiles()) {
    if (tile.tileType != TileType::EXIT) continue;
    for (CustomDirection d : GeneratorUtils::GetDirections(tile.entranceType)) {
      const CustomTile* next = layout.GetAdjacentTile(&tile, d);
      if (next && !next->IsEmpty() && GeneratorUtils::Contains(next->entranceType, GeneratorUtils::GetOpposite(d)))
        exitAdjacent.insert({next->row, next->column});
    }
  }

  std::vector<ShrineSpawner*> allShrines, earlierShrines, exitAdjacentShrines;
  std::vector<AbstractBreakableSpawner*> breakables;
  std::vector<std::pair<int, ChestInteractable*>> chests;  // with the layout order of their tile
  const bool hasBreakables = level.barrel || level.crate || level.urn;
  bool anyTile = false;
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  engine::Transform* parent = dungeonParent ? &dungeonParent->transform() : nullptr;
  DungeonTileFactory* factory = tileFactory.Get();
  for (int r = 0; r < layout.GetRows(); ++r)
    for (int c = 0; c < layout.GetColumns(); ++c) {
      const CustomTile* tile = layout.GetTile(r, c);
      if (!tile || tile->IsEmpty()) continue;
      const engine::Vec3 position{static_cast<float>(r) * tileSize, 0.0f, static_cast<float>(c) * tileSize};
      engine::SceneObject* object = factory ? factory->CreateTile(level, layout, *tile, position, parent) : nullptr;
      if (object && level.shrine) {
        const bool adjacent = exitAdjacent.contains({r, c});
        for (ShrineSpawner* s : object->GetComponentsInChildren<ShrineSpawner>(true)) {
          allShrines.push_back(s);
          if (tile->tileType != TileType::EXIT) (adjacent ? exitAdjacentShrines : earlierShrines).push_back(s);
        }
      }
      if (object && hasBreakables)
        for (AbstractBreakableSpawner* s : object->GetComponentsInChildren<AbstractBreakableSpawner>(true))
          breakables.push_back(s);
      if (object && !level.chestLootTypes.empty())
        for (ChestInteractable* chest : object->GetComponentsInChildren<ChestInteractable>(true))
          chests.emplace_back(tile->order, chest);
      if (!anyTile) {
        minX = maxX = position.x;
        minZ = maxZ = position.z;
        anyTile = true;
      }
      minX = std::min(minX, position.x), maxX = std::max(maxX, position.x);
      minZ = std::min(minZ, position.z), maxZ = std::max(maxZ, position.z);
    }
  if (!dataModel && DataModel::IsInstanceSet()) dataModel = &DataModel::Instance();
  if (DataModel* grid = dataModel.Get()) {
    grid->MapStartPosition = anyTile ? engine::Vec2{minX + 1, minZ + 1} : engine::Vec2{};
    grid->MapEndPosition = anyTile ? engine::Vec2{maxX + tileSize - 1, maxZ + tileSize - 1} : engine::Vec2{};
    grid->moveByHalfCell = true;
  }
  if (factory) factory->disableTileEnabled = !(GameData::IsInstanceSet() && GameData::Instance().disableDistantTilesOptimization);
  std::stable_sort(chests.begin(), chests.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < chests.size() && i < level.chestLootTypes.size(); ++i)
    chests[i].second->lootType = level.chestLootTypes[i];
  SpawnRandomShrineOrBreakable(allShrines, earlierShrines, exitAdjacentShrines, level);
  SpawnBreakableProps(breakables, level);
  level.OnCreateLevel();
}

void DungeonCreator::CreatePremadeLevel(CustomPremadeLevel& premadeLevel) {
  engine::SceneObject* original = premadeLevel.levelTemplate.Get();
  if (!original) {
    engine::Log::Error("Premade level " + premadeLevel.sceneObject().GetName() + " has no level template");
    premadeLevel.OnCreateLevel();
    return;
  }
  engine::SceneObject& instance =
      DungeonTileFactory::InstantiateTile(*original, dungeonParent ? &dungeonParent->transform() : nullptr);
  instance.SetName(original->GetName());
  instance.transform().SetLocalPosition({});
  instance.transform().SetLocalRotation(engine::Quat::identity());
  engine::Log::Info("Premade level: " + original->GetName());
  // The level's guard for the single-enemy spots of its template, before they start.
  for (SingleEnemySpawner* spot : instance.GetComponentsInChildren<SingleEnemySpawner>(true)) {
    if (spot->characterTemplate) continue;
    spot->characterTemplate = premadeLevel.guard;
    spot->overrideToStanding = premadeLevel.guardStanding;
    spot->overrideToRooted = premadeLevel.guardRooted;
  }
  engine::Transform* start = CustomUtils::FindTransform(&instance.transform(), "PathfindingStart");
  engine::Transform* end = CustomUtils::FindTransform(&instance.transform(), "PathfindingEnd");
  const engine::Vec3 s = start ? VectorUtils::Round(start->position()) : engine::Vec3{};
  const engine::Vec3 e = end ? VectorUtils::Round(end->position()) : engine::Vec3{};
  TileInfo* info = instance.GetComponent<TileInfo>();
  if (!info) info = &instance.AddComponent<TileInfo>();
  info->tileNumber = 0;
  info->tileType = TileType::EXIT;
  info->SetEntranceType(EntranceType::N, true);
  info->startPosition = s;
  info->endPosition = e;
  info->centerPosition = VectorUtils::Round(engine::Vec3{(e.x - s.x) * 0.5f, 0.0f, (e.z - s.z) * 0.5f});
  info->SetInteractables(instance.GetComponentsInChildren<CustomInteractable>(false));
  if (DungeonTileFactory* factory = tileFactory.Get()) {
    factory->createdTiles.push_back(info);
    factory->disableTileEnabled = false;
  }
  if (!dataModel && DataModel::IsInstanceSet()) dataModel = &DataModel::Instance();
  if (DataModel* grid = dataModel.Get()) {
    grid->MapStartPosition = VectorUtils::Round(engine::Vec2{s.x, s.z});
    grid->MapEndPosition = VectorUtils::Round(engine::Vec2{e.x, e.z});
    grid->moveByHalfCell = false;
  }
  if (!(GameData::IsInstanceSet() && GameData::Instance().disableSpawnEnemies))
    instance.AddComponent<RoomEnemyGenerator>().tile = CustomTile(0, 0, EntranceType::X, TileType::EMPTY, -1);
  premadeLevel.OnCreateLevel();
}

void DungeonCreator::SpawnRandomShrineOrBreakable(const std::vector<ShrineSpawner*>& all,
                                                  const std::vector<ShrineSpawner*>& earlier,
                                                  const std::vector<ShrineSpawner*>& exitAdjacent,
                                                  const CustomDungeonLevel& level) {
  if (all.empty()) return;
  const std::vector<ShrineSpawner*>& candidates = earlier.empty() ? exitAdjacent : earlier;
  ShrineSpawner* shrineSpot = nullptr;
  if (!candidates.empty()) {
    shrineSpot = candidates[static_cast<std::size_t>(Probability::RandomFromRange(0, static_cast<int>(candidates.size()) - 1))];
    if (level.shrine) shrineSpot->SpawnObject(level.shrine.Get());
  }
  const std::vector<const engine::SceneObject*> pool = BreakablePool(level);
  if (pool.empty()) return;
  for (ShrineSpawner* s : all)
    if (s != shrineSpot) s->SpawnObject(Probability::GetRandomItem(pool));
}

void DungeonCreator::SpawnBreakableProps(const std::vector<AbstractBreakableSpawner*>& spawners,
                                         const CustomDungeonLevel& level) {
  if (spawners.empty()) return;
  const std::vector<const engine::SceneObject*> pool = BreakablePool(level);
  for (AbstractBreakableSpawner* s : spawners) {
    if (!Probability::Roll(BREAKABLE_SPAWN_CHANCE)) continue;
    const engine::SceneObject* pick = nullptr;
    if (dynamic_cast<BreakableCrateSpawner*>(s)) pick = level.crate.Get();
    else if (dynamic_cast<BreakableBarellSpawner*>(s)) pick = level.barrel.Get();
    else if (dynamic_cast<BreakableUrnSpawner*>(s)) pick = level.urn.Get();
    else if (dynamic_cast<BreakableRandomSpawner*>(s) && !pool.empty()) pick = Probability::GetRandomItem(pool);
    if (pick) s->SpawnObject(pick);
  }
}

void DungeonCreator::SetupLockedDoorsAndKeys() {
  if (!LevelManager::IsInstanceSet()) return;
  auto* level = dynamic_cast<CustomDungeonLevel*>(LevelManager::Instance().dungeonLevel.Get());
  if (!level || !level->randomDungeon) return;
  RandomNonRepeatingList<CustomItemType> keys(
      std::vector<CustomItemType>{CustomItemType::KEY_SILVER, CustomItemType::KEY_BRONZE, CustomItemType::KEY_GOLD});
  std::vector<EnemyCharacter*> enemies;
  if (CharacterManager::IsInstanceSet())
    for (const auto& e : CharacterManager::Instance().enemyCharacters) enemies.push_back(e.Get());
  int locks = 0;
  for (CustomInteractable* interactable : level->Interactables()) {
    if (locks >= MAX_LOCKS_PER_LEVEL) break;
    auto* chest = dynamic_cast<ChestInteractable*>(interactable);
    // The tutorial's chest of the starting weapon is never locked: a new hero, bare-handed until
    // it opens it, would have to beat the key's carrier with its fists first.
    if (!chest || !chest->manualInteractionAllowed || chest->lootType == CustomLootType::TUTORIAL_LOOT_01) continue;
    if (!Probability::Roll(LOCK_CHANCE)) continue;
    const CustomItemType key = keys.RandomItem();
    if (!SpawnChestKeyToEnemy(chest->tileNumber, enemies, key)) continue;
    chest->locked = true;
    chest->requiredKeyType = key;
    ++locks;
  }
}

bool DungeonCreator::SpawnChestKeyToEnemy(int chestTileNumber, const std::vector<EnemyCharacter*>& enemies,
                                          CustomItemType keyType) {
  if (enemies.empty()) return false;
  std::vector<int> indices;
  for (int i = 0; i < static_cast<int>(enemies.size()); ++i) indices.push_back(i);
  RandomNonRepeatingList<int> order(indices);
  for (std::size_t tries = 0; tries < enemies.size(); ++tries) {
    EnemyCharacter* enemy = enemies[static_cast<std::size_t>(order.RandomItem())];
    if (!engine::IsAlive(enemy) || enemy->dropKeyType != CustomItemType::NONE) continue;
    if (enemy->spawnTileNumber == -1 || enemy->spawnTileNumber > chestTileNumber) continue;
    enemy->dropKeyType = keyType;
    engine::Log::Info("Key " + ToString(keyType) + " for the chest on tile " + std::to_string(chestTileNumber) +
                      " goes to an enemy of tile " + std::to_string(enemy->spawnTileNumber));
    return true;
  }
  return false;
}

// ---- Start-up ----

void DungeonCreator::Start() {
  watchdogDeadline = BudgetNow() + WATCHDOG_SECONDS;
  BeginGameplayWhenReady();
  platform::Scheduler::RunBound(StartupWatchdog(), sceneObject());
}

void DungeonCreator::OnDestroy() {
  PauseMinimapStartupWork(false);
  SetBackgroundMarkers(false);
  CompleteTicket();
  DungeonStartupDiagnostics::Flush();
}

void DungeonCreator::PauseMinimapStartupWork(bool paused) {
  if (MinimapSpawner* spawner = Spawner()) spawner->SetStartupWorkPaused(paused);
}

void DungeonCreator::SetBackgroundMarkers(bool active) {
  if (MinimapSpawner* spawner = Spawner()) spawner->SetBackgroundStartupMarkersActive(active);
}

bool DungeonCreator::IsSelectedSceneActivation() const {
  return CustomSceneManager::IsInstanceSet() &&
         CustomSceneManager::Instance().IsSelectedSceneActivationVersionCurrent(sceneObject().scene().name(),
                                                                                startupSceneActivationVersion);
}

void DungeonCreator::CaptureActivation() {
  const int version =
      CustomSceneManager::Instance().CaptureSelectedSceneActivationVersion(sceneObject().scene().name());
  if (version < 0) return;
  startupSceneActivationVersion = version;
  startupPreparationPending = true;
  if (!startupWorkTicket) {
    startupWorkTicket = StartupWorkCoordinator::RegisterSceneStartupTask(STARTUP_TICKET_NAME);
    PauseMinimapStartupWork(true);
  }
}

void DungeonCreator::CompleteTicket() {
  if (startupWorkTicket) startupWorkTicket->Complete();
  startupWorkTicket.reset();
}

void DungeonCreator::BeginGameplayWhenReady() {
  if (gameplayStarted) return;
  const bool managerExists = CustomSceneManager::IsInstanceSet();
  if (startupPreparationStarted) {
    if (!IsSelectedSceneActivation() && managerExists) {
      const int version =
          CustomSceneManager::Instance().CaptureSelectedSceneActivationVersion(sceneObject().scene().name());
      if (version >= 0) startupSceneActivationVersion = version;
    }
    return;
  }
  if (!IsSelectedSceneActivation() && managerExists) CaptureActivation();
  if (GameManager::IsInstanceSet() && IsSelectedSceneActivation()) {
    startupPreparationStarted = true;
    StartRoutine(PrepareStartupWorkAndBeginGameplay());
  }
}

std::vector<TileInfo*> DungeonCreator::BuildStartupTileOrder() const {
  std::vector<TileInfo*> order;
  const DungeonTileFactory* factory = tileFactory.Get();
  if (!factory || factory->createdTiles.empty()) return order;
  std::map<int, TileInfo*> byNumber;
  for (TileInfo* tile : factory->createdTiles)
    if (engine::IsAlive(tile)) byNumber.try_emplace(tile->tileNumber, tile);
  TileInfo* start = nullptr;
  if (CharacterManager::IsInstanceSet())
    if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter())
      if (TileInfo* under = LevelManager::GetTileByPos(hero->transform().position()); under && byNumber.contains(under->tileNumber))
        start = under;
  if (!start)
    for (TileInfo* tile : factory->createdTiles)
      if (engine::IsAlive(tile)) {
        start = tile;
        break;
      }
  if (!start) return order;
  std::set<int> seen{start->tileNumber};
  std::set<const TileInfo*> placed;
  std::deque<TileInfo*> queue{start};
  while (!queue.empty()) {
    TileInfo* tile = queue.front();
    queue.pop_front();
    order.push_back(tile);
    placed.insert(tile);
    std::vector<int> neighbours = tile->neighbourTiles;
    std::sort(neighbours.begin(), neighbours.end());
    for (int number : neighbours) {
      if (!seen.insert(number).second) continue;
      if (auto it = byNumber.find(number); it != byNumber.end()) queue.push_back(it->second);
    }
  }
  std::vector<TileInfo*> rest;
  for (TileInfo* tile : factory->createdTiles)
    if (engine::IsAlive(tile) && !placed.contains(tile)) rest.push_back(tile);
  std::stable_sort(rest.begin(), rest.end(), [](const TileInfo* a, const TileInfo* b) { return a->tileNumber < b->tileNumber; });
  order.insert(order.end(), rest.begin(), rest.end());
  return order;
}

int DungeonCreator::GetStartupPriorityTileNumber() const {
  if (!CharacterManager::IsInstanceSet()) return -1;
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  const TileInfo* tile = hero ? LevelManager::GetTileByPos(hero->transform().position()) : nullptr;
  return tile ? tile->tileNumber : -1;
}

bool DungeonCreator::SliceOver() const { return BudgetNow() - startupFrameStart >= STARTUP_SLICE_SECONDS; }

void DungeonCreator::StepGenerator(RoomEnemyGenerator& generator) {
  const double begin = RealNow();
  generator.PrepareNextStartupSpawn();
  DungeonStartupDiagnostics::AddPhase("enemies", RealNow() - begin);
}

void DungeonCreator::PrepareChest(ChestInteractable& chest) {
  const double begin = RealNow();
  chest.PrepareStartupLoot();
  DungeonStartupDiagnostics::AddPhase("chests", RealNow() - begin);
}

bool DungeonCreator::ThemeBatch(SwitchThemeForTileScript& script, int entries, float seconds) {
  const double begin = RealNow();
  const bool done = script.ProcessThemeStartupBatch(entries, seconds);
  DungeonStartupDiagnostics::AddPhase("theme", RealNow() - begin);
  return done;
}

bool DungeonCreator::MinimapBatch(SwitchThemeForTileScript& script, int visits, int markers, float seconds,
                                  const char* phase) {
  const double begin = RealNow();
  const bool done = script.ProcessMinimapStartupBatch(visits, markers, seconds);
  DungeonStartupDiagnostics::AddPhase(phase, RealNow() - begin);
  return done;
}

void DungeonCreator::GatherLeftovers(std::vector<RoomEnemyGenerator*>& generators,
                                     std::vector<ChestInteractable*>& chests) const {
  for (engine::SceneObject* root : sceneObject().scene().GetRootObjects()) {
    for (RoomEnemyGenerator* g : root->GetComponentsInChildren<RoomEnemyGenerator>(false))
      if (!g->complete) generators.push_back(g);
    for (ChestInteractable* c : root->GetComponentsInChildren<ChestInteractable>(false)) chests.push_back(c);
  }
}

std::function<bool()> DungeonCreator::GeneratorUnit(RoomEnemyGenerator* g) {
  return [this, ref = engine::Ref<RoomEnemyGenerator>(g)] {
    RoomEnemyGenerator* generator = ref.Get();
    if (!generator || generator->complete) return true;
    StepGenerator(*generator);
    return generator->complete;
  };
}

std::function<bool()> DungeonCreator::ChestUnit(ChestInteractable* c) {
  return [this, ref = engine::Ref<ChestInteractable>(c)] {
    if (ChestInteractable* chest = ref.Get()) PrepareChest(*chest);
    return true;
  };
}

engine::Routine DungeonCreator::PrepareStartupWorkAndBeginGameplay() {
  co_await engine::NextFrame{};
  if (!IsSelectedSceneActivation()) {
    CancelStartupPreparation();
    co_return;
  }
  startupFrameStart = BudgetNow();
  const std::vector<TileInfo*> order = BuildStartupTileOrder();
  // Each unit answers true when it is finished; a unfinished unit runs again (in the next slice
  // when this one is used up).
  std::deque<std::function<bool()>> units;
  for (std::size_t t = 0; t < order.size(); ++t) {
    engine::Ref<TileInfo> tile = order[t];
    for (RoomEnemyGenerator* g : Below<RoomEnemyGenerator>(tile.Get()))
      units.emplace_back(GeneratorUnit(g));
    for (ChestInteractable* c : Below<ChestInteractable>(tile.Get()))
      units.emplace_back(ChestUnit(c));
    if (SwitchThemeForTileScript* script = tile ? tile->GetComponent<SwitchThemeForTileScript>() : nullptr) {
      engine::Ref<SwitchThemeForTileScript> ref = script;
      units.emplace_back([this, ref] {
        SwitchThemeForTileScript* s = ref.Get();
        if (!s) return true;
        s->InitializeForDungeonStartup();
        return ThemeBatch(*s, THEME_BATCH_ENTRIES, SwitchThemeForTileScript::NO_TIME_LIMIT);
      });
      if (t == 0)
        units.emplace_back([this, ref] {
          SwitchThemeForTileScript* s = ref.Get();
          return !s || MinimapBatch(*s, NEAR_MINIMAP_BATCH_VISITS, NEAR_MINIMAP_BATCH_MARKERS,
                                    SwitchThemeForTileScript::NO_TIME_LIMIT, "nearMinimap");
        });
    }
  }
  units.emplace_back([this, &units] {
    std::vector<RoomEnemyGenerator*> generators;
    std::vector<ChestInteractable*> chests;
    GatherLeftovers(generators, chests);
    for (RoomEnemyGenerator* g : generators)
      units.emplace_back(GeneratorUnit(g));
    for (ChestInteractable* c : chests)
      units.emplace_back(ChestUnit(c));
    return true;
  });
  for (std::size_t i = 0; i < units.size();) {
    if (units[i]()) ++i;
    if (!SliceOver()) continue;
    co_await engine::NextFrame{};
    startupFrameStart = BudgetNow();
    if (!IsSelectedSceneActivation()) {
      CancelStartupPreparation();
      co_return;
    }
  }
  if (!IsSelectedSceneActivation()) {
    CancelStartupPreparation();
    co_return;
  }
  BeginGameplayAfterStartupPreparation();
  if (order.size() > 1)
    StartRoutine(ContinueMinimapStartupMarkers(order, 1));
  else
    CompleteTicket();
}

engine::Routine DungeonCreator::ContinueMinimapStartupMarkers(std::vector<TileInfo*> order, int startIndex) {
  std::set<int> finished;
  for (int i = 0; i < startIndex && i < static_cast<int>(order.size()); ++i)
    if (engine::IsAlive(order[static_cast<std::size_t>(i)])) finished.insert(order[static_cast<std::size_t>(i)]->tileNumber);
  std::size_t next = static_cast<std::size_t>(startIndex);
  int heroTile = GetStartupPriorityTileNumber();
  while (finished.size() < order.size() && IsSelectedSceneActivation()) {
    if (const int now = GetStartupPriorityTileNumber(); now != heroTile) {
      order = BuildStartupTileOrder();
      next = 0;
      heroTile = now;
    }
    TileInfo* tile = nullptr;
    while (next < order.size() && !tile) {
      TileInfo* candidate = order[next++];
      if (engine::IsAlive(candidate) && !finished.contains(candidate->tileNumber)) tile = candidate;
    }
    if (!tile) break;
    const int number = tile->tileNumber;
    engine::Ref<SwitchThemeForTileScript> script = tile->GetComponent<SwitchThemeForTileScript>();
    bool stopped = false;
    while (SwitchThemeForTileScript* s = script.Get()) {
      const bool done = MinimapBatch(*s, BACKGROUND_MINIMAP_BATCH_VISITS, BACKGROUND_MINIMAP_BATCH_MARKERS,
                                     BACKGROUND_MINIMAP_BATCH_SECONDS, "backgroundMinimap");
      co_await engine::NextFrame{};
      if (!IsSelectedSceneActivation()) {
        stopped = true;
        break;
      }
      if (done) break;
    }
    if (stopped) break;
    finished.insert(number);
  }
  SetBackgroundMarkers(false);
  DungeonStartupDiagnostics::LogPhaseSummary("background");
  CompleteTicket();
}

void DungeonCreator::CancelStartupPreparation() {
  startupPreparationPending = false;
  startupPreparationStarted = false;
  startupSceneActivationVersion = -1;
  watchdogDeadline = BudgetNow() + WATCHDOG_SECONDS;
  PauseMinimapStartupWork(false);
  SetBackgroundMarkers(false);
  CompleteTicket();
}

void DungeonCreator::BeginGameplayAfterStartupPreparation() {
  gameplayStarted = true;
  startupPreparationPending = false;
  for (RoomEnemyGenerator* g : engine::Runtime::Current().FindAll<RoomEnemyGenerator>(true))
    if (g->sceneObject().scene() == sceneObject().scene() && g->IsStartupDeferred())
      while (!g->complete) g->PrepareNextStartupSpawn();
  for (ChestInteractable* c : engine::Runtime::Current().FindAll<ChestInteractable>(true))
    if (c->sceneObject().scene() == sceneObject().scene() && c->IsStartupDeferred()) c->PrepareStartupLoot();
  CustomUtils::LogImportantProgramPhase("Dungeon startup preparation finished in " +
                                        engine::ToString(RealNow() - startupAwakeRealtime) + " s");
  if (DataModel* grid = dataModel.Get()) grid->DisplayDataModel();
  DungeonStartupDiagnostics::Flush();
  if (MinimapSpawner* spawner = Spawner()) {
    spawner->SetBackgroundStartupMarkersActive(true);
    spawner->SetStartupWorkPaused(false);
  }
  if (DungeonTileFactory* factory = tileFactory.Get()) factory->RequestTileRefreshAfterStartupPreparation();
  if (GameManager::IsInstanceSet()) GameManager::Instance().StartGame();
  CustomLevel* level = LevelManager::IsInstanceSet() ? LevelManager::Instance().dungeonLevel.Get() : nullptr;
  if (level)
    if (engine::MaterialPtr sky = level->GetSkybox()) {
      engine::RenderSettings::Current().skybox = sky;
      engine::SceneObject* cameraObject = engine::Runtime::Current().FindWithTag("MainCamera");
      engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
      if (camera) camera->clearFlags = engine::CameraClearFlags::Skybox;
      level->GetRealtimeSunInstance();
      if (camera) camera->farClipPlane *= 2.0f;
    }
  GameManager::UnpauseGame();
  Invoke("LateStart", LATE_START_DELAY_SECONDS, [this] { LateStart(); });
}

namespace {

CustomLevel* LevelOf(const DungeonCreator& creator) {
  return creator.currentDungeonLevel ? static_cast<CustomLevel*>(creator.currentDungeonLevel.Get())
                                     : static_cast<CustomLevel*>(creator.currentPremadeLevel.Get());
}

}  // namespace

void DungeonCreator::LateStart() {
  SetupLockedDoorsAndKeys();
  if (!LevelManager::IsInstanceSet() || !CharacterManager::IsInstanceSet()) return;
  const LevelManager& levels = LevelManager::Instance();
  CharacterManager& characters = CharacterManager::Instance();
  if (RPGEnemyStatCalculator* calculator = characters.statCalculator.Get())
    calculator->CalculateCommonEnemyTotalMoneyForWholeFloorIncludingBossRoom(levels.currentDifficulty, levels.currentLocation,
                                                                             levels.currentFloor);
  const std::int32_t heroLevel = CharacterManager::GetPlayerCharacterLevel();
  for (const auto& ref : characters.enemyCharacters)
    if (EnemyCharacter* enemy = ref.Get())
      RPGEnemyStatCalculator::SetSingleEnemyExperience(enemy, levels.currentDifficulty, levels.currentFloor, heroLevel);
  HandOutEnemyDeathTriggers();
  HandOutStepTriggers();
  HandOutEquipChangedTriggers();
  HandOutBossTrapSwitches();
}

namespace {

constexpr engine::Vec3 kStepVolume{4.0f, 2.0f, 4.0f};

// A step trigger placed at a spot: a tip's step trigger is its own volume there; any other
// trigger is fired by an activator there (the spot's own when it still has none).
void PlaceAtSpot(CustomTrigger& trigger, StepCustomTriggerActivator& spot) {
  const engine::Vec3 at = spot.transform().position();
  if (dynamic_cast<ShowTipStepTrigger*>(&trigger)) {
    engine::SceneObject& object = trigger.sceneObject();
    object.transform().SetPosition(at);
    object.AddComponent<engine::BoxCollider>(kStepVolume, engine::Vec3{0.0f, kStepVolume.y / 2.0f, 0.0f}).SetIsTrigger(true);
    return;
  }
  StepCustomTriggerActivator* activator = &spot;
  if (spot.trigger) {
    engine::SceneObject& object = engine::Runtime::Current().CreateObject(spot.sceneObject().GetName() + "_More");
    object.transform().SetParent(spot.transform().parent(), false);
    object.transform().SetPosition(at);
    object.AddComponent<engine::BoxCollider>(kStepVolume, engine::Vec3{0.0f, kStepVolume.y / 2.0f, 0.0f}).SetIsTrigger(true);
    activator = &object.AddComponent<StepCustomTriggerActivator>();
  }
  activator->trigger = &trigger;
}

}  // namespace

void DungeonCreator::HandOutStepTriggers() {
  CustomLevel* level = LevelOf(*this);
  std::vector<StepCustomTriggerActivator*> spots;
  for (TileInfo* tile : BuildStartupTileOrder())
    for (StepCustomTriggerActivator* spot : Below<StepCustomTriggerActivator>(tile))
      if (!spot->trigger) spots.push_back(spot);
  std::size_t next = 0;
  if (level && !spots.empty())
    for (const engine::Ref<CustomTrigger>& ref : level->stepTriggers)
      if (CustomTrigger* trigger = ref.Get()) PlaceAtSpot(*trigger, *spots[std::min(next++, spots.size() - 1)]);
  if (level && !level->stepTriggers.empty() && spots.empty())
    engine::Log::Error("The level has step triggers but no step spot: nothing fires them");
  for (StepCustomTriggerActivator* spot : spots)
    if (!spot->trigger) CustomUtils::Deactivate(&spot->sceneObject());
}

void DungeonCreator::HandOutEquipChangedTriggers() {
  const CustomLevel* level = LevelOf(*this);
  TipManager* tips = TipManager::InstanceIfSet();
  if (!level || !tips || level->equipChangedTriggers.empty()) return;
  // An earlier level's triggers are gone with it.
  std::erase_if(tips->equipChangedTriggers, [](const engine::Ref<CustomTrigger>& t) { return !t; });
  for (const engine::Ref<CustomTrigger>& trigger : level->equipChangedTriggers) tips->equipChangedTriggers.push_back(trigger);
}

void DungeonCreator::HandOutBossTrapSwitches() {
  EnemyCharacter* boss = CharacterManager::IsInstanceSet() ? CharacterManager::Instance().GetBoss() : nullptr;
  if (!boss) return;
  for (TileInfo* tile : BuildStartupTileOrder())
    for (ActivateTrapRepeatBoss* trap : Below<ActivateTrapRepeatBoss>(tile)) {
      engine::Transform* holder = trap->transform().parent();
      auto* off = holder ? holder->sceneObject().GetComponent<ChangeEnabledStateTrigger>() : nullptr;
      if (!off) continue;
      off->objectToChange = &trap->sceneObject();
      boss->deathTriggers.emplace_back(off);
    }
}

void DungeonCreator::HandOutEnemyDeathTriggers() {
  CustomLevel* level = LevelOf(*this);
  if (!level || level->enemyDeathTriggers.empty() || !CharacterManager::IsInstanceSet()) return;
  using Death = CustomLevel::EnemyDeathTrigger;
  for (const auto& ref : CharacterManager::Instance().enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    if (!enemy || enemy->friendly || enemy->summonOwner.Get()) continue;
    for (const Death& death : level->enemyDeathTriggers) {
      const bool fits = death.enemyKind == Death::ANY     ? true
                        : death.enemyKind == Death::ELITE ? enemy->IsEliteEnemy()
                        : death.enemyKind == Death::BOSS  ? enemy->IsBossEnemy()
                                                          : static_cast<int>(enemy->id) == death.enemyKind;
      if (fits && death.trigger) enemy->deathTriggers.push_back(death.trigger);
    }
  }
}

void DungeonCreator::PrepareEverythingAtOnce() {
  const std::vector<TileInfo*> order = BuildStartupTileOrder();
  for (TileInfo* tile : order) {
    for (RoomEnemyGenerator* g : Below<RoomEnemyGenerator>(tile))
      while (!g->complete) StepGenerator(*g);
    for (ChestInteractable* c : Below<ChestInteractable>(tile)) PrepareChest(*c);
  }
  std::vector<RoomEnemyGenerator*> generators;
  std::vector<ChestInteractable*> chests;
  GatherLeftovers(generators, chests);
  for (RoomEnemyGenerator* g : generators)
    while (!g->complete) StepGenerator(*g);
  for (ChestInteractable* c : chests) PrepareChest(*c);
  constexpr int kAll = std::numeric_limits<int>::max();
  for (TileInfo* tile : order) {
    SwitchThemeForTileScript* script = engine::IsAlive(tile) ? tile->GetComponent<SwitchThemeForTileScript>() : nullptr;
    if (!script) continue;
    script->InitializeForDungeonStartup();
    while (!ThemeBatch(*script, kAll, SwitchThemeForTileScript::NO_TIME_LIMIT)) {
    }
    while (!MinimapBatch(*script, kAll, kAll, SwitchThemeForTileScript::NO_TIME_LIMIT, "nearMinimap")) {
    }
  }
}

engine::Routine DungeonCreator::StartupWatchdog() {
  while (!gameplayStarted) {
    const bool due = BudgetNow() >= watchdogDeadline && !startupPreparationStarted && GameManager::IsInstanceSet() &&
                     CustomSceneManager::IsInstanceSet() && IsLoaded(CustomScene::GAME_MAIN) &&
                     IsLoaded(sceneObject().scene().name()) &&
                     CustomSceneManager::Instance().IsLatestSelectedSceneLoadSettled() &&
                     LevelManager::IsInstanceSet() && LevelManager::Instance().dungeonCreator == this;
    if (due) {
      startupPreparationPending = false;
      startupPreparationStarted = true;
      engine::Log::Error(
          "Dungeon startup watchdog: gameplay did not start within 5 s, starting it with synchronous preparation. "
          "Scene: " +
          sceneObject().scene().name());
      PrepareEverythingAtOnce();
      BeginGameplayAfterStartupPreparation();
      SetBackgroundMarkers(false);
      CompleteTicket();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace game
