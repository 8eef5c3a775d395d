/*
 * Holds one leaderboard row's data: SetupUser stores id, score and rank, while InitializeUser adds
 * the profile's name and avatar. An avatar that is still empty is polled for by a routine, and
 * ClearUser resets both halves.
 */
#include "online/cloud/LeaderboardUser.h"

#include "engine/core/SceneObject.h"

namespace game {

void LeaderboardUser::SetupUser(const std::string& id, const std::string& score, int userRank) {
  userId = id;
  scoreText = score;
  rank = userRank;
}

// Without a profile the row still counts as initialized, and its name and avatar stay as they
// were.
void LeaderboardUser::InitializeUser(const std::optional<platform::LeaderboardProfile>& profile) {
  if (profile) {
    userProfile = profile;
    userName = profile->userName;
    if (profile->avatar.empty()) {
      StartRoutine(WaitForAvatar());
    } else {
      SetImage(*profile);
    }
  }
  initialized = true;
}

// Rechecks userProfile after each frame, since ClearUser may reset it during the wait; the routine
// then ends without setting an image.
engine::Routine LeaderboardUser::WaitForAvatar() {
  while (userProfile && userProfile->avatar.empty()) co_await engine::NextFrame();
  if (userProfile) SetImage(*userProfile);
}

void LeaderboardUser::SetImage(const platform::LeaderboardProfile& profile) {
  if (profile.avatar.empty()) return;
  avatar = profile.avatar;
  avatarAlpha = 1.0f;
}

void LeaderboardUser::ClearImage() {
  avatar.clear();
  avatarAlpha = 0.0f;
}

void LeaderboardUser::ClearUser() {
  nameBold = false;
  userId.clear();
  userName.clear();
  scoreText.clear();
  rank = 0;
  ClearImage();
  userProfile.reset();
  initialized = false;
  if (loadedData) loadedData->SetActive(false);
}

std::string LeaderboardUser::ToString() const {
  return "id:" + userId + " name: " + userName + " score: " + scoreText + " rank: " + RankText() +
         " init: " + (initialized ? "True" : "False");
}

}  // namespace game
