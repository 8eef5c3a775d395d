#pragma once
// The component that carries the game's regression checks and their fixtures. Nothing in the game
// starts a check: a developer calls one directly (the game's `--self-checks` runs them all), and
// each reports through the log only, every line starting with the check's tag.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "items/ItemBonuses.h"
#include "session/GamePrefSharedData.h"
#include "types/CustomArmorType.h"
#include "types/CustomItemType.h"
#include "types/CustomRarity.h"

namespace game {

class CustomBag;
class CustomEnchantScroll;
class CustomItem;
class ItemIconModel;

class LeaderboardScoreReporter;

// A private field that a check reads or writes by name: there is no reflection, so a type lists
// the fields it lets the checks reach.
using PrivateFieldValue = std::variant<bool, std::int64_t, std::string>;

// A field the type does not have, or one of another kind than the value written.
class MissingFieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
struct PrivateFieldType {
  struct Field {
    std::function<PrivateFieldValue(const T&)> get;
    std::function<void(T&, const PrivateFieldValue&)> set;
  };
  std::string fullName;
  std::map<std::string, Field> fields;
};

class GameDataTest : public engine::Component {
 public:
  // Editor switches named after the checks; no code reads them at start-up.
  bool runSharedDataMechanicsTestOnStart = false;
  bool runPlayerSaveMechanicsTestOnStart = false;
  bool runCloudIntegrityTestOnStart = false;
  bool runLeaderboardSeason2RegressionTestsOnStart = false;
  bool runItemSeedRegressionTestsOnStart = false;
  // Handed to the shared-data and player-save smoke checks.
  bool restoreOriginalStateAfterTest = true;
  bool runMinimapBoundsRegressionTestsOnStart = false;

  // One embedded save: its file name with ".save" and its stored text as the save store writes it.
  struct SaveFixture {
    std::string fileName;
    std::string content;
  };
  static constexpr int SAVE_FIXTURE_COUNT = 11;

  GameDataTest();

  // ---- Checks that only say they were skipped: they exist in editor and development builds ----
  void RunMinimapBoundsRegressionTests();
  void RunSharedDataMechanicsSmokeTest();
  void RunPlayerSaveMechanicsSmokeTest();
  void RunCloudIntegritySmokeTest();

  // ---- Number parsing and old saves ----
  // Thirteen risky number forms through the game's number parser, one PASS or FAIL line each.
  void RunFloatParseHighRiskRegressionTests();
  void AssertParsedFloatEquals(const std::string& source, float expected);
  // Loads the save through the save store, which upgrades it, and logs the version it reached.
  // The load runs in isolation: the session's records and the preferences are as they were when
  // it returns (an old record's upgrade stores the first-played build, which decides ads).
  void TestGameSave(const std::string& fileNameWithSuffix, const std::string& encodedContent);
  // Every embedded save through TestGameSave.
  void TestEverySaveFixture();
  const std::array<SaveFixture, SAVE_FIXTURE_COUNT>& saveFixtures() const { return saveFixtures_; }

  // ---- Leaderboard ----
  // Both checks with the prefix "[LEADERBOARD_TEST]", then "RESULT: passed/total" with the
  // skipped count when one was skipped.
  void RunLeaderboardSeason2RegressionTests();
  bool RunLeaderboardCacheIsolationRegression(const std::string& logPrefix);
  // True (passed), false (failed) or none (skipped: the reporter was busy).
  std::optional<bool> RunLeaderboardReporterRawIsolationRegression(const std::string& logPrefix);
  // The reporter's fields the raw-report check reaches (tests may take one away).
  PrivateFieldType<LeaderboardScoreReporter> reporterType;
  static PrivateFieldType<LeaderboardScoreReporter> ReporterFieldType();
  template <class T>
  static PrivateFieldValue GetPrivateField(const PrivateFieldType<T>& type, const T& instance,
                                           const std::string& fieldName) {
    return FindField(type, fieldName).get(instance);
  }
  template <class T>
  static void SetPrivateField(const PrivateFieldType<T>& type, T& instance, const std::string& fieldName,
                              const PrivateFieldValue& value) {
    FindField(type, fieldName).set(instance, value);
  }

  // ---- Gem history ----
  // Fills both gem lists with the fixture and merges them one second later.
  void TestHistorizingGemData();
  // "Merge gem operations", then the wallet's merge of both lists, saving nothing.
  void MergeGemOperationLists();
  const std::vector<GemOperation>& gemOperations1() const { return gemOperationList; }
  const std::vector<GemOperation>& gemOperations2() const { return gemOperationList2; }

  // Six round trips, one per main item class, and the enchanted-bag suffix case; ends with
  // "[ITEM_SEED_TEST] RESULT: passed/total".
  void RunItemSeedRegressionTests();

  using ItemFactory = std::function<std::shared_ptr<CustomItem>()>;
  using ItemParser = std::function<std::shared_ptr<CustomItem>(const std::string&)>;
  // Whether an item is of the class the dispatcher must produce, and that class's name.
  struct ExpectedClass {
    std::function<bool(const CustomItem&)> isInstance;
    std::string name;
  };

  // The fixed items of the cases.
  static ItemBonuses CreateSeedTestBonuses();
  static std::shared_ptr<ItemIconModel> CreateSeedTestIconModel(int iconIndex, const std::string& nameKey,
                                                                const std::string& descriptionKey);
  static std::shared_ptr<CustomItem> CreateSeedTestCustomWeapon();
  static std::shared_ptr<CustomItem> CreateSeedTestCustomArmor();
  static std::shared_ptr<CustomItem> CreateSeedTestCustomShield();
  static std::shared_ptr<CustomItem> CreateSeedTestCustomAccessory();
  static std::shared_ptr<CustomItem> CreateSeedTestCustomPotion();
  static std::shared_ptr<CustomItem> CreateSeedTestCustomBag();
  static std::shared_ptr<CustomBag> CreateBagEnchantSuffixRegressionBag();
  static std::shared_ptr<CustomEnchantScroll> CreateBagEnchantSuffixRegressionScroll();

 protected:
  void Start() override {}

 private:
  template <class T>
  static const typename PrivateFieldType<T>::Field& FindField(const PrivateFieldType<T>& type,
                                                              const std::string& fieldName) {
    const auto found = type.fields.find(fieldName);
    if (found == type.fields.end())
      throw MissingFieldError("Field not found: '" + type.fullName + "." + fieldName + "'.");
    return found->second;
  }

  std::array<SaveFixture, SAVE_FIXTURE_COUNT> saveFixtures_;
  std::vector<GemOperation> gemOperationList;
  std::vector<GemOperation> gemOperationList2;

  bool ValidateItemSeedRegressionPreconditions();
  bool ValidateSeedIconLookup(const std::string& label, CustomItemType itemType, CustomArmorType armorType,
                              CustomRarity rarity, int iconIndex);
  void RunSeedRoundTripCase(const std::string& caseName, const ItemFactory& sourceFactory,
                            const ItemParser& classParser, const ExpectedClass* expectedFactoryType, int& passed,
                            int& total);
  void RunBagEnchantSuffixRegressionCase(int& passed, int& total);
};

}  // namespace game
