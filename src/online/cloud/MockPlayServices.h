#pragma once
// An offline substitute for the game service's leaderboard calls, with ready data: three players
// with their scores and profiles, answered at once. Nothing in the game wires it in; a run
// without the game service may hand its answers to the top-players panel.
#include <functional>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/services/Leaderboards.h"

namespace game {

class MockPlayServices : public Singleton<MockPlayServices> {
 public:
  static constexpr const char* USER_ID_1 = "111";
  static constexpr const char* USER_ID_2 = "222";
  static constexpr const char* USER_ID_3 = "333";

  // The three avatars, set in the editor.
  std::string userProfileIcon1 = "user_profile_icon_1";
  std::string userProfileIcon2 = "user_profile_icon_2";
  std::string userProfileIcon3 = "user_profile_icon_3";

  struct LeaderboardDescriptor {
    std::string name;
    std::string id;
    std::string platformId;
  };

  // "leaderboardName" with the ids "1" and "1", whatever the name asked for.
  LeaderboardDescriptor GetLeaderboardByName(const std::string& name) const;
  std::string GetUserId() const { return USER_ID_1; }
  LeaderboardDescriptor CreateLeaderboard() const { return {}; }
  // At once: the request's board with 111 (500, rank 1), 222 (400, 2) and 333 (300, 3); the service
  // writes the values as plain decimals.
  void LoadScores(const std::string& leaderboardName,
                  const std::function<void(const std::string&, const std::vector<platform::LeaderboardScore>&)>&
                      completion) const;
  // At once: UserName1 to UserName3 with their avatars; the ids asked for are not looked at.
  void LoadUsers(const std::vector<std::string>& ids,
                 const std::function<void(const std::vector<platform::LeaderboardProfile>&)>& completion) const;
};

}  // namespace game
