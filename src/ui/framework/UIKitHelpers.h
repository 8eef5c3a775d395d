#pragma once
// One-purpose components of the UI kit placed in scenes: a canvas that starts off, a world-space
// canvas that faces the camera, sounds and object switches for buttons and animation events,
// and a relay of primary-button clicks.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace game {

class AudioManager;

// Switches its canvas off when created; a screen switches it on when it opens.
class TurnOffCanvasOnCreate : public engine::Component {
 public:
  engine::Ref<engine::ui::Canvas> canvas;

 protected:
  void Awake() override {
    if (auto* c = canvas.Get()) c->SetEnabled(false);
  }
};

// Turns its object to face the way the main camera looks (once the others have moved), while
// `showIfEnabledObject` is absent or active.
class CameraFacingBillboard : public engine::Component {
 public:
  engine::Ref<engine::Camera> m_Camera;
  engine::Ref<engine::SceneObject> showIfEnabledObject;
  engine::Ref<engine::ui::Canvas> canvas;  // world-space, optional

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void TakeMainCamera();
};

// Plays named sounds for scene events; an empty name plays nothing.
class PlaySoundScript : public engine::Component {
 public:
  engine::Ref<AudioManager> audioManager;
  void PlayNoPosition(const std::string& name);
  // At the component's transform.
  void Play(const std::string& name);

 protected:
  void Awake() override;
};

// Flips the active flag of either object, for buttons.
class ToggleScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> toggleObject1;
  engine::Ref<engine::SceneObject> toggleObject2;
  void ToggleObject1() { Flip(toggleObject1.Get()); }
  void ToggleObject2() { Flip(toggleObject2.Get()); }

 private:
  static void Flip(engine::SceneObject* object);
};

// Raises onClick for clicks of the primary pointer button on its element.
class UIClickRelay : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  UIClickRelay() = default;
  // A copy has listeners of its own.
  UIClickRelay(const UIClickRelay& other) : Component(other) {}
  engine::Event<> onClick;
  void OnPointerClick(engine::ui::PointerEventData* event) override {
    if (event && event->button == engine::ui::PointerButton::Left) onClick.Raise();
  }
};

// Adds a rectangle to `object` stretched over its parent's (anchors 0,0 to 1,1, no offsets).
engine::ui::RectTransform& AddStretchedRect(engine::SceneObject& object);

}  // namespace game
