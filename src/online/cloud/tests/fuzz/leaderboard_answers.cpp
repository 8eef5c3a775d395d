// The game service's score and profile answers are other players' data: any list of records, with
// any ids, values and ranks, and any profiles, must go through the top-players panel and the own
// row without a crash. The input is read as records of one byte of kind and fields split at 0x00.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/CurrentPlayerPlaceDisplay.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "online/cloud/LeaderboardUser.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/MobileServices.h"
#include "session/GameData.h"
#include "session/tests/fuzz/FuzzScene.h"

namespace {

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool More() const { return at < size; }
  std::uint8_t Byte() { return More() ? data[at++] : 0; }
  std::string Text() {
    std::string text;
    while (More() && data[at] != 0) text += static_cast<char>(data[at++]);
    if (More()) ++at;
    return text;
  }
  std::int64_t Number() {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | Byte();
    return static_cast<std::int64_t>(value);
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::Prefs::SetGameRunning(true);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  std::vector<platform::LeaderboardScore> scores;
  std::vector<platform::LeaderboardProfile> profiles;
  while (in.More()) {
    if (in.Byte() % 2 == 0) {
      platform::LeaderboardScore score;
      score.userId = in.Text();
      score.value = in.Number();
      score.rank = static_cast<int>(in.Number());
      scores.push_back(score);
    } else {
      platform::LeaderboardProfile profile;
      profile.id = in.Text();
      profile.userName = in.Text();
      profile.avatar = in.Text();
      profiles.push_back(profile);
    }
  }

  engine::Runtime& rt = scene_fuzz::Begin();
  rt.CreateObject("GameData").AddComponent<game::GameData>();
  platform::MobileServices::StandIn().SignIn(scores.empty() ? "player" : scores.front().userId, "Player");
  rt.CreateObject("LeaderboardScoreReporter").AddComponent<game::LeaderboardScoreReporter>();
  auto& panel = rt.CreateObject("BestPlayersLeaderboard").AddComponent<game::BestPlayersLeaderboard>();
  for (auto& row : panel.rows) row = &rt.CreateObject("Row").AddComponent<game::LeaderboardUser>();
  auto& own = rt.CreateObject("CurrentPlayerPlace").AddComponent<game::CurrentPlayerPlaceDisplay>();
  own.currentUser = &rt.CreateObject("CurrentUser").AddComponent<game::LeaderboardUser>();
  own.bestPlayersLeaderboard = &panel;
  panel.currentPlayerPlace = &own;
  rt.StepFrames(2, 0.02f);
  panel.currentUserId = platform::MobileServices::Get().PlayerId();
  panel.OnUserScoresLoaded(game::BestPlayersLeaderboard::GetLeaderboardName(), &scores);
  panel.OnUsersLoaded(&profiles);
  rt.StepFrames(2, 0.02f);
  (void)panel.ToString();
  (void)own.ToString();
  scene_fuzz::End(rt);
  return 0;
}
