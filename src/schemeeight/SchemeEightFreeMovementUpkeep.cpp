// The free-movement upkeep the frame and the actions call: the post-attack walk limit, the
// collider modes of the hero and the enemies, the camera turning by mouse and stick, the melee
// target freeze, the orientation by octant, the walk animation and the mouse look. Under every
// other scheme they do nothing.
#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "combat/LightningHandsAction.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "foundation/CustomUtils.h"
#include "platform/input/InputMapping.h"
#include "player/ControlSchemeInputResolver.h"
#include "player/Joystick.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTouches.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameManager.h"
#include "ui/frontend/CameraSensitivitySlider.h"
#include "world/AbstractInteractable.h"

namespace game {

namespace {

bool SchemeEight(const PlayerController& controller) {
  const PlayerControls* c = controller.controls.Get();
  return c && c->IsSchemeEight();
}

}  // namespace

// Both kinds of facing count only once a melee fallback has been captured. The basic melee facing
// also needs an attack still under way on the character, while the direct skill facing holds
// without one.
bool SchemeEightFreeMovement::IsSchemeEightMeleeTargetSelectionFrozen() const {
  const CustomCharacter* ch = hero_->character.Get();
  return SchemeEight(*hero_) && hero_->schemeEightMeleeFallbackCaptured &&
         ((hero_->schemeEightBasicMeleeFacing && ch && ch->attackStarted) || hero_->schemeEightDirectMeleeSkillFacing);
}

bool SchemeEightFreeMovement::IsDirectMeleeSkillRequested(const engine::Component* button, Skill skill, bool requested,
                                                          InputEntryType entry) const {
  // With no button the skill is never requested, even when the caller passes requested as true.
  // The same goes for every skill but the three below.
  if (!button) return false;
  if (skill != Skill::WARDEN__CRUSHING_BLOW && skill != Skill::WARDEN__SHIELD_BASH && skill != Skill::WARDEN__ASSAULT)
    return false;
  const PlayerControls* c = hero_->controls.Get();
  return requested || (c && c->IsAttackQueued(entry));
}

// Finds the end of a ranged attack by comparing this call's attack flag with the one kept from the
// previous call, so it has to run every frame. An attack seen to end at time 12.0 limits the hero
// to walking until 13.0.
void SchemeEightFreeMovement::UpdateSchemeEightPostAttackWalkLimit() {
  const CustomCharacter* ch = hero_->character.Get();
  const AbstractInteractable* blocking = hero_->schemeEightMovementBlockingInteraction.Get();
  if (SchemeEight(*hero_) && ch && ch->isAlive &&
      hero_->schemeEightInteractionStartFrame != engine::Time::frameCount() &&
      !(blocking && blocking->isActiveAndEnabled() && blocking->interactionInProgress)) {
    // A ranged attack just ended: walk, without running, for a second.
    if (!ch->rangedAttackStarted && hero_->schemeEightAttackWasActive)
      hero_->schemeEightPostAttackWalkUntil = engine::Time::time() + SchemeEightPostAttackWalkDuration;
    // Stored only after the comparison above; stored earlier, the change from attacking to not
    // attacking would never be seen.
    hero_->schemeEightAttackWasActive = ch->rangedAttackStarted;
    return;
  }
  // Death, another scheme, the frame an interaction starts or a blocking interaction in progress
  // drops both the limit and the remembered attack, so an attack that ends meanwhile starts no
  // walk limit afterwards.
  hero_->schemeEightAttackWasActive = false;
  hero_->schemeEightPostAttackWalkUntil = 0.0f;
}

void SchemeEightFreeMovement::UpdateSchemeEightCharacterColliderModes() {
  const PlayerCharacter* hero = hero_->player.Get();
  const CustomCharacter* ch = hero_->character.Get();
  if (!hero || !ch || !hero_->controls) return;
  SchemeEightState& s = hero_->schemeEightState();
  const bool on = SchemeEight(*hero_) && ch->isAlive;
  // The hero's own mode is set on every call, before the early return below can skip the enemies.
  bool failed = !hero_->TrySetSchemeEightCharacterColliderMode(on);
  if (CharacterManager::IsInstanceSet()) {
    // With the mode off and the last pass complete, the enemies are already restored and need no
    // further walk through the list.
    if (!on && !s.schemeEightCharacterColliderModeWasActive) return;
    for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
      EnemyCharacter* enemy = ref.Get();
      CustomController* ctl = enemy ? enemy->controller.Get() : nullptr;
      if (!ctl) continue;
      if (enemy->isAlive) {
        if (!ctl->TrySetSchemeEightCharacterColliderMode(on &&
                                                         PlayerController::ShouldUseSchemeEightEnemyCapsule(enemy)))
          failed = true;
      } else {
        ctl->DisableCharacterColliders();
      }
    }
  }
  // Stays true after switching off as long as some collider refused the change, so the next call
  // goes through the enemies again until a pass succeeds throughout.
  s.schemeEightCharacterColliderModeWasActive = failed || on;
}

