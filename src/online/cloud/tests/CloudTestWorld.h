#pragma once
// A device for the cloud tests: the save store's world (fresh data folder, game data), a verified
// connection, a signed-in player, the gem wallet and the cloud manager, with the saved-games stand-in whose folder may
// be shared with another device. Frames are a fiftieth of a second; the stand-in answers a call on the next frame
// unless a test scripts it otherwise.
#include <optional>
#include <string>
#include <vector>

#include "online/cloud/CloudSaveManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/SavedGames.h"
#include "session/EncryptionUtils.h"
#include "session/GamePrefs.h"
#include "session/tests/SaveTestWorld.h"

namespace cloud_test {

constexpr float kFrame = 0.02f;

class Device {
 public:
  // `cloudFolder`: the saved games' folder; none keeps the stand-in's own (in the data folder).
  explicit Device(std::optional<std::string> cloudFolder = std::nullopt, bool addCloud = true) {
    if (cloudFolder) SavedGames().SetFolder(*cloudFolder);
    network_ = &rt().CreateObject("NetworkReachability").AddComponent<platform::NetworkReachabilityVerifier>();
    network_->SetStatus(platform::NetworkStatus::Verified);
    wallet_ = &world_.AddWallet();
    if (addCloud) cloud_ = &world_.AddCloud();
  }

  save_test::World& world() { return world_; }
  engine::Runtime& rt() { return world_.rt(); }
  game::CloudSaveManager& cloud() { return *cloud_; }
  game::InAppPurchaseManager& wallet() { return *wallet_; }
  game::GameData& data() { return world_.data(); }
  static platform::SavedGamesStandIn& SavedGames() { return platform::SavedGames::StandIn(); }

  void Step(int frames = 1) { rt().StepFrames(frames, kFrame); }
  void StepSeconds(float seconds) { rt().StepSeconds(seconds, kFrame); }

  static std::vector<std::uint8_t> Encrypt(const std::string& json) {
    return game::GamePrefs::encryptionUtils().Encrypt(json);
  }
  static std::string Decrypt(const std::vector<std::uint8_t>& bytes) {
    return game::GamePrefs::encryptionUtils().Decrypt(bytes);
  }
  // The shared record's JSON as this device would upload it now.
  std::string SharedJson() { return data().GetCurrentSharedDataJson(); }
  // The enciphered shared record after `gems` were added to a fresh ledger entry.
  std::vector<std::uint8_t> SharedPayloadWith(std::int64_t gems) {
    wallet().AddGems(gems, true, game::GemPurpose::BOUGHT);
    return Encrypt(SharedJson());
  }

 private:
  save_test::World world_;
  game::InAppPurchaseManager* wallet_ = nullptr;
  game::CloudSaveManager* cloud_ = nullptr;
  platform::NetworkReachabilityVerifier* network_ = nullptr;
};

}  // namespace cloud_test
