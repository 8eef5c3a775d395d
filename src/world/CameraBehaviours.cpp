/*
 * Runs several independent camera components, each driven by its own frame callbacks. For drag
 * turning, pointer events turn the pivot one step at a time, and Update swings it back once a
 * return is requested. The wall guard works in LateUpdate on the local position that other code
 * has set, and remembers its own last correction so that the two don't add up. The distance hiders
 * and the canvas assigner hold on to a camera and look up the main one again when theirs is gone
 * or disabled. The light switcher acts only when the watched quality value changes.
 */
#include "world/CameraBehaviours.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"
#include "engine/render/Display.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "foundation/PlatformComponents.h"
#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "types/ControlScheme.h"
#include "ui/frontend/CameraSensitivitySlider.h"
#include "world/ProtectCameraFromWallClip.h"

namespace game {

namespace {

// The shared fade of an object by its distance to the main camera.
void ShowByCameraDistance(engine::Ref<engine::Camera>& mainCamera, engine::SceneObject* target, float distance) {
  // The reference belongs to the calling component, so a camera found here is kept for its next
  // frames.
  if (!mainCamera || !mainCamera->isActiveAndEnabled()) mainCamera = engine::Camera::main();
  engine::Camera* camera = mainCamera.Get();
  if (!camera || !target) return;
  const float sqr = (target->transform().position() - camera->transform().position()).SqrMagnitude();
  // Squared values avoid a square root: a distance of 0.8 is compared as 0.64, and an object
  // exactly at the limit is shown.
  const bool active = sqr >= distance * distance;
  if (target->activeSelf() != active) target->SetActive(active);
}

}  // namespace

// ---- Drag turning under the grid schemes ----

void RotateCameraScript::Start() {
  player = CharacterManager::GetPlayerCharacter();
  if (PlayerCharacter* hero = player.Get()) cameraBack = hero->cameraBack;
  if (engine::SceneObject* pivot = cameraBack.Get()) {
    pivotStartPosition = pivot->transform().localPosition().y;
    // With the default cameraDown of 0.7, a pivot starting at height 2.0 may sink to about 1.3
    // during a drag.
    pivotTargetPosition = pivotStartPosition - cameraDown;
  }
}

void RotateCameraScript::OnEnable() {
  // Zero makes OnDragTo ignore pointer moves until the next press stores a new start.
  lastDragPosition = 0.0f;
  RequestReturnToStart();
}

void RotateCameraScript::OnEndDrag(engine::ui::PointerEventData*) {
  lastDragPosition = 0.0f;
  RequestReturnToStart();
}

void RotateCameraScript::CancelDrag() {
  lastDragPosition = 0.0f;
  RequestReturnToStart();
}

void RotateCameraScript::OnApplicationFocus(bool focused) {
  if (!focused) CancelDrag();
}

void RotateCameraScript::OnApplicationPause(bool paused) {
  if (paused) CancelDrag();
}

void RotateCameraScript::RequestReturnToStart() {
  // Looks the hero up again if there is none yet, since this can be called without Start having
  // found one. If hero, controller or controls are missing, the camera does swing back.
  if (!player) player = CharacterManager::GetPlayerCharacter();
  const PlayerCharacter* hero = player.Get();
  const PlayerController* controller = hero ? hero->Controller() : nullptr;
  const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  // Under scheme 8 the camera stays where the drag left it.
  rotateBackToStart = !(controls && controls->controlScheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
}

void RotateCameraScript::OnDragTo(float pointerX) {
  if (lastDragPosition == 0.0f) return;
  // Only the direction of the move counts: 2 or 50 pixels in one event give the same step, so
  // turning speed depends on how many events arrive.
  if (pointerX < lastDragPosition)
    RotateRight();
  else if (pointerX > lastDragPosition)
    RotateLeft();
  lastDragPosition = pointerX;
}

void RotateCameraScript::RotateLeft() { Rotate(1.0f); }
void RotateCameraScript::RotateRight() { Rotate(-1.0f); }

void RotateCameraScript::Rotate(float sign) {
  // A new step stops a swing back that is under way; otherwise Update would pull against the drag.
  rotateBackToStart = false;
  if (PlayerCharacter* hero = player.Get()) hero->tileRefreshRequired = true;
  engine::SceneObject* pivot = cameraBack.Get();
  if (!pivot) return;
  const float width = static_cast<float>(std::max(engine::Screen::Current().width, 1));
  // Scales the step to the screen width, with at least 1 pixel to avoid dividing by zero. At
  // rotationDegree 3 and multiplier 1, a step is 3 degrees at 1920 pixels, 1.5 at 3840 and 6 at
  // 960.
  const float degrees = rotationDegree * 1920.0f / width * CameraSensitivitySlider::SensitivityMultiplier();
  engine::Transform& t = pivot->transform();
  t.SetRotation(engine::Quat::AngleAxis(sign * degrees, engine::Vec3::up()) * t.rotation());
  engine::Vec3 p = t.localPosition();
  // The pivot sinks 0.01 per step while it turns, so the default drop of 0.7 takes about 70 steps.
  if (p.y > pivotTargetPosition) {
    p.y -= 0.01f;
    t.SetLocalPosition(p);
  }
}

void RotateCameraScript::Update() {
  engine::SceneObject* pivot = cameraBack.Get();
  if (!rotateBackToStart || !pivot) return;
  engine::Transform& t = pivot->transform();
  // fmod keeps the sign of its input, so negative angles are lifted into 0 to 360: -90 becomes
  // 270.
  float a = std::fmod(t.localEulerAngles().y, 360.0f);
  if (a < 0.0f) a += 360.0f;
  if (a > -1.0f && a < 1.0f) {
    rotateBackToStart = false;
    if (PlayerCharacter* hero = player.Get()) hero->tileRefreshRequired = true;
    const engine::Vec3 own = transform().localEulerAngles();
    transform().SetLocalEulerAngles({own.x, 0.0f, own.z});
    engine::Vec3 p = t.localPosition();
    // Sets the exact start height, because the turn may finish before the 0.02 steps below have
    // brought the pivot up.
    p.y = pivotStartPosition;
    t.SetLocalPosition(p);
    return;
  }
  engine::Vec3 p = t.localPosition();
  if (p.y < pivotStartPosition) {
    p.y += 0.02f;
    t.SetLocalPosition(p);
  }
  const float speed = static_cast<float>(returnSpeed);
  float turn = 0.0f;
  // Takes the shorter way round, slowing to 1 degree per frame near the end so that it can land
  // below 1. With speed 5 and an upright rig, 12.5 goes to 7.5, 2.5, 1.5 and 0.5. From the other
  // side, 357 passes zero to 2 and then comes back in single degrees.
  if (a > 0.0f && a <= 180.0f)
    turn = a < speed ? -1.0f : -speed;
  else if (a > 180.0f && a < 360.0f)
    turn = speed;
  t.SetRotation(engine::Quat::AngleAxis(turn, engine::Vec3::up()) * t.rotation());
}

// ---- Outdoor pose ----

void CameraTilter::Start() {
  // Without a level manager or a level, the camera keeps the pose it was given.
  const CustomLevel* level = LevelManager::IsInstanceSet() ? LevelManager::Instance().dungeonLevel.Get() : nullptr;
  if (!level || !level->IsOutsideLevel()) return;
  transform().SetLocalPosition({0.0f, 2.7f, -0.44f});
  const engine::Vec3 e = transform().localEulerAngles();
  transform().SetLocalEulerAngles({-11.05f, e.y, e.z});
}

// ---- Walls between the camera and the hero ----

void ProtectCameraFromWallClip::LateUpdate() {
  engine::Transform* rig = transform().parent();
  if (!rig) return;
  // Example: the camera belongs at z -3 and a wall brings it to -2, so pull_ is +1 and written_ is
  // -2. If it still stands at -2 next frame, taking off the pull gives -3 again. Without this the
  // shortened place would become the wanted one, and the camera would stay close after the wall is
  // gone.
  const engine::Vec3 now = transform().localPosition();
  // Where the others put the camera: its place now without this guard's pull, unless someone has
  // moved it since.
  engine::Vec3 wanted = now == written_ ? now - pull_ : now;
  // The ranged draw's zoom: the camera follows each new zoom distance (a steady one leaves it to
  // the others), and goes back to where it stood before once the zoom is reset.
  if (zoomDistance > 0.0f) {
    // Stored on the first zoomed frame only, so later zoom changes don't overwrite the place to
    // return to.
    if (!zoomedFrom_) zoomedFrom_ = wanted;
    // The larger value wins, so maxZoomDistance is the least distance used here: a zoom of 2 with
    // a maxZoomDistance of 3 puts the camera at z -3.
    if (zoomDistance != followedZoom_) wanted.z = -std::max(zoomDistance, maxZoomDistance);
    followedZoom_ = zoomDistance;
  } else if (zoomedFrom_) {
    wanted = *zoomedFrom_;
    zoomedFrom_.reset();
    // Zero differs from any active zoom, so the next draw is followed even at the same distance as
    // the last.
    followedZoom_ = 0.0f;
  }
  const engine::Vec3 head = rig->position() + engine::Vec3::up() * pivotLift;
  const engine::Vec3 line = rig->TransformPoint(wanted) - head;
  const float length = line.Magnitude();
  engine::RaycastHit hit;
  // The length test comes first because a zero length can't be divided into a direction. Triggers
  // don't block the view.
  blocked = length > 0.0f && engine::Physics::Raycast(head, line / length, hit, length, CustomUtils::GetDungeonMask(),
                                                      engine::QueryTriggerInteraction::Ignore);
  const engine::Vec3 place =
      blocked ? rig->InverseTransformPoint(head + line / length * std::max(hit.distance - wallMargin, 0.0f)) : wanted;
  // Zero when nothing blocks, so the next frame then takes the current place unchanged.
  pull_ = place - wanted;
  if (!(place == now)) transform().SetLocalPosition(place);
  // Stored even when no move was needed, as the next frame compares against it to see whether
  // other code moved the camera.
  written_ = place;
}

// ---- Camera-space interfaces ----

void AssignMainCamera::OnEnable() {
  if (engine::ui::Canvas* c = canvas.Get()) c->worldCamera = engine::Camera::main();
}

void AssignMainCamera::LateUpdate() {
  engine::ui::Canvas* c = canvas.Get();
  // Overlay canvases are drawn without a camera, so they need no upkeep.
  if (!c || c->renderMode == engine::ui::RenderMode::ScreenSpaceOverlay) return;
  if (!c->worldCamera || !c->worldCamera->isActiveAndEnabled()) c->worldCamera = engine::Camera::main();
}

// ---- Objects too close to the camera ----

// A copy of a template hides its own part, not the template's.
void DisableObjectBehindPlayer::Start() { CustomUtils::TakeOwnPart(sceneObject(), objectToHide); }

void DisableObjectBehindPlayer::LateUpdate() { ShowByCameraDistance(mainCamera, objectToHide.Get(), disableDistance); }

void DisableTorchEffect::Start() { flame = GetComponentInChildren<engine::ParticleSystem>(true); }

void DisableTorchEffect::LateUpdate() {
  // Without a flame the helper gets null and does nothing.
  ShowByCameraDistance(mainCamera, flame ? &flame->sceneObject() : nullptr, disableDistance);
}

void LightingOffSwitcher::Start() {
  light = GetComponent<engine::Light>();
  characterManager = CharacterManager::IsInstanceSet() ? &CharacterManager::Instance() : nullptr;
  player = CharacterManager::GetPlayerCharacter();
  Follow();
}

// A light of a tile switched off in the distance catches up with the setting when it comes back.
void LightingOffSwitcher::OnEnable() { Follow(); }

void LightingOffSwitcher::Update() { Follow(); }

void LightingOffSwitcher::Follow() {
  const int limit = engine::QualitySettings::Current().globalTextureMipmapLimit;
  // Called every frame, so an unchanged limit ends here. The starting -1 lets a first reading of 0
  // or more through.
  if (limit == followedLimit_) return;
  followedLimit_ = limit;
  // The limit only signals a change; GraphicsAtLowest decides whether the light is on.
  if (engine::Light* l = light.Get()) l->SetEnabled(!GraphicsAtLowest());
}

// ---- Free-flying inspection camera ----

void FreeLookCamera::Update() {
  platform::InputSystem* input = platform::InputSystem::Find();
  if (!input) return;
  const platform::Controller& mouse = input->mouse();
  const platform::Controller& keys = input->keyboard();
  constexpr int kRightButton = 1;
  const engine::Vec2 m = mouse.position();
  // Starting from the press point gives the first held frame no movement; otherwise the view would
  // jump by the distance the mouse travelled with the button up.
  if (mouse.GetButtonDownById(kRightButton)) lastMouse = {m.x, m.y, 0.0f};
  const bool rightHeld = mouse.GetButtonById(kRightButton);
  if (!rotateOnlyIfMousedown || rightHeld) {
    const engine::Vec3 d{m.x - lastMouse.x, m.y - lastMouse.y, 0.0f};
    const engine::Vec3 e = transform().eulerAngles();
    // At camSens 0.25, moving 40 pixels right adds 10 degrees of yaw. Roll is forced to zero.
    transform().SetEulerAngles({e.x - d.y * camSens, e.y + d.x * camSens, 0.0f});
    lastMouse = {m.x, m.y, 0.0f};
  }
  auto held = [&](platform::KeyCode k) { return keys.GetButtonById(platform::KeyId(k)); };
  engine::Vec3 direction{};
  if (held(platform::KeyCode::W)) direction.z += 1.0f;
  if (held(platform::KeyCode::S)) direction.z -= 1.0f;
  if (held(platform::KeyCode::D)) direction.x += 1.0f;
  if (held(platform::KeyCode::A)) direction.x -= 1.0f;
  const float dt = engine::Time::deltaTime();
  if (held(platform::KeyCode::LeftShift)) {
    totalRun += dt;
    // Speed grows while Shift is held: from totalRun 1, one second gives 2 * 250 = 500 units per
    // second, and three seconds reach the default cap of 1000. The cap applies to each axis
    // separately.
    direction = direction * (totalRun * shiftAdd);
    direction = {std::clamp(direction.x, -maxShift, maxShift), std::clamp(direction.y, -maxShift, maxShift),
                 std::clamp(direction.z, -maxShift, maxShift)};
  } else {
    // Without Shift the built-up run halves each frame down to 1, as in 4, 2, 1, so a quick new
    // press keeps part of it.
    totalRun = std::clamp(totalRun * 0.5f, 1.0f, 1000.0f);
    direction = direction * mainSpeed;
  }
  const engine::Vec3 before = transform().position();
  engine::Vec3 after = before + transform().rotation() * (direction * dt);
  // Space holds the height in any mode. With the default flags, flying up or down needs the right
  // button held and Space released.
  const bool keepHeight =
      held(platform::KeyCode::Space) || (movementStaysFlat && !(rotateOnlyIfMousedown && rightHeld));
  if (keepHeight) after.y = before.y;
  transform().SetPosition(after);
}

}  // namespace game
