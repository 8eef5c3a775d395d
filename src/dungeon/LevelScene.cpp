/*
 * Builds the objects of one level scene from its definition in the level content: a grid, an empty
 * parent for the dungeon, a tile factory and a root that carries the level and its builder.
 * BuildLevelScene looks the definition up and adds either a premade or a generated level to the
 * root; the helpers above it fill in what both kinds share, their triggers and their enemy lists.
 * The level holds references to the content's templates, which are not instantiated here. When the
 * definition is missing or the content fails to load, the error is logged and the scene is still
 * put together, but without a level.
 */
#include "dungeon/LevelScene.h"

#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelContent.h"
#include "engine/Engine.h"
#include "engine/services/Text.h"
#include "foundation/PlatformComponents.h"
#include "world/QuestAndTipTriggers.h"

namespace game {

namespace {

// The themes of the level content, on an object of the level scene; the level's own is picked by
// name from it.
DungeonThemes& AddThemes(const LevelContent& content) {
  DungeonThemes& themes = engine::Runtime::Current().CreateObject("DungeonThemes").AddComponent<DungeonThemes>();
  themes.dungeonThemes = content.Themes();
  return themes;
}

// GetTheme gives a plain pointer while the level shares ownership, so the list is searched for the
// shared pointer to that same theme. When GetTheme finds nothing, the result is null and the level
// has no theme.
std::shared_ptr<DungeonTheme> ThemeNamed(const DungeonThemes& themes, const std::string& name) {
  const DungeonTheme* theme = themes.GetTheme(name);
  for (const auto& each : themes.dungeonThemes)
    if (each.get() == theme && theme) return each;
  return nullptr;
}

// Fills the fields that premade and generated levels have in common. It also creates the scene's
// themes object, so it should run once per level.
void FillCommon(CustomLevel& level, const LevelDefinition& def, LevelContent& content, const std::string& scene) {
  level.location = def.location;
  // A definition without a name key gets one derived from the scene: "Crypt1" becomes
  // "level__crypt1__name".
  level.nameKey = def.nameKey.empty() ? "level__" + engine::Text::ToLowerInvariant(scene) + "__name" : def.nameKey;
  level.musicId = def.musicId;
  level.combatMusicId = def.combatMusicId;
  level.theme = ThemeNamed(AddThemes(content), def.theme);
  // The definition may leave the sun out, and the field then keeps its default. The cast only
  // drops const to fit the field's type.
  if (def.sun) level.realtimeSun = const_cast<engine::SceneObject*>(content.SunTemplate(*def.sun));
  level.fogEnabled = def.fog;
  level.fogColor = def.fogColor;
  // Each sky of the definition becomes a material of its own, in the definition's order.
  for (const std::string& sky : def.skies) level.skyboxList.push_back(engine::Material::Create(sky));
}

// A trigger of the level on its own object below the level, handed to the event that fires it.
template <class T>
T& LevelTrigger(CustomLevel& level, const std::string& name, const std::string& event, int enemyKind) {
  engine::SceneObject& object = engine::Runtime::Current().CreateObject(name);
  object.transform().SetParent(&level.transform(), false);
  T& trigger = object.template AddComponent<T>();
  engine::Ref<CustomTrigger> ref(&trigger);
  // Only "start", "step" and "equip" have lists of their own. Every other event name ends up as an
  // enemy death trigger.
  if (event == "start") level.startLevelTriggers.push_back(ref);
  else if (event == "step") level.stepTriggers.push_back(ref);
  else if (event == "equip") level.equipChangedTriggers.push_back(ref);
  else {
    // "elite" and "boss" set the kind themselves and ignore the kind passed in; any other name
    // uses it. With the event "boss" and an enemyKind of 7, BOSS is stored and the 7 is dropped.
    const int kind = event == "elite"  ? CustomLevel::EnemyDeathTrigger::ELITE
                     : event == "boss" ? CustomLevel::EnemyDeathTrigger::BOSS
                                       : enemyKind;
    level.enemyDeathTriggers.push_back({kind, ref});
  }
  // The trigger is already in the level's list at this point. The callers set its ids through this
  // reference, which works because the list refers to the same component.
  return trigger;
}

// The trigger's type must be fixed at compile time, so each action name is mapped to its own
// LevelTrigger call. All the types share the QuestTrigger base, through which the quest is set
// once at the end.
void AddQuestTriggers(CustomLevel& level, const LevelDefinition& def) {
  int n = 0;
  for (const LevelDefinition::QuestTrigger& q : def.quests) {
    // Numbered from 0 in the definition's order, so the third quest trigger is on the object
    // "QuestTrigger_2".
    const std::string name = "QuestTrigger_" + std::to_string(n++);
    QuestTrigger* trigger = nullptr;
    if (q.action == "start") trigger = &LevelTrigger<StartQuestTrigger>(level, name, q.event, q.enemyKind);
    else if (q.action == "finishstep") trigger = &LevelTrigger<FinishQuestStepTrigger>(level, name, q.event, q.enemyKind);
    else if (q.action == "finish") trigger = &LevelTrigger<FinishQuestTrigger>(level, name, q.event, q.enemyKind);
    else if (q.action == "complete") trigger = &LevelTrigger<CompleteQuestTrigger>(level, name, q.event, q.enemyKind);
    else if (q.action == "equipped") {
      // Kept under its own type first, because the slot is not reachable through the base pointer.
      auto& equipped = LevelTrigger<EquippedItemCompleteQuestTrigger>(level, name, q.event, q.enemyKind);
      equipped.equippedSlotType = q.slot;
      trigger = &equipped;
    } else trigger = &LevelTrigger<IncreaseProgressQuestTrigger>(level, name, q.event, q.enemyKind);
    // The last branch above takes every action name not matched before, so the pointer is set
    // whatever the definition says.
    trigger->questId = static_cast<QuestId>(q.quest);
  }
}

// Lets a definition list fewer slots than a trigger can hold: with one slot given, index 0 returns
// it and index 1 returns NONE.
CustomSlotType SlotAt(const LevelDefinition::TipTrigger& t, std::size_t i) {
  return i < t.slots.size() ? t.slots[i] : CustomSlotType::NONE;
}

// Any negative number stands for "no prerequisite"; 0 is a real tip id.
TipId PrerequisiteOf(const LevelDefinition::TipTrigger& t) {
  return t.prerequisite < 0 ? TipId::NONE : static_cast<TipId>(t.prerequisite);
}

// The tip shows only on this level's location and floor (at the normal difficulty).
void ShowOn(ShowTipTrigger& show, const LevelDefinition& def, const LevelDefinition::TipTrigger& t) {
  show.tipId = static_cast<TipId>(t.tip);
  show.prerequisiteShownTipId = PrerequisiteOf(t);
  show.location = def.location;
  show.dungeonLevel = static_cast<DungeonFloor>(def.floor);
}

// Maps each tip's action, and for "show" its event too, to a trigger type. The numbering of the
// objects is separate from that of the quest triggers.
void AddTipTriggers(CustomLevel& level, const LevelDefinition& def) {
  int n = 0;
  for (const LevelDefinition::TipTrigger& t : def.tips) {
    const std::string name = "TipTrigger_" + std::to_string(n++);
    const TipId tip = static_cast<TipId>(t.tip);
    // Showing a tip on a step needs its own type, as it carries the extra prerequisite flag. This
    // test must stay ahead of the plain "show" test, which would otherwise take these tips too.
    if (t.action == "show" && t.event == "step") {
      auto& show = LevelTrigger<ShowTipStepTrigger>(level, name, t.event, t.enemyKind);
      ShowOn(show, def, t);
      // Uses the same limit as PrerequisiteOf, so the flag is on exactly when a prerequisite was
      // given, tip 0 included.
      show.triggerOnlyWhenPrerequisiteFilled = t.prerequisite >= 0;
    } else if (t.action == "show") {
      ShowOn(LevelTrigger<ShowTipTrigger>(level, name, t.event, t.enemyKind), def, t);
    } else if (t.action == "potion") {
      LevelTrigger<UsePotionShowTipTrigger>(level, name, t.event, t.enemyKind).tipId = tip;
    } else if (t.action == "equip") {
      // Unlike the "show" triggers, this one is given no location or floor here, only the tip, its
      // prerequisite and the first slot.
      auto& equip = LevelTrigger<EquippedItemShowTipTrigger>(level, name, t.event, t.enemyKind);
      equip.tipId = tip;
      equip.prerequisiteShownTipId = PrerequisiteOf(t);
      equip.equippedSlotType = SlotAt(t, 0);
    } else if (t.action == "equipped") {
      auto& equipped = LevelTrigger<EquippedItemCompleteTipTrigger>(level, name, t.event, t.enemyKind);
      equipped.tipId = tip;
      equipped.equippedSlotType = SlotAt(t, 0);
      // Stays NONE unless the definition names a second slot.
      equipped.equippedSlotType2 = SlotAt(t, 1);
    } else {
      // Reached by every action name not matched above.
      LevelTrigger<TipCompletedTrigger>(level, name, t.event, t.enemyKind).tipId = tip;
    }
  }
}

// Keeps the order and the duplicates of the ids: an id listed twice fills two of the entries from
// which a random enemy is later drawn.
std::vector<engine::Ref<engine::SceneObject>> Enemies(LevelContent& content, const std::vector<int>& ids) {
  std::vector<engine::Ref<engine::SceneObject>> out;
  for (int id : ids) out.emplace_back(const_cast<engine::SceneObject*>(content.EnemyTemplate(id)));
  return out;
}

engine::Ref<engine::SceneObject> Prop(LevelContent& content, const std::string& kind) {
  return const_cast<engine::SceneObject*>(content.PropTemplate(kind));
}

}  // namespace

// The factory, grid and dungeon parent are created whether or not a definition is found, because
// the builder at the end is given all three in any case.
void BuildLevelScene(const std::string& sceneName) {
  engine::Runtime& rt = engine::Runtime::Current();
  // The builder's helpers come first, so that they are set up before the builder runs.
  engine::SceneObject& gridObject = rt.CreateObject("DataModel");
  DataModel& grid = gridObject.AddComponent<DataModel>();
  grid.DisallowedTags = {"Wall"};
  engine::SceneObject& dungeon = rt.CreateObject("Dungeon");
  engine::SceneObject& factoryObject = rt.CreateObject("TileFactory");
  DungeonTileFactory& factory = factoryObject.AddComponent<DungeonTileFactory>();
  engine::SceneObject& root = rt.CreateObject(sceneName);

  LevelContent* content = nullptr;
  const LevelDefinition* def = nullptr;
  // Either lookup may throw, which leaves def null and skips both level branches. Since def is set
  // only after content, a non-null def also means that content can be used.
  try {
    content = &LevelContent::ForRuntime();
    def = content->FindLevel(sceneName);
    if (!def) engine::Log::Error("No level definition for the scene " + sceneName + " in " + LevelContent::DefaultFolder() + "/levels.txt");
  } catch (const LevelContentError& e) {
    engine::Log::Error(std::string("Level content: ") + e.what());
  }
  CustomDungeonLevel* dungeonLevel = nullptr;
  CustomPremadeLevel* premadeLevel = nullptr;
  if (def && def->premade) {
    premadeLevel = &root.AddComponent<CustomPremadeLevel>();
    FillCommon(*premadeLevel, *def, *content, sceneName);
    // An unknown template name leaves the level's template at its default and reports nothing
    // here.
    if (const TileTemplate* t = content->FindTemplate(def->levelTemplate)) premadeLevel->levelTemplate = t->object;
    // Boss and guard are optional, and each field is touched only when the definition names an
    // enemy for it.
    if (def->boss) premadeLevel->boss = const_cast<engine::SceneObject*>(content->EnemyTemplate(*def->boss));
    if (def->guard) premadeLevel->guard = const_cast<engine::SceneObject*>(content->EnemyTemplate(*def->guard));
    premadeLevel->guardStanding = def->guardStanding;
    premadeLevel->guardRooted = def->guardRooted;
    premadeLevel->normalEnemies = Enemies(*content, def->normal);
    AddQuestTriggers(*premadeLevel, *def);
    AddTipTriggers(*premadeLevel, *def);
  } else if (def) {
    dungeonLevel = &root.AddComponent<CustomDungeonLevel>();
    FillCommon(*dungeonLevel, *def, *content, sceneName);
    dungeonLevel->dungeonLevel = def->floor;
    // A seed in the definition makes the dungeon a fixed one. Without seed and size the level is
    // marked random and gets the size -1.
    dungeonLevel->randomDungeon = !def->seed.has_value();
    dungeonLevel->randomDungeonSize = def->size.value_or(-1);
    dungeonLevel->dungeonSeed = def->seed.value_or(std::string());
    dungeonLevel->normalEnemies = Enemies(*content, def->normal);
    dungeonLevel->strongEnemies = Enemies(*content, def->strong);
    if (def->elite) dungeonLevel->elite = const_cast<engine::SceneObject*>(content->EnemyTemplate(*def->elite));
    if (def->shrine) dungeonLevel->shrine = Prop(*content, LevelContent::SHRINE);
    // Each kind named in the definition fills one field, and kinds not named leave theirs at the
    // default. Names other than "barrel" and "crate" go to the urn field, and a later entry for
    // the same field replaces the earlier one.
    for (const std::string& kind : def->breakables)
      (kind == "barrel" ? dungeonLevel->barrel : kind == "crate" ? dungeonLevel->crate : dungeonLevel->urn) = Prop(*content, kind);
    dungeonLevel->chestLootTypes = def->chests;
    AddQuestTriggers(*dungeonLevel, *def);
    AddTipTriggers(*dungeonLevel, *def);
    // The tiles of the set are sorted into the factory's lists by their role. An unknown tile set
    // leaves these lists as they were.
    if (const TileSet* set = content->FindTileSet(def->tileSet))
      for (const auto& tile : set->tiles) {
        // A tile whose role matches none of the names gives null and is skipped below.
        DungeonTileFactory::Templates* into = tile->set == "entry"     ? &factory.tile_entry
                                              : tile->set == "exit"    ? &factory.tile_exit
                                              : tile->set == "side"    ? &factory.tile_side
                                              : tile->set == "corner"  ? &factory.tile_corner
                                              : tile->set == "corridor" ? &factory.tile_corridor
                                              : tile->set == "crossroad" ? &factory.tile_crossroad
                                                                         : nullptr;
        if (into) into->push_back(tile->object);
      }
    // The level and the builder are given the same factory.
    dungeonLevel->tileFactory = &factory;
  }
  // The builder's references are set only after it has been added, so nothing it does during
  // AddComponent can rely on them.
  DungeonCreator& creator = root.AddComponent<DungeonCreator>();
  // Shadows on the desktop once the level's tiles stand, unless the graphics setting is lowest.
  const engine::Ref<DungeonCreator> built(&creator);
  // The lambda outlives this function, so it captures the reference by value and tests it before
  // reading the builder.
  root.AddComponent<PlatformGraphicsSwitcher>().levelReady = [built] { return built && built->gameplayStarted; };
  creator.dungeonParent = &dungeon;
  creator.tileFactory = &factory;
  creator.dataModel = &grid;
  // At most one of the two levels is set. Both are null when no definition was found.
  creator.currentDungeonLevel = dungeonLevel;
  creator.currentPremadeLevel = premadeLevel;
}

}  // namespace game
