// The item save-string checks: each main item class written, read back with its own reader and
// with the dispatcher, and written again must give the very same text; an enchanted bag must be
// named after its scroll, keep that through its text and fall back to its own suffix when the
// scroll is taken off.
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/services/Text.h"
#include "foundation/EnumUtils.h"
#include "items/CustomBag.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/ItemManager.h"
#include "selfchecks/GameDataTest.h"

namespace game {

namespace {

using S = RPGStatType;

// Starts each line these checks log, so one search for it finds the whole run.
const std::string kPrefix = "[ITEM_SEED_TEST] ";
const std::string kBagCase = "Bag_EnchantSuffixUsesAppliedScroll";

// A value without a case leaves the switch and comes out as its number, so a failure message still
// shows which value was asked for.
std::string ArmorTypeName(CustomArmorType armorType) {
  switch (armorType) {
    case CustomArmorType::NONE: return "NONE";
    case CustomArmorType::LIGHT: return "LIGHT";
    case CustomArmorType::MEDIUM: return "MEDIUM";
    case CustomArmorType::HEAVY: return "HEAVY";
  }
  return std::to_string(static_cast<int>(armorType));
}

// The table is indexed by the enum's own number, so its order has to follow CustomRarity from 0
// up; 3 gives "RARE", for example. UNIQUE and NONE are compared by name, and whatever is left is
// printed as a number.
std::string RarityName(CustomRarity rarity) {
  static const char* const kLadder[] = {"BASIC",   "COMMON",  "UNCOMMON",  "RARE",   "OUTSTANDING", "EXCEPTIONAL",
                                        "MASTER",  "ELITE",   "EPIC",      "LEGENDARY", "HEROIC",   "DIVINE",
                                        "DIVINE_2", "DIVINE_3", "DIVINE_4", "DIVINE_5"};
  const auto value = static_cast<int>(rarity);
  // 15 is the last index of the 16 names. If the ladder grows, this bound has to move with it, or
  // the new names are never used.
  if (value >= 0 && value <= 15) return kLadder[value];
  if (rarity == CustomRarity::UNIQUE) return "UNIQUE";
  if (rarity == CustomRarity::NONE) return "NONE";
  return std::to_string(value);
}

// Starts from the generator's empty table and sets just the listed stats, so a fixture spells out
// what differs from an item without bonuses.
ItemBonuses Bonuses(std::initializer_list<std::pair<S, int>> values) {
  ItemBonuses table = GameDataTest::CreateSeedTestBonuses();
  for (const auto& [stat, value] : values) table.Set(stat, value);
  return table;
}

// Hands back the same pointer with its class kept, so a factory can build and dress an item in one
// expression and the bag and scroll fixtures still return their own types.
template <class Item>
std::shared_ptr<Item> WithLook(std::shared_ptr<Item> item, const std::string& nameKey, const std::string& descriptionKey) {
  // Index 0 is also the index the precondition lookups ask for; the two have to change together.
  item->setItemIconModel(GameDataTest::CreateSeedTestIconModel(0, nameKey, descriptionKey).get());
  return item;
}

// Pairs a class test with a readable name for the mismatch message. The test is a dynamic_cast, so
// an item of a class derived from Item passes as well.
template <class Item>
GameDataTest::ExpectedClass Expect() {
  return {[](const CustomItem& item) { return dynamic_cast<const Item*>(&item) != nullptr; }, engine::TypeName<Item>()};
}

bool MissingOrBlank(const std::string& text) { return engine::Text::IsNullOrWhiteSpace(std::string_view(text)); }

// An empty part is found at position 0 of any text, so the bag case has to turn away blank
// suffixes before it relies on this.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// ---- Fixtures ---------------------------------------------------------------------------------

ItemBonuses GameDataTest::CreateSeedTestBonuses() { return CustomItemGenerator::GenerateEmptyBonuses(); }

// Each key goes into both its current and its default field, so the two agree from the start.
std::shared_ptr<ItemIconModel> GameDataTest::CreateSeedTestIconModel(int iconIndex, const std::string& nameKey,
                                                                     const std::string& descriptionKey) {
  auto look = std::make_shared<ItemIconModel>();
  look->iconIndex = iconIndex;
  look->translationKey = look->defaultTranslationKey = nameKey;
  look->descriptionKey = look->defaultDescriptionKey = descriptionKey;
  return look;
}

// The base damage of 37 to 73 differs from the MinDamage 4 and MaxDamage 9 bonuses, and absorb 185
// from the Absorb bonus of 12, so a reader that took one for the other would write a different
// text. Type and rarity repeat the "weapon" lookup in the preconditions.
std::shared_ptr<CustomItem> GameDataTest::CreateSeedTestCustomWeapon() {
  const ItemBonuses bonuses = Bonuses({{S::Strength, 7}, {S::Dexterity, 5}, {S::Vitality, 4}, {S::Intelligence, 2},
                                       {S::CriticalChance, 3}, {S::Energy, 2}, {S::Dodge, 1}, {S::Lifesteal, 6},
                                       {S::ElementalDamage, 3}, {S::MinDamage, 4}, {S::MaxDamage, 9}, {S::Absorb, 12},
                                       {S::MagicResistance, 5}, {S::MagicFind, 11}, {S::GoldFind, 12345}});
  // Designated initializers have to follow the order in which WeaponRecipe declares its fields, so
  // a new one cannot simply be added at the end.
  return WithLook(std::make_shared<CustomWeapon>(WeaponRecipe{.type = CustomItemType::TWO_HANDED_AXE,
                                                              .slot = CustomSlotType::MAIN_WEAPON,
                                                              .rarity = CustomRarity::RARE,
                                                              .bonuses = bonuses,
                                                              .price = 654321,
                                                              .slotIndex = 7,
                                                              .twoHanded = true,
                                                              .minDamage = 37,
                                                              .maxDamage = 73,
                                                              .attackSpeed = 116,
                                                              .damageType = AttackDamageType::FIRE,
                                                              .absorb = 185}),
                  "item__seed_test__weapon_name", "item__seed_test__weapon_desc");
}

// The leading 84 is kept apart from the Armor bonus of 17, so mixing them up would show in the
// text. ARMOR, HEAVY and UNCOMMON are the combination the "armor" precondition looks up.
std::shared_ptr<CustomItem> GameDataTest::CreateSeedTestCustomArmor() {
  const ItemBonuses bonuses = Bonuses({{S::Strength, 3}, {S::Dexterity, 2}, {S::Vitality, 5}, {S::Intelligence, 1},
                                       {S::CriticalChance, 2}, {S::Energy, 4}, {S::Dodge, 1}, {S::Armor, 17},
                                       {S::MagicResistance, 3}, {S::MagicFind, 6}, {S::GoldFind, 2222}});
  return WithLook(std::make_shared<CustomArmor>(84, CustomItemType::ARMOR, CustomSlotType::ARMOR,
                                                CustomArmorType::HEAVY, CustomRarity::UNCOMMON, bonuses, 345678, 9),
                  "item__seed_test__armor_name", "item__seed_test__armor_desc");
}

// Two numbers lead here, 240 and 96. They differ from each other and from the Armor 14 and Absorb
// 23 bonuses, so a swap while reading would not go unnoticed.
std::shared_ptr<CustomItem> GameDataTest::CreateSeedTestCustomShield() {
  const ItemBonuses bonuses = Bonuses({{S::Strength, 4}, {S::Dexterity, 1}, {S::Vitality, 6}, {S::Intelligence, 2},
                                       {S::CriticalChance, 1}, {S::Energy, 3}, {S::Dodge, 2}, {S::Armor, 14},
                                       {S::Absorb, 23}, {S::MagicResistance, 4}, {S::MagicFind, 8},
                                       {S::GoldFind, 3333}});
  return WithLook(std::make_shared<CustomShield>(240, 96, CustomItemType::SHIELD, CustomSlotType::OFFHAND,
                                                 CustomArmorType::HEAVY, CustomRarity::RARE, bonuses, 456789, 5),
                  "item__seed_test__shield_name", "item__seed_test__shield_desc");
}

// A ring has no leading numbers of its own, so this case rests on the bonuses and the arguments
// shared with the other classes.
std::shared_ptr<CustomItem> GameDataTest::CreateSeedTestCustomAccessory() {
  const ItemBonuses bonuses = Bonuses({{S::Strength, 2}, {S::Dexterity, 3}, {S::Vitality, 2}, {S::Intelligence, 4},
                                       {S::CriticalChance, 5}, {S::Energy, 2}, {S::Dodge, 1}, {S::MagicResistance, 6},
                                       {S::MagicFind, 9}, {S::GoldFind, 4444}});
  return WithLook(std::make_shared<CustomAccessory>(CustomItemType::RING, CustomSlotType::RING, CustomArmorType::NONE,
                                                    CustomRarity::UNCOMMON, bonuses, 567890, 12),
                  "item__seed_test__ring_name", "item__seed_test__ring_desc");
}

// The 480, true and 5 in front are passed by the potion alone; the remaining arguments follow the
// same order as for armor and rings.
std::shared_ptr<CustomItem> GameDataTest::CreateSeedTestCustomPotion() {
  const ItemBonuses bonuses = Bonuses({{S::Strength, 1}, {S::Dexterity, 2}, {S::Vitality, 3}, {S::Intelligence, 1},
                                       {S::CriticalChance, 1}, {S::Energy, 4}, {S::Dodge, 1}, {S::MagicResistance, 2},
                                       {S::MagicFind, 5}, {S::GoldFind, 5555}});
  return WithLook(std::make_shared<CustomPotion>(480, true, 5, CustomItemType::POTION, CustomSlotType::POTION,
                                                 CustomArmorType::NONE, CustomRarity::RARE, bonuses, 678901, 11),
                  "item__seed_test__potion_name", "item__seed_test__potion_desc");
}

// The last argument, 42, is the one the bag adds to the common list. The suffix case builds its
// own bag with 16 there.
std::shared_ptr<CustomItem> GameDataTest::CreateSeedTestCustomBag() {
  const ItemBonuses bonuses = Bonuses({{S::Strength, 2}, {S::Dexterity, 2}, {S::Vitality, 2}, {S::Intelligence, 2},
                                       {S::CriticalChance, 1}, {S::Energy, 1}, {S::Dodge, 1}, {S::MagicResistance, 3},
                                       {S::MagicFind, 7}, {S::GoldFind, 6666}});
  return WithLook(std::make_shared<CustomBag>(CustomItemType::BAG, CustomSlotType::BAG, CustomArmorType::NONE,
                                              CustomRarity::UNCOMMON, bonuses, 789012, 3, 42),
                  "item__seed_test__bag_name", "item__seed_test__bag_desc");
}

// Magic find, the scroll's stat, is already on the bag with 1 beside gold find with 99, and the
// case still expects gold find to name the bare bag. The return type is CustomBag because the case
// goes on to use the bag's enchantment members.
std::shared_ptr<CustomBag> GameDataTest::CreateBagEnchantSuffixRegressionBag() {
  return WithLook(std::make_shared<CustomBag>(CustomItemType::BAG, CustomSlotType::BAG, CustomArmorType::NONE,
                                              CustomRarity::UNCOMMON, Bonuses({{S::MagicFind, 1}, {S::GoldFind, 99}}),
                                              123456, 4, 16),
                  "item__seed_test__bag_suffix_name", "item__seed_test__bag_suffix_desc");
}

// Its single bonus is on a stat other than gold find, so the suffix the scroll brings can be told
// from the bag's own. The case later looks for this magic find on the scroll it gets back.
std::shared_ptr<CustomEnchantScroll> GameDataTest::CreateBagEnchantSuffixRegressionScroll() {
  return WithLook(std::make_shared<CustomEnchantScroll>(Bonuses({{S::MagicFind, 5}}), CustomRarity::RARE,
                                                        CustomItemType::ENCHANT_SCROLL, 1234, CustomItem::SLOT_NOT_ASSIGNED),
                  "item__type__enchant_scroll", "item__type__enchant_scroll_description");
}

// ---- The run ----------------------------------------------------------------------------------

void GameDataTest::RunItemSeedRegressionTests() {
  // Without the manager or the looks the cases would fail for reasons unrelated to the save
  // strings, so none is run. The 0/0 line still gives the run a result to find.
  if (!ValidateItemSeedRegressionPreconditions()) {
    engine::Log::Error(kPrefix + "RESULT: 0/0 (preconditions failed)");
    return;
  }
  int passed = 0, total = 0;
  // The cases receive the addresses of these locals and use them before returning, so they need to
  // live only as long as this function.
  const ExpectedClass weapon = Expect<CustomWeapon>(), armour = Expect<CustomArmor>(), shield = Expect<CustomShield>(),
                      accessory = Expect<CustomAccessory>(), potion = Expect<CustomPotion>(), bag = Expect<CustomBag>();
  // Each case counts itself in both counters and returns normally after a failed check, so the
  // next one still runs.
  RunSeedRoundTripCase("Weapon_TwoHandedMelee", CreateSeedTestCustomWeapon, CustomWeapon::CreateWeaponFromSeed, &weapon,
                       passed, total);
  RunSeedRoundTripCase("Armor_Chest", CreateSeedTestCustomArmor, CustomArmor::CreateArmorFromSeed, &armour, passed, total);
  RunSeedRoundTripCase("Shield_Offhand", CreateSeedTestCustomShield, CustomShield::CreateShieldFromSeed, &shield, passed,
                       total);
  RunSeedRoundTripCase("Accessory_Ring", CreateSeedTestCustomAccessory, CustomAccessory::CreateAccessoryFromSeed,
                       &accessory, passed, total);
  RunSeedRoundTripCase("Potion_LongHoT", CreateSeedTestCustomPotion, CustomPotion::CreatePotionFromSeed, &potion, passed,
                       total);
  RunSeedRoundTripCase("Bag_DefaultType", CreateSeedTestCustomBag, CustomBag::CreateBagFromSeed, &bag, passed, total);
  // This is the seventh case, so a run without failures ends in 7/7, and one failed check gives
  // 6/7.
  RunBagEnchantSuffixRegressionCase(passed, total);
  engine::Log::Info(kPrefix + "RESULT: " + std::to_string(passed) + "/" + std::to_string(total));
}

bool GameDataTest::ValidateItemSeedRegressionPreconditions() {
  // Has to come first, because the lookups below go through the instance.
  if (!ItemManager::IsInstanceSet()) {
    engine::Log::Error(kPrefix + "FAIL precondition: ItemManager instance is not set.");
    return false;
  }
  // Every lookup runs, so one run names every missing look.
  bool ok = ValidateSeedIconLookup("weapon", CustomItemType::TWO_HANDED_AXE, CustomArmorType::NONE, CustomRarity::RARE, 0);
  // The call stands to the left of "&& ok" on purpose of evaluation order: written the other way
  // round, an earlier false would skip it.
  ok = ValidateSeedIconLookup("armor", CustomItemType::ARMOR, CustomArmorType::HEAVY, CustomRarity::UNCOMMON, 0) && ok;
  ok = ValidateSeedIconLookup("shield", CustomItemType::SHIELD, CustomArmorType::HEAVY, CustomRarity::RARE, 0) && ok;
  ok = ValidateSeedIconLookup("accessory", CustomItemType::RING, CustomArmorType::NONE, CustomRarity::UNCOMMON, 0) && ok;
  ok = ValidateSeedIconLookup("potion", CustomItemType::POTION, CustomArmorType::NONE, CustomRarity::RARE, 0) && ok;
  ok = ValidateSeedIconLookup("bag", CustomItemType::BAG, CustomArmorType::NONE, CustomRarity::UNCOMMON, 0) && ok;
  return ok;
}

// A missing look and a lookup that throws both give false but log different messages. Catching the
// exception here lets the caller go on to its remaining lookups.
bool GameDataTest::ValidateSeedIconLookup(const std::string& label, CustomItemType itemType, CustomArmorType armorType,
                                          CustomRarity rarity, int iconIndex) {
  try {
    if (ItemManager::Instance().GetIconModel(itemType, armorType, rarity, iconIndex)) return true;
    engine::Log::Error(kPrefix + "FAIL precondition: missing icon model for " + label + " itemType=" +
                       ToString(itemType) + " armorType=" + ArmorTypeName(armorType) + " rarity=" + RarityName(rarity) +
                       " iconIndex=" + std::to_string(iconIndex));
  } catch (const std::exception& failure) {
    engine::Log::Error(kPrefix + "FAIL precondition: icon lookup threw for " + label + " itemType=" +
                       ToString(itemType) + " error=" + failure.what());
  }
  return false;
}

// Takes an item to text, reads the text by the class's own parser and then by the dispatcher, and
// compares the text each result writes. The first failed stage ends the case. Text is compared
// with text, so the case covers what GetSeed writes and not a field it leaves out.
void GameDataTest::RunSeedRoundTripCase(const std::string& caseName, const ItemFactory& sourceFactory,
                                        const ItemParser& classParser, const ExpectedClass* expectedFactoryType,
                                        int& passed, int& total) {
  // Counted before anything can fail, while passed goes up only at the very end, so the gap
  // between the two is the number of failed cases.
  ++total;
  // The reasons begin with a space because they are joined straight to the case name. The lambda
  // returns nothing, which lets "return fail(...)" log and leave in one statement.
  const auto fail = [&](const std::string& reason) { engine::Log::Error(kPrefix + "FAIL " + caseName + reason); };
  std::shared_ptr<CustomItem> source;
  try {
    source = sourceFactory();
  } catch (const std::exception& failure) {
    return fail(std::string(" source factory exception: ") + failure.what());
  }
  if (!source) return fail(" source item is null.");
  const std::string seed = source->GetSeed();
  // An empty text would equal another empty text, and the comparisons below would then prove
  // nothing.
  if (seed.empty()) return fail(" source seed is empty.");

  std::shared_ptr<CustomItem> byClass;
  try {
    byClass = classParser(seed);
  } catch (const std::exception& failure) {
    return fail(std::string(" class parser exception: ") + failure.what());
  }
  if (!byClass) return fail(" class parser returned null.");
  // The parsed item is written again and the whole text compared, so a value lost or changed in
  // reading shows up without a field-by-field check.
  if (byClass->GetSeed() != seed) return fail(" class parser seed mismatch.");

  std::shared_ptr<CustomItem> byManager;
  try {
    // The dispatcher gets the text alone, so it has to work out the class from it; the class
    // parser above was picked by the caller.
    byManager = ItemManager::CreateItemFromSeed(seed);
  } catch (const std::exception& failure) {
    return fail(std::string(" ItemManager parser exception: ") + failure.what());
  }
  if (!byManager) return fail(" ItemManager parser returned null.");
  // Checked before the text, so a wrong class is reported as such and not as a seed mismatch. A
  // null expectation skips the class check.
  if (expectedFactoryType && !expectedFactoryType->isInstance(*byManager)) {
    // Through a reference to a polymorphic type, typeid names the class the object really has,
    // which is what the message needs.
    const CustomItem& decoded = *byManager;
    return fail(" ItemManager parser type mismatch. expected=" + expectedFactoryType->name +
                " actual=" + engine::ShortTypeName(typeid(decoded)));
  }
  if (byManager->GetSeed() != seed) return fail(" ItemManager parser seed mismatch.");
  ++passed;
  engine::Log::Info(kPrefix + "PASS " + caseName);
}

// Follows one bag through four names: bare, enchanted, read back from text, and with the scroll
// taken off. Each stage relies on the one before it, so the first failure ends the case.
void GameDataTest::RunBagEnchantSuffixRegressionCase(int& passed, int& total) {
  ++total;
  // This lambda adds the space after the case name itself, so the reasons here start without one.
  const auto fail = [](const std::string& reason) { engine::Log::Error(kPrefix + "FAIL " + kBagCase + " " + reason); };
  const std::shared_ptr<CustomBag> bag = CreateBagEnchantSuffixRegressionBag();
  const std::shared_ptr<CustomEnchantScroll> scroll = CreateBagEnchantSuffixRegressionScroll();
  // Both suffixes are asked for with the bag's item type, so they are the forms that its name
  // should contain.
  const std::string applied = scroll->GetAppliedSuffix(bag->itemType);
  const std::string goldFind = EnumUtils::GetItemSuffix(S::GoldFind, AttackDamageType::NONE, bag->itemType);
  if (MissingOrBlank(applied) || MissingOrBlank(goldFind)) return fail("suffix translations are missing.");
  const auto wrongSuffix = [&](const std::string& what, const std::string& name) {
    fail(what + " name used wrong suffix. name=" + name + " expectedSuffix=" + applied + " rejectedSuffix=" + goldFind);
  };

  std::string name = bag->ItemName();
  // Sets the baseline: only if the bare bag shows the gold-find suffix does its absence after
  // enchanting mean anything.
  if (!Contains(name, goldFind))
    return fail("base bag name did not contain gold-find suffix. name=" + name + " expectedSuffix=" + goldFind);
  scroll->EnchantItem(*bag);
  // Compares pointers, so the bag has to hold this very scroll and not an equal one.
  if (bag->enchantItem != scroll) return fail("bag did not keep the applied discovery scroll reference.");
  name = bag->ItemName();
  // Both halves are needed: a name that gained the scroll's suffix but kept the gold-find one is
  // wrong too.
  if (!Contains(name, applied) || Contains(name, goldFind)) return wrongSuffix("enchanted bag", name);

  // The text is taken while the scroll is on the bag, so the parsed bag can show the right name
  // only if the enchantment came through.
  const std::shared_ptr<CustomBag> parsed = CustomBag::CreateBagFromSeed(bag->GetSeed());
  if (!parsed) return fail("parsed bag is null.");
  name = parsed->ItemName();
  if (!Contains(name, applied) || Contains(name, goldFind)) return wrongSuffix("parsed enchanted bag", name);

  // Taken from the parsed bag, so the scroll examined here has itself been through the text.
  const std::shared_ptr<CustomEnchantScroll> returned = parsed->Disenchant();
  // The null test has to stay first, as the other two use the pointer. Magic find needs to be at
  // least 1, not exactly the 5 it was made with.
  if (!returned || returned->GetBonusByStatType(S::MagicFind) < 1 ||
      returned->GetAppliedSuffix(parsed->itemType) != applied)
    return fail("disenchant did not return the discovery scroll.");
  if (parsed->IsEnchanted()) return fail("parsed bag stayed enchanted after disenchant.");
  name = parsed->ItemName();
  // The mirror image of the earlier name checks: now the gold-find suffix must be there and the
  // scroll's must be gone.
  if (!Contains(name, goldFind) || Contains(name, applied))
    return fail("disenchanted bag did not return to its base gold-find suffix. name=" + name +
                " expectedSuffix=" + goldFind);
  ++passed;
  engine::Log::Info(kPrefix + "PASS " + kBagCase);
}

}  // namespace game
