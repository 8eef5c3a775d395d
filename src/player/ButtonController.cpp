/*
 * Turns presses on the on-screen buttons into press flags and calls on the hero's controls, and
 * decides on each Update which buttons are visible. Update first resolves the hero and its
 * controller, then settles the defence, healing and attack buttons, then the icons, and last the
 * interaction buttons, which may hide the attack buttons again, so the order of these passes
 * matters. The press handlers and the visibility rules ask the same target query, so a press acts
 * on the object whose button is on display. Developer builds add cheat buttons that change the
 * hero, the quests and the place to load next.
 */
#include "player/ButtonController.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/ClassControllers.h"
#include "dungeon/LevelManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "types/Difficulty.h"
#include "world/CustomDestructable.h"
#include "items/CustomItemGenerator.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/GameData.h"
#include "ui/screens/hud/UIButtonAction.h"
#include "world/AbstractInteractable.h"
#include "world/LevelInteractables.h"
#include "world/NpcAndShrineInteractables.h"
#include "world/QuestManager.h"
#ifdef DUNGEON_DEVELOPER_BUILD
#include <algorithm>
#include <limits>

#include "combat/PlayerSkills.h"
#include "foundation/EnumUtils.h"
#include "items/CustomItem.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomLootTypeGenerator.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "records/IPlayerData.h"
#include "session/GameManager.h"
#include "session/SaveIoWorker.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "ui/screens/GuiManager.h"
#endif

