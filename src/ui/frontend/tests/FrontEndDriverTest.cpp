// A scripted player walks the whole front end, from the main menu to the loading screen, through
// the virtual input source, as the headless visit and the autoplay do.
#include <gtest/gtest.h>

#include "session/GameData.h"
#include "types/CustomScene.h"
#include "ui/frontend/FrontEndDriver.h"
#include "ui/frontend/tests/FrontEndFixture.h"

namespace game {
namespace {

using frontend_test::FrontEnd;

TEST(FrontEndDriver, PlayCreatesTheCharacterOnItsScreensAndReachesTheLoadingScreen) {
  struct Case {
    bool withSave;  // Play then leads through the load window's Create
    bool hardcore;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.withSave);
    FrontEnd f;
    if (c.withSave) f.WriteSave("Alda_3_5_1_3_24_2_0.save");
    AutoTestVirtualActions::Disable();  // the driver turns the source on for its walk and off again
    const FrontEndEntryResult result = EnterNewCharacterThroughFrontEnd(
        f.rt, [&f] { f.Frames(1); }, 3000, {}, {"Brannoc", CharacterClass::MAGE, c.hardcore});
    ASSERT_FALSE(result.failure) << *result.failure;
    EXPECT_FALSE(AutoTestVirtualActions::IsEnabled());
    EXPECT_EQ(f.Scene(), CustomScene::UI_LOADING_SCREEN);
    const GameData& data = GameData::Instance();
    EXPECT_EQ(data.loadedCharacterName, "Brannoc");
    EXPECT_EQ(data.loadCharacterClass, CharacterClass::MAGE);
    EXPECT_EQ(data.loadHardcore, c.hardcore);
    EXPECT_EQ(data.loadFloorNumber, DungeonFloor::TUTORIAL);
    EXPECT_EQ(f.Count("PHASE: Character created: MAGE name: Brannoc skipTutorial: False"), 1);
  }
}

TEST(FrontEndDriver, ATakenNameIsReportedAndNothingIsCreated) {
  FrontEnd f;
  f.WriteSave("Alda_3_5_1_3_24_2_0.save");
  const FrontEndEntryResult result =
      EnterNewCharacterThroughFrontEnd(f.rt, [&f] { f.Frames(1); }, 3000, {}, {"ALDA", CharacterClass::WARDEN, false});
  ASSERT_TRUE(result.failure);
  EXPECT_EQ(*result.failure, "character creation refused the name \"ALDA\"");
  EXPECT_EQ(f.Count("Character created"), 0);
}

}  // namespace
}  // namespace game
