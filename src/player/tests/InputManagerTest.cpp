// The input manager: the scheme's HUD set and joysticks wired into the wrapper, the camera drag
// zone around scheme 8, the re-layout after the frame, the map sets and the cancel query.
#include <gtest/gtest.h>

#include "characters/CharacterManager.h"
#include "platform/services/DeviceFacts.h"
#include "player/InputManager.h"
#include "player/Joystick.h"
#include "player/tests/InputTestWorld.h"
#include "session/GamePrefs.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSettingsService.h"

namespace {

using game::ControlScheme;
using game::InputManager;
using game::Joystick;
using inputtest::InputWorld;
using platform::KeyCode;

class InputManagerTest : public ::testing::Test, public InputWorld {
 protected:
  // Builds a manager with every joystick slot and control set filled by its own object. Sharing
  // one object between slots would let the pointer and visibility checks pass for the wrong slot.
  InputManagerTest() {
    InputManager::State().lastSetControllerMap = -1;  // a fresh run
    rt.CreateObject("Characters").AddComponent<game::CharacterManager>();
    manager = &rt.CreateObject("InputManager").AddComponent<InputManager>();
    manager->controls = controls;
    // The list holds the addresses of the manager's members, so writing through the pointer fills
    // the member itself.
    for (auto* slot : {&manager->turningJoystick, &manager->turningRightStrafingJoystick, &manager->strafingJoystick,
                       &manager->strafingRightTurningJoystick, &manager->strafingLeftJoystickFree,
                       &manager->turningRightJoystickFree, &manager->movementLeftJoystickFree,
                       &manager->turningCameraRightJoystickFree})
      *slot = &rt.CreateObject("Joystick").AddComponent<game::GridJoystick>();
    for (auto* set : {&manager->splitButtonAdvancedControls, &manager->advancedControls,
                      &manager->reversedAdvancedControls, &manager->simplifiedControls,
                      &manager->splitJoystickAdvancedControls, &manager->simplifiedJoystickControls,
                      &manager->joystickStrafingLeftFreeControls, &manager->joystickMovementLeftFreeControls})
      *set = &rt.CreateObject("Controls");
    manager->rotateCameraZone = &rt.CreateObject("RotateCameraZone");
  }
  // Stores the scheme in the settings and makes it the active one before asking for the reload, so
  // the manager finds both in agreement. A failed ASSERT leaves only this helper, and the calling
  // test carries on after it.
  void Apply(ControlScheme scheme, bool init = false) {
    game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(scheme));
    game::ControlSchemeRuntime::SetActive(scheme);
    ASSERT_TRUE(manager->TryReloadSimplifiedControls(init));
  }
  static bool Shown(const engine::Ref<Joystick>& j) { return j->sceneObject().activeSelf(); }
  InputManager* manager = nullptr;
};

