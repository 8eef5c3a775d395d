#include "dungeon/LevelContent.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "dungeon/DungeonTileFactory.h"
#include "dungeon/GeneratedLevel.h"
#include "dungeon/GeneratorUtils.h"
#include "dungeon/PlayerSpawner.h"
#include "dungeon/Spawners.h"
#include "dungeon/TileInfo.h"
#include "foundation/ContentReader.h"
#include "foundation/MeshCombiner.h"
#include "foundation/PlatformComponents.h"
#include "foundation/SpawnComponents.h"
#include "combat/ExplosionTrigger.h"
#include "combat/ThrownProjectiles.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyContent.h"
#include "engine/animation/AnimatorContent.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/services/NumberFormat.h"
#include "engine/services/Utf.h"
#include "types/CustomConstants.h"
#include "types/DungeonFloor.h"
#include "types/EnemyId.h"
#include "types/QuestId.h"
#include "types/TipId.h"
#include "world/AbstractDestructable.h"
#include "world/CameraBehaviours.h"
#include "world/QuestAndTipTriggers.h"
#include "world/QuestManager.h"
#include "world/LevelInteractables.h"
#include "world/NpcAndShrineInteractables.h"
#include "world/StepTriggers.h"
#include "world/Traps.h"

namespace game {

namespace {

using Reader = ContentReader<LevelContentError>;

EntranceType EntranceByName(const Reader& r, const std::string& name) {
  for (EntranceType e : GeneratorUtils::GetEntranceTypeValues())
    if (name == GeneratorUtils::Name(e)) return e;
  r.Fail("unknown entrance type \"" + name + "\"");
}

CustomLocation LocationByName(const Reader& r, const std::string& name) {
  for (CustomLocation l : {CustomLocation::CITY, CustomLocation::DUNGEON, CustomLocation::DUNGEON_BOSS})
    if (name == ToString(l)) return l;
  r.Fail("unknown location \"" + name + "\"");
}

// The loots a chest can hold, by their stored number: the four tutorial loots, common and boss.
CustomLootType ChestLootByNumber(const Reader& r, const std::string& word) {
  using L = CustomLootType;
  const int number = r.Int(word);
  for (L l : {L::TUTORIAL_LOOT_01, L::TUTORIAL_LOOT_02, L::TUTORIAL_LOOT_03, L::TUTORIAL_LOOT_04, L::COMMON_CHEST_LOOT,
              L::BOSS_CHEST_LOOT})
    if (number == static_cast<int>(l)) return l;
  r.Fail("unknown chest loot \"" + word + "\" (allowed: 10 to 13, 21, 22)");
}

constexpr const char* kEvents[] = {"start", "elite", "boss", "kill", "step", "equip"};
constexpr const char* kQuestActions[] = {"start", "progress", "finishstep", "finish", "complete"};
constexpr const char* kTipActions[] = {"show", "potion", "equip", "equipped", "done"};
constexpr int kHighestTipId = static_cast<int>(TipId::CITY__ELIXIRS_FOR_SALE);
constexpr std::pair<CustomSlotType, const char*> kSlotNames[] = {
    {CustomSlotType::RANGED_WEAPON, "RANGED_WEAPON"}, {CustomSlotType::HELMET, "HELMET"},
    {CustomSlotType::AMULET, "AMULET"},   {CustomSlotType::MAIN_WEAPON, "MAIN_WEAPON"},
    {CustomSlotType::ARMOR, "ARMOR"},     {CustomSlotType::OFFHAND, "OFFHAND"},
    {CustomSlotType::GLOVES, "GLOVES"},   {CustomSlotType::BELT, "BELT"},
    {CustomSlotType::BOOTS, "BOOTS"},     {CustomSlotType::SHOULDERS, "SHOULDERS"},
    {CustomSlotType::RING, "RING"},       {CustomSlotType::POTION, "POTION"},
    {CustomSlotType::BAG, "BAG"}};

// The event of a level's quest or tip line (`what`) at w[2], and the enemy kind that may follow
// "kill": the index of the next word.
std::size_t ReadEvent(const Reader& r, const std::string& what, const std::vector<std::string>& w, std::string& event,
                      int& enemyKind) {
  event = w[2];
  if (std::find(std::begin(kEvents), std::end(kEvents), event) == std::end(kEvents))
    r.Fail("unknown " + what + " event \"" + event + "\" (allowed: start, elite, boss, kill, step, equip)");
  const bool number = w.size() > 3 && !w[3].empty() && std::isdigit(static_cast<unsigned char>(w[3][0]));
  if (number && event != "kill") r.Fail(what + " " + w[1] + " " + event + " takes no enemy id");
  if (!number) return 3;
  enemyKind = r.Int(w[3], 0, kEnemyIdCount - 1);
  return 4;
}

CustomSlotType SlotByName(const Reader& r, const std::string& name) {
  for (const auto& [slot, slotName] : kSlotNames)
    if (name == slotName) return slot;
  r.Fail("unknown equipment slot \"" + name + "\"");
}

// The ranges the level builder reads the numbers in: real content stays far inside them.
constexpr int kLowestFloor = static_cast<int>(DungeonFloor::NONE);
constexpr int kHighestFloor = static_cast<int>(DungeonFloor::TEST_FLOOR);
constexpr int kLargestSize = 100;  // layout steps: each is a tile to build and fill
constexpr int kHighestEnemyId = kEnemyIdCount - 1;
constexpr int kHighestQuestId = static_cast<int>(QuestId::QUEST_27_ACT7_BLOOD_PORTAL);
constexpr std::size_t kMostChests = 64;  // the loots of a floor's first chests

constexpr const char* kSets[] = {"entry", "exit", "side", "corner", "corridor", "crossroad", "premade"};
constexpr const char kBlocks[] = "#.eEGspbcurhk<>g1234f^tTawmBodxL@OlD|WFAP=*";

struct ContentHolder {
  std::unique_ptr<LevelContent> content;
};

struct InteractableAnimationsHolder {
  std::optional<engine::AnimatorContent> content;
  bool failureLogged = false;
};

engine::MaterialPtr MaterialNamed(const std::string& name) { return engine::Material::Create(name); }

}  // namespace

std::string LevelContent::DefaultFolder() { return AssetsFolder() + "/" + FOLDER; }

LevelContent& LevelContent::ForRuntime() {
  ContentHolder& holder = engine::Runtime::Current().Service<ContentHolder>();
  if (!holder.content) holder.content = Load(DefaultFolder());
  return *holder.content;
}

engine::AnimatorControllerPtr LevelContent::InteractableController() {
  InteractableAnimationsHolder& holder = engine::Runtime::Current().Service<InteractableAnimationsHolder>();
  const std::string path = AssetsFolder() + "/" + INTERACTABLE_ANIMATIONS;
  if (!holder.content) {
    try {
      holder.content = engine::AnimatorContent::Load(path, {});
    } catch (const engine::AnimatorContentError& e) {
      throw LevelContentError(e.what());
    }
  }
  engine::AnimatorControllerPtr controller = holder.content->controller(INTERACTABLE_CONTROLLER);
  if (!controller) throw LevelContentError(path + ": no controller \"" + INTERACTABLE_CONTROLLER + "\"");
  return controller;
}

std::unique_ptr<LevelContent> LevelContent::Load(const std::string& folder) {
  auto content = std::make_unique<LevelContent>();
  content->ReadThemes(folder + "/themes.txt");
  content->ReadTiles(folder + "/tiles.txt");
  content->ReadLevels(folder + "/levels.txt");
  content->Check();
  for (TileSet& set : content->tileSets_)
    for (auto& tile : set.tiles) tile->object = &BuildTemplateObject(*tile, set.name);
  return content;
}

void LevelContent::ReadThemes(const std::string& path) {
  Reader r(path);
  std::vector<std::string> w;
  std::shared_ptr<DungeonTheme> theme;
  while (r.Next(w)) {
    if (w[0] == "theme") {
      r.Count(w, 2, 2);
      if (themes_.contains(w[1])) r.Fail("theme \"" + w[1] + "\" is defined twice");
      theme = std::make_shared<DungeonTheme>();
      theme->name = w[1];
      themes_[w[1]] = theme;
      continue;
    }
    if (!theme) r.Fail("\"" + w[0] + "\" before the first theme");
    r.Count(w, 2, 2);
    if (w[0] == "wall") theme->wall = MaterialNamed(w[1]);
    else if (w[0] == "floor") theme->floor = MaterialNamed(w[1]);
    else if (w[0] == "roof") theme->roof = MaterialNamed(w[1]);
    else if (w[0] == "switch") theme->switchTheme = r.Switch(w[1]);
    else r.Fail("unknown theme key \"" + w[0] + "\"");
  }
}

void LevelContent::ReadTiles(const std::string& path) {
  Reader r(path);
  std::vector<std::string> w;
  std::set<std::string> names;
  while (r.Next(w)) {
    if (w[0] == "tileset") {
      r.Count(w, 2, 2);
      if (FindTileSet(w[1])) r.Fail("tile set \"" + w[1] + "\" is defined twice");
      tileSets_.push_back({w[1], {}});
      continue;
    }
    if (w[0] != "tile") r.Fail("expected \"tileset\" or \"tile\", found \"" + w[0] + "\"");
    if (tileSets_.empty()) r.Fail("tile before the first tile set");
    r.Count(w, 4, 4);
    auto tile = std::make_shared<TileTemplate>();
    tile->name = w[1];
    tile->set = w[2];
    tile->file = r.path();
    tile->line = r.line();
    if (!names.insert(tile->name).second) r.Fail("tile \"" + tile->name + "\" is defined twice");
    if (std::find(std::begin(kSets), std::end(kSets), tile->set) == std::end(kSets)) r.Fail("unknown tile set kind \"" + tile->set + "\"");
    tile->shape = EntranceByName(r, w[3]);
    std::string row;
    while (true) {
      if (!r.NextRaw(row)) r.Fail("tile \"" + tile->name + "\" has no \"end\"");
      if (row == "end") break;
      if (row.find_first_not_of(kBlocks) != std::string::npos)
        r.Fail("unknown block character in \"" + row + "\" (allowed: " + kBlocks + ")");
      if (!tile->rows.empty() && row.size() != tile->rows.front().size()) r.Fail("rows of tile \"" + tile->name + "\" differ in length");
      tile->rows.push_back(row);
    }
    if (tile->rows.empty() || tile->rows.size() != tile->rows.front().size())
      r.Fail("tile \"" + tile->name + "\" is not square");
    tileSets_.back().tiles.push_back(tile);
  }
}

void LevelContent::ReadLevels(const std::string& path) {
  Reader r(path);
  std::vector<std::string> w;
  LevelDefinition* level = nullptr;
  while (r.Next(w)) {
    if (w[0] == "level" || w[0] == "premade") {
      r.Count(w, 2, 2);
      if (FindLevel(w[1])) r.Fail("level \"" + w[1] + "\" is defined twice");
      levels_.push_back({});
      level = &levels_.back();
      level->scene = w[1];
      level->premade = w[0] == "premade";
      level->file = r.path();
      level->line = r.line();
      continue;
    }
    if (!level) r.Fail("\"" + w[0] + "\" before the first level");
    const std::string& key = w[0];
    if (key == "location") r.Count(w, 2, 2), level->location = LocationByName(r, w[1]);
    else if (key == "floor") r.Count(w, 2, 2), level->floor = r.Int(w[1], kLowestFloor, kHighestFloor);
    else if (key == "name") r.Count(w, 2, 2), level->nameKey = w[1];
    else if (key == "theme") r.Count(w, 2, 2), level->theme = w[1];
    else if (key == "tiles") r.Count(w, 2, 2), level->tileSet = w[1];
    else if (key == "size") r.Count(w, 2, 2), level->size = r.Int(w[1], -1, kLargestSize);
    else if (key == "seed") {
      r.Count(w, 2, 2);
      std::string error;
      if (!GeneratedLevel::FromSeed(w[1], error)) r.Fail("layout seed refused: " + error);
      level->seed = w[1];
    } else if (key == "template") r.Count(w, 2, 2), level->levelTemplate = w[1];
    else if (key == "normal" || key == "strong") {
      r.Count(w, 2);
      for (std::size_t i = 1; i < w.size(); ++i) (key == "normal" ? level->normal : level->strong).push_back(r.Int(w[i], 0, kHighestEnemyId));
    } else if (key == "elite") r.Count(w, 2, 2), level->elite = r.Int(w[1], 0, kHighestEnemyId);
    else if (key == "boss") r.Count(w, 2, 2), level->boss = r.Int(w[1], 0, kHighestEnemyId);
    else if (key == "guard") {
      r.Count(w, 2, 4);
      level->guard = r.Int(w[1], 0, kHighestEnemyId);
      level->guardStanding = level->guardRooted = false;
      for (std::size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "standing") level->guardStanding = true;
        else if (w[i] == "rooted") level->guardRooted = true;
        else r.Fail("unknown guard setting \"" + w[i] + "\" (standing or rooted)");
      }
    }
    else if (key == "shrine") r.Count(w, 2, 2), level->shrine = r.Switch(w[1]);
    else if (key == "breakables") {
      r.Count(w, 2);
      for (std::size_t i = 1; i < w.size(); ++i) {
        if (w[i] != "barrel" && w[i] != "crate" && w[i] != "urn") r.Fail("unknown breakable \"" + w[i] + "\"");
        level->breakables.push_back(w[i]);
      }
    } else if (key == "chests") {
      r.Count(w, 2);
      if (w.size() - 1 > kMostChests)
        r.Fail("chests takes at most " + std::to_string(kMostChests) + " loots, not " + std::to_string(w.size() - 1));
      for (std::size_t i = 1; i < w.size(); ++i) level->chests.push_back(ChestLootByNumber(r, w[i]));
    } else if (key == "music") {
      r.Count(w, 2, 3);
      level->musicId = w[1];
      if (w.size() > 2) level->combatMusicId = w[2];
    } else if (key == "fog") {
      r.Count(w, 5, 5);
      level->fog = true;
      level->fogColor = {r.Float(w[1], 0.0f, 1.0f), r.Float(w[2], 0.0f, 1.0f), r.Float(w[3], 0.0f, 1.0f),
                         r.Float(w[4], 0.0f, 1.0f)};
    } else if (key == "quest") {
      r.Count(w, 3, 6);
      LevelDefinition::QuestTrigger trigger;
      trigger.quest = r.Int(w[1], 1, kHighestQuestId);
      std::size_t next = ReadEvent(r, "quest", w, trigger.event, trigger.enemyKind);
      if (trigger.event == "start") trigger.action = "start";
      if (next < w.size()) trigger.action = w[next++];
      if (trigger.action == "equipped") {
        if (next >= w.size()) r.Fail("quest " + w[1] + " equipped names no slot");
        trigger.slot = SlotByName(r, w[next++]);
      } else if (std::find(std::begin(kQuestActions), std::end(kQuestActions), trigger.action) == std::end(kQuestActions)) {
        r.Fail("unknown quest action \"" + trigger.action + "\" (allowed: start, progress, finishstep, finish, complete, equipped)");
      }
      if (next != w.size()) r.Fail("quest " + w[1] + ": \"" + w[next] + "\" is one word too many");
      trigger.line = r.line();
      level->quests.push_back(trigger);
    } else if (key == "sun") {
      r.Count(w, 4, 4);
      level->sun = engine::Vec3{r.Float(w[1], -1000.0f, 1000.0f), r.Float(w[2], 1.0f, 1000.0f), r.Float(w[3], -1000.0f, 1000.0f)};
    } else if (key == "tip") {
      r.Count(w, 4, 8);
      LevelDefinition::TipTrigger trigger;
      trigger.action = w[1];
      if (std::find(std::begin(kTipActions), std::end(kTipActions), trigger.action) == std::end(kTipActions))
        r.Fail("unknown tip action \"" + trigger.action + "\" (allowed: show, potion, equip, equipped, done)");
      trigger.tip = r.Int(w[2], 0, kHighestTipId);
      std::vector<std::string> rest(w.begin() + 1, w.end());
      std::size_t next = ReadEvent(r, "tip", rest, trigger.event, trigger.enemyKind) + 1;
      if (next + 1 < w.size() && w[next] == "after") {
        trigger.prerequisite = r.Int(w[next + 1], 0, kHighestTipId);
        next += 2;
      }
      for (; next < w.size(); ++next) trigger.slots.push_back(SlotByName(r, w[next]));
      const std::size_t wanted = trigger.action == "equip" ? 1 : trigger.action == "equipped" ? 2 : 0;
      if (trigger.slots.size() > wanted || (wanted > 0 && trigger.slots.empty()))
        r.Fail("tip " + trigger.action + " takes " + (wanted == 0 ? std::string("no slot") : wanted == 1 ? "one slot" : "one or two slots"));
      trigger.line = r.line();
      level->tips.push_back(trigger);
    } else if (key == "sky") {
      r.Count(w, 2);
      level->skies.assign(w.begin() + 1, w.end());
    } else {
      r.Fail("unknown level key \"" + key + "\"");
    }
  }
}

