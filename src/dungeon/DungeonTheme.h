#pragma once
// Themes: the wall, floor and roof materials that replace a tile template's own when a level
// starts, and the per-tile script that applies them and makes the tile's minimap markers in
// batches the level start-up can spread over frames.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

class MinimapSpawner;
class TileInfo;
class Cell;

struct DungeonTheme {
  bool switchTheme = true;  // false: the level keeps the templates' own materials
  std::string name;
  engine::MaterialPtr wall;
  engine::MaterialPtr floor;
  engine::MaterialPtr roof;
};

class DungeonThemes : public engine::Component {
 public:
  std::vector<std::shared_ptr<DungeonTheme>> dungeonThemes;
  // The first theme of that exact name, or none.
  DungeonTheme* GetTheme(const std::string& name) const;
};

// A renderer on this object or below it is never re-themed.
class IgnoreThemeSwitch : public engine::Component {};

struct ThemeRenderer {
  std::int32_t materialIndex = 0;
  engine::Ref<engine::Renderer> renderer;
};

// Puts the theme's materials into listed slots of individual renderers, once, when it starts.
class SwitchThemeForRenderer : public engine::Component {
 public:
  std::vector<ThemeRenderer> wallThemeRendeners;
  std::vector<ThemeRenderer> floorThemeRendeners;
  std::vector<ThemeRenderer> roofThemeRendeners;

 protected:
  void Start() override;
};

class SwitchThemeForTileScript : public engine::Component {
 public:
  // A time limit of this value means none.
  static constexpr float NO_TIME_LIMIT = std::numeric_limits<float>::max();
  enum class MinimapMarkerKind { None = 0, StairsDown = 1, StairsUp = 2, Hole = 3, Bars = 4, Doorway = 5, Door = 6 };

  bool switchTheme = true;
  bool spawnMinimap = true;
  bool premadeMinimap = false;
  engine::Ref<engine::Transform> wallParent, columnParent, floorParent, roofParent;
  engine::Ref<engine::Transform> minimapObjectsParent;
  engine::Ref<MinimapSpawner> spawner;
  std::vector<engine::Renderer*> themeRendererBuffer;
  const DungeonTheme* startupTheme = nullptr;
  bool startupInitialized = false;
  bool themeStartupComplete = false;
  std::vector<engine::Ref<engine::Transform>> themeStartupParents;
  std::vector<engine::MaterialPtr> themeStartupMaterials;
  std::int32_t themeStartupParentIndex = 0;
  std::int32_t themeStartupChildIndex = 0;
  bool minimapInitialized = false;
  bool minimapComplete = false;
  bool minimapRefreshRequested = false;
  std::vector<engine::Ref<engine::Transform>> minimapSourceParents;
  std::vector<engine::Ref<engine::SceneObject>> minimapSourceTemplates;
  std::int32_t minimapSourceIndex = 0;
  std::int32_t minimapChildIndex = 0;
  std::int32_t minimapCellCursor = 0;
  engine::Ref<TileInfo> tileInfo;
  engine::Ref<engine::Transform> minimapParent;

  SwitchThemeForTileScript() { themeRendererBuffer.reserve(32); }
  SwitchThemeForTileScript(const SwitchThemeForTileScript& other);

  void InitializeForDungeonStartup();
  bool ProcessThemeStartupBatch(int maxEntries, float maxSeconds);
  bool ProcessMinimapStartupBatch(int maxCellVisits, int maxMarkers, float maxSeconds);
  engine::SceneObject* SpawnMinimapBasedOnCell(const Cell* cell, engine::Transform* parent);
  void ApplyThemeToChild(engine::Transform* child, const engine::MaterialPtr& material, const DungeonTheme* theme);
  engine::Renderer* GetThemeableRenderer(engine::Transform* child);
  static bool IsThemeSwitchIgnored(const engine::Renderer* renderer);
  engine::SceneObject* SpawnMinimapObject(engine::Transform* child, const engine::SceneObject* sourceTemplate,
                                          engine::Transform* parent);
  static MinimapMarkerKind ClassifyMinimapChild(const std::string& name);
  void RequestMinimapRefreshOnce();

 protected:
  void Start() override;

 private:
  // The allowed seconds of a limited batch; 0 or less means no budget is left.
  float AllowedSeconds(float maxSeconds) const;
  void RecordBatch(float maxSeconds, double begin) const;
};

}  // namespace game
