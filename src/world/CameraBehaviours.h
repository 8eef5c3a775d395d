#pragma once
// Small components around the hero's camera: the drag zone that turns the camera rig under the
// grid schemes and swings it back, the fixed camera pose of outdoor levels, hiding objects and
// torch flames that come too close to the camera, keeping camera-space interfaces on the main
// camera, and a free-flying camera for inspecting scenes.
#include "engine/Engine.h"
#include "engine/render/Render.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace game {

class CharacterManager;
class PlayerCharacter;

class RotateCameraScript : public engine::Component,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IDragHandler,
                           public engine::ui::IEndDragHandler {
 public:
  engine::Ref<PlayerCharacter> player;
  engine::Ref<engine::SceneObject> cameraBack;
  float rotationDegree = 3.0f;
  int returnSpeed = 5;  // degrees per frame
  float cameraDown = 0.7f;
  float pivotStartPosition = 0.0f;
  float pivotTargetPosition = 0.0f;
  bool rotateBackToStart = false;
  float lastDragPosition = 0.0f;  // screen x; 0 = no drag

  void RotateLeft();
  void RotateRight();
  void RequestReturnToStart();
  void EndRotation() { RequestReturnToStart(); }
  void CancelDrag();
  // The drag begins where the pointer went down.
  void OnBeginDrag(float pointerX) { lastDragPosition = pointerX; }
  void OnDragTo(float pointerX);
  void OnPointerDown(engine::ui::PointerEventData* event) override { OnBeginDrag(event->position.x); }
  void OnDrag(engine::ui::PointerEventData* event) override { OnDragTo(event->position.x); }
  void OnEndDrag(engine::ui::PointerEventData* event) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  void Rotate(float sign);
};

class CameraTilter : public engine::Component {
 protected:
  void Start() override;
};

class AssignMainCamera : public engine::Component {
 public:
  engine::Ref<engine::ui::Canvas> canvas;

 protected:
  void OnEnable() override;
  void LateUpdate() override;
};

// Shows `objectToHide` only while it is at least `disableDistance` away from the main camera.
class DisableObjectBehindPlayer : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> objectToHide;
  engine::Ref<engine::Camera> mainCamera;
  float disableDistance = 0.8f;

 protected:
  void Start() override;
  void LateUpdate() override;
};

class DisableTorchEffect : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> flame;
  engine::Ref<engine::Camera> mainCamera;
  float disableDistance = 0.8f;

 protected:
  void Start() override;
  void LateUpdate() override;
};

// Keeps its light off while the graphics setting is at its lowest, on otherwise; follows a change
// of the setting made during play.
class LightingOffSwitcher : public engine::Component {
 public:
  engine::Ref<engine::Light> light;
  engine::Ref<CharacterManager> characterManager;
  engine::Ref<PlayerCharacter> player;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Follow();
  int followedLimit_ = -1;
};

class FreeLookCamera : public engine::Component {
 public:
  float mainSpeed = 100.0f;
  float shiftAdd = 250.0f;
  float maxShift = 1000.0f;
  float camSens = 0.25f;
  bool rotateOnlyIfMousedown = true;
  bool movementStaysFlat = true;
  engine::Vec3 lastMouse{255, 255, 255};
  float totalRun = 1.0f;

 protected:
  void Update() override;
};

}  // namespace game
