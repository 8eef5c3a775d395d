// The start-level hints on the booted game's tutorial floor: the pointers over the control to use
// next and the touch icons, frame by frame on the game's clock. The floor's HUD has no forward
// button of its own: the test gives it one, and touch icons of a known size for the scene's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "player/ButtonController.h"
#include "player/PlayerController.h"
#include "player/Joystick.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/ScreenFade.h"
#include "session/tests/BootedRuntime.h"
#include "stats/CharacterStats.h"
#include "types/CustomScene.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/GuiTutorialHints.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/AbstractDestructable.h"
#include "world/AbstractInteractable.h"
#include "world/LevelInteractables.h"
#include "world/QuestAndTipTriggers.h"
#include "world/TipManager.h"

namespace game {
namespace {

constexpr float kDelta = 0.02f;
constexpr engine::Vec2 kIconSize{100, 100};
// Where the pointer's fingertip sits relative to its centre (22 % / 80 % of the icon).
constexpr engine::Vec2 kTipFromCentre{(0.22f - 0.5f) * kIconSize.x, (0.8f - 0.5f) * kIconSize.y};

engine::Vec2 Centre(const engine::SceneObject& o) {
  const engine::Vec3 p = o.transform().position();
  return {p.x, p.y};
}

struct StartLevel : session_test::BootedRuntime {
  PlayerCharacter* hero = nullptr;
  GuiManager* gui = nullptr;
  ButtonController* buttons = nullptr;
  PlayerControls* controls = nullptr;
  engine::SceneObject* forward = nullptr;

  StartLevel() : BootedRuntime(kDelta) {
    if (SelectNewCharacter(GameData::Instance(), "Hero", CharacterClass::WARDEN, false)) return;
    CustomSceneManager::LoadScene(CustomScene::GAME_MAIN);
    StepUntil([] { return GameManager::IsInstanceSet() && GameManager::Instance().levelLoaded; });
    hero = CharacterManager::GetPlayerCharacter();
    gui = GuiManager::InstanceIfSet();
    if (!hero || !gui || !gui->buttonController) return;
    buttons = gui->buttonController.Get();
    controls = hero->Controller()->controls.Get();
    // Touch icons of a known size, hidden until a hint turns them on.
    engine::SceneObject& icon = rt.CreateObject("TouchIconInventory");
    icon.AddComponent<engine::ui::RectTransform>().SetSize(kIconSize);
    icon.AddComponent<engine::ui::Image>();
    icon.SetActive(false);
    gui->touchIconInventory = &icon;
    engine::SceneObject& heal = rt.CreateObject("TouchIconHeal");
    heal.SetActive(false);
    gui->touchIconHeal = &heal;
    forward = &rt.CreateObject("ForwardButton");
    Rect(*forward, {300, 100}, {120, 80});
    buttons->forwardButton = forward;
    Rect(*buttons->meleeButton, {700, 100}, {90, 90});
    Rect(*buttons->rangedButton, {700, 200}, {90, 90});
    Rect(*buttons->unlockButton, {600, 300}, {80, 80});
    Rect(*buttons->openChestButton, {600, 400}, {80, 80});
  }
  ~StartLevel() { AutoTestVirtualActions::Disable(); }

