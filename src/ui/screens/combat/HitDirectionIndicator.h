#pragma once
// The red arcs around the hero on the HUD that show from which side an enemy the player cannot
// see struck him, relative to the camera's view. The interface owner creates it stretched over
// the HUD canvas, behind the rest; the arc texture, its sprite, its canvas and the four arc images
// are made at run time.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "types/CustomConstants.h"

namespace engine {
class Camera;
}

namespace game {

class CharacterStats;
class EnemyCharacter;
class Health;
class PlayerCharacter;
struct DamageReceivedEventArgs;

class HitDirectionIndicator : public engine::Component {
 public:
  static constexpr engine::Color ArcColor{1, 1, 1, 1};
  static constexpr float RECT_MARGIN = 20.0f;
  static constexpr int kSlotCount = CustomConstants::HIT_DIRECTION_INDICATOR_MAX;
  static constexpr float kLifeSeconds = CustomConstants::HIT_DIRECTION_INDICATOR_DURATION;
  static constexpr float kRadiusX = CustomConstants::HIT_DIRECTION_INDICATOR_RADIUS_X;
  static constexpr float kRadiusY = CustomConstants::HIT_DIRECTION_INDICATOR_RADIUS_Y;
  static constexpr int kArcWidth = 160, kArcHeight = 64;
  static constexpr float kArcDegrees = 60.0f;

  struct Slot {
    engine::Ref<engine::ui::Image> image;
    engine::Ref<EnemyCharacter> enemy;
    engine::Vec3 lastPosition{};
    float startTime = 0.0f;
    float strength = 0.0f;
    bool active = false;
  };

  std::array<Slot, kSlotCount> slots;
  engine::Texture2DPtr arcTexture;
  engine::SpritePtr arcSprite;

  // The arc picture: a ring band of the given angle opening upwards, dark red at its edges.
  static engine::Texture2DPtr BuildArcTexture(int width, int height, float arcDegrees);
  // Degrees about the vertical axis from the camera's flattened forward to the flattened direction
  // toward the attacker, positive to the right; 0 when either is of zero length.
  static float AttackerYaw(engine::Vec3 cameraForward, engine::Vec3 toAttacker);
  static engine::Vec2 EllipsePoint(engine::Vec2 centre, float yawDegrees);
  // Screen rotation that turns the arc's top toward the outside of the ellipse.
  static float ArcRotation(float yawDegrees);
  static bool IsOnScreen(engine::Vec3 viewportPoint);
  static bool IsEnemyVisible(const engine::Camera& camera, const EnemyCharacter& enemy);

  engine::Camera* PlayerCamera();
  void OnDamageReceived(const DamageReceivedEventArgs& args);
  bool OwnCanvasEnabled() const { return ownCanvas && ownCanvas->enabled(); }

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Follow(PlayerCharacter* hero);
  void Free(Slot& slot);
  engine::Ref<engine::ui::RectTransform> rect;
  engine::Ref<engine::ui::Canvas> canvas;     // the root canvas above
  engine::Ref<engine::ui::Canvas> ownCanvas;  // enabled only while an arc is drawn
  engine::Ref<PlayerCharacter> player;
  engine::Ref<engine::Camera> cam;
  Health* health_ = nullptr;
  engine::Ref<CharacterStats> healthOwner_;
  engine::EventToken damageToken_ = 0;
};

}  // namespace game
