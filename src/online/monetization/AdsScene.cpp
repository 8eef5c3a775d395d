/*
 * Creates the ad layer's three objects, each behind its own existence check, so a repeated call
 * adds just what is absent.
 */
#include "online/monetization/AdsScene.h"

#include "engine/Engine.h"
#include "online/monetization/AdManager.h"
#include "online/monetization/AdStandInScreen.h"
#include "online/monetization/MultiAdManager.h"

namespace game {

void AddAdManagers() {
  engine::Runtime& runtime = engine::Runtime::Current();
  if (!MultiAdManager::IsInstanceSet()) runtime.CreateObject("MultiAdManager").AddComponent<MultiAdManager>();
  // The ids are set inside this check, so a manager that already exists keeps its own values.
  if (!AdManager::IsInstanceSet()) {
    // The first network's units (base64, as the scene object's settings hold them): the stand-in
    // network's names, production and test alike.
    AdManager& admob = runtime.CreateObject("AdManager").AddComponent<AdManager>();
    // Assigned after AddComponent has returned, so code run while the component is being added
    // can't see these ids yet.
    admob.PRODUCTION__ANDROID_REWARDED_UNIT_ID_DEFAULT = "c3RhbmQtaW4vcmV3YXJkZWQtZGVmYXVsdA==";
    admob.PRODUCTION__ANDROID_REWARDED_UNIT_ID_HIGH_FLOOR = "c3RhbmQtaW4vcmV3YXJkZWQtaGlnaC1mbG9vcg==";
    admob.PRODUCTION__ANDROID_INTERSTITIAL_UNIT_ID_BOOSTER = "c3RhbmQtaW4vaW50ZXJzdGl0aWFsLWJvb3N0ZXI=";
    admob.TEST__ANDROID_REWARDED_UNIT_ID = "c3RhbmQtaW4vdGVzdC1yZXdhcmRlZA==";
    admob.TEST__ANDROID_INTERSTITIAL_UNIT_ID = "c3RhbmQtaW4vdGVzdC1pbnRlcnN0aXRpYWw=";
  }
  if (!runtime.FindFirst<AdStandInScreen>()) AddAdStandInScreen();
}

}  // namespace game
