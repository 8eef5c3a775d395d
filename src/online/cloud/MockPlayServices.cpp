/*
 * Answers from fixed data and calls each completion before the method returns. Scores and profiles
 * use the same three USER_ID constants, so a caller can match them by id.
 */
#include "online/cloud/MockPlayServices.h"

namespace game {

MockPlayServices::LeaderboardDescriptor MockPlayServices::GetLeaderboardByName(const std::string& /*name*/) const {
  return {"leaderboardName", "1", "1"};
}

void MockPlayServices::LoadScores(
    const std::string& leaderboardName,
    const std::function<void(const std::string&, const std::vector<platform::LeaderboardScore>&)>& completion) const {
  completion(leaderboardName, {{USER_ID_1, 500, 1}, {USER_ID_2, 400, 2}, {USER_ID_3, 300, 3}});
}

void MockPlayServices::LoadUsers(
    const std::vector<std::string>& /*ids*/,
    const std::function<void(const std::vector<platform::LeaderboardProfile>&)>& completion) const {
  // The icons are read on each call, so a changed member shows in the next answer.
  completion({{USER_ID_1, "UserName1", userProfileIcon1},
              {USER_ID_2, "UserName2", userProfileIcon2},
              {USER_ID_3, "UserName3", userProfileIcon3}});
}

}  // namespace game