  static void Rect(engine::SceneObject& o, engine::Vec2 at, engine::Vec2 size) {
    auto* rect = o.GetComponent<engine::ui::RectTransform>();
    if (!rect) rect = &o.AddComponent<engine::ui::RectTransform>();
    rect->SetSize(size);
    o.transform().SetPosition({at.x, at.y, 0});
  }
  void StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) rt.Step(kDelta);
  }
  void Seconds(float s) { rt.StepFrames(static_cast<int>(s / kDelta + 0.5f), kDelta); }
  GuiTutorialHints& Hints() { return gui->TutorialHints(); }
  static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
  // The point the pointer shows with.
  static engine::Vec2 Tip(const engine::SceneObject& pointer) { return Centre(pointer) + kTipFromCentre; }
  void Press(const char* action) {
    AutoTestVirtualActions::Enable();
    AutoTestVirtualActions::SetButton(action, true);
    rt.Step(kDelta);
    AutoTestVirtualActions::SetButton(action, false);
    rt.Step(kDelta);
  }
  void CloseSheet() {
    Press(PlayerControls::ACTION_OPEN_INVENTORY);
    StepUntil([&] { return !gui->characterTabs->IsGuiOverlayShown() && !GameManager::IsGamePaused(); }, 200);
  }
  // Played until the hint check has run with what the test set.
  void Check() { Seconds(0.3f); }
  TipManager::Tip& TipOf(TipId id) { return *TipManager::Instance().GetTip(id); }
};

#define REQUIRE_FLOOR(f)                                      \
  ASSERT_NE((f).hero, nullptr);                               \
  ASSERT_TRUE(LevelManager::IsStartLevel());                  \
  ASSERT_NE((f).controls, nullptr)

TEST(StartLevelHints, TheMovementPointerWaitsForAClearScreenThenRestsOrSlidesByScheme) {
  StartLevel f;
  REQUIRE_FLOOR(f);
  // The fade must have been clear for a whole second of real time first.
  float clearSince = -1.0f;
  for (int i = 0; i < 1000 && !StartLevel::Shown(f.Hints().tutorialMovementHint); ++i) {
    if (ScreenFade::CurrentAlpha() > 0.0f) clearSince = -1.0f;
    else if (clearSince < 0.0f) clearSince = engine::Time::realtimeSinceStartup();
    f.rt.Step(kDelta);
  }
  ASSERT_TRUE(StartLevel::Shown(f.Hints().tutorialMovementHint));
  ASSERT_GE(clearSince, 0.0f);
  const float waited = engine::Time::realtimeSinceStartup() - clearSince;
  EXPECT_GE(waited, 1.0f - 1e-4f);
  EXPECT_LE(waited, 1.0f + 2 * kDelta + 1e-4f);
  engine::SceneObject& pointer = *f.Hints().tutorialMovementHint;
  // It points at the movement control of the scheme played: its stick, or its forward button.
  const auto anchorOf = [&f](ControlScheme scheme) -> engine::SceneObject& {
    const bool stick = scheme >= ControlScheme::JOYSTICK_STRAFING_LEFT && f.controls->joystick;
    return stick ? f.controls->joystick->sceneObject() : *f.forward;
  };
  EXPECT_EQ(pointer.transform().parent(), &anchorOf(f.controls->controlScheme).transform());
  for (const auto* image : pointer.GetComponentsInChildren<engine::ui::Image>(true)) EXPECT_FALSE(image->raycastTarget);

  // How far above the control's centre the fingertip rides over one slide cycle.
  struct Case {
    ControlScheme scheme;
    float controlHeight;
    float highest;
  };
  const Case cases[] = {
      {ControlScheme::BUTTONS_STRAFING_BOTTOM, 1000, 0},  // button schemes: no slide
      {ControlScheme::BUTTONS_STRAFING_LEFT, 80, 0},
      {ControlScheme::JOYSTICK_STRAFING_LEFT, 80, 32},  // 2 × 20 % of the height
      {ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, 80, 32},
      {ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, 1000, 200},  // at most 200
  };
  for (const Case& c : cases) {
    f.controls->controlScheme = c.scheme;
    StartLevel::Rect(anchorOf(c.scheme), {300, 100}, {120, c.controlHeight});
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 2 * static_cast<int>(1.35f / kDelta); ++i) {
      f.rt.Step(kDelta);
      const float rise = StartLevel::Tip(pointer).y - 100.0f;
      EXPECT_NEAR(StartLevel::Tip(pointer).x, 300.0f, 1e-3f);
      lowest = std::min(lowest, rise);
      highest = std::max(highest, rise);
    }
    EXPECT_NEAR(highest, c.highest, 1e-2f) << static_cast<int>(c.scheme) << " " << c.controlHeight;
    EXPECT_LE(lowest, c.highest * 2 * kDelta + 1e-2f) << static_cast<int>(c.scheme);
    EXPECT_GE(lowest, -1e-2f);
  }

  // The sheet hides it; closing it brings it back.
  f.Press(PlayerControls::ACTION_OPEN_INVENTORY);
  ASSERT_TRUE(f.gui->characterTabs->IsGuiOverlayShown());
  f.rt.Step(kDelta);
  EXPECT_FALSE(StartLevel::Shown(f.Hints().tutorialMovementHint));
  f.CloseSheet();
  ASSERT_FALSE(f.gui->characterTabs->IsGuiOverlayShown());
  f.rt.Step(kDelta);
  EXPECT_TRUE(StartLevel::Shown(f.Hints().tutorialMovementHint));

  // The first step ends it for good.
  EXPECT_TRUE(f.gui->TutorialMovementHintPending());
  f.gui->TutorialMovementUsed();
  EXPECT_FALSE(f.gui->TutorialMovementHintPending());
  f.Seconds(2.0f);
  EXPECT_FALSE(StartLevel::Shown(f.Hints().tutorialMovementHint));
}

