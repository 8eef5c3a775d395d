/*
 * Handles the ways off a floor: the exit door, the two entries that open a dialog, and the ladder
 * that teleports the hero. An exit door takes two passes through Interact, one that opens it and
 * one that completes the level, and ActivationFinished makes the second pass itself when the hero
 * already stands on the exit cell. A ladder runs as a chain: Interact fades to black, OnFadeEnd
 * asks the controller for the teleport, and FinishLadderTransition closes the transition whichever
 * way it ended. The ladder's steps share interactionInProgress, which marks a running transition,
 * and fadeGeneration_, which outdates old fade callbacks.
 */
#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "session/GameManager.h"
#include "session/ScreenFade.h"
#include "ui/screens/GuiManager.h"
#include "world/LevelInteractables.h"

namespace game {
namespace {

// A cell (2 units) beyond the interaction point, away from the object: where the flood starts.
engine::Vec3 BeyondInteractionPoint(const AbstractInteractable& object) {
  const engine::Vec3 own = object.transform().position();
  if (!object.interactableTransform) return own;
  const CheckPathDirection d = DirectionTowards(own, object.interactableTransform->position());
  // The 2 units come on top of the distance to the interaction point: with a distance of 2 the
  // result lies 4 units from the object.
  return own + d.direction * (d.distance + 2.0f);
}

UISwitchMenu* CharacterTabs() {
  // Null without an interface, in which case the entries' Interact does nothing.
  return GuiManager::IsInstanceSet() ? GuiManager::Instance().characterTabs.Get() : nullptr;
}

void SetTileSwitchOffAllowed(int tileNumber, bool allowed) {
  if (TileInfo* tile = LevelManager::GetTileByNumber(tileNumber)) tile->disableAllowed = allowed;
}

}  // namespace

// ---- Exit door ----

void ExitDoorInteractable::Init() {
  if (initialized) return;
  DoorInteractable::Init();
  // The base Init can leave `initialized` unset; the starting state is applied only once it has
  // succeeded, so a later call can try again.
  if (initialized) activated = startsActivated;
}

engine::Vec3 ExitDoorInteractable::GetCheckPathPosition() { return BeyondInteractionPoint(*this); }

void ExitDoorInteractable::Update() {
  if (!shouldOpen) return;
  // Cleared before the opening, so a request is used up even when OpenExit returns early.
  shouldOpen = false;
  OpenExit();
}

void ExitDoorInteractable::OpenExit() {
  if (!animator || activated) return;
  // The tile stays on while its door swings.
  SetTileSwitchOffAllowed(tileNumber, false);
  engine::Log::Info("Activate");
  locked = false;
  DisableOpenedDoorColliders();
  PlayAtTransform(openSound);
  SetAnimatorTrigger("Activate");
  interactionInProgress = true;
}

void ExitDoorInteractable::ActivationFinished() {
  // The base goes first because the exit attempt below runs through Interact, which refuses while
  // an interaction is in progress.
  AbstractInteractable::ActivationFinished();
  SetTileSwitchOffAllowed(tileNumber, true);
  TryExitIfPlayerStandingOnExit();
}

void ExitDoorInteractable::TryExitIfPlayerStandingOnExit() {
  PlayerCharacter* hero = Player();
  const Cell* standing = hero ? hero->lastCellPosition : nullptr;
  if (!standing || locked || standing->cellType != CellType::EXIT_DOOR || !LevelManager::IsInstanceSet()) return;
  const CustomLevel* level = LevelManager::Instance().dungeonLevel.Get();
  // The cell type alone would match any exit door; the lookup makes sure that the hero stands on
  // the cell of this one.
  if (level && level->GetInteractableCell(standing) == this) Interact();
}

void ExitDoorInteractable::Interact() {
  if (interactionInProgress || !animator) return;
  if (TryShowLockedFeedback(manualInteractionAllowed)) return;
  if (!activated && locked && !HasKey()) return;
  if (!activated) {
    OpenForTheHero();  // the hero has the key when it is locked
    return;
  }
  // A door can be activated and still locked, and then it lets nobody through.
  if (locked) return;
  PlayerCharacter* hero = Player();
  const Cell* standing = hero ? hero->lastCellPosition : nullptr;
  // Interacting with an open door from another cell does nothing; the hero has to stand on an exit
  // cell.
  if (standing && standing->cellType == CellType::EXIT_DOOR && GameManager::IsInstanceSet())
    GameManager::Instance().CompleteLevel();
}

// ---- Entries ----

void EntryInteractable::Interact() {
  if (UISwitchMenu* tabs = CharacterTabs()) tabs->ShowBackToCityDialog();
}

engine::Vec3 EntryInteractable::GetCheckPathPosition() { return BeyondInteractionPoint(*this); }

void CityEntryInteractable::Interact() {
  if (UISwitchMenu* tabs = CharacterTabs()) tabs->ShowEntryCityDialog();
}

engine::Vec3 CityEntryInteractable::GetCheckPathPosition() { return BeyondInteractionPoint(*this); }

// ---- Ladder ----

void LadderInteractable::Init() {
  if (initialized) return;
  // Has to come before the destination is read below, which checks the ladder's own part.
  CustomUtils::TakeOwnPart(sceneObject(), destinationTransform);
  AbstractInteractable::Init();
  if (!initialized) return;
  const engine::Transform* destination = destinationTransform.Get();
  // A bad destination is only logged and the ladder stays usable; with a null one, OnFadeEnd ends
  // the transition without a move.
  if (!destination || !DataModel::Instance().GetCellAtPositionForInitable(destination->position()))
    engine::Log::Error("LadderInteractable has null target destination");
}

engine::Vec3 LadderInteractable::GetCheckPathPosition() {
  const engine::Vec3 own = transform().position();
  if (!interactableTransform) return own;
  // Always 4 units out, however far the interaction point is; the point gives the direction alone.
  return own + DirectionTowards(own, interactableTransform->position()).direction * 4.0f;
}

void LadderInteractable::Interact() {
  if (!IsInteractable()) return;
  PlayerCharacter* hero = Player();
  PlayerController* controller = hero ? hero->Controller() : nullptr;
  if (hero && hero->inCombat) {
    if (GuiManager::IsInstanceSet())
      GuiManager::Instance().ShowAndHideLastMessage("main__info_panel__no_combat",
                                                    InfoPanelScript::InfoPanelMessageDuration::NORMAL,
                                                    InfoPanelScript::InfoPanelMessagePriority::NORMAL, {});
    if (controller) controller->OnSchemeEightCombatLadderMessageShown();
    return;
  }
  // A hero who is moving, turning or already teleporting is refused without a message.
  if (hero && (hero->movementStarted || hero->turning || hero->teleportRequested || hero->teleportInProgress)) return;
  if (!controller || !controller->BeginLadderTeleportTransition()) return;
  // From here on the controller's transition is open and has to be ended by
  // FinishLadderTransition, which acts only while this flag is set.
  interactionInProgress = true;
  PlayAtTransform(openSound);
  FireTriggers(activationStartedTriggers);
  // The triggers may have disabled this ladder, and OnDisable has then ended the transition; a
  // fade started now would darken the screen for nothing.
  if (!interactionInProgress || !sceneObject().activeInHierarchy() || !enabled()) return;
  // Both callbacks carry this number. If it is 5 here, FinishLadderTransition raises it to 6, and
  // a late callback still holding 5 is ignored.
  const int generation = ++fadeGeneration_;
  engine::Ref<LadderInteractable> self = this;
  // Starts from the current alpha, so a screen that is already partly dark does not jump.
  ScreenFade::Fade(
      engine::Color::black(), ScreenFade::CurrentAlpha(), 1.0f, FADE_OUT_SECONDS, 0.0f, false,
      [self, generation] {
        if (LadderInteractable* ladder = self.Get(); ladder && ladder->fadeGeneration_ == generation)
          ladder->OnFadeEnd();
      },
      {},
      [self, generation] {
        if (LadderInteractable* ladder = self.Get(); ladder && ladder->fadeGeneration_ == generation)
          ladder->OnFadeCancelled();
      });
}

void LadderInteractable::OnFadeEnd() {
  PlayerCharacter* hero = Player();
  PlayerController* controller = hero ? hero->Controller() : nullptr;
  const engine::Transform* destination = destinationTransform.Get();
  // Hero, controller or destination may have gone during the fade; the code then falls through to
  // the fade-in, so the screen does not stay black.
  if (controller && destination) {
    engine::Ref<LadderInteractable> self = this;
    // A refused teleport reports false at once; the transition then ends without its triggers.
    if (controller->Teleport(destination->position(), destination->rotation(), "", [self](bool succeeded) {
          if (LadderInteractable* ladder = self.Get()) ladder->OnTeleportComplete(succeeded);
        }))
      return;
  }
  // No move took place: nothing has finished, so the finished triggers stay quiet.
  FinishLadderTransition(true, false);
}

void LadderInteractable::OnTeleportComplete(bool succeeded) { FinishLadderTransition(true, succeeded); }

// No fade-in here: after a cancelled fade the ladder leaves the screen alone.
void LadderInteractable::OnFadeCancelled() { FinishLadderTransition(false, false); }

void LadderInteractable::FinishLadderTransition(bool fadeIn, bool runFinishedTriggers) {
  // More than one end can arrive for the same transition, such as OnDisable followed by the
  // teleport's result; the first one wins.
  if (!interactionInProgress) return;
  // Cleared before the triggers fire, so a trigger that disables the ladder does not finish the
  // transition a second time.
  interactionInProgress = false;
  ++fadeGeneration_;  // a later callback of this fade no longer counts
  PlayerCharacter* hero = Player();
  if (PlayerController* controller = hero ? hero->Controller() : nullptr) controller->EndLadderTeleportTransition();
  if (runFinishedTriggers) FireTriggers(activationFinishedTriggers);
  if (fadeIn) ScreenFade::Fade(ScreenFade::CurrentAlpha(), 0.0f, FADE_IN_SECONDS, 0.0f, false);
}

void LadderInteractable::OnDisable() {
  ++fadeGeneration_;
  // The screen may be partly or fully dark at this point, hence the fade-in.
  if (interactionInProgress) FinishLadderTransition(true, false);
}

}  // namespace game
