// The driver spends the hero's points as a player does, out of a fight: the character-sheet key
// opens the sheet (on the skills tab while skill points wait, else on the character tab; the tab
// actions lead from one to the other), and each step is a press of a button, focused and then
// submitted. Stat points go to the class's main attribute two in three, the third to vitality.
// Skill points learn, in the tree's order (under a grid scheme a Mage its fireball first, a Ranger
// its wolf, a Warden its retaliation before the shield bash), an active skill not learned yet
// while a slot is empty (the tab places it in a free slot itself), else the next rank of a learned
// active skill, else any skill it may learn; a learned active skill outside the slots is placed in
// an empty one through its select button. The key closes the sheet again.
#include <algorithm>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "combat/CustomSkill.h"
#include "combat/PlayerSkills.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoPlay.h"
#include "session/GameManager.h"
#include "stats/PlayerStats.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/sheet/UISkillsPanel.h"
#include "ui/screens/sheet/UIStatsPanel.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

namespace {

constexpr int kFramesBetweenPresses = 3;
// Presses before a sheet that does not answer is given up for the rest of the level.
constexpr int kPressLimit = 200;

engine::ui::Button* AddButtonFor(const PlayerCharacter& hero, UIStatsPanel& panel, int spent) {
  if (spent % 3 == 2) return panel.vitalityAddButton.Get();
  if (hero.IsCharacterClass(CharacterClass::RANGER)) return panel.dexterityAddButton.Get();
  if (hero.IsCharacterClass(CharacterClass::MAGE)) return panel.intelligenceAddButton.Get();
  return panel.strengthAddButton.Get();
}

std::vector<CustomSkill*> TreeOf(PlayerSkills& tree) {
  return {tree.skill1_1.Get(), tree.skill1_2.Get(), tree.skill1_3.Get(), tree.skill1_4.Get(),
          tree.skill2_1.Get(), tree.skill2_2.Get(), tree.skill2_3.Get(), tree.skill2_4.Get(),
          tree.skill3_1.Get(), tree.skill3_2.Get(), tree.skill3_3.Get(), tree.skill3_4.Get(),
          tree.skill4_1.Get(), tree.skill4_2.Get(), tree.skill4_3.Get(), tree.skill4_4.Get()};
}

// A HUD slot the hero's skills leave empty (1 to 5), or 0.
int EmptySlot(const PlayerSkills& tree) {
  for (int slot = 1; slot <= 5; ++slot)
    if (!tree.GetSelectedSkill(slot)) return slot;
  return 0;
}

// The tree in the order its skills are learned. A Mage under a grid scheme learns its fireball,
// then its blink, before the rest in the tree's order: it shoots from its cell while its enemies
// walk up to it, and with the tree's second skill (the corpse explosion, which wants corpses)
// seed 1's Mage fell to the mines' elite orc with the orc at 167 of its 198 health. Scheme eight's
// Mage keeps away from its enemies and learns in the tree's order. A Warden under a grid scheme
// learns its retaliation in the shield bash's place, its fifth slot: the bash wants a shield and
// the crushing blow before it a two-handed weapon, so one of the two always waited on the gear,
// while the retaliation sends most of the blows the Warden takes back at who struck them, and
// without it seed 1's Warden fell three times to the crypts' necromancer. A Ranger under a grid
// scheme learns its wolf first: it shoots from its cell too, and seed 1's fell where more than one
// enemy came at once (the mines' elite orc before it and a goblin behind it, the halls' boss with
// a gargoyle and a kobold); the wolf takes the blows of the one it bites.
std::vector<CustomSkill*> LearningOrder(PlayerSkills& tree, CharacterClass gridClass) {
  std::vector<CustomSkill*> skills = TreeOf(tree);
  if (gridClass == CharacterClass::RANGER)
    std::stable_partition(skills.begin(), skills.end(),
                          [](const CustomSkill* skill) { return skill && skill->id == Skill::RANGER__SUMMON_WOLF; });
  if (gridClass == CharacterClass::WARDEN) {
    const auto at = [&](Skill id) {
      return std::find_if(skills.begin(), skills.end(), [id](const CustomSkill* s) { return s && s->id == id; });
    };
    if (const auto bash = at(Skill::WARDEN__SHIELD_BASH), retaliation = at(Skill::WARDEN__RETALIATION);
        retaliation != skills.end() && bash < retaliation)
      std::rotate(bash, retaliation, retaliation + 1);
  }
  if (gridClass != CharacterClass::MAGE) return skills;
  // (the blink is the tree's first)
  std::stable_partition(skills.begin(), skills.end(),
                        [](const CustomSkill* skill) { return skill && skill->id == Skill::MAGE__FIREBALL; });
  return skills;
}

// The skill the next skill point goes to, or none.
CustomSkill* SkillToLearn(PlayerSkills& tree, CharacterClass gridClass) {
  if (tree.pointsToSpent < 1) return nullptr;
  const bool slotFree = EmptySlot(tree) != 0;
  CustomSkill* rankUp = nullptr;
  CustomSkill* any = nullptr;
  for (CustomSkill* skill : LearningOrder(tree, gridClass)) {
    if (!skill || !skill->CanLearnSkill()) continue;
    if (skill->active && !skill->IsLearned() && slotFree) return skill;
    if (!rankUp && skill->active && skill->IsLearned()) rankUp = skill;
    if (!any) any = skill;
  }
  return rankUp ? rankUp : any;
}

// A learned active skill outside the slots while one is empty, or none.
CustomSkill* SkillToPlace(PlayerSkills& tree) {
  if (!EmptySlot(tree)) return nullptr;
  for (CustomSkill* skill : TreeOf(tree))
    if (skill && skill->active && skill->IsLearned() && skill->slot == -1) return skill;
  return nullptr;
}

engine::SceneObject* ObjectOf(engine::Component* c) { return c ? &c->sceneObject() : nullptr; }

engine::SceneObject* IconOf(UISkillsPanel& panel, PlayerSkills& tree, const CustomSkill* skill) {
  const std::vector<CustomSkill*> skills = TreeOf(tree);
  engine::Ref<engine::SceneObject>* icons[] = {&panel.icon1_1, &panel.icon1_2, &panel.icon1_3, &panel.icon1_4,
                                               &panel.icon2_1, &panel.icon2_2, &panel.icon2_3, &panel.icon2_4,
                                               &panel.icon3_1, &panel.icon3_2, &panel.icon3_3, &panel.icon3_4,
                                               &panel.icon4_1, &panel.icon4_2, &panel.icon4_3, &panel.icon4_4};
  for (std::size_t i = 0; i < skills.size(); ++i)
    if (skills[i] == skill) return icons[i]->Get();
  return nullptr;
}

}  // namespace

