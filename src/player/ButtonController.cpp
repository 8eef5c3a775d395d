#include "player/ButtonController.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "world/CustomDestructable.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/GameData.h"
#include "world/AbstractInteractable.h"
#include "world/LevelInteractables.h"

namespace game {

namespace {

// Shows or hides only when the state differs.
bool SetShown(const engine::Ref<engine::SceneObject>& button, bool shown) {
  if (engine::SceneObject* o = button.Get())
    if (o->activeSelf() != shown) o->SetActive(shown);
  return shown;
}

bool Shown(const engine::Ref<engine::SceneObject>& button) { return button && button->activeSelf(); }

void SetInteractable(const engine::Ref<engine::SceneObject>& button, bool interactable) {
  if (engine::SceneObject* o = button.Get())
    if (auto* group = o->GetComponent<engine::ui::CanvasGroup>()) group->interactable = interactable;
}

// A mouse press counts only with the left button; touches always do.
bool LeftOrTouch(const engine::ui::PointerEventData* e) {
  return e && (e->pointerId >= 0 || e->button == engine::ui::PointerButton::Left);
}

PlayerControls* ControlsOf(const engine::Ref<PlayerController>& controller) {
  return controller ? controller->controls.Get() : nullptr;
}

const PlayerEquipment* EquipmentOf(const PlayerCharacter* hero) { return hero ? hero->equipment.Get() : nullptr; }

}  // namespace

void ButtonController::Start() {
  if (!player) player = CharacterManager::GetPlayerCharacter();
  if (PlayerCharacter* hero = player.Get()) controller = hero->Controller();
  if (LevelManager::InCity()) {
    for (const auto* button : {&meleeButton, &rangedButton, &defenseButton, &healingButton})
      SetInteractable(*button, false);
    locationEnabled = false;
  }
}

// ---- Handlers ----

void ButtonController::AttackUIButtonDown() {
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
  if (PlayerControls* c = ControlsOf(controller); c && locationEnabled) c->SetDefenseUIButtonPressed(true);
}
void ButtonController::DefenseUIButtonUp() {
  if (PlayerControls* c = ControlsOf(controller); c && locationEnabled) c->SetDefenseUIButtonPressed(false);
}
bool ButtonController::InteractInternal(AbstractInteractable* target) {
  CustomInteractable* used = target;
  if (!used) {
    PlayerCharacter* hero = player ? player.Get() : CharacterManager::GetPlayerCharacter();
    if (hero) used = hero->facingInteractable.Get();
  }
  if (!used || !used->IsInteractable()) return false;
  // The press is spent on this use; a queued one would use the object again next frame.
  if (PlayerControls* c = ControlsOf(controller)) {
    c->interactQueued = false;
    c->SetInteractUIButtonPressed(false);
  }
  used->Interact();
  return true;
}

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
  if (!c || !LeftOrTouch(event) || !hero || (equipment && !equipment->HasNoWeapon()) || hero->transformed ||
      LevelManager::InCity())
    return;
  c->SetAttackUIButtonPressed(true);
}
void ButtonController::EmptyHandAttackUIButtonUp(engine::ui::PointerEventData* event) {
  if (PlayerControls* c = ControlsOf(controller); c && LeftOrTouch(event)) c->SetAttackUIButtonPressed(false);
}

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

AbstractInteractable* ButtonController::GetInteractionTargetForButtons() const {
  const PlayerController* c = controller.Get();
  return c ? c->GetInteractionTarget() : nullptr;
}

CellType ButtonController::GetInteractionCellTypeForButtons() const {
  const PlayerController* c = controller.Get();
  return c ? c->GetInteractionCellType(GetInteractionTargetForButtons()) : CellType::NORMAL;
}

bool ButtonController::CanShowInteractionButtons() const {
  const PlayerCharacter* hero = player.Get();
  return hero && !hero->movementStarted;
}

bool ButtonController::IsInteractionAvailableForButtons(AbstractInteractable* target) const {
  const PlayerController* c = controller.Get();
  if (c) return c->CanOfferInteraction(target);
  return target && target->IsInteractable();
}

void ButtonController::SetSchemeEightInteractionHighlight(bool promptShown) {
  PlayerController* c = controller.Get();
  if (!c) return;
  AbstractInteractable* target = promptShown ? GetInteractionTargetForButtons() : nullptr;
  c->SetSchemeEightInteractionHighlightTarget(target);
}

// ---- Attack area ----

void ButtonController::ShowRangedIcon(bool show) {
  SetShown(rangedButton, show);
  if (show) {
    SetShown(emptyHandButton, false);
  } else if (PlayerControls* c = ControlsOf(controller)) {
    c->SetRangedAttackUIButtonPressed(false);
  }
}

