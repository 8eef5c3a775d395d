#pragma once
// The web around the rooted hero: it fades in over 0.15 s while the hero is rooted, pulses
// gently, keeps its world rotation as the hero turns, and fades out over 0.3 s afterwards.
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"

namespace game {

class CustomCharacter;

class RootedWebVisual : public engine::Component {
 public:
  static constexpr const char* kColorProperty = "_Color";

  engine::Ref<CustomCharacter> character;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  engine::Quat anchoredRotation;
  float visibility = 0.0f;
  bool hasPosition = false;

  // The hero's web, made from the template under the hero's transform; the existing one when the
  // hero has one; none for a missing, dead or other character or while the web is switched off.
  static RootedWebVisual* Attach(CustomCharacter* character, engine::SceneObject* webTemplate);
  void RefreshVisual();

 protected:
  void LateUpdate() override;

 private:
  void DestroyInstance();
};

}  // namespace game
