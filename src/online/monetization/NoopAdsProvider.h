/*
 * Supplies a complete IAdsProvider that can be called without null checks and never reports an ad
 * as ready. The two handlers live inside the provider, so the pointers from Rewarded() and
 * Interstitial() are valid as long as it is. Nothing changes after construction, so calls may come
 * in any order.
 */
#pragma once
// A provider without a network: every question is answered no, every command does nothing.
#include <stdexcept>
#include <string>

#include "online/monetization/AdProviders.h"

namespace game {

class NoopAdsProvider : public IAdsProvider {
 public:
  class NoopAdHandler : public IAdHandler {
   public:
    explicit NoopAdHandler(AdFormat format_) : format(format_) {}
    AdFormat Format() const override { return format; }
    bool IsLoaded() const override { return false; }
    bool WasRequested() const override { return false; }
    bool ShowInProgress() const override { return false; }
    bool FailureReceived() const override { return false; }
    // Stays at -1 for good, since no request is ever made that could fail.
    int LastFailureCode() const override { return -1; }
    bool CloseReceived() const override { return false; }
    bool AdStarted() const override { return false; }
    bool RewardReceived() const override { return false; }
    void ResetWasRequested() override {}
    void SetAdRequestsAllowed(bool) override {}
    bool IsRequestAllowed() const override { return false; }
    // False tells the caller that no request was started, so waiting for IsLoaded() afterwards
    // would not end.
    bool RequestIfNotLoaded() override { return false; }
    bool TryShow() override { return false; }
    void ResetRewardReceived() override {}
    void ResetFailureReceived() override {}
    void ResetCloseReceived() override {}
    void ResetAdStarted() override {}
    void ResetLastFailureCode() override {}

   private:
    const AdFormat format;
  };

  explicit NoopAdsProvider(std::string providerName_) : providerName(std::move(providerName_)) {}
  std::string ProviderName() const override { return providerName; }
  bool IsAvailable() const override { return false; }
  bool IsInitialized() const override { return false; }
  // The one call that does not answer quietly: it throws std::logic_error, so ask IsAvailable()
  // before fetching credentials.
  AdsProviderCredentials GetCredentials(AdsCredentialSet) override {
    throw std::logic_error("NoopAdsProvider has no credentials");
  }
  IAdHandler* Rewarded() override { return &rewarded; }
  IAdHandler* Interstitial() override { return &interstitial; }
  void InitializeIfNeeded() override {}
  void RequestAllAdsIfNotLoaded() override {}

 private:
  const std::string providerName;
  NoopAdHandler rewarded{AdFormat::Rewarded};
  NoopAdHandler interstitial{AdFormat::Interstitial};
};

}  // namespace game