namespace {

// A finding of the whole-content check: what it quotes of the files shown escaped and cut.
[[noreturn]] void Refuse(const LevelDefinition& level, const std::string& message) {
  throw LevelContentError(level.file + ":" + std::to_string(level.line) + ": " +
                          engine::ShownMessage("level \"" + level.scene + "\": " + message));
}

bool HasStepLine(const LevelDefinition& level) {
  return std::any_of(level.quests.begin(), level.quests.end(), [](const auto& q) { return q.event == "step"; }) ||
         std::any_of(level.tips.begin(), level.tips.end(), [](const auto& t) { return t.event == "step"; });
}

bool HasStepSpot(const TileTemplate& tile) {
  return std::any_of(tile.rows.begin(), tile.rows.end(), [](const std::string& row) { return row.find('o') != std::string::npos; });
}

}  // namespace

void LevelContent::Check() const {
  for (const LevelDefinition& level : levels_) {
    if (!level.theme.empty() && !FindTheme(level.theme)) Refuse(level, "unknown theme \"" + level.theme + "\"");
    if (level.premade) {
      const TileTemplate* t = FindTemplate(level.levelTemplate);
      if (!t || t->set != "premade") Refuse(level, "needs a premade template");
      if (HasStepLine(level) && !HasStepSpot(*t)) Refuse(level, "has step triggers, but its template holds no step spot (o)");
      continue;
    }
    const TileSet* set = FindTileSet(level.tileSet);
    if (!set) Refuse(level, "unknown tile set \"" + level.tileSet + "\"");
    if (HasStepLine(level) && std::none_of(set->tiles.begin(), set->tiles.end(), [](const auto& t) { return HasStepSpot(*t); }))
      Refuse(level, "has step triggers, but tile set \"" + set->name + "\" holds no step spot (o)");
    if (level.size && level.seed) Refuse(level, "has both a size and a seed");
    const std::size_t cells = level.location == CustomLocation::CITY ? 9 : level.skies.empty() ? 9 : 15;
    for (const char* kind : {"entry", "exit", "side", "corner", "corridor", "crossroad"}) {
      bool found = false;
      for (const auto& tile : set->tiles) {
        if (tile->set != kind) continue;
        found = true;
        if (tile->rows.size() != cells)
          Refuse(level, "tile \"" + tile->name + "\" is not " + std::to_string(cells) + " blocks wide");
      }
      if (!found) Refuse(level, "tile set \"" + set->name + "\" has no " + kind + " tile");
    }
  }
}

