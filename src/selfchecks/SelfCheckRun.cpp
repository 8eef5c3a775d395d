#include "selfchecks/SelfCheckRun.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "items/ItemLookContent.h"
#include "items/ItemManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "selfchecks/GameDataTest.h"
#include "world/QuestContent.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game {

namespace {

// The delayed merge runs a second after the fill; frames beyond that are a fault of the run.
constexpr int kMergeFrameLimit = 1000;

// What the run placed, removed again at its end.
struct PlacedForChecks {
  engine::Runtime& runtime;
  std::vector<engine::Ref<engine::SceneObject>> objects;

  template <class T>
  T& Place(const char* name) {
    engine::SceneObject& object = runtime.CreateObject(name);
    objects.emplace_back(&object);
    return object.AddComponent<T>();
  }
  ~PlacedForChecks() {
    for (const auto& object : objects)
      if (engine::SceneObject* alive = object.Get()) runtime.Destroy(alive);
  }
};

}  // namespace

SelfCheckRunResult RunSelfChecks(engine::Runtime& runtime, const std::function<void()>& step) {
  SelfCheckRunResult result;
  engine::LogCapture log;
  {
    PlacedForChecks placed{runtime, {}};
    // Outside the gameplay scene the checks get the item manager as that scene places it.
    if (!ItemManager::IsInstanceSet()) AssembleItemManager(placed.Place<ItemManager>("ItemManager"));
    if (!TipManager::IsInstanceSet()) {
      QuestManager& quests = placed.Place<QuestManager>("QuestManager");
      QuestContent::Fill(&quests, &placed.Place<TipManager>("TipManager"));
    }
    GameDataTest& checks = placed.Place<GameDataTest>("GameDataTest");

    checks.RunMinimapBoundsRegressionTests();
    checks.RunSharedDataMechanicsSmokeTest();
    checks.RunPlayerSaveMechanicsSmokeTest();
    checks.RunCloudIntegritySmokeTest();
    checks.RunFloatParseHighRiskRegressionTests();
    checks.TestEverySaveFixture();
    checks.RunLeaderboardSeason2RegressionTests();
    checks.RunItemSeedRegressionTests();

    // The merge logs what it compacts only with the wallet's debug log on.
    InAppPurchaseManager* wallet = InAppPurchaseManager::InstanceIfSet();
    const bool debugBefore = wallet && wallet->debugEnabled;
    if (wallet) wallet->debugEnabled = true;
    checks.TestHistorizingGemData();
    for (int i = 0; i < kMergeFrameLimit && checks.IsInvoking("MergeGemOperationLists"); ++i) step();
    if (checks.IsInvoking("MergeGemOperationLists")) engine::Log::Error("The gem merge did not run");
    if (InAppPurchaseManager* still = InAppPurchaseManager::InstanceIfSet()) still->debugEnabled = debugBefore;
  }
  result.failures = log.Texts(engine::LogLevel::Error);
  return result;
}

std::string SelfCheckSummary(const SelfCheckRunResult& result) {
  if (result.Passed()) return "self-checks: passed\n";
  std::string text = "self-checks: " + std::to_string(result.failures.size()) + " failed\n";
  for (const std::string& failure : result.failures) text += "  " + failure + "\n";
  return text;
}

}  // namespace game
