// The city's gate under the grid schemes: a hero beside it, facing it, takes it with the
// Attack/Interact press as with a chest on a floor, and its dialog opens.
#include <gtest/gtest.h>

#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/tests/StandBeside.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/tests/NewHeroVisit.h"
#include "types/DungeonFloor.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/LevelInteractables.h"

namespace {

constexpr float kDelta = session_test::NewHeroVisit::kDelta;

// Follows the chain from the GUI manager to the dialog. A null at any link counts as not shown, so
// this may be called before the GUI exists. A dialog under an inactive parent counts as not shown
// too.
bool EntryDialogShown() {
  game::GuiManager* gui = game::GuiManager::InstanceIfSet();
  game::UISwitchMenu* tabs = gui ? gui->characterTabs.Get() : nullptr;
  game::UIIngameMenu* menu = tabs ? tabs->gameMenu.Get() : nullptr;
  const engine::SceneObject* dialog = menu ? menu->entryCityDialog.Get() : nullptr;
  return dialog && dialog->activeInHierarchy();
}

// Holds no state: the parameter is the control scheme, so each scheme runs as its own test with
// its own visit.
class GridCityGate : public testing::TestWithParam<game::ControlScheme> {};

TEST_P(GridCityGate, TheInteractPressBesideTheGateOpensItsDialog) {
  session_test::NewHeroVisit visit;
  // Committed before the scene loads, so the hero enters the city already under the scheme being
  // tested.
  game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(GetParam()));
  ASSERT_TRUE(visit.Play(game::CustomLocation::CITY, game::DungeonFloor::MINES_1, game::Difficulty::NORMAL, 10));
  // False leaves inactive objects out. Exactly one gate must remain, which also makes front()
  // below valid.
  const std::vector<game::CityEntryInteractable*> gates = visit.rt.FindAll<game::CityEntryInteractable>(false);
  ASSERT_EQ(gates.size(), 1u);
  game::CityEntryInteractable& gate = *gates.front();
  game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
  ASSERT_TRUE(hero && gate.cell);
  // Beside it and facing it, as a player walks up to it.
  ASSERT_TRUE(dungeon_test::StandBesideFacing(visit.rt, *hero, *gate.cell, kDelta)) << "no free cell beside the gate";
  // Lets the hero settle after being placed. The two checks that follow fix the starting state, an
  // idle hero and a closed dialog, so a dialog seen at the end opened after this point.
  visit.rt.StepFrames(10, kDelta);
  ASSERT_TRUE(hero->idle);
  ASSERT_FALSE(EntryDialogShown());
  game::AutoTestVirtualActions::Enable();
  // The button is down for a single frame and released before the next step, which makes one press
  // and not a held attack.
  game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, true);
  visit.rt.Step(kDelta);
  game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, false);
  // The dialog gets five frames to appear. The virtual input is switched off before the result is
  // checked.
  visit.rt.StepFrames(5, kDelta);
  game::AutoTestVirtualActions::Disable();
  EXPECT_TRUE(EntryDialogShown()) << "the press beside the gate did nothing";
}

// The generator names a case by its scheme's number, since googletest needs unique names without
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Schemes, GridCityGate,
                         testing::Values(game::ControlScheme::BUTTONS_STRAFING_BOTTOM,
                                         game::ControlScheme::BUTTONS_STRAFING_LEFT,
                                         game::ControlScheme::JOYSTICK_STRAFING_RIGHT),
                         [](const auto& info) { return "Scheme" + std::to_string(static_cast<int>(info.param)); });

}  // namespace