const LevelDefinition* LevelContent::FindLevel(const std::string& scene) const {
  for (const LevelDefinition& level : levels_)
    if (level.scene == scene) return &level;
  return nullptr;
}

const TileSet* LevelContent::FindTileSet(const std::string& name) const {
  for (const TileSet& set : tileSets_)
    if (set.name == name) return &set;
  return nullptr;
}

const TileTemplate* LevelContent::FindTemplate(const std::string& name) const {
  for (const TileSet& set : tileSets_)
    for (const auto& tile : set.tiles)
      if (tile->name == name) return tile.get();
  return nullptr;
}

std::vector<std::shared_ptr<DungeonTheme>> LevelContent::Themes() const {
  std::vector<std::shared_ptr<DungeonTheme>> out;
  for (const auto& [name, theme] : themes_) out.push_back(theme);
  return out;
}

std::shared_ptr<DungeonTheme> LevelContent::FindTheme(const std::string& name) const {
  auto it = themes_.find(name);
  return it == themes_.end() ? nullptr : it->second;
}

const engine::SceneObject* LevelContent::EnemyTemplate(int id) {
  engine::Ref<engine::SceneObject>& ref = enemies_[id];
  if (!ref) {
    // The enemy content's template of the kind; a kind it lacks (or broken content, logged)
    // spawns a bare enemy.
    try {
      if (id >= 0 && id <= kHighestEnemyId)
        ref = const_cast<engine::SceneObject*>(EnemyContent::ForRuntime().Template(static_cast<EnemyId>(id)));
    } catch (const std::runtime_error& error) {  // the enemy or the animator content
      engine::Log::Error(error.what());
    }
  }
  if (!ref) {
    engine::SceneObject& object = engine::Runtime::Current().CreateAsset("Enemy_" + std::to_string(id));
    auto& enemy = object.AddComponent<EnemyCharacter>();
    enemy.id = static_cast<EnemyId>(id);
    enemy.name = object.GetName();
    ref = &object;
  }
  return ref.Get();
}

