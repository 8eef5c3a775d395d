// What the boot gives every later scene: the phrase table of the device language, so that the
// texts the game shows and sends are phrases, not their keys.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/services/Culture.h"
#include "foundation/TomeLocalization.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "session/tests/SessionScratch.h"

namespace {

TEST(GameBoot, TheDeviceLanguagesPhrasesServeTheMenuAndTheFloor) {
  session_test::Scratch scratch;
  engine::RuntimeOptions options;
  options.persistentDataPath = scratch.path();
  options.dataPath = DUNGEON_ASSETS;
  engine::Runtime rt(std::move(options));
  engine::LogCapture log;
  game::BootGame(rt);
  rt.StepFrames(3, 0.02f);
  EXPECT_EQ(game::TomeLocalization::CurrentLanguage(), "English");
  EXPECT_EQ(game::TomeLocalization::GetTranslationText("general__class_name__ranger"), "Ranger");

  // The floor's notifications go out in words; the tables outlive the menu scene.
  game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::RANGER, false);
  const game::FloorVisitResult visit = game::RunFloorVisit(rt, 0.02f, 3000);
  ASSERT_TRUE(visit.started);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "Sending local notification Hero misses you! after a delay of: 7d 0h 0m 00s"));
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Info, "notification__didnt_play__title"));
  EXPECT_EQ(game::TomeLocalization::GetTranslationText("general__class_name__ranger"), "Ranger");
  EXPECT_TRUE(game::SaveIoWorker::Flush(2000));
}

}  // namespace
