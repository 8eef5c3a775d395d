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

TEST(MessagePanel, ShownMessagesQueueAndTheLastMessageReplacesThem) {
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  auto& gui = rt.CreateObject("Gui").AddComponent<GuiManager>();
  gui.ShowMessage("KEY_ONE", Duration::SHORT, Priority::NORMAL, {});  // no panel: nothing to show on
  auto& panel = rt.CreateObject("Panel").AddComponent<InfoPanelScript>();
  gui.infoPanel = &panel;
  gui.ShowMessage("KEY_ONE", Duration::SHORT, Priority::NORMAL, {});
  gui.ShowImportantMessage("KEY_TWO", Duration::LONG, Priority::HIGH);
  ASSERT_EQ(panel.messages().size(), 2u);
  EXPECT_EQ(panel.messages()[1].duration, Duration::LONG);
  EXPECT_EQ(panel.messages()[1].priority, Priority::HIGH);
  EXPECT_EQ(gui.importantMessageKeys, std::vector<std::string>{"KEY_TWO"});

  gui.ShowAndHideLastMessage("KEY_THREE", Duration::NORMAL, Priority::LOW, {});
  ASSERT_EQ(panel.messages().size(), 1u);
  EXPECT_EQ(panel.messages()[0].priority, Priority::LOW);
  gui.HideMessage();
  EXPECT_TRUE(panel.messages().empty());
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