void ButtonController::ShowMeleeIcon(bool show) {
  SetShown(meleeButton, show);
  if (show) {
    SetShown(emptyHandButton, false);
    return;
  }
  const PlayerEquipment* equipment = EquipmentOf(player.Get());
  if (PlayerControls* c = ControlsOf(controller); c && equipment && equipment->mainWeapon)
    c->SetAttackUIButtonPressed(false);
}

void ButtonController::CheckDefenseButton() {
  const PlayerCharacter* hero = player.Get();
  const PlayerEquipment* equipment = EquipmentOf(hero);
  const bool twoHanded = equipment && equipment->mainWeapon && equipment->IsMainWeaponTwoHanded();
  SetShown(defenseButton, hero && hero->isAlive && !hero->transformed && equipment && (equipment->offHand || twoHanded));
  SetShown(parryBackground, twoHanded);
}

void ButtonController::CheckHealingButton() {
  const PlayerCharacter* hero = player.Get();
  const PlayerEquipment* equipment = EquipmentOf(hero);
  SetShown(healingButton, hero && hero->isAlive && !hero->transformed && equipment && equipment->potion);
}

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
  PlayerCharacter* hero = player ? player.Get() : CharacterManager::GetPlayerCharacter();
  if (hero && !player) player = hero;
  controller = hero ? hero->Controller() : nullptr;
  CheckDefenseButton();
  CheckHealingButton();

  PlayerController* c = controller.Get();
  PlayerControls* controls = ControlsOf(controller);
  const bool s8 = controls && controls->IsSchemeEight();
  // The button set never changes under a pending or held attack.
  if (!c || !controls || controls->AnyAttackSkillQueued() ||
      (s8 && (controls->attackUIButtonPressed || controls->rangedAttackUIButtonPressed))) {
    SetSchemeEightInteractionHighlight(false);
    return;
  }

  const PlayerEquipment* equipment = EquipmentOf(hero);
  const bool meleeRange = c->EnemyCharacterInMeleeRange();
  const bool facingDestructible = static_cast<bool>(c->facingDestructible);
  const bool main = equipment && equipment->mainWeapon;
  const bool ranged = equipment && equipment->rangedWeapon;
  CustomDestructable* s8Destructible = s8 ? CustomUtils::GetSchemeEightMeleeDestructibleTarget(hero) : nullptr;
  kickAvailable = CustomUtils::GetKickableDestructible(hero, s8Destructible, s8) != nullptr;
  const bool kick = kickAvailable;
  const bool rangedDestructibleTarget =
      s8Destructible && controls->IsSchemeEightRangedTarget(dynamic_cast<engine::Component*>(s8Destructible));
  const bool forceMelee = (s8 && meleeRange && main) || kick ||
                          (s8 && s8Destructible && !rangedDestructibleTarget && (main || kick));

  bool showRanged = false, keepMelee = true;
  if (!forceMelee && hero && hero->spawned && hero->isAlive && c->hasRangedAttack) {
    if (meleeRange || facingDestructible) {
      showRanged = controls->rangedAttackActionPressed && ranged;
      keepMelee = !showRanged;
    } else if (main && controls->attackActionPressed) {
      showRanged = false;
    } else {
      showRanged = ranged;
      keepMelee = main && !ranged;
    }
  }
  if (!main && !kick && ranged) {
    ShowRangedIcon(true);
    ShowMeleeIcon(false);
  } else {
    ShowRangedIcon(showRanged);
    ShowMeleeIcon(keepMelee && (main || kick));
  }
  if (hero && hero->transformed) {
    ShowMeleeIcon(true);
    ShowRangedIcon(false);
  }
  ShowEmptyHandIcon();
  ShowInteractionButtonsAndFrames(s8, meleeRange, facingDestructible);
}

void ButtonController::ShowInteractionButtonsAndFrames(bool schemeEight, bool meleeRange, bool facingDestructible) {
  const CellType cell = GetInteractionCellTypeForButtons();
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
      SetShown(interactionBoxHorizontal, Shown(openChestButton));
    } else {
      SetShown(interactionBox, !CustomPlatformUtils::IsPCVersion() && (meleeRange || facingDestructible));
      SetShown(interactionBoxHorizontal, false);
    }
  } else {
    SetShown(interactionBox, false);
    SetShown(interactionBoxHorizontal, false);
  }
  if (shown) {
    SetShown(meleeButton, false);
    SetShown(rangedButton, false);
    SetShown(emptyHandButton, false);
  }
  SetSchemeEightInteractionHighlight(shown);
}

// ---- Interaction button rules ----

namespace {

template <class T>
T* TargetAs(const ButtonController& b, bool anotherButtonShown) {
  if (anotherButtonShown || !b.CanShowInteractionButtons()) return nullptr;
  return dynamic_cast<T*>(b.GetInteractionTargetForButtons());
}

}  // namespace