void SchemeEightFreeMovement::UpdateSchemeEightCameraRotation() {
  PlayerCharacter* hero = hero_->player.Get();
  engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  PlayerControls* c = hero_->controls.Get();
  if (!SchemeEight(*hero_) || !rig || !c) return;
  auto turnRig = [&](float degrees) {
    hero_->CancelSchemeEightQuickTurn(true);
    // Multiplying from the left turns the rig about the world's vertical axis, so whatever tilt it
    // has is kept.
    rig->transform().SetRotation(engine::Quat::AngleAxis(degrees, engine::Vec3::up()) * rig->transform().rotation());
    if (!CustomConstants::SCHEME_EIGHT_ROTATION_SKIPS_TILE_REFRESH) hero->tileRefreshRequired = true;
  };
  // Mouse motion is already a distance covered in this frame, so unlike the stick's turn it is not
  // scaled by the frame time.
  if (const float degrees = GetSchemeEightMouseLookDegrees(); degrees != 0.0f) turnRig(degrees);
  float zone = 0.0f;
  if (const Joystick* turnZone = c->turnZoneJoystick.Get();
      turnZone && turnZone->isActiveAndEnabled() && !hero_->touches().HasPendingTurnZoneTap())
    zone = turnZone->Horizontal();
  float axis = c->GetAxis("Turn Horizontal");
  // A quick turn started by key keeps the stick from fighting it; the turn driver clears the
  // latch when it ends, until then it clears once the stick is back.
  SchemeEightState& s = hero_->schemeEightState();
  // Only the stick's axis is muted here; the turn zone still turns the camera while the latch is
  // set.
  if (s.schemeEightQuickTurnStickLatch) {
    if (std::fabs(axis) > 0.1f)
      axis = 0.0f;
    else
      s.schemeEightQuickTurnStickLatch = false;
  }
  // Zone and stick add up but never turn faster than one of them at full tilt: 0.8 and 0.5 give
  // 1.0, which at a sensitivity multiplier of 1 is 240 degrees per second, or 4.8 degrees in a
  // frame of 0.02 s.
  const float turn = std::clamp(zone + axis, -1.0f, 1.0f);
  if (std::fabs(turn) <= 0.1f) return;
  turnRig(turn * 240.0f * CameraSensitivitySlider::SensitivityMultiplier() * engine::Time::deltaTime());
}

// ---- Orientation, animation, mouse look ----

Orientation SchemeEightFreeMovement::GetClosestFreeMovementOrientation(float rotationDegrees) {
  // The remainder keeps the sign of its input, so negative yaws are lifted by a full turn: -90
  // becomes 270, which lands on index 6, north.
  float yaw = std::fmod(rotationDegrees, 360.0f);
  if (yaw < 0.0f) yaw += 360.0f;
  // Adding a half rounds to the nearest octant, with a tie such as 22.5 going to the higher one. A
  // yaw of 350 gives 8, which the modulo wraps back to 0, east.
  const int k = static_cast<int>(std::floor(std::min(yaw, 360.0f) / 45.0f + 0.5f)) % 8;
  static constexpr Orientation kByOctant[8] = {Orientation::EAST,      Orientation::SOUTHEAST, Orientation::SOUTH,
                                               Orientation::SOUTHWEST, Orientation::WEST,      Orientation::NORTHWEST,
                                               Orientation::NORTH,     Orientation::NORTHEAST};
  return kByOctant[k];
}

void SchemeEightFreeMovement::StartFreeMovementAnimation(float movementPercent) {
  PlayerCharacter* hero = hero_->player.Get();
  if (!hero_->freeMovementAnimationActive && hero)
    PlayerIdleDiagnosticHistory::Record(hero, "Free movement animation started");
  CustomCharacter* ch = hero_->character.Get();
  CharacterModel* model = ch ? ch->model.Get() : nullptr;
  if (model && hero) model->AnimationStart(CharacterModel::WALK_FORWARD_NAME, model->A__WALK_FORWARD);
  // Set even when there is no model, and it keeps the diagnostic record above to one entry per
  // start, although this may be called repeatedly to update the movement percentage.
  hero_->freeMovementAnimationActive = true;
  if (model && model->animator) model->animator->SetFloat("movementPercent", movementPercent);
}

float SchemeEightFreeMovement::GetSchemeEightMouseLookDegrees() {
  SchemeEightState& s = hero_->schemeEightState();
  const PlayerControls* c = hero_->controls.Get();
  const bool active = c && ControlSchemeInputResolver::IsSchemeEightMouseLookActive();
  const int frame = engine::Time::frameCount();
  // The first active frame, or one after a gap in the calls, yields no turn, so motion gathered
  // before mouse look began cannot jerk the camera. After a call in frame 100, frame 101 continues
  // and frame 103 starts afresh.
  const bool first = active && (!s.schemeEightMouseLookWasActive || frame - s.schemeEightMouseLookFrame > 1);
  // Both values are stored before any return, so inactive frames are remembered too and the next
  // activation counts as a first frame.
  s.schemeEightMouseLookWasActive = active;
  s.schemeEightMouseLookFrame = frame;
  if (first || !active || !hero_->input) return 0.0f;
  const auto& mouse = hero_->input->mouse();
  float value = mouse.GetAxisRaw(platform::kMouseAxisAcross);
  // Some pointers report no axis motion; their movement on the screen stands in.
  if (value == 0.0f) value = mouse.screenPositionDelta().x;
  // The dead zone drops small motion entirely but is not subtracted from larger motion. The limit
  // that follows applies to pixels, before sensitivity, so a higher sensitivity still raises the
  // largest turn possible in a frame.
  if (std::fabs(value) < CustomConstants::SCHEME_EIGHT_MOUSE_LOOK_DEADZONE_PIXELS) return 0.0f;
  value = std::clamp(value, -CustomConstants::SCHEME_EIGHT_MOUSE_LOOK_MAX_PIXELS_PER_FRAME,
                     CustomConstants::SCHEME_EIGHT_MOUSE_LOOK_MAX_PIXELS_PER_FRAME);
  // The camera sensitivity setting scales the mouse as it scales the drag and the stick.
  return value * CustomConstants::SCHEME_EIGHT_MOUSE_LOOK_DEGREES_PER_PIXEL * CameraSensitivitySlider::SensitivityMultiplier();
}

}  // namespace game
