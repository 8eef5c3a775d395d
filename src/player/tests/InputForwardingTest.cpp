// The hero controller's side of input: on-screen buttons forwarded to the wrapper, its events,
// the joystick reset of full-screen menus, the mouse-binding test, focus loss, pause and disabling
// dropping the targeting touches, and the tutorial sarcophagus tip.
#include <gtest/gtest.h>

#include "dungeon/DungeonCreator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "foundation/CustomPlatformUtils.h"
#include "player/Joystick.h"
#include "player/tests/InputTestWorld.h"
#include "session/GameData.h"
#include "types/Difficulty.h"
#include "ui/screens/GuiManager.h"
#include "world/TipManager.h"

namespace {

using game::ControlScheme;
using game::PlayerController;
using inputtest::InputWorld;

class ForwardingTest : public ::testing::Test, public InputWorld {};

TEST_F(ForwardingTest, ButtonsReachTheWrapper) {
  // One row ties a button's down and up methods on the controller to the flag they drive on the
  // wrapper. Member pointers let a single loop run every pair, and a new button needs only a new
  // row.
  struct Case {
    const char* name;
    void (PlayerController::*down)();
    void (PlayerController::*up)();
    bool game::PlayerControls::*held;
  };
  const Case cases[] = {
      {"forward", &PlayerController::SetMoveForwardUIButtonDown, &PlayerController::SetMoveForwardUIButtonUp,
       &game::PlayerControls::moveForwardUIButtonPressed},
      {"strafe right", &PlayerController::SetStrafeRightUIButtonDown, &PlayerController::SetStrafeRightUIButtonUp,
       &game::PlayerControls::strafeRightUIButtonPressed},
      {"turn left", &PlayerController::SetTurnLeftUIButtonDown, &PlayerController::SetTurnLeftUIButtonUp,
       &game::PlayerControls::turnLeftUIButtonPressed},
      {"slot 2", &PlayerController::Slot2SkillAttackUIButtonDown, &PlayerController::Slot2SkillUIButtonUp,
       &game::PlayerControls::slot2SkillUIButtonPressed},
      {"slot 5", &PlayerController::Slot5SkillAttackUIButtonDown, &PlayerController::Slot5SkillAttackUIButtonUp,
       &game::PlayerControls::slot5SkillUIButtonPressed},
      {"healing", &PlayerController::HealingUIButtonDown, &PlayerController::HealingUIButtonUp,
       &game::PlayerControls::healingUIButtonPressed},
  };
  // Each flag has to be set by its own down method and cleared by its own up method before the
  // next row starts. The streamed name tells which row failed.
  for (const Case& c : cases) {
    (controller->*c.down)();
    EXPECT_TRUE(controls->*c.held) << c.name;
    (controller->*c.up)();
    EXPECT_FALSE(controls->*c.held) << c.name;
  }
  // The backward button is checked through the wrapper's query instead of its flag, and it is
  // asked in the same frame as the press.
  controller->SetMoveBackwardUIButtonDown();
  EXPECT_TRUE(controls->IsMoveBackwardUIButtonPressedDown());
  controller->controls = nullptr;
  controller->SetMoveForwardUIButtonDown();  // no wrapper: nothing happens
}

TEST_F(ForwardingTest, TeleportEventReachesSubscribersUntilTheyLeave) {
  int seen = 0;
  // The token is the only handle for ending this subscription, so it is kept for the Remove call
  // below. The lambda captures by reference, which is fine because the counter lives until the
  // test ends.
  const auto token = controller->OnTeleportDone.Add([&](PlayerController* sender) {
    EXPECT_EQ(sender, controller);
    ++seen;
  });
  // TriggerMinimapRefresh raises OnTeleportDone and passes the controller itself as the sender.
  // The second call, made after Remove, must not reach the lambda, so the count ends at 1 and not
  // 2.
  controller->TriggerMinimapRefresh();
  controller->OnTeleportDone.Remove(token);
  controller->TriggerMinimapRefresh();
  EXPECT_EQ(seen, 1);
}

TEST_F(ForwardingTest, ArrivingByTeleportTellsTheHeroItsTile) {
  // The tiles are reached through a chain: the level manager holds the creator, the creator holds
  // the factory, and the factory lists the created tiles.
  auto& factory = rt.CreateObject("Factory").AddComponent<game::DungeonTileFactory>();
  auto& creator = rt.CreateObject("Creator").AddComponent<game::DungeonCreator>();
  creator.tileFactory = &factory;
  rt.CreateObject("Level").AddComponent<game::LevelManager>().dungeonCreator = &creator;
  // Makes a tile covering x0 to x1 along x and 0 to 10 along z, and adds it to the factory's list.
  // The returned pointer stays valid after the lambda because the component belongs to its scene
  // object.
  auto tile = [&](float x0, float x1) {
    auto& t = rt.CreateObject("Tile").AddComponent<game::TileInfo>();
    t.startPosition = {x0, 0, 0};
    t.endPosition = {x1, 0, 10};
    factory.createdTiles.push_back(&t);
    return &t;
  };
  game::TileInfo* west = tile(0, 10);
  game::TileInfo* east = tile(12, 22);
  // The point x 16, z 4 lies within 12..22 and 0..10, so it belongs to the east tile. The later
  // point at x 4 lies within 0..10, the west tile. The gap between x 10 and 12 keeps either answer
  // from being ambiguous.
  controller->transform().SetPosition({16, 0, 4});
  controller->TriggerMinimapRefresh();
  EXPECT_EQ(hero->currentTile.Get(), east);
  // The move back shows that a tile already set is replaced by the next arrival, not just filled
  // in when empty.
  controller->transform().SetPosition({4, 0, 4});
  controller->TriggerMinimapRefresh();
  EXPECT_EQ(hero->currentTile.Get(), west);
}

TEST_F(ForwardingTest, MenuOpeningReleasesTheJoysticks) {
  auto& stick = rt.CreateObject("Stick").AddComponent<game::GridJoystick>();
  auto& pad = rt.CreateObject("Pad").AddComponent<game::MoveRealJoystick>();
  // Both an on-screen stick and a gamepad stick are attached and held, so the test can tell which
  // of them a reset releases.
  controls->joystick = &stick;
  controls->moveRealJoystick = &pad;
  controls->controlScheme = ControlScheme::JOYSTICK_STRAFING_LEFT;
  stick.verticalTopPressed = pad.verticalTopPressed = true;
  // The wrapper needs a frame to turn the held sticks into a request to move forward.
  Frame();
  EXPECT_TRUE(controls->CanPerformMoveForward());
  // The last active controller type decides whether the gamepad stick is reset: with Mouse only
  // the on-screen stick lets go, with Joystick the gamepad stick does too.
  game::GameData::State().lastActiveControllerType = platform::ControllerType::Mouse;
  controller->ResetJoysticks();
  EXPECT_FALSE(stick.verticalTopPressed);
  EXPECT_TRUE(pad.verticalTopPressed);  // the gamepad stick is not the last controller used
  game::GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
  controller->ResetJoysticks();
  // The type lives in state reached through a static accessor, not in the fixture, so it is set
  // back to Mouse as soon as the reset is done.
  game::GameData::State().lastActiveControllerType = platform::ControllerType::Mouse;
  EXPECT_FALSE(pad.verticalTopPressed);
  // Several frames are run instead of one so that a forward request which outlasts the stick's
  // release has time to end.
  Frame(20);
  EXPECT_FALSE(controls->CanPerformMoveForward());  // the hero stops asking for the step
}

TEST_F(ForwardingTest, MouseBindingAnswersFromTheMapsAndCachesUnknownNames) {
  platform::InputPlayer* p = input.GetPlayer(0);
  // Off the desktop version nothing is bound to the mouse.
  EXPECT_FALSE(PlayerController::IsActionBoundToLeftMouseButton(p, "Attack/Interact"));
  EXPECT_FALSE(PlayerController::IsActionBoundToLeftMouseButton(nullptr, "Attack/Interact"));
  // The pcTest flag on a GameData component makes the game count as the desktop version. The
  // ASSERT stops the test if that fails, since the expectations below hold only there.
  rt.CreateObject("GameData").AddComponent<game::GameData>().pcTest = true;
  ASSERT_TRUE(game::CustomPlatformUtils::IsPCVersion());
  // The same action is asked about twice. It is bound to the left button, so the first answer is
  // true, while asking for button 1 gives false: the index matters, not just any mouse binding.
  EXPECT_TRUE(PlayerController::IsActionBoundToLeftMouseButton(p, "Attack/Interact"));
  EXPECT_FALSE(PlayerController::IsActionBoundToMouseButton(p, "Attack/Interact", 1));
  EXPECT_FALSE(PlayerController::IsActionBoundToLeftMouseButton(p, "Block"));  // keyboard only
  // The counter is read just before the two queries for the same unknown name. The first has to
  // look the id up and the second must not, so the total grows by one. Without a cached miss it
  // would grow by two.
  const int lookups = input.actionIdLookups();
  EXPECT_FALSE(PlayerController::IsActionBoundToLeftMouseButton(p, "No Such Action"));
  EXPECT_FALSE(PlayerController::IsActionBoundToLeftMouseButton(p, "No Such Action"));
  EXPECT_EQ(input.actionIdLookups(), lookups + 1);  // the unknown name is answered from the cache
}

TEST_F(ForwardingTest, SchemeEightFocusLossDropsAQueuedInteraction) {
  // The two passes run the same steps, once with focus loss and once with an application pause,
  // because both have to drop the interaction.
  for (bool focusLoss : {true, false}) {
    controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
    controls->SetInteractUIButtonPressed(true);
    // In this scheme a press of the interact button also queues an interaction. If nothing were
    // queued, the checks after the interruption would prove nothing, hence the ASSERT.
    ASSERT_TRUE(controls->interactQueued);
    focusLoss ? rt.SendFocus(false) : rt.SendPause(true);
    EXPECT_FALSE(controls->interactQueued);
    EXPECT_FALSE(controls->IsInteractUIButtonPressed());
    // Focus or the running state is given back so that the second pass starts from the normal
    // situation.
    focusLoss ? rt.SendFocus(true) : rt.SendPause(false);
  }
}

TEST_F(ForwardingTest, FocusLossPauseAndDisablingEndATouchAttackInEveryScheme) {
  // Step 0 loses focus, step 1 pauses and step 2 disables the controller. The first two are undone
  // at the end of each pass. Disabling is not, so it has to be the last step.
  for (int step = 0; step < 3; ++step) {
    // A button scheme is chosen on purpose: the touch attack flag has to be dropped here as well,
    // not only under the free movement scheme.
    controls->controlScheme = ControlScheme::BUTTONS_STRAFING_TOP;
    controls->schemeEightTouchAttackActive = true;
    if (step == 0) rt.SendFocus(false);
    if (step == 1) rt.SendPause(true);
    if (step == 2) controller->SetEnabled(false);
    EXPECT_FALSE(controls->schemeEightTouchAttackActive) << step;
    if (step == 0) rt.SendFocus(true);
    if (step == 1) rt.SendPause(false);
  }
  controls->schemeEightTouchAttackActive = true;
  rt.SendFocus(true);  // gaining focus leaves it alone
  EXPECT_TRUE(controls->schemeEightTouchAttackActive);
}

TEST_F(ForwardingTest, DisablingUnderSchemeEightForgetsEveryFacingSteeringAndInteraction) {
  controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  // One component serves as every target and owner below. What it is does not matter, only that
  // each reference is filled before the disable and empty after it.
  auto& marker = rt.CreateObject("Target").AddComponent<engine::ui::CanvasGroup>();
  PlayerController& c = *controller;
  // From here on the scheme's fields get values that differ from their reset ones, such as a
  // velocity of 1 along x or a scan time of 3. A field already at its reset value would pass even
  // if disabling ignored it. A new field of this kind belongs both here and in the checks below.
  c.schemeEightMotion = game::PlayerController::SchemeEightMotionSnapshot{{1, 0, 0}, 0.0f, 0};
  c.whirlwindInteractionQueued = c.ladderTeleportTransitionActive = true;
  c.schemeEightActionFacing = true;
  c.schemeEightActionFacingDirection = {0, 0, 1};
  c.schemeEightDirectMeleeSkillFacing = true;
  c.schemeEightDirectMeleeSkillAnimationName = "Bash";
  c.schemeEightBasicMeleeFacing = c.schemeEightMeleeFallbackCaptured = true;
  c.schemeEightMeleeFallbackDirection = {1, 0, 0};
  c.schemeEightShockwaveFacing = true;
  c.schemeEightShockwaveFacingTarget = &marker;
  c.schemeEightBlockSteeringActive = c.schemeEightBlockCameraSteeringActive = true;
  c.schemeEightBlockFacingTarget = &marker;
  c.schemeEightBlockNextTargetScan = 3.0f;
  c.schemeEightLightningHandsFacing = c.schemeEightLightningHandsCameraSteeringActive = true;
  c.schemeEightLightningHandsReachTarget = &marker;
  c.schemeEightLightningArrowOwner = &marker;
  c.schemeEightLightningArrowLocksFacing = true;
  c.schemeEightInteractionHighlightTarget = &marker;
  c.schemeEightInteractionStartFrame = 12;
  c.schemeEightCombatLadderAllowed = c.schemeEightCombatLadderSpent = true;
  c.schemeEightAttackWasActive = true;
  c.schemeEightPostAttackWalkUntil = 5.0f;

  // Disabling alone has to do the whole reset. No frame runs between this call and the checks.
  c.SetEnabled(false);
  EXPECT_EQ(c.schemeEightMotion.Velocity, engine::Vec3{});
  EXPECT_FALSE(c.whirlwindInteractionQueued || c.ladderTeleportTransitionActive);
  EXPECT_FALSE(c.schemeEightActionFacing || c.schemeEightDirectMeleeSkillFacing || c.schemeEightBasicMeleeFacing ||
               c.schemeEightMeleeFallbackCaptured || c.schemeEightShockwaveFacing);
  EXPECT_TRUE(c.schemeEightDirectMeleeSkillAnimationName.empty());
  EXPECT_EQ(c.schemeEightMeleeFallbackDirection, engine::Vec3{});
  // A reference converts to true while it points at something, so the joined condition is false
  // only if all five are empty.
  EXPECT_FALSE(c.schemeEightShockwaveFacingTarget || c.schemeEightBlockFacingTarget ||
               c.schemeEightLightningHandsReachTarget || c.schemeEightLightningArrowOwner ||
               c.schemeEightInteractionHighlightTarget);
  EXPECT_FALSE(c.schemeEightBlockSteeringActive || c.schemeEightBlockCameraSteeringActive ||
               c.schemeEightLightningHandsFacing || c.schemeEightLightningHandsCameraSteeringActive ||
               c.schemeEightLightningArrowLocksFacing);
  EXPECT_EQ(c.schemeEightBlockNextTargetScan, 0.0f);
  // This field resets to -1 and not to 0, unlike the times around it, because 0 could be mistaken
  // for a frame number.
  EXPECT_EQ(c.schemeEightInteractionStartFrame, -1);
  EXPECT_FALSE(c.schemeEightCombatLadderAllowed || c.schemeEightCombatLadderSpent || c.schemeEightAttackWasActive);
  EXPECT_EQ(c.schemeEightPostAttackWalkUntil, 0.0f);
}

TEST_F(ForwardingTest, EndingDirectMeleeFacingKeepsTheFallbackWhileBasicMeleeFacingHoldsIt) {
  // Direct and basic melee facing share one captured fallback direction. When the direct one ends,
  // the capture goes only if the basic one is not using it: with basic false it is cleared, with
  // basic true it stays.
  for (const bool basic : {false, true}) {
    controller->schemeEightDirectMeleeSkillFacing = true;
    controller->schemeEightBasicMeleeFacing = basic;
    controller->schemeEightMeleeFallbackCaptured = true;
    controller->EndSchemeEightDirectMeleeSkillFacing();
    EXPECT_FALSE(controller->schemeEightDirectMeleeSkillFacing) << basic;
    EXPECT_EQ(controller->schemeEightMeleeFallbackCaptured, basic) << basic;
  }
  // Another burst's end leaves the burst that holds the facing alone.
  auto& owner = rt.CreateObject("Bow").AddComponent<engine::ui::CanvasGroup>();
  // A burst is identified by its owner. Ending it with another object changes nothing, and only
  // the object stored as owner releases the locked facing.
  auto& other = rt.CreateObject("OtherBow").AddComponent<engine::ui::CanvasGroup>();
  controller->schemeEightLightningArrowOwner = &owner;
  controller->schemeEightLightningArrowLocksFacing = true;
  controller->EndSchemeEightLightningArrowBurst(&other);
  EXPECT_TRUE(controller->schemeEightLightningArrowLocksFacing);
  controller->EndSchemeEightLightningArrowBurst(&owner);
  EXPECT_FALSE(controller->schemeEightLightningArrowLocksFacing);
}

TEST_F(ForwardingTest, SarcophagusTipShowsUntilDoneThenLightsTheInventoryHint) {
  controller->ShowTutorialSarcophagusTip();  // no tips in the scene: nothing happens
  auto& tips = rt.CreateObject("Tips").AddComponent<game::TipManager>();
  auto& gui = rt.CreateObject("Gui").AddComponent<game::GuiManager>();
  engine::SceneObject& icon = rt.CreateObject("TouchIconInventory");
  // The icon starts hidden, so finding it active at the end can only come from the tip call.
  icon.SetActive(false);
  gui.touchIconInventory = &icon;
  auto& levels = rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
  levels.currentLocation = game::CustomLocation::DUNGEON;
  levels.currentFloor = game::DungeonFloor::TUTORIAL;  // tips show only here and in the city
  levels.difficultySettings.push_back({game::Difficulty::NORMAL, 1.0f, 1.0f, 1.0f});
  game::TipManager::Tip tip;
  tip.id = game::TipId::TUTORIAL__OPEN_SARCOPHAGUS;
  // The list stores a copy of the tip, so everything below reads and completes tips.tips[0]. The
  // local variable would not show the changes.
  tips.tips.push_back(tip);
  // The same call acts according to the tip's progress: while the tip is not completed it shows
  // the tip and leaves the icon dark, and once it is completed it lights the icon.
  controller->ShowTutorialSarcophagusTip();
  EXPECT_TRUE(tips.tips[0].shown);
  EXPECT_FALSE(icon.activeSelf());
  tips.tips[0].CompleteTip();
  controller->ShowTutorialSarcophagusTip();
  EXPECT_TRUE(icon.activeSelf());
}

// The desktop pointer over an element of the interface (one that takes pointer events) is not a
// touch of the world.
TEST_F(ForwardingTest, ThePointerIsOverTheInterfaceOnlyWhereAnElementTakesIt) {
  EXPECT_FALSE(controller->IsPointerOverUI());  // the mouse was never seen
  engine::SceneObject& canvas = rt.CreateObject("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  // A canvas of 1000 by 600 has its centre at 500, 300. The button sits there, and its 100 by 100
  // size reaches 50 pixels to each side.
  canvas.AddComponent<engine::ui::RectTransform>().SetSize({1000, 600});
  engine::SceneObject& button = rt.CreateObject("Button");
  button.transform().SetParent(&canvas.transform(), false);
  button.AddComponent<engine::ui::RectTransform>().SetSize({100, 100});  // pixels 450..550, 250..350
  // The trigger makes the button an element that takes pointer events. A bare rectangle has
  // nothing to receive them.
  button.AddComponent<engine::ui::EventTrigger>();
  auto& pointers = engine::ui::PointerInput::Current();
  // The pointer is moved under id -1, the one used for the mouse, first to the button's centre.
  pointers.Move(-1, {500, 300});
  EXPECT_TRUE(controller->IsPointerOverUI());
  // This point is still inside the canvas but outside the button, so being over the canvas alone
  // does not count as being over the interface.
  pointers.Move(-1, {100, 100});
  EXPECT_FALSE(controller->IsPointerOverUI());
}

}  // namespace
