// The leaderboard answers' fuzz scene keeps the game data from one input to the next: an input run
// after another ends as it ends in a scene built for it alone (what the panel and the own row show,
// every line they log, every preference entry, the profiles the game data caches, the calls the
// service got), and the game data is kept after each of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"
#include "online/cloud/tests/FuzzSceneOnAFolder.h"
#include "online/cloud/tests/fuzz/LeaderboardAnswersScene.h"
#include "platform/services/Leaderboards.h"
#include "session/GameData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Outcome {
  std::string panel;
  std::string own;
  std::vector<std::string> log;
  engine::PreferenceStore::Entries preferences;
  std::vector<std::string> cachedProfiles;
  std::vector<std::string> serviceCalls;
  bool operator==(const Outcome&) const = default;
};

// The fuzz target's scene over a fresh data folder, the game running as in the target.
class KeptScene : public cloud_test::KeptSceneUnderTest<leaderboard_answers_fuzz::Scene> {
 public:
  Outcome Run(const Bytes& input) {
    Outcome outcome;
    engine::LogCapture log;
    scene_.beforeInput = [&log] {
      engine::Log::SetEnabled(true);  // the scene's end switches it off
      log.Clear();
    };
    scene_.afterInput = [&](const game::BestPlayersLeaderboard& panel, const game::CurrentPlayerPlaceDisplay& own) {
      outcome.panel = panel.ToString();
      outcome.own = own.ToString();
      for (const engine::LogEntry& entry : log.Entries()) outcome.log.push_back(entry.text);
      outcome.preferences = engine::Prefs::Store().Snapshot();
      for (const platform::LeaderboardProfile& profile : game::GameData::Instance().leaderboardCurrentUserProfiles)
        outcome.cachedProfiles.push_back(profile.id + "/" + profile.userName + "/" + profile.avatar);
      outcome.serviceCalls = platform::Leaderboards::StandIn().Calls();
      LeaveWhatWasAsked();
    };
    scene_.Run(input.data(), input.size());
    return outcome;
  }

 private:
  leaderboard_answers_fuzz::Scene& scene_ = scene();
};

// The records as the target reads them.
void Text(Bytes& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
}
void Number(Bytes& bytes, std::int64_t value) {
  for (int shift = 56; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> shift));
}
Bytes& Score(Bytes& bytes, const std::string& id, std::int64_t value, std::int64_t rank) {
  bytes.push_back(0);
  Text(bytes, id);
  Number(bytes, value);
  Number(bytes, rank);
  return bytes;
}
Bytes& Profile(Bytes& bytes, const std::string& id, const std::string& name, const std::string& avatar) {
  bytes.push_back(1);
  Text(bytes, id);
  Text(bytes, name);
  Text(bytes, avatar);
  return bytes;
}

std::vector<Bytes> Inputs() {
  std::vector<Bytes> inputs(7);
  // Nothing: signed in as "player", no scores.
  // The signed-in player on top with a profile: both rows filled, the profile cached.
  Score(inputs[1], "ana", 900, 1);
  Score(inputs[1], "ben", 400, 2);
  Profile(inputs[1], "ana", "Ana", "ana.png");
  Profile(inputs[1], "ben", "Ben", "");
  // More players than rows, a blank id, a player twice, profiles waiting for their avatars.
  for (int i = 0; i < 8; ++i) Score(inputs[2], "p" + std::to_string(i), 100 * (8 - i), i + 1);
  Score(inputs[2], " ", 5000, 1);
  Score(inputs[2], "p3", 9000, 0);
  for (int i = 0; i < 8; ++i) Profile(inputs[2], "p" + std::to_string(i), "P" + std::to_string(i), i % 2 ? "" : "a");
  // Only blank ids.
  Score(inputs[3], "", 10, 1);
  Score(inputs[3], "\t\n", 20, 2);
  // The own score below others', with no profile of its own.
  Score(inputs[4], "ana", 1, 7);
  Score(inputs[4], "zed", -5, -1);
  Profile(inputs[4], "zed", "Zed", "z.png");
  Profile(inputs[4], "", "nobody", "");
  // Profiles alone.
  Profile(inputs[5], "ana", "Ana", "ana.png");
  // Bytes as they come.
  inputs[6] = {0x00, 'a', 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f, 0x01, 0x02};
  return inputs;
}

Outcome Alone(const Bytes& input) { return cloud_test::Alone<KeptScene>(input); }

TEST(LeaderboardAnswersScene, AnInputAfterAnotherEndsAsItEndsAlone) {
  const std::vector<Bytes> inputs = Inputs();
  std::vector<Outcome> alone;
  for (const Bytes& input : inputs) alone.push_back(Alone(input));
  // The table reaches what the scene puts back: preference entries written, rows filled.
  EXPECT_GT(alone[1].preferences.size(), alone[0].preferences.size());
  EXPECT_NE(alone[1].panel, alone[0].panel);
  cloud_test::ExpectEachAfterEachEndsAsAlone<KeptScene>(inputs, alone);
}

// An input that left a trace outside what the scene puts back ends the scene; the next input, in a
// scene built anew, ends as it ends alone.
TEST(LeaderboardAnswersScene, AnInputThatLeavesATraceEndsTheSceneAndTheNextIsBuiltAnew) {
  const std::vector<Bytes> inputs = Inputs();
  cloud_test::ExpectATraceEndsTheSceneAndTheNextIsBuiltAnew<KeptScene>(inputs[1], inputs[2]);
}

}  // namespace
