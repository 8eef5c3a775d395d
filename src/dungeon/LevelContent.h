#pragma once
// The level content the editor would hold, read from text files under the assets' "dungeon"
// folder (their format is written in its README.md): themes, tile templates grouped in tile sets,
// and the level definition of every level scene. Templates become runtime assets (objects outside
// every scene that are only instantiated). Loaded once per runtime; a missing or malformed file
// raises LevelContentError naming the file and the line.
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dungeon/DungeonTheme.h"
#include "engine/Engine.h"
#include "engine/animation/AnimatorController.h"
#include "types/CustomLocation.h"
#include "types/CustomLootType.h"
#include "types/CustomSlotType.h"
#include "types/EntranceType.h"

namespace game {

class LevelContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TileTemplate {
  std::string name;
  std::string set;  // entry, exit, side, corner, corridor, crossroad or premade
  EntranceType shape = EntranceType::X;
  std::vector<std::string> rows;  // one character per block of 4 by 4 world units
  engine::Ref<engine::SceneObject> object;
  // Where the tile is read from, for the errors of its build (its links are checked only then).
  std::string file;
  int line = 0;
};

struct TileSet {
  std::string name;
  std::vector<std::shared_ptr<TileTemplate>> tiles;
};

struct LevelDefinition {
  std::string scene;
  bool premade = false;
  std::string file;
  int line = 0;
  CustomLocation location = CustomLocation::DUNGEON;
  int floor = 0;
  std::string nameKey;
  std::string theme;
  std::string tileSet;
  std::optional<int> size;     // generated: the step count (-1 the builder's default)
  std::optional<std::string> seed;  // or a stored layout seed
  std::string levelTemplate;   // premade: a tile of the set "premade"
  std::vector<int> normal, strong;
  std::optional<int> elite, boss;
  // Premade levels: the enemy of the guard spots (`G`), and whether it stands still or is rooted.
  std::optional<int> guard;
  bool guardStanding = false, guardRooted = false;
  bool shrine = false;
  std::vector<std::string> breakables;  // barrel, crate, urn
  std::vector<CustomLootType> chests;   // the loots of the first chests, in tile order
  std::string musicId, combatMusicId;
  bool fog = false;
  engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  std::vector<std::string> skies;
  std::optional<engine::Vec3> sun;  // where the hero's own sun light stands, when the level has one
  // The quest and tip triggers the level stands, each fired by its event: "start" (the level
  // begins), "elite" and "boss" (that enemy's death), "kill" (the death of any enemy of
  // `enemyKind`, of any enemy without one), "step" (the hero reaching the level's step spot),
  // "equip" (the hero's equipment changing).
  struct QuestTrigger {
    int quest = 0;  // QuestId value
    std::string event;
    int enemyKind = -1;  // -1: any
    // start, progress, finishstep, finish (at once), complete (hands it in), equipped (a step
    // while something is worn in `slot`)
    std::string action = "progress";
    CustomSlotType slot = CustomSlotType::NONE;
    int line = 0;
  };
  std::vector<QuestTrigger> quests;
  struct TipTrigger {
    std::string action;  // show, potion, equip (shows while the slot is empty), equipped, done
    int tip = 0;         // TipId value
    std::string event;
    int enemyKind = -1;
    int prerequisite = -1;  // the tip that must have been shown first; -1: none
    std::vector<CustomSlotType> slots;
    int line = 0;
  };
  std::vector<TipTrigger> tips;
};

class LevelContent {
 public:
  static constexpr int BLOCK_SIZE = 4;  // world units per template character
  static constexpr const char* FOLDER = "dungeon";
  static constexpr const char* SHRINE = "Shrine";  // the prop kind of the shrine spots

  // Reads the three files of a content folder and builds the templates in the current runtime.
  static std::unique_ptr<LevelContent> Load(const std::string& folder);
  // The current runtime's content from its assets (loaded on first use).
  static LevelContent& ForRuntime();
  static std::string DefaultFolder();
  // The animator controller of the chests and stairs the templates place, from the current
  // runtime's assets (read on first use); a missing or broken file raises LevelContentError.
  static constexpr const char* INTERACTABLE_ANIMATIONS = "animation/interactables.txt";
  static constexpr const char* INTERACTABLE_CONTROLLER = "Interactable";
  static engine::AnimatorControllerPtr InteractableController();

  const LevelDefinition* FindLevel(const std::string& scene) const;
  const TileSet* FindTileSet(const std::string& name) const;
  const TileTemplate* FindTemplate(const std::string& name) const;
  std::shared_ptr<DungeonTheme> FindTheme(const std::string& name) const;
  // Every theme, in name order.
  std::vector<std::shared_ptr<DungeonTheme>> Themes() const;
  const std::vector<LevelDefinition>& Levels() const { return levels_; }
  // Enemy templates by id; the shrine and the breakable containers ("barrel", "crate", "urn"),
  // made on first use.
  const engine::SceneObject* EnemyTemplate(int id);
  const engine::SceneObject* PropTemplate(const std::string& kind);
  // A level's own sun: a directional light standing at that place (made on first use).
  const engine::SceneObject* SunTemplate(engine::Vec3 at);

  // Turns a template's characters into a tile object (visible for testing).
  static engine::SceneObject& BuildTemplateObject(const TileTemplate& tile, const std::string& materialPrefix);

 private:
  void ReadThemes(const std::string& path);
  void ReadTiles(const std::string& path);
  void ReadLevels(const std::string& path);
  void Check() const;

  std::map<std::string, std::shared_ptr<DungeonTheme>> themes_;
  std::vector<TileSet> tileSets_;
  std::vector<LevelDefinition> levels_;
  std::map<int, engine::Ref<engine::SceneObject>> enemies_;
  std::map<std::string, engine::Ref<engine::SceneObject>> props_;
};

}  // namespace game
