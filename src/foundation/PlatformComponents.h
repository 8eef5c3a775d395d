#pragma once
// Components that fit an object to the platform the game runs on.
#include <functional>

#include "engine/Engine.h"
#include "engine/render/Render.h"

namespace game {

class MobilePostProcessing;

// Before its first frame: on the desktop version the object stays active as the store or the
// other desktop flag says; on any other platform as the Android flag says.
class PlatformAvailabilityScript : public engine::Component {
 public:
  bool objectActiveInSteamPC = true;
  bool objectActiveInNonSteamPC = false;
  bool objectActiveOnAndroid = true;
  bool objectActiveOnIOS = true;  // not read by the phone build

 protected:
  void Start() override;
};

// Whether the graphics setting (the settings page's texture quality) stands at its lowest.
bool GraphicsAtLowest();

// On the desktop version, once `levelReady` says the level stands: shadows for every renderer,
// unless the graphics setting is at its lowest. Once per level; on phones nothing.
class PlatformGraphicsSwitcher : public engine::Component {
 public:
  std::function<bool()> levelReady;
  bool applied = false;

  // Every renderer of the loaded scenes (inactive ones included) receives and casts shadows.
  static void EnableShadowsOnPC();

 protected:
  void Start() override {}
  void Update() override;
};

// Holds what a platform-specific rendering set-up would switch; does nothing itself.
class RenderingByPlatformSwitcher : public engine::Component {
 public:
  engine::Ref<engine::Camera> cameraObject;
  engine::Ref<MobilePostProcessing> mobilePostProcessing;

 protected:
  void Awake() override {}
};

}  // namespace game