TEST(StartLevelHints, TheHealIconShowsOnceALowHealthPhaseUntilHealthRecovers) {
  StartLevel f;
  REQUIRE_FLOOR(f);
  f.hero->equipment->potion = std::make_shared<CustomPotion>();
  Health& health = *f.hero->Stats()->HealthStat();
  const std::int32_t max = health.MaxHealth();
  ASSERT_GE(max, 100);
  const auto setHealthShare = [&](int percent) {
    health.SetStatCurrentValue(max * percent / 100);
    f.hero->SetInCombat(true);
    f.Check();
  };
  const auto healIcon = [&] { return f.gui->touchIconHeal->activeSelf(); };
  f.Check();
  ASSERT_TRUE(f.buttons->healingButton->activeSelf());  // the worn potion shows the heal button

  setHealthShare(30);
  EXPECT_FALSE(healIcon());
  setHealthShare(29);
  EXPECT_TRUE(healIcon());
  EXPECT_TRUE(f.Hints().tutorialLowHealthHint);

  // Drinking switches it off, and it stays off while health is still low.
  f.gui->TutorialPotionUsed();
  EXPECT_FALSE(healIcon());
  setHealthShare(20);
  EXPECT_FALSE(healIcon());
  // Back at 30 % a new low phase may show it again.
  setHealthShare(30);
  setHealthShare(25);
  EXPECT_TRUE(healIcon());
  // Out of combat the hint's conditions no longer hold: off.
  f.hero->SetInCombat(false);
  f.Check();
  EXPECT_FALSE(healIcon());
  // At full health it is off as well.
  setHealthShare(25);
  EXPECT_TRUE(healIcon());
  health.SetStatCurrentValue(max);
  f.Check();
  EXPECT_FALSE(healIcon());
}

