// Item save strings: the layout of every kind, write-read-write round trips through the class
// readers and the dispatcher, older layouts with their warnings and defaults, and damaged texts.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "engine/core/Log.h"
#include "items/CustomBag.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/ItemLookContent.h"
#include "items/tests/ItemSeedScene.h"
#include "selfchecks/GameDataTest.h"

namespace game {
namespace {

using R = CustomRarity;
using S = RPGStatType;
using Type = CustomItemType;
using Weight = CustomArmorType;

using test::Table;

// The fixed items of the saved-item regression checks.
const auto FixtureWeapon = GameDataTest::CreateSeedTestCustomWeapon;
// These constants hold functions, not items, so a test has to call one to get its item.
const auto FixtureArmor = GameDataTest::CreateSeedTestCustomArmor;
const auto FixtureShield = GameDataTest::CreateSeedTestCustomShield;
const auto FixtureRing = GameDataTest::CreateSeedTestCustomAccessory;
const auto FixturePotion = GameDataTest::CreateSeedTestCustomPotion;
const auto FixtureBag = GameDataTest::CreateSeedTestCustomBag;

// Zero-padded, the way every field is written.
std::string F(long long value, int width) {
  // The value must be non-negative and no longer than the width, because the subtraction is
  // unsigned and would wrap around. F(7, 3) gives "007".
  std::string digits = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}

// The start shared by the item texts: type (2), icon index (2), the old one-digit rarity at
// position 4, the old five-digit price at positions 5 to 9, then the name length (2) with the name
// and the description length (3) with the description. Current texts hold zeros in the two old
// fields. Without the keys this is 15 characters, the base of the offsets used in the tests below.
std::string Head(int type, int icon, const std::string& name, const std::string& description) {
  return F(type, 2) + F(icon, 2) + "0" + "00000" + F(static_cast<long long>(name.size()), 2) + name +
         F(static_cast<long long>(description.size()), 3) + description;
}

class ItemSeeds : public ::testing::Test {
 protected:
  // Members are built in this order, so the scene is complete before the log capture starts.
  test::ItemSeedScene scene;
  engine::LogCapture log;
};

// ---- Layout -----------------------------------------------------------------------------------

TEST_F(ItemSeeds, KeyRingAndWeaponAreWrittenFieldByField) {
  CustomItem key(Type::KEY_GOLD, 0);
  key.nameKey = "abc";
  // After the head come the inventory position, 99 for a key made without one, the older
  // seven-digit price, written as zeros, and the ten-digit price that replaced it.
  EXPECT_EQ(key.GetSeed(), Head(31, 0, "abc", "") + "99" + "0000000" + "0000000000");
  // 15 fixed characters of the head, 3 of the name, then 2 + 7 + 10.
  EXPECT_EQ(key.GetSeed().size(), 37u);

  const auto ring = std::static_pointer_cast<CustomEquipment>(FixtureRing());
  const std::string ringName = "item__seed_test__ring_name", ringDescription = "item__seed_test__ring_desc";
  // Fourteen two-digit fields (28 characters) follow the head, then the seven-digit price, the
  // enchant flag at offset 35, the enchant length (3), and price (10), magic find (5) and gold
  // find (10). Later tests cut and patch ring texts by these offsets, so a layout change must be
  // carried over to them. The requirements are taken from the item because they are computed, not
  // set by the fixture.
  EXPECT_EQ(ring->GetSeed(), Head(2, 0, ringName, ringDescription) + "12" + "02" + "03" + "02" + "05" + "02" + "01" +
                                 F(ring->requiredStrength, 2) + F(ring->requiredDexterity, 2) +
                                 F(ring->requiredIntelligence, 2) + "04" + "06" + "12" + "02" + "0000000" + "0" +
                                 "000" + "0000567890" + "00009" + "0000004444");

  // A weapon adds fields of its own and ends with absorb amount 185 in five digits, absorb bonus
  // 12 in four, price 654321 in ten, magic find 11 in five and gold find 12345 in ten. These 34
  // characters are what the older weapon layout lacks.
  const auto weapon = std::static_pointer_cast<CustomWeapon>(FixtureWeapon());
  // Elemental damage widens both ends of the bonus range: 4 + 3 and 9 + 3.
  EXPECT_EQ(weapon->GetSeed(),
            Head(17, 0, "item__seed_test__weapon_name", "item__seed_test__weapon_desc") + "04" + "07" + "05" + "04" +
                "03" + "02" + "01" + F(weapon->requiredStrength, 2) + F(weapon->requiredDexterity, 2) + "037" +
                "073" + "116" + "1" + "06" + "03" + "007" + "012" + F(weapon->requiredIntelligence, 2) + "02" + "05" +
                "07" + "03" + "0000000" + "0" + "000" + "00185" + "0012" + "0000654321" + "00011" + "0000012345");
}

TEST_F(ItemSeeds, AScrollIsNestedAfterItsLength) {
  // Three bonuses of different sizes show the field widths: maximum damage 31 is written as "031",
  // armour 250 as "0250" and magic find 5 as "00005". The price 1234 goes to the ten-digit field,
  // and the effect comes last as "008".
  auto scroll = std::make_shared<CustomEnchantScroll>(Table({{S::MagicFind, 5}, {S::Armor, 250}, {S::MaxDamage, 31}}),
                                                      R::RARE, Type::ENCHANT_SCROLL, 1234);
  scroll->itemEffect = CustomItemEffect::SKILL_DAMAGE;
  scroll->nameKey = "s";
  const std::string scrollSeed = Head(46, 0, "s", "") + "99" + "0000000" + "03" + std::string(16, '0') + "031" +
                                 "0000" + "0250" + "0000001234" + "00005" + "0000000000" + "008";
  EXPECT_EQ(scroll->GetSeed(), scrollSeed);
  // 15 fixed characters of the head, 1 for the name "s" and 66 for the fields after it.
  EXPECT_EQ(scrollSeed.size(), 15u + 1u + 66u);

  auto bag = std::make_shared<CustomBag>(R::COMMON, Table({}), 40, 6);
  bag->AssignEnchantScroll(scroll);
  // The scroll's 82 characters are announced as "082" and stand in the middle of the bag's text.
  // The slot count 6 and the price 40 come after them, so a reader can find those fields only by
  // adding the nested length.
  EXPECT_EQ(bag->GetSeed(), Head(51, 0, "", "") + "15" + std::string(16, '0') + "99" + "01" + "0000000" + "1" +
                                F(static_cast<long long>(scrollSeed.size()), 3) + scrollSeed + "06" + "0000000040" +
                                "00000" + "0000000000");
}

// ---- Round trips ------------------------------------------------------------------------------

// Write, read back with the dispatcher, write again: the same text and the same class.
void ExpectRoundTrip(const std::shared_ptr<CustomItem>& source, const std::string& label) {
  // A failed ASSERT leaves this helper but not the test that called it, so a loop over several
  // items goes on with the next one.
  ASSERT_TRUE(source) << label;
  const std::string seed = source->GetSeed();
  const std::shared_ptr<CustomItem> back = ItemManager::CreateItemFromSeed(seed);
  ASSERT_TRUE(back) << label << ": " << seed;
  // The typeid of a reference to a polymorphic class gives the class of the object itself. Applied
  // to the two shared pointers it would give the same pointer type for both and prove nothing.
  const CustomItem& original = *source;
  const CustomItem& rebuilt = *back;
  EXPECT_EQ(typeid(rebuilt), typeid(original)) << label;
  EXPECT_EQ(back->GetSeed(), seed) << label;
  // Items that are not equipment have no requirements or enchantment to compare and are finished
  // here.
  if (const auto* equipment = dynamic_cast<const CustomEquipment*>(source.get())) {
    // Requirements are never read, always recomputed: a rebuilt item demands the same.
    const auto& piece = dynamic_cast<const CustomEquipment&>(rebuilt);
    EXPECT_EQ(piece.requiredStrength, equipment->requiredStrength) << label;
    EXPECT_EQ(piece.requiredDexterity, equipment->requiredDexterity) << label;
    EXPECT_EQ(piece.requiredIntelligence, equipment->requiredIntelligence) << label;
    EXPECT_EQ(piece.IsEnchanted(), equipment->IsEnchanted()) << label;
  }
}

TEST_F(ItemSeeds, EveryGeneratedKindReadsBackToTheSameTextAndClass) {
  using G = CustomItemGenerator;
  // The loop number is both the random seed and the rarity, so twelve rarity values are covered
  // and the number in a failure's label is enough to repeat the round.
  for (int seed = 1; seed <= 12; ++seed) {
    Probability::rnd().SetSeed(seed);
    const R rarity = static_cast<R>(seed);
    // The entries are generated from top to bottom out of one random sequence. Adding or moving an
    // entry that draws random numbers changes the items generated after it.
    const std::pair<const char*, std::shared_ptr<CustomItem>> items[] = {
        {"two-handed axe", G::GenerateTwoHandedAxe(rarity)},
        {"sword", G::GenerateSword(rarity)},
        {"bow", G::GenerateBow(rarity)},
        {"wand", G::GenerateWand(rarity)},
        {"chest", G::GenerateChest(rarity, Weight::HEAVY)},
        {"light boots", G::GenerateBoots(rarity, Weight::LIGHT)},
        {"shield", G::GenerateShield(rarity)},
        {"book", G::GenerateBook(rarity)},
        {"ring", G::GenerateRing(rarity)},
        {"amulet", G::GenerateAmulet(rarity)},
        {"potion", G::GeneratePotion(rarity)},
        {"heal-over-time potion", G::GenerateBasicPotion()},
        {"bag", G::GenerateBag(rarity)},
        {"built-in bag", G::GenerateDefaultInventoryBag()},
        {"enchant scroll", G::GenerateEnchantScroll(rarity)},
        {"unique scroll", G::GenerateEnchantScroll(R::UNIQUE, CustomItemEffect::CHEAT_DEATH)},
        {"gold", G::GenerateMoney(Type::MONEY, 1234 * seed)},
        {"gem", G::GenerateMoney(Type::GEM, seed)},
        {"quest object", G::GenerateQuestItem(Type::QUEST_DRAGON_HEART)},
        {"key", G::GenerateKey(Type::KEY_SILVER)},
        {"disenchant scroll", G::GenerateDisenchantScroll()},
        {"ankh", G::GenerateAnkhOfResurrection()},
        {"elixir", std::make_shared<CustomPermanentStatElixir>(Type::ELIXIR_OF_VITALITY, 0, 45)},
    };
    for (const auto& [label, item] : items) ExpectRoundTrip(item, std::string(label) + " seed " + std::to_string(seed));
  }
  // Equal texts alone would not show that a field was unreadable and its default happened to
  // match; such a fallback logs a warning, so none may appear.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ItemSeeds, EnchantedEquipmentCarriesItsScrollThroughTheText) {
  using G = CustomItemGenerator;
  Probability::rnd().SetSeed(3);
  // Six kinds of equipment with different fields around the nested scroll, so the reader has to
  // skip the scroll's length correctly in more than one layout.
  const std::shared_ptr<CustomEquipment> items[] = {G::GenerateTwoHandedSword(R::EPIC), G::GenerateHelmet(R::RARE, Weight::MEDIUM),
                                                    G::GenerateShield(R::MASTER),       G::GenerateAmulet(R::ELITE),
                                                    G::GeneratePotion(R::HEROIC),       G::GenerateBag(R::DIVINE)};
  for (const auto& item : items) {
    auto scroll = G::GenerateEnchantScroll(R::LEGENDARY);
    // The scroll's own position is part of the nested text, so the seed comparison below also
    // proves that it is not mixed up with the position of the item that carries it.
    scroll->inventorySlot = 17;
    item->AssignEnchantScroll(scroll);
    ExpectRoundTrip(item, item->ItemType());
    const auto back = std::dynamic_pointer_cast<CustomEquipment>(ItemManager::CreateItemFromSeed(item->GetSeed()));
    // The checks below dereference both pointers, so the test stops if the item or its scroll is
    // missing.
    ASSERT_TRUE(back && back->enchantItem);
    EXPECT_EQ(back->enchantItem->GetSeed(), scroll->GetSeed());
    // The text shows only what the writer puts into it; comparing the tables covers the bonuses
    // themselves.
    EXPECT_EQ(back->enchantItem->bonuses, scroll->bonuses);
  }
}

// The saved-item regression cases: each class reader and the dispatcher give the same text.
TEST_F(ItemSeeds, FixedItemsReadBackThroughTheirClassReaderAndTheDispatcher) {
  // One row per class: a function that makes the item, the class's own reader and a class check.
  // The readers may return pointers to different classes, since std::function converts their
  // results to the common item pointer.
  const struct {
    const char* name;
    std::function<std::shared_ptr<CustomItem>()> make;
    std::function<std::shared_ptr<CustomItem>(const std::string&)> read;
    std::function<bool(const CustomItem*)> isClass;
  } cases[] = {
      {"Weapon_TwoHandedMelee", FixtureWeapon, CustomWeapon::CreateWeaponFromSeed,
       [](const CustomItem* i) { return dynamic_cast<const CustomWeapon*>(i) != nullptr; }},
      {"Armor_Chest", FixtureArmor, CustomArmor::CreateArmorFromSeed,
       [](const CustomItem* i) { return dynamic_cast<const CustomArmor*>(i) != nullptr; }},
      {"Shield_Offhand", FixtureShield, CustomShield::CreateShieldFromSeed,
       [](const CustomItem* i) { return dynamic_cast<const CustomShield*>(i) != nullptr; }},
      {"Accessory_Ring", FixtureRing, CustomAccessory::CreateAccessoryFromSeed,
       [](const CustomItem* i) { return dynamic_cast<const CustomAccessory*>(i) != nullptr; }},
      {"Potion_LongHoT", FixturePotion, CustomPotion::CreatePotionFromSeed,
       [](const CustomItem* i) { return dynamic_cast<const CustomPotion*>(i) != nullptr; }},
      {"Bag_DefaultType", FixtureBag, CustomBag::CreateBagFromSeed,
       [](const CustomItem* i) { return dynamic_cast<const CustomBag*>(i) != nullptr; }},
  };
  for (const auto& c : cases) {
    // Both readers get the same text, so a difference between their results comes from the reading
    // and not from how the item was made.
    const std::string seed = c.make()->GetSeed();
    const auto byClass = c.read(seed);
    const auto byDispatcher = ItemManager::CreateItemFromSeed(seed);
    ASSERT_TRUE(byClass && byDispatcher) << c.name;
    EXPECT_EQ(byClass->GetSeed(), seed) << c.name;
    // This check also accepts derived classes, unlike the typeid comparison in ExpectRoundTrip.
    EXPECT_TRUE(c.isClass(byDispatcher.get())) << c.name;
    EXPECT_EQ(byDispatcher->GetSeed(), seed) << c.name;
  }
  // Values wider than a two-digit field survive in their own wide fields.
  const auto weapon = std::dynamic_pointer_cast<CustomWeapon>(ItemManager::CreateItemFromSeed(FixtureWeapon()->GetSeed()));
  EXPECT_EQ(weapon->goldFindBonus, 12345);
  EXPECT_EQ(weapon->absorbAmount, 185);
  EXPECT_EQ(weapon->price, 654321);
  EXPECT_EQ(weapon->damageType, AttackDamageType::FIRE);
  const auto potion = std::dynamic_pointer_cast<CustomPotion>(ItemManager::CreateItemFromSeed(FixturePotion()->GetSeed()));
  EXPECT_EQ(potion->healAmount, 480);
  EXPECT_TRUE(potion->healOverTime);
  const auto bag = std::dynamic_pointer_cast<CustomBag>(ItemManager::CreateItemFromSeed(FixtureBag()->GetSeed()));
  EXPECT_EQ(bag->slotCount, 42);
  EXPECT_EQ(bag->nameKey, "item__seed_test__bag_name");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ItemSeeds, ALoadedItemTakesACopyOfItsLookWithTheStoredKeys) {
  const auto sword = CustomItemGenerator::GenerateSword(R::RARE);
  // Index 1 picks the second look of the rare list, named "sword_b" by the scene. The keys are
  // changed afterwards so that they differ from that look's keys.
  sword->iconIndex = 1;
  sword->nameKey = "item__renamed";
  sword->descriptionKey = "";
  const auto back = ItemManager::CreateItemFromSeed(sword->GetSeed());
  const ItemIconModelPtr shared = scene.items.GetIconModel(Type::SWORD, Weight::NONE, R::RARE, 1);
  EXPECT_EQ(back->icon, shared->icon);
  EXPECT_EQ(back->nameKey, "item__renamed");
  // Stored keys win even when empty; the shared look keeps its own.
  EXPECT_EQ(back->descriptionKey, "");
  // Had the loader written the stored name into the shared look, other swords using that look
  // would be renamed as well.
  EXPECT_EQ(shared->translationKey, "item__sword_b");
}

TEST_F(ItemSeeds, ItemsThatDifferOnlyInTheirLookCompareEqual) {
  const auto sword = std::static_pointer_cast<CustomItem>(CustomItemGenerator::GenerateSword(R::RARE));
  const auto other = ItemManager::CreateItemFromSeed(sword->GetSeed());
  // The scene has two looks in each rarity list, so the index is switched between 0 and 1 to make
  // it differ from the original's.
  other->iconIndex = sword->iconIndex == 0 ? 1 : 0;
  EXPECT_TRUE(sword->CompareStatsTo(other.get()));
  // A price higher by one must be noticed, which shows that the equality above does not come from
  // a comparison that accepts everything.
  other->price += 1;
  EXPECT_FALSE(sword->CompareStatsTo(other.get()));
  EXPECT_FALSE(sword->CompareStatsTo(nullptr));
}

// Save strings as a dressed hero's record holds them: each reads back into its class and writes
// the very same text again.
TEST_F(ItemSeeds, StoredTextsOfEveryEquipmentKindAreWrittenAgainUnchanged) {
  // These texts are literals, not output of the code under test. A change made to the writer and
  // the reader alike would still pass the round trips, but it fails here, where already stored
  // items would stop loading correctly. Their key lengths are zero, so the fields of the kind
  // start at position 15.
  const struct {
    const char* kind;
    const char* seed;
  } cases[] = {
      {"bow", "090000000000000010000040400000040020041100100010000080000009908000000000000000000000000232500000000000000000"},
      {"sword", "160000000000000040000000000001500019026090100010000020000009902000000000000008000000000002700000000000000000"},
      {"axe", "100000000000000040000040400003131024028110000030040040000009908000000000000000000000000225000000000000000000"},
      {"helmet", "03000000000000002000004000000400030920450000049908000000000000000187500000000000000000"},
      {"shield", "08000000000000006000000000000310031230032000001300000089908000000000000000202630000000000000000"},
      {"amulet", "0100000000000000305000004000000000005009908000000000000000207000000000000000000"},
      {"ring", "0200000000000001200000002000000000000009902000000000000000001620000000000000000"},
      {"potion", "00000000000000013040000000000000003500000008009908000000000000000195000000000000000000"},
      {"bag", "510000000000000150000000008000000990800000000000130000050625000080000000000"},
  };
  for (const auto& c : cases) {
    const auto item = ItemManager::CreateItemFromSeed(c.seed);
    ASSERT_TRUE(item) << c.kind;
    // The keys must stay empty as well: an item that took over the keys of its look would be
    // written as a longer text.
    EXPECT_EQ(item->GetSeed(), c.seed) << c.kind;
  }
  // Stricter than an error count: even a warning about a field replaced by its default fails the
  // test.
  EXPECT_TRUE(log.Entries().empty());
}

// The ten-digit fields hold any 32-bit value; a larger one is no number, and the older price
// field's value stands in for it with a warning.
TEST_F(ItemSeeds, TenDigitFieldsReadEveryThirtyTwoBitValueAndNoLarger) {
  // 2147483647 is the largest signed 32-bit value. One more cannot be stored, so the seven-digit
  // field "0004321" supplies 4321 and one warning is logged.
  const struct {
    const char* field;
    std::int32_t price;
    bool warned;
  } cases[] = {{"0000000000", 0, false},        {"0000012345", 12345, false},    {"2147483647", 2147483647, false},
               {"2147483648", 4321, true},      {"9999999999", 4321, true},      {"1000000000", 1000000000, false}};
  for (const auto& c : cases) {
    // Clearing the log here makes the warning count below belong to this row alone.
    log.Clear();
    const std::string seed = Head(31, 0, "", "") + "99" + "0004321" + c.field;
    const auto key = ItemManager::CreateItemFromSeed(seed);
    ASSERT_TRUE(key) << c.field;
    EXPECT_EQ(key->price, c.price) << c.field;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warned ? 1 : 0) << c.field;
    const std::string again = key->GetSeed();
    // Where the fallback was used, the item now holds 4321 and its new text cannot end with the
    // unreadable field, so those rows are left out.
    if (!c.warned) {
      EXPECT_EQ(again.substr(again.size() - 10), c.field) << c.field;
    }
  }
}

// ---- Older layouts ----------------------------------------------------------------------------

TEST_F(ItemSeeds, AWeaponEndingAfterItsEnchantPartTakesTheDefaultsWithAWarningEach) {
  const auto weapon = std::static_pointer_cast<CustomWeapon>(FixtureWeapon());
  const std::string full = weapon->GetSeed();
  // Absorb amount, absorb bonus, price, magic find and gold find: 5 + 4 + 10 + 5 + 10 characters.
  std::string old = full.substr(0, full.size() - 34);
  // What remains ends with the seven-digit price, the one-digit enchant flag and the three-digit
  // enchant length, so the price starts eleven characters before the end. Current texts hold zeros
  // there, and a zero could not be told from a missing price.
  old.replace(old.size() - 11, 7, "0004321");  // the 7-digit price of that time
  const auto back = CustomWeapon::CreateWeaponFromSeed(old);
  ASSERT_TRUE(back);
  // The absorb default depends on the rarity, unlike the zeros used for the absorb bonus, magic
  // find and gold find.
  EXPECT_EQ(back->absorbAmount, CustomItemGenerator::GetAbsorbAmount(R::RARE));
  EXPECT_EQ(back->absorbBonus, 0);
  // The ten-digit price is missing, so the seven-digit one is its default.
  EXPECT_EQ(back->price, 4321);
  EXPECT_EQ(back->magicFindBonus, 0);
  EXPECT_EQ(back->goldFindBonus, 0);
  const std::vector<std::string> warnings = log.Texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 5u);
  const std::string length = std::to_string(old.size());
  // The first missing field would begin exactly where the text ends, so the start equals the text
  // length and the end lies five characters further, the width of the absorb amount. The whole
  // message is compared once; the other four warnings are only searched for their field name.
  EXPECT_EQ(warnings[0], "Parsing number failed for newAbsorbAmount. Using defaultValue '" +
                             std::to_string(CustomItemGenerator::GetAbsorbAmount(R::RARE)) +
                             "' instead. Parsed string: '" + old + "' start include: " + length +
                             " end excluded: " + std::to_string(old.size() + 5) + " length: " + length);
  for (const char* name : {"newAbsorbBonus", "newPrice2", "newMagicFindBonus", "newGoldFindBonus"})
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, std::string("failed for ") + name + ".")) << name;
  // Missing fields at the end cost a warning each, but they do not make the weapon unreadable.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ItemSeeds, OlderRarityAndPriceFieldsAreTheFallbacks) {
  const auto armour = std::static_pointer_cast<CustomArmor>(FixtureArmor());
  const std::string seed = armour->GetSeed();
  // 15 is the fixed part of the head, 2 + 2 + 1 + 5 + 2 + 3; with the two keys added, b is where
  // the armour's own fields begin.
  const std::size_t b = 15 + armour->nameKey.size() + armour->descriptionKey.size();
  // An unreadable two-digit rarity: the digit at position 4 is the rarity.
  std::string damaged = seed;
  // Position 4 is written as zero in current texts, so it needs a value of its own to show that
  // the fallback reads it. The two-digit rarity stands 33 characters after the head.
  damaged[4] = '5';
  damaged.replace(b + 33, 2, "x?");
  const auto fromOldRarity = CustomArmor::CreateArmorFromSeed(damaged);
  ASSERT_TRUE(fromOldRarity);
  EXPECT_EQ(fromOldRarity->rarity, R::EXCEPTIONAL);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "failed for newRarity2. Using defaultValue '5'"));

  // "00000" in the old price, 1234 in the 7-digit field and no 10-digit price: 1234.
  const auto ring = FixtureRing();
  const std::string ringSeed = ring->GetSeed();
  // The last 25 characters are price (10), magic find (5) and gold find (10).
  std::string older = ringSeed.substr(0, ringSeed.size() - 25);
  const std::size_t rb = 15 + ring->nameKey.size() + ring->descriptionKey.size();
  // Fourteen two-digit fields stand before the seven-digit price in a ring, hence offset 28.
  older.replace(rb + 28, 7, "0001234");
  const auto priced = CustomAccessory::CreateAccessoryFromSeed(older);
  ASSERT_TRUE(priced);
  EXPECT_EQ(priced->price, 1234);
  // The old five-digit price counts when it is the larger.
  older.replace(5, 5, "09999");
  EXPECT_EQ(CustomAccessory::CreateAccessoryFromSeed(older)->price, 9999);
}