namespace {

engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, engine::Vec3 local = {}) {
  engine::SceneObject& child = engine::Runtime::Current().CreateAsset(name);
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition(local);
  return child;
}

// A block run along a template row: its box collider and renderer.
void Box(engine::SceneObject& group, const std::string& name, engine::Vec3 centre, engine::Vec3 size,
         const engine::MaterialPtr& material, const char* tag) {
  engine::SceneObject& box = Child(group, name, centre);
  box.SetLayer(engine::LayerMask::NameToLayer("Dungeon"));
  box.SetTag(tag);
  box.AddComponent<engine::BoxCollider>(size);
  auto& renderer = box.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(material);
  renderer.bounds = engine::Bounds(centre, size);
}

// A trap set in the floor: its own material, and in a second slot the plate around it, which takes
// the floor material of the level's theme so that the trap sits in the floor it lies in.
void FloorPlated(engine::SceneObject& object, const std::string& material) {
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.sharedMaterials = {MaterialNamed(material), MaterialNamed(material + "_plate")};
  object.AddComponent<SwitchThemeForRenderer>().floorThemeRendeners.push_back({1, &renderer});
}

// Stairs are filed with the floor (the minimap finds them there) but keep their own look.
void Stairs(engine::SceneObject& stairs, const std::string& material) {
  stairs.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed(material));
  stairs.AddComponent<IgnoreThemeSwitch>();
}

// A small box mesh of one submesh, as the sconce's parts are drawn.
engine::MeshPtr BoxMesh(const std::string& name, engine::Vec3 size) {
  engine::MeshPtr mesh = engine::Mesh::Create(name);
  const engine::Vec3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) mesh->vertices.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  mesh->SetSubMeshCount(1);
  mesh->SetIndices({0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3}, 0);
  return mesh;
}

// A torch on its stand, filed with the pillars: the stand takes the theme's wall material like
// every pillar; the iron sconce keeps its own (its bowl and rim become one mesh when the torch is
// made); the flame hides when the camera comes close; the light is left off on phones and goes
// out while the graphics setting is at its lowest.
void Torch(engine::SceneObject& pillars, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& stand = Child(pillars, name, at);
  stand.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed("torch_stand"));
  stand.AddComponent<DisableTorchEffect>();
  engine::SceneObject& sconce = Child(stand, "Sconce", {0.0f, 1.8f, 0.0f});
  sconce.AddComponent<IgnoreThemeSwitch>();
  const engine::MaterialPtr iron = MaterialNamed("iron");
  const std::pair<const char*, engine::Vec3> parts[] = {{"Bowl", {0.5f, 0.25f, 0.5f}}, {"Rim", {0.6f, 0.05f, 0.6f}}};
  float y = 0.0f;
  for (const auto& [part, size] : parts) {
    engine::SceneObject& piece = Child(sconce, part, {0.0f, y, 0.0f});
    piece.AddComponent<engine::MeshFilter>().SetMesh(BoxMesh(std::string("torch_") + part, size));
    piece.AddComponent<engine::MeshRenderer>().SetSharedMaterial(iron);
    y += size.y;
  }
  sconce.AddComponent<MeshCombiner>();
  // The sconce hides too when the camera comes close, so the view never looks through its bowl.
  stand.AddComponent<DisableObjectBehindPlayer>().objectToHide = &sconce;
  engine::SceneObject& flame = Child(stand, "Flame", {0.0f, 2.2f, 0.0f});
  flame.AddComponent<engine::ParticleSystem>();
  engine::SceneObject& glow = Child(stand, "Light", {0.0f, 2.4f, 0.0f});
  engine::Light& light = glow.AddComponent<engine::Light>();
  light.type = engine::LightType::Point;
  glow.AddComponent<LightingOffSwitcher>();
  auto& availability = glow.AddComponent<PlatformAvailabilityScript>();
  availability.objectActiveOnAndroid = false;
  availability.objectActiveInNonSteamPC = true;
}

// A level object the hero uses: its animator plays the opening and closing it waits for.
template <class T>
engine::SceneObject& Interactable(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& object = Child(parent, name, at);
  // Without its animation the object is placed all the same (as an enemy kind the content lacks
  // spawns bare): it cannot open, and the reason is logged once.
  try {
    object.AddComponent<engine::Animator>(LevelContent::InteractableController());
  } catch (const LevelContentError& e) {
    bool& logged = engine::Runtime::Current().Service<InteractableAnimationsHolder>().failureLogged;
    if (!logged) engine::Log::Error(std::string("Level content: ") + e.what());
    logged = true;
  }
  object.AddComponent<T>();
  return object;
}

// A chest is a solid thing on the dungeon layer: free movement bumps into it, and scheme eight
// finds what it may open by the bodies around the hero.
constexpr engine::Vec3 kChestSize{1.6f, 1.0f, 1.2f};
void SolidBody(engine::SceneObject& object) {
  object.SetLayer(engine::LayerMask::NameToLayer("Dungeon"));
  object.AddComponent<engine::BoxCollider>(kChestSize, engine::Vec3{0.0f, kChestSize.y / 2.0f, 0.0f});
}

// The city's keeper of accessories and potions: a solid body like a chest, so that scheme eight
// offers to talk to it from beside it.
void Shopkeeper(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& object = Interactable<ShopNPCInteractable>(parent, name, at);
  object.GetComponent<ShopNPCInteractable>()->shopType = CustomSellingItemType::ACCESSORY_OR_POTION_ITEM;
  SolidBody(object);
}

// A quest giver (the block's digit is its QuestNPC number): solid like the shopkeeper, so that
// scheme eight offers to talk to it from beside it.
void QuestGiver(engine::SceneObject& parent, const std::string& name, engine::Vec3 at, QuestNPC npc) {
  engine::SceneObject& object = Interactable<QuestNPCInteractable>(parent, name, at);
  object.GetComponent<QuestNPCInteractable>()->npc = npc;
  SolidBody(object);
}

// A breakable container (barrel, crate, urn): solid on the dungeon layer, so that it holds its
// cell and a blow finds it; its model is hidden when it breaks, its fragments scatter, and a fire
// blast waits in it for the break that explodes.
constexpr engine::Vec3 kContainerSize{1.2f, 1.4f, 1.2f};
constexpr int kContainerFragments = 3;
constexpr float kContainerBlastRadius = 2.5f;

CustomLootType ContainerLoot(const std::string& kind) {
  return kind == "urn" ? CustomLootType::COMMON_CERAMIC_POT_LOOT : CustomLootType::COMMON_BARREL_LOOT;
}

