#pragma once
// Decides whether the mouse cursor shows and applies it when the decision changes. So far it knows
// the platform rule only (hidden outside the desktop version, shown on it); the mouse-look and
// gamepad-navigation rules join it with the menu navigation.
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/services/DeviceFacts.h"

namespace game {

class CursorAutoHideController : public engine::Component {
 public:
  bool onlyTransparent = false;

  void Tick() {
    bool visible = CustomPlatformUtils::IsEditor() || CustomPlatformUtils::IsPCVersion();
    if (forcedVisibleUntil_ > engine::Time::unscaledTime()) visible = true;
    if (hasApplied_ && visible == lastApplied_ && visible == platform::DeviceFacts::Get().CursorVisible()) return;
    CustomPlatformUtils::SetCursorVisible(visible, onlyTransparent);
    lastApplied_ = visible;
    hasApplied_ = true;
  }

  // A gamepad came: the pointer goes at once.
  void ForceHiddenImmediate() {
    forcedVisibleUntil_ = -1.0f;
    CustomPlatformUtils::SetCursorVisible(false, onlyTransparent);
    lastApplied_ = false;
    hasApplied_ = true;
  }
  // A gamepad went: the pointer shows for a moment, whatever the platform rule says.
  void ForceVisibleFor(float seconds) {
    forcedVisibleUntil_ = engine::Time::unscaledTime() + seconds;
    CustomPlatformUtils::SetCursorVisible(true, onlyTransparent);
    lastApplied_ = true;
    hasApplied_ = true;
  }

 private:
  float forcedVisibleUntil_ = -1.0f;
  bool hasApplied_ = false;
  bool lastApplied_ = false;
};

}  // namespace game