namespace game {

namespace {

// Shows or hides only when the state differs.
bool SetShown(const engine::Ref<engine::SceneObject>& button, bool shown) {
  if (engine::SceneObject* o = button.Get())
    if (o->activeSelf() != shown) o->SetActive(shown);
  // The result is the rule's answer, not the state of the object: when no button object is
  // assigned, a rule that holds still returns true and still blocks the rules after it.
  return shown;
}

// An unassigned button counts as hidden.
bool Shown(const engine::Ref<engine::SceneObject>& button) { return button && button->activeSelf(); }

// Works through the button's canvas group. A button that is absent or has no such group is left as
// it is, and visibility is not touched.
void SetInteractable(const engine::Ref<engine::SceneObject>& button, bool interactable) {
  if (engine::SceneObject* o = button.Get())
    if (auto* group = o->GetComponent<engine::ui::CanvasGroup>()) group->interactable = interactable;
}

// A mouse press counts only with the left button; touches always do.
bool LeftOrTouch(const engine::ui::PointerEventData* e) {
  // A pointerId of zero or more is taken as a touch, and its button field is not looked at. A
  // negative id passes only with the left button, and a null event is refused.
  return e && (e->pointerId >= 0 || e->button == engine::ui::PointerButton::Left);
}

// The controls are looked up through the controller at each use, so callers need only one null
// check that covers both a missing controller and missing controls.
PlayerControls* ControlsOf(const engine::Ref<PlayerController>& controller) {
  return controller ? controller->controls.Get() : nullptr;
}

const PlayerEquipment* EquipmentOf(const PlayerCharacter* hero) { return hero ? hero->equipment.Get() : nullptr; }

}  // namespace

void ButtonController::Start() {
  // A hero assigned beforehand is kept; otherwise the current one is taken. If there is none yet,
  // Update goes on looking.
  if (!player) player = CharacterManager::GetPlayerCharacter();
  if (PlayerCharacter* hero = player.Get()) controller = hero->Controller();
  // The city allows no fighting, so the combat buttons stop reacting. Clearing locationEnabled
  // also makes the attack handlers below send interaction presses, and makes the defence handlers
  // do nothing.
  if (LevelManager::InCity()) {
    for (const auto* button : {&meleeButton, &rangedButton, &defenseButton, &healingButton})
      SetInteractable(*button, false);
    locationEnabled = false;
  }
#ifdef DUNGEON_DEVELOPER_BUILD
  // The cheat selection starts at the place that was loaded, so the first step moves on from
  // there.
  if (GameData::IsInstanceSet()) {
    const GameData& data = GameData::Instance();
    cheatLocation = data.loadLocation;
    cheatFloorNumber = data.loadFloorNumber;
    cheatDifficulty = data.loadDifficulty;
    ShowCheatLabels();
  }
#endif
}

// ---- Handlers ----

void ButtonController::AttackUIButtonDown() {
  // With locationEnabled set the press is an attack, otherwise it asks for an interaction. The Up
  // handler chooses by the same flag, so it releases the press that Down set; changing
  // locationEnabled between the two would leave the other flag held.
  if (PlayerControls* c = ControlsOf(controller))
    locationEnabled ? c->SetAttackUIButtonPressed(true) : c->SetInteractUIButtonPressed(true);
}
void ButtonController::AttackUIButtonUp() {
  if (PlayerControls* c = ControlsOf(controller))
    locationEnabled ? c->SetAttackUIButtonPressed(false) : c->SetInteractUIButtonPressed(false);
}
void ButtonController::RangedAttackUIButtonDown() {
  if (PlayerControls* c = ControlsOf(controller))
    locationEnabled ? c->SetRangedAttackUIButtonPressed(true) : c->SetInteractUIButtonPressed(true);
}
void ButtonController::RangedAttackUIButtonUp() {
  if (PlayerControls* c = ControlsOf(controller))
    locationEnabled ? c->SetRangedAttackUIButtonPressed(false) : c->SetInteractUIButtonPressed(false);
}
void ButtonController::DefenseUIButtonDown() {
  // Unlike the attack buttons, defence has no second meaning in the city, so there the press is
  // simply ignored.
  if (PlayerControls* c = ControlsOf(controller); c && locationEnabled) c->SetDefenseUIButtonPressed(true);
}
void ButtonController::DefenseUIButtonUp() {
  if (PlayerControls* c = ControlsOf(controller); c && locationEnabled) c->SetDefenseUIButtonPressed(false);
}
// Uses the object in front of the hero. A null expectedTarget accepts whatever the target query
// returns; otherwise only that very object is used. The result is true when the object was used,
// and on a refusal it is whatever RefuseInteraction reports, which may be the outcome of a melee
// attempt.
bool ButtonController::InteractInternal(CustomInteractable* expectedTarget) {
  PlayerController* c = controller.Get();
  PlayerControls* controls = ControlsOf(controller);
  // These exits come before any press flag is touched, so the press is neither spent nor dropped
  // here, unlike a refusal further down.
  if (c && (c->ladderTeleportTransitionActive || c->DeferWhirlwindInteractionIfNeeded())) return false;
  // The target is refreshed before it is read, because the one found by the last Update may be out
  // of date by the time of the press.
  if (c) c->RefreshSchemeEightCameraFacingInteractable(true);
  CustomInteractable* target = GetInteractionTargetForButtons();
  // The order matters: PrepareSchemeEightInteraction is reached only for a target that exists and
  // is the expected one, so no other object gets prepared.
  const bool usable = target && (!expectedTarget || target == expectedTarget) &&
                      (!c || c->PrepareSchemeEightInteraction(target)) && target->IsInteractable();
  if (!usable) return RefuseInteraction(target);

  // A quest giver's dialog opens now; its button would otherwise stay for a frame.
  if (dynamic_cast<QuestNPCInteractable*>(target)) SetShown(talkButton, false);
  // The hero turns before the object reacts.
  if (c) c->FaceCharacterTowardsInteractable(target);
  target->Interact();
  if (controls) {
    // The press was spent on the object: nothing of it may attack or use the object again.
    controls->attackPressDisableUntilNoAttack = true;
    controls->interactQueued = false;
    controls->ClearAttackQueued();
    controls->SetAttackUIButtonPressed(false);
    controls->SetRangedAttackUIButtonPressed(false);
    controls->ClearAttackButtonDownPerformed(true);
    controls->ClearRangedAttackUIButtonDownPerformed(true);
    controls->SetInteractUIButtonPressed(false);
  }
  return true;
}

// Settles a press that found nothing to use. It is dropped without effect in scheme eight or when
// it is still the press that used the last object, kept queued when the hero is turning to an
// object that takes it, and otherwise dropped and tried as a melee attack.
bool ButtonController::RefuseInteraction(const CustomInteractable* target) {
  PlayerController* c = controller.Get();
  PlayerControls* controls = ControlsOf(controller);
  // Clears both the queued and the held form of the press; leaving either one set would let the
  // same press ask for an interaction again.
  auto dropPress = [controls] {
    if (!controls) return;
    controls->interactQueued = false;
    controls->SetInteractUIButtonPressed(false);
  };
  // A successful InteractInternal sets attackPressDisableUntilNoAttack. While that is set and the
  // key is still down, this is the same press, and it must not turn into an attack on whatever
  // stands behind the used object.
  const bool heldSinceLastUse = controls && controls->attackPressDisableUntilNoAttack &&
                                controls->GetKey(PlayerControls::ACTION_ATTACK_INTERACT);
  if ((controls && controls->IsSchemeEight()) || heldSinceLastUse) {
    dropPress();
    return false;
  }
  // The hero is turning to an object that takes the press: it waits for that object.
  PlayerCharacter* hero = player.Get();
  CustomInteractable* next = hero ? hero->nextFacingInteractable.Get() : nullptr;
  // The object being turned to must differ from the one just refused, otherwise the press would
  // wait for something that has already turned it down.
  if (next && next != target && next->ShouldPreventAttack()) {
    if (controls) controls->interactQueued = true;
    return false;
  }
  // The press is cleared before the attack is tried, so that one press cannot both strike and
  // later use an object.
  dropPress();
  return c && c->AttackOnMeleeIfEnemyOrDestructible();
}

// Scheme eight uses only the highlighted object. It is passed on as the expected target, so if the
// refresh inside InteractInternal settles on another object, the press is refused instead of using
// something the player did not see highlighted. With no highlight, nothing happens. The other
// schemes take whatever the hero faces.
void ButtonController::Interact() {
  PlayerController* c = controller.Get();
  PlayerControls* controls = ControlsOf(controller);
  if (!controls || !controls->IsSchemeEight()) {
    InteractInternal(nullptr);
    return;
  }
  if (auto* target = c ? dynamic_cast<CustomInteractable*>(c->schemeEightInteractionHighlightTarget.Get()) : nullptr)
    InteractInternal(target);
}

// Not a pure query: when a usable target is found, the hero is also turned towards it. It shares
// the target tests of InteractInternal, but a failure just gives null, with no queued press and no
// melee attempt.
CustomInteractable* ButtonController::ActivationTarget() {
  PlayerController* c = controller.Get();
  CustomInteractable* target = GetInteractionTargetForButtons();
  if (!target || (c && !c->PrepareSchemeEightInteraction(target)) || !target->IsInteractable()) return nullptr;
  if (c) c->FaceCharacterTowardsInteractable(target);
  return target;
}

void ButtonController::InteractActivate() {
  engine::Log::Info("InteractActivate");
  if (const PlayerController* c = controller.Get(); c && c->ladderTeleportTransitionActive) return;
  if (CustomInteractable* target = ActivationTarget()) target->Activate();
}

void ButtonController::InteractDeactivate() {
  engine::Log::Info("InteractDeactivate");
  if (CustomInteractable* target = ActivationTarget()) target->Deactivate();
}

// Press and release apply the same pointer filter, so a right click can neither start an
// interaction press nor end one begun by touch or the left button.
void ButtonController::InteractUIButtonDown(engine::ui::PointerEventData* event) {
  if (PlayerControls* c = ControlsOf(controller); c && LeftOrTouch(event)) c->SetInteractUIButtonPressed(true);
}
void ButtonController::InteractUIButtonUp(engine::ui::PointerEventData* event) {
  if (PlayerControls* c = ControlsOf(controller); c && LeftOrTouch(event)) c->SetInteractUIButtonPressed(false);
}
void ButtonController::EmptyHandAttackUIButtonDown(engine::ui::PointerEventData* event) {
  PlayerControls* c = ControlsOf(controller);
  const PlayerCharacter* hero = player.Get();
  const PlayerEquipment* equipment = EquipmentOf(hero);
  // The same conditions under which ShowEmptyHandIcon offers the button, checked again at the
  // press. A hero with no equipment component counts as empty-handed.
  if (!c || !LeftOrTouch(event) || !hero || (equipment && !equipment->HasNoWeapon()) || hero->transformed ||
      LevelManager::InCity())
    return;
  c->SetAttackUIButtonPressed(true);
}
void ButtonController::EmptyHandAttackUIButtonUp(engine::ui::PointerEventData* event) {
  // The release checks none of the hero's conditions. A hero who picked up a weapon or transformed
  // between press and release would otherwise keep the attack flag set.
  if (PlayerControls* c = ControlsOf(controller); c && LeftOrTouch(event)) c->SetAttackUIButtonPressed(false);
}

// Defines the Start and End handlers of one arrow button, both doing nothing without a controller.
// For example, GAME_ARROW(ArrowUp, ...) gives ArrowUpStart, which calls
// SetMoveForwardUIButtonDown, and ArrowUpEnd, which calls SetMoveForwardUIButtonUp. An arrow whose
// End never runs stays pressed as far as this class is concerned.
#define GAME_ARROW(name, down, up)                                      \
  void ButtonController::name##Start() {                                \
    if (PlayerController* p = controller.Get()) p->down();              \
  }                                                                     \
  void ButtonController::name##End() {                                  \
    if (PlayerController* p = controller.Get()) p->up();                \
  }