engine::SceneObject& ContainerTemplate(const std::string& kind) {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& object = rt.CreateAsset(kind);
  object.SetLayer(engine::LayerMask::NameToLayer("Dungeon"));
  object.AddComponent<engine::BoxCollider>(kContainerSize, engine::Vec3{0.0f, kContainerSize.y / 2.0f, 0.0f});
  engine::SceneObject& model = Child(object, "Model");
  model.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed(kind));
  // Only the look turns, so that rows of containers differ; the body keeps its cell's square.
  model.AddComponent<RandomRotateOnStart>();
  engine::SceneObject& shards = rt.CreateAsset(kind + "_fragments");
  for (int i = 0; i < kContainerFragments; ++i) {
    engine::SceneObject& shard = Child(shards, "Fragment_" + std::to_string(i),
                                       {0.3f * static_cast<float>(i - 1), 0.4f, 0.0f});
    shard.AddComponent<engine::BoxCollider>(engine::Vec3{0.4f, 0.4f, 0.4f});
    shard.AddComponent<engine::Rigidbody>();
    shard.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed(kind));
  }
  engine::SceneObject& blast = Child(object, "FireExplosion", {0.0f, 0.5f, 0.0f});
  blast.AddComponent<engine::SphereCollider>(kContainerBlastRadius).SetIsTrigger(true);
  blast.AddComponent<ExplosionTrigger>();
  blast.SetActive(false);
  auto& container = object.AddComponent<ContainerDestructable>();
  container.lootType = ContainerLoot(kind);
  container.modelToHide = &model;
  container.Fragments = &shards;
  container.fireExplosion = &blast;
  return object;
}

// A fire grate: its flames burn whoever stands on the block while they are up, in cycles; the
// blocks of one template start their cycles a second apart by their place.
constexpr float kFireRepeatSeconds = 3.0f;
constexpr float kFireBurnSeconds = 3.0f;
void FireTrap(engine::SceneObject& parent, const std::string& name, engine::Vec3 at, int place) {
  engine::SceneObject& object = Child(parent, name, at);
  FloorPlated(object, "fire_trap");
  auto& flames = object.AddComponent<engine::BoxCollider>(engine::Vec3{LevelContent::BLOCK_SIZE - 0.4f, 1.5f, LevelContent::BLOCK_SIZE - 0.4f},
                                                          engine::Vec3{0.0f, 0.75f, 0.0f});
  flames.SetIsTrigger(true);
  flames.SetEnabled(false);
  engine::Light& light = object.AddComponent<engine::Light>();
  light.type = engine::LightType::Point;
  light.SetEnabled(false);
  auto& trap = object.AddComponent<FireTrapRepeat>();
  trap.fireCollider = &flames;
  trap.light = &light;
  trap.fireParticles = &object.AddComponent<engine::ParticleSystem>();
  trap.initDelay = static_cast<float>(place % 3);
  trap.repeatTime = kFireRepeatSeconds;
  trap.duration = kFireBurnSeconds;
}

// Spikes that rise by themselves every few seconds and hold their cell while they are out.
void SpikeTrap(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& object = Interactable<ActivateTrapRepeat>(parent, name, at);
  FloorPlated(object, "spike_trap");
  auto& trap = *object.GetComponent<ActivateTrapRepeat>();
  trap.blockMovementWhenFullyActivated = true;
  trap.initDelay = 1.0f;
  trap.repeatTime = 4.0f;
  trap.deactivationTime = 2.0f;
}

// A pressure plate and the jaws it snaps: any character stepping on the block presses it once.
constexpr engine::Vec3 kPlateSize{1.6f, 0.5f, 1.6f};
void PlateTrap(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& plate = Interactable<TrapStepTrigger>(parent, name, at);
  engine::SceneObject& jaws = Interactable<ActivateTrap>(plate, name + "_Jaws", {});
  jaws.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed("bear_trap"));
  plate.AddComponent<engine::BoxCollider>(kPlateSize, engine::Vec3{0.0f, kPlateSize.y / 2.0f, 0.0f}).SetIsTrigger(true);
  auto& step = *plate.GetComponent<TrapStepTrigger>();
  step.animator = plate.GetComponent<engine::Animator>();
  step.trigger = &jaws;
}

// A plate that fires something other than jaws: the same press, and the object it fires below it.
template <class T>
T& PlateFiring(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& plate = Interactable<TrapStepTrigger>(parent, name, at);
  engine::SceneObject& fired = Child(plate, name + "_Fired");
  plate.AddComponent<engine::BoxCollider>(kPlateSize, engine::Vec3{0.0f, kPlateSize.y / 2.0f, 0.0f}).SetIsTrigger(true);
  auto& step = *plate.GetComponent<TrapStepTrigger>();
  step.animator = plate.GetComponent<engine::Animator>();
  step.trigger = &fired;
  return fired.AddComponent<T>();
}

// The spear of the spear traps: a trap's spear, which the hero may face and block.
struct SpearHolder {
  engine::Ref<engine::SceneObject> spear;
};

engine::SceneObject& SpearTemplate() {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::Ref<engine::SceneObject>& held = rt.Service<SpearHolder>().spear;
  if (held) return *held.Get();
  engine::SceneObject& spear = rt.CreateAsset("TrapSpear");
  held = &spear;
  constexpr float side = CustomConstants::LAUNCHED_TRIGGER_SIZE;
  spear.AddComponent<engine::BoxCollider>(engine::Vec3{side, side, side}, engine::Vec3{}).SetIsTrigger(true);
  spear.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed("trap_spear"));
  spear.AddComponent<SpearProjectile>();
  return spear;
}

// A spear trap: the plate launches a spear from the west side of its block across it, at chest
// height, so that whoever stands on the plate is in its way.
constexpr engine::Vec3 kSpearLaunch{0.0f, 1.2f, -1.8f};
void SpearTrap(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  auto& trap = PlateFiring<ShootProjectileTrapTriggerable>(parent, name, at);
  engine::SceneObject& launcher = trap.sceneObject();
  engine::SceneObject& resting = Child(launcher, name + "_Spear", kSpearLaunch);
  resting.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed("trap_spear"));
  trap.visibleProjectile = &resting;
  trap.spawnTransform = &Child(launcher, name + "_Launch", kSpearLaunch).transform();
  trap.projectileTemplate = &SpearTemplate();
}

// A plate of the first floor that shows the swipe hint to a hero whose scheme turns or strafes by
// swiping.
void SwipeHintPlate(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  auto& hint = PlateFiring<ShowSwipeAnimationTriggerable>(parent, name, at);
  hint.turning = true;
  hint.strafing = true;
}

// A boss room's trap: while the boss fights, flames rise from the block every few seconds and
// burn whoever stands in them; the boss's death puts the trap out (the switch on its holder).
constexpr engine::Vec3 kBossTrapSize{LevelContent::BLOCK_SIZE - 0.4f, 1.5f, LevelContent::BLOCK_SIZE - 0.4f};
void BossTrap(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& holder = Child(parent, name, at);
  auto& off = holder.AddComponent<ChangeEnabledStateTrigger>();
  off.targetEnabledState = false;
  engine::SceneObject& trapObject = Child(holder, name + "_Trap");
  engine::SceneObject& spell = Child(trapObject, name + "_Spell");
  spell.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed("boss_trap"));
  spell.AddComponent<engine::ParticleSystem>();
  engine::SceneObject& burn = Child(trapObject, name + "_Damage");
  burn.AddComponent<engine::BoxCollider>(kBossTrapSize, engine::Vec3{0.0f, kBossTrapSize.y / 2.0f, 0.0f}).SetIsTrigger(true);
  auto& damage = burn.AddComponent<DamageTrigger>();
  damage.repeatDamage = true;
  damage.ignoreBoss = true;
  damage.damageScaleFactor = 0.1f;
  auto& trap = trapObject.AddComponent<ActivateTrapRepeatBoss>();
  trap.trapSpell = &spell;
  trap.damageTrigger = &damage;
  trap.initDelayMin = 2.0f;
  trap.initDelayMax = 6.0f;
  trap.repeatTime = 6.0f;
  trap.activationTimeDamageTrigger = 0.5f;
  trap.deactivationTimeDamageTrigger = 2.0f;
  trap.deactivationTime = 2.0f;
  off.objectToChange = &trapObject;
}

