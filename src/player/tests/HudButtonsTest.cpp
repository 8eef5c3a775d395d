// The HUD's action buttons: which attack button shows for what the hero carries and faces, the
// one interaction button for what it faces, and the handlers that forward presses. A release
// build carries none of the developer test actions.
#include <gtest/gtest.h>

#include <memory>

#include "characters/CharacterManager.h"
#include "characters/tests/CharacterBodies.h"
#include "combat/WardenCharacter.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CollisionMemoryScript.h"
#include "foundation/CustomUtils.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "player/ButtonController.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "player/tests/InputTestWorld.h"
#include "world/LevelInteractables.h"

namespace {

using engine::Vec3;
using game::ButtonController;
using game::CellType;

template <class T>
T& MakeCharacter(engine::Runtime& rt, const std::string& name, Vec3 at, bool friendly) {
  T& c = chartest::MakeCharacter<T>(rt, name, at, friendly);
  c.spawned = true;
  return c;
}

// A hero with a sword and a bow, its melee-range trigger, and the HUD's buttons.
class HudButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    game::CustomUtils::ResetCachedLayerMasks();
    rt.CreateObject("registry").AddComponent<game::CharacterManager>();
    hero = &MakeCharacter<game::WardenCharacter>(rt, "Hero", {0, 0, 0}, true);
    hero->sceneObject().SetTag("Player");
    controller = &hero->sceneObject().AddComponent<inputtest::WrapperOnlyController>();
    controls = &hero->sceneObject().AddComponent<game::PlayerControls>();
    controller->controls = controls;
    hero->controller = controller;
    equipment = &hero->sceneObject().AddComponent<game::PlayerEquipment>();
    hero->equipment = equipment;
    auto& range = rt.CreateObject("MeleeRange");
    range.transform().SetParent(&hero->transform(), false);
    auto& zone = range.AddComponent<engine::SphereCollider>(3.0f);
    zone.SetIsTrigger(true);
    range.AddComponent<game::CollisionMemoryScript>();
    controller->meleeButtonRangeCollider = &zone;

    auto& hud = rt.CreateObject("Hud");
    buttons = &hud.AddComponent<ButtonController>();
    for (auto* slot : {&buttons->meleeButton, &buttons->rangedButton, &buttons->emptyHandButton,
                       &buttons->openChestButton, &buttons->openDoorButton, &buttons->unlockButton,
                       &buttons->lockedButton, &buttons->ladderButton, &buttons->switchLeverButton,
                       &buttons->backToCityButton, &buttons->interactionBox, &buttons->interactionBoxHorizontal})
      *slot = &rt.CreateObject("Button");
    auto& lockedImage = rt.CreateObject("LockedImage");
    buttons->lockedButtonImage = &lockedImage.AddComponent<engine::ui::Image>();
    buttons->colorGold = {1, 0.8f, 0};

    sword = std::make_shared<game::CustomWeapon>();
    sword->slotType = game::CustomSlotType::MAIN_WEAPON;
    bow = std::make_shared<game::CustomWeapon>();
    bow->slotType = game::CustomSlotType::RANGED_WEAPON;
    equipment->mainWeapon = sword;
    equipment->rangedWeapon = bow;
    controller->hasRangedAttack = true;
    Frame();
  }

  void Frame() { rt.Step(0.02f); }
  bool Shown(const engine::Ref<engine::SceneObject>& button) const { return button->activeSelf(); }
  // The attack buttons as one picture: M melee, R ranged, E empty hand, - none.
  std::string AttackButtons() const {
    std::string s;
    if (Shown(buttons->meleeButton)) s += 'M';
    if (Shown(buttons->rangedButton)) s += 'R';
    if (Shown(buttons->emptyHandButton)) s += 'E';
    return s.empty() ? "-" : s;
  }
  game::EnemyCharacter& EnemyAt(Vec3 at) { return MakeCharacter<game::EnemyCharacter>(rt, "Goblin", at, false); }
  game::ChestInteractable& Chest() {
    auto& chest = rt.CreateObject("Chest").AddComponent<game::ChestInteractable>();
    controller->facingInteractable = &chest;
    return chest;
  }

  engine::Runtime rt;
  game::WardenCharacter* hero = nullptr;
  game::PlayerController* controller = nullptr;
  game::PlayerControls* controls = nullptr;
  game::PlayerEquipment* equipment = nullptr;
  ButtonController* buttons = nullptr;
  std::shared_ptr<game::CustomWeapon> sword, bow;
};