GAME_ARROW(ArrowUp, SetMoveForwardUIButtonDown, SetMoveForwardUIButtonUp)
GAME_ARROW(ArrowDown, SetMoveBackwardUIButtonDown, SetMoveBackwardUIButtonUp)
GAME_ARROW(ArrowLeft, SetTurnLeftUIButtonDown, SetTurnLeftUIButtonUp)
GAME_ARROW(ArrowRight, SetTurnRightUIButtonDown, SetTurnRightUIButtonUp)
GAME_ARROW(ArrowStrafeLeft, SetStrafeLeftUIButtonDown, SetStrafeLeftUIButtonUp)
GAME_ARROW(ArrowStrafeRight, SetStrafeRightUIButtonDown, SetStrafeRightUIButtonUp)
#undef GAME_ARROW

// ---- Queries ----

CustomInteractable* ButtonController::GetInteractionTargetForButtons() const {
  // The single source of the target for handlers, rules and highlight. In scheme eight the
  // controller picks it, in the other schemes it is the object the hero faces. Null means there is
  // nothing to interact with.
  const PlayerController* c = controller.Get();
  if (const PlayerControls* controls = ControlsOf(controller); c && controls && controls->IsSchemeEight())
    return c->GetInteractionTarget();
  const PlayerCharacter* hero = player.Get();
  return hero ? hero->facingInteractable.Get() : nullptr;
}

// With a controller, the cell type is worked out from the same target the buttons use, so type and
// object agree. Without one it is the cell the hero faces, and without a hero it is NORMAL, which
// none of the button rules accepts.
CellType ButtonController::GetInteractionCellTypeForButtons() const {
  if (const PlayerController* c = controller.Get())
    return c->GetInteractionCellType(dynamic_cast<const AbstractInteractable*>(GetInteractionTargetForButtons()));
  const PlayerCharacter* hero = player.Get();
  return hero ? hero->GetFacingCellType() : CellType::NORMAL;
}

// Scheme eight leaves the decision to the controller. In the other schemes the buttons vanish as
// soon as the hero starts to move, since the faced object may change with the step.
bool ButtonController::CanShowInteractionButtons() const {
  const PlayerController* c = controller.Get();
  if (const PlayerControls* controls = ControlsOf(controller); c && controls && controls->IsSchemeEight())
    return c->CanShowSchemeEightInteractionPrompt();
  const PlayerCharacter* hero = player.Get();
  return hero && !hero->movementStarted;
}

// With a controller its answer is final, even for a null target; the plain IsInteractable test is
// only the fallback.
bool ButtonController::IsInteractionAvailableForButtons(AbstractInteractable* target) const {
  const PlayerController* c = controller.Get();
  if (c) return c->CanOfferInteraction(target);
  return target && target->IsInteractable();
}

// Keeps the highlight in step with the prompt: passing false clears it. Interact reads this
// highlight in scheme eight, so clearing it also disables the interaction press. The cast goes
// from the interactable to the component it belongs to, and a null target stays null.
void ButtonController::SetSchemeEightInteractionHighlight(bool promptShown) {
  PlayerController* c = controller.Get();
  if (!c) return;
  CustomInteractable* target = promptShown ? GetInteractionTargetForButtons() : nullptr;
  c->SetSchemeEightInteractionHighlightTarget(dynamic_cast<engine::Component*>(target));
}

// ---- Attack area ----

void ButtonController::ShowRangedIcon(bool show) {
  SetShown(rangedButton, show);
  if (show) {
    SetShown(emptyHandButton, false);
  } else if (PlayerControls* c = ControlsOf(controller)) {
    // Hiding the button also releases its press, or the hero could go on shooting with no button
    // left to let go of.
    c->SetRangedAttackUIButtonPressed(false);
  }
}

void ButtonController::ShowMeleeIcon(bool show) {
  SetShown(meleeButton, show);
  if (show) {
    SetShown(emptyHandButton, false);
    return;
  }
  // The press is released only when a main weapon is equipped. The empty-hand button sets the same
  // attack flag, and for an unarmed hero this method runs with false on ordinary Updates, so
  // releasing it regardless would cancel each bare-handed attack.
  const PlayerEquipment* equipment = EquipmentOf(player.Get());
  if (PlayerControls* c = ControlsOf(controller); c && equipment && equipment->mainWeapon)
    c->SetAttackUIButtonPressed(false);
}

void ButtonController::CheckDefenseButton() {
  const PlayerCharacter* hero = player.Get();
  const PlayerEquipment* equipment = EquipmentOf(hero);
  // A two-handed weapon earns the defence button on its own. For example, a two-handed sword with
  // no off-hand item shows the button with the parry background, a shield with a one-handed sword
  // shows it without, and a one-handed sword alone shows neither.
  const bool twoHanded = equipment && equipment->mainWeapon && equipment->IsMainWeaponTwoHanded();
  SetShown(defenseButton, hero && hero->isAlive && !hero->transformed && equipment && (equipment->offHand || twoHanded));
  SetShown(parryBackground, twoHanded);
}

void ButtonController::CheckHealingButton() {
  const PlayerCharacter* hero = player.Get();
  const PlayerEquipment* equipment = EquipmentOf(hero);
  SetShown(healingButton, hero && hero->isAlive && !hero->transformed && equipment && equipment->potion);
}

// Must run after the melee and ranged buttons have been settled, because it reads their
// visibility: the bare hand is offered only when neither of them is. A possible kick shows the
// melee button and so rules it out.
bool ButtonController::ShowEmptyHandIcon() {
  const PlayerCharacter* hero = player.Get();
  const PlayerEquipment* equipment = EquipmentOf(hero);
  const bool show = !Shown(meleeButton) && !Shown(rangedButton) && hero && (!equipment || equipment->HasNoWeapon()) &&
                    !LevelManager::InCity() && !hero->transformed;
  SetShown(emptyHandButton, show);
  SetInteractable(emptyHandButton, show);
  return show;
}

