// The HUD's screens on their own: a skill button's readiness and press, the message panel
// through the GUI manager, and the weapon trail colours.
#include <gtest/gtest.h>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAction.h"
#include "combat/CustomSkill.h"
#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "items/EquipmentKinds.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "items/CustomItemGenerator.h"
#include "session/GameData.h"
#include "ui/frontend/UIMenuInfoPanel.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/UIButtonAction.h"
#include "combat/PlayerSkills.h"

namespace {

using game::GuiManager;
using game::InfoPanelScript;
using Duration = InfoPanelScript::InfoPanelMessageDuration;
using Priority = InfoPanelScript::InfoPanelMessagePriority;

engine::RuntimeOptions InFolder(const std::string& path) {
  engine::RuntimeOptions options;
  options.persistentDataPath = path;
  return options;
}

class Skill : public game::CustomSkill {
 public:
  bool possible = true;
  bool SkillPossible() override { return possible; }
};

class Action : public game::CustomAction {
 public:
  bool starts = true;
  int started = 0;
  bool StartAction() override {
    ++started;
    return starts;
  }
};

// A hero without a skill tree (the press starts the skill's own action), and a learned skill
// with a five-second cooldown in a shown, interactable button.
struct ButtonScene {
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  game::PlayerCharacter* hero = nullptr;
  Skill* skill = nullptr;
  Action* action = nullptr;
  game::UIButtonAction* button = nullptr;

