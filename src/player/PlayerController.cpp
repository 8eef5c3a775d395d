/*
 * Clears the hero's held input and scheme-eight state when the component is disabled or the
 * application loses focus or pauses, and passes on-screen button presses to the input wrapper.
 * Both paths work on the shared PlayerControls reference and do nothing to it while it is missing.
 * The rest answers questions about block timing, melee reach and mouse bindings, and announces a
 * finished teleport or a tutorial tip.
 */
#include "player/PlayerController.h"

#include <unordered_map>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "engine/core/Time.h"
#include "foundation/CollisionMemoryScript.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "platform/input/InputMapping.h"
#include "player/Joystick.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightFacing.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "session/GameData.h"
#include "ui/screens/GuiManager.h"
#include "world/AbstractInteractable.h"
#include "world/TipManager.h"

namespace game {

// The window is open at both ends. A block started at 10.0 counts at 10.2, but not at 10.0 itself
// or at 10.4. The default start of 9999 gives a negative age at game time 10, so it fails the
// first test.
bool PlayerController::IsInPerfectBlockTimeFrame() const {
  if (!perfectBlockManualTouch) return false;
  const float since = engine::Time::time() - perfectBlockTime;
  return since > 0.0f && since < 0.3f;
}

bool PlayerController::EnemyCharacterInMeleeRange() const {
  const PlayerControls* c = controls.Get();
  // The free-movement scheme never consults the trigger collider. Missing controls fall through to
  // the trigger test, where a missing collider or collision memory means no enemy.
  if (c && c->controlScheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE)
    return CustomUtils::HasSchemeEightMeleeEnemyInRange(GetComponent<PlayerCharacter>());
  engine::Collider* range = meleeButtonRangeCollider.Get();
  if (!range) return false;
  CollisionMemoryScript* memory = CustomUtils::CollisionScript(range);
  return memory && memory->HasCollisionWithEnemyCharactersOnly();
}


// ---- Input forwarding, events, focus and pause ----

namespace {

// Action ids of the mouse-binding test, per runtime (the ids belong to its maps).
struct MouseBindingIds {
  // Room for 32 names up front keeps the map from rehashing while it fills to that size.
  explicit MouseBindingIds(engine::Runtime&) { ids.reserve(32); }
  std::unordered_map<std::string, int> ids;
};

// An empty reference is skipped, so ResetJoysticks can pass each joystick without a check of its
// own.
void Release(const engine::Ref<Joystick>& joystick) {
  if (Joystick* j = joystick.Get()) j->ReleaseJoystick();
}

}  // namespace

void PlayerController::ResetJoysticks() {
  PlayerControls* c = controls.Get();
  if (!c) return;
  Release(c->joystick);
  Release(c->turnZoneJoystick);
  Release(c->strafeZoneJoystick);
  // The gamepad sticks are left as they are when another kind of controller was used last; the
  // on-screen ones above are released either way.
  if (GameData::State().lastActiveControllerType == platform::ControllerType::Joystick) {
    Release(c->turnRealJoystick);
    Release(c->moveRealJoystick);
  }
}

bool PlayerController::IsActionBoundToMouseButton(const platform::InputPlayer* player, const std::string& actionName,
                                                  int mouseButtonIndex) {
  if (!player || !CustomPlatformUtils::IsPCVersion() || actionName.empty()) return false;
  platform::InputSystem* system = platform::InputSystem::Find();
  if (!system || !system->isReady()) return false;
  auto& ids = engine::Runtime::Current().Service<MouseBindingIds>().ids;
  auto it = ids.find(actionName);
  // Each name is looked up once per runtime. A negative id is stored as well, so an unknown action
  // costs only a map search on later calls.
  if (it == ids.end()) it = ids.emplace(actionName, system->GetActionId(actionName)).first;
  if (it->second < 0) return false;
  // All three tests must hold. Without the element type test, an axis entry with index 0 could
  // pass for mouse button 0.
  for (const platform::ActionElementMap* map : player->MapsForAction(platform::ControllerType::Mouse, it->second))
    if (map->enabled && map->elementType == platform::ControllerElementType::Button &&
        map->elementIndex() == mouseButtonIndex)
      return true;
  return false;
}

void PlayerController::TriggerMinimapRefresh() {
  // The tile is set before the event goes out, so subscribers that read currentTile see the
  // destination. It comes from this controller's position, and the event is raised even when there
  // is no hero.
  if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter())
    hero->currentTile = LevelManager::GetTileByPos(transform().position());
  if (!OnTeleportDone.Empty()) OnTeleportDone.Raise(this);
}

void PlayerController::ShowTutorialSarcophagusTip() {
  TipManager::Tip* tip =
      TipManager::IsInstanceSet() ? TipManager::Instance().GetTip(TipId::TUTORIAL__OPEN_SARCOPHAGUS) : nullptr;
  if (!tip) return;
  // A completed tip is not shown again; the inventory touch icon is switched on instead, provided
  // the GuiManager exists.
  if (tip->completed) {
    if (GuiManager::IsInstanceSet()) GuiManager::Instance().ChangeStateTouchIcon(TouchIconId::INVENTORY, true);
  } else {
    tip->ShowTip();
  }
}

