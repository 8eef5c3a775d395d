// A HUD skill button on its own: its readiness answers, its press, its cooldown label in play
// time, its interactable and greyed verdicts and the energy fill of its coloured layer.
#include <gtest/gtest.h>

#include "combat/CustomAction.h"
#include "combat/CustomSkill.h"
#include "combat/PlayerSkills.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "items/CustomItemGenerator.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "platform/input/InputMapping.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "stats/Energy.h"
#include "stats/PlayerStats.h"
#include "ui/screens/hud/UIButtonAction.h"
#include "ui/screens/tests/HudScene.h"

namespace {


class Skill : public game::CustomSkill {
 public:
  bool possible = true;
  bool SkillPossible() override { return possible && game::CustomSkill::SkillPossible(); }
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

// A hero with statistics and a controller, and a learned skill with a five-second cooldown in
// slot 1 of a shown button with its icons, label and ready animator. Without a tree the button
// keeps the skill it is given; `WithTree` puts the skill in the hero's tree instead.
struct ButtonScene : hudtest::HeroScene {
  game::PlayerControls* controls = nullptr;
  Skill* skill = nullptr;
  Action* action = nullptr;
  game::UIButtonAction* button = nullptr;
  engine::ui::Image* coloured = nullptr;
  engine::ui::Text* label = nullptr;
  engine::Animator* ready = nullptr;

  explicit ButtonScene(bool withTree = false) {
    platform::InputSystem::Get();  // the hero controller reads its presses once input is ready
    engine::SceneObject& h = hero->sceneObject();
    hero->idle = true;
    h.AddComponent<game::PlayerStats>();
    auto& controller = h.AddComponent<game::PlayerController>();
    controls = &h.AddComponent<game::PlayerControls>();
    controller.controls = controls;
    controller.character = hero;
    hero->controller = &controller;
    engine::SceneObject& s = rt.CreateObject("Skill");
    skill = &s.AddComponent<Skill>();
    action = &s.AddComponent<Action>();
    skill->action = action;
    skill->unlocked = true;
    skill->rank = 1;
    skill->cooldown = 5.0f;
    skill->idleRequired = false;
    skill->slot = 1;
    if (withTree) {
      auto& tree = h.AddComponent<game::PlayerSkills>();
      hero->skills = &tree;
      tree.SetBlockSkill(1, 1, skill);
    }
    engine::SceneObject& holder = rt.CreateObject("Holder");
    button = &holder.AddComponent<game::UIButtonAction>();
    engine::SceneObject& widget = rt.CreateObject("SkillSlot1Button");
    button->button = &widget.AddComponent<engine::ui::Button>();
    engine::SceneObject& icon = rt.CreateObject("Icon");
    icon.transform().SetParent(&widget.transform(), false);
    coloured = &icon.AddComponent<engine::ui::Image>();
    button->skillImage = coloured;
    button->skillImageGrayScale = &rt.CreateObject("Grey").AddComponent<engine::ui::Image>();
    label = &rt.CreateObject("Label").AddComponent<engine::ui::Text>();
    button->buttonText = label;
    ready = &rt.CreateObject("Ready").AddComponent<engine::Animator>();
    button->skillReadyAnimator = ready;
    if (!withTree) button->skill = skill;
    controls->slot1Button = button;
  }

  game::Energy& HeroEnergy() { return *hero->Stats()->EnergyStat(); }
  bool Interactable() const { return button->button->interactable; }
  bool ColouredShown() const { return coloured->sceneObject().activeSelf(); }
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
  ButtonScene scene(true);
  auto& tree = *scene.hero->skills;
  scene.skill->SetSlot(-1);
  scene.button->slot = 3;
  scene.Frames(1);
  EXPECT_FALSE(scene.button->HasSkill());
  EXPECT_FALSE(scene.button->ButtonShown());  // nothing in slot 3 yet

  scene.skill->SetSlot(3);
  tree.OnSkillSelected.Raise(&tree);
  EXPECT_EQ(scene.button->skill.Get(), scene.skill);
  EXPECT_TRUE(scene.button->ButtonShown());

  scene.skill->cooldown = 1.0f;
  ASSERT_TRUE(scene.button->Perform());
  ASSERT_TRUE(scene.skill->IsOnCooldown());
  scene.Frames(5);
  EXPECT_TRUE(scene.skill->IsOnCooldown());
  scene.rt.SetTimeScale(0.0f);  // paused
  scene.Frames(20);
  EXPECT_TRUE(scene.skill->IsOnCooldown());
  scene.rt.SetTimeScale(2.0f);  // the clock runs on scaled time
  scene.Frames(4);
  EXPECT_FALSE(scene.skill->IsOnCooldown());
  EXPECT_FLOAT_EQ(scene.skill->elapsedCooldownTime, 0.0f);

