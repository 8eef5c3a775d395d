#pragma once
// What the game screens ask of the ads, the store and the cloud, through small interfaces whose
// defaults answer "no ads, nothing owned, no upload". The ads, store and cloud code replace them
// for the runtime in one place (`ScreenSeams::Get()`), so the screens never change for them.
#include <cstdint>
#include <memory>

#include "engine/core/Runtime.h"

namespace game {

// The ads facade as the screens see it. The default has no facade at all.
class ScreenAds {
 public:
  virtual ~ScreenAds() = default;
  virtual bool Exists() const { return false; }
  virtual bool IsOnline() const { return false; }
  virtual bool IsInitialized() const { return false; }
  virtual bool IsLoadedRewardedVideo() const { return false; }
  virtual bool WasRequestedRewardedAd() const { return false; }
  virtual bool IsConsentLoaded() const { return false; }
  virtual bool ConsentNotRequired() const { return false; }
  virtual int EeaRegionStatus() const { return 0; }  // 1: in the European Economic Area
  virtual void RequestAllAdsIfNotLoaded() {}
  virtual void RequestRewardedVideoDefault() {}
};

// The store's offers as the screens see them. The default owns nothing and offers no ad for gems.
class ScreenStore {
 public:
  virtual ~ScreenStore() = default;
  virtual bool IsOwnedNoAds() const { return false; }
  // The watch-ad-for-gems product after its refresh: an ad may be watched for gems now.
  virtual bool CanWatchAdForGems() { return false; }
  virtual int WatchAdForGemsLimit() const { return 0; }
};

// The cloud copy of the saves. The default never uploads.
class ScreenCloud {
 public:
  virtual ~ScreenCloud() = default;
  virtual bool Exists() const { return false; }
  virtual bool SavingInProgress() const { return false; }
};

struct ScreenSeams {
  std::unique_ptr<ScreenAds> ads = std::make_unique<ScreenAds>();
  std::unique_ptr<ScreenStore> store = std::make_unique<ScreenStore>();
  std::unique_ptr<ScreenCloud> cloud = std::make_unique<ScreenCloud>();

  // The seams of the current runtime; they end with it.
  static ScreenSeams& Get() { return engine::Runtime::Current().Service<ScreenSeams>(); }
};

}  // namespace game
