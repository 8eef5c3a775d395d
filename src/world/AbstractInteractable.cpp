/*
 * Runs the open and close cycle shared by the level objects the hero uses, and adds the lock check
 * for those that need a key. Init ties the object to its grid cell; after that a use starts a
 * sound, a trigger list and an animation, and marks the object as busy. The animation's clip
 * events come back through OnAnimationEvent, which clears the busy mark and flips the open state.
 * The busy and open flags together decide whether the next use is accepted.
 */
#include "world/AbstractInteractable.h"
#include "world/InteractableDrawHint.h"

#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/ItemIconModel.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "ui/screens/GuiManager.h"
#include "world/CustomTrigger.h"
#include "world/QuestManager.h"

namespace game {

// From (0,0,0) to (3,0,4) this gives direction (0.6, 0, 0.8) and distance 5. Points that nearly
// coincide give distance 0 as well as a zero direction, which avoids the division; the negated
// test also sends a NaN distance that way.
CheckPathDirection DirectionTowards(engine::Vec3 from, engine::Vec3 to) {
  const engine::Vec3 offset = to - from;
  const float distance = offset.Magnitude();
  if (!(distance > 0.00001f)) return {};
  return {offset * (1.0f / distance), distance};
}

// ---- AbstractInteractable ----

engine::Vec3 AbstractInteractable::InteractionPosition() const {
  const engine::Transform* point = interactableTransform.Get();
  return point ? point->position() : transform().position();
}

PlayerCharacter* AbstractInteractable::Player() {
  if (!player_) player_ = CharacterManager::GetPlayerCharacter();
  return player_.Get();
}

void AbstractInteractable::Init() {
  if (initialized) return;
  DataModel* grid = DataModel::InstanceIfSet();
  // The initialized flag stays false here, so a later call does the whole work; nothing before
  // this point may have side effects.
  if (!grid) return;  // the grid build initialises it
  AddDrawHint(*this);
  if (engine::Animator* found = GetComponentInChildren<engine::Animator>(true)) {
    found->keepAnimatorStateOnDisable = true;
    animator = found;
  }
  const engine::Vec3 at = InteractionPosition();
  cell = grid->GetCellAtPositionForInitable(at);
  if (cell) {
    cell->cellType = newCellType;
    grid->SetCellOccupied(cell, this);
    if (LevelManager::IsInstanceSet())
      if (CustomLevel* level = LevelManager::Instance().dungeonLevel.Get()) level->AddInteractableCell(*cell, this);
  } else {
    // The cell pointer stays null in this case, yet initialisation completes and is not retried,
    // so code that reads the cell must allow for null.
    engine::Log::Error("Interactable cell not found! " + engine::ToString(at) +
                       " on tile number:" + std::to_string(tileNumber));
  }
  Player();
  initialized = true;
}

bool AbstractInteractable::SetAnimatorTrigger(const std::string& name) {
  engine::Animator* a = animator.Get();
  if (!a) return false;
  a->SetTrigger(name);
  return true;
}

void AbstractInteractable::FireTriggers(const TriggerList& triggers) { CustomUtils::ExecuteTrigger(&triggers); }

void AbstractInteractable::PlayAtTransform(const std::string& soundName) {
  if (!soundName.empty() && AudioManager::IsInstanceSet()) AudioManager::Instance().Play(soundName, &transform());
}

void AbstractInteractable::PlayNoPosition(const std::string& soundName) {
  if (!soundName.empty() && AudioManager::IsInstanceSet()) AudioManager::Instance().Play(soundName);
}

void AbstractInteractable::Interact() { StartActivationOrDeactivation(); }

// An object without an animator refuses the use, since no clip could report the end of the change.
bool AbstractInteractable::StartActivationOrDeactivation(const std::function<void()>& beforeDeactivation) {
  if (!IsInteractable() || !animator) return false;
  engine::Log::Info("Interact");
  if (activated) {
    // IsInteractable is virtual and an override may accept an open object without asking this, so
    // it is checked again before anything happens.
    if (!CanDeactivate()) return false;
    if (beforeDeactivation) beforeDeactivation();
    PlayAtTransform(closeSound);
    FireTriggers(deactivationStartedTriggers);
    SetAnimatorTrigger("Deactivate");
  } else {
    PlayAtTransform(openSound);
    FireTriggers(activationStartedTriggers);
    SetAnimatorTrigger("Activate");
  }
  // Blocks further uses until a finish handler clears it, so both clips need their finish event or
  // the object stays busy.
  interactionInProgress = true;
  return true;
}

// Unlike Interact this never toggles: an object that is already open is left alone.
void AbstractInteractable::Activate() {
  if (!IsInteractable() || !animator || activated) return;
  engine::Log::Info("Activate");
  FireTriggers(activationStartedTriggers);
  PlayAtTransform(openSound);
  SetAnimatorTrigger("Activate");
  interactionInProgress = true;
}

void AbstractInteractable::Deactivate() {
  if (!IsInteractable() || !animator || !activated || !CanDeactivate()) return;
  engine::Log::Info("Deactivate");
  FireTriggers(deactivationStartedTriggers);
  PlayAtTransform(closeSound);
  SetAnimatorTrigger("Deactivate");
  interactionInProgress = true;
}

void AbstractInteractable::ActivationFinished() {
  interactionInProgress = false;
  // Both flags are settled before the triggers fire, so a trigger that queries or uses this object
  // sees it open and idle.
  activated = true;
  FireTriggers(activationFinishedTriggers);
}

void AbstractInteractable::DeactivationFinished() {
  interactionInProgress = false;
  activated = false;
  FireTriggers(deactivationFinishedTriggers);
}

// With canDeactivate false an object works once: usable while closed, refused while moving and
// refused for good once open.
bool AbstractInteractable::IsInteractable() {
  if (interactionInProgress) return false;
  return !activated || CanDeactivate();
}

// Differs from IsInteractable while the object moves: it is not usable then, but still holds back
// the attack.
bool AbstractInteractable::ShouldPreventAttack() {
  if (!manualInteractionAllowed) return false;
  if (interactionInProgress || !activated) return true;
  return CanDeactivate();
}

bool AbstractInteractable::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
  return DispatchFinishEvent(
      animationEvent, [this] { ActivationFinished(); }, [this] { DeactivationFinished(); });
}

