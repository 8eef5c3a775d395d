#pragma once
// The scene triggers that start and advance quests, show and complete tutorial tips and switch
// scene objects on or off. Each kind supplies its action; firing, delays, gates and chaining are
// the trigger chain's. The kinds that act at once set `completeTrigger` when they are created.
#include <vector>

#include "types/CharacterClass.h"
#include "types/ControlScheme.h"
#include "types/CustomLocation.h"
#include "types/CustomSlotType.h"
#include "types/DifficultyFwd.h"
#include "types/DungeonFloor.h"
#include "types/QuestId.h"
#include "types/QuestState.h"
#include "types/TipId.h"
#include "world/CustomTrigger.h"

namespace game {

class QuestTrigger : public CustomTrigger {
 public:
  QuestId questId = QuestId::NONE;
};

class StartQuestTrigger : public QuestTrigger {
 public:
  bool TriggerAction() override;
};

// The three progress kinds advance their quest by one step.
class IncreaseProgressQuestTrigger : public QuestTrigger {
 public:
  bool TriggerAction() override;
};

class FinishQuestStepTrigger : public IncreaseProgressQuestTrigger {};

class FinishQuestTrigger : public IncreaseProgressQuestTrigger {
 protected:
  void Awake() override { completeTrigger = true; }
};

class CompleteQuestTrigger : public QuestTrigger {
 public:
  bool TriggerAction() override;

 protected:
  void Awake() override { completeTrigger = true; }
};

// One step of its started quest while the hero wears something in the slot.
class EquippedItemCompleteQuestTrigger : public QuestTrigger {
 public:
  CustomSlotType equippedSlotType = CustomSlotType::NONE;
  bool TriggerAction() override;

 protected:
  void Awake() override { completeTrigger = true; }
};

class ChangeEnabledStateTrigger : public CustomTrigger {
 public:
  engine::Ref<engine::SceneObject> objectToChange;
  bool targetEnabledState = false;
  // Always true: a missing object does not stop the chain.
  bool TriggerAction() override;
};

class TipCompletedTrigger : public CustomTrigger {
 public:
  TipId tipId = TipId::NONE;
  bool TriggerAction() override;

 protected:
  void Awake() override { completeTrigger = true; }
};

// Completes its tip once the hero wears something in the slot (and in the second slot unless NONE).
class EquippedItemCompleteTipTrigger : public TipCompletedTrigger {
 public:
  CustomSlotType equippedSlotType = CustomSlotType::NONE;
  CustomSlotType equippedSlotType2 = CustomSlotType::NONE;
  bool TriggerAction() override;
};

// Shows the potion tip to a hurt hero; a hero at full health never gets it.
class UsePotionShowTipTrigger : public CustomTrigger {
 public:
  TipId tipId = TipId::NONE;
  bool TriggerAction() override;
};

// Shows its tip while nothing is worn in the slot; a hero who wears something never gets it.
class EquippedItemShowTipTrigger : public CustomTrigger {
 public:
  TipId tipId = TipId::NONE;
  TipId prerequisiteShownTipId = TipId::NONE;
  CustomSlotType equippedSlotType = CustomSlotType::NONE;
  bool TriggerAction() override;
};

class ShowTipTrigger : public CustomTrigger {
 public:
  TipId tipId = TipId::NONE;
  TipId prerequisiteShownTipId = TipId::NONE;
  CustomLocation location = CustomLocation::DUNGEON;
  Difficulty difficulty = kDifficultyNormal;
  DungeonFloor dungeonLevel = DungeonFloor::TUTORIAL;
  // A hero of another class has the tip completed, so it never shows for that character.
  CharacterClass restrictedCharacter = CharacterClass::NONE;
  // Only with a prerequisite tip: another scheme completes the tip instead.
  std::vector<ControlScheme> restrictedControlSchemes;
  QuestId requiredQuest = QuestId::NONE;
  QuestState requiredQuestState = QuestState::UNAVAILABLE;
  bool TriggerAction() override;
};

// Fired by the hero entering its volume, optionally only once the prerequisite tip is completed.
class ShowTipStepTrigger : public ShowTipTrigger {
 public:
  bool triggerOnlyWhenPrerequisiteFilled = false;

 protected:
  void OnTriggerEnter(engine::Component& other) override;
};

}  // namespace game
