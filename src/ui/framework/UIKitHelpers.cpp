/*
 * Turns objects to the camera's view, plays named sounds, flips active flags and adds
 * parent-filling rectangles. The billboard and the sound player look up their camera or manager
 * once and do nothing while they have none.
 */
#include "ui/framework/UIKitHelpers.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/AudioManager.h"

namespace game {

void CameraFacingBillboard::TakeMainCamera() {
  m_Camera = engine::Camera::main();
  if (auto* c = canvas.Get()) c->worldCamera = m_Camera;
}

void CameraFacingBillboard::Start() { TakeMainCamera(); }

void CameraFacingBillboard::LateUpdate() {
  engine::Camera* camera = m_Camera.Get();
  // A camera that is gone or switched off is replaced by the current main camera, for the canvas
  // too.
  if (!camera || !camera->isActiveAndEnabled()) {
    TakeMainCamera();
    camera = m_Camera.Get();
  }
  if (!camera) return;
  if (engine::SceneObject* shown = showIfEnabledObject.Get(); shown && !shown->activeInHierarchy()) return;
  const engine::Transform& view = camera->transform();
  // Aims along the camera's direction, not at the camera, so the object stays parallel to the view
  // plane even at the screen's edge.
  transform().LookAt(transform().position() + view.forward(), view.up());
}

void PlaySoundScript::Awake() { audioManager = AudioManager::InstanceIfSet(); }

void PlaySoundScript::PlayNoPosition(const std::string& name) {
  if (name.empty()) return;
  if (AudioManager* audio = audioManager.Get()) audio->Play(name);
}

void PlaySoundScript::Play(const std::string& name) {
  if (name.empty()) return;
  if (AudioManager* audio = audioManager.Get()) audio->Play(name, &transform());
}

void ToggleScript::Flip(engine::SceneObject* object) {
  if (object) object->SetActive(!object->activeSelf());
}

engine::ui::RectTransform& AddStretchedRect(engine::SceneObject& object) {
  auto& rect = object.AddComponent<engine::ui::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.offsetMin = {0, 0};
  rect.offsetMax = {0, 0};
  return rect;
}

}  // namespace game
