#pragma once
// The store's delivery of asset packs: a request by pack name downloads the pack (with its
// progress), may wait for Wi-Fi until the player confirms a download over cellular data, and
// ends done with the pack's scene paths or failed with an error.
//
// The stand-in delivers from a local pack folder: pack <name> is the folder <packFolder>/<name>,
// whose file "scenes.txt" lists the pack's scene paths, one a line. A request takes
// `deliveryFrames` frames of the current runtime from its first frame to the end (none by
// default: delivered at once), its progress growing evenly; a pack that is not in the folder,
// lists no scene or is scripted to fail ends failed, naming the pack. A run's settings
// (`dungeon --stand-ins FILE`) script it with lines "asset-packs folder = DIR", "asset-packs
// frames = N", "asset-packs fail = NAME" and "asset-packs wifi = NAME" (that pack waits for Wi-Fi
// until the cellular confirmation is answered).
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

enum class AssetPackStatus { Pending = 0, Downloading = 1, WaitingForWifi = 2, Completed = 3, Failed = 4 };

class AssetPackRequest {
 public:
  virtual ~AssetPackRequest() = default;
  virtual std::string Name() const = 0;
  virtual AssetPackStatus Status() const = 0;
  virtual float Progress() const = 0;  // 0 to 1
  virtual bool IsDone() const { return Status() == AssetPackStatus::Completed || Status() == AssetPackStatus::Failed; }
  // Why the request failed; none while it runs or after it succeeded.
  virtual std::optional<std::string> Error() const = 0;
  // The scene paths of a delivered pack, in the pack's order.
  virtual std::vector<std::string> AllScenePaths() const = 0;
};

class IAssetDelivery {
 public:
  virtual ~IAssetDelivery() = default;
  virtual std::shared_ptr<AssetPackRequest> RetrieveAssetPack(const std::string& name) = 0;
  // The platform's question whether to download over cellular data; `answered` gets the
  // player's choice, or an error text when the question could not be asked.
  virtual void ShowCellularDataConfirmation(std::function<void(bool accepted, std::optional<std::string> error)> answered) = 0;
};

class AssetDeliveryStandIn : public IAssetDelivery {
 public:
  std::shared_ptr<AssetPackRequest> RetrieveAssetPack(const std::string& name) override;
  void ShowCellularDataConfirmation(
      std::function<void(bool accepted, std::optional<std::string> error)> answered) override;

  // ---- Scripting ----
  std::string packFolder;
  int deliveryFrames = 0;  // at once
  std::set<std::string> failingPacks;
  std::set<std::string> wifiPacks;  // wait for Wi-Fi until the cellular confirmation is answered
  bool cellularAccepted = true;     // the player's answer to the confirmation
  // One line of a run's settings ("asset-packs <key> = <value>"): why it is refused, none when
  // taken.
  std::optional<std::string> Configure(const std::string& line);

  // ---- Observation ----
  std::vector<std::string> requested;
  int confirmationsShown = 0;
  bool cellularConfirmed = false;  // a confirmation was answered: waiting packs go on
};

using AssetDelivery = ServiceAccess<IAssetDelivery, AssetDeliveryStandIn>;

}  // namespace platform