// ---- LockableInteractable ----

bool LockableInteractable::IsInteractable() {
  if (interactionInProgress) return false;
  if (!activated) return true;
  if (locked && !HasKey()) return false;
  return CanDeactivate();
}

// Without a hero or equipment the answer is false, so the lock holds.
bool LockableInteractable::HasKey() const {
  const PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  const PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  return equipment && equipment->HasItemType(requiredKeyType);
}

namespace {

// The translated name of the key type's icon model; empty for NONE or a type without one.
std::string KeyName(CustomItemType keyType) {
  if (keyType == CustomItemType::NONE || !ItemManager::IsInstanceSet()) return {};
  const ItemIconModelPtr model = ItemManager::Instance().GetKeyIconModel(keyType);
  return model ? TomeLocalization::GetTranslationText(model->TranslationKey()) : std::string{};
}

void ShowInfo(const std::string& key, const TextArgs& arguments) {
  if (GuiManager::IsInstanceSet())
    GuiManager::Instance().ShowAndHideLastMessage(key, InfoPanelScript::InfoPanelMessageDuration::NORMAL,
                                                  InfoPanelScript::InfoPanelMessagePriority::NORMAL, arguments);
}

}  // namespace

// An absent guard and a true one act alike; just an explicit false suppresses the feedback. True
// means the object is locked to the hero, even where no message appears.
bool LockableInteractable::TryShowLockedFeedback(std::optional<bool> extraGuard) {
  if (interactionInProgress || activated || !locked || HasKey() || (extraGuard && !*extraGuard)) return false;
  PlayAtTransform("LOCKED");
  if (LevelManager::IsBossLevel() && LevelManager::IsDungeonFloor(DungeonFloor::MOLTEN_CORE_3) &&
      QuestManager::IsInstanceSet()) {
    Quest* quest = QuestManager::Instance().GetActiveQuest();
    // A completed or finished quest, or none, falls through to the ordinary key handling below.
    if (quest && !quest->IsCompleted() && !quest->IsFinished()) {
      quest->ShowCurrentQuestInfo();
      return true;
    }
  }
  // For the exit key the sound is the whole feedback, but the use still has to stop.
  if (requiredKeyType == CustomItemType::KEY_EXIT) return true;
  ShowInfo("main__info_panel__locked", TextArgs{KeyName(requiredKeyType)});
  return true;
}

}  // namespace game
