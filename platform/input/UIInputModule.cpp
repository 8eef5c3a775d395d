/*
 * Turns player 0's UI axes and submit button into focus moves and submits on the current event
 * system. Each frame Update reduces the two axes to one direction, and a repeat timer decides
 * whether it counts as a move. The readers prefer a replaced source to the player.
 */
#include "platform/input/UIInputModule.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "platform/input/InputMapping.h"

namespace platform {

namespace {
// A stick pushed past this far counts as a direction.
constexpr float kDeadZone = 0.5f;
}  // namespace

// An undefined action reads as not pressed; the id is checked before the player is asked.
bool UIInputModule::ButtonDown(const std::string& action) const {
  if (buttonDown) return buttonDown(action);
  InputSystem* system = InputSystem::Find();
  InputPlayer* player = system ? system->GetPlayer(0) : nullptr;
  return player && system->GetActionId(action) >= 0 && player->GetButtonDown(action);
}

float UIInputModule::Axis(const std::string& action) const {
  if (axis) return axis(action);
  InputSystem* system = InputSystem::Find();
  InputPlayer* player = system ? system->GetPlayer(0) : nullptr;
  return player && system->GetActionId(action) >= 0 ? player->GetAxis(action) : 0.0f;
}

void UIInputModule::Update() {
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  if (!events) return;
  const float x = Axis(horizontalAxis), y = Axis(verticalAxis);
  int direction = -1;
  if (std::fabs(x) >= kDeadZone || std::fabs(y) >= kDeadZone) {
    using engine::ui::MoveDirection;
    // The larger axis wins and a tie goes to the vertical: 0.7 and 0.7 gives Up.
    const MoveDirection d = std::fabs(x) > std::fabs(y) ? (x > 0 ? MoveDirection::Right : MoveDirection::Left)
                                                        : (y > 0 ? MoveDirection::Up : MoveDirection::Down);
    direction = static_cast<int>(d);
  }
  const double now = engine::Time::unscaledTime();
  if (direction < 0) {
    // Forgetting the direction lets the same one move at once when pushed again.
    lastDirection_ = -1;
    consecutiveMoves_ = 0;
  } else if (direction != lastDirection_ || now >= nextMoveTime_) {
    consecutiveMoves_ = direction == lastDirection_ ? consecutiveMoves_ + 1 : 0;
    // With the defaults, a direction held from 0 s is due again at 0.5, then 0.6 and 0.7 s.
    nextMoveTime_ = now + (consecutiveMoves_ == 0 ? repeatDelay : 1.0f / inputActionsPerSecond);
    lastDirection_ = direction;
    if (events->Move(static_cast<engine::ui::MoveDirection>(direction))) ++moves;
  }
  if (ButtonDown(submitButton)) events->Submit();
}

}  // namespace platform