void ButtonController::Update() {
  // A hero that appears after Start is picked up here and remembered.
  PlayerCharacter* hero = player ? player.Get() : CharacterManager::GetPlayerCharacter();
  if (hero && !player) player = hero;
  // Taken from the hero anew each time, so the handlers do not act on a former controller. With no
  // hero it becomes null and they do nothing.
  controller = hero ? hero->Controller() : nullptr;
  if (PlayerController* c = controller.Get()) c->RefreshSchemeEightCameraFacingInteractable(false);
  // These two depend only on the hero and the equipment, and run before the early return below, so
  // they stay current even while an attack is pending.
  CheckDefenseButton();
  CheckHealingButton();

  PlayerController* c = controller.Get();
  PlayerControls* controls = ControlsOf(controller);
  const bool s8 = controls && controls->IsSchemeEight();
  // The button set never changes under a pending or held attack.
  if (!c || !controls || controls->AnyAttackSkillQueued() ||
      (s8 && (controls->attackUIButtonPressed || controls->rangedAttackUIButtonPressed))) {
    // The other buttons keep the state of the previous Update, but the highlight goes, so in
    // scheme eight Interact finds no target until the attack is over.
    SetSchemeEightInteractionHighlight(false);
    return;
  }

  const PlayerEquipment* equipment = EquipmentOf(hero);
  const bool meleeRange = c->EnemyCharacterInMeleeRange();
  const bool facingDestructible = static_cast<bool>(c->facingDestructible);
  const bool main = equipment && equipment->mainWeapon;
  const bool ranged = equipment && equipment->rangedWeapon;
  // Looked up only in scheme eight, where the hero moves freely; null in the other schemes. It
  // feeds the kick test and both destructible tests below.
  CustomDestructable* s8Destructible = s8 ? CustomUtils::GetSchemeEightMeleeDestructibleTarget(hero) : nullptr;
  // The free-moving hero never kicks with an enemy in melee reach: the kick's own look would ask
  // that reach again, with nothing moved since.
  kickAvailable = !(s8 && meleeRange) && CustomUtils::GetKickableDestructible(hero, s8Destructible, s8) != nullptr;
  // The result also stays in the member because ExchangeIconsByEquip reads it later in this Update
  // to choose the kick icon.
  const bool kick = kickAvailable;
  const bool rangedDestructibleTarget =
      s8Destructible && controls->IsSchemeEightRangedTarget(dynamic_cast<engine::Component*>(s8Destructible));
  // Any of three cases puts melee first: a scheme-eight hero with a main weapon and an enemy in
  // reach, a possible kick, or a destructible that the helper assigns to melee. The ranged branch
  // below is then skipped, and showRanged stays false.
  const bool forceMelee =
      (s8 && meleeRange && main) || kick ||
      ShouldForceSchemeEightMeleeDestructible(s8, main || kick, s8Destructible != nullptr, rangedDestructibleTarget);

  bool showRanged = false, keepMelee = true;
  if (!forceMelee && hero && hero->spawned && hero->isAlive && c->hasRangedAttack) {
    // With something in melee reach, the ranged button appears only while the ranged action is
    // pressed. For example, a hero with sword and bow facing an enemy sees the sword, and sees the
    // bow only while shooting.
    if (meleeRange || facingDestructible) {
      showRanged = controls->rangedAttackActionPressed && ranged;
      keepMelee = !showRanged;
    } else if (main && controls->attackActionPressed) {
      // A melee action already under way keeps the melee button, even with nothing in reach.
      showRanged = false;
    } else {
      // Nothing is near, so a ranged weapon takes the place of the main one: the same hero with
      // sword and bow now sees the bow, and a hero with only a sword keeps the sword.
      showRanged = ranged;
      keepMelee = main && !ranged;
    }
  }
  // With only a ranged weapon and nothing to kick there is no melee button to choose, so the
  // ranged one stays whatever was decided above.
  if (!main && !kick && ranged) {
    ShowRangedIcon(true);
    ShowMeleeIcon(false);
  } else {
    ShowRangedIcon(showRanged);
    ShowMeleeIcon(keepMelee && (main || kick));
  }
  // Comes after the weapon rules so as to override them: a transformed hero fights in melee
  // whatever is equipped.
  if (hero && hero->transformed) {
    ShowMeleeIcon(true);
    ShowRangedIcon(false);
  }
  // The empty-hand test needs the final state of the other two attack buttons, and the interaction
  // pass comes last because it may hide all three.
  ShowEmptyHandIcon();
  ExchangeIconsByEquip();
  ShowInteractionButtonsAndFrames(s8, meleeRange, facingDestructible);
}

void ButtonController::ShowInteractionButtonsAndFrames(bool schemeEight, bool meleeRange, bool facingDestructible) {
  const CellType cell = GetInteractionCellTypeForButtons();
  // Each rule is called even after one has held, because it also hides its own button; the call
  // stands to the left of the || so that it is not skipped. For example, once ShowTalkButton
  // holds, the twelve rules after it receive true, find no target and hide their buttons.
  bool shown = false;
  // A fixed order: the first button whose rule holds is the one shown.
  for (auto show : {&ButtonController::ShowShopButton, &ButtonController::ShowShopGemButton,
                    &ButtonController::ShowTalkButton, &ButtonController::ShowOpenChestButton,
                    &ButtonController::ShowOpenDoorButton, &ButtonController::ShowBackToCityButton,
                    &ButtonController::ShowBloodPortalButton, &ButtonController::ShowUnlockButton,
                    &ButtonController::ShowLockedButton, &ButtonController::ShowSwitchLeverButton,
                    &ButtonController::ShowLadderButton, &ButtonController::ShowFireOrbButton,
                    &ButtonController::ShowShrineBuffButton, &ButtonController::ShowDwarvenChronicleButton,
                    &ButtonController::ShowCupOfBloodAltarButton})
    shown = (this->*show)(cell, shown) || shown;
  if (!schemeEight) {
    if (shown) {
      SetShown(interactionBox, true);
      // The horizontal frame goes only with the open-chest button, so it is read back after the
      // rules have run.
      SetShown(interactionBoxHorizontal, Shown(openChestButton));
    } else {
      // With no interaction on offer the box can still frame the attack area, but only off the PC
      // and with an enemy or destructible in reach.
      SetShown(interactionBox, !CustomPlatformUtils::IsPCVersion() && (meleeRange || facingDestructible));
      SetShown(interactionBoxHorizontal, false);
    }
  } else {
    SetShown(interactionBox, false);
    SetShown(interactionBoxHorizontal, false);
  }
  // An interaction button takes the place of the attack buttons. They are hidden directly, not
  // through ShowMeleeIcon or ShowRangedIcon, so a press that is already held is not released here.
  if (shown) {
    SetShown(meleeButton, false);
    SetShown(rangedButton, false);
    SetShown(emptyHandButton, false);
  }
  SetSchemeEightInteractionHighlight(shown);
}

// ---- Icons of the equipped items ----

namespace {

// The sprite of an item's icon asset; the icon's name is the sprite's, so an image already
// showing the icon is left alone.
bool ShowsIcon(const engine::ui::Image* image, const std::string& icon) {
  // The image must not be null; both callers check that first.
  return image->sprite && image->sprite->GetName() == icon;
}

void SetIcon(const engine::Ref<engine::ui::Image>& image, const std::string& icon) {
  engine::ui::Image* target = image.Get();
  // An empty icon name leaves the present picture in place, and a matching one avoids creating the
  // same sprite again on each Update.
  if (!target || icon.empty() || ShowsIcon(target, icon)) return;
  target->sprite = engine::Sprite::Create(icon, nullptr, {});
}

void SetSprite(const engine::Ref<engine::ui::Image>& image, const engine::SpritePtr& sprite) {
  if (engine::ui::Image* target = image.Get(); target && sprite && target->sprite != sprite) target->sprite = sprite;
}

}  // namespace