TEST_F(InputManagerTest, EachSchemeShowsItsSetAndWiresItsJoysticks) {
  Apply(ControlScheme::JOYSTICK_STRAFING_RIGHT);
  EXPECT_TRUE(manager->simplifiedJoystickControls->activeSelf());
  EXPECT_FALSE(manager->advancedControls->activeSelf());
  EXPECT_EQ(controls->controlScheme, ControlScheme::JOYSTICK_STRAFING_RIGHT);
  EXPECT_EQ(controls->joystick.Get(), manager->turningJoystick.Get());
  EXPECT_EQ(controls->strafeZoneJoystick.Get(), manager->turningRightStrafingJoystick.Get());
  // This scheme has a strafe zone but no turn zone, so the turn slot has to be empty and not hold
  // a joystick left from another scheme.
  EXPECT_EQ(controls->turnZoneJoystick.Get(), nullptr);
  EXPECT_TRUE(Shown(manager->turningJoystick));
  EXPECT_FALSE(Shown(manager->strafingJoystick));
  EXPECT_FALSE(Shown(manager->movementLeftJoystickFree));

  // The second scheme is applied over the first without a new manager, so this part also checks
  // that the earlier set and joysticks are hidden and the wrapper's references are replaced.
  Apply(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EXPECT_TRUE(manager->joystickMovementLeftFreeControls->activeSelf());
  EXPECT_FALSE(manager->simplifiedJoystickControls->activeSelf());
  EXPECT_EQ(controls->joystick.Get(), manager->movementLeftJoystickFree.Get());
  EXPECT_EQ(controls->turnZoneJoystick.Get(), manager->turningCameraRightJoystickFree.Get());
  EXPECT_FALSE(Shown(manager->turningJoystick));
  EXPECT_FALSE(Shown(manager->strafingLeftJoystickFree));
}

TEST_F(InputManagerTest, CameraZoneComesBackAsItWasBeforeSchemeEight) {
  struct Case { bool before; };
  // Both starting states are tried, because a manager that simply switched the zone on when
  // leaving scheme 8 would pass with true alone.
  for (Case c : {Case{true}, Case{false}}) {
    Apply(ControlScheme::BUTTONS_STRAFING_TOP);
    manager->rotateCameraZone->SetActive(c.before);
    Apply(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
    EXPECT_FALSE(manager->rotateCameraZone->activeSelf());
    manager->rotateCameraZone->SetActive(true);  // touched while in scheme 8
    // Applying scheme 8 again must not record the zone's state a second time. With before = false,
    // the zone is now true, and saving that would bring it back switched on after the next change.
    Apply(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
    Apply(ControlScheme::BUTTONS_STRAFING_BOTTOM);
    EXPECT_EQ(manager->rotateCameraZone->activeSelf(), c.before);
    // The zone is set to the opposite of the remembered state, so a second restore from the old
    // value would show up in the last check.
    manager->rotateCameraZone->SetActive(!c.before);
    Apply(ControlScheme::BUTTONS_STRAFING_TOP);  // between two other schemes: untouched
    EXPECT_EQ(manager->rotateCameraZone->activeSelf(), !c.before);
  }
}

TEST_F(InputManagerTest, NothingAppliesUntilTheWrapperAndPackageAreReady) {
  input.SetReady(false);
  EXPECT_FALSE(manager->TryReloadSimplifiedControls(false));
  // The package is made ready again before the wrapper is taken away, so the second refusal has
  // the missing wrapper as its only cause.
  input.SetReady(true);
  manager->controls = nullptr;
  EXPECT_FALSE(manager->TryReloadSimplifiedControls(false));
}

TEST_F(InputManagerTest, ButtonsAreRelaidOnceAfterTheScreenTurns) {
  Apply(ControlScheme::BUTTONS_STRAFING_BOTTOM);
  // Applying the scheme may lay the buttons out itself, so the count is taken afterwards and only
  // the differences are checked.
  const int applied = manager->buttonLayoutApplications;
  Frame(3);
  EXPECT_EQ(manager->buttonLayoutApplications, applied);
  auto& facts = platform::DeviceFacts::StandIn();
  // Swapping width and height is how the test turns the screen. Three frames follow, but the count
  // may rise only once, so the new size has to be remembered after the first re-layout.
  std::swap(facts.nativeWidth, facts.nativeHeight);
  Frame(3);
  EXPECT_EQ(manager->buttonLayoutApplications, applied + 1);
}

TEST_F(InputManagerTest, AStoredLayoutRelaysTheButtonsAfterTheFrame) {
  Apply(ControlScheme::BUTTONS_STRAFING_BOTTOM);
  const int applied = manager->buttonLayoutApplications;
  // The commit goes to the settings service and not to the manager, which has to notice the stored
  // change by itself during the following frames.
  game::ControlSettingsService::Instance().CommitLayout(ControlScheme::BUTTONS_STRAFING_BOTTOM,
                                                        {{"MovementPosition", 0, 10, 10}});
  Frame(2);
  EXPECT_EQ(manager->buttonLayoutApplications, applied + 1);
  // A changed safe area is a separate reason to lay the buttons out again. It adds one more
  // application, making two since the starting count.
  platform::DeviceFacts::StandIn().safeArea = platform::SafeAreaRect{0, 80, 1080, 2300};
  Frame(2);
  EXPECT_EQ(manager->buttonLayoutApplications, applied + 2);
}

// A scheme-3 HUD: the movement pad's marker in the left group, the swipe turn area two levels
// below the HUD area, the swipe hint beside it.
TEST_F(InputManagerTest, HiddenControlsFadeOutAndSwipeAreasFollowTheMovedPad) {
  using engine::ui::RectTransform;
  // Creates a named object under the given parent and returns its RectTransform, adding one only
  // if the object does not already have it.
  auto rect = [this](const std::string& name, RectTransform* parent) {
    auto& o = rt.CreateObject(name);
    if (parent) o.transform().SetParent(&parent->transform(), false);
    return o.GetComponent<RectTransform>() ? o.GetComponent<RectTransform>() : &o.AddComponent<RectTransform>();
  };
  RectTransform* canvas = rect("Canvas", nullptr);
  canvas->SetSize({1000, 600});
  RectTransform* container = rect("Container", canvas);
  // Adds a layout group pinned to the bottom edge, at the left for x = 0 and at the right for x =
  // 1, and registers it with the manager. It carries the scheme applied below.
  auto group = [&](const char* name, float x) {
    RectTransform* r = rect(name, container);
    r->anchorMin = r->anchorMax = {x, 0};
    auto& layout = r->sceneObject().AddComponent<game::ControlSchemeButtonLayout>();
    layout.controlScheme = ControlScheme::BUTTONS_STRAFING_TOP;
    manager->buttonLayouts.push_back(&layout);
    return &layout;
  };
  game::ControlSchemeButtonLayout* left = group("Left", 0);
  group("Right", 1);
  RectTransform* marker = rect("MovementPosition", left->GetComponent<RectTransform>());
  RectTransform* pad = rect("MovementPad", container);
  // The marker sits inside the left group while the pad is a child of the container. This entry is
  // what ties them together, so the pad follows the marker although it is not below it in the
  // tree.
  left->positions.push_back({marker, {pad}, {}, {}, {}});

  RectTransform* holder = rect("SwipeHolder", container);
  RectTransform* swipe = rect("SwipeTurn", holder);
  manager->strafingRightTurningJoystick->transform().SetParent(&swipe->transform(), false);
  RectTransform* swipeRect = &manager->strafingRightTurningJoystick->sceneObject().AddComponent<RectTransform>();
  // The offset of 300 is the authored position. Mirrored to the other side it becomes -300, which
  // the checks below look for.
  swipeRect->SetAnchoredPosition({300, 0});
  RectTransform* hint = rect("SwipeHint", holder);
  hint->SetAnchoredPosition({0, 0});
  manager->swipeHintHolder = hint;

  Apply(ControlScheme::BUTTONS_STRAFING_TOP);
  EXPECT_FLOAT_EQ(swipeRect->anchoredPosition().x, 300);
  EXPECT_FALSE(pad->GetComponent<engine::ui::CanvasGroup>());  // never hidden, no group added

  // The player moves the pad to the right side: the swipe area goes to the left, the hint flips.
  game::ControlSettingsService::Instance().CommitLayout(ControlScheme::BUTTONS_STRAFING_TOP,
                                                        {{"MovementPosition", 1, 100, 100}});
  // The stored layout is picked up as frames pass, so neither the swipe area nor the hint has
  // moved right after the commit.
  Frame(2);
  EXPECT_FLOAT_EQ(swipeRect->anchoredPosition().x, -300);
  // A negative x scale mirrors the hint, so it points the other way without being a different
  // object.
  EXPECT_LT(hint->transform().localScale().x, 0.0f);

  // A marker switched off hides the pad through a canvas group, and showing restores its values.
  marker->sceneObject().SetActive(false);
  manager->RefreshButtonLayout();
  auto* fade = pad->GetComponent<engine::ui::CanvasGroup>();
  // The group is added only when the pad first has to be hidden. The ASSERT protects the reads
  // below from a null pointer.
  ASSERT_TRUE(fade);
  EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
  EXPECT_FALSE(fade->interactable);
  EXPECT_FALSE(fade->blocksRaycasts);
  marker->sceneObject().SetActive(true);
  manager->RefreshButtonLayout();
  // The same group is checked again through the earlier pointer: showing the pad gives it back
  // alpha 1 and its input.
  EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
  EXPECT_TRUE(fade->interactable);
  EXPECT_TRUE(fade->blocksRaycasts);
  // The layout has been refreshed twice more since the pad moved, and the area still stands at the
  // mirrored 300, so repeated refreshes do not add up.
  EXPECT_FLOAT_EQ(swipeRect->anchoredPosition().x, -300);  // placed from where it was authored
}

TEST_F(InputManagerTest, MapSetsSwitchCategoriesOnceAndDelayedSwitchesYield) {
  const platform::InputPlayer& p = *input.GetPlayer(0);
  engine::LogCapture log;
  // With false the switch happens at once, with true it is delayed. The checks that follow show
  // which category each set turns on: 1 for the UI, 2 for UI input and 0 for combat. The set
  // before it is turned off.
  InputManager::EnableUIControllerMap(false);
  EXPECT_FALSE(p.AreMapsEnabled(0));
  EXPECT_TRUE(p.AreMapsEnabled(1));
  InputManager::EnableUIInputControllerMap(false);
  EXPECT_TRUE(p.AreMapsEnabled(2));
  EXPECT_FALSE(p.AreMapsEnabled(1));
  InputManager::EnableCombatControllerMap(false);
  EXPECT_TRUE(p.AreMapsEnabled(0));
  EXPECT_TRUE(InputManager::State().playerControllerCombatMapping);
  log.Clear();
  InputManager::EnableCombatControllerMap(true);  // already combat: nothing
  // The whole list is compared, so the request may log its own line and nothing further at this
  // point.
  EXPECT_EQ(log.Texts(engine::LogLevel::Info), (std::vector<std::string>{"Controller Map: Combat Enable next"}));

  InputManager::EnableUIControllerMap(true);
  InputManager::EnableUIControllerMapInternal();  // overtakes the delayed one
  // The log is cleared after both requests were made, so the lines checked below come from the
  // steps that run during the next half second. The delayed switch must not report that it took
  // effect, while the internal one carries on.
  log.Clear();
  rt.StepSeconds(0.5f, inputtest::kDt);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Controller Map: UI Enabled"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Controller Map: UI Enable next internal"));
}

TEST_F(InputManagerTest, EscapeClosingAMenuShutsTheAttackUntilReleased) {
  Key(KeyCode::Escape, true);
  Key(KeyCode::Space, true);
  // Both keys go down before the same frame, so the attack is refused even in the frame where
  // Escape and Space arrive together.
  Frame();
  EXPECT_TRUE(InputManager::WasCancelActionDown(nullptr));
  EXPECT_FALSE(controls->CanPerformAttack(false));
  // Nothing is released before this frame. The cancel press is reported only in the frame it
  // happens, but the attack stays shut for as long as Escape is held.
  Frame();
  EXPECT_FALSE(InputManager::WasCancelActionDown(nullptr));  // held: no new press
  EXPECT_FALSE(controls->CanPerformAttack(false));
  Key(KeyCode::Return, true);
  Frame();
  EXPECT_TRUE(InputManager::WasSubmitActionDown(input.GetPlayer(0)));
  // The release is a separate query from the press and is likewise read after the frame that
  // handles it. The cancel queries take a null player here, while submit is asked with player 0.
  Key(KeyCode::Escape, false);
  Frame();
  EXPECT_TRUE(InputManager::WasCancelActionUp(nullptr));
}

}  // namespace
