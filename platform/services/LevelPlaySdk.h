#pragma once
// The second ad network's mediation SDK as its provider uses it: consent and metadata, the start
// with its success and failure events, the test suite, and one ad object per format with its
// events. The SDK may raise every event on any thread.
//
// The stand-in is scripted: starts and loads wait until the test answers them, from any thread.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

struct LevelPlayAdInfo {
  std::string adNetwork, instanceName, placementName, adUnitId;
  std::optional<double> revenue;
  std::string precision;
};
struct LevelPlayError {
  int code = 0;
  std::string message;
};
struct LevelPlayReward {
  std::string name;
  int amount = 0;
};

enum class LevelPlayAdKind { Rewarded = 0, Interstitial = 1 };

struct LevelPlayAdEvents {
  std::function<void(const std::optional<LevelPlayAdInfo>&)> loaded;
  std::function<void(const std::optional<LevelPlayError>&)> loadFailed;
  std::function<void(const std::optional<LevelPlayAdInfo>&)> displayed;
  std::function<void(const std::optional<LevelPlayAdInfo>&, const std::optional<LevelPlayError>&)> displayFailed;
  std::function<void(const std::optional<LevelPlayAdInfo>&)> closed;
  std::function<void(const std::optional<LevelPlayAdInfo>&, const std::optional<LevelPlayReward>&)> rewarded;
  std::function<void(const std::optional<LevelPlayAdInfo>&)> impression;
};

class LevelPlayAd {
 public:
  LevelPlayAd(LevelPlayAdKind kind_, std::string unitId_) : kind(kind_), unitId(std::move(unitId_)) {}
  const LevelPlayAdKind kind;
  const std::string unitId;
  void SetEvents(LevelPlayAdEvents events);
  void Load();
  bool IsAdReady() const;
  // Throws when scripted to.
  void ShowAd();
  void Destroy();

  // ---- Scripting and observation (thread-safe) ----
  std::size_t Loads() const;
  std::size_t Shows() const;
  bool IsDestroyed() const;
  void SetShowThrows(bool throws);
  // Answers the pending load: ready with the network's name, or the error.
  void AnswerLoad(bool fill, int errorCode = 509);
  // A load asked for and not answered yet.
  bool LoadPending() const;
  void FireDisplayed();
  void FireDisplayFailed(int code);
  void FireClosed();
  void FireRewarded(std::optional<LevelPlayReward> reward);

 private:
  LevelPlayAdEvents Events() const;
  mutable std::mutex mutex_;
  LevelPlayAdEvents events_;
  std::size_t loads_ = 0, answers_ = 0, shows_ = 0;
  bool ready_ = false, destroyed_ = false, showThrows_ = false;
};

class ILevelPlaySdk {
 public:
  virtual ~ILevelPlaySdk() = default;
  virtual void SetConsent(bool consent) = 0;
  virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
  // Replaces the start events' handlers; empty ones unsubscribe.
  virtual void SetInitEvents(std::function<void()> succeeded,
                             std::function<void(const std::optional<LevelPlayError>&)> failed) = 0;
  virtual void Init(const std::string& appKey) = 0;
  virtual void LaunchTestSuite() = 0;
  virtual std::shared_ptr<LevelPlayAd> CreateAd(LevelPlayAdKind kind, const std::string& unitId) = 0;
};

class LevelPlaySdkStandIn : public ILevelPlaySdk {
 public:
  void SetConsent(bool consent) override;
  void SetMetaData(const std::string& key, const std::string& value) override;
  void SetInitEvents(std::function<void()> succeeded,
                     std::function<void(const std::optional<LevelPlayError>&)> failed) override;
  void Init(const std::string& appKey) override;
  void LaunchTestSuite() override;
  std::shared_ptr<LevelPlayAd> CreateAd(LevelPlayAdKind kind, const std::string& unitId) override;

  // ---- Scripting ----
  // Answers the start on the calling thread: success, or the error. False when none waits.
  bool CompleteInit(bool success);
  bool metaDataThrows = false;

  // ---- Observation ----
  std::optional<bool> Consent() const;
  std::map<std::string, std::string> MetaData() const;
  std::size_t Inits() const;
  std::size_t PendingInits() const;
  std::size_t TestSuites() const;
  std::vector<std::shared_ptr<LevelPlayAd>> Ads() const;

 private:
  mutable std::mutex mutex_;
  std::optional<bool> consent_;
  std::map<std::string, std::string> metaData_;
  std::function<void()> succeeded_;
  std::function<void(const std::optional<LevelPlayError>&)> failed_;
  std::size_t inits_ = 0, pendingInits_ = 0, testSuites_ = 0;
  std::vector<std::shared_ptr<LevelPlayAd>> ads_;
};

using LevelPlaySdk = ServiceAccess<ILevelPlaySdk, LevelPlaySdkStandIn>;

}  // namespace platform