TEST(StartLevelHints, AtTheWebTheInventoryIconOrTheAttackPointerUntilTheFirstAttack) {
  StartLevel f;
  REQUIRE_FLOOR(f);
  f.gui->TutorialMovementUsed();
  ASSERT_TRUE(f.hero->equipment->HasNoWeapon());
  // The tutorial web, 3 units in front of the hero, completing the web tip when broken.
  engine::SceneObject& webObject = f.rt.CreateObject("TutorialWeb");
  webObject.AddComponent<engine::BoxCollider>(engine::Vec3{0.2f, 2, 2});
  WebDestructable& web = webObject.AddComponent<WebDestructable>();
  TipCompletedTrigger& trigger = f.rt.CreateObject("WebTip").AddComponent<TipCompletedTrigger>();
  trigger.tipId = TipId::TUTORIAL__DESTROY_WEB;
  web.destroyedTriggers.emplace_back(&trigger);
  const engine::Vec3 heroAt = f.hero->transform().position();
  const auto placeWeb = [&](float distance) {
    webObject.transform().SetPosition(heroAt + engine::Vec3{distance + 0.1f, 0, 0});
    f.Check();
  };
  const auto inventoryIcon = [&] { return f.gui->touchIconInventory->activeSelf(); };

  placeWeb(3.0f);
  EXPECT_TRUE(inventoryIcon());
  EXPECT_FALSE(StartLevel::Shown(f.Hints().tutorialAttackHint));
  placeWeb(3.6f);  // beyond 3.5 units
  EXPECT_FALSE(inventoryIcon());

  // With a weapon: the attack pointer on the melee button until the first attack.
  auto sword = std::make_shared<CustomWeapon>();
  sword->slotType = CustomSlotType::MAIN_WEAPON;
  f.hero->equipment->mainWeapon = sword;
  placeWeb(3.0f);
  EXPECT_FALSE(inventoryIcon());
  ASSERT_TRUE(f.buttons->meleeButton->activeSelf());
  ASSERT_TRUE(StartLevel::Shown(f.Hints().tutorialAttackHint));
  engine::SceneObject& pointer = *f.Hints().tutorialAttackHint;
  EXPECT_EQ(pointer.transform().parent(), &f.buttons->meleeButton->transform());
  const engine::Vec2 tip = StartLevel::Tip(pointer);
  EXPECT_NEAR(tip.x, 700.0f, 1e-3f);
  EXPECT_NEAR(tip.y, 100.0f, 1e-3f);
  f.gui->TutorialAttackUsed();
  EXPECT_FALSE(pointer.activeSelf());
  f.Check();
  EXPECT_FALSE(pointer.activeSelf());
  // Walking away and back shows it again.
  placeWeb(5.0f);
  placeWeb(3.0f);
  EXPECT_TRUE(pointer.activeSelf());

  // The sheet refuses the icon and hides the pointer.
  f.hero->equipment->mainWeapon = nullptr;
  f.Press(PlayerControls::ACTION_OPEN_INVENTORY);
  ASSERT_TRUE(f.gui->characterTabs->IsGuiOverlayShown());
  f.Check();
  EXPECT_FALSE(inventoryIcon());
  EXPECT_FALSE(pointer.activeSelf());

  // Once the web tip is done nothing points at the web.
  f.CloseSheet();
  f.Check();
  EXPECT_TRUE(inventoryIcon());
  f.TipOf(TipId::TUTORIAL__DESTROY_WEB).completed = true;
  f.Check();
  EXPECT_FALSE(inventoryIcon());
}

