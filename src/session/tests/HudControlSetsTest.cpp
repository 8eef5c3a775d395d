// The HUD's control sets in the gameplay scene as it is built: each control scheme shows its own
// set with its movement controls and sticks, and the places the player stored in the layout
// editor move the HUD's buttons when the floor starts and again when the player stores new ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "player/ButtonController.h"
#include "player/InputManager.h"
#include "player/Joystick.h"
#include "player/MovementButton.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/tests/NewHeroVisit.h"
#include "types/ControlScheme.h"
#include "ui/framework/ControlLayoutContent.h"
#include "ui/framework/ControlSchemeButtonLayout.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/SettingPosition.h"
#include "ui/screens/GuiManager.h"

namespace {

using engine::Vec2;
using engine::ui::RectTransform;
using game::ControlScheme;
using game::ControlSchemeButtonLayout;

struct Visit : session_test::NewHeroVisit {
  bool Start() { return Play(game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_1, game::Difficulty::NORMAL, 5); }
  // Shown or hidden (the button controller hides what the hero cannot use).
  RectTransform* RectOf(const char* name) const {
    for (RectTransform* rect : rt.FindAll<RectTransform>(true))
      if (rect->sceneObject().GetName() == name) return rect;
    return nullptr;
  }
  // The HUD canvas's half size: stored places are measured from its edges.
  Vec2 Half() const {
    const RectTransform* canvas = RectOf("HudCanvas");
    return canvas ? canvas->size() * 0.5f : Vec2{};
  }
  // Where a control stands relative to the canvas's centre.
  Vec2 At(const char* name) const {
    const RectTransform* rect = RectOf(name);
    return rect ? ControlSchemeButtonLayout::CanvasPoint(*rect) -
                      ControlSchemeButtonLayout::CanvasPoint(*RectOf("HudCanvas"))
                : Vec2{-1e6f, -1e6f};
  }
  // The catalogue's default place of `id` in the active scheme, relative to the canvas's centre.
  Vec2 DefaultOf(ControlScheme scheme, const char* id) const {
    const game::CatalogScheme* entry = game::ControlLayoutContent::ForRuntime().FindScheme(scheme);
    const game::CatalogItem* item = entry ? entry->Find(id) : nullptr;
    if (!item) return {};
    const Vec2 half = Half();
    const Vec2 offset = item->placement.offset;
    return {item->placement.side == 1 ? half.x - offset.x : -half.x + offset.x, -half.y + offset.y};
  }
};

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST(HudControlSets, EachSchemeShowsItsOwnSetWithItsMovementControlsAndSticks) {
  Visit game;
  ASSERT_TRUE(game.Start());
  game::InputManager& input = game::InputManager::Instance();
  game::PlayerControls* controls = input.controls.Get();
  ASSERT_TRUE(controls);
  struct Case {
    ControlScheme scheme;
    engine::Ref<engine::SceneObject> game::InputManager::*set;
    const char* movement;  // the control the movement place moves
    int movementButtons;   // the pad's buttons; 0 for a stick
    const char* turnZone;  // the wrapper's turn zone, or none
  } cases[] = {
      {ControlScheme::BUTTONS_STRAFING_LEFT, &game::InputManager::splitButtonAdvancedControls, "MovementButtons", 6,
       "StrafingRightTurningJoystick"},
      {ControlScheme::BUTTONS_STRAFING_BOTTOM, &game::InputManager::advancedControls, "MovementButtons", 6,
       "StrafingRightTurningJoystick"},
      {ControlScheme::BUTTONS_STRAFING_TOP, &game::InputManager::reversedAdvancedControls, "MovementButtons", 6,
       "StrafingRightTurningJoystick"},
      {ControlScheme::BUTTONS_STRAFING_RIGHT, &game::InputManager::simplifiedControls, "MovementButtons", 4, nullptr},
      {ControlScheme::JOYSTICK_STRAFING_LEFT, &game::InputManager::splitJoystickAdvancedControls, "StrafingJoystick", 0,
       "StrafingRightTurningJoystick"},
      {ControlScheme::JOYSTICK_STRAFING_RIGHT, &game::InputManager::simplifiedJoystickControls, "TurningJoystick", 0,
       nullptr},
      {ControlScheme::JOYSTICK_STRAFING_LEFT_FREE, &game::InputManager::joystickStrafingLeftFreeControls,
       "StrafingLeftJoystickFree", 0, "TurningRightJoystickFree"},
      {ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, &game::InputManager::joystickMovementLeftFreeControls,
       "MovementLeftJoystickFree", 0, "TurningCameraRightJoystickFree"},
  };
  for (const Case& c : cases) {
    const std::string name = game::ToString(c.scheme);
    game::ControlSchemeRuntime::SetActive(c.scheme);
    input.ReloadSimplifiedControls(false);
    game.rt.StepFrames(2, Visit::kDelta);
    ASSERT_EQ(controls->controlScheme, c.scheme) << name;
    for (const Case& other : cases) {
      engine::SceneObject* set = (input.*other.set).Get();
      ASSERT_TRUE(set) << game::ToString(other.scheme);
      EXPECT_EQ(set->activeInHierarchy(), other.scheme == c.scheme) << name << ": " << game::ToString(other.scheme);
    }
    engine::SceneObject& shown = *(input.*c.set);
    // The movement control stands in the shown set, at the catalogue's place of the scheme.
    engine::Transform* found = shown.transform().Find(c.movement);
    ASSERT_TRUE(found) << name;
    engine::SceneObject* movement = &found->sceneObject();
    ExpectNear(ControlSchemeButtonLayout::CanvasPoint(*movement->GetComponent<RectTransform>()) -
                   ControlSchemeButtonLayout::CanvasPoint(*game.RectOf("HudCanvas")),
               game.DefaultOf(c.scheme, ControlSchemeButtonLayout::MovementId), name + ": movement");
    EXPECT_EQ(static_cast<int>(movement->GetComponentsInChildren<game::MovementButton>(false).size()),
              c.movementButtons)
        << name;
    // A stick scheme hands its movement stick to the hero's wrapper.
    if (c.movementButtons == 0) {
      ASSERT_TRUE(controls->joystick) << name;
      EXPECT_EQ(&controls->joystick->sceneObject(), movement) << name;
    }
    if (c.turnZone) {
      ASSERT_TRUE(controls->turnZoneJoystick) << name;
      EXPECT_EQ(controls->turnZoneJoystick->sceneObject().GetName(), c.turnZone) << name;
    } else {
      EXPECT_FALSE(controls->turnZoneJoystick) << name;
    }
    // The shared attack button went along into the shown set, at the scheme's default place.
    const RectTransform* melee = game.RectOf("MeleeButton");
    ASSERT_TRUE(melee);
    EXPECT_EQ(melee->transform().parent(), &shown.transform()) << name;
    ExpectNear(game.At("MeleeButton"), game.DefaultOf(c.scheme, ControlSchemeButtonLayout::AttackInteractId),
               name + ": attack");
  }
}

TEST(HudControlSets, StoredPlacesMoveTheButtonsWhenTheFloorStartsAndWhenNewOnesAreStored) {
  Visit game;
  auto& settings = game::ControlSettingsService::Instance();
  const ControlScheme scheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  settings.CommitScheme(static_cast<int>(scheme));
  // Attack measured from the right edge and larger, defence moved over to the left side.
  settings.CommitLayout(
      scheme, {{ControlSchemeButtonLayout::AttackInteractId, 1, 200, 150, 1.2f}, {"DefendPosition", 0, 420, 120}});
  ASSERT_TRUE(game.Start());
  const Vec2 half = game.Half();
  ASSERT_GT(half.x, 0.0f);
  for (const char* attack : {"MeleeButton", "RangedButton", "EmptyHandButton"})
    ExpectNear(game.At(attack), {half.x - 200, -half.y + 150}, attack);
  EXPECT_FLOAT_EQ(game.RectOf("MeleeButton")->transform().localScale().x, 1.2f);
  ExpectNear(game.At("DefenseButton"), {-half.x + 420, -half.y + 120}, "defence");
  EXPECT_FLOAT_EQ(game.RectOf("DefenseButton")->transform().localScale().x, 1.0f);
  // What the player did not move stays at its default place.
  ExpectNear(game.At("HealingButton"), game.DefaultOf(scheme, "HealingPosition"), "potion");

  // The editor stores new places while the floor is played: the next frame lays the HUD anew.
  settings.CommitLayout(scheme, {{ControlSchemeButtonLayout::AttackInteractId, 0, 500, 200}});
  game.rt.StepFrames(2, Visit::kDelta);
  ExpectNear(game.At("MeleeButton"), {-half.x + 500, -half.y + 200}, "attack moved again");
  EXPECT_FLOAT_EQ(game.RectOf("MeleeButton")->transform().localScale().x, 1.0f);
  ExpectNear(game.At("DefenseButton"), game.DefaultOf(scheme, "DefendPosition"), "defence back");
  // A reset brings every button back to the catalogue's places.
  settings.ResetLayout(scheme);
  game.rt.StepFrames(2, Visit::kDelta);
  ExpectNear(game.At("MeleeButton"), game.DefaultOf(scheme, ControlSchemeButtonLayout::AttackInteractId), "reset");
}

}  // namespace
