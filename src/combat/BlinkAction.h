#pragma once
// The Mage's blink: the hero vanishes and reappears a few cells ahead in the chosen direction, in
// one step. Under the grid schemes the destination is one to four cells away, the third when it
// can be reached, in the direction the player last pressed (or captured with the queued press).
// Under scheme 8 the hero's controller chooses a free landing along the stick or the camera.
// The jump breaks a root and may cost no energy.
#include "combat/CustomAction.h"
#include "dungeon/Cell.h"
#include "types/InputEntryType.h"
#include "types/Orientation.h"

namespace engine {
class SceneObject;
}

namespace game {

class PlayerController;
class PlayerControls;

class BlinkAction : public TriggerAttackAction {
 public:
  static constexpr int FirstCellSearchLimit = 8;
  static constexpr int SearchLimit = 20;

  // The grid destination of the last search (none when none).
  CellPtr targetCell = nullptr;
  engine::Vec3 targetPosition{};
  engine::Vec3 effectPosition{};
  engine::Ref<engine::SceneObject> effectTemplate;
  bool useLastPressedMovementDirection = true;
  Orientation selectedBlinkOrientation = Orientation::NORTH;
  bool selectedBlinkHasMovementDirection = false;
  bool selectedSchemeEightBlinkUsesCameraDirection = false;

  bool ActionPossible() override;
  bool CanTeleport();
  // The grid search; a forced direction counts as captured when forceCapturedDirection is set.
  bool CanTeleport(const Orientation* forcedOrientation, bool forcedHasMovementDirection, bool forceCapturedDirection);
  bool StartAction() override;
  bool PerformBlink(bool freeMovementBlink, bool faceBlinkDirection);
  bool AutoRotateSchemeEightTowardTarget() const override { return false; }

  bool TryGetQueuedSkillType(InputEntryType& type) const;
  bool TryGetQueuedBlinkMovementDirection(bool& hasMovementDirection, Orientation& orientation) const;
  bool TryGetLastPressedMovementOrientation(Orientation& orientation) const;
  // A blink that cannot happen does not hold the queue.
  void ConsumeQueuedSkillPress();
  void ClearAttackStarted();

 private:
  PlayerControls* HeroControls() const;
  // The hero's controller while the hero moves freely under scheme 8, else none.
  PlayerController* FreeMovementController() const;
};

}  // namespace game
