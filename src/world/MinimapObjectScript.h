#pragma once
// Minimap markers. `MinimapObjectScript` marks a grid cell or a tile part (floor, wall, door,
// stairs, hole, bars, the level's entry and exit): invisible until the hero has seen its spot,
// shown as a tinted hint next to explored floor (green when the hint lies ahead on the main
// path), its state kept in the grid cell. `MinimapRotateNorth` keeps an icon upright while the
// minimap turns; `CharacterCombatMinimapMarker` is a character's dot while it fights, is friendly
// or is confused.
#include <vector>

#include "dungeon/Cell.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

namespace game {

class MinimapSpawner;
class PlayerCharacter;
class TileInfo;
class CustomCharacter;

class MinimapObjectScript : public engine::Component {
 public:
  static constexpr float FORWARD_VISIBILITY = 55.0f;
  static constexpr float PLAYER_EYES_MOVED_FORWARD = 0.5f;
  // A tile part is seen when every hit of its ray lies this close to the marker (4.2 squared).
  static constexpr float OTHER_HIT_NEAR_SQUARED = 17.64f;
  static constexpr float SIGHT_RAY_HEIGHT = 0.8f;
  static constexpr const char* COLOR_PROPERTY_ID = "_Color";
  static constexpr const char* BASE_COLOR_PROPERTY_ID = "_BaseColor";
  static constexpr engine::Color MINIMAP_FIRST_HINT_COLOR{1.0f, 0.82f, 0.35f, 1.0f};
  static constexpr engine::Color MINIMAP_SECOND_HINT_COLOR{0.91f, 0.66f, 0.24f, 1.0f};
  static constexpr engine::Color MINIMAP_MAIN_PATH_FIRST_HINT_COLOR{0.4f, 0.86f, 0.36f, 1.0f};
  static constexpr engine::Color MINIMAP_MAIN_PATH_SECOND_HINT_COLOR{0.27f, 0.68f, 0.25f, 1.0f};

  // From the marker template.
  bool startRevealed = false;
  bool isFloor = false;
  bool isWall = false;
  bool isOther = false;

  bool visible = false;
  int tileNumber = -1;
  Cell* cell = nullptr;
  bool hidden = false;
  bool persistentEndpointMarker = false;
  bool cellWasBoundAtRuntime = false;
  std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
  engine::Ref<PlayerCharacter> player;
  bool hasHintPropertyBlock = false;
  engine::MaterialPropertyBlock minimapHintPropertyBlock;
  int minimapHintDistance = 0;
  bool minimapHintAhead = false;
  bool boundaryShown = false;  // visible for testing: shown as a revealed boundary wall

  void BindToCell(Cell* gridCell) {
    if (!gridCell) return;
    cell = gridCell;
    cellWasBoundAtRuntime = true;
  }
  void MarkAsPersistentEndpointMarker() { persistentEndpointMarker = true; }
  void ApplyStoredMinimapState();
  // The sight test of the spawner's queue work; true when the marker was revealed.
  bool TryRevealFromMinimapRefresh(engine::Vec3 heroCellPosition, engine::Vec3 heroForward, const TileInfo* heroTile,
                                   int layerMask, std::vector<engine::RaycastHit>* buffer);
  bool CanSee(engine::Vec3 heroCellPosition, int layerMask, std::vector<engine::RaycastHit>* buffer) const;
  void SetVisible(bool flag);
  void SetMinimapHint(int distance);
  void RefreshMinimapHint();
  void ClearMinimapHint();
  void SetBoundaryVisible();
  void SetHidden(bool flag);
  void SwitchToWall();
  void SwitchToFloor();
  void EnableRenderers(bool flag);
  bool IsEntryMarker() const;
  bool IsExitMarker() const;

 protected:
  void Start() override;

 private:
  void ShowVisible();
  void RemoveComponent();
};

class MinimapRotateNorth : public engine::Component {
 public:
  bool rotateOnlyAtStart = true;
  bool unparent = true;
  engine::Vec3 north{0, -1, 0};
  engine::Quat uprightRotation = engine::Quat::identity();
  float appliedYaw = 0.0f;

 protected:
  void Start() override;
  void LateUpdate() override;
};

class CharacterCombatMinimapMarker : public engine::Component {
 public:
  engine::Ref<CustomCharacter> character;
  engine::Ref<engine::MeshRenderer> mesh;
  engine::Color enemyColor = engine::Color::red();
  engine::Color friendlyColor = engine::Color::green();
  float heightPosition = 40.2f;
  void OnChange();

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