TEST_F(ItemSeeds, TheEnchantLengthNotTheFlagSaysWhetherAnItemIsEnchanted) {
  const auto ring = std::static_pointer_cast<CustomEquipment>(FixtureRing());
  // 28 characters of two-digit fields and 7 of the older price stand between the head and the
  // flag. The offset stays valid after enchanting, because the scroll is nested behind it.
  const std::size_t flag = 15 + ring->nameKey.size() + ring->descriptionKey.size() + 35;
  std::string flagged = ring->GetSeed();
  // The flag now claims a scroll while the length after it is still "000".
  flagged[flag] = '1';
  EXPECT_FALSE(CustomAccessory::CreateAccessoryFromSeed(flagged)->IsEnchanted());

  ring->AssignEnchantScroll(CustomItemGenerator::GenerateEnchantScroll(R::RARE));
  std::string unflagged = ring->GetSeed();
  // The reverse case: the flag denies the scroll, but the length is not zero and the scroll is
  // read.
  unflagged[flag] = '0';
  EXPECT_TRUE(CustomAccessory::CreateAccessoryFromSeed(unflagged)->IsEnchanted());

  // A nested scroll that cannot be read logs its own error; the ring is read unenchanted.
  std::string broken = ring->GetSeed();
  // The flag takes one character and the length three, so this hits the first two characters of
  // the nested text, the scroll's item type. The length itself stays intact.
  broken.replace(flag + 4, 2, "xx");
  const auto plain = CustomAccessory::CreateAccessoryFromSeed(broken);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->IsEnchanted());
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "Error loading enchant scroll from seed:"));
  // The price stands behind the nested text, so reading it correctly shows that the damaged scroll
  // was still skipped by its full length.
  EXPECT_EQ(plain->price, 567890);
}