// Matches the button pictures to the current equipment. It runs on each full Update, so the
// helpers write only where something differs. A slot that has become empty keeps its last picture;
// hiding its button is the work of the visibility methods.
void ButtonController::ExchangeIconsByEquip() {
  const PlayerCharacter* hero = player.Get();
  const PlayerEquipment* equipment = EquipmentOf(hero);
  if (!equipment) return;
  if (const auto& potion = equipment->potion) {
    // The potion button stands for the healing action's two images as well: they are refreshed
    // only when its own picture is out of date. With no potion image assigned, they are checked
    // each time.
    const engine::ui::Image* shown = potionButtonImage.Get();
    if (!shown || !ShowsIcon(shown, potion->icon)) {
      SetIcon(potionButtonImage, potion->icon);
      if (UIButtonAction* healing = healingActionButton.Get()) {
        SetIcon(healing->skillImage, potion->icon);
        SetIcon(healing->skillImageGrayScale, potion->icon);
      }
    }
  }
  // A two-handed weapon parries in the shield's place, so it takes the shield's button.
  std::string shieldIcon = equipment->offHand ? equipment->offHand->icon : std::string();
  // The weapon overrides the off-hand icon even if both are present. With neither, the name stays
  // empty and SetIcon changes nothing.
  if (equipment->mainWeapon && equipment->IsMainWeaponTwoHanded()) shieldIcon = equipment->mainWeapon->icon;
  for (const auto* image : {&shieldButtonImage, &shieldButtonImageGrayScale, &shieldAbsorbButtonImageIcon,
                            &shieldAbsorbButtonImageMask})
    SetIcon(*image, shieldIcon);
  if (engine::ui::Image* shield = shieldButtonImage.Get()) {
    const bool outsideCity = !LevelManager::InCity();
    if (shield->enabled() != outsideCity) shield->SetEnabled(outsideCity);
  }
  // The melee button takes the first picture that applies: the werewolf's, then the kick, then the
  // main weapon. A transformed hero whose controller is not a werewolf one falls through to the
  // later cases.
  const auto* werewolf = hero->transformed ? WerewolfController::Of(controller.Get()) : nullptr;
  if (werewolf) {
    SetSprite(meleeButtonImage, werewolf->meleeIcon);
  } else if (kickAvailable && kickIcon) {
    SetSprite(meleeButtonImage, kickIcon);
  } else if (equipment->mainWeapon) {
    SetIcon(meleeButtonImage, equipment->mainWeapon->icon);
  }
  if (equipment->rangedWeapon) SetIcon(rangedButtonImage, equipment->rangedWeapon->icon);
}

// ---- Interaction button rules ----

namespace {

// The test that the rules share: null if an earlier button has already been chosen, if the buttons
// may not show at present, or if the target is not a T. A rule that gets null hides its button,
// which keeps at most one interaction button visible.
template <class T>
T* TargetAs(const ButtonController& b, bool anotherButtonShown) {
  if (anotherButtonShown || !b.CanShowInteractionButtons()) return nullptr;
  return dynamic_cast<T*>(b.GetInteractionTargetForButtons());
}

}  // namespace

// The shop button for every shop but the gem shop, which sells scrolls and other goods.
bool ButtonController::ShowShopButton(CellType cellType, bool anotherButtonShown) {
  bool show = false;
  if (cellType == CellType::NPC)
    if (auto* shop = TargetAs<ShopNPCInteractable>(*this, anotherButtonShown))
      show = IsInteractionAvailableForButtons(shop) && shop->shopType != CustomSellingItemType::SCROLLS_OTHER;
  return SetShown(shopButton, show);
}

// Differs from ShowShopButton only in the shop type, so a given shop can satisfy one of the two
// rules but not both.
bool ButtonController::ShowShopGemButton(CellType cellType, bool anotherButtonShown) {
  bool show = false;
  if (cellType == CellType::NPC)
    if (auto* shop = TargetAs<ShopNPCInteractable>(*this, anotherButtonShown))
      show = IsInteractionAvailableForButtons(shop) && shop->shopType == CustomSellingItemType::SCROLLS_OTHER;
  return SetShown(shopGemButton, show);
}

// Being near a quest giver is not enough: one with nothing to say at the moment shows no button.
bool ButtonController::ShowTalkButton(CellType cellType, bool anotherButtonShown) {
  bool show = false;
  if (cellType == CellType::NPC)
    if (auto* giver = TargetAs<QuestNPCInteractable>(*this, anotherButtonShown))
      show = IsInteractionAvailableForButtons(giver) && giver->CanTalk();
  return SetShown(talkButton, show);
}

// A portal that does not allow manual interaction gets no button, even when the interaction is
// otherwise available.
bool ButtonController::ShowBloodPortalButton(CellType cellType, bool anotherButtonShown) {
  bool show = false;
  if (cellType == CellType::BLOOD_PORTAL)
    if (auto* portal = TargetAs<BloodPortalInteractable>(*this, anotherButtonShown))
      show = IsInteractionAvailableForButtons(portal) && portal->manualInteractionAllowed;
  return SetShown(bloodPortalButton, show);
}

bool ButtonController::ShowShrineBuffButton(CellType cellType, bool anotherButtonShown) {
  bool show = false;
  if (cellType == CellType::SHRINE_BUFF)
    if (auto* shrine = TargetAs<ShrineInteractable>(*this, anotherButtonShown))
      show = IsInteractionAvailableForButtons(shrine);
  return SetShown(shrineBuffButton, show);
}

namespace {

// A missing quest manager or an unknown quest counts as not started, so the quest objects stay
// without a button.
bool QuestStarted(QuestId id) {
  QuestManager* quests = QuestManager::InstanceIfSet();
  const Quest* quest = quests ? quests->GetQuest(id) : nullptr;
  return quest && quest->IsStarted();
}

// A quest object is offered, with no availability test, while its quest is started.
template <class T>
bool QuestObjectShown(const ButtonController& b, CellType cellType, CellType expected, bool anotherButtonShown,
                      QuestId quest) {
  // The cheap cell test comes first, so the quest is looked up only when the hero is at the right
  // kind of object.
  return cellType == expected && TargetAs<T>(b, anotherButtonShown) && QuestStarted(quest);
}

}  // namespace

// For example, at a fire shrine the button appears once QUEST_13_ACT4_LIVING_FLAME has started;
// before that the shrine shows nothing.
bool ButtonController::ShowFireOrbButton(CellType cellType, bool anotherButtonShown) {
  return SetShown(fireOrbButton, QuestObjectShown<FireShrineInteractable>(*this, cellType, CellType::FIRE_SHRINE,
                                                                          anotherButtonShown,
                                                                          QuestId::QUEST_13_ACT4_LIVING_FLAME));
}