// The dwarven chronicle's stand, its book on it: solid like a chest, so that scheme eight offers
// it from beside; it stands only while its quest is taken.
void ChronicleStand(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& object = Interactable<DwarvenChronicleInteractable>(parent, name, at);
  engine::SceneObject& book = Child(object, name + "_Book", {0.0f, 1.0f, 0.0f});
  book.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed("dwarven_chronicle"));
  object.GetComponent<DwarvenChronicleInteractable>()->dwarvenChronicle = &book;
  object.AddComponent<DestroyObjectIfQuestNotStarted>().questId = QuestId::QUEST_07_ACT2_DWARVEN_CHRONICLE;
  SolidBody(object);
}

// A step spot: the level hands it the trigger its "step" line names; one it gives nothing to
// is put away.
void StepSpot(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& spot = Child(parent, name, at);
  spot.AddComponent<engine::BoxCollider>(engine::Vec3{LevelContent::BLOCK_SIZE, 2.0f, LevelContent::BLOCK_SIZE},
                                         engine::Vec3{0.0f, 1.0f, 0.0f}).SetIsTrigger(true);
  spot.AddComponent<StepCustomTriggerActivator>();
  // The ring the editor shows on the spot; off in play, where the step is the level's secret.
  engine::SceneObject& marker = Child(spot, "StepMarker");
  marker.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed("step_marker"));
  marker.AddComponent<DisableAfterSpawn>();
}

// A door in a doorway: two wings hinged at the doorway's sides, the second drawn as the mirror
// image of the first. Each bars its half of the way (a solid body on the dungeon layer that
// opening switches off), and the door holds its cell while closed. A lever's door opens only by
// its lever.
constexpr engine::Vec3 kDoorSize{0.4f, 3.0f, LevelContent::BLOCK_SIZE - 0.4f};
engine::SceneObject& Door(engine::SceneObject& parent, const std::string& name, engine::Vec3 at, bool byLever) {
  engine::SceneObject& object = Interactable<DoorInteractable>(parent, name, at);
  object.SetLayer(engine::LayerMask::NameToLayer("Dungeon"));
  auto& door = *object.GetComponent<DoorInteractable>();
  const engine::MaterialPtr material = MaterialNamed(byLever ? "portcullis" : "door");
  const float half = kDoorSize.z / 2.0f;
  for (const bool mirrored : {false, true}) {
    engine::SceneObject& side = Child(object, mirrored ? "MirroredSide" : "Side");
    if (mirrored) side.transform().SetLocalScale({1.0f, 1.0f, -1.0f});
    engine::SceneObject& wing = Child(side, "Wing", {0.0f, 0.0f, -half});
    Child(wing, "Panel", {0.0f, 0.0f, half / 2.0f}).AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    engine::SceneObject& body = Child(side, "Body", {0.0f, 0.0f, -half / 2.0f});
    body.SetLayer(engine::LayerMask::NameToLayer("Dungeon"));
    auto& box = body.AddComponent<engine::BoxCollider>(engine::Vec3{kDoorSize.x, kDoorSize.y, half},
                                                       engine::Vec3{0.0f, kDoorSize.y / 2.0f, 0.0f});
    // Under the mirror the body takes its shape back.
    if (mirrored) body.AddComponent<ColliderScaleFixer>();
    door.collidersDisabledWhenOpened.push_back(&box);
    door.swingingWings.push_back(&wing.transform());
  }
  door.manualInteractionAllowed = !byLever;
  return object;
}

// A quest object standing on its block: solid like a chest, so that scheme eight offers it from
// beside; `part` is what it shows and the use takes (the book, the cup, the orb, the portal).
template <class T>
T& QuestStand(engine::SceneObject& parent, const std::string& name, engine::Vec3 at, const std::string& part,
              engine::Ref<engine::SceneObject> T::*shows) {
  engine::SceneObject& object = Interactable<T>(parent, name, at);
  SolidBody(object);
  engine::SceneObject& shown = Child(object, part, {0.0f, 1.0f, 0.0f});
  shown.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed(part));
  T& stand = *object.GetComponent<T>();
  stand.*shows = &shown;
  return stand;
}

// The flash a fire shrine or a blood portal gives off when used, a template of its own.
engine::SceneObject& Flash(const std::string& name) {
  engine::SceneObject& flash = engine::Runtime::Current().CreateAsset(name);
  flash.AddComponent<engine::ParticleSystem>();
  return flash;
}

// A spider web across a block: a blow tears it; it holds its cell until then.
constexpr engine::Vec3 kWebSize{1.6f, 2.0f, 1.6f};
void Web(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& object = Child(parent, name, at);
  object.SetLayer(engine::LayerMask::NameToLayer("Dungeon"));
  object.AddComponent<engine::BoxCollider>(kWebSize, engine::Vec3{0.0f, kWebSize.y / 2.0f, 0.0f});
  engine::SceneObject& model = Child(object, "Model");
  model.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed("web"));
  object.AddComponent<WebDestructable>().modelToHide = &model;
}

// A pit no one can walk into, which shots fly over: the grid keeps its cell walkable for them.
void Pit(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& object = Child(parent, name, at);
  object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed("pit"));
  object.AddComponent<ShootTroughScript>();
}

// A spawner's spot in a template, with the marker the editor shows where it spawns; a level's
// copy of the tile drops the marker as it is made.
engine::SceneObject& SpawnSpot(engine::SceneObject& spawners, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& spot = Child(spawners, name, at);
  engine::SceneObject& marker = Child(spot, "SpawnMarker");
  marker.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed("spawn_marker"));
  marker.AddComponent<DestroyAfterSpawn>();
  return spot;
}

// The props a prop spot scatters: bones, rubble or a broken cart, each turned at random.
constexpr const char* kScatteredProps[] = {"bones", "rubble", "broken_cart"};
constexpr std::int32_t kPropChance = 50;  // percent of the spots that get one
constexpr std::int32_t kPropTurnDegrees = 180;

struct ScatteredPropsHolder {
  std::vector<engine::Ref<engine::SceneObject>> templates;
};

const std::vector<engine::Ref<engine::SceneObject>>& ScatteredProps() {
  ScatteredPropsHolder& holder = engine::Runtime::Current().Service<ScatteredPropsHolder>();
  if (holder.templates.empty())
    for (const char* kind : kScatteredProps) {
      engine::SceneObject& prop = engine::Runtime::Current().CreateAsset(kind);
      prop.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed(kind));
      // The spawner's copy makes way for a fresh one under the level's props, which is all the
      // level keeps of the spawn.
      prop.AddComponent<DuplicateAndDestroy>();
      holder.templates.emplace_back(&prop);
    }
  return holder.templates;
}

