// The start-level hints of the interface owner: pointers over the HUD control the player should
// use next (the movement control, the attack button at the tutorial web, the unlock button at a
// locked door, the open button at the sarcophagus) and the touch icons of the inventory and the
// heal button. Real time throughout: the hints run on while the game is paused.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/RectTransform.h"
#include "items/PlayerEquipment.h"
#include "player/ButtonController.h"
#include "player/Joystick.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/GameManager.h"
#include "session/ScreenFade.h"
#include "stats/CharacterStats.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/GuiTutorialHints.h"
#include "ui/screens/TutorialPointer.h"
#include "world/AbstractDestructable.h"
#include "world/AbstractInteractable.h"
#include "world/LevelInteractables.h"
#include "world/QuestAndTipTriggers.h"
#include "world/TipManager.h"

namespace game {

namespace {

// Spaces out the web, health, door and sarcophagus checks, so a change in the game shows up to a
// quarter of a second late.
constexpr float kHintCheckSeconds = 0.25f;
constexpr float kFadeClearSeconds = 1.0f;
// The movement pointer slides up for 1 s, rests, and starts again.
constexpr float kSlideCycleSeconds = 1.35f;
// The rest of the 1.35 s cycle, 0.35 s, is the pause at the top.
constexpr float kSlideSeconds = 1.0f;
constexpr float kSlideHeightShare = 0.2f;
// Caps half of the slide's path, so a tall control moves the pointer by 200 units of its own scale
// at most.
constexpr float kSlideMaxHalf = 100.0f;
// Health below 3/10 of the maximum is low.
constexpr std::int64_t kLowHealthTenths = 3;
// Kept squared to compare with SqrDistance without a root: 3 units away gives 9, within 12.25; 4
// units gives 16, outside.
constexpr float kWebNearSquared = 3.5f * 3.5f;

float Now() { return engine::Time::realtimeSinceStartup(); }

// Relies on the joystick schemes standing next to each other in the enum: a scheme inserted
// between these two counts as a joystick, one placed outside them does not.
bool IsJoystickScheme(ControlScheme scheme) {
  return scheme >= ControlScheme::JOYSTICK_STRAFING_LEFT && scheme <= ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
}

bool ActiveInHierarchy(const engine::SceneObject* object) { return object && object->activeInHierarchy(); }

// An empty slot or an already hidden pointer is left alone, so the update methods can call this on
// every pass.
void Hide(const engine::Ref<engine::SceneObject>& pointer) {
  if (engine::SceneObject* p = pointer.Get(); p && p->activeSelf()) p->SetActive(false);
}

// A tip the manager does not know counts as closed, so its hint stays off. Needs the TipManager
// instance, which UpdateTutorialHints checks first.
bool TipOpen(TipId id) {
  const TipManager::Tip* tip = TipManager::Instance().GetTip(id);
  return tip && !tip->completed;
}

// For the pointers that stand still: they are placed once, when newly shown, and then hang under
// the control as its child. The sliding movement pointer calls PlacePointerTipAt itself on each
// update.
void PlaceByPivot(engine::SceneObject& pointer, const engine::SceneObject& anchor) {
  if (auto* rect = pointer.GetComponent<engine::ui::RectTransform>()) rect->pivot = kPointerTip;
  PlacePointerTipAt(pointer, PointerCentreOf(anchor));
}

struct Attached {
  engine::SceneObject* pointer = nullptr;
  bool newlyShown = false;  // made now, hidden before or moved to another control
};

// Makes the pointer as a copy of the inventory touch icon under `anchor` on first need (hidden, so
// that it is placed when it shows), moves it under `anchor`, optionally to the last child place
// (drawn on top), and shows it.
Attached Attach(engine::Ref<engine::SceneObject>& slot, engine::SceneObject& anchor, const char* name,
                bool drawLast) {
  Attached a;
  // One copy per slot is made and then reused. Without the icon the result carries a null pointer,
  // which callers must test before placing it.
  if (!slot) {
    engine::SceneObject* copy = CopyTouchIconInventory(anchor.transform(), name);
    if (!copy) return a;
    slot = copy;
  }
  engine::SceneObject& pointer = *slot;
  engine::Transform& t = pointer.transform();
  // The control can change while the pointer shows, for example from the melee to the ranged
  // button. Reporting the move as newly shown makes the caller place the tip again.
  if (t.parent() != &anchor.transform()) {
    t.SetParent(&anchor.transform(), false);
    a.newlyShown = true;
  }
  // Counted after the move above, so the pointer itself is among the children: with 4 children the
  // last index is 3. Comparing first avoids reordering the siblings on each call.
  const int last = static_cast<int>(anchor.transform().children().size()) - 1;
  if (drawLast && t.GetSiblingIndex() != last) t.SetSiblingIndex(last);
  if (!pointer.activeSelf()) {
    pointer.SetActive(true);
    a.newlyShown = true;
  }
  a.pointer = &pointer;
  return a;
}

// The first live tutorial web decides: the hero is near when its collider's bounds are within
// 3.5 units of him.
bool NearTutorialWeb(const PlayerCharacter& player) {
  if (!TipOpen(TipId::TUTORIAL__DESTROY_WEB) || !player.isAlive) return false;
  for (AbstractDestructable* destructible : AbstractDestructable::LiveDestructables()) {
    const auto* web = dynamic_cast<const WebDestructable*>(destructible);
    // Webs that are inactive, cannot be destroyed or have no triggers are passed over before the
    // costlier search through the trigger list.
    if (!web || !web->sceneObject().activeInHierarchy() || !web->IsDestructable() || web->destroyedTriggers.empty())
      continue;
    const bool tutorialWeb = std::any_of(web->destroyedTriggers.begin(), web->destroyedTriggers.end(), [](const auto& t) {
      const auto* tip = dynamic_cast<const TipCompletedTrigger*>(t.Get());
      return tip && tip->tipId == TipId::TUTORIAL__DESTROY_WEB;
    });
    if (!tutorialWeb) continue;
    const auto* collider = web->GetComponent<engine::Collider>();
    // Ends the search even when the answer is no, so a second tutorial web further on is not
    // considered. A web without a collider is never near.
    return collider && collider->bounds().SqrDistance(player.transform().position()) <= kWebNearSquared;
  }
  return false;
}

}  // namespace

GuiManager::GuiManager() : tutorialHints_(std::make_unique<GuiTutorialHints>()) {}
// Defined here because destroying the unique_ptr needs the complete GuiTutorialHints type, which
// the header can then leave forward-declared.
GuiManager::~GuiManager() = default;

void GuiManager::Update() { UpdateTutorialHints(); }

bool GuiManager::TutorialOverlayShown() const {
  const UISwitchMenu* tabs = characterTabs.Get();
  return tabs && tabs->IsGuiOverlayShown();
}

void GuiManager::UpdateTutorialHints() {
  // These instances must exist before anything below runs: the level test, the hero lookup and
  // TipOpen all reach for them.
  if (onlyInfoPanel || !LevelManager::IsInstanceSet() || !CharacterManager::IsInstanceSet() ||
      !TipManager::IsInstanceSet())
    return;
  // The reset runs on each update outside the start level, so it has to stay cheap and repeatable;
  // a later visit to the start level begins with fresh hints.
  if (!LevelManager::IsStartLevel()) {
    ResetTutorialHints();
    return;
  }
  GuiTutorialHints& h = *tutorialHints_;
  const float now = Now();
  // Once the hero has moved only the slower hints are left.
  if (h.tutorialMovementDismissed && now < h.nextTutorialHintCheck) return;
  PlayerCharacter* player = CharacterManager::GetPlayerCharacter();
  // The health and web hints use the equipment without testing it again, so this check must stay
  // ahead of them.
  if (!player || !player->equipment || !player->Stats()) return;
  // Runs on each update until the hero has moved, because the pointer slides and the fade is timed
  // here. The other hints wait for the shared check time.
  UpdateTutorialMovementHint(*player);
  if (now < h.nextTutorialHintCheck) return;
  // With now at 10.0 the next pass comes at the first update from 10.25 on. Real time keeps this
  // going at a time scale of zero.
  h.nextTutorialHintCheck = now + kHintCheckSeconds;
  UpdateTutorialHealthHint(*player);
  UpdateTutorialWebHint(*player);
  UpdateTutorialDoorHint(*player);
  UpdateTutorialSarcophagusHint(*player);
}

// Pointers are hidden but kept for reuse, and the state returns to its starting values except for
// the next check time.
void GuiManager::ResetTutorialHints() {
  GuiTutorialHints& h = *tutorialHints_;
  for (const auto* pointer : {&h.tutorialMovementHint, &h.tutorialAttackHint, &h.tutorialDoorHint,
                              &h.tutorialSarcophagusHint})
    Hide(*pointer);
  // The touch icons are switched off only when a hint switched them on, so these flags must be
  // read before they are cleared below.
  if (h.tutorialWebInventoryHint) ChangeStateTouchIcon(TouchIconId::INVENTORY, false);
  if (h.tutorialLowHealthHint) ChangeStateTouchIcon(TouchIconId::HEAL, false);
  h.tutorialMovementFadeReady = false;
  h.tutorialMovementTransparentSince = -1.0f;
  h.tutorialWebInventoryHint = false;
  h.tutorialWebAttackDismissed = false;
  h.tutorialLowHealthHint = false;
  h.tutorialPotionUsedAtLowHealth = false;
  h.tutorialDoorHintDismissed = false;
  h.tutorialMovementDismissed = false;
}

// Says only that the movement has not been used since the last reset, not that the pointer is on
// screen.
bool GuiManager::TutorialMovementHintPending() const { return !tutorialHints_->tutorialMovementDismissed; }

// Hides the pointer at once instead of leaving it to the next update. The dismissal lasts until
// the reset.
void GuiManager::TutorialMovementUsed() {
  tutorialHints_->tutorialMovementDismissed = true;
  Hide(tutorialHints_->tutorialMovementHint);
}

// Only an attack made while the pointer shows counts as following the hint; earlier attacks must
// not use it up. UpdateTutorialWebHint lifts the dismissal once the hero is no longer near the
// web.
void GuiManager::TutorialAttackUsed() {
  GuiTutorialHints& h = *tutorialHints_;
  engine::SceneObject* pointer = h.tutorialAttackHint.Get();
  if (!pointer || !pointer->activeSelf()) return;
  h.tutorialWebAttackDismissed = true;
  pointer->SetActive(false);
}

// Keeps the heal icon from coming back while health is still low after the potion.
// UpdateTutorialHealthHint clears the mark once health is no longer low, so a later drop can raise
// the hint again.
void GuiManager::TutorialPotionUsed() {
  GuiTutorialHints& h = *tutorialHints_;
  h.tutorialLowHealthHint = false;
  h.tutorialPotionUsedAtLowHealth = true;
  ChangeStateTouchIcon(TouchIconId::HEAL, false);
}

// Unlike the attack hint, this dismissal holds for each further door until the reset.
void GuiManager::TutorialDoorUsed() {
  tutorialHints_->tutorialDoorHintDismissed = true;
  Hide(tutorialHints_->tutorialDoorHint);
}

void GuiManager::UpdateTutorialMovementHint(PlayerCharacter& player) {
  GuiTutorialHints& h = *tutorialHints_;
  const float now = Now();
  const GameManager* game = GameManager::InstanceIfSet();
  const bool loaded = game && game->levelLoaded;
  // The screen must stay clear for one unbroken second: clear at 12.0 means ready from 13.0, but a
  // fade seen at 12.5 starts the wait anew. Once set, readiness holds until the reset, so later
  // fades do not delay the hint.
  if (!h.tutorialMovementFadeReady && loaded) {
    if (ScreenFade::CurrentAlpha() > 0.0f) h.tutorialMovementTransparentSince = -1.0f;
    else if (h.tutorialMovementTransparentSince < 0.0f) h.tutorialMovementTransparentSince = now;
    else if (now - h.tutorialMovementTransparentSince >= kFadeClearSeconds) h.tutorialMovementFadeReady = true;
  }
  const PlayerController* controller = player.Controller();
  const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  const bool wanted = !h.tutorialMovementDismissed && TipOpen(TipId::TUTORIAL__OPEN_SARCOPHAGUS) && controls &&
                      loaded && !GameManager::IsGamePaused() && h.tutorialMovementFadeReady && player.isAlive &&
                      player.spawned && !TutorialOverlayShown();
  const bool joystickScheme = controls && IsJoystickScheme(controls->controlScheme);
  engine::SceneObject* anchor = nullptr;
  if (wanted) {
    // Without a joystick object, or under another scheme, the forward button takes the pointer.
    if (joystickScheme && controls->joystick) anchor = &controls->joystick->sceneObject();
    else if (const ButtonController* buttons = buttonController.Get()) anchor = buttons->forwardButton.Get();
  }
  // A null anchor also stands for a hint that is not wanted, so this one test covers both that and
  // a control hidden from the HUD.
  if (!ActiveInHierarchy(anchor)) {
    Hide(h.tutorialMovementHint);
    return;
  }
  engine::SceneObject* pointer = Attach(h.tutorialMovementHint, *anchor, "TutorialMovementHint", true).pointer;
  if (!pointer) return;
  engine::Vec2 target = PointerCentreOf(*anchor);
  if (joystickScheme) {
    const auto* rect = anchor->GetComponent<engine::ui::RectTransform>();
    const float height = rect ? rect->rectSize().y : 0.0f;
    const float t = std::fmod(now, kSlideCycleSeconds);
    // A joystick 300 high gives min(60, 100) = 60, so the tip climbs 120 units in the first
    // second; one 600 high is capped at 200. The scale turns these units into world space, where
    // the target lies.
    target.y += 2.0f * std::min(kSlideHeightShare * height, kSlideMaxHalf) * std::min(t, kSlideSeconds) *
                anchor->transform().lossyScale().y;
  }
  PlacePointerTipAt(*pointer, target);
}

void GuiManager::UpdateTutorialHealthHint(PlayerCharacter& player) {
  GuiTutorialHints& h = *tutorialHints_;
  CharacterStats* stats = player.Stats();
  const Health* health = stats ? stats->HealthStat() : nullptr;
  if (!health) return;
  const std::int64_t current = health->CurrentHealth(), maximum = health->MaxHealth();
  // Whole-number arithmetic avoids rounding: 29 of 100 gives 290 < 300 and is low, 30 of 100 gives
  // 300 and is not.
  const bool low = current * 10 < maximum * kLowHealthTenths;
  if (!low) h.tutorialPotionUsedAtLowHealth = false;
  const bool full = health->IsAtFullHealth();
  if (!full && player.isAlive && player.IsInCombat() && low && player.equipment->potion &&
      !h.tutorialPotionUsedAtLowHealth) {
    ChangeStateTouchIcon(TouchIconId::HEAL, true);
    // Records whether the icon really shows, as an inactive parent can keep it hidden after the
    // call.
    h.tutorialLowHealthHint = ActiveInHierarchy(touchIconHeal.Get());
    return;
  }
  // Between low and full health the icon is left alone unless this hint switched it on. At full
  // health it is switched off in either case.
  if (!full && !h.tutorialLowHealthHint) return;
  ChangeStateTouchIcon(TouchIconId::HEAL, false);
  h.tutorialLowHealthHint = false;
}

void GuiManager::UpdateTutorialWebHint(PlayerCharacter& player) {
  GuiTutorialHints& h = *tutorialHints_;
  const bool near = NearTutorialWeb(player);
  // Walking away from the web re-arms the attack hint for the next approach.
  if (!near) h.tutorialWebAttackDismissed = false;
  const bool overlay = TutorialOverlayShown();
  const bool noWeapon = player.equipment->HasNoWeapon();
  // The web hint has two stages: an unarmed hero is pointed to the inventory first, and the attack
  // pointer follows once he has a weapon.
  if (near && noWeapon && !overlay) {
    ChangeStateTouchIcon(TouchIconId::INVENTORY, true);
    h.tutorialWebInventoryHint = ActiveInHierarchy(touchIconInventory.Get());
  } else if (h.tutorialWebInventoryHint) {
    ChangeStateTouchIcon(TouchIconId::INVENTORY, false);
    h.tutorialWebInventoryHint = false;
  }
  const ButtonController* buttons = buttonController.Get();
  engine::SceneObject* anchor = nullptr;
  // The ranged button is only the fallback and may be hidden itself, which is why the anchor is
  // tested again below.
  if (buttons) anchor = ActiveInHierarchy(buttons->meleeButton.Get()) ? buttons->meleeButton.Get() : buttons->rangedButton.Get();
  if (!near || overlay || noWeapon || h.tutorialWebAttackDismissed || !ActiveInHierarchy(anchor)) {
    Hide(h.tutorialAttackHint);
    return;
  }
  const Attached a = Attach(h.tutorialAttackHint, *anchor, "TutorialAttackHint", true);
  if (a.pointer && a.newlyShown) PlaceByPivot(*a.pointer, *anchor);
}

void GuiManager::UpdateTutorialDoorHint(PlayerCharacter& player) {
  GuiTutorialHints& h = *tutorialHints_;
  PlayerController* controller = player.Controller();
  // A dynamic_cast of a null target gives null, so a non-null door also proves that the controller
  // exists for the call further down.
  auto* door = controller ? dynamic_cast<DoorInteractable*>(controller->GetInteractionTarget()) : nullptr;
  const ButtonController* buttons = buttonController.Get();
  engine::SceneObject* anchor = buttons ? buttons->unlockButton.Get() : nullptr;
  // The key is required, so the pointer never urges the player to unlock a door he cannot open
  // yet.
  const bool shown = !h.tutorialDoorHintDismissed && !TutorialOverlayShown() && door && !door->IsActivated() &&
                     door->locked && door->IsManualInteractionAllowed() && door->HasKey() &&
                     controller->CanOfferInteraction(door) && ActiveInHierarchy(anchor);
  if (!shown) {
    Hide(h.tutorialDoorHint);
    return;
  }
  // The only pointer that is not moved to the last child place; it keeps its drawing order under
  // the button.
  const Attached a = Attach(h.tutorialDoorHint, *anchor, "TutorialDoorHint", false);
  if (a.pointer && a.newlyShown) PlaceByPivot(*a.pointer, *anchor);
}

void GuiManager::UpdateTutorialSarcophagusHint(PlayerCharacter& player) {
  GuiTutorialHints& h = *tutorialHints_;
  PlayerController* controller = player.Controller();
  auto* chest = controller ? dynamic_cast<ChestInteractable*>(controller->GetInteractionTarget()) : nullptr;
  const ButtonController* buttons = buttonController.Get();
  engine::SceneObject* anchor = buttons ? buttons->openChestButton.Get() : nullptr;
  // No dismissal flag is needed here: completing the tip, activating the chest or dropping its
  // loot ends the hint. The loot type singles out the tutorial chest from others the hero may
  // target.
  const bool shown = TipOpen(TipId::TUTORIAL__OPEN_SARCOPHAGUS) && !TutorialOverlayShown() && chest &&
                     chest->lootType == CustomLootType::TUTORIAL_LOOT_01 && !chest->IsActivated() &&
                     !chest->lootDropped && !chest->interactionInProgress && chest->IsManualInteractionAllowed() &&
                     controller->CanOfferInteraction(chest) && ActiveInHierarchy(anchor);
  if (!shown) {
    Hide(h.tutorialSarcophagusHint);
    return;
  }
  const Attached a = Attach(h.tutorialSarcophagusHint, *anchor, "TutorialSarcophagusHint", true);
  if (a.pointer && a.newlyShown) PlaceByPivot(*a.pointer, *anchor);
}

}  // namespace game
