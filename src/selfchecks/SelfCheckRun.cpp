#include "selfchecks/SelfCheckRun.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "items/CustomItemGenerator.h"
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

ItemIconModelPtr Look(const std::string& name) {
  auto look = std::make_shared<ItemIconModel>();
  look->icon = name;
  look->translationKey = look->defaultTranslationKey = "item__" + name;
  look->descriptionKey = look->defaultDescriptionKey = "item__" + name + "__description";
  return look;
}

void Fill(IconModelCollection& collection, const std::string& kind) {
  collection.basic = Look(kind);
  for (auto* pool : {&collection.common, &collection.uncommon, &collection.rare, &collection.epic,
                     &collection.legendary, &collection.heroic})
    *pool = {Look(kind)};
  collection.Init();
}

// The headless content holds no item pictures: one look per item kind stands in for them.
void GiveEveryItemKindALook(ItemManager& items) {
  for (auto [collection, kind] :
       {std::pair{&items.swordCollection, "sword"}, {&items.axeCollection, "axe"}, {&items.maceCollection, "mace"},
        {&items.twoHandedSwordCollection, "two_handed_sword"}, {&items.twoHandedHammerCollection, "two_handed_hammer"},
        {&items.twoHandedAxeCollection, "two_handed_axe"}, {&items.bowCollection, "bow"},
        {&items.staffCollection, "wand"}, {&items.shieldCollection, "shield"}, {&items.bookCollection, "book"},
        {&items.amuletCollection, "amulet"}, {&items.ringCollection, "ring"}, {&items.potionCollection, "potion"},
        {&items.bagCollection, "bag"}, {&items.enchantScrollCollection, "enchant_scroll"}})
    Fill(*collection, kind);
  for (auto [armour, kind] :
       {std::pair{&items.helmetCollection, "helmet"}, {&items.shouldersCollection, "shoulders"},
        {&items.armorCollection, "armor"}, {&items.glovesCollection, "gloves"}, {&items.beltCollection, "belt"},
        {&items.bootsCollection, "boots"}}) {
    Fill(armour->light, std::string(kind) + "_light");
    Fill(armour->medium, std::string(kind) + "_medium");
    Fill(armour->heavy, std::string(kind) + "_heavy");
  }
}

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
    if (!ItemManager::IsInstanceSet()) {
      ItemManager& items = placed.Place<ItemManager>("ItemManager");
      items.generator = engine::Ref<CustomItemGenerator>(&items.sceneObject().AddComponent<CustomItemGenerator>());
      GiveEveryItemKindALook(items);
    }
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