bool ButtonController::ShowDwarvenChronicleButton(CellType cellType, bool anotherButtonShown) {
  return SetShown(dwarvenChronicleButton,
                  QuestObjectShown<DwarvenChronicleInteractable>(*this, cellType, CellType::DWARVEN_CHRONICLE_BOOKSTAND,
                                                                 anotherButtonShown,
                                                                 QuestId::QUEST_07_ACT2_DWARVEN_CHRONICLE));
}

bool ButtonController::ShowCupOfBloodAltarButton(CellType cellType, bool anotherButtonShown) {
  return SetShown(cupOfBloodButton, QuestObjectShown<CupOfBloodAltarInteractable>(
                                        *this, cellType, CellType::CUP_OF_BLOOD_ALTAR, anotherButtonShown,
                                        QuestId::QUEST_25_ACT7_TEMPLE_EXPLORATION));
}

// The stash and a chest that may be opened now share the open-chest button.
bool ButtonController::ShowOpenChestButton(CellType cellType, bool anotherButtonShown) {
  bool show = false;
  if (cellType == CellType::STASH) {
    if (auto* stash = TargetAs<StashInteractable>(*this, anotherButtonShown))
      show = IsInteractionAvailableForButtons(stash);
  } else if (cellType == CellType::CHEST) {
    // A chest whose loot has dropped is finished and shows nothing. One that is locked and not yet
    // activated is left to LockedTarget, which asks for exactly that state, so the open button
    // never competes with the unlock or locked button for the same chest.
    if (auto* chest = TargetAs<ChestInteractable>(*this, anotherButtonShown))
      show = IsInteractionAvailableForButtons(chest) && chest->manualInteractionAllowed && !chest->lootDropped &&
             (chest->activated || !chest->locked);
  }
  return SetShown(openChestButton, show);
}

// The city's way into the dungeon and a door that may be opened now share the open-door button.
bool ButtonController::ShowOpenDoorButton(CellType cellType, bool anotherButtonShown) {
  bool show = false;
  if (cellType == CellType::ENTRY_CITY_DOOR) {
    // The city entry needs no availability or lock test: being the target is enough.
    show = TargetAs<CityEntryInteractable>(*this, anotherButtonShown) != nullptr;
  } else if (cellType == CellType::DOOR) {
    // As with chests, an activated door can be opened even if its locked flag is still set, while
    // a locked, inactive one belongs to the unlock and locked buttons.
    if (auto* door = TargetAs<DoorInteractable>(*this, anotherButtonShown))
      show = IsInteractionAvailableForButtons(door) && door->manualInteractionAllowed && (door->activated || !door->locked);
  }
  return SetShown(openDoorButton, show);
}

bool ButtonController::ShowBackToCityButton(CellType cellType, bool anotherButtonShown) {
  const bool show = cellType == CellType::ENTRY_DOOR && TargetAs<EntryInteractable>(*this, anotherButtonShown);
  return SetShown(backToCityButton, show);
}

// Finds a door or chest that is still locked, for both the unlock and the locked button. The
// object must fit the cell type, and it is left out while an interaction with it is running, when
// manual use is not allowed, or once it has been activated.
LockableInteractable* ButtonController::LockedTarget(CellType cellType, bool anotherButtonShown) const {
  auto* lockable = TargetAs<LockableInteractable>(*this, anotherButtonShown);
  if (!lockable) return nullptr;
  const auto* chest = dynamic_cast<ChestInteractable*>(lockable);
  const bool kindFits = ((cellType == CellType::EXIT_DOOR || cellType == CellType::DOOR) &&
                         dynamic_cast<DoorInteractable*>(static_cast<AbstractInteractable*>(lockable))) ||
                        (cellType == CellType::CHEST && chest && !chest->lootDropped);
  if (!kindFits || lockable->interactionInProgress || !lockable->manualInteractionAllowed || lockable->activated ||
      !lockable->locked)
    return nullptr;
  return lockable;
}

// This rule and ShowLockedButton look at the same target and split on HasKey: with the key the
// player is offered to unlock, without it the locked button tells which key is needed.
bool ButtonController::ShowUnlockButton(CellType cellType, bool anotherButtonShown) {
  LockableInteractable* target = LockedTarget(cellType, anotherButtonShown);
  return SetShown(unlockButton, target && target->HasKey());
}

bool ButtonController::ShowLockedButton(CellType cellType, bool anotherButtonShown) {
  LockableInteractable* target = LockedTarget(cellType, anotherButtonShown);
  engine::ui::Image* image = lockedButtonImage.Get();
  // The button conveys the key by its colour, so without an image to tint it is not shown at all.
  bool show = target && !target->HasKey() && image;
  if (show) {
    engine::Color tint = engine::Color::white();
    switch (target->requiredKeyType) {
      case CustomItemType::KEY_GOLD: tint = colorGold; break;
      case CustomItemType::KEY_SILVER: tint = colorSilver; break;
      case CustomItemType::KEY_BRONZE: tint = colorBronze; break;
      // A door that needs any other kind of key still shows the button, in plain white.
      default:
        // A chest opened by another kind of key shows no locked button.
        if (dynamic_cast<ChestInteractable*>(target)) show = false;
        break;
    }
    if (show) image->color = tint;
  }
  return SetShown(lockedButton, show);
}

bool ButtonController::ShowSwitchLeverButton(CellType cellType, bool anotherButtonShown) {
  bool show = false;
  if (cellType == CellType::LEVER)
    if (auto* lever = TargetAs<ActivatorInteractable>(*this, anotherButtonShown))
      show = IsInteractionAvailableForButtons(lever) && lever->manualInteractionAllowed;
  return SetShown(switchLeverButton, show);
}

bool ButtonController::ShowLadderButton(CellType cellType, bool anotherButtonShown) {
  // Like the entry door, a ladder is offered as soon as it is the target, with no availability
  // test.
  const bool show = cellType == CellType::LADDER && TargetAs<LadderInteractable>(*this, anotherButtonShown);
  return SetShown(ladderButton, show);
}

#ifdef DUNGEON_DEVELOPER_BUILD
namespace {

// Moves to the next enumerator and wraps from last to first, as in TEMPLE_3 to TUTORIAL. It adds
// one to the numeric value, so the enumerators between first and last must be numbered without
// gaps.
template <class E>
E Step(E value, E last, E first) {
  return value == last ? first : static_cast<E>(static_cast<std::int32_t>(value) + 1);
}

// Gives null for a dead hero too, so the level cheats do nothing after death.
PlayerStats* LivingHeroStats(const engine::Ref<PlayerCharacter>& player) {
  PlayerCharacter* hero = player ? player.Get() : CharacterManager::GetPlayerCharacter();
  return hero && hero->isAlive ? hero->Stats() : nullptr;
}

void SetLabel(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
  if (engine::ui::Text* t = label.Get()) t->text = text;
}

}  // namespace

void ButtonController::ShowCheatLabels() {
  SetLabel(cheatLocationLabel, ToString(cheatLocation));
  SetLabel(cheatFloorLabel, ToString(cheatFloorNumber));
  SetLabel(cheatDifficultyLabel, ToString(cheatDifficulty));
}