TEST_F(HudButtons, RangedWithoutAnEnemyNearMeleeOnceOneIsInRangeUnlessTheRangedActionIsHeld) {
  EXPECT_EQ(AttackButtons(), "R");
  game::EnemyCharacter& goblin = EnemyAt({2, 0, 0});
  Frame();
  ASSERT_TRUE(controller->EnemyCharacterInMeleeRange());
  EXPECT_EQ(AttackButtons(), "M");
  controls->rangedAttackActionPressed = true;  // the ranged action held this frame
  Frame();
  EXPECT_EQ(AttackButtons(), "R");
  controls->rangedAttackActionPressed = false;
  goblin.transform().SetPosition({9, 0, 0});
  Frame();
  Frame();
  EXPECT_EQ(AttackButtons(), "R");
}

TEST_F(HudButtons, TheAttackButtonFollowsTheWeaponsWorn) {
  struct Case {
    const char* name;
    bool main, ranged, rangedAttack, transformed;
    const char* expected;
  } cases[] = {
      {"sword and bow", true, true, true, false, "R"},
      {"sword only", true, false, false, false, "M"},
      {"bow only", false, true, true, false, "R"},
      {"bow without its attack", false, true, false, false, "R"},
      {"nothing", false, false, false, false, "E"},
      {"werewolf", true, true, true, true, "M"},
  };
  for (const Case& c : cases) {
    equipment->mainWeapon = c.main ? sword : nullptr;
    equipment->rangedWeapon = c.ranged ? bow : nullptr;
    controller->hasRangedAttack = c.rangedAttack;
    hero->transformed = c.transformed;
    Frame();
    EXPECT_EQ(AttackButtons(), c.expected) << c.name;
  }
}

TEST_F(HudButtons, AQueuedAttackKeepsTheButtonSet) {
  EXPECT_EQ(AttackButtons(), "R");
  controls->AddNewAttackToQueued(game::InputEntryType::MELEE_ATTACK);
  ASSERT_TRUE(controls->AnyAttackSkillQueued());
  EnemyAt({2, 0, 0});
  Frame();
  Frame();
  EXPECT_EQ(AttackButtons(), "R");  // unchanged under the pending attack
  controls->ClearAttackQueued();
  Frame();
  EXPECT_EQ(AttackButtons(), "M");
}

TEST_F(HudButtons, ALockedChestOffersUnlockWithTheKeyAndATintedLockWithout) {
  game::ChestInteractable& chest = Chest();
  chest.locked = true;
  chest.requiredKeyType = game::CustomItemType::KEY_GOLD;
  Frame();
  EXPECT_FALSE(Shown(buttons->unlockButton));
  EXPECT_TRUE(Shown(buttons->lockedButton));
  EXPECT_EQ(buttons->lockedButtonImage->color, buttons->colorGold);
  EXPECT_FALSE(Shown(buttons->openChestButton));
  EXPECT_EQ(AttackButtons(), "-");  // an interaction button hides the attack buttons
  EXPECT_TRUE(Shown(buttons->interactionBox));

  equipment->lootedItems.push_front(std::make_shared<game::CustomItem>(game::CustomItemType::KEY_GOLD, 0));
  Frame();
  EXPECT_TRUE(Shown(buttons->unlockButton));
  EXPECT_FALSE(Shown(buttons->lockedButton));

  // A chest opened by another kind of key shows no locked button.
  equipment->lootedItems.clear();
  chest.requiredKeyType = game::CustomItemType::KEY_EXIT;
  Frame();
  EXPECT_FALSE(Shown(buttons->lockedButton));
}