TEST(StartLevelHints, TheUnlockAndOpenButtonsGetPointersForTheDoorWithItsKeyAndTheSarcophagus) {
  StartLevel f;
  REQUIRE_FLOOR(f);
  f.gui->TutorialMovementUsed();
  // A grid scheme: the hero's interaction target is the object he faces.
  f.controls->controlScheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  DoorInteractable& door = f.rt.CreateObject("Door").AddComponent<DoorInteractable>();
  door.locked = true;
  door.requiredKeyType = CustomItemType::KEY_GOLD;
  f.hero->facingInteractable = &door;
  f.Check();
  ASSERT_EQ(f.hero->Controller()->GetInteractionTarget(), &door);
  // Without the key: the locked button, no pointer.
  EXPECT_FALSE(StartLevel::Shown(f.Hints().tutorialDoorHint));
  f.hero->equipment->lootedItems.push_front(std::make_shared<CustomItem>(CustomItemType::KEY_GOLD, 0));
  f.Check();
  ASSERT_TRUE(f.buttons->unlockButton->activeSelf());
  ASSERT_TRUE(StartLevel::Shown(f.Hints().tutorialDoorHint));
  engine::SceneObject& doorPointer = *f.Hints().tutorialDoorHint;
  EXPECT_EQ(doorPointer.transform().parent(), &f.buttons->unlockButton->transform());
  EXPECT_NEAR(StartLevel::Tip(doorPointer).x, 600.0f, 1e-3f);
  EXPECT_NEAR(StartLevel::Tip(doorPointer).y, 300.0f, 1e-3f);
  // Using a door ends the door pointer for this visit.
  f.gui->TutorialDoorUsed();
  EXPECT_FALSE(doorPointer.activeSelf());
  f.Check();
  EXPECT_FALSE(doorPointer.activeSelf());

  // The sarcophagus: the tutorial loot chest, until its tip is done.
  ChestInteractable& chest = f.rt.CreateObject("Sarcophagus").AddComponent<ChestInteractable>();
  chest.lootType = CustomLootType::TUTORIAL_LOOT_01;
  f.hero->facingInteractable = &chest;
  f.Check();
  ASSERT_TRUE(f.buttons->openChestButton->activeSelf());
  ASSERT_TRUE(StartLevel::Shown(f.Hints().tutorialSarcophagusHint));
  engine::SceneObject& chestPointer = *f.Hints().tutorialSarcophagusHint;
  EXPECT_EQ(chestPointer.transform().parent(), &f.buttons->openChestButton->transform());
  EXPECT_NEAR(StartLevel::Tip(chestPointer).y, 400.0f, 1e-3f);
  chest.lootType = CustomLootType::COMMON_CHEST_LOOT;  // any other chest: none
  f.Check();
  EXPECT_FALSE(chestPointer.activeSelf());
  chest.lootType = CustomLootType::TUTORIAL_LOOT_01;
  f.Check();
  EXPECT_TRUE(chestPointer.activeSelf());
  f.TipOf(TipId::TUTORIAL__OPEN_SARCOPHAGUS).completed = true;
  f.Check();
  EXPECT_FALSE(chestPointer.activeSelf());
}

TEST(StartLevelHints, AwayFromTheStartLevelEverythingIsOffAndTheNextVisitStartsAgain) {
  StartLevel f;
  REQUIRE_FLOOR(f);
  f.StepUntil([&] { return StartLevel::Shown(f.Hints().tutorialMovementHint); }, 1000);
  ASSERT_TRUE(StartLevel::Shown(f.Hints().tutorialMovementHint));
  f.hero->equipment->potion = std::make_shared<CustomPotion>();
  Health& health = *f.hero->Stats()->HealthStat();
  health.SetStatCurrentValue(health.MaxHealth() / 10);
  f.hero->SetInCombat(true);
  f.Check();
  ASSERT_TRUE(f.gui->touchIconHeal->activeSelf());
  f.gui->TutorialMovementUsed();
  f.gui->TutorialDoorUsed();

  LevelManager& levels = LevelManager::Instance();
  levels.currentFloor = DungeonFloor::MINES_1;
  f.rt.Step(kDelta);
  EXPECT_FALSE(StartLevel::Shown(f.Hints().tutorialMovementHint));
  EXPECT_FALSE(f.gui->touchIconHeal->activeSelf());
  const GuiTutorialHints& h = f.Hints();
  EXPECT_FALSE(h.tutorialMovementDismissed || h.tutorialDoorHintDismissed || h.tutorialLowHealthHint ||
               h.tutorialMovementFadeReady);
  EXPECT_EQ(h.tutorialMovementTransparentSince, -1.0f);

  // Back on the start level the pointer comes back after a clear second.
  levels.currentFloor = DungeonFloor::TUTORIAL;
  f.hero->SetInCombat(false);
  health.SetStatCurrentValue(health.MaxHealth());
  f.Seconds(0.5f);
  EXPECT_FALSE(StartLevel::Shown(f.Hints().tutorialMovementHint));
  f.Seconds(1.0f);
  EXPECT_TRUE(StartLevel::Shown(f.Hints().tutorialMovementHint));
}

}  // namespace
}  // namespace game