// These three cheats are switches: a second press turns the effect off again.
void ButtonController::TestIncreaseHp() { GameData::Instance().immortal = !GameData::Instance().immortal; }
void ButtonController::TestFastRun() { GameData::Instance().fastRun = !GameData::Instance().fastRun; }
void ButtonController::TestInstaKill() { GameData::Instance().instaKill = !GameData::Instance().instaKill; }

void ButtonController::TestExperience() {
  if (PlayerStats* stats = LivingHeroStats(player)) stats->LevelUp();
}

void ButtonController::TestExperience2() {
  if (PlayerStats* stats = LivingHeroStats(player))
    for (int i = 0; i < 10; ++i) stats->LevelUp();
}

void ButtonController::TestClearGems() {
  // Removes exactly the current count, which empties the balance whatever it is.
  if (InAppPurchaseManager* purchases = InAppPurchaseManager::InstanceIfSet())
    purchases->RemoveGems(InAppPurchaseManager::GetCurrentGemCount(), false, GemPurpose::NONE);
}

void ButtonController::CheatDistributeRemainingSkillPoints() {
  PlayerCharacter* hero = player ? player.Get() : CharacterManager::GetPlayerCharacter();
  if (PlayerSkills* skills = hero ? hero->skills.Get() : nullptr) skills->CheatAssignToAllSkills();
}

void ButtonController::TestNextDifficulty() {
  GameData& data = GameData::Instance();
  // The new difficulty is written to the game data and the running level before the enemy stats
  // are reloaded, so that the reload finds it in place.
  data.loadDifficulty = EnumUtils::GetNextDifficulty(data.loadDifficulty);
  if (LevelManager* level = LevelManager::InstanceIfSet()) level->currentDifficulty = data.loadDifficulty;
  if (CharacterManager* characters = CharacterManager::InstanceIfSet()) characters->ReloadEnemyStats();
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    gui->ShowAndHideLastMessage("general__difficulty__message", InfoPanelScript::InfoPanelMessageDuration::NORMAL,
                                InfoPanelScript::InfoPanelMessagePriority::LOW,
                                {EnumUtils::GetDifficulty(data.loadDifficulty)});
}

// Changes only the selection and its label. The game data receives the chosen place in
// TestLoadNextDungeon.
void ButtonController::TestSetNextLevelNumber() {
  cheatFloorNumber = Step(cheatFloorNumber, DungeonFloor::TEMPLE_3, DungeonFloor::TUTORIAL);
  ShowCheatLabels();
}

void ButtonController::TestSetNextLocation() {
  // Cycles through dungeon, boss and city; any other location also leads back to the dungeon.
  switch (cheatLocation) {
    case CustomLocation::DUNGEON: cheatLocation = CustomLocation::DUNGEON_BOSS; break;
    case CustomLocation::DUNGEON_BOSS: cheatLocation = CustomLocation::CITY; break;
    default: cheatLocation = CustomLocation::DUNGEON; break;
  }
  ShowCheatLabels();
}

void ButtonController::TestQuest() {
  QuestManager* quests = QuestManager::InstanceIfSet();
  Quest* quest = quests ? quests->GetActiveQuest() : nullptr;
  if (!quest) return;
  PlayerCharacter* hero = player ? player.Get() : CharacterManager::GetPlayerCharacter();
  // The required item is handed over before the progress rises, and only if the hero does not have
  // one, so repeated presses do not pile up copies.
  if (PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
      equipment && quest->requiresItem != CustomItemType::NONE && !equipment->HasItemType(quest->requiresItem))
    equipment->AddLoot(CustomItemGenerator::GenerateQuestItem(quest->requiresItem));
  quest->IncreaseProgress();
}

void ButtonController::TestSetNextDifficulty() {
  cheatDifficulty = Step(cheatDifficulty, Difficulty::HELL_10, Difficulty::NORMAL);
  ShowCheatLabels();
}

namespace {

PlayerCharacter* HeroOf(const engine::Ref<PlayerCharacter>& player) {
  return player ? player.Get() : CharacterManager::GetPlayerCharacter();
}

// The experience the hero has collected over all its levels.
std::int64_t CollectedExperience(const PlayerLevel& level) {
  // Adds the progress within the current level to the cost of each level already passed. For
  // example, a hero at level 3 with 50 points has 50 plus the requirements of levels 1 and 2. The
  // sum is 64 bits wide because many levels together may exceed the int range.
  std::int64_t total = level.ExpCurrent();
  for (std::int32_t l = 1; l < level.Level(); ++l) total += PlayerLevel::GetExpRequiredForNextLevel(l);
  return total;
}

// The attributes a class spends its points on, most wanted first.
std::vector<RPGStatType> ClassAttributes(CharacterClass cls) {
  using S = RPGStatType;
  switch (cls) {
    case CharacterClass::WARDEN: return {S::Strength, S::Dexterity, S::Vitality};
    case CharacterClass::RANGER: return {S::Dexterity, S::Strength, S::Vitality};
    case CharacterClass::MAGE: return {S::Intelligence, S::Vitality, S::Strength, S::Dexterity};
    // An empty list tells the distribution to leave the points of any other class unspent.
    default: return {};
  }
}

// Points per attribute and round: one more every ten levels.
constexpr std::int32_t kStatPortionLevels = 10;

}  // namespace

void ButtonController::CheatDistributeRemainingStatPoints() {
  PlayerCharacter* hero = HeroOf(player);
  PlayerStats* stats = hero ? hero->Stats() : nullptr;
  if (!stats) return;
  const std::vector<RPGStatType> order = ClassAttributes(hero->characterClass);
  if (order.empty()) return;
  // For example, at level 25 the portion is 1 + 25 / 10 = 3. A Warden with 10 points gets 3
  // Strength, 3 Dexterity and 3 Vitality, and the next round puts the last point into Strength.
  const std::int32_t portion = 1 + stats->CurrentLevel() / kStatPortionLevels;
  while (stats->pointsToSpent > 0)
    for (RPGStatType attribute : order)
      for (std::int32_t i = 0; i < portion && stats->pointsToSpent > 0; ++i) {
        // The count is compared around each attempt because a refused point leaves it unchanged,
        // and the outer loop would then never end.
        const std::int32_t before = stats->pointsToSpent;
        stats->AddStatPoint(attribute);
        if (stats->pointsToSpent == before) return;  // the class lacks the attribute
      }
}