// ---- Damaged texts ----------------------------------------------------------------------------

TEST_F(ItemSeeds, AnEmptyTextIsNoItemWithoutALog) {
  EXPECT_EQ(ItemManager::CreateItemFromSeed(""), nullptr);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ItemSeeds, AnUnreadableItemTypeIsOneLostItemNotAnAbortedLoad) {
  // "7", "x" and " " are too short for the two-digit type; the others have two characters there
  // that form no number.
  for (const std::string seed : {"7", "x", "ab0000000000", "--", " ", "\n\n"}) {
    log.Clear();
    EXPECT_EQ(ItemManager::CreateItemFromSeed(seed), nullptr) << seed;
    // One error, not several: after an unreadable type no class reader is tried that could add its
    // own message.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u) << seed;
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "Error loading item from seed:" + seed + " \n:")) << seed;
  }
}

TEST_F(ItemSeeds, StrictFieldsAbortTheReaderWithItsPrefix) {
  const std::string armour = FixtureArmor()->GetSeed();
  // The armour fixture's two keys have 27 characters each. The number is fixed here, so b is right
  // only while those keys keep their length.
  const std::size_t b = 15 + 27 + 27;
  std::string noWeight = armour;
  // A single letter in a field without a fallback is enough to give up the whole armour, unlike
  // the unreadable rarity in the fallback test above.
  noWeight[b + 18] = 'h';
  // The first two digits choose the reader, and the prefix shows which one was chosen. The damage
  // lies in different places: "xx" stands where the weapon's name length belongs, the bag text
  // ends after one digit of that length, the money text ends just before it, and the quest text
  // has a letter in the old five-digit price. The two-character texts end right after the type.
  const struct {
    std::string seed;
    const char* prefix;
  } rows[] = {
      {noWeight, "Error loading armor from seed:"},
      {armour.substr(0, 20), "Error loading armor from seed:"},  // ends inside the name key
      {"10" + armour.substr(2, 8) + "xx", "Error loading weapon from seed:"},
      {"51000000000", "Error loading bag from seed:"},
      {"4200000000", "Error loading money from seed:"},
      {"36000x000000", "Error loading quest item from seed:"},
      {"46", "Error loading enchant scroll from seed:"},
      {"00", "Error loading potion from seed:"},
      {"01", "Error loading accessory from seed:"},
      {"08", "Error loading shield from seed:"},
      {"31", "Error loading item from seed:"},
  };
  for (const auto& row : rows) {
    log.Clear();
    EXPECT_EQ(ItemManager::CreateItemFromSeed(row.seed), nullptr) << row.seed;
    // The message repeats the whole damaged text, so a lost item can still be recovered from the
    // log.
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, row.prefix + row.seed + " \n:")) << row.seed;
  }
}