bool AutoPlayDriver::TickPoints(PlayerCharacter& hero) {
  AutoPlayErrands& e = errands_;
  GuiManager* gui = GuiManager::InstanceIfSet();
  UISwitchMenu* sheet = gui ? gui->characterTabs.Get() : nullptr;
  PlayerStats* stats = hero.Stats();
  PlayerSkills* tree = hero.skills.Get();
  if (!sheet || !stats) return false;
  const PlayerController* controller = hero.Controller();
  const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  gridClass_ = controls && !controls->IsSchemeEight() ? hero.characterClass : CharacterClass::NONE;
  const bool skillWork = tree && (SkillToLearn(*tree, gridClass_) || SkillToPlace(*tree));
  const bool open = sheet->IsGuiOverlayShown();
  if (!e.pointsOpened) {
    if (open || (stats->pointsToSpent < 1 && !skillWork) || e.pointPresses > kPressLimit) return false;
    if (!hero.isAlive || !hero.spawned || hero.inCombat || GameManager::IsGamePaused()) return false;
    if (!hero.idle) {
      // The city's way on waits for the points: the hero stops, and the sheet opens once it stands.
      if (!LevelManager::InCity()) return false;
      Steer(hero, {}, 0.0f);
      return true;
    }
    // The loot's weapon or potion for an empty slot is put on first.
    if (lootAttempts_ < kAutoPlayLootAttempts && AutoPlayGearToPutOn(hero)) return false;
    Steer(hero, {}, 0.0f);
    Tap(PlayerControls::ACTION_OPEN_CHARACTER_SHEET);
    e.pointsOpened = true;
    e.pointsSeen = -1;
    e.wait = kFramesBetweenPresses;
    ++e.pointPresses;
    return true;
  }
  if (e.wait > 0) {
    --e.wait;
    return true;
  }
  if (!open) {
    e.pointsOpened = false;  // closed
    return false;
  }
  if (!sheet->IsCharacterSheetShown() || sheet->IsClosing()) return true;
  if (e.pointsSeen > stats->pointsToSpent) e.pointsSpent += e.pointsSeen - stats->pointsToSpent;
  e.pointsSeen = stats->pointsToSpent;
  const auto tap = [&](const char* action) {
    Tap(action);
    e.wait = kFramesBetweenPresses;
    ++e.pointPresses;
    return true;
  };
  if (e.pointPresses > kPressLimit) return tap(PlayerControls::ACTION_OPEN_CHARACTER_SHEET);
  if (sheet->activeTabIndex == UISwitchMenu::CHARACTER) {
    UIStatsPanel* panel = sheet->characterTabContent ? sheet->characterTabContent->GetComponent<UIStatsPanel>() : nullptr;
    if (panel && stats->pointsToSpent > 0) {
      PressButton(ObjectOf(AddButtonFor(hero, *panel, e.pointsSpent)));
      ++e.pointPresses;
      return true;
    }
    return tap(skillWork ? PlayerControls::ACTION_UI_NEXT_TAB : PlayerControls::ACTION_OPEN_CHARACTER_SHEET);
  }
  if (sheet->activeTabIndex == UISwitchMenu::SKILLS) {
    UISkillsPanel* panel = sheet->skillsTabContent ? sheet->skillsTabContent->GetComponent<UISkillsPanel>() : nullptr;
    if (panel && tree && (skillWork || (panel->slotSelectionPanel && panel->slotSelectionPanel->activeSelf()))) {
      SpendSkillPoint(*panel, *tree);
      ++e.pointPresses;
      return true;
    }
    return tap(stats->pointsToSpent > 0 ? PlayerControls::ACTION_UI_PREVIOUS_TAB
                                        : PlayerControls::ACTION_OPEN_CHARACTER_SHEET);
  }
  return tap(PlayerControls::ACTION_OPEN_CHARACTER_SHEET);
}