void PlayerController::OnDisable() {
  // A disabled hero keeps no scheme-eight facing, steering or interaction for its next enable.
  EndSchemeEightLightningArrowBurst(schemeEightLightningArrowOwner.Get());
  schemeEightMotion = {};
  whirlwindInteractionQueued = false;
  // Left set, this would keep IsPlayerTeleportTransitionLocked true after the next enable, with no
  // transition running to end it.
  ladderTeleportTransitionActive = false;
  quickTurn().Reset();
  cameraTurns().ResetSchemeEightStopTracking();
  EndSchemeEightActionFacing();
  EndSchemeEightDirectMeleeSkillFacing();
  facing().ClearSchemeEightMeleeFacing();
  facing().EndSchemeEightShockwaveFacing();
  facing().ClearSchemeEightSteering();
  facing().ClearSchemeEightLightningHandsFacing();
  schemeEightAttackWasActive = false;
  schemeEightPostAttackWalkUntil = 0.0f;
  // This reference and the ladder visit below are dropped so that the next enable does not start
  // from an interactable remembered earlier.
  schemeEightMovementBlockingInteraction = nullptr;
  schemeEightCombatLadderSpent = false;
  schemeEightCombatLadderVisit = nullptr;
  schemeEightCombatLadderAllowed = false;
  schemeEightInteractionStartFrame = -1;
  SetSchemeEightInteractionHighlightTarget(nullptr);
  CustomUtils::RefreshSchemeEightDestructibleTargetHighlight(player.Get());
  // The other resets run without controls as well; only the touches need them, as in DropTouches.
  if (controls) CancelAllTargetTouches();
}

// Touches are cancelled under every scheme, but the interact request is dropped only under scheme
// eight. Both its queued press and its held button flag are cleared, so neither is still set when
// the application returns.
void PlayerController::DropTouches() {
  PlayerControls* c = controls.Get();
  if (!c) return;
  CancelAllTargetTouches();
  if (!c->IsSchemeEight()) return;
  c->interactQueued = false;
  c->SetInteractUIButtonPressed(false);
}

// Only losing focus matters here; regaining it restores nothing, so the player has to press again.
void PlayerController::OnApplicationFocus(bool focused) {
  if (!focused) DropTouches();
}

void PlayerController::OnApplicationPause(bool paused) {
  if (paused) DropTouches();
}

// ---- On-screen buttons forwarded to the input wrapper ----

void PlayerController::SetMoveForwardUIButtonDown() { Forward(&PlayerControls::SetMoveForwardUIButtonPressed, true); }
// Forward calls the given setter with the pressed state and drops the call while controls are
// missing. The six direction releases use the same setters as MovementButton::ButtonPressedUp, so
// one lifted finger may clear a flag twice.
void PlayerController::SetMoveForwardUIButtonUp() { Forward(&PlayerControls::SetMoveForwardUIButtonPressed, false); }
void PlayerController::SetMoveBackwardUIButtonDown() { Forward(&PlayerControls::SetMoveBackwardUIButtonPressed, true); }
void PlayerController::SetMoveBackwardUIButtonUp() { Forward(&PlayerControls::SetMoveBackwardUIButtonPressed, false); }
void PlayerController::SetStrafeLeftUIButtonDown() { Forward(&PlayerControls::SetStrafeLeftUIButtonPressed, true); }
void PlayerController::SetStrafeLeftUIButtonUp() { Forward(&PlayerControls::SetStrafeLeftUIButtonPressed, false); }
void PlayerController::SetStrafeRightUIButtonDown() { Forward(&PlayerControls::SetStrafeRightUIButtonPressed, true); }
void PlayerController::SetStrafeRightUIButtonUp() { Forward(&PlayerControls::SetStrafeRightUIButtonPressed, false); }
void PlayerController::SetTurnLeftUIButtonDown() { Forward(&PlayerControls::SetTurnLeftUIButtonPressed, true); }
void PlayerController::SetTurnLeftUIButtonUp() { Forward(&PlayerControls::SetTurnLeftUIButtonPressed, false); }
void PlayerController::SetTurnRightUIButtonDown() { Forward(&PlayerControls::SetTurnRightUIButtonPressed, true); }
void PlayerController::SetTurnRightUIButtonUp() { Forward(&PlayerControls::SetTurnRightUIButtonPressed, false); }
// MovementButton has no case for the slot and healing flags, so their release depends on the
// matching Up method here.
void PlayerController::Slot1SkillAttackUIButtonDown() { Forward(&PlayerControls::SetSlot1SkillUIButtonPressed, true); }
void PlayerController::Slot1SkillAttackUIButtonUp() { Forward(&PlayerControls::SetSlot1SkillUIButtonPressed, false); }
void PlayerController::Slot2SkillAttackUIButtonDown() { Forward(&PlayerControls::SetSlot2SkillUIButtonPressed, true); }
void PlayerController::Slot2SkillUIButtonUp() { Forward(&PlayerControls::SetSlot2SkillUIButtonPressed, false); }
void PlayerController::Slot3SkillAttackUIButtonDown() { Forward(&PlayerControls::SetSlot3SkillUIButtonPressed, true); }
void PlayerController::Slot3SkillAttackUIButtonUp() { Forward(&PlayerControls::SetSlot3SkillUIButtonPressed, false); }
void PlayerController::Slot4SkillAttackUIButtonDown() { Forward(&PlayerControls::SetSlot4SkillUIButtonPressed, true); }
void PlayerController::Slot4SkillAttackUIButtonUp() { Forward(&PlayerControls::SetSlot4SkillUIButtonPressed, false); }
void PlayerController::Slot5SkillAttackUIButtonDown() { Forward(&PlayerControls::SetSlot5SkillUIButtonPressed, true); }
void PlayerController::Slot5SkillAttackUIButtonUp() { Forward(&PlayerControls::SetSlot5SkillUIButtonPressed, false); }
void PlayerController::HealingUIButtonDown() { Forward(&PlayerControls::SetHealingUIButtonPressed, true); }
void PlayerController::HealingUIButtonUp() { Forward(&PlayerControls::SetHealingUIButtonPressed, false); }

}  // namespace game
