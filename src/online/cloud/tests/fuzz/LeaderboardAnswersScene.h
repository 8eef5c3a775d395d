#pragma once
// The leaderboard answers' fuzz scene: the game data, then for each input a signed-in player, the
// score reporter, the top-players panel with its six rows and the own row, two frames, the
// service's answers (the input's records), two more frames. Waking the game data (and the
// preference flush and tear-down around it) took most of an input, so the scene keeps it from one
// input to the next: after an input it destroys what the input made, ends the services the input
// made (the platform's stand-ins, the scheduler, the start-up work, the phrases), and puts back
// what the input changes in what it keeps (every preference entry, the typed preferences' run
// state, the control settings service when its stored settings changed, the game data's cached
// profiles, the preference file). An input that left a trace anywhere else (an object, a routine,
// a breadcrumb, a service of the set-up ended or made anew) ends the scene instead, and the next
// input builds it anew: no input's outcome depends on the inputs before it.
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Files.h"
#include "engine/services/PreferenceStore.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/CurrentPlayerPlaceDisplay.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "online/cloud/LeaderboardUser.h"
#include "online/cloud/tests/fuzz/KeptScene.h"
#include "platform/services/CrashReportBreadcrumbs.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/MobileServices.h"
#include "session/GameData.h"
#include "session/tests/fuzz/FuzzScene.h"

namespace leaderboard_answers_fuzz {

// The service's answers of one input: records of one byte of kind (even: a score, odd: a
// profile), text fields ended by 0x00, numbers of eight bytes (big-endian).
struct Answers {
  std::vector<platform::LeaderboardScore> scores;
  std::vector<platform::LeaderboardProfile> profiles;
};

inline Answers Read(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  const auto more = [&] { return at < size; };
  const auto byte = [&]() -> std::uint8_t { return more() ? data[at++] : 0; };
  const auto text = [&] {
    std::string read;
    while (more() && data[at] != 0) read += static_cast<char>(data[at++]);
    if (more()) ++at;
    return read;
  };
  const auto number = [&] {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | byte();
    return static_cast<std::int64_t>(value);
  };
  Answers answers;
  while (more()) {
    if (byte() % 2 == 0) {
      platform::LeaderboardScore score;
      score.userId = text();
      score.value = number();
      score.rank = static_cast<int>(number());
      answers.scores.push_back(score);
    } else {
      platform::LeaderboardProfile profile;
      profile.id = text();
      profile.userName = text();
      profile.avatar = text();
      answers.profiles.push_back(profile);
    }
  }
  return answers;
}

class Scene : public fuzz_scene::InputObjectsScene {
 public:
  using InputObjectsScene::InputObjectsScene;

  // Called when the input's run begins (after a set-up it needed) and when it is over, before
  // the scene is put back or ended (tests read its outcome there).
  std::function<void()> beforeInput;
  std::function<void(const game::BestPlayersLeaderboard& panel, const game::CurrentPlayerPlaceDisplay& own)> afterInput;

  void Run(const std::uint8_t* data, std::size_t size) {
    Answers answers = Read(data, size);
    if (!alive_) Build();
    if (engine::ManualClock* clock = rt_.manualClock()) clock->SetUtcTicks(engine::ManualClock::kDefaultUtcTicks);
    if (beforeInput) beforeInput();

    platform::MobileServices::StandIn().SignIn(answers.scores.empty() ? "player" : answers.scores.front().userId,
                                               "Player");
    Make("LeaderboardScoreReporter").AddComponent<game::LeaderboardScoreReporter>();
    auto& panel = Make("BestPlayersLeaderboard").AddComponent<game::BestPlayersLeaderboard>();
    for (auto& row : panel.rows) row = &Make("Row").AddComponent<game::LeaderboardUser>();
    auto& own = Make("CurrentPlayerPlace").AddComponent<game::CurrentPlayerPlaceDisplay>();
    own.currentUser = &Make("CurrentUser").AddComponent<game::LeaderboardUser>();
    own.bestPlayersLeaderboard = &panel;
    panel.currentPlayerPlace = &own;
    rt_.StepFrames(2, 0.02f);
    panel.currentUserId = platform::MobileServices::Get().PlayerId();
    panel.OnUserScoresLoaded(game::BestPlayersLeaderboard::GetLeaderboardName(), &answers.scores);
    panel.OnUsersLoaded(&answers.profiles);
    rt_.StepFrames(2, 0.02f);
    (void)panel.ToString();
    (void)own.ToString();
    if (afterInput) afterInput(panel, own);

    EndInput();
  }

 private:
  void Build() {
    scene_fuzz::Begin(rt_);
    rt_.CreateObject("GameData").AddComponent<game::GameData>();
    rt_.Step(0.0f);  // waking's preference flush
    RemovePreferenceFile();
    profiles_ = game::GameData::Instance().leaderboardCurrentUserProfiles;
    SetUpDone();
  }

  void PutBackMore() override { game::GameData::Instance().leaderboardCurrentUserProfiles = profiles_; }

  std::vector<platform::LeaderboardProfile> profiles_;
};

}  // namespace leaderboard_answers_fuzz