  ButtonScene() {
    rt.CreateObject("CharacterManager").AddComponent<game::CharacterManager>();
    engine::SceneObject& h = rt.CreateObject("Hero");
    h.SetTag("Player");
    hero = &h.AddComponent<game::PlayerCharacter>();
    hero->idle = true;
    engine::SceneObject& s = rt.CreateObject("Skill");
    skill = &s.AddComponent<Skill>();
    action = &s.AddComponent<Action>();
    skill->action = action;
    skill->unlocked = true;
    skill->rank = 1;
    skill->cooldown = 5.0f;
    skill->idleRequired = false;
    engine::SceneObject& b = rt.CreateObject("Button");
    button = &b.AddComponent<game::UIButtonAction>();
    button->button = &b;
    button->skill = skill;
  }
};

TEST(SkillButton, AStartedSkillGoesOnCooldownAndARefusedOneDoesNot) {
  ButtonScene scene;
  EXPECT_TRUE(scene.button->IsWaitingForReadiness());
  EXPECT_TRUE(scene.button->Perform());
  EXPECT_EQ(scene.action->started, 1);
  EXPECT_TRUE(scene.skill->IsOnCooldown());
  EXPECT_FALSE(scene.button->IsWaitingForReadiness());  // queued presses wait out the cooldown
  EXPECT_TRUE(scene.button->CanQueuePress());

  EXPECT_FALSE(scene.button->Perform());  // reloading
  EXPECT_EQ(scene.action->started, 1);

  scene.skill->ResetCooldown();
  scene.action->starts = false;
  scene.skill->idleRequired = true;
  EXPECT_TRUE(scene.button->Perform());  // it tried
  EXPECT_FALSE(scene.skill->IsOnCooldown());
  EXPECT_TRUE(scene.hero->idle);  // a refused start gives the idleness back
}

// A slot's button shows the skill the skills screen placed in its slot and hides when the slot is
// emptied; it counts that skill's cooldown down in scaled time, standing still while paused.
TEST(SkillButton, TheButtonFollowsItsSlotAndCountsTheCooldownInPlayTime) {
  ButtonScene scene;
  auto& tree = scene.hero->sceneObject().AddComponent<game::PlayerSkills>();
  scene.hero->skills = &tree;
  tree.SetBlockSkill(2, 3, scene.skill);
  scene.button->slot = 3;
  scene.button->skill = nullptr;
  scene.rt.Step(0.1f);
  EXPECT_FALSE(scene.button->HasSkill());
  EXPECT_FALSE(scene.button->button->activeSelf());  // nothing in slot 3 yet

  scene.skill->SetSlot(3);
  tree.OnSkillSelected.Raise(&tree);
  EXPECT_EQ(scene.button->skill.Get(), scene.skill);
  EXPECT_TRUE(scene.button->button->activeSelf());

  scene.skill->cooldown = 1.0f;
  ASSERT_TRUE(scene.button->Perform());
  ASSERT_TRUE(scene.skill->IsOnCooldown());
  scene.rt.StepFrames(5, 0.1f);
  EXPECT_TRUE(scene.skill->IsOnCooldown());
  scene.rt.SetTimeScale(0.0f);  // paused
  scene.rt.StepFrames(20, 0.1f);
  EXPECT_TRUE(scene.skill->IsOnCooldown());
  scene.rt.SetTimeScale(2.0f);  // the clock runs on scaled time
  scene.rt.StepFrames(4, 0.1f);
  EXPECT_FALSE(scene.skill->IsOnCooldown());
  EXPECT_FLOAT_EQ(scene.skill->elapsedCooldownTime, 0.0f);

  scene.skill->SetSlot(-1);
  tree.OnSkillSelected.Raise(&tree);
  EXPECT_FALSE(scene.button->HasSkill());
  EXPECT_FALSE(scene.button->button->activeSelf());
}

// A skill that asks for equipment starts only while the hero wears one of the things it asks for.
TEST(SkillButton, ASkillThatAsksForEquipmentStartsOnlyWithItWorn) {
  enum Gear { NOTHING = 0, BOW = 1, SWORD = 2, HAMMER = 4, SHIELD = 8 };
  struct Case {
    const char* what;
    bool ranged, melee, twoHanded, shield;
    int gear;
    bool starts;
  };
  const Case cases[] = {
      {"no requirement, nothing worn", false, false, false, false, NOTHING, true},
      {"a bow skill with a bow", true, false, false, false, BOW, true},
      {"a bow skill with a sword", true, false, false, false, SWORD, false},
      {"a one-handed skill with a sword", false, true, false, false, SWORD, true},
      {"a one-handed skill with a two-handed hammer", false, true, false, false, HAMMER, false},
      {"either weapon, with the hammer", false, true, true, false, HAMMER, true},
      {"a shield skill with a shield", false, false, false, true, SWORD | SHIELD, true},
      {"a shield skill without one", false, false, false, true, SWORD, false},
  };
  const game::CustomItemGenerator generator;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonScene scene;
    auto& gear = scene.hero->sceneObject().AddComponent<game::PlayerEquipment>();
    scene.hero->equipment = &gear;
    if (c.gear & BOW) gear.EquipItem(generator.GenerateBasicBow());
    if (c.gear & SWORD) gear.EquipItem(generator.GenerateBasicSword());
    if (c.gear & HAMMER) gear.EquipItem(generator.GenerateBasicTwoHandedHammer());
    if (c.gear & SHIELD) gear.EquipItem(generator.GenerateBasicShield());
    scene.skill->requiresRangedWeapon = c.ranged;
    scene.skill->requiresMeleeWeapon = c.melee;
    scene.skill->requiresTwoHandedMeleeWeapon = c.twoHanded;
    scene.skill->requiresShield = c.shield;
    EXPECT_EQ(scene.button->EquipmentRequirementsMet(), c.starts);
    EXPECT_EQ(scene.button->Perform(), c.starts);
    EXPECT_EQ(scene.action->started, c.starts ? 1 : 0);
  }
}

