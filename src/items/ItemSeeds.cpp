// Item save strings: the writer and reader of every item kind, and the dispatcher that picks the
// reader by the stored item type. The text carries no version: fields that older layouts lack are
// read with defaults (and a warning), fields every layout has are read strictly.
#include <algorithm>

#include "engine/core/Log.h"
#include "items/CustomBag.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/ItemLookContent.h"
#include "items/ItemManager.h"
#include "items/ItemSeedFormat.h"

namespace game {

namespace {

using S = RPGStatType;
using Rarity = SeedReader::OldRarity;

// Longest nested save string the 3-digit length can announce.
constexpr std::size_t kMaxNestedSeed = 999;

// The bonuses an enchant scroll stores, in their order; its minimum damage, lifesteal and
// elemental damage are never stored.
struct ScrollStat {
  S stat;
  int width;
  // The name used in the writer's error log; valueName is its counterpart in the reader's
  // warnings.
  const char* field;
  const char* valueName;
};
// This table is part of the save format: CustomEnchantScroll::GetSeed writes by it and
// CreateEnchantScrollFromSeed reads by it. Reordering the rows or changing a width makes existing
// scrolls load with wrong values. The eleven rows take 27 digits together.
constexpr ScrollStat kScrollStats[] = {{S::Strength, 2, "strength", "newStrengthBonus"},
                                       {S::Dexterity, 2, "dexterity", "newDexterityBonus"},
                                       {S::Vitality, 2, "vitality", "newVitalityBonus"},
                                       {S::CriticalChance, 2, "critical chance", "newCriticalChanceBonus"},
                                       {S::Energy, 2, "energy", "newEnergyBonus"},
                                       {S::Dodge, 2, "dodge", "newDodgeBonus"},
                                       {S::Intelligence, 2, "intelligence", "newIntelligenceBonus"},
                                       {S::MagicResistance, 2, "magic resistance", "newMagicResistanceBonus"},
                                       {S::MaxDamage, 3, "maximum damage", "newMaxMeleeDamage"},
                                       {S::Absorb, 4, "absorb", "newAbsorb"},
                                       {S::Armor, 4, "armour", "newArmor"}};

// ---- Writing ----

void WriteCommonBonuses(SeedWriter& w, const CustomEquipment& item) {
  // Seven fields of two digits, fourteen in all, in the order in which ReadEquipment takes them. A
  // bonus above 99 is stored as 99.
  w.Number(static_cast<std::int32_t>(item.slotType), 2, "slot type")
      .Number(item.strengthBonus, 2, "strength bonus")
      .Number(item.dexterityBonus, 2, "dexterity bonus")
      .Number(item.vitalityBonus, 2, "vitality bonus")
      .Number(item.criticalChanceBonus, 2, "critical chance bonus")
      .Number(item.energyBonus, 2, "energy bonus")
      .Number(item.dodgeBonus, 2, "dodge bonus");
}

// Position, rarity, the zeroed older price, and the enchant part: the flag, the length and the
// scroll's own text.
void WritePlacementAndEnchantment(SeedWriter& w, const CustomEquipment& item) {
  // The seven zeros stand where older texts hold a price. ReadEquipment uses that field as a
  // fallback, and the real price follows in ten digits near the end.
  w.Number(item.inventorySlot, 2, "inventory position")
      .Number(static_cast<std::int32_t>(item.rarity), 2, "rarity")
      .Zeros(7);
  std::string nested = item.enchantItem ? item.enchantItem->GetSeed() : std::string();
  // The length field has three digits. A longer text would have its length clamped to 999 while
  // Raw still wrote all of it, and the price and find bonuses behind it would be misread. Dropping
  // the scroll keeps the rest of the item readable.
  if (nested.size() > kMaxNestedSeed) {
    engine::Log::Error("Item save string of " + ToString(item.itemType) + ": the enchant scroll's save string of " +
                       std::to_string(nested.size()) + " characters does not fit; the item is stored unenchanted.");
    nested.clear();
  }
  // The flag and the length come from the same string, so they cannot disagree. Without a scroll
  // this writes "0000"; with a scroll text of 81 characters it writes "1081" and then the text.
  w.Flag(!nested.empty()).Number(static_cast<std::int64_t>(nested.size()), 3, "enchant length").Raw(nested);
}

void WriteTailAfterRequirements(SeedWriter& w, const CustomEquipment& item) {
  // Intelligence stands apart from the other requirements and bonuses because the kind's own
  // values lie between them in the text.
  w.Number(item.requiredIntelligence, 2, "required intelligence")
      .Number(item.intelligenceBonus, 2, "intelligence bonus")
      .Number(item.magicResistanceBonus, 2, "magic resistance bonus");
  WritePlacementAndEnchantment(w, item);
}

void WritePriceAndFinds(SeedWriter& w, const CustomEquipment& item) {
  // Ten digits hold any positive 32-bit price, the largest being 2147483647. These 25 digits close
  // the text of each equipment kind.
  w.Number(item.price, 10, "price").Number(item.magicFindBonus, 5, "magic find bonus").Number(item.goldFindBonus, 10,
                                                                                             "gold find bonus");
}

// Stands in for the callbacks of kinds that have no values at that point of the text.
void NoValues(SeedWriter&) {}

// Every kind with requirements: the shared fields, the kind's own values after the strength and
// dexterity requirements, and for weapons more values after the enchant part.
template <class KindValues, class AfterEnchant>
std::string KindSeed(const CustomEquipment& item, KindValues kindValues, AfterEnchant afterEnchant) {
  // The order of the calls below is the format that ReadEquipment expects. Without values of its
  // own an item takes 79 characters plus its keys and any scroll text: 15 for the head, 14 common,
  // 4 requirements, 6 for intelligence and resistance, 15 for placement and enchant part, 25 for
  // price and finds. Armour and potions add 7, shields 16 and weapons 29.
  SeedWriter w(item);
  WriteCommonBonuses(w, item);
  w.Number(item.requiredStrength, 2, "required strength").Number(item.requiredDexterity, 2, "required dexterity");
  kindValues(w);
  WriteTailAfterRequirements(w, item);
  afterEnchant(w);
  WritePriceAndFinds(w, item);
  // Take moves the text out of the writer, so it has to be the last call.
  return w.Take();
}

// ---- Reading ----

enum class Kind { Equipment, Accessory, Armor, Shield, Weapon, Potion, Bag };

// Everything an equipment text holds, before the kind's constructor runs.
struct EquipmentSeed {
  SeedHead head;
  CustomSlotType slotType = CustomSlotType::NONE;
  CustomArmorType armorType = CustomArmorType::NONE;
  ItemBonuses bonuses;
  // Values the kind does not store keep these defaults, so a constructor can be handed them
  // without asking for the kind.
  std::int32_t armor = 0, absorbAmount = 0, minDamage = 0, maxDamage = 0, attackSpeed = 0;
  bool twoHanded = false;
  AttackDamageType damageType = AttackDamageType::PHYSICAL;
  std::int32_t healAmount = 0, duration = 0, slotCount = 0;
  bool healOverTime = false;
  std::int32_t position = CustomItem::SLOT_NOT_ASSIGNED;
  CustomRarity rarity = CustomRarity::BASIC;
  std::int32_t price = 0;
  // Stays null when the item is not enchanted and also when the nested text could not be read.
  std::shared_ptr<CustomEnchantScroll> scroll;
  ItemIconModelPtr look;
};

// The counterpart of KindSeed and CustomBag::GetSeed: each read has to match one written field in
// width and order, including those whose value is not used. A strict read that fails throws and
// gives up the whole item, which ReadEquipmentItem turns into a null result; a lenient one costs a
// warning and a default.
EquipmentSeed ReadEquipment(Kind kind, const std::string& seed) {
  SeedReader r(seed);
  EquipmentSeed e;
  // The old rarity is kept because it later serves as the default for the two-digit rarity.
  // Accessories and bags accept a damaged digit here and carry on with 0.
  e.head = r.Head(kind == Kind::Accessory || kind == Kind::Bag ? Rarity::Lenient : Rarity::Strict);
  // A field that cannot be read sets the bonus to 0.
  const auto bonus = [&](S stat, int width, const char* name) { e.bonuses.Set(stat, r.Lenient(width, name)); };
  e.slotType = static_cast<CustomSlotType>(r.Strict(2));
  bonus(S::Strength, 2, "newStrengthBonus");
  bonus(S::Dexterity, 2, "newDexterityBonus");
  bonus(S::Vitality, 2, "newVitalityBonus");
  bonus(S::CriticalChance, 2, "newCriticalChanceBonus");
  bonus(S::Energy, 2, "newEnergyBonus");
  // The position has to advance by the same two digits in both branches. For weapons and shields a
  // text that ends before the dodge bonus cannot be loaded at all.
  if (kind == Kind::Weapon || kind == Kind::Shield) e.bonuses.Set(S::Dodge, r.Strict(2));
  else bonus(S::Dodge, 2, "newDodgeBonus");
  // Bags have no requirements, so the intelligence and resistance bonuses follow straight after
  // dodge. The other kinds reach the same two bonuses at the end of the else branch.
  if (kind == Kind::Bag) {
    bonus(S::Intelligence, 2, "newIntelligenceBonus");
    bonus(S::MagicResistance, 2, "newMagicResistanceBonus");
  } else {
    // Requirements are stored but always recomputed by the constructor.
    r.Lenient(2, "newRequiredStrength");
    r.Lenient(2, "newRequiredDexterity");
    switch (kind) {
      case Kind::Armor:
        // The armour weight is a single digit and must be present, unlike the numbers that follow
        // it.
        e.armorType = static_cast<CustomArmorType>(r.Strict(1));
        e.armor = r.Lenient(3, "newArmor");
        bonus(S::Armor, 3, "newArmorBonus");
        break;
      case Kind::Shield:
        e.armorType = static_cast<CustomArmorType>(r.Strict(1));
        e.armor = r.Lenient(3, "");
        // The two-digit rarity comes later in the text, so the default for a missing absorb amount
        // has to be worked out from the old rarity digit.
        e.absorbAmount = r.Lenient(5, "", CustomItemGenerator::GetAbsorbAmount(static_cast<CustomRarity>(e.head.oldRarity)));
        bonus(S::Armor, 3, "newArmorBonus");
        bonus(S::Absorb, 4, "newAbsorbBonus");
        break;
      case Kind::Weapon:
        // The weapon's own values take 20 digits: three times 3, the flag, two times 2 and two
        // times 3. Its absorb values are not among them and are read behind the enchant part.
        e.minDamage = r.Lenient(3, "newMinDamage");
        e.maxDamage = r.Lenient(3, "newMaxDamage");
        e.attackSpeed = r.Lenient(3, "newAttackSpeed");
        e.twoHanded = r.LenientFlag("newTwoHanded");
        bonus(S::Lifesteal, 2, "newLifesteal");
        // A damage type that cannot be read makes the weapon physical.
        e.damageType = static_cast<AttackDamageType>(r.Lenient(2, "", static_cast<std::int32_t>(AttackDamageType::PHYSICAL)));
        bonus(S::MinDamage, 3, "bonusMinDamage");
        bonus(S::MaxDamage, 3, "bonusMaxDamage");
        break;
      case Kind::Potion:
        e.healAmount = r.Lenient(4, "newHealAmount");
        e.duration = r.Lenient(2, "newDuration");
        e.healOverTime = r.LenientFlag("newHealOverTime");
        break;
      // Plain equipment and accessories store nothing of their own here.
      default: break;
    }
    // The value is dropped, but the read has to stay: it moves the position over the two digits,
    // and without it the intelligence bonus would be read from the requirement.
    r.Lenient(2, "newRequiredIntelligence");
    bonus(S::Intelligence, 2, "newIntelligenceBonus");
    bonus(S::MagicResistance, 2, "newMagicResistanceBonus");
  }
  e.position = r.Lenient(2, "newInventorySlot", CustomItem::SLOT_NOT_ASSIGNED);
  // One digit cannot hold a rarity above 9, hence the wider field. Where it is missing the old
  // digit counts: a text with old rarity 3 and nothing here loads with rarity 3.
  e.rarity = static_cast<CustomRarity>(r.Lenient(2, kind == Kind::Weapon ? "newRarity" : "newRarity2", e.head.oldRarity));
  // Texts written by SeedWriter hold zeros in both older price fields, so this comes to 0 for
  // them. A text with 120 in the five-digit field and 0 in the seven-digit one gives 120. The
  // result counts just where the ten-digit price cannot be read; a stored price of 0 stays 0.
  const std::int32_t fallbackPrice = std::max(r.Lenient(7, "newPrice", e.head.oldPrice), e.head.oldPrice);
  // The flag is not trusted: an item is enchanted exactly when a scroll can be read.
  r.LenientFlag("newEnchanted");
  const std::int32_t length = r.Lenient(3, "enchantItemSeedLength");
  // A length that runs past the end of the text throws and gives up the whole item. A nested text
  // that is complete but unreadable gives a null scroll instead, and the item loads unenchanted.
  if (length >= 1) e.scroll = CustomEnchantScroll::CreateEnchantScrollFromSeed(r.Text(length));
  if (kind == Kind::Weapon) {
    // By now the final rarity is known, so the default absorb amount follows it and not the old
    // digit as for shields.
    e.absorbAmount = r.Lenient(5, "newAbsorbAmount", CustomItemGenerator::GetAbsorbAmount(e.rarity));
    bonus(S::Absorb, 4, "newAbsorbBonus");
  }
  // Only bags have this field; it lies between the enchant part and the price, where
  // CustomBag::GetSeed puts it.
  if (kind == Kind::Bag) e.slotCount = r.Lenient(2, "newSlotCount");
  // Must follow the older price fields, since they supply the fallback.
  e.price = r.Lenient(10, "newPrice2", fallbackPrice);
  bonus(S::MagicFind, 5, "newMagicFindBonus");
  bonus(S::GoldFind, 10, "newGoldFindBonus");
  const bool weighted = kind == Kind::Armor || kind == Kind::Shield;
  // The look is fetched last because the choice among a collection's looks needs the rarity and,
  // for armour, the weight read above.
  e.look = SeedLook(e.head, weighted ? e.armorType : CustomArmorType::NONE, e.rarity);
  return e;
}

// Equipment keeps its stored keys even when they are empty; other items show the look's default
// key where the stored one is blank.
enum class StoredKeys { AsStored, OrLookDefault };

// The stored icon index, and the look's icon and model. Without a look the item still keeps which
// look it had, for the next time one is found.
void TakeStoredValues(CustomItem& item, const SeedHead& head, const ItemIconModel* look, StoredKeys keys) {
  item.iconIndex = head.iconIndex;
  // Without a look the icon and model stay as the constructor left them; ReadPlainItem relies on
  // this and sets its placeholder afterwards.
  if (look) {
    item.icon = look->icon;
    item.modelIndex = look->modelIndex;
  }
  // With OrLookDefault and no look neither branch runs, and the keys stay as the constructor set
  // them. That is why the placeholder path asks for AsStored.
  if (keys == StoredKeys::AsStored) {
    item.nameKey = head.nameKey;
    item.descriptionKey = head.descriptionKey;
  } else if (look) {
    item.nameKey = look->TranslationKeyOr(head.nameKey);
    item.descriptionKey = look->DescriptionKeyOr(head.descriptionKey);
  }
}

template <class Item>
std::shared_ptr<Item> FinishEquipment(std::shared_ptr<Item> item, const EquipmentSeed& e) {
  // Runs after the constructor, so the stored icon index and keys replace whatever it chose.
  TakeStoredValues(*item, e.head, e.look.get(), StoredKeys::AsStored);
  item->enchantItem = e.scroll;
  return item;
}

template <class Item, class Make>
std::shared_ptr<Item> ReadEquipmentItem(Kind kind, const std::string& seed, const char* prefix, Make make) {
  // The callback may move the bonuses out of the seed, as most of the makers below do;
  // FinishEquipment needs just the head, the look and the scroll afterwards. Exceptions thrown by
  // the item's constructor are caught here as well, so one bad item gives null and a log line.
  try {
    EquipmentSeed e = ReadEquipment(kind, seed);
    return FinishEquipment(make(e), e);
  } catch (const std::exception& failure) {
    LogSeedError(prefix, seed, failure);
    return nullptr;
  }
}

// Everything a plain text holds.
struct PlainSeed {
  SeedHead head;
  std::int32_t position = CustomItem::SLOT_NOT_ASSIGNED;
  std::int32_t price = 0;
  // Null when there is no manager or it has no look for the type; ReadPlainItem then decides what
  // the item shows.
  ItemIconModelPtr look;
};

// The counterpart of CustomItem::GetSeed: position, seven digits of older price and the ten-digit
// price, 19 characters behind the head.
PlainSeed ReadPlain(const std::string& seed) {
  SeedReader r(seed);
  PlainSeed p;
  p.head = r.Head(Rarity::Skip);
  p.position = r.Lenient(2, "newInventorySlot", CustomItem::SLOT_NOT_ASSIGNED);
  // Same rule as for equipment: the larger of the two older prices, used where the ten-digit one
  // is missing.
  const std::int32_t fallbackPrice = std::max(r.Lenient(7, "newPrice", p.head.oldPrice), p.head.oldPrice);
  p.price = r.Lenient(10, "newPrice2", fallbackPrice);
  // A plain text stores no rarity, so COMMON is passed as a fixed value.
  p.look = SeedLook(p.head, CustomArmorType::NONE, CustomRarity::COMMON);
  return p;
}

// What a loaded item shows of its look, taken over by the kind made from it.
void KeepLookOf(const CustomItem& from, CustomItem& to) {
  // Ankhs and elixirs are first read as plain items and then rebuilt as their own class. The new
  // object knows nothing of the stored keys or the placeholder, so these five values are carried
  // over by hand.
  to.iconIndex = from.iconIndex;
  to.icon = from.icon;
  to.modelIndex = from.modelIndex;
  to.nameKey = from.nameKey;
  to.descriptionKey = from.descriptionKey;
}

template <class Item, class Make>
std::shared_ptr<Item> ReadPlainItem(const std::string& seed, const char* prefix, bool needsLook, Make make) {
  try {
    const PlainSeed p = ReadPlain(seed);
    std::shared_ptr<Item> item = make(p);
    // With needsLook false, as for money and quest items, a missing look causes neither a warning
    // nor a placeholder.
    if (!p.look && needsLook) {
      // The item is the player's: it never vanishes for want of a look. It keeps what its text
      // holds, so it is saved again unchanged, and shows a placeholder.
      engine::Log::Warning("No item look found for seed: " + seed + "; the item loads with a placeholder look");
      // Has to keep the stored icon index: it is what finds the proper look again when the item is
      // loaded later.
      TakeStoredValues(*item, p.head, nullptr, StoredKeys::AsStored);
      // Set after the call above, which leaves the icon alone when it is given no look.
      item->icon = ItemLookContent::PLACEHOLDER_ICON;
      return item;
    }
    TakeStoredValues(*item, p.head, p.look.get(), StoredKeys::OrLookDefault);
    return item;
  } catch (const std::exception& failure) {
    LogSeedError(prefix, seed, failure);
    return nullptr;
  }
}

}  // namespace

// ---- Plain items ------------------------------------------------------------------------------

bool CustomItem::CompareStatsTo(const CustomItem* item) const {
  // A missing item never compares equal.
  if (!item) return false;
  // Removes characters 2 and 3, the icon index, so that items differing in nothing but their
  // picture match: "0912..." and "0907..." both become "09...". The rest of the text counts,
  // including the price and the inventory position. The length test keeps a shorter text whole.
  const auto withoutIconIndex = [](std::string seed) { return seed.size() >= 4 ? seed.erase(2, 2) : seed; };
  return withoutIconIndex(GetSeed()) == withoutIconIndex(item->GetSeed());
}

std::string CustomItem::GetSeed() const {
  SeedWriter w(*this);
  // With the head this makes 34 characters plus the keys. The seven zeros hold the place of the
  // older price that ReadPlain steps through.
  w.Number(inventorySlot, 2, "inventory position").Zeros(7).Number(price, 10, "price");
  return w.Take();
}

std::shared_ptr<CustomItem> CustomItem::CreateItemFromSeed(const std::string& seed) {
  return ReadPlainItem<CustomItem>(seed, "Error loading item from seed:", true, [](const PlainSeed& p) {
    return std::make_shared<CustomItem>(p.head.itemType, p.price, p.position);
  });
}

std::shared_ptr<CustomMoney> CustomMoney::CreateMoneyFromSeed(const std::string& seed) {
  // Money passes false, so it loads quietly when no look is found.
  return ReadPlainItem<CustomMoney>(seed, "Error loading money from seed:", false, [](const PlainSeed& p) {
    return std::make_shared<CustomMoney>(p.head.itemType, p.price, p.position);
  });
}

std::shared_ptr<CustomQuestItem> CustomQuestItem::CreateQuestItemFromSeed(const std::string& seed) {
  return ReadPlainItem<CustomQuestItem>(seed, "Error loading quest item from seed:", false, [](const PlainSeed& p) {
    return std::make_shared<CustomQuestItem>(p.head.itemType, p.price, p.position);
  });
}

std::shared_ptr<CustomDisenchantScroll> CustomDisenchantScroll::CreateDisenchantScrollFromSeed(const std::string& seed) {
  return ReadPlainItem<CustomDisenchantScroll>(seed, "Error loading item from seed:", true, [](const PlainSeed& p) {
    // The item type from the text is not handed on, because the constructor takes none.
    return std::make_shared<CustomDisenchantScroll>(p.price, p.position);
  });
}

std::shared_ptr<CustomPermanentStatElixir> CustomPermanentStatElixir::CreateFromSeed(const std::string& seed) {
  // The plain reader does the parsing and finds the look or the placeholder, and the elixir is
  // then built from its result. Its log lines therefore carry the prefix of plain items.
  const std::shared_ptr<CustomItem> plain = CustomItem::CreateItemFromSeed(seed);
  // Refuses texts of another type, as this reader can also be called without going through the
  // dispatcher.
  if (!plain || !IsElixirType(plain->itemType)) return nullptr;
  auto elixir = std::make_shared<CustomPermanentStatElixir>(plain->itemType, plain->price, plain->inventorySlot);
  // Without a look for the type the new object has nothing to show, so it takes over what the
  // plain item got.
  if (!CreateIconModel(plain->itemType)) KeepLookOf(*plain, *elixir);  // the placeholder
  return elixir;
}

// ---- Enchant scrolls --------------------------------------------------------------------------

std::string CustomEnchantScroll::GetSeed() const {
  SeedWriter w(*this);
  // The rarity stands behind the seven zeros here, while equipment writes it in front of them; the
  // two layouts cannot share this part. A scroll takes 81 characters plus its keys.
  w.Number(inventorySlot, 2, "inventory position").Zeros(7).Number(static_cast<std::int32_t>(rarity), 2, "rarity");
  for (const ScrollStat& field : kScrollStats) w.Number(bonuses.Get(field.stat), field.width, field.field);
  w.Number(price, 10, "price")
      .Number(bonuses.Get(S::MagicFind), 5, "magic find")
      .Number(bonuses.Get(S::GoldFind), 10, "gold find")
      .Number(static_cast<std::int32_t>(itemEffect), 3, "item effect");
  return w.Take();
}

std::shared_ptr<CustomEnchantScroll> CustomEnchantScroll::CreateEnchantScrollFromSeed(const std::string& seed) {
  // Serves both a scroll lying in the inventory and the text nested in an enchanted item. Failures
  // are caught here, so a damaged nested scroll does not take the equipment with it.
  try {
    SeedReader r(seed);
    const SeedHead head = r.Head(Rarity::Skip);
    const std::int32_t position = r.Lenient(2, "newInventorySlot", SLOT_NOT_ASSIGNED);
    const std::int32_t fallbackPrice = std::max(r.Lenient(7, "newPrice1", head.oldPrice), head.oldPrice);
    const auto rarity = static_cast<CustomRarity>(r.Lenient(2, "newRarity1"));
    ItemBonuses table;
    // Minimum damage, lifesteal and elemental damage are not set from the text, since the table
    // has no rows for them.
    for (const ScrollStat& field : kScrollStats) table.Set(field.stat, r.Lenient(field.width, field.valueName));
    const std::int32_t price = r.Lenient(10, "newPrice2", fallbackPrice);
    table.Set(S::MagicFind, r.Lenient(5, "newMagicFindBonus"));
    table.Set(S::GoldFind, r.Lenient(10, "newGoldFindBonus"));
    // The effect is the last field, so a text that ends before it still loads, with effect number
    // 0.
    const auto effect = static_cast<CustomItemEffect>(r.Lenient(3, "newItemEffect"));
    const ItemIconModelPtr look = SeedLook(head, CustomArmorType::NONE, rarity);
    auto scroll = std::make_shared<CustomEnchantScroll>(std::move(table), rarity, head.itemType, price, position);
    TakeStoredValues(*scroll, head, look.get(), StoredKeys::OrLookDefault);
    // Set on the finished scroll because the constructor has no parameter for it.
    scroll->itemEffect = effect;
    return scroll;
  } catch (const std::exception& failure) {
    LogSeedError("Error loading enchant scroll from seed:", seed, failure);
    return nullptr;
  }
}

// ---- Equipment --------------------------------------------------------------------------------

std::string CustomEquipment::GetSeed() const { return KindSeed(*this, NoValues, NoValues); }

std::shared_ptr<CustomEquipment> CustomEquipment::CreateEquipmentFromSeed(const std::string& seed) {
  // Plain equipment has no values of its own. The armour type handed to the constructor is
  // therefore the default NONE.
  return ReadEquipmentItem<CustomEquipment>(Kind::Equipment, seed, "Error loading equipment from seed:",
                                            [](EquipmentSeed& e) {
                                              return std::make_shared<CustomEquipment>(
                                                  e.head.itemType, e.slotType, e.armorType, e.rarity, std::move(e.bonuses),
                                                  e.price, e.position);
                                            });
}

std::shared_ptr<CustomAccessory> CustomAccessory::CreateAccessoryFromSeed(const std::string& seed) {
  // Reads the same fields as plain equipment, except that a damaged old rarity digit is tolerated.
  return ReadEquipmentItem<CustomAccessory>(Kind::Accessory, seed, "Error loading accessory from seed:",
                                            [](EquipmentSeed& e) {
                                              return std::make_shared<CustomAccessory>(
                                                  e.head.itemType, e.slotType, e.armorType, e.rarity, std::move(e.bonuses),
                                                  e.price, e.position);
                                            });
}

std::string CustomArmor::GetSeed() const {
  return KindSeed(
      *this,
      [this](SeedWriter& w) {
        // Seven digits: 1 for the weight, 3 for the armour and 3 for its bonus, matching the
        // armour case in ReadEquipment.
        w.Number(static_cast<std::int32_t>(armorType), 1, "armour weight")
            .Number(armor, 3, "armour")
            .Number(armorBonus, 3, "armour bonus");
      },
      NoValues);
}

std::shared_ptr<CustomArmor> CustomArmor::CreateArmorFromSeed(const std::string& seed) {
  return ReadEquipmentItem<CustomArmor>(Kind::Armor, seed, "Error loading armor from seed:", [](EquipmentSeed& e) {
    // The armour value comes first in this constructor, ahead of the arguments shared with plain
    // equipment.
    return std::make_shared<CustomArmor>(e.armor, e.head.itemType, e.slotType, e.armorType, e.rarity, std::move(e.bonuses),
                                         e.price, e.position);
  });
}

std::string CustomShield::GetSeed() const {
  return KindSeed(
      *this,
      [this](SeedWriter& w) {
        // Sixteen digits. The absorb amount lies between the armour and its bonus, so the shield
        // case in ReadEquipment cannot be merged with the armour case.
        w.Number(static_cast<std::int32_t>(armorType), 1, "armour weight")
            .Number(armor, 3, "armour")
            .Number(absorbAmount, 5, "absorb amount")
            .Number(armorBonus, 3, "armour bonus")
            .Number(absorbBonus, 4, "absorb bonus");
      },
      NoValues);
}

std::shared_ptr<CustomShield> CustomShield::CreateShieldFromSeed(const std::string& seed) {
  return ReadEquipmentItem<CustomShield>(Kind::Shield, seed, "Error loading shield from seed:", [](EquipmentSeed& e) {
    // Two neighbouring integers lead the list, absorb amount before armour, the reverse of their
    // order in the text. Swapping them would still compile.
    return std::make_shared<CustomShield>(e.absorbAmount, e.armor, e.head.itemType, e.slotType, e.armorType, e.rarity,
                                          std::move(e.bonuses), e.price, e.position);
  });
}

std::string CustomWeapon::GetSeed() const {
  return KindSeed(
      *this,
      [this](SeedWriter& w) {
        // Twenty digits in the order of the weapon case in ReadEquipment; the flag takes a single
        // one.
        w.Number(minDamage, 3, "minimum damage")
            .Number(maxDamage, 3, "maximum damage")
            .Number(attackSpeed, 3, "attack speed")
            .Flag(twoHanded)
            .Number(lifesteal, 2, "lifesteal")
            .Number(static_cast<std::int32_t>(damageType), 2, "damage type")
            .Number(bonusMinDamage, 3, "bonus minimum damage")
            .Number(bonusMaxDamage, 3, "bonus maximum damage");
      },
      // The only kind with values between the enchant part and the price.
      [this](SeedWriter& w) { w.Number(absorbAmount, 5, "absorb amount").Number(absorbBonus, 4, "absorb bonus"); });
}

std::shared_ptr<CustomWeapon> CustomWeapon::CreateWeaponFromSeed(const std::string& seed) {
  return ReadEquipmentItem<CustomWeapon>(Kind::Weapon, seed, "Error loading weapon from seed:", [](EquipmentSeed& e) {
    // Naming each value keeps the many integers from being mixed up. The armour type is fixed to
    // NONE because weapon texts do not store one.
    return std::make_shared<CustomWeapon>(WeaponRecipe{.type = e.head.itemType,
                                                       .slot = e.slotType,
                                                       .armor = CustomArmorType::NONE,
                                                       .rarity = e.rarity,
                                                       .bonuses = std::move(e.bonuses),
                                                       .price = e.price,
                                                       .slotIndex = e.position,
                                                       .twoHanded = e.twoHanded,
                                                       .minDamage = e.minDamage,
                                                       .maxDamage = e.maxDamage,
                                                       .attackSpeed = e.attackSpeed,
                                                       .damageType = e.damageType,
                                                       .absorb = e.absorbAmount});
  });
}

std::string CustomPotion::GetSeed() const {
  return KindSeed(
      *this,
      [this](SeedWriter& w) {
        // Seven digits: 4 for the amount, 2 for the duration and the flag.
        w.Number(healAmount, 4, "heal amount").Number(duration, 2, "duration").Flag(healOverTime);
      },
      NoValues);
}

std::shared_ptr<CustomPotion> CustomPotion::CreatePotionFromSeed(const std::string& seed) {
  return ReadEquipmentItem<CustomPotion>(Kind::Potion, seed, "Error loading potion from seed:", [](EquipmentSeed& e) {
    // The constructor wants the flag before the duration, while the text holds the duration first.
    return std::make_shared<CustomPotion>(e.healAmount, e.healOverTime, e.duration, e.head.itemType, e.slotType,
                                          e.armorType, e.rarity, std::move(e.bonuses), e.price, e.position);
  });
}

std::string CustomBag::GetSeed() const {
  // Written without KindSeed because a bag stores no requirements, which would add four digits
  // ReadEquipment does not expect for this kind, and a third two-digit requirement ahead of the
  // intelligence bonus.
  SeedWriter w(*this);
  WriteCommonBonuses(w, *this);
  w.Number(intelligenceBonus, 2, "intelligence bonus").Number(magicResistanceBonus, 2, "magic resistance bonus");
  WritePlacementAndEnchantment(w, *this);
  // Has to stay behind the enchant part and ahead of the price. Two digits hold at most 99 slots.
  w.Number(slotCount, 2, "slot count");
  WritePriceAndFinds(w, *this);
  return w.Take();
}

std::shared_ptr<CustomBag> CustomBag::CreateBagFromSeed(const std::string& seed) {
  return ReadEquipmentItem<CustomBag>(Kind::Bag, seed, "Error loading bag from seed:", [](EquipmentSeed& e) {
    // The slot count comes last in the constructor, behind the arguments shared with plain
    // equipment.
    return std::make_shared<CustomBag>(e.head.itemType, e.slotType, e.armorType, e.rarity, std::move(e.bonuses), e.price,
                                       e.position, e.slotCount);
  });
}

// ---- Dispatcher -------------------------------------------------------------------------------

std::shared_ptr<CustomItem> ItemManager::CreateItemFromSeed(const std::string& seed) {
  // An empty text is treated as no item, not as damage, so nothing is logged.
  if (seed.empty()) return nullptr;
  std::int32_t type = 0;
  try {
    // A text of one character fails here too, as the range from 0 to 2 lies outside it.
    type = CustomItemUtils::NumberParseFromJavaSubString(seed, 0, 2);
  } catch (const ItemSeedFormatError& failure) {
    // A damaged or edited save: this item is lost, the rest of the record still loads.
    LogSeedError("Error loading item from seed:", seed, failure);
    return nullptr;
  }
  // These numbers are stored in existing saves, and the readers cast the same two digits to
  // CustomItemType. A type moved to another class needs its case moved here as well, or its text
  // is read with the wrong layout.
  switch (type) {
    case 0: return CustomPotion::CreatePotionFromSeed(seed);
    case 1:
    case 2: return CustomAccessory::CreateAccessoryFromSeed(seed);
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 12: return CustomArmor::CreateArmorFromSeed(seed);
    case 8:
    case 44: return CustomShield::CreateShieldFromSeed(seed);
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
    case 16:
    case 17:
    case 43: return CustomWeapon::CreateWeaponFromSeed(seed);
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 45:
    case 48:
    case 49:
    case 50:
    case 53:
    case 55:
    case 56:
    case 57: return CustomQuestItem::CreateQuestItemFromSeed(seed);
    case 42:
    case 47: return CustomMoney::CreateMoneyFromSeed(seed);
    case 46: return CustomEnchantScroll::CreateEnchantScrollFromSeed(seed);
    case 51: return CustomBag::CreateBagFromSeed(seed);
    case 52: return CustomDisenchantScroll::CreateDisenchantScrollFromSeed(seed);
    case 54: {
      const std::shared_ptr<CustomItem> plain = CustomItem::CreateItemFromSeed(seed);
      if (!plain) return nullptr;
      // The constructor takes no type; the price and position come from the plain item read above.
      auto ankh = std::make_shared<CustomAnkhOfResurrection>(plain->price, plain->inventorySlot);
      // The instance is checked first because loading also works without a manager. The ankh has a
      // single look, so the rarity and icon index given here do not influence the result.
      const ItemIconModelPtr look = IsInstanceSet() ? Instance().GetIconModel(CustomItemType::ANKH_OF_RESURRECTION,
                                                                              CustomArmorType::NONE,
                                                                              CustomRarity::COMMON, plain->iconIndex)
                                                    : nullptr;
      if (look) ankh->setItemIconModel(look.get());
      else KeepLookOf(*plain, *ankh);  // the placeholder
      return ankh;
    }
    case 58:
    case 59:
    case 60:
    case 61: return CustomPermanentStatElixir::CreateFromSeed(seed);
    // Types without a case load as plain items. A number that no type uses does so too and shows
    // the placeholder, so the item is kept.
    default: return CustomItem::CreateItemFromSeed(seed);
  }
}

}  // namespace game
