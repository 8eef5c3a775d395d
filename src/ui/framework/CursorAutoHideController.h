#pragma once
// Decides whether the mouse cursor shows and applies it when the decision changes. So far it knows
// the platform rule only (hidden outside the desktop version, shown on it); the mouse-look and
// gamepad-navigation rules join it with the menu navigation.
#include "engine/core/Component.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/services/DeviceFacts.h"

namespace game {

class CursorAutoHideController : public engine::Component {
 public:
  bool onlyTransparent = false;

  void Tick() {
    bool visible = CustomPlatformUtils::IsEditor() || CustomPlatformUtils::IsPCVersion();
    if (hasApplied_ && visible == lastApplied_ && visible == platform::DeviceFacts::Get().CursorVisible()) return;
    CustomPlatformUtils::SetCursorVisible(visible, onlyTransparent);
    lastApplied_ = visible;
    hasApplied_ = true;
  }

 private:
  bool hasApplied_ = false;
  bool lastApplied_ = false;
};

}  // namespace game