TEST_F(HudButtons, AChestShowsItsButtonUntilItsLootHasDropped) {
  game::ChestInteractable& chest = Chest();
  Frame();
  EXPECT_TRUE(Shown(buttons->openChestButton));
  EXPECT_TRUE(Shown(buttons->interactionBoxHorizontal));
  chest.lootDropped = true;
  Frame();
  EXPECT_FALSE(Shown(buttons->openChestButton));
  EXPECT_FALSE(Shown(buttons->unlockButton));
  EXPECT_FALSE(Shown(buttons->lockedButton));
  EXPECT_EQ(AttackButtons(), "R");
  EXPECT_FALSE(Shown(buttons->interactionBoxHorizontal));
}

TEST_F(HudButtons, AtMostOneInteractionButtonAndNoneWhileTheHeroMoves) {
  auto& ladder = rt.CreateObject("Ladder").AddComponent<game::LadderInteractable>();
  controller->facingInteractable = &ladder;
  Frame();
  EXPECT_TRUE(Shown(buttons->ladderButton));
  EXPECT_EQ(controller->schemeEightInteractionHighlightTarget.Get(), &ladder);
  hero->movementStarted = true;
  Frame();
  EXPECT_FALSE(Shown(buttons->ladderButton));
  EXPECT_FALSE(controller->schemeEightInteractionHighlightTarget);
  hero->movementStarted = false;
  auto& lever = rt.CreateObject("Lever").AddComponent<game::ActivatorInteractable>();
  controller->facingInteractable = &lever;
  Frame();
  EXPECT_FALSE(Shown(buttons->ladderButton));
  EXPECT_TRUE(Shown(buttons->switchLeverButton));
  lever.manualInteractionAllowed = false;
  Frame();
  EXPECT_FALSE(Shown(buttons->switchLeverButton));
}

TEST_F(HudButtons, HandlersForwardPressesAndTheCityTurnsAttackIntoInteract) {
  buttons->AttackUIButtonDown();
  EXPECT_TRUE(controls->attackUIButtonPressed);
  buttons->AttackUIButtonUp();
  buttons->ArrowUpStart();
  EXPECT_TRUE(controls->moveForwardUIButtonPressed);
  buttons->ArrowUpEnd();
  EXPECT_FALSE(controls->moveForwardUIButtonPressed);
  engine::ui::PointerEventData right;
  right.button = engine::ui::PointerButton::Right;
  buttons->InteractUIButtonDown(&right);  // a right mouse button does nothing
  EXPECT_FALSE(controls->IsInteractUIButtonPressed());
  buttons->locationEnabled = false;
  buttons->RangedAttackUIButtonDown();
  EXPECT_TRUE(controls->IsInteractUIButtonPressed());
  EXPECT_FALSE(controls->rangedAttackUIButtonPressed);
  buttons->DefenseUIButtonDown();
  EXPECT_FALSE(controls->defenseUIButtonPressed);
}

// The developer test actions are absent from a release build; nothing there can call them.
template <class T>
constexpr bool HasDeveloperActions = requires(T& b) {
  b.TestIncreaseHp();
} || requires(T& b) { b.TestFastRun(); } || requires(T& b) { b.TestInstaKill(); } || requires(T& b) {
  b.TestSave();
} || requires(T& b) { b.TestCycleAgeTier(); };

TEST(HudDeveloperActions, OnlyADeveloperBuildHasThem) {
#ifdef DUNGEON_DEVELOPER_BUILD
  EXPECT_TRUE(HasDeveloperActions<ButtonController>);
#else
  static_assert(!HasDeveloperActions<ButtonController>, "a release build carries developer actions");
  EXPECT_FALSE(HasDeveloperActions<ButtonController>);
#endif
}

}  // namespace