// A player's item whose look is missing (a data folder without it) never vanishes: it loads with
// a placeholder look and a warning, keeps its icon index and keys, and is saved again unchanged.
TEST_F(ItemSeeds, PlainItemsWithoutALookLoadWithAPlaceholderAndTheirTextUnchanged) {
  // The loader looks these up in the manager while reading, so clearing them here affects the
  // items loaded below.
  scene.items.disenchantScroll = nullptr;
  scene.items.keyCollection[0] = nullptr;
  scene.items.ankhOfResurrection = nullptr;
  scene.items.elixirOfStrength = nullptr;
  scene.items.coins = nullptr;
  // Gives an item an icon index and keys that do not come from a look, so finding them again after
  // loading proves that they were read from the text.
  const auto stored = [](std::shared_ptr<CustomItem> item) {
    item->iconIndex = 3;
    item->nameKey = "item__kept_name";
    item->descriptionKey = "item__kept_description";
    return item;
  };
  // The elixir is made as a plain item on purpose: the text holds just its type, and the loader
  // has to choose the elixir class from that, as checked after the loop.
  const std::shared_ptr<CustomItem> items[] = {
      stored(std::make_shared<CustomItem>(Type::KEY_EXIT, 0)),
      stored(std::make_shared<CustomDisenchantScroll>(40, 5)),
      stored(std::make_shared<CustomAnkhOfResurrection>(900, 6)),
      stored(std::make_shared<CustomItem>(Type::ELIXIR_OF_STRENGTH, 120, 7)),
  };
  for (const auto& item : items) {
    log.Clear();
    const std::string seed = item->GetSeed();
    const std::shared_ptr<CustomItem> back = ItemManager::CreateItemFromSeed(seed);
    ASSERT_TRUE(back) << seed;
    EXPECT_EQ(back->itemType, item->itemType) << seed;
    // Saving again must not write the placeholder's index or keys over the stored ones, or the
    // real look would be lost even once its data is back.
    EXPECT_EQ(back->GetSeed(), seed);
    EXPECT_EQ(back->icon, ItemLookContent::PLACEHOLDER_ICON) << seed;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "No item look found for seed: " + seed + "; the item loads with a placeholder look"));
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << seed;
  }
  EXPECT_TRUE(std::dynamic_pointer_cast<CustomAnkhOfResurrection>(ItemManager::CreateItemFromSeed(items[2]->GetSeed())));
  EXPECT_TRUE(std::dynamic_pointer_cast<CustomPermanentStatElixir>(ItemManager::CreateItemFromSeed(items[3]->GetSeed())));
  // Gold is made anyway; without a look its keys stay empty.
  CustomMoney gold(Type::MONEY, 250);
  // A name is stored so that the empty key after loading cannot simply be an empty key read back.
  gold.nameKey = "item__gold";
  const auto back = ItemManager::CreateItemFromSeed(gold.GetSeed());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->price, 250);
  EXPECT_EQ(back->nameKey, "");
}

