/*
 * Simulates asset pack delivery from a local folder, with the runtime's frame counter as its
 * clock. A request settles its outcome when it is created, but reveals the scenes or the error
 * only once enough frames have passed and no Wi-Fi wait holds it. Nothing is pushed to the caller:
 * status and progress are worked out anew on each read, from the frame count and the service's
 * current settings.
 */
#include "platform/services/AssetDelivery.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/services/Text.h"
#include "platform/services/StandInSettings.h"

namespace platform {

namespace {

// The scene paths the pack's "scenes.txt" lists (blank lines skipped); none when it cannot be read.
std::optional<std::vector<std::string>> ReadScenes(const std::string& folder, const std::string& name) {
  // The name must be a single folder name: a slash, "." or ".." would lead away from the pack's
  // own place directly under the folder.
  if (folder.empty() || name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    return std::nullopt;
  std::ifstream in(std::filesystem::path(folder) / name / "scenes.txt");
  if (!in) return std::nullopt;
  std::vector<std::string> scenes;
  for (std::string line; std::getline(in, line);)
    if (std::string scene = engine::Text::Trim(line); !scene.empty()) scenes.push_back(std::move(scene));
  return scenes;
}

class StandInRequest : public AssetPackRequest {
 public:
  StandInRequest(const AssetDeliveryStandIn& delivery, std::string name)
      : delivery_(delivery), name_(std::move(name)), firstFrame_(engine::Runtime::Current().frameCount()) {
    const std::optional<std::vector<std::string>> scenes = ReadScenes(delivery.packFolder, name_);
    // A scripted failure is tested first, so its message wins even when the pack is also missing.
    // An unreadable list and an empty one stay distinct errors.
    if (delivery.failingPacks.count(name_))
      error_ = "the delivery of the asset pack " + name_ + " failed";
    else if (!scenes)
      error_ = "the asset pack " + name_ + " is not in the pack folder";
    else if (scenes->empty())
      error_ = "the asset pack " + name_ + " lists no scene";
    else
      scenes_ = *scenes;
    waitsForWifi_ = delivery.wifiPacks.count(name_) > 0;
  }

  std::string Name() const override { return name_; }
  AssetPackStatus Status() const override {
    if (waitsForWifi_ && !delivery_.cellularConfirmed) return AssetPackStatus::WaitingForWifi;
    // With 4 delivery frames, frame 0 is Pending, frame 1 is Downloading at 0.25, and frame 4
    // reaches 1.0 and shows the stored outcome.
    if (Progress() < 1.0f) return Elapsed() == 0 ? AssetPackStatus::Pending : AssetPackStatus::Downloading;
    return error_ ? AssetPackStatus::Failed : AssetPackStatus::Completed;
  }
  float Progress() const override {
    if (waitsForWifi_ && !delivery_.cellularConfirmed) return 0.0f;
    // Zero frames means delivered at once, and leaving here also avoids dividing by zero below.
    if (delivery_.deliveryFrames <= 0) return 1.0f;
    return std::min(1.0f, static_cast<float>(Elapsed()) / static_cast<float>(delivery_.deliveryFrames));
  }
  std::optional<std::string> Error() const override {
    return Status() == AssetPackStatus::Failed ? error_ : std::nullopt;
  }
  std::vector<std::string> AllScenePaths() const override {
    return Status() == AssetPackStatus::Completed ? scenes_ : std::vector<std::string>{};
  }

 private:
  // Counts from the request's creation, including frames spent waiting for Wi-Fi, so a late
  // confirmation can complete a pack immediately.
  int Elapsed() const { return engine::Runtime::Current().frameCount() - firstFrame_; }

  const AssetDeliveryStandIn& delivery_;  // the runtime's service: it outlives its requests' use
  std::string name_;
  int firstFrame_;
  std::optional<std::string> error_;
  std::vector<std::string> scenes_;
  bool waitsForWifi_ = false;
};

}  // namespace

std::shared_ptr<AssetPackRequest> AssetDeliveryStandIn::RetrieveAssetPack(const std::string& name) {
  requested.push_back(name);
  return std::make_shared<StandInRequest>(*this, name);
}

void AssetDeliveryStandIn::ShowCellularDataConfirmation(
    std::function<void(bool accepted, std::optional<std::string> error)> answered) {
  ++confirmationsShown;
  cellularConfirmed = true;
  // Runs before this call returns and after the flag is set, so a status read inside the callback
  // no longer reports a Wi-Fi wait.
  if (answered) answered(cellularAccepted, std::nullopt);
}

std::optional<std::string> AssetDeliveryStandIn::Configure(const std::string& line) {
  const auto setting = SplitStandInSetting(line, "asset-packs");
  if (!setting) return "not \"asset-packs <key> = <value>\": " + engine::Text::Trim(line);
  const auto& [key, value] = *setting;
  if (value.empty()) return "asset-packs " + key + " needs a value";
  if (key == "folder") {
    packFolder = value;
  } else if (key == "frames") {
    int frames = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
    // The end check refuses trailing text: "12x" parses as 12 but stops at the x. "-1" parses
    // fully and is refused by the sign test.
    if (error != std::errc() || end != value.data() + value.size() || frames < 0)
      return "asset-packs frames is a whole number of frames, not \"" + value + "\"";
    deliveryFrames = frames;
  } else if (key == "fail") {
    failingPacks.insert(value);
  } else if (key == "wifi") {
    wifiPacks.insert(value);
  } else {
    return "unknown asset-packs setting \"" + key + "\"";
  }
  return std::nullopt;
}

}  // namespace platform
