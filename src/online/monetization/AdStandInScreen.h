#pragma once
// The two ad networks' answers and their ads on screen, for the stand-in SDKs of this build. A
// real SDK starts, fills requests from its own servers and draws a shown ad over the game; the
// stand-ins wait to be answered, so this component answers them as the networks would: each start
// succeeds, each load fills (or, with `fill` off, fails as a network without ads does), and a
// shown ad covers the screen ("AdScreen") until its Close button is pressed or it has run
// AD_SECONDS of real time, when a rewarded ad grants its reward and the ad closes. With a real
// SDK installed the component leaves that network alone.
#include <cstddef>
#include <map>
#include <memory>

#include "engine/Engine.h"

namespace platform {
class AdObject;
class LevelPlayAd;
}  // namespace platform

namespace game {

class AdStandInScreen : public engine::Component {
 public:
  static constexpr float AD_SECONDS = 3.0f;
  static constexpr const char* REWARD_TYPE = "Reward";

  // Loads fill; off: every load answers the networks' no-fill error.
  bool fill = true;
  // The ad's cover, shown while an ad is on screen.
  engine::Ref<engine::SceneObject> window;
  // Ads shown so far, and the rewarded ones among them.
  int adsShown = 0;
  int rewardedShown = 0;

  void Update() override;
  // The ad's Close button: the ad was watched to its end.
  void CloseAd();
  bool AdOnScreen() const { return firstNetworkAd_ != nullptr || secondNetworkAd_ != nullptr; }

 private:
  void AnswerStarts();
  void AnswerLoads();
  void FindShownAd();

  std::shared_ptr<platform::AdObject> firstNetworkAd_;
  std::shared_ptr<platform::LevelPlayAd> secondNetworkAd_;
  bool rewarded_ = false;
  float shownAt_ = 0.0f;
  std::map<const void*, std::size_t> shows_;  // shows already put on screen, per ad
};

// Lays the cover out on its own canvas, kept across scene loads.
AdStandInScreen& AddAdStandInScreen();

}  // namespace game