// The shop keepers, quest givers, stash, city entrance, blood portal, shrines and quest objects
// join with their level objects; until then their buttons stay hidden.
bool ButtonController::ShowShopButton(CellType, bool) { return SetShown(shopButton, false); }
bool ButtonController::ShowShopGemButton(CellType, bool) { return SetShown(shopGemButton, false); }
bool ButtonController::ShowTalkButton(CellType, bool) { return SetShown(talkButton, false); }
bool ButtonController::ShowBloodPortalButton(CellType, bool) { return SetShown(bloodPortalButton, false); }
bool ButtonController::ShowFireOrbButton(CellType, bool) { return SetShown(fireOrbButton, false); }
bool ButtonController::ShowShrineBuffButton(CellType, bool) { return SetShown(shrineBuffButton, false); }
bool ButtonController::ShowDwarvenChronicleButton(CellType, bool) { return SetShown(dwarvenChronicleButton, false); }
bool ButtonController::ShowCupOfBloodAltarButton(CellType, bool) { return SetShown(cupOfBloodButton, false); }

bool ButtonController::ShowOpenChestButton(CellType cellType, bool anotherButtonShown) {
  bool show = false;
  if (cellType == CellType::CHEST)
    if (auto* chest = TargetAs<ChestInteractable>(*this, anotherButtonShown))
      show = IsInteractionAvailableForButtons(chest) && chest->manualInteractionAllowed && !chest->lootDropped &&
             (chest->activated || !chest->locked);
  return SetShown(openChestButton, show);
}

bool ButtonController::ShowOpenDoorButton(CellType cellType, bool anotherButtonShown) {
  bool show = false;
  if (cellType == CellType::DOOR)
    if (auto* door = TargetAs<DoorInteractable>(*this, anotherButtonShown)) {
      const auto* lockable = dynamic_cast<LockableInteractable*>(static_cast<AbstractInteractable*>(door));
      show = IsInteractionAvailableForButtons(door) && door->manualInteractionAllowed && !(lockable && lockable->locked);
    }
  return SetShown(openDoorButton, show);
}

bool ButtonController::ShowBackToCityButton(CellType cellType, bool anotherButtonShown) {
  const bool show = cellType == CellType::ENTRY_DOOR && TargetAs<EntryInteractable>(*this, anotherButtonShown);
  return SetShown(backToCityButton, show);
}

LockableInteractable* ButtonController::LockedTarget(CellType cellType, bool anotherButtonShown) const {
  auto* lockable = TargetAs<LockableInteractable>(*this, anotherButtonShown);
  if (!lockable) return nullptr;
  const auto* chest = dynamic_cast<ChestInteractable*>(lockable);
  const bool kindFits = ((cellType == CellType::EXIT_DOOR || cellType == CellType::DOOR) &&
                         dynamic_cast<DoorInteractable*>(static_cast<AbstractInteractable*>(lockable))) ||
                        (cellType == CellType::CHEST && chest && !chest->lootDropped);
  const bool activated = chest && chest->activated;
  if (!kindFits || lockable->interactionInProgress || !lockable->manualInteractionAllowed || activated ||
      !lockable->locked)
    return nullptr;
  return lockable;
}

bool ButtonController::ShowUnlockButton(CellType cellType, bool anotherButtonShown) {
  LockableInteractable* target = LockedTarget(cellType, anotherButtonShown);
  return SetShown(unlockButton, target && target->HasKey());
}

bool ButtonController::ShowLockedButton(CellType cellType, bool anotherButtonShown) {
  LockableInteractable* target = LockedTarget(cellType, anotherButtonShown);
  engine::ui::Image* image = lockedButtonImage.Get();
  bool show = target && !target->HasKey() && image;
  if (show) {
    engine::Color tint = engine::Color::white();
    switch (target->requiredKeyType) {
      case CustomItemType::KEY_GOLD: tint = colorGold; break;
      case CustomItemType::KEY_SILVER: tint = colorSilver; break;
      case CustomItemType::KEY_BRONZE: tint = colorBronze; break;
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
  const bool show = cellType == CellType::LADDER && TargetAs<LadderInteractable>(*this, anotherButtonShown);
  return SetShown(ladderButton, show);
}

#ifdef DUNGEON_DEVELOPER_BUILD
void ButtonController::TestIncreaseHp() { GameData::Instance().immortal = !GameData::Instance().immortal; }
void ButtonController::TestFastRun() { GameData::Instance().fastRun = !GameData::Instance().fastRun; }
void ButtonController::TestInstaKill() { GameData::Instance().instaKill = !GameData::Instance().instaKill; }
#endif

}  // namespace game