TEST_F(ItemSeeds, ValuesTooWideForTheirFieldAreKeptInsideItWithAnErrorLog) {
  // Three values that break their fields in different ways: 150 needs three digits, -3 has a sign
  // and 120 characters exceed what a two-digit length can state.
  auto ring = std::static_pointer_cast<CustomEquipment>(FixtureRing());
  ring->strengthBonus = 150;
  ring->inventorySlot = -3;
  ring->nameKey = std::string(120, 'n');
  const std::string seed = ring->GetSeed();
  // Exactly three errors, so fields that fit are written without a complaint.
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 3u);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "strength bonus 150 does not fit its 2 digits; stored as 99."));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "inventory position -3 does not fit its 2 digits; stored as 0."));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "name key of 120 characters is longer than 99"));
  // Every later field still stands where the reader looks for it.
  log.Clear();
  const auto back = std::dynamic_pointer_cast<CustomEquipment>(ItemManager::CreateItemFromSeed(seed));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->strengthBonus, 99);
  EXPECT_EQ(back->inventorySlot, 0);
  // The name is cut to 99 characters and the length field says 99. Both must agree, or every field
  // after the name would be read from the wrong place.
  EXPECT_EQ(back->nameKey, std::string(99, 'n'));
  // Price and gold find stand near the end of the text, behind all three corrected fields, and
  // would be wrong if one of those had changed its width.
  EXPECT_EQ(back->price, 567890);
  EXPECT_EQ(back->goldFindBonus, 4444);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ItemSeeds, SpecialItemsComeBackAsTheirOwnClass) {
  const auto ankh = ItemManager::CreateItemFromSeed(CustomItemGenerator::GenerateAnkhOfResurrection()->GetSeed());
  ASSERT_TRUE(dynamic_cast<CustomAnkhOfResurrection*>(ankh.get()));
  EXPECT_EQ(ankh->GetRarity(), R::UNIQUE);
  // Compared with a second ankh, so the check relies on the generator giving every ankh the same
  // price.
  EXPECT_EQ(ankh->price, CustomItemGenerator::GenerateAnkhOfResurrection()->price);
  const auto elixir =
      ItemManager::CreateItemFromSeed(CustomPermanentStatElixir(Type::ELIXIR_OF_DEXTERITY, 0, 22).GetSeed());
  ASSERT_TRUE(dynamic_cast<CustomPermanentStatElixir*>(elixir.get()));
  EXPECT_EQ(elixir->itemType, Type::ELIXIR_OF_DEXTERITY);
  EXPECT_EQ(elixir->inventorySlot, 22);
  EXPECT_EQ(elixir->nameKey, CustomPermanentStatElixir::NAME_KEY);
  // The elixir's own reader turns down a readable text of another type, here a key, instead of
  // making an elixir from it.
  EXPECT_EQ(CustomPermanentStatElixir::CreateFromSeed(CustomItem(Type::KEY_GOLD, 0).GetSeed()), nullptr);
  const auto scroll = ItemManager::CreateItemFromSeed(CustomDisenchantScroll(40, 3).GetSeed());
  ASSERT_TRUE(dynamic_cast<CustomDisenchantScroll*>(scroll.get()));
  EXPECT_EQ(scroll->inventorySlot, 3);
  const auto page = ItemManager::CreateItemFromSeed(CustomItemGenerator::GenerateQuestItem(Type::QUEST_TEMPLE_MAP)->GetSeed());
  EXPECT_TRUE(page->IsQuestItem());
}

}  // namespace
}  // namespace game
