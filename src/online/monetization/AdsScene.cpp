#include "online/monetization/AdsScene.h"

#include "engine/Engine.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/MultiAdManager.h"

namespace game {

void AddAdManagers() {
  engine::Runtime& runtime = engine::Runtime::Current();
  if (!MultiAdManager::IsInstanceSet()) runtime.CreateObject("MultiAdManager").AddComponent<MultiAdManager>();
  if (!AdManager::IsInstanceSet()) runtime.CreateObject("AdManager").AddComponent<AdManager>();
}

}  // namespace game