void PropSpot(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
  auto& spawner = SpawnSpot(parent, name, at).AddComponent<ObjectSpawner>();
  spawner.templates = ScatteredProps();
  spawner.spawnPercentChance = kPropChance;
  spawner.angleVariation = kPropTurnDegrees;
}

// What a template's blocks link: levers to their doors, ladders to each other, teleporters to
// their destinations, each pair in reading order (rows from the north, blocks from the west).
struct Links {
  std::vector<std::pair<engine::SceneObject*, engine::Vec3>> levers, leverDoors, ladders, teleporters, destinations;
};

// The point a link leads to, a child of the linking object (so that a tile's copy has its own).
engine::Transform& LinkPoint(engine::SceneObject& from, engine::Vec3 fromAt, engine::Vec3 to, const std::string& name) {
  return Child(from, name, to - fromAt).transform();
}

void Link(const TileTemplate& tile, Links& links, float block) {
  auto fail = [&](const std::string& what) {
    throw LevelContentError(tile.file + ":" + std::to_string(tile.line) + ": tile \"" + tile.name + "\": " + what);
  };
  if (links.levers.size() != links.leverDoors.size())
    fail(std::to_string(links.levers.size()) + " levers (l) for " + std::to_string(links.leverDoors.size()) +
         " lever doors (D)");
  for (std::size_t i = 0; i < links.levers.size(); ++i) {
    auto& lever = *links.levers[i].first->GetComponent<ActivatorInteractable>();
    lever.linkedInteractable = links.leverDoors[i].first->GetComponent<DoorInteractable>();
  }
  if (links.ladders.size() % 2 != 0) fail("a ladder (L) without its other end");
  // A ladder lands on the block south of its other end, which must be floor.
  const engine::Vec3 south{block, 0.0f, 0.0f};
  for (std::size_t i = 0; i < links.ladders.size(); ++i) {
    const auto& [object, at] = links.ladders[i];
    const engine::Vec3 other = links.ladders[i ^ 1u].second;
    object->GetComponent<LadderInteractable>()->destinationTransform =
        &LinkPoint(*object, at, other + south, "LadderLanding");
  }
  if (links.teleporters.size() != links.destinations.size())
    fail(std::to_string(links.teleporters.size()) + " teleporters (@) for " +
         std::to_string(links.destinations.size()) + " destinations (O)");
  for (std::size_t i = 0; i < links.teleporters.size(); ++i) {
    const auto& [object, at] = links.teleporters[i];
    object->GetComponent<Teleporter>()->destinationTransform =
        &LinkPoint(*object, at, links.destinations[i].second, "TeleporterDestination");
  }
}

}  // namespace

const engine::SceneObject* LevelContent::PropTemplate(const std::string& kind) {
  engine::Ref<engine::SceneObject>& ref = props_[kind];
  if (ref) return ref.Get();
  if (kind == "barrel" || kind == "crate" || kind == "urn") {
    ref = &ContainerTemplate(kind);
  } else if (kind == SHRINE) {
    // A solid one-use object like a chest, so that scheme eight offers it from beside.
    engine::SceneObject& object = engine::Runtime::Current().CreateAsset(kind);
    SolidBody(Interactable<ShrineInteractable>(object, "ShrineInteractable", {}));
    ref = &object;
  } else {
    engine::SceneObject& object = engine::Runtime::Current().CreateAsset(kind);
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed(kind));
    ref = &object;
  }
  return ref.Get();
}

const engine::SceneObject* LevelContent::SunTemplate(engine::Vec3 at) {
  const std::string key = "Sun " + engine::ToStringInvariant(at.x) + " " + engine::ToStringInvariant(at.y) + " " + engine::ToStringInvariant(at.z);
  engine::Ref<engine::SceneObject>& ref = props_[key];
  if (ref) return ref.Get();
  engine::SceneObject& object = engine::Runtime::Current().CreateAsset("RealtimeSun");
  object.transform().SetPosition(at);
  object.AddComponent<engine::Light>().type = engine::LightType::Directional;
  ref = &object;
  return ref.Get();
}

