#pragma once
// The hero's free-movement blink: where it lands (a search over the nearby cells along the blink
// direction, else a straight line stopped short of the first wall), whether a landing and the way
// to it are clear, and the warp itself. One lives in each hero's scheme-eight state; the
// controller it works for is bound on every access.
#include "engine/core/Math.h"
#include "schemeeight/SchemeEightHeroBound.h"

namespace engine {
class CapsuleCollider;
}  // namespace engine

namespace game {

class Cell;
class PlayerController;

class SchemeEightBlink : public SchemeEightHeroBound<SchemeEightBlink> {
 public:
  static constexpr int SchemeEightBlinkRangeCells = 3;
  static constexpr float SchemeEightBlinkRange = 6.0f;
  static constexpr float SchemeEightBlinkMaxReach = 8.0f;
  static constexpr float SchemeEightBlinkLandingStep = 0.25f;
  static constexpr float SchemeEightBlinkMinimumDistance = 0.5f;
  static constexpr int SchemeEightBlinkMaxCellSweeps = 64;

  // Free movement owns the hero's non-idle state: the hero is only walking.
  bool IsSchemeEightLocomotionActive() const;
  // Along the stick (camera-relative), or the camera's flat forward with the stick released
  // (then usesCameraDirection): a searched cell, else a straight-line landing.
  bool TryGetSchemeEightBlinkDestination(engine::Vec3& destination, bool& usesCameraDirection);
  bool TryGetSchemeEightBlinkCellDestination(engine::Vec3 direction, engine::CapsuleCollider* capsule,
                                             engine::Vec3& destination);
  bool IsSchemeEightBlinkLandingClear(engine::Vec3 destination, engine::CapsuleCollider* capsule);
  bool IsSchemeEightBlinkPathClear(engine::Vec3 destination, engine::CapsuleCollider* capsule);
  engine::Vec3 ExtendSchemeEightBlinkLanding(engine::Vec3 cellLanding, engine::CapsuleCollider* capsule);
  Cell* GetSchemeEightBlinkLandingCell(engine::Vec3 destination);
  // Brings back the walls of every tile within the blink's reach (a distant tile's collision may
  // be switched off): a landing found clear without them would leave the hero inside a wall once
  // the tile comes back on, unable to move. A cast does it before it looks for its landing.
  void RestoreSchemeEightBlinkCollision();
  // Teleports the hero there when the destination is still valid (tested against the walls
  // brought back); the warp clears its flags next frame.
  bool TryPerformSchemeEightBlink(engine::Vec3 destination, bool faceBlinkDirection);
};

}  // namespace game