  scene.skill->SetSlot(-1);
  tree.OnSkillSelected.Raise(&tree);
  EXPECT_FALSE(scene.button->HasSkill());
  EXPECT_FALSE(scene.button->ButtonShown());
}

// The label shows the whole seconds left rounded up, only ever counting down; it stands still
// while paused and empties in the frame the cooldown ends.
TEST(SkillButton, TheCountdownLabelCountsWholeSecondsInPlayTimeAndFreezesWhilePaused) {
  constexpr float dt = 0.125f;  // held exactly by floats, so the end falls on a known frame
  ButtonScene scene(true);
  scene.skill->cooldown = 3.0f;
  scene.Frames(1, dt);
  ASSERT_TRUE(scene.Interactable());
  ASSERT_TRUE(scene.button->Perform());
  scene.skill->elapsedCooldownTime = 0.5f;  // 2.5 s left
  scene.Frames(1, dt);
  EXPECT_EQ(scene.label->text, "3");
  EXPECT_FALSE(scene.Interactable());
  EXPECT_FALSE(scene.ColouredShown());  // greyed while reloading

  scene.rt.SetTimeScale(0.0f);
  scene.Frames(30, dt);
  EXPECT_EQ(scene.label->text, "3");
  EXPECT_FLOAT_EQ(scene.skill->elapsedCooldownTime, 0.625f);
  scene.rt.SetTimeScale(1.0f);
  scene.Frames(5, dt);  // 1.875 s left after the last frame read 2.0
  EXPECT_EQ(scene.label->text, "2");
  scene.skill->elapsedCooldownTime = 2.8f;  // 0.2 s left
  scene.Frames(1, dt);
  EXPECT_EQ(scene.label->text, "1");
  scene.skill->elapsedCooldownTime = 2.75f;
  scene.Frames(2, dt);  // 0.125 s left, then none
  EXPECT_EQ(scene.label->text, "1");
  EXPECT_TRUE(scene.skill->IsOnCooldown());
  scene.Frames(1, dt);  // the elapsed time reached the amount
  EXPECT_FALSE(scene.skill->IsOnCooldown());
  EXPECT_EQ(scene.label->text, "");
  EXPECT_EQ(scene.button->lastCooldownNumberShown, -1);
  EXPECT_TRUE(scene.Interactable());
  EXPECT_TRUE(scene.ColouredShown());
}

// A press through the on-screen button, as the scene binds it, holds the slot in the hero's
// wrapper, whose gate queues it; the controller's skill step performs it and the cooldown runs.
TEST(SkillButton, PressingAReadyButtonStartsTheSkillAndItsCooldown) {
  ButtonScene scene(true);
  scene.Frames(1);
  scene.button->StartPressSlot1();
  EXPECT_TRUE(scene.controls->slot1SkillUIButtonPressed);
  ASSERT_TRUE(scene.controls->CanPerformSlot1Skill());
  ASSERT_TRUE(scene.hero->Controller()->UseSlot1Skill());
  scene.button->EndPressSlot1();
  EXPECT_FALSE(scene.controls->slot1SkillUIButtonPressed);
  EXPECT_EQ(scene.action->started, 1);
  EXPECT_TRUE(scene.skill->IsOnCooldown());
  scene.Frames(2);
  EXPECT_EQ(scene.label->text, "5");
  EXPECT_FALSE(scene.Interactable());
  EXPECT_TRUE(scene.ready->triggerLog().empty());
  // The ready animation plays when the button becomes interactable again.
  scene.skill->elapsedCooldownTime = 5.0f;
  scene.Frames(1);
  EXPECT_TRUE(scene.Interactable());
  ASSERT_EQ(scene.ready->triggerLog().size(), 1u);
  EXPECT_EQ(scene.ready->triggerLog()[0].name, "Activate");
}

TEST(SkillButton, ASkillCostingMoreEnergyThanThereIsFillsItsLayerByTheShareAndIsNotInteractable) {
  ButtonScene scene(true);
  scene.skill->energyRequired = 40;
  scene.Frames(1);
  scene.HeroEnergy().SetStatCurrentValue(10);
  scene.Frames(1);
  EXPECT_FALSE(scene.Interactable());
  EXPECT_TRUE(scene.ColouredShown());
  scene.Frames(3);  // the fill tween's 0.2 s
  EXPECT_FLOAT_EQ(scene.coloured->fillAmount, 0.25f);
  EXPECT_EQ(scene.coloured->type, engine::ui::Image::Type::Filled);
  EXPECT_EQ(scene.coloured->fillMethod, engine::ui::Image::FillMethod::Vertical);
  EXPECT_EQ(scene.coloured->fillOrigin, engine::ui::Image::OriginVertical::Bottom);
  EXPECT_FALSE(scene.button->Perform());
  EXPECT_EQ(scene.action->started, 0);

  scene.HeroEnergy().SetStatCurrentValue(40);
  scene.Frames(3);
  EXPECT_TRUE(scene.Interactable());
  EXPECT_FLOAT_EQ(scene.coloured->fillAmount, 1.0f);
}

// A skill with a refresh time keeps its button until the next refresh instant, and those wait
// while the hero is busy for it.
TEST(SkillButton, ALostPossibilityDisablesARefreshedButtonOnlyAtTheNextRefreshInstant) {
  ButtonScene scene;
  scene.skill->buttonInteractionRefreshTime = 0.5f;
  scene.skill->idleRequired = true;
  scene.Frames(1);
  ASSERT_TRUE(scene.Interactable());
  scene.skill->possible = false;
  scene.Frames(4);
  EXPECT_TRUE(scene.Interactable());
  scene.hero->idle = false;  // refresh instants wait for an idle hero
  scene.Frames(10);
  EXPECT_TRUE(scene.Interactable());
  scene.hero->idle = true;
  scene.Frames(2);
  EXPECT_FALSE(scene.Interactable());
  scene.skill->possible = true;
  scene.Frames(1);  // a usable skill is interactable at once
  EXPECT_TRUE(scene.Interactable());
}

// A skill that asks for equipment is usable only while the hero wears one of the things it asks for.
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
    game::PlayerEquipment& gear = *scene.gear;
    if (c.gear & BOW) gear.EquipItem(generator.GenerateBasicBow());
    if (c.gear & SWORD) gear.EquipItem(generator.GenerateBasicSword());
    if (c.gear & HAMMER) gear.EquipItem(generator.GenerateBasicTwoHandedHammer());
    if (c.gear & SHIELD) gear.EquipItem(generator.GenerateBasicShield());
    scene.skill->requiresRangedWeapon = c.ranged;
    scene.skill->requiresMeleeWeapon = c.melee;
    scene.skill->requiresTwoHandedMeleeWeapon = c.twoHanded;
    scene.skill->requiresShield = c.shield;
    EXPECT_EQ(scene.button->EquipmentRequirementsMet(), c.starts);
    scene.button->ReloadButtonInteractable();
    EXPECT_EQ(scene.Interactable(), c.starts);
    EXPECT_EQ(scene.ColouredShown(), c.starts);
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
      {"not unlocked", [](ButtonScene& s) { s.skill->unlocked = false; }},
      {"in no slot", [](ButtonScene& s) { s.skill->slot = -1; }},
      {"button hidden",
       [](ButtonScene& s) {
         s.button->button->sceneObject().SetActive(false);
         s.button->ReloadButtonInteractable();
       }},
      {"widget disabled", [](ButtonScene& s) { s.button->button->SetEnabled(false); }},
      {"not interactable", [](ButtonScene& s) { s.button->button->interactable = false; }},
      {"skill not possible", [](ButtonScene& s) { s.skill->possible = false; }},
      {"hero busy for an idle skill",
       [](ButtonScene& s) {
         s.skill->idleRequired = true;
         s.hero->idle = false;
       }},
      {"already running", [](ButtonScene& s) { s.button->actionStarted = true; }},
      {"attack presses disabled", [](ButtonScene& s) { s.controls->attackPressDisableUntilNoAttack = true; }},
      {"no action", [](ButtonScene& s) { s.skill->action = nullptr; }},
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

TEST(SkillButton, TheIdleRuleAsksTheHeroOnlyForASkillThatNeedsItAndRefusesDuringAWhirlwindStep) {
  ButtonScene scene;
  scene.hero->idle = false;
  EXPECT_TRUE(scene.button->IsIdleOrNotRequired());
  scene.skill->idleRequired = true;
  EXPECT_FALSE(scene.button->IsIdleOrNotRequired());
  EXPECT_FALSE(scene.button->StartCondition());
  scene.hero->idle = true;
  EXPECT_TRUE(scene.button->IsIdleOrNotRequired());
  EXPECT_TRUE(scene.button->StartCondition());

  scene.hero->Controller()->whirlwindGridStepInProgress = true;
  EXPECT_FALSE(scene.button->IsIdleOrNotRequired());  // needs idle
  scene.skill->idleRequired = false;
  EXPECT_TRUE(scene.button->IsIdleOrNotRequired());
  scene.skill->movementPossible = false;
  EXPECT_FALSE(scene.button->IsIdleOrNotRequired());
  scene.skill->movementPossible = true;
  scene.skill->id = game::Skill::WARDEN__CHARGE;
  EXPECT_FALSE(scene.button->IsIdleOrNotRequired());

  scene.button->skill = nullptr;
  EXPECT_FALSE(scene.button->CanPeformIfIdle());
  EXPECT_FALSE(scene.button->ButtonUsable());
}

TEST(SkillButton, InTheCityTheButtonIsOffForTheWholeLevel) {
  ButtonScene scene(true);
  auto& levels = scene.rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
  levels.currentLocation = game::CustomLocation::CITY;
  scene.Frames(2);
  EXPECT_FALSE(scene.button->locationEnabled);
  EXPECT_FALSE(scene.Interactable());
  EXPECT_FALSE(scene.ColouredShown());
  EXPECT_FALSE(scene.button->CanQueuePress());
  EXPECT_FALSE(scene.button->Perform());
}

TEST(SkillButton, AHiddenButtonReleasesItsHeldPressOnTheNextFrame) {
  ButtonScene scene(true);
  scene.Frames(1);
  scene.button->StartPressSlot1();
  ASSERT_TRUE(scene.controls->slot1SkillUIButtonPressed);
  scene.button->button->sceneObject().SetActive(false);
  scene.Frames(1);
  EXPECT_FALSE(scene.controls->slot1SkillUIButtonPressed);
}

}  // namespace