engine::SceneObject& LevelContent::BuildTemplateObject(const TileTemplate& tile, const std::string& materialPrefix) {
  const int n = static_cast<int>(tile.rows.size());
  const float edge = static_cast<float>(n * BLOCK_SIZE), half = edge / 2.0f, b = static_cast<float>(BLOCK_SIZE);
  engine::SceneObject& root = engine::Runtime::Current().CreateAsset("Template_" + tile.name);
  auto& info = root.AddComponent<TileInfo>();
  info.entranceType = tile.shape;
  root.AddComponent<SwitchThemeForTileScript>();
  engine::SceneObject& pivot = Child(root, "Pivot", {half, 0.0f, half});
  info.pivot = &pivot;
  engine::SceneObject& floor = Child(pivot, "Floor");
  engine::SceneObject& walls = Child(pivot, "Walls");
  engine::SceneObject& pillars = Child(pivot, "Pillars");
  engine::SceneObject& roof = Child(pivot, "Roof");
  Child(pivot, "Props");
  engine::SceneObject& spawners = Child(pivot, "Spawners");
  info.activationChunkGroups = {&floor, &walls, &roof};
  const engine::MaterialPtr floorMaterial = MaterialNamed(materialPrefix + "_floor");
  const engine::MaterialPtr wallMaterial = MaterialNamed(materialPrefix + "_wall");
  Child(roof, "Roof").AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed(materialPrefix + "_roof"));
  // Block (i, j): text row i runs along x (north first), column j along z (west first).
  auto centre = [&](int i, float j) { return engine::Vec3{(static_cast<float>(i) + 0.5f) * b - half, 0.0f, (j + 0.5f) * b - half}; };
  auto floorAt = [&](int i, int j) {
    return i >= 0 && i < n && j >= 0 && j < n &&
           tile.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] != '#';
  };
  Links links;
  for (int i = 0; i < n; ++i) {
    const std::string& row = tile.rows[static_cast<std::size_t>(i)];
    for (int j = 0; j < n;) {
      const bool wall = row[static_cast<std::size_t>(j)] == '#';
      int k = j;
      while (k < n && (row[static_cast<std::size_t>(k)] == '#') == wall) ++k;
      const float length = static_cast<float>(k - j) * b;
      engine::Vec3 c = centre(i, static_cast<float>(j + k - 1) / 2.0f);
      const std::string name = std::string(wall ? "Wall_" : "Floor_") + std::to_string(i) + "_" + std::to_string(j);
      if (wall) {
        // A little inside the block, so that the grid cells on a block's edge belong to the floor.
        c.y = 1.5f;
        Box(walls, name, c, {b - 0.4f, 3.0f, length - 0.4f}, wallMaterial, "Wall");
      } else {
        c.y = -0.5f;
        Box(floor, name, c, {b, 1.0f, length}, floorMaterial, "Untagged");
      }
      j = k;
    }
    for (int j = 0; j < n; ++j) {
      const engine::Vec3 at = centre(i, static_cast<float>(j));
      const std::string suffix = "_" + std::to_string(i) + "_" + std::to_string(j);
      switch (row[static_cast<std::size_t>(j)]) {
        case 'e': SpawnSpot(spawners, "EnemySpawner" + suffix, at).AddComponent<EnemySpawner>(); break;
        case 'E': SpawnSpot(spawners, "BossSpawner" + suffix, at).AddComponent<EnemySpawner>().boss = true; break;
        case 'G': SpawnSpot(spawners, "GuardSpawner" + suffix, at).AddComponent<SingleEnemySpawner>(); break;
        case 's': SpawnSpot(spawners, "ShrineSpawner" + suffix, at).AddComponent<ShrineSpawner>(); break;
        case 'b': SpawnSpot(spawners, "BarrelSpawner" + suffix, at).AddComponent<BreakableBarellSpawner>(); break;
        case 'c': SpawnSpot(spawners, "CrateSpawner" + suffix, at).AddComponent<BreakableCrateSpawner>(); break;
        case 'u': SpawnSpot(spawners, "UrnSpawner" + suffix, at).AddComponent<BreakableUrnSpawner>(); break;
        case 'r': SpawnSpot(spawners, "BreakableSpawner" + suffix, at).AddComponent<BreakableRandomSpawner>(); break;
        case 'p': SpawnSpot(spawners, "PlayerSpawner" + suffix, at).AddComponent<PlayerSpawner>(); break;
        case 'h': SolidBody(Interactable<ChestInteractable>(pivot, "Chest" + suffix, at)); break;
        case 'k': Shopkeeper(pivot, "Shopkeeper" + suffix, at); break;
        case '1': case '2': case '3': case '4': {
          const char digit = row[static_cast<std::size_t>(j)];
          QuestGiver(pivot, "QuestGiver" + suffix, at, static_cast<QuestNPC>(digit - '0'));
          break;
        }
        case '<': Stairs(Interactable<EntryInteractable>(floor, "StairsUp" + suffix, at), "stairs_up"); break;
        case '>': Stairs(Interactable<ExitDoorInteractable>(floor, "StairsDown" + suffix, at), "stairs_down"); break;
        case 'T': Torch(pillars, "Torch" + suffix, at); break;
        // A solid gate: scheme eight finds what it may use by the bodies around the hero.
        case 'g': SolidBody(Interactable<CityEntryInteractable>(pivot, "CityGate" + suffix, at)); break;
        case 'f': FireTrap(pivot, "FireTrap" + suffix, at, i + j); break;
        case '^': SpikeTrap(pivot, "SpikeTrap" + suffix, at); break;
        case 't': PlateTrap(pivot, "PressurePlate" + suffix, at); break;
        case 'x':
          SolidBody(Interactable<StashInteractable>(pivot, "Stash" + suffix, at));
          break;
        case 'L': {
          if (!floorAt(i + 1, j))
            throw LevelContentError(tile.file + ":" + std::to_string(tile.line) + ": tile \"" + tile.name +
                                    "\": the block south of a ladder (L) must be floor");
          engine::SceneObject& ladder = Interactable<LadderInteractable>(pivot, "Ladder" + suffix, at);
          SolidBody(ladder);
          links.ladders.emplace_back(&ladder, at);
          break;
        }
        case '@': {
          engine::SceneObject& object = Child(pivot, "Teleporter" + suffix, at);
          object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(MaterialNamed("teleporter"));
          object.AddComponent<engine::BoxCollider>(kPlateSize, engine::Vec3{0.0f, kPlateSize.y / 2.0f, 0.0f})
              .SetIsTrigger(true);
          object.AddComponent<Teleporter>();
          links.teleporters.emplace_back(&object, at);
          break;
        }
        case 'O':
          links.destinations.emplace_back(nullptr, at);
          break;
        case 'l': {
          engine::SceneObject& lever = Interactable<ActivatorInteractable>(pivot, "Lever" + suffix, at);
          SolidBody(lever);
          links.levers.emplace_back(&lever, at);
          break;
        }
        case 'D':
          links.leverDoors.emplace_back(&Door(pivot, "LeverDoor" + suffix, at, true), at);
          break;
        case '|':
          Door(pivot, "Door" + suffix, at, false);
          break;
        case 'W':
          Web(pivot, "Web" + suffix, at);
          break;
        case '=':
          Pit(pivot, "Pit" + suffix, at);
          break;
        case '*':
          PropSpot(spawners, "PropSpawner" + suffix, at);
          break;
        case 'F': {
          auto& shrine = QuestStand<FireShrineInteractable>(pivot, "FireShrine" + suffix, at, "FireOrb",
                                                            &FireShrineInteractable::fireOrbObject);
          shrine.explosionTemplate = &Flash("FireShrineFlash");
          shrine.explosionSpawnTransform = &shrine.fireOrbObject->transform();
          break;
        }
        case 'P': {
          auto& portal = QuestStand<BloodPortalInteractable>(pivot, "BloodPortal" + suffix, at, "PortalPlane",
                                                             &BloodPortalInteractable::portalPlane);
          portal.explosionTemplate = &Flash("BloodPortalFlash");
          portal.explosionSpawnTransform = &portal.portalPlane->transform();
          break;
        }
        case 'A':
          QuestStand<CupOfBloodAltarInteractable>(pivot, "Altar" + suffix, at, "CupOfBlood",
                                                  &CupOfBloodAltarInteractable::cupOfBlood);
          break;
        case 'a': SpearTrap(pivot, "SpearTrap" + suffix, at); break;
        case 'w': SwipeHintPlate(pivot, "SwipeHintPlate" + suffix, at); break;
        case 'm': PlateFiring<MusicStepTriggerable>(pivot, "CombatMusicPlate" + suffix, at); break;
        case 'B': BossTrap(pivot, "BossTrap" + suffix, at); break;
        case 'd': ChronicleStand(pivot, "ChronicleStand" + suffix, at); break;
        case 'o': StepSpot(pivot, "StepSpot" + suffix, at); break;
        default: break;
      }
    }
  }
  Link(tile, links, b);
  // The open sides of the shape as it is drawn.
  const std::pair<CustomDirection, engine::Vec3> sides[] = {{CustomDirection::N, {-half, 0, 0}},
                                                            {CustomDirection::S, {half, 0, 0}},
                                                            {CustomDirection::W, {0, 0, -half}},
                                                            {CustomDirection::E, {0, 0, half}}};
  for (const auto& [side, at] : sides) {
    engine::SceneObject& entrance = Child(pivot, std::string("Entrance_") + GeneratorUtils::Name(GeneratorUtils::GetEntranceType(side)), at);
    auto& marker = entrance.AddComponent<TileEntrance>();
    entrance.SetActive(GeneratorUtils::Contains(tile.shape, side));
    (side == CustomDirection::N   ? info.northEntrance
     : side == CustomDirection::S ? info.southEntrance
     : side == CustomDirection::W ? info.westEntrance
                                  : info.eastEntrance) = &marker;
  }
  if (tile.set == "premade") {
    // A premade level's cells are not moved by half a cell: the grid starts on a cell of the
    // generated tiles' lattice (even coordinates), where the blocks' spawners and doors stand.
    Child(root, "PathfindingStart", {2.0f, 0.0f, 2.0f});
    Child(root, "PathfindingEnd", {edge - 2.0f, 0.0f, edge - 2.0f});
  }
  return root;
}

}  // namespace game