// Gives the hero the experience and gold the current floor would have brought. It does nothing in
// the city, where there is no floor to account for.
void ButtonController::IncreaseExpToNextFloor() {
  if (LevelManager::InCity() || !LevelManager::IsInstanceSet()) return;
  PlayerCharacter* hero = HeroOf(player);
  PlayerStats* stats = hero ? hero->Stats() : nullptr;
  if (!stats) return;
  const LevelManager& levels = LevelManager::Instance();
  const DungeonFloor floor = levels.currentFloor;
  const IPlayerData* record = GameData::IsInstanceSet() ? GameData::Instance().GetCurrentPlayerData() : nullptr;
  std::int32_t experience =
      RPGEnemyStatCalculator::CalculateTotalExperienceForFloor(levels.currentDifficulty, floor, stats->CurrentLevel());
  std::int32_t money = 2 * RPGConst::GetStaticMoneyCount(record);
  if (floor != DungeonFloor::TUTORIAL && EnumUtils::HasBossLevel(floor)) {
    // The floor's share: the boss room holds less of it than the floor before it.
    const float share = LevelManager::IsBossLevel() ? 0.4f : 0.6f;
    // For example, a floor worth 1010 experience gives 606, rounded up to 610, before the boss and
    // 404, rounded up to 410, in the boss room. Rounding up lets the two parts exceed the whole
    // slightly; the money is just cut to a whole number.
    experience = CustomUtils::ToNearestMultiple(static_cast<int>(static_cast<float>(experience) * share), 10,
                                                CustomUtils::ROUNDING::UP);
    money = static_cast<std::int32_t>(static_cast<float>(money) * share);
  }
  // The quests offered on the floor before pay as if they had been handed in there.
  if (QuestManager* quests = QuestManager::InstanceIfSet(); quests && floor > DungeonFloor::TUTORIAL)
    for (const Quest* quest : quests->GetQuestsAvailableAtFloor(static_cast<DungeonFloor>(static_cast<int>(floor) - 1))) {
      // Quest rewards are added after the boss share has been applied, so they count in full. The
      // tutorial is left out above because no floor comes before it.
      experience += quest->CalculateExperienceReward();
      money += quest->CalculateMoneyReward();
    }
  stats->IncreaseExperience(experience, false);
  if (PlayerEquipment* equipment = hero->equipment.Get()) equipment->ReceiveMoney(money);
}

void ButtonController::TestLoad() {
  // The rewards must come first: they are worked out from the current floor, and completing the
  // level saves the game.
  IncreaseExpToNextFloor();
  if (GameManager::IsInstanceSet()) GameManager::Instance().CompleteLevel();
}

void ButtonController::TestDropItem() {
  PlayerCharacter* hero = HeroOf(player);
  PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  if (!equipment) return;
  // Gold stays within the int range the records store.
  constexpr std::int64_t kMoney = 5000000;
  // For example, a hero with 2147000000 gold has room for 483647 and receives that instead of the
  // full 5000000. A hero already at the limit receives 0.
  const std::int64_t room = std::max<std::int64_t>(0, std::numeric_limits<std::int32_t>::max() - equipment->money);
  equipment->ReceiveMoney(std::min(kMoney, room));
  if (CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet()) cloud->TestSharedDataLocalBackup();
  constexpr CustomRarity kUncommon = CustomRarity::UNCOMMON;
  equipment->AddLoot(CustomItemGenerator::GenerateTwoHandedSword(kUncommon));
  equipment->AddLoot(CustomItemGenerator::GenerateTwoHandedAxe(kUncommon));
  equipment->AddLoot(CustomItemGenerator::GenerateTwoHandedHammer(kUncommon));
  equipment->AddLoot(CustomItemGenerator::GenerateRandomUniqueScroll(equipment->GetAvailableItemEffects()));
  for (CustomItemType elixir : CustomPermanentStatElixir::AllElixirTypes())
    equipment->AddLoot(std::make_shared<CustomPermanentStatElixir>(elixir));
}

namespace {

// Does nothing when there is no game data or no current record.
void SaveRecord() {
  if (IPlayerData* record = GameData::IsInstanceSet() ? GameData::Instance().GetCurrentPlayerData() : nullptr)
    record->SavePlayerToData();
}

}  // namespace

void ButtonController::TestEquip() {
  // The points are spent and the loot is dropped before the record is saved, so the save follows
  // all the changes.
  CheatDistributeRemainingStatPoints();
  CheatDistributeRemainingSkillPoints();
  CustomLootTypeGenerator::DropItems(CustomLootType::TEST_EQUIP);
  SaveRecord();
}

// Lifts the hero to the experience expected at the current floor and difficulty, then equips it.
// The cheat flag in the game data is set only on request and is not cleared here.
void ButtonController::TestFull(bool cheat) {
  if (cheat && GameData::IsInstanceSet()) GameData::Instance().cheatsEnabled = true;
  PlayerCharacter* hero = HeroOf(player);
  PlayerStats* stats = hero ? hero->Stats() : nullptr;
  if (stats && stats->level && LevelManager::IsInstanceSet()) {
    const LevelManager& levels = LevelManager::Instance();
    const std::int64_t total = RPGEnemyStatCalculator::CalculateTotalExperienceForDifficulty(
        levels.currentDifficulty, levels.currentFloor, stats->CurrentLevel());
    // Only the shortfall is given: with 12000 expected and 9500 collected the hero gains 2500, and
    // a hero already beyond the total keeps what it has. The amount is capped because
    // IncreaseExperience is handed a 32-bit value.
    const std::int64_t missing = total - CollectedExperience(*stats->level);
    if (missing > 0)
      stats->IncreaseExperience(static_cast<std::int32_t>(std::min<std::int64_t>(missing, std::numeric_limits<std::int32_t>::max())), false);
  }
  // Comes after the experience, so that points gained from new levels are distributed as well.
  TestEquip();
  if (CharacterManager* characters = CharacterManager::InstanceIfSet()) characters->ReloadEnemyStats();
}

void ButtonController::TestImmortalFull() {
  GameData& data = GameData::Instance();
  // Each flag is flipped on its own. If one was on and the other off, they swap instead of both
  // coming on.
  data.immortal = !data.immortal;
  data.instaKill = !data.instaKill;
  TestFull(true);
}

void ButtonController::TestLoadNextDungeon() {
  GameData& data = GameData::Instance();
  data.keepCheatGuiAfterLoad = true;
  if (!GameManager::IsInstanceSet()) return;
  GameManager& game = GameManager::Instance();
  game.CompleteLevel();
  // The completion saved the floor after this one, and the next load reads the newest save: the
  // chosen place is saved over it once that save is on disk, so that it replaces the file.
  data.loadLocation = cheatLocation;
  data.loadFloorNumber = cheatFloorNumber;
  data.loadDifficulty = cheatDifficulty;
  constexpr int kCompletionSaveWaitMs = 2000;
  // Waits for the completion's save for up to 2000 milliseconds before the second save is
  // requested.
  SaveIoWorker::Flush(kCompletionSaveWaitMs);
  game.SavePlayerToSaveGame(true, true, SaveReason::DIFFERENT_LOCATION_CHOSEN);
}
#endif

}  // namespace game
