/*
 * Carries out the actions behind the quest and tip triggers. Each action looks up its quest or tip
 * by id when it fires, checks the target's state and often the hero's, and only then changes
 * anything. A missing quest or tip gives false instead of a failure. False does not mean that
 * nothing changed: some tip actions mark their tip shown or completed, so that it stays away, and
 * still return false.
 */
#include "world/QuestAndTipTriggers.h"

#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "stats/PlayerStats.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game {

namespace {

Quest* QuestOf(QuestId id) {
  QuestManager* manager = QuestManager::InstanceIfSet();
  return manager ? manager->GetQuest(id) : nullptr;
}

TipManager::Tip* TipOf(TipId id) {
  TipManager* manager = TipManager::InstanceIfSet();
  return manager ? manager->GetTip(id) : nullptr;
}

PlayerCharacter* Hero() { return CharacterManager::GetPlayerCharacter(); }

PlayerEquipment* HeroEquipment() {
  PlayerCharacter* hero = Hero();
  return hero ? hero->equipment.Get() : nullptr;
}

bool Wears(const PlayerEquipment& equipment, CustomSlotType slot) { return equipment.EquippedItem(slot) != nullptr; }

// Marks the tip shown without showing it: it will never show.
void Suppress(TipManager::Tip* tip) {
  if (tip) tip->shown = true;
}

}  // namespace

bool StartQuestTrigger::TriggerAction() {
  Quest* quest = QuestOf(questId);
  return quest && quest->StartQuest();
}

bool IncreaseProgressQuestTrigger::TriggerAction() {
  Quest* quest = QuestOf(questId);
  return quest && quest->IncreaseProgress();
}

bool CompleteQuestTrigger::TriggerAction() {
  Quest* quest = QuestOf(questId);
  return quest && quest->CompleteQuest();
}

// Despite its name this adds one step and does not complete the quest outright: with an
// endProgress of 3, three successful firings are needed.
bool EquippedItemCompleteQuestTrigger::TriggerAction() {
  Quest* quest = QuestOf(questId);
  if (!quest || !quest->IsStarted()) return false;
  const PlayerEquipment* equipment = HeroEquipment();
  return equipment && Wears(*equipment, equippedSlotType) && quest->IncreaseProgress();
}

bool ChangeEnabledStateTrigger::TriggerAction() {
  CustomUtils::SetActive(objectToChange.Get(), targetEnabledState);
  return true;
}

bool TipCompletedTrigger::TriggerAction() {
  TipManager::Tip* tip = TipOf(tipId);
  if (!tip || tip->completed) return false;
  tip->CompleteTip();
  return true;
}

bool EquippedItemCompleteTipTrigger::TriggerAction() {
  TipManager::Tip* tip = TipOf(tipId);
  const PlayerEquipment* equipment = HeroEquipment();
  if (!tip || tip->completed || !equipment || !Wears(*equipment, equippedSlotType)) return false;
  // The second slot is an extra demand, not an alternative: when it is set, both slots must be
  // filled.
  if (equippedSlotType2 != CustomSlotType::NONE && !Wears(*equipment, equippedSlotType2)) return false;
  tip->CompleteTip();
  return true;
}

bool UsePotionShowTipTrigger::TriggerAction() {
  TipManager::Tip* tip = TipOf(tipId);
  if (!tip || tip->shown) return false;
  PlayerCharacter* hero = Hero();
  // A missing hero or missing stats falls through to the suppression below, just like full health,
  // so firing this too early uses the tip up.
  if (hero && hero->Stats() && !hero->Stats()->IsAtFullHealth()) return tip->ShowTip();
  Suppress(tip);
  return false;
}

bool EquippedItemShowTipTrigger::TriggerAction() {
  TipManager::Tip* tip = TipOf(tipId);
  // A refusal here uses the tip up, while an unfilled prerequisite further down leaves it
  // untouched for a later firing. Swapping the two checks would change which tips are lost.
  if (!CanTrigger(Hero())) {
    if (tip && !tip->shown) Suppress(tip);
    return false;
  }
  if (prerequisiteShownTipId != TipId::NONE) {
    const TipManager::Tip* prerequisite = TipOf(prerequisiteShownTipId);
    if (!prerequisite || !prerequisite->shown) return false;
  }
  const PlayerEquipment* equipment = HeroEquipment();
  if (!tip || tip->shown || !equipment) return false;
  if (!Wears(*equipment, equippedSlotType)) return tip->ShowTip();
  // The player already did what the tip asks.
  Suppress(tip);
  return false;
}

// The order of the gates matters. Place, quest, prerequisite and shown checks leave the tip alone,
// so a later firing can still show it; the class and control scheme checks complete it. They must
// come last, or a firing on the wrong floor would already use the tip up.
bool ShowTipTrigger::TriggerAction() {
  const LevelManager* levels = LevelManager::InstanceIfSet();
  if (!levels || !levels->IsMatchingFilter(location, difficulty, dungeonLevel)) return false;
  if (requiredQuest != QuestId::NONE) {
    const Quest* quest = QuestOf(requiredQuest);
    if (!quest || quest->state != requiredQuestState) return false;
  }
  TipManager::Tip* tip = TipOf(tipId);
  if (prerequisiteShownTipId != TipId::NONE) {
    const TipManager::Tip* prerequisite = TipOf(prerequisiteShownTipId);
    if (!prerequisite || !prerequisite->shown) return false;
  }
  if (!tip || tip->shown) return false;
  const PlayerCharacter* hero = Hero();
  // With a restriction set, a missing hero counts as the wrong class and completes the tip too.
  if (restrictedCharacter != CharacterClass::NONE && (!hero || hero->characterClass != restrictedCharacter)) {
    tip->CompleteTip();
    return false;
  }
  if (prerequisiteShownTipId != TipId::NONE && !restrictedControlSchemes.empty()) {
    // Each link from the hero to the controls may be missing; a broken link counts as a scheme
    // that is not allowed.
    const PlayerController* controller = hero ? hero->Controller() : nullptr;
    const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
    const bool allowed = controls && std::find(restrictedControlSchemes.begin(), restrictedControlSchemes.end(),
                                               controls->controlScheme) != restrictedControlSchemes.end();
    if (!allowed) {
      tip->CompleteTip();
      return false;
    }
  }
  return tip->ShowTip();
}

void ShowTipStepTrigger::OnTriggerEnter(engine::Component& other) {
  // This gate asks for `completed`, whereas the prerequisite check in TriggerAction asks only for
  // `shown`.
  if (triggerOnlyWhenPrerequisiteFilled && prerequisiteShownTipId != TipId::NONE) {
    const TipManager::Tip* prerequisite = TipOf(prerequisiteShownTipId);
    if (prerequisite && !prerequisite->completed) return;
  }
  const TipManager::Tip* tip = TipOf(tipId);
  if (!tip || tip->shown) return;
  const auto* collider = dynamic_cast<const engine::Collider*>(&other);
  const CustomCharacter* character = collider ? CustomUtils::GetCharacter(collider) : nullptr;
  // The null test is needed: without it, a collider without a character would match a missing hero
  // and fire the trigger.
  if (character && character == Hero()) Trigger();
}

}  // namespace game
