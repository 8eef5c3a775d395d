#pragma once
// What the ads facade needs of every ad network: one provider with one handler per format.
// Handler flags are sticky: network callbacks set them and only the matching reset clears them,
// so a caller that polls a flag resets it after reading it.
#include <string>

namespace game {

enum class AdFormat { Rewarded = 0, Interstitial = 1 };

// Which application key and ad unit ids a provider reports.
enum class AdsCredentialSet { Active = 0, Production = 1, Test = 2 };

// Build settings of one network; any of them may be empty.
struct AdsProviderCredentials {
  std::string androidAppKey;
  std::string iosAppKey;
  std::string androidRewardedAdUnitId;
  std::string iosRewardedAdUnitId;
  std::string androidInterstitialAdUnitId;
  std::string iosInterstitialAdUnitId;

  AdsProviderCredentials() = default;
  AdsProviderCredentials(std::string androidAppKey_, std::string iosAppKey_, std::string androidRewarded,
                         std::string iosRewarded, std::string androidInterstitial, std::string iosInterstitial)
      : androidAppKey(std::move(androidAppKey_)),
        iosAppKey(std::move(iosAppKey_)),
        androidRewardedAdUnitId(std::move(androidRewarded)),
        iosRewardedAdUnitId(std::move(iosRewarded)),
        androidInterstitialAdUnitId(std::move(androidInterstitial)),
        iosInterstitialAdUnitId(std::move(iosInterstitial)) {}

  // At least one of the four unit ids is set; the application keys do not count.
  bool HasAnyIds() const {
    return !androidRewardedAdUnitId.empty() || !iosRewardedAdUnitId.empty() || !androidInterstitialAdUnitId.empty() ||
           !iosInterstitialAdUnitId.empty();
  }
};

class IAdHandler {
 public:
  virtual ~IAdHandler() = default;
  virtual AdFormat Format() const = 0;
  virtual bool IsLoaded() const = 0;
  virtual bool WasRequested() const = 0;
  virtual bool ShowInProgress() const = 0;
  virtual bool FailureReceived() const = 0;
  virtual int LastFailureCode() const = 0;  // -1 when none
  virtual bool CloseReceived() const = 0;
  virtual bool AdStarted() const = 0;
  virtual bool RewardReceived() const = 0;
  virtual void ResetWasRequested() = 0;
  virtual void SetAdRequestsAllowed(bool allowed) = 0;
  virtual bool IsRequestAllowed() const = 0;
  // True when a load was started.
  virtual bool RequestIfNotLoaded() = 0;
  // True when the show was accepted.
  virtual bool TryShow() = 0;
  virtual void ResetRewardReceived() = 0;
  virtual void ResetFailureReceived() = 0;
  virtual void ResetCloseReceived() = 0;
  virtual void ResetAdStarted() = 0;
  virtual void ResetLastFailureCode() = 0;
};

class IAdsProvider {
 public:
  virtual ~IAdsProvider() = default;
  virtual std::string ProviderName() const = 0;  // for log lines
  virtual bool IsAvailable() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual AdsProviderCredentials GetCredentials(AdsCredentialSet set) = 0;
  // Either may be null.
  virtual IAdHandler* Rewarded() = 0;
  virtual IAdHandler* Interstitial() = 0;
  // Starts the provider once; later calls do nothing.
  virtual void InitializeIfNeeded() = 0;
  // Requests every format that is neither loaded nor requested.
  virtual void RequestAllAdsIfNotLoaded() = 0;
};

}  // namespace game
