#pragma once
// The package's input module for the UI: each frame it reads the UI actions of player 0 and
// moves the event system's focus along the focused widget's neighbours, and sends submit. A
// held direction repeats after a delay. Where the actions come from can be replaced (an
// automated-test source); by default they are the player's.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace platform {

class UIInputModule : public engine::Component {
 public:
  std::string horizontalAxis = "UIHorizontal";
  std::string verticalAxis = "UIVertical";
  std::string submitButton = "UISubmit";
  // Seconds of real time before a held direction repeats, and repeats per second after that.
  float repeatDelay = 0.5f;
  float inputActionsPerSecond = 10.0f;

  std::function<bool(const std::string&)> buttonDown;
  std::function<float(const std::string&)> axis;

  // Focus moves made (visible for testing).
  int moves = 0;

 protected:
  void Update() override;

 private:
  bool ButtonDown(const std::string& action) const;
  float Axis(const std::string& action) const;
  int lastDirection_ = -1;
  int consecutiveMoves_ = 0;
  double nextMoveTime_ = 0.0;
};

}  // namespace platform
