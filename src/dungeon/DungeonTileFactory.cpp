/*
 * Builds a floor's tiles by copying templates and prepares the records by which distant tiles are
 * later switched off piece by piece. CreateTile picks a template set, draws one template from that
 * set's bag, copies it, rebinds the copy's inner references and fills in its TileInfo.
 * InitializeFactory follows once the tiles exist, because it walks createdTiles to build their
 * chunk states and then starts the refresh. The chunk states are owned by one map, while the
 * pending queue and the order list hold plain pointers into it.
 */
#include "dungeon/DungeonTileFactory.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <typeinfo>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DungeonTheme.h"
#include "dungeon/GeneratedLevel.h"
#include "dungeon/GeneratorUtils.h"
#include "dungeon/Spawners.h"
#include "dungeon/TileInfo.h"
#include "engine/physics/Colliders.h"
#include "engine/services/Random.h"
#include "foundation/VectorUtils.h"
#include "session/GameData.h"
#include "types/CustomConstants.h"
#include "world/CustomInteractable.h"

namespace game {

namespace {

// Entries must be lower case, because IsStructuralTileChunk lowers the object's name before it
// searches. They match anywhere in the name, so "base" also hits "Basement_Lamp"; a short new
// entry can make many chunks essential.
constexpr const char* kStructuralKeywords[] = {"wall",  "floor",     "pillar",   "column", "stair",  "rock",
                                               "cliff", "arch",      "balcony",  "road",   "base",   "gate",
                                               "door",  "entrance",  "building", "structure", "bottom", "track",
                                               "water", "bridge",    "platform", "ledge",  "ramp"};

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The sibling-index path from `root` down to `target`; false when it does not lie below root.
bool PathBelow(const engine::SceneObject& root, const engine::SceneObject* target, std::vector<int>& path) {
  // Indices are collected from the target upwards and reversed once root is met. A target that is
  // root itself gives true with an empty path. After a false result the path holds leftover
  // indices and must not be used.
  path.clear();
  for (const engine::SceneObject* o = target; o; o = o->parentObject()) {
    if (o == &root) {
      std::reverse(path.begin(), path.end());
      return true;
    }
    path.push_back(o->transform().GetSiblingIndex());
  }
  return false;
}

// The object of a copy that stands where `target` stands in its original (the engine copies
// references as they are, so a copy's references to its own parts are found again this way).
engine::SceneObject* Corresponding(const engine::SceneObject& original, engine::SceneObject& copy,
                                   const engine::SceneObject* target) {
  std::vector<int> path;
  if (!target || !PathBelow(original, target, path)) return nullptr;
  engine::Transform* at = &copy.transform();
  // A path of {2, 0} means the third child of the copy, then that child's first child. This finds
  // the right part only while the copy's hierarchy still equals the original's, so it has to run
  // before children are added, removed or reordered.
  for (int index : path) {
    if (index >= at->childCount()) return nullptr;
    at = at->GetChild(index);
  }
  return &at->sceneObject();
}

// A reference that is empty, or that points outside the original, comes back empty and not as a
// link into the template.
template <class T>
engine::Ref<T> Rebind(const engine::SceneObject& original, engine::SceneObject& copy, const engine::Ref<T>& ref) {
  T* target = ref.Get();
  if (!target) return {};
  engine::SceneObject* found = Corresponding(original, copy, &target->sceneObject());
  return found ? engine::Ref<T>(found->template GetComponent<T>()) : engine::Ref<T>();
}

// A chunk group outside the template turns null here, and GetTileChunkState then refuses the whole
// tile for batching.
void RebindTileParts(const engine::SceneObject& original, engine::SceneObject& copy, TileInfo& info) {
  info.pivot = Corresponding(original, copy, info.pivot.Get());
  info.northEntrance = Rebind(original, copy, info.northEntrance);
  info.eastEntrance = Rebind(original, copy, info.eastEntrance);
  info.westEntrance = Rebind(original, copy, info.westEntrance);
  info.southEntrance = Rebind(original, copy, info.southEntrance);
  for (auto& group : info.activationChunkGroups) group = Corresponding(original, copy, group.Get());
}

bool IsChunkScript(const engine::Component* c) {
  return engine::ComponentCast<const SwitchThemeForRenderer>(c) || engine::ComponentCast<const IgnoreThemeSwitch>(c) ||
         engine::ComponentCast<const RandomRotateOnStart>(c);
}

// Scripts are the game's components; the engine's own (transform, renderers, colliders) are not.
bool IsScript(const engine::Component* c) {
  // Depends on Itanium ABI type names, where a class in namespace game starts with "N4game", the 4
  // being the length of the name. Renaming the namespace means changing this prefix too. The
  // dereference makes typeid report the dynamic type and not Component.
  const char* mangled = typeid(*c).name();
  return std::string_view(mangled).starts_with("N4game");
}

}  // namespace

void RandomRotateOnStart::Start() {
  // The spot in whole centimetres, mixed into one seed.
  const engine::Vec3 p = transform().position();
  // Unsigned arithmetic wraps without undefined behaviour. Each coordinate is mixed in before the
  // multiplication, so swapping x and z normally gives another seed.
  std::uint32_t seed = 2166136261u;
  for (const float v : {p.x, p.y, p.z}) {
    seed ^= static_cast<std::uint32_t>(engine::Mathf::RoundToInt(v * 100.0f));
    seed *= 16777619u;
  }
  // The mask clears the top bit, so the seed stays non-negative as an int.
  engine::RandomGenerator stream(static_cast<int>(seed & 0x7fffffffu));
  // A draw of 0.25 with the default range of 0 to 360 gives 0 + 360 * 0.25 = 90 degrees.
  appliedAngle_ = minAngle + (maxAngle - minAngle) * stream.NextFloatInclusive();
  transform().Rotate({0.0f, appliedAngle_, 0.0f});
}

void DungeonTileFactory::Init() {
  if (initialized) return;
  // Both Awake and CreateTile come here, and whichever is first does the work. useEntranceType and
  // the combined sets must therefore be final by then: later changes to them are not split again.
  initialized = true;
  if (useEntranceType) SplitCombinedSets();
}

void DungeonTileFactory::SplitCombinedSets() {
  struct Split {
    const Templates* combined;
    const char* name;
    std::vector<EntranceType> types;
  };
  using E = EntranceType;
  const Split splits[] = {
      {&tile_entry, "tile_entry", {E::N, E::S, E::W, E::E}},
      {&tile_exit, "tile_exit", {E::N, E::S, E::W, E::E}},
      {&tile_side, "tile_side", {E::N, E::S, E::W, E::E}},
      {&tile_corner, "tile_corner", {E::SE, E::NE, E::NW, E::SW}},
      {&tile_corridor, "tile_corridor", {E::NS, E::EW}},
      {&tile_crossroad, "tile_crossroad", {E::NWE, E::NSW, E::SEW, E::NSE}},
  };
  for (const Split& split : splits) {
    std::vector<Templates*> sets;
    // Pointers into a std::map stay valid while further keys are inserted, so they can be gathered
    // before all sets exist. The lookup also creates a set for an entrance that has no template,
    // which lets the count below include it as 0.
    for (E type : split.types) sets.push_back(&perEntrance_[std::string(split.name) + "_" + GeneratorUtils::Name(type)]);
    for (const auto& ref : *split.combined) {
      const engine::SceneObject* object = ref.Get();
      const TileInfo* info = object ? object->GetComponent<TileInfo>() : nullptr;
      // Empty references and templates without a TileInfo cannot be assigned to an entrance and
      // are left out.
      if (!info) continue;
      for (std::size_t i = 0; i < split.types.size(); ++i)
        if (info->entranceType == split.types[i]) sets[i]->push_back(ref);
    }
    // Each entrance of a combined set is meant to have as many templates as the others; the lists
    // grow as needed, and an unbalanced set is reported by name.
    bool balanced = true;
    // Comparing with the first set is enough to prove all sizes equal. An unbalanced set is only
    // logged; its lists stay in use as they are.
    for (const Templates* set : sets) balanced = balanced && set->size() == sets.front()->size();
    if (!balanced) {
      std::string counts;
      for (std::size_t i = 0; i < sets.size(); ++i)
        counts += std::string(i ? ", " : "") + GeneratorUtils::Name(split.types[i]) + " " + std::to_string(sets[i]->size());
      engine::Log::Error("Tile factory " + sceneObject().GetName() + ": the set " + split.name +
                         " holds unequal numbers of templates per entrance (" + counts + ")");
    }
  }
}

// Looks up without creating, so asking for an unknown name gives null and leaves the map
// unchanged.
const DungeonTileFactory::Templates* DungeonTileFactory::PerEntranceSet(const std::string& name) const {
  auto it = perEntrance_.find(name);
  return it == perEntrance_.end() ? nullptr : &it->second;
}

DungeonTileFactory::Set DungeonTileFactory::ChooseSet(const CustomTile& tile) {
  const EntranceType e = tile.entranceType;
  // These two types have no template set; the empty result makes CreateTile return null without
  // logging.
  if (e == EntranceType::X || e == EntranceType::NSEW) return {};
  const int length = GeneratorUtils::Length(e);
  // With split sets the tile type counts only at length 1: an ENTRY tile of type NS gets
  // "tile_corridor_NS". With the combined sets below, ENTRY and EXIT win whatever the length.
  if (useEntranceType) {
    std::string name;
    if (length == 1)
      name = tile.tileType == TileType::ENTRY ? "tile_entry" : tile.tileType == TileType::EXIT ? "tile_exit" : "tile_side";
    else
      name = length == 3 ? "tile_crossroad" : (e == EntranceType::NS || e == EntranceType::EW) ? "tile_corridor" : "tile_corner";
    name += std::string("_") + GeneratorUtils::Name(e);
    // A name that has no set yet gets an empty one, so the pointer is never null and CreateTile
    // can log the missing templates by name.
    return {&perEntrance_[name], name};
  }
  if (tile.tileType == TileType::ENTRY) return {&tile_entry, "tile_entry"};
  if (tile.tileType == TileType::EXIT) return {&tile_exit, "tile_exit"};
  if (length == 1) return {&tile_side, "tile_side"};
  if (length == 3) return {&tile_crossroad, "tile_crossroad"};
  if (e == EntranceType::NS || e == EntranceType::EW) return {&tile_corridor, "tile_corridor"};
  return {&tile_corner, "tile_corner"};
}

void DungeonTileFactory::RefillList(int count, Bag& bag) {
  std::vector<int> indices;
  for (int i = 0; i < count; ++i) indices.push_back(i);
  bag = std::make_unique<RandomNonRepeatingList<int>>(indices);
}

engine::SceneObject& DungeonTileFactory::InstantiateTile(const engine::SceneObject& original, engine::Transform* parent) {
  engine::SceneObject& copy = engine::Runtime::Current().Instantiate(original, parent);
  // Rebinding follows the copy at once, while both hierarchies still match index by index.
  if (TileInfo* info = copy.GetComponent<TileInfo>()) RebindTileParts(original, copy, *info);
  return copy;
}

engine::SceneObject* DungeonTileFactory::CreateRandomTile(const Templates& templates, Bag& bag) {
  if (templates.empty()) return nullptr;
  // The bag holds indices into the set, not templates. A set that shrinks while its bag is in use
  // would leave indices past its end.
  if (!bag || bag->empty()) RefillList(static_cast<int>(templates.size()), bag);
  const int index = pickTileInOrder ? bag->FirstItem() : bag->RandomItem();
  const engine::SceneObject* original = templates[static_cast<std::size_t>(index)].Get();
  return original ? &InstantiateTile(*original) : nullptr;
}

engine::SceneObject* DungeonTileFactory::CreateTestTile() { return testTile ? &InstantiateTile(*testTile.Get()) : nullptr; }

engine::SceneObject* DungeonTileFactory::CreateTile(const CustomLevel& dungeonLevel, const GeneratedLevel& level,
                                                    const CustomTile& tile, engine::Vec3 position,
                                                    engine::Transform* parent) {
  // Tiles may be requested before Awake has run, and the split sets must exist before ChooseSet
  // reads them.
  Init();
  const int cellCount = dungeonLevel.GetTileCellCount();
  engine::SceneObject* object = nullptr;
  if (GameData::IsInstanceSet() && GameData::Instance().useTestLevel && testTile) {
    object = CreateTestTile();
  } else {
    Set set = ChooseSet(tile);
    if (!set.templates) return nullptr;
    if (set.templates->empty()) {
      engine::Log::Error("Tile factory " + sceneObject().GetName() + ": the set " + set.name + " has no template");
      return nullptr;
    }
    // The bag is keyed by set name, for example "tile_side_N_RandomList", so draws from one set do
    // not use up another's.
    object = CreateRandomTile(*set.templates, bags_[set.name + "_RandomList"]);
  }
  if (!object) return nullptr;
  std::string order = std::to_string(tile.order);
  // Pads to four digits: 7 becomes "0007", while 12345 stays as it is. Negative orders are skipped
  // because the zeros would land before the minus sign.
  if (order.size() < 4 && tile.order >= 0) order.insert(0, 4 - order.size(), '0');
  object->SetName("Tile_" + order + "_" + GeneratorUtils::Name(tile.tileType) + "_" + GeneratorUtils::Name(tile.entranceType));
  const engine::Vec3 rounded = VectorUtils::Round(position);
  // The parent comes first, so that the rotation and position set afterwards are not altered by
  // attaching.
  object->transform().SetParent(parent, false);
  object->transform().SetLocalRotation(engine::Quat::identity());
  object->transform().SetPosition(rounded);
  TileInfo* info = object->GetComponent<TileInfo>();
  if (!info) info = &object->AddComponent<TileInfo>();
  info->tileNumber = tile.order;
  info->tileType = tile.tileType;
  info->SetEntranceType(tile.entranceType, !useEntranceType);
  // A cell is 4 units wide. With 5 cells the edge is 20, so a tile at x 40, z 20 runs from (40, 0,
  // 20) to (60, 0, 40) with its centre at (50, 0, 30). Height is dropped from all three points.
  const float edge = 4.0f * static_cast<float>(cellCount);
  info->startPosition = {rounded.x, 0.0f, rounded.z};
  info->endPosition = VectorUtils::Round(engine::Vec3{rounded.x + edge, 0.0f, rounded.z + edge});
  info->centerPosition = VectorUtils::Round(engine::Vec3{rounded.x + edge / 2.0f, 0.0f, rounded.z + edge / 2.0f});
  info->SetInteractables(object->GetComponentsInChildren<CustomInteractable>(true));
  info->neighbourTiles.clear();
  // Neighbours are stored by order number, which is also the tileNumber that GetTileInfoByNumber
  // searches for. A direction with no adjacent tile adds nothing.
  for (CustomDirection d : GeneratorUtils::GetDirections(tile.entranceType))
    if (const CustomTile* next = level.GetAdjacentTile(&tile, d)) info->neighbourTiles.push_back(next->order);
  if (!(GameData::IsInstanceSet() && GameData::Instance().disableSpawnEnemies))
    object->AddComponent<RoomEnemyGenerator>().tile = tile;
  // The list holds plain pointers and is not pruned when a tile dies, which is why the lookups
  // test IsAlive first.
  createdTiles.push_back(info);
  return object;
}

TileInfo* DungeonTileFactory::GetTileInfoByPos(engine::Vec3 position) const {
  // The first match in creation order wins where tiles share a position.
  for (TileInfo* tile : createdTiles)
    if (engine::IsAlive(tile) && tile->IsPositionInTile(position)) return tile;
  return nullptr;
}

TileInfo* DungeonTileFactory::GetTileInfoByNumber(int tileNumber) const {
  for (TileInfo* tile : createdTiles)
    if (engine::IsAlive(tile) && tile->tileNumber == tileNumber) return tile;
  return nullptr;
}

void DungeonTileFactory::InitializeFactory() {
  if (batchTileActivation && disableTileEnabled)
    for (TileInfo* tile : createdTiles) GetTileChunkState(tile);
  if (PlayerCharacter* hero = FindPlayer()) hero->tileRefreshRequired = true;
  // Queued enemies wait at least until the next frame: in frame 100 a start of -1 becomes 101,
  // while a start already set to 120 is kept.
  if (!pendingEnemyActivationQueue.empty())
    pendingEnemyActivationStartFrame = std::max(pendingEnemyActivationStartFrame, engine::Time::frameCount() + 1);
  BuildSkylineProxies();
  // Set before the refresh starts, because its first step runs at once and
  // ShouldQueueEnemyActivations reads this flag.
  factoryInitialized = true;
  if (!IsSchemeEightCameraCullingEnabled()) StartTileRefresh();
  started = true;
}

void DungeonTileFactory::RequestTileRefreshAfterStartupPreparation() {
  if (PlayerCharacter* hero = FindPlayer()) hero->tileRefreshRequired = true;
}

// Builds the state on first request and returns the cached one afterwards. Null means the tile
// cannot be switched by chunks, so callers must handle it. A refused setup is remembered and not
// examined again, even if the tile is changed later.
TileChunkState* DungeonTileFactory::GetTileChunkState(TileInfo* tile) {
  if (!batchTileActivation || !engine::IsAlive(tile) || tile->activationChunkGroups.empty()) return nullptr;
  if (auto it = tileChunkStates.find(tile); it != tileChunkStates.end()) return it->second.get();
  if (invalidTileChunkConfigurations.contains(tile)) return nullptr;
  auto invalid = [&] {
    invalidTileChunkConfigurations.insert(tile);
    return nullptr;
  };
  const engine::Transform& root = tile->transform();
  std::vector<engine::Transform*> groups;
  for (const auto& ref : tile->activationChunkGroups) {
    engine::SceneObject* g = ref.Get();
    // Each group must lie strictly below the tile's root; one bad entry rejects the tile as a
    // whole.
    if (!g || &g->transform() == &root || !g->transform().IsChildOf(root)) return invalid();
    if (std::find(groups.begin(), groups.end(), &g->transform()) != groups.end()) return invalid();
    groups.push_back(&g->transform());
  }
  auto state = std::make_unique<TileChunkState>();
  state->tile = tile;
  std::size_t essentialCount = 0;
  for (engine::Transform* group : groups) {
    // A group inside another would let the same objects be switched through two chunks, so nesting
    // is refused as well.
    for (engine::Transform* other : groups)
      if (other != group && group->IsChildOf(*other)) return invalid();
    const std::string& groupName = group->sceneObject().GetName();
    for (engine::Transform* child : group->children()) {
      bool chunk = true, collides = false;
      // One script beyond the permitted ones, anywhere in the child's subtree, keeps the child out
      // of the lists. It is then not switched by this state, and the tile's other children still
      // are.
      child->sceneObject().Walk(true, [&](const engine::SceneObject& o) {
        for (const auto& c : o.components()) {
          if (!c->IsAlive()) continue;
          if (engine::ComponentCast<const engine::Collider>(c.get())) collides = true;
          if (IsScript(c.get()) && !IsChunkScript(c.get())) chunk = false;
        }
        return true;
      });
      if (!chunk) continue;
      // Only children of "Roof" or "Props" can be non-essential, and only without a structural
      // keyword: "Barrel" under "Props" is, "Broken_Wall" under "Props" is not.
      const bool essential = !((groupName == "Roof" || groupName == "Props") && !IsStructuralTileChunk(child));
      // Essential chunks go behind the earlier essential ones, others at the end. With 2 essential
      // and 3 others, a new essential chunk lands at index 2 and a new other at 5. The index is
      // fixed before the first insert, so all four lists stay aligned.
      const auto at = static_cast<std::ptrdiff_t>(essential ? essentialCount++ : state->chunks.size());
      state->chunks.insert(state->chunks.begin() + at, &child->sceneObject());
      state->essential.insert(state->essential.begin() + at, essential);
      state->collision.insert(state->collision.begin() + at, collides);
      state->disabled.insert(state->disabled.begin() + at, false);
    }
  }
  if (state->chunks.empty()) return invalid();
  // Starts at the last chunk, where the non-essential ones are.
  state->cursor = static_cast<int>(state->chunks.size()) - 1;
  // Taken before the move; the state keeps its address inside the map, so this pointer stays valid
  // until the map entry goes.
  TileChunkState* made = state.get();
  tileChunkStates.emplace(tile, std::move(state));
  tileChunkStateOrder.push_back(made);
  return made;
}

// A null chunk counts as not structural. The search ignores case and accepts a keyword at any
// place in the name.
bool DungeonTileFactory::IsStructuralTileChunk(const engine::Transform* chunk) {
  if (!chunk) return false;
  const std::string name = Lower(chunk->sceneObject().GetName());
  for (const char* keyword : kStructuralKeywords)
    if (name.find(keyword) != std::string::npos) return true;
  return false;
}

void DungeonTileFactory::OnDestroy() {
  if (engine::SceneObject* container = skylineContainer.Get()) engine::Runtime::Current().Destroy(container);
  skylineContainer = nullptr;
  skylineRecords.clear();
  skylineRing.clear();
  skylineRingTile = nullptr;
  schemeEightVisibility.clear();
  schemeEightVisibleTiles.clear();
  schemeEightNextVisibleTiles.clear();
  // The queue and the order list point into tileChunkStates, so they are emptied before the map
  // frees the states.
  pendingTileChunks.clear();
  tileChunkStateOrder.clear();
  tileChunkStates.clear();
  invalidTileChunkConfigurations.clear();
}

}  // namespace game