void AutoPlayDriver::SpendSkillPoint(UISkillsPanel& panel, PlayerSkills& tree) {
  // Choosing a slot: the empty one, or none.
  if (engine::SceneObject* choice = panel.slotSelectionPanel.Get(); choice && choice->activeSelf()) {
    const int slot = EmptySlot(tree);
    engine::Ref<UISkillsButton>* slots[] = {&panel.skillSlot1, &panel.skillSlot2, &panel.skillSlot3,
                                            &panel.skillSlot4, &panel.skillSlot5};
    UISkillsButton* button = slot ? slots[slot - 1]->Get() : nullptr;
    if (!PressButton(button ? ObjectOf(button->button.Get()) : nullptr)) {
      engine::Transform* close = choice->transform().Find("CloseButton");
      PressButton(close ? &close->sceneObject() : nullptr);
    }
    return;
  }
  CustomSkill* place = SkillToPlace(tree);
  CustomSkill* skill = place ? place : SkillToLearn(tree, gridClass_);
  if (!skill) return;
  if (panel.selectedSkill.Get() != skill) {
    PressButton(IconOf(panel, tree, skill));
    return;
  }
  PressButton(ObjectOf(place ? panel.selectedSkillSelectButton.Get() : panel.selectedSkillPlusButton.Get()));
}

}  // namespace game
