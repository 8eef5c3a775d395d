/*
 * Plays the part of both ad networks, frame by frame, for as long as no real SDK is installed.
 * Update answers waiting starts and loads, then looks for an ad whose show count has risen, covers
 * the screen with it and closes it after its time. One ad is on screen at a time, held in one of
 * two pointers according to its network; the other pointer stays null. The Close button and the
 * timer end in the same CloseAd, which fires the reward and close events.
 */
#include "online/monetization/AdStandInScreen.h"

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/AdManager.h"
#include "platform/services/AdNetworkSdk.h"
#include "platform/services/LevelPlaySdk.h"
#include "engine/ui/ScrollRect.h"

namespace game {

namespace {

// Asked anew at each use, so a real SDK installed while the game runs takes over from the next
// check on.
template <class Access>
bool StandInAnswers() {
  return !engine::Runtime::Current().Service<typename Access::Holder>().HasInstalled();
}

// Only the interstitial id is compared: any other unit counts as rewarded, and so does every unit
// while there is no AdManager.
bool IsFirstNetworkRewardedUnit(const std::string& unitId) {
  const AdManager* ads = AdManager::InstanceIfSet();
  return !ads || unitId != ads->adUnitIdInterstitial;
}

}  // namespace

void AdStandInScreen::Update() {
  AnswerStarts();
  AnswerLoads();
  if (!AdOnScreen()) FindShownAd();
  // Unscaled time keeps the ad running while the game is paused. An ad found at 10.0 s closes in
  // the first frame at or after 13.0 s.
  if (AdOnScreen() && engine::Time::unscaledTime() - shownAt_ >= AD_SECONDS) CloseAd();
}

void AdStandInScreen::AnswerStarts() {
  if (StandInAnswers<platform::AdNetworkSdk>()) {
    platform::AdNetworkSdkStandIn& sdk = platform::AdNetworkSdk::StandIn();
    // Loops on the live count, so a start queued by a completion callback is answered in the same
    // frame.
    while (sdk.PendingStarts() > 0)
      sdk.CompleteStart(std::map<std::string, platform::AdapterStatus>{{"StandInNetwork", {"Stand-in adapter", true}}});
  }
  if (StandInAnswers<platform::LevelPlaySdk>()) {
    platform::LevelPlaySdkStandIn& sdk = platform::LevelPlaySdk::StandIn();
    while (sdk.PendingInits() > 0) sdk.CompleteInit(true);
  }
}

void AdStandInScreen::AnswerLoads() {
  if (StandInAnswers<platform::AdNetworkSdk>()) {
    platform::AdNetworkSdkStandIn& sdk = platform::AdNetworkSdk::StandIn();
    for (const std::string& unit : sdk.PendingLoadUnits()) sdk.CompleteLoad(unit, fill);
  }
  if (StandInAnswers<platform::LevelPlaySdk>()) {
    for (const std::shared_ptr<platform::LevelPlayAd>& ad : platform::LevelPlaySdk::StandIn().Ads())
      if (!ad->IsDestroyed() && ad->LoadPending()) ad->AnswerLoad(fill);
  }
}

void AdStandInScreen::FindShownAd() {
  // Compares an ad's show count with the count already handled. A first show gives 1 against 0 and
  // is new; in the next frame 1 against 1 is not; showing the same object again gives 2 and is new
  // once more.
  const auto newlyShown = [this](const void* ad, std::size_t shows) {
    std::size_t& seen = shows_[ad];
    if (shows <= seen) return false;
    seen = shows;
    return true;
  };
  if (StandInAnswers<platform::AdNetworkSdk>()) {
    for (const std::shared_ptr<platform::AdObject>& ad : platform::AdNetworkSdk::StandIn().DeliveredAds()) {
      if (!newlyShown(ad.get(), ad->Shows())) continue;
      firstNetworkAd_ = ad;
      rewarded_ = IsFirstNetworkRewardedUnit(ad->unitId);
      // Stops at the first hit. A further ad's count is not recorded yet, so it is still new when
      // this one has closed.
      break;
    }
  }
  // The first network goes first; the second is looked at only if it had nothing to show.
  if (!firstNetworkAd_ && StandInAnswers<platform::LevelPlaySdk>()) {
    for (const std::shared_ptr<platform::LevelPlayAd>& ad : platform::LevelPlaySdk::StandIn().Ads()) {
      if (!newlyShown(ad.get(), ad->Shows())) continue;
      secondNetworkAd_ = ad;
      rewarded_ = ad->kind == platform::LevelPlayAdKind::Rewarded;
      break;
    }
  }
  if (!AdOnScreen()) return;
  shownAt_ = engine::Time::unscaledTime();
  ++adsShown;
  if (rewarded_) ++rewardedShown;
  CustomUtils::LogImportantProgramPhase(std::string("Ad on screen: ") + (rewarded_ ? "rewarded" : "interstitial") +
                                        (firstNetworkAd_ ? " (first network)" : " (second network)"));
  CustomUtils::SetActive(window.Get(), true);
  // Time, counters and cover are set before the events fire, so code that runs inside them finds
  // the ad on screen.
  if (firstNetworkAd_) {
    firstNetworkAd_->FireOpened();
    firstNetworkAd_->FireImpression();
  } else {
    secondNetworkAd_->FireDisplayed();
  }
}

void AdStandInScreen::CloseAd() {
  // The button and the timer can both ask for the close; the later one finds no ad and does
  // nothing.
  if (!AdOnScreen()) return;
  // Taken first: the events may show the next ad.
  std::shared_ptr<platform::AdObject> first = std::move(firstNetworkAd_);
  std::shared_ptr<platform::LevelPlayAd> second = std::move(secondNetworkAd_);
  firstNetworkAd_.reset();
  secondNetworkAd_.reset();
  CustomUtils::SetActive(window.Get(), false);
  CustomUtils::LogImportantProgramPhase("Ad closed");
  if (first) {
    // The reward goes out before the close, so a listener that settles on the close already knows
    // of it.
    if (rewarded_) first->GrantReward(platform::AdReward{REWARD_TYPE, 1.0});
    first->FireClosed();
  } else if (second) {
    if (rewarded_) second->FireRewarded(platform::LevelPlayReward{REWARD_TYPE, 1});
    second->FireClosed();
  }
}

AdStandInScreen& AddAdStandInScreen() {
  engine::Runtime& runtime = engine::Runtime::Current();
  engine::SceneObject& canvas = runtime.CreateObject("AdStandInCanvas");
  runtime.KeepAliveAcrossLoads(canvas);
  AdStandInScreen& screen = canvas.AddComponent<AdStandInScreen>();
  engine::SceneObject& window = runtime.CreateObject("AdScreen");
  window.transform().SetParent(&canvas.transform(), false);
  window.SetActive(false);
  engine::SceneObject& close = runtime.CreateObject("CloseAdButton");
  close.transform().SetParent(&window.transform(), false);
  // The button keeps a reference that is looked up at each click, so a click after the component
  // is gone does nothing.
  const engine::Ref<AdStandInScreen> ref(&screen);
  // A plain button: the cover outlives each scene's navigation, which must not hold it.
  close.AddComponent<engine::ui::Button>().onClick.Add([ref] {
    if (AdStandInScreen* s = ref.Get()) s->CloseAd();
  });
  screen.window = &window;
  return screen;
}

}  // namespace game