TEST(SkillButton, APressIsRefusedBeforeTheActionStarts) {
  struct Case {
    const char* name;
    void (*change)(ButtonScene&);
  };
  const Case cases[] = {
      {"unlearned", [](ButtonScene& s) { s.skill->rank = 0; }},
      {"button hidden", [](ButtonScene& s) { s.button->button->SetActive(false); }},
      {"not interactable", [](ButtonScene& s) { s.button->interactable = false; }},
      {"skill not possible", [](ButtonScene& s) { s.skill->possible = false; }},
      {"hero busy for an idle skill",
       [](ButtonScene& s) {
         s.skill->idleRequired = true;
         s.hero->idle = false;
       }},
      {"already running", [](ButtonScene& s) { s.button->actionStarted = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonScene scene;
    c.change(scene);
    EXPECT_FALSE(scene.button->Perform());
    EXPECT_EQ(scene.action->started, 0);
    EXPECT_FALSE(scene.skill->IsOnCooldown());
  }
}

TEST(SkillButton, TheIdleRuleAsksTheHeroOnlyForASkillThatNeedsIt) {
  ButtonScene scene;
  scene.hero->idle = false;
  EXPECT_TRUE(scene.button->CanPeformIfIdle());
  scene.button->idleRequired = true;
  EXPECT_FALSE(scene.button->CanPeformIfIdle());
  scene.hero->idle = true;
  EXPECT_TRUE(scene.button->CanPeformIfIdle());
  scene.button->skill = nullptr;
  EXPECT_FALSE(scene.button->CanPeformIfIdle());
  EXPECT_FALSE(scene.button->ButtonUsable());
}

// The owner with its three panels: the ordinary and the important line, and the menu's panel.
struct Panels {
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  GuiManager& gui = rt.CreateObject("Gui").AddComponent<GuiManager>();
  InfoPanelScript& ordinary = rt.CreateObject("InfoPanel").AddComponent<InfoPanelScript>();
  InfoPanelScript& important = rt.CreateObject("ImportantInfoPanel").AddComponent<InfoPanelScript>();
  game::UIMenuInfoPanel& menu = rt.CreateObject("MenuInfoPanel").AddComponent<game::UIMenuInfoPanel>();
  engine::ui::Text& menuLabel = menu.sceneObject().AddComponent<engine::ui::Text>();
  Panels() {
    gui.infoPanel = &ordinary;
    gui.importantInfoPanel = &important;
    gui.menuInfoPanel = &menu;
    menu.textLabel = &menuLabel;
  }
};

constexpr float kFrame = 0.25f;

TEST(MessageRouting, EachMessageGoesToItsPanel) {
  {
    engine::testing::ScratchFolder scratch;
    engine::Runtime rt{InFolder(scratch.path())};
    auto& bare = rt.CreateObject("Gui").AddComponent<GuiManager>();
    bare.ShowMenuInfoMessage("KEY", 2.0f);  // panels that are not set are skipped
    bare.RemoveImportantMessage("KEY");
    bare.HideMessage();
    EXPECT_FALSE(bare.IsShowingMessage(""));
  }
  Panels p;
  p.gui.ShowMessage("KEY_ONE", Duration::SHORT, Priority::NORMAL);
  p.gui.ShowImportantMessage("KEY_TWO", Duration::LONG, Priority::HIGH);
  p.gui.ShowImportantMessage("KEY_THREE", Duration::LONG, Priority::LOW, false, {});
  p.rt.Step(kFrame);
  EXPECT_TRUE(p.ordinary.IsDisplayingMessage("KEY_ONE"));
  EXPECT_TRUE(p.important.IsDisplayingMessage("KEY_TWO"));
  EXPECT_EQ(p.important.lowPrioMessageQueue.size(), 1u);
  EXPECT_TRUE(p.gui.IsShowingMessage("KEY_TWO"));
  EXPECT_FALSE(p.gui.IsShowingMessage("KEY_THREE"));  // waiting, not shown

  p.gui.ShowAndHideLastMessage("KEY_FOUR", Duration::NORMAL, Priority::LOW);
  EXPECT_FALSE(p.ordinary.IsDisplayingMessage());
  p.gui.ShowImportantMessage("KEY_FIVE", Duration::SHORT, Priority::NORMAL, true, {});
  EXPECT_TRUE(p.important.lowPrioMessageQueue.empty());  // cleared first
  EXPECT_EQ(p.important.normalPrioMessageQueue.size(), 1u);
  p.gui.RemoveImportantMessage("KEY_FIVE");
  EXPECT_FALSE(p.important.HasNextMessage());
  p.gui.ReplaceImportantMessageImmediately("KEY_SIX", Duration::SHORT, Priority::NORMAL);
  EXPECT_TRUE(p.gui.IsShowingMessage("KEY_SIX"));

  auto& button = p.rt.CreateObject("Button").AddComponent<engine::ui::Button>();
  p.gui.ShowImportantMessageButtonDisable("KEY_SEVEN", Duration::SHORT, Priority::HIGH, &button);
  EXPECT_FALSE(button.interactable);
  EXPECT_EQ(p.important.highPrioMessageQueue.size(), 1u);
  p.rt.StepFrames(3, kFrame);
  EXPECT_TRUE(button.interactable);

  p.gui.ShowMenuInfoMessage("KEY_EIGHT", 2.0f);
  EXPECT_TRUE(p.gui.IsShowingMessage("KEY_EIGHT"));
  p.gui.HideMessage();
  EXPECT_FALSE(p.gui.IsShowingMessage(""));
  EXPECT_FALSE(p.important.HasNextMessage());
  EXPECT_EQ(p.menuLabel.text, "");
}

TEST(MessageRouting, RefusalsShowOnTheMenuPanelForTheirTimeAlsoWhilePaused) {
  Panels p;
  struct Refusal {
    void (GuiManager::*show)();
    const char* key;
    int frames;  // real seconds / kFrame
  };
  const Refusal refusals[] = {
      {&GuiManager::ShowInventoryIsFullErrorMessage, "main__general__inventory_full", 8},
      {&GuiManager::ShowInventoryBagLocked, "main__general__inventory_bag_locked", 8},
      {&GuiManager::ShowInventoryBagCannotUnequipFullInventory,
       "main__general__inventory_bag_cannot_unequip_inventory_full", 8},
      {&GuiManager::ShowInventoryBagCannotUnequipBagHasItems, "main__general__inventory_bag_cannot_unequip_has_items", 8},
      {&GuiManager::ShowInventoryBagFull, "main__general__inventory_bag_full", 8},
      {&GuiManager::ShowInventoryBagNoFreeSlot, "main__general__inventory_bag_no_free_slot", 8},
      {&GuiManager::ShowInventoryBagTooSmall, "main__general__inventory_bag_too_small", 8},
      {&GuiManager::ShowInventoryIsFullUnusableEquipmentErrorMessage, "main__general__inventory_full_unusable_equipment",
       20},
      {&GuiManager::ShowUnusableEquipmentMovedToInventoryOrLootErrorMessage,
       "main__tabs__character__label__items_unequipped", 20},
      {&GuiManager::ShowItemAlreadyEnchanted, "main__general__inventory_already_enchanted", 8},
      {&GuiManager::ShowItemCannotBeEnchanted, "main__general__inventory_cannot_enchant", 8},
      {&GuiManager::ShowActionRequiresIdleState, "main__general__action_requires_idle_state", 8},
  };
  p.rt.SetTimeScale(0.0f);  // the sheet pauses the game; the panel counts real time
  for (const Refusal& r : refusals) {
    (p.gui.*r.show)();
    const std::string text = game::TomeLocalization::GetTranslationText(r.key);
    EXPECT_EQ(p.menuLabel.text, text) << r.key;
    p.rt.StepFrames(r.frames - 1, kFrame);
    EXPECT_TRUE(p.menu.IsDisplayingMessage(text)) << r.key;
    p.rt.StepFrames(2, kFrame);
    EXPECT_FALSE(p.menu.IsDisplayingMessage()) << r.key;
    EXPECT_EQ(p.menuLabel.text, "") << r.key;
  }
  // A second message takes the panel and its own time.
  p.gui.ShowInventoryBagFull();
  p.rt.StepFrames(6, kFrame);
  p.gui.ShowInventoryBagLocked();
  p.rt.StepFrames(6, kFrame);
  EXPECT_TRUE(p.menu.IsDisplayingMessage(game::TomeLocalization::GetTranslationText("main__general__inventory_bag_locked")));
  p.rt.StepFrames(3, kFrame);
  EXPECT_FALSE(p.menu.IsDisplayingMessage());
}

TEST(MessageRouting, TheRecordingModesSilenceTheMenuPanel) {
  Panels p;
  auto& data = p.rt.CreateObject("GameData").AddComponent<game::GameData>();
  data.screenshotRecordingMode = true;
  p.gui.ShowInventoryIsFullErrorMessage();
  EXPECT_FALSE(p.menu.IsDisplayingMessage());
}

TEST(WeaponTrail, TheElementsColourAndEverythingElseIsWhite) {
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  game::CustomWeapon weapon;
  weapon.damageType = game::AttackDamageType::FIRE;
  EXPECT_EQ(GuiManager::GetTrailColor(&weapon), engine::Color::white());  // no item manager
  auto& items = rt.CreateObject("Items").AddComponent<game::ItemManager>();
  items.fireTrailColor = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
  items.poisonTrailColor = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(GuiManager::GetTrailColor(&weapon), items.fireTrailColor);
  weapon.damageType = game::AttackDamageType::POISON;
  EXPECT_EQ(GuiManager::GetTrailColor(&weapon), items.poisonTrailColor);
  weapon.damageType = game::AttackDamageType::PHYSICAL;
  EXPECT_EQ(GuiManager::GetTrailColor(&weapon), engine::Color::white());
  EXPECT_EQ(GuiManager::GetTrailColor(nullptr), engine::Color::white());
}

}  // namespace
