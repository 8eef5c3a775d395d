/*
 * Each frame copies three yes/no answers of the ad facade into icon colours: green or yellow when
 * true, grey when false.
 */
#include "online/monetization/AdLoadingIconScript.h"

#include "online/monetization/MultiAdManager.h"

namespace game {

namespace {

const engine::Color kOff{0.5f, 0.5f, 0.5f, 1.0f};
const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const engine::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

void Paint(const engine::Ref<engine::ui::Image>& icon, bool on, const engine::Color& color) {
  if (engine::ui::Image* image = icon.Get()) image->color = on ? color : kOff;
}

}  // namespace

void AdLoadingIconScript::Start() { adManager = MultiAdManager::InstanceIfSet(); }

void AdLoadingIconScript::Update() {
  // The facade may appear after this component starts, so the lookup repeats until it succeeds;
  // until then the icons keep their colours.
  if (!adManager) adManager = MultiAdManager::InstanceIfSet();
  if (!adManager) return;
  Paint(onlineIcon, adManager->IsOnline(), kGreen);
  Paint(requestedIcon, adManager->WasRequestedRewardedAd(), kYellow);
  Paint(loadedIcon, adManager->IsLoadedRewardedVideo(), kGreen);
}

}  // namespace game
