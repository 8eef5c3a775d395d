#pragma once
// One row of the leaderboard panels (also the signed-in player's own row): the player's id, the
// score and rank as shown, and the name and avatar of the player's profile once it is known.
// Headless, the texts and the avatar are the row's state.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "platform/services/Leaderboards.h"

namespace engine {
class SceneObject;
}

namespace game {

class LeaderboardUser : public engine::Component {
 public:
  std::string userId = "?";
  std::string userName;
  std::string scoreText;
  int rank = 0;
  bool nameBold = false;
  // The object that holds the row's contents.
  engine::SceneObject* loadedData = nullptr;
  // The avatar shown ("" for none) and its image's alpha; a sprite of the whole texture, pivot at
  // the centre, AVATAR_PIXELS_PER_UNIT pixels per unit.
  std::string avatar;
  float avatarAlpha = 0.0f;
  bool initialized = false;
  std::optional<platform::LeaderboardProfile> userProfile;

  static constexpr float AVATAR_PIXELS_PER_UNIT = 40.0f;

  // The rank as shown: "?" below 1.
  std::string RankText() const { return rank < 1 ? "?" : std::to_string(rank); }
  void SetupUser(const std::string& id, const std::string& score, int userRank);
  // With a profile: its name, and its avatar once it is there (checked every frame until it
  // arrives or the profile is gone). Always marks the row initialised.
  void InitializeUser(const std::optional<platform::LeaderboardProfile>& profile = std::nullopt);
  void SetImage(const platform::LeaderboardProfile& profile);
  void ClearImage();
  void ClearUser();
  void MakeFontBold() { nameBold = true; }
  bool IsInitialized() const { return initialized; }
  // "id:ID name: NAME score: SCORE rank: RANK init: True"
  std::string ToString() const;

 private:
  engine::Routine WaitForAvatar();
};

}  // namespace game
