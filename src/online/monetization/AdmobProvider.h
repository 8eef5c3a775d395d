#pragma once
// The first network as a provider of the ads facade. The adapters keep nothing themselves: every
// call reaches the ads manager anew, and without one queries answer false (-1 for codes) and
// commands do nothing.
#include "online/monetization/AdProviders.h"

namespace game {

class AdmobProvider : public IAdsProvider {
 public:
  class AdmobRewardedHandlerAdapter : public IAdHandler {
   public:
    AdFormat Format() const override { return AdFormat::Rewarded; }
    bool IsLoaded() const override;
    bool WasRequested() const override;
    bool ShowInProgress() const override;
    bool FailureReceived() const override;
    int LastFailureCode() const override;
    bool CloseReceived() const override;
    bool AdStarted() const override;
    bool RewardReceived() const override;
    void ResetWasRequested() override;
    void SetAdRequestsAllowed(bool allowed) override;
    bool IsRequestAllowed() const override;
    bool RequestIfNotLoaded() override;
    bool TryShow() override;
    void ResetRewardReceived() override;
    void ResetFailureReceived() override;
    void ResetCloseReceived() override;
    void ResetAdStarted() override;
    void ResetLastFailureCode() override;
  };
  class AdmobInterstitialHandlerAdapter : public IAdHandler {
   public:
    AdFormat Format() const override { return AdFormat::Interstitial; }
    bool IsLoaded() const override;
    bool WasRequested() const override;
    bool ShowInProgress() const override;
    bool FailureReceived() const override;
    int LastFailureCode() const override;
    bool CloseReceived() const override;
    bool AdStarted() const override;
    bool RewardReceived() const override { return false; }
    void ResetWasRequested() override;
    void SetAdRequestsAllowed(bool allowed) override;
    bool IsRequestAllowed() const override;
    bool RequestIfNotLoaded() override;
    bool TryShow() override;
    void ResetRewardReceived() override {}
    void ResetFailureReceived() override;
    void ResetCloseReceived() override;
    void ResetAdStarted() override;
    void ResetLastFailureCode() override;
  };

  std::string ProviderName() const override { return "AdMob"; }
  bool IsAvailable() const override;
  bool IsInitialized() const override;
  // The active set is fixed at the first answer that holds any unit id.
  AdsProviderCredentials GetCredentials(AdsCredentialSet set) override;
  IAdHandler* Rewarded() override { return &rewardedHandler; }
  IAdHandler* Interstitial() override { return &interstitialHandler; }
  // The start runs through the ads manager, which the facade calls itself.
  void InitializeIfNeeded() override {}
  void RequestAllAdsIfNotLoaded() override;

 private:
  AdmobRewardedHandlerAdapter rewardedHandler;
  AdmobInterstitialHandlerAdapter interstitialHandler;
  AdsProviderCredentials cachedActiveCredentials;
};

}  // namespace game
