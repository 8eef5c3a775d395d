#pragma once
// The component that carries the game's regression checks. Nothing in the game starts a check: a
// developer calls one directly, and it reports through the log only. So far it carries the item
// save-string checks.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "items/ItemBonuses.h"
#include "types/CustomArmorType.h"
#include "types/CustomItemType.h"
#include "types/CustomRarity.h"

namespace game {

class CustomBag;
class CustomEnchantScroll;
class CustomItem;
class ItemIconModel;

class GameDataTest : public engine::Component {
 public:
  // Editor switches named after the checks; no code reads them at start-up.
  bool runItemSeedRegressionTestsOnStart = false;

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

 private:
  bool ValidateItemSeedRegressionPreconditions();
  bool ValidateSeedIconLookup(const std::string& label, CustomItemType itemType, CustomArmorType armorType,
                              CustomRarity rarity, int iconIndex);
  void RunSeedRoundTripCase(const std::string& caseName, const ItemFactory& sourceFactory,
                            const ItemParser& classParser, const ExpectedClass* expectedFactoryType, int& passed,
                            int& total);
  void RunBagEnchantSuffixRegressionCase(int& passed, int& total);
};

}  // namespace game
