// What became of the character's last save, as a headless visit reports it on exit: refused,
// failed on the writer, written, or never made; a save skipped as unchanged leaves the outcome of
// the one before.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/services/Files.h"
#include "session/HeadlessSession.h"
#include "session/tests/SaveTestWorld.h"
#include "types/SaveReason.h"

namespace {

using game::SaveReason;
using save_test::Hero;

// The cases pair a queued reason with a synchronous one. LEVEL_COMPLETED fails later on the writer
// and is told as "failed", while the same faults under ON_APPLICATION_QUIT stop the save within
// the call and are told as "was refused".
TEST(SaveOutcome, EachWayASaveEndsIsTold) {
  struct Case {
    const char* name;
    std::string character;
    const char* faultyFile;  // a write of this file fails; none
    SaveReason reason;
    // Expected start of the report, or no value when nothing may be reported. A prefix is enough
    // because the text after "failed: " or "refused: " comes from the injected fault.
    std::optional<std::string> problem;
  };
  const Case cases[] = {
      {"written", "Hero", nullptr, SaveReason::LEVEL_COMPLETED, std::nullopt},
      {"written synchronously", "Hero", nullptr, SaveReason::ON_APPLICATION_QUIT, std::nullopt},
      {"refused: no path for the name", "a/b", nullptr, SaveReason::LEVEL_COMPLETED,
       "the save \"LEVEL_COMPLETED\" was refused: Save File path is null or empty."},
      {"failed on the writer", "Hero", "Hero_2_12_1_5_24_2_0.save.tmp", SaveReason::LEVEL_COMPLETED,
       "the save \"LEVEL_COMPLETED\" failed: [SaveIoWorker] player-save-Hero_2_12_1_5_24_2_0 failed: "},
      {"failed synchronously", "Hero", "Hero_2_12_1_5_24_2_0.save.tmp", SaveReason::ON_APPLICATION_QUIT,
       "the save \"ON_APPLICATION_QUIT\" was refused: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save_test::World world;
    // Shows that the new world starts without an outcome, so whatever is read after the save below
    // comes from this case.
    EXPECT_EQ(game::LastSaveProblem(30000), "the character was never saved");
    if (c.faultyFile) {
      engine::FileFaults::Inject(engine::FileOp::Write, c.faultyFile);
      engine::FileFaults::Inject(engine::FileOp::Sync, c.faultyFile);
    }
    world.data().SavePlayerData(Hero(c.character), true, false, c.reason);
    // Read before the faults are reset: a queued write may still be running when SavePlayerData
    // returns, and it would succeed if the fault were lifted too early.
    const std::optional<std::string> problem = game::LastSaveProblem(30000);
    engine::FileFaults::Reset();
    if (!c.problem) {
      EXPECT_EQ(problem, std::nullopt);
    } else {
      ASSERT_TRUE(problem.has_value());
      EXPECT_TRUE(problem->starts_with(*c.problem)) << *problem;
    }
    std::string details;
    bool critical = false;
    // Takes out the failures this case left in the worker, which is reached through static calls
    // and not through the World, so that the next case does not meet them.
    while (game::SaveIoWorker::TryConsumeFailure(details, critical)) {
    }
  }
}

TEST(SaveOutcome, AnUnchangedSaveLeavesTheOutcomeOfTheOneBefore) {
  save_test::World world;
  auto refused = Hero();
  // Content the repeated-character check refuses.
  refused->playerName = std::string(100, 'a');
  world.data().SavePlayerData(refused, true, false, SaveReason::LEVEL_STARTED);
  EXPECT_EQ(game::LastSaveProblem(30000),
            "the save \"LEVEL_STARTED\" was refused: Saving to data failed! The content was empty or corrupted!");

  world.data().SavePlayerData(Hero(), true, false, SaveReason::EXIT_GAME);
  EXPECT_EQ(game::LastSaveProblem(30000), std::nullopt);
  world.data().SavePlayerData(Hero(), true, false, SaveReason::LEVEL_COMPLETED);  // skipped: the same text
  ASSERT_TRUE(world.data().lastSaveOutcome);
  // The reason is what proves the skip. LastSaveProblem would be empty both for the EXIT_GAME
  // outcome and for a newly recorded success.
  EXPECT_EQ(world.data().lastSaveOutcome->reason, "EXIT_GAME");
  EXPECT_EQ(game::LastSaveProblem(30000), std::nullopt);
}

}  // namespace
