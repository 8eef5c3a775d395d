// The hero's worn items and bags: the modifiers each slot adds and removes, equipping twice,
// items and bags in the way, the usability cascade, silenced loading and weapon looks.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dungeon/LevelManager.h"
#include "engine/render/MeshEffect.h"
#include "engine/render/TrailRenderer.h"
#include "items/CustomItemGenerator.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "items/tests/EquipmentTestItems.h"
#include "session/GameData.h"
#include "stats/tests/StatTestScene.h"
#include "ui/screens/GuiManager.h"
#include "world/TipManager.h"

namespace game {
namespace {

using namespace test::items;

// A modifier operation as a plain function, for tables.
template <void (PlayerEquipment::*Operation)(const CustomEquipment*)>
void Operate(PlayerEquipment& gear, const CustomEquipment* item) {
  (gear.*Operation)(item);
}

// Drives the hero's PlayerEquipment and checks what follows from each change: stat modifiers,
// change events, tip triggers, the save flag, slots, inventory and loot. The fixture builds one
// hero and records each change event as an item with a flag for on or off. Most tests count the
// modifiers per stat before and after an operation, so a missing one and an extra one both show.
// Tests that loop over several situations build their own scene in each pass, as a hero left over
// from the previous pass would carry its state along.
class EquipmentSlots : public ::testing::Test {
 protected:
  // Must stay the first member: the references below are initialised in order of declaration and
  // reach into the hero that this scene creates.
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  PlayerEquipment& gear = *hero.equipment;
  CharacterStats& stats = *hero.Stats();
  TipManager& tips = scene.rt.CreateObject("TipManager").AddComponent<TipManager>();
  // The pointers only identify items and do not keep them alive, so a test has to hold the items
  // it compares.
  std::vector<std::pair<CustomEquipment*, bool>> events;

  EquipmentSlots() {
    // Subscribed in the constructor, so a test that equips something as preparation has to clear
    // the list before it checks events.
    gear.OnEquipChange.Add([this](PlayerEquipment* sender, const EquipChangeEventArgs& args) {
      EXPECT_EQ(sender, &gear);
      events.emplace_back(args.Item.get(), args.WasEquipped);
    });
  }
  // The result is dereferenced at once, so the type must be a stat this hero really has as a
  // modifiable one.
  RPGStatModifiable& Stat(RPGStatType type) { return *stats.GetStat<RPGStatModifiable>(type); }
};

TEST_F(EquipmentSlots, EquipAndTakeOffAddAndRemoveExactlyTheSlotsModifiers) {
  // One slot and everything the item must add there. The same stat may appear twice, as armor does
  // for the helmet with its base value and its bonus.
  struct Row {
    const char* name;
    std::shared_ptr<CustomEquipment> item;
    CustomSlotType slot;
    // Every modifier the slot puts on, with the stat it joins.
    std::vector<std::pair<RPGStatType, RPGStatModifierPtr>> expected;
  };
  const auto ring =
      Accessory(CustomItemType::RING, CustomSlotType::RING, {{RPGStatType::Strength, 5}, {RPGStatType::Dodge, 3}});
  const auto helmet = ArmorPiece(CustomSlotType::HELMET, 10, {{RPGStatType::Armor, 2}, {RPGStatType::Vitality, 4}});
  const auto shield = Shield(7, 5, {{RPGStatType::Absorb, 2}, {RPGStatType::Energy, 6}});
  const auto twoHanded = Weapon(CustomSlotType::MAIN_WEAPON, true, 10, 20, 6, {{RPGStatType::Intelligence, 1}});
  // Its row lists no absorb modifier, unlike that of the two-handed sword. The count comparison
  // below would fail if one joined the stat anyway.
  const auto oneHanded = Weapon(CustomSlotType::MAIN_WEAPON, false, 8, 12, 6, {{RPGStatType::MagicFind, 4}});
  const auto bow = Weapon(CustomSlotType::RANGED_WEAPON, false, 4, 8, 6, {{RPGStatType::GoldFind, 9}});
  const Row rows[] = {
      {"ring",
       ring,
       CustomSlotType::RING,
       {{RPGStatType::Strength, ring->strengthModifier}, {RPGStatType::Dodge, ring->dodgeModifier}}},
      {"helmet",
       helmet,
       CustomSlotType::HELMET,
       {{RPGStatType::Armor, helmet->armorModifier},
        {RPGStatType::Armor, helmet->armorBonusModifier},
        {RPGStatType::Vitality, helmet->vitalityModifier}}},
      {"shield",
       shield,
       CustomSlotType::OFFHAND,
       {{RPGStatType::Armor, shield->armorModifier},
        {RPGStatType::Absorb, shield->absorbModifier},
        {RPGStatType::Absorb, shield->absorbBonusModifier},
        {RPGStatType::Energy, shield->energyModifier}}},
      {"two-handed sword lends its absorb",
       twoHanded,
       CustomSlotType::MAIN_WEAPON,
       {{RPGStatType::MinMeleeDamage, twoHanded->minDamageModifier},
        {RPGStatType::MaxMeleeDamage, twoHanded->maxDamageModifier},
        {RPGStatType::AttackSpeed, twoHanded->attackSpeedModifier},
        {RPGStatType::Intelligence, twoHanded->intelligenceModifier},
        {RPGStatType::Absorb, twoHanded->absorbModifier}}},
      {"one-handed sword keeps its absorb",
       oneHanded,
       CustomSlotType::MAIN_WEAPON,
       {{RPGStatType::MinMeleeDamage, oneHanded->minDamageModifier},
        {RPGStatType::MaxMeleeDamage, oneHanded->maxDamageModifier},
        {RPGStatType::AttackSpeed, oneHanded->attackSpeedModifier},
        {RPGStatType::MagicFind, oneHanded->magicFindModifier}}},
      {"bow",
       bow,
       CustomSlotType::RANGED_WEAPON,
       {{RPGStatType::MinRangedDamage, bow->minDamageModifier},
        {RPGStatType::MaxRangedDamage, bow->maxDamageModifier},
        {RPGStatType::GoldFind, bow->goldFindModifier}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Taken anew for each row, and still the expected state after the item has been taken off.
    const auto before = ModifierCounts(stats);
    gear.EquipItem(row.item);
    ASSERT_EQ(gear.EquippedItem(row.slot), row.item.get());
    EXPECT_EQ(row.item->assignedSlotType, row.slot);
    // Starts from the earlier counts and adds one for each expected modifier. The helmet raises
    // armor by two and vitality by one; all other stats must keep their count, so an unlisted
    // modifier fails the comparison.
    std::map<RPGStatType, std::size_t> grown = before;
    for (const auto& [type, modifier] : row.expected) {
      // A null modifier would mean that the item was built without the bonus, and the checks after
      // it would say nothing.
      ASSERT_NE(modifier, nullptr);
      EXPECT_TRUE(Stat(type).HasModifier(modifier)) << static_cast<int>(type);
      ++grown[type];
    }
    EXPECT_EQ(ModifierCounts(stats), grown);

    // The same object comes back, so the caller takes over the item that was worn.
    EXPECT_EQ(gear.UnequipItem(row.slot), row.item);
    EXPECT_EQ(ModifierCounts(stats), before);
    for (const auto& [type, modifier] : row.expected) EXPECT_FALSE(Stat(type).HasModifier(modifier));
    EXPECT_EQ(row.item->assignedSlotType, CustomSlotType::NONE);
    EXPECT_EQ(gear.EquippedItem(row.slot), nullptr);
  }
  // The values follow: five strength while the ring is worn.
  const std::int32_t strength = stats.StrengthStat()->Value();
  // The ring was already on and off once in the loop, so this also shows that an item can be worn
  // again.
  gear.EquipItem(ring);
  EXPECT_EQ(stats.StrengthStat()->Value(), strength + 5);
  gear.UnequipItem(CustomSlotType::RING);
  EXPECT_EQ(stats.StrengthStat()->Value(), strength);
}

TEST_F(EquipmentSlots, EachSingleModifierOperationMovesOnlyItsOwnStat) {
  using Op = void (*)(PlayerEquipment&, const CustomEquipment*);
  struct Row {
    RPGStatType stat;
    Op add, remove;
  };
  // Pairs each operation with the one stat it may touch. Operate turns the member functions into
  // plain function pointers, so all rows share one type.
  const Row rows[] = {
      {RPGStatType::Strength, Operate<&PlayerEquipment::AddStrengthModifier>,
       Operate<&PlayerEquipment::RemoveStrengthModifier>},
      {RPGStatType::Dexterity, Operate<&PlayerEquipment::AddDexterityModifier>,
       Operate<&PlayerEquipment::RemoveDexterityModifier>},
      {RPGStatType::Vitality, Operate<&PlayerEquipment::AddVitalityModifier>,
       Operate<&PlayerEquipment::RemoveVitalityModifier>},
      {RPGStatType::Intelligence, Operate<&PlayerEquipment::AddIntelligenceModifier>,
       Operate<&PlayerEquipment::RemoveIntelligenceModifier>},
      {RPGStatType::CriticalChance, Operate<&PlayerEquipment::AddCriticalChanceModifier>,
       Operate<&PlayerEquipment::RemoveCriticalChanceModifier>},
      {RPGStatType::MagicResistance, Operate<&PlayerEquipment::AddMagicResistanceModifier>,
       Operate<&PlayerEquipment::RemoveMagicResistanceModifier>},
      {RPGStatType::Dodge, Operate<&PlayerEquipment::AddDodgeModifier>, Operate<&PlayerEquipment::RemoveDodgeModifier>},
      {RPGStatType::Energy, Operate<&PlayerEquipment::AddEnergyModifier>,
       Operate<&PlayerEquipment::RemoveEnergyModifier>},
      {RPGStatType::GoldFind, Operate<&PlayerEquipment::AddGoldFindModifier>,
       Operate<&PlayerEquipment::RemoveGoldFindModifier>},
      {RPGStatType::MagicFind, Operate<&PlayerEquipment::AddMagicFindModifier>,
       Operate<&PlayerEquipment::RemoveMagicFindModifier>},
  };
  // Each stat has a different value from 1 to 10, so an operation that used the modifier of
  // another stat would be caught by the value check as well.
  const auto amulet = Accessory(CustomItemType::AMULET, CustomSlotType::AMULET,
                                {{RPGStatType::Strength, 1},
                                 {RPGStatType::Dexterity, 2},
                                 {RPGStatType::Vitality, 3},
                                 {RPGStatType::Intelligence, 4},
                                 {RPGStatType::CriticalChance, 5},
                                 {RPGStatType::MagicResistance, 6},
                                 {RPGStatType::Dodge, 7},
                                 {RPGStatType::Energy, 8},
                                 {RPGStatType::GoldFind, 9},
                                 {RPGStatType::MagicFind, 10}});
  const auto before = ModifierCounts(stats);
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.stat));
    // The operation is called directly and the amulet is never equipped, so no slot logic takes
    // part.
    row.add(gear, amulet.get());
    auto grown = before;
    ++grown[row.stat];
    EXPECT_EQ(ModifierCounts(stats), grown);
    // Holds only while this is the sole modifier value on the stat, which is why each row removes
    // its modifier before the next one starts.
    EXPECT_EQ(Stat(row.stat).StatModifierValue(), amulet->GetBonusByStatType(row.stat));
    row.remove(gear, amulet.get());
    EXPECT_EQ(ModifierCounts(stats), before);
  }
}

TEST_F(EquipmentSlots, EquippingTheSameItemTwiceChangesNothing) {
  const auto ring = Accessory(CustomItemType::RING, CustomSlotType::RING, {{RPGStatType::Strength, 5}});
  gear.EquipItem(ring);
  // Equipping the ring for the first time is a real change, so the flag is cleared here; if it is
  // set later, the repeated call did it.
  hero.SetSaveRequiredPlayerModifier(false);
  const auto counts = ModifierCounts(stats);
  // The trigger count is compared with this value because the first equip has already taken part
  // in it.
  const int triggers = tips.equipChangedTriggerCount;
  events.clear();

  gear.EquipItem(ring);
  gear.EquipItem(ring, CustomSlotType::AMULET);  // nor into a second slot
  EXPECT_EQ(ModifierCounts(stats), counts);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(tips.equipChangedTriggerCount, triggers);
  EXPECT_FALSE(hero.saveRequiredPlayerModified);
  EXPECT_EQ(gear.EquippedItem(CustomSlotType::AMULET), nullptr);
  EXPECT_EQ(ring->assignedSlotType, CustomSlotType::RING);

  const auto bag = Bag(8, {{RPGStatType::Dexterity, 2}});
  gear.EquipBag(bag, 1);
  const auto withBag = ModifierCounts(stats);
  events.clear();
  // The bag already sits in position 1, so the same position, another bag position and the
  // inventory position must all leave it where it is.
  gear.EquipBag(bag, 1);
  gear.EquipBag(bag, 2);
  gear.EquipBag(bag, 0);
  EXPECT_EQ(ModifierCounts(stats), withBag);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(gear.bag2, nullptr);
  EXPECT_NE(gear.inventoryBag, bag);
}

TEST(EquipmentSlotCases, AnItemInTheWayIsTakenOffAndCarriedOn) {
  for (bool bagsFull : {false, true}) {
    SCOPED_TRACE(bagsFull ? "bags full: to the loot" : "to the inventory");
    // A fresh hero for each pass, as the first pass leaves items in the inventory.
    test::StatScene local;
    WardenCharacter& h = local.AddHero<WardenCharacter>();
    PlayerEquipment& g = *h.equipment;
    if (bagsFull) FillInventoryBag(g);
    const auto worn = Accessory(CustomItemType::RING, CustomSlotType::RING, {{RPGStatType::Strength, 5}});
    const auto next = Accessory(CustomItemType::RING, CustomSlotType::RING, {{RPGStatType::Strength, 2}});
    // Worn before the listener is added, so the recorded events belong to the exchange alone.
    g.EquipItem(worn);
    std::vector<std::pair<CustomEquipment*, bool>> seen;
    g.OnEquipChange.Add(
        [&](PlayerEquipment*, const EquipChangeEventArgs& a) { seen.emplace_back(a.Item.get(), a.WasEquipped); });
    // Measured with the old ring on, hence the expected value of minus 5 plus 2.
    const std::int32_t strength = h.Stats()->StrengthStat()->Value();

    g.EquipItem(next);
    EXPECT_EQ(g.EquippedItem(CustomSlotType::RING), next.get());
    EXPECT_EQ(h.Stats()->StrengthStat()->Value(), strength - 5 + 2);
    EXPECT_FALSE(h.Stats()->StrengthStat()->HasModifier(worn->strengthModifier));
    EXPECT_EQ(worn->assignedSlotType, CustomSlotType::NONE);
    // The old item is reported as taken off before the new one is reported as put on; a listener
    // can rely on that order.
    const std::vector<std::pair<CustomEquipment*, bool>> order = {{worn.get(), false}, {next.get(), true}};
    EXPECT_EQ(seen, order);
    const bool inInventory =
        std::find(g.inventoryItems.begin(), g.inventoryItems.end(), worn) != g.inventoryItems.end();
    const bool inLoot = std::find(g.lootedItems.begin(), g.lootedItems.end(), worn) != g.lootedItems.end();
    // Checked together with the loot, so the old ring must end up in exactly one of the two places
    // and cannot be lost or doubled.
    EXPECT_EQ(inInventory, !bagsFull);
    EXPECT_EQ(inLoot, bagsFull);
  }
}

TEST_F(EquipmentSlots, TakingOffOnlyTheNamedItem) {
  const auto worn = Accessory(CustomItemType::RING, CustomSlotType::RING, {});
  const auto other = Accessory(CustomItemType::RING, CustomSlotType::RING, {});
  gear.EquipItem(worn);
  events.clear();
  // Naming an item that is not the one in the slot takes nothing off, even if it is of the same
  // kind.
  EXPECT_EQ(gear.UnequipItem(CustomSlotType::RING, other), nullptr);
  EXPECT_EQ(gear.EquippedItem(CustomSlotType::RING), worn.get());
  // NONE, BAG and a number cast to the slot type give null and raise no event; bags are taken off
  // through UnequipBag.
  for (CustomSlotType odd : {CustomSlotType::NONE, CustomSlotType::BAG, static_cast<CustomSlotType>(11)})
    EXPECT_EQ(gear.UnequipItem(odd), nullptr);
  EXPECT_EQ(gear.UnequipItem(CustomSlotType::HELMET), nullptr);
  EXPECT_TRUE(events.empty());
  // Naming the item that is really worn succeeds, which shows that the refusal above was due to
  // the name.
  EXPECT_EQ(gear.UnequipItem(CustomSlotType::RING, worn), worn);
}

TEST(EquipmentSlotCases, AShieldTakenUpOutOfCombatIsReadyAtOnce) {
  for (bool inCombat : {false, true}) {
    SCOPED_TRACE(inCombat ? "in combat" : "out of combat");
    test::StatScene local;
    WardenCharacter& h = local.AddHero<WardenCharacter>();
    // Two frames pass before the combat flag and the absorb value are set, so the frames cannot
    // alter what the test prepares.
    local.rt.StepFrames(2, 0.02f);
    h.inCombat = inCombat;
    Absorb& absorb = *h.Stats()->AbsorbStat();
    // Emptied first, so that a refill by the shield can be seen.
    absorb.SetStatCurrentValue(0);
    h.equipment->EquipItem(Shield(30, 5, {}));
    // Out of combat the shield brings absorb to its full value at once; in combat the value stays
    // at 0.
    EXPECT_EQ(absorb.StatCurrentValue(), inCombat ? 0 : absorb.StatValue());
    // Without this the comparison above could pass as 0 against 0.
    EXPECT_GT(absorb.StatValue(), 0);
  }
}

TEST_F(EquipmentSlots, TakingOffEnergyLowersFullEnergyToTheNewMaximum) {
  const auto amulet = Accessory(CustomItemType::AMULET, CustomSlotType::AMULET, {{RPGStatType::Energy, 20}});
  gear.EquipItem(amulet);
  Energy& energy = *stats.EnergyStat();
  energy.SetCurrentValueToMax();
  // This maximum includes the amulet's 20, and current energy has just been filled up to it.
  const std::int32_t full = energy.MaxEnergy();
  int redraws = 0;
  // Added after the fill, so only changes caused by taking the amulet off are counted.
  energy.OnCurrentValueChange.Add([&](RPGStat*) { ++redraws; });
  gear.UnequipItem(CustomSlotType::AMULET);
  EXPECT_EQ(energy.MaxEnergy(), full - 20);
  // If the full value were 120, the maximum would drop to 100 and the current value must follow,
  // not stay at 120.
  EXPECT_EQ(energy.CurrentEnergy(), energy.MaxEnergy());
  EXPECT_GE(redraws, 1);
}

TEST_F(EquipmentSlots, SilencedLoadingStillDressesTheHero) {
  const auto ring = Accessory(CustomItemType::RING, CustomSlotType::RING, {{RPGStatType::Strength, 5}});
  const auto bag = Bag(8, {{RPGStatType::Dexterity, 2}});
  hero.SetSaveRequiredPlayerModifier(false);
  const int triggers = tips.equipChangedTriggerCount;
  // Only the change events are silenced. Modifiers, tip triggers and the save flag work as usual,
  // so a loader must not count on those being held back.
  gear.LoadWithoutEquipEvents([&] {
    gear.EquipItem(ring, CustomSlotType::RING);
    gear.EquipBag(bag, 2);
  });
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(stats.StrengthStat()->HasModifier(ring->strengthModifier));
  EXPECT_TRUE(stats.DexterityStat()->HasModifier(bag->dexterityModifier));
  // One trigger for the ring and one for the bag.
  EXPECT_EQ(tips.equipChangedTriggerCount, triggers + 2);
  EXPECT_TRUE(hero.saveRequiredPlayerModified);
  EXPECT_FALSE(gear.suppressEquipChangeNotifications);

  // A loader that fails half way leaves the events on.
  EXPECT_THROW(gear.LoadWithoutEquipEvents([] { throw std::runtime_error("damaged record"); }), std::runtime_error);
  // The flag has to be reset on the way out of an exception too; otherwise later changes would go
  // unreported.
  EXPECT_FALSE(gear.suppressEquipChangeNotifications);
  gear.UnequipItem(CustomSlotType::RING);
  // The flag alone proves little, so a real change has to reach the listener again.
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(EquipmentSlots, BagsJoinAndLeaveWithTheirModifiers) {
  const auto bag = Bag(8, {{RPGStatType::Dexterity, 2}});
  const auto counts = ModifierCounts(stats);
  gear.EquipBag(bag, 1);
  EXPECT_EQ(gear.bag1, bag);
  EXPECT_TRUE(gear.IsEquipped(bag.get()));
  EXPECT_EQ(bag->assignedSlotType, CustomSlotType::BAG);
  EXPECT_TRUE(stats.DexterityStat()->HasModifier(bag->dexterityModifier));
  // The index is the bag position, so entry 1 shows the eight free slots of the bag just added.
  EXPECT_EQ(gear.GetFreeSlotCountsCached()[1], 8);
  const std::vector<std::pair<CustomEquipment*, bool>> equipped = {{bag.get(), true}};
  EXPECT_EQ(events, equipped);

  EXPECT_EQ(gear.UnequipBag(1), bag);
  EXPECT_EQ(ModifierCounts(stats), counts);
  EXPECT_EQ(bag->assignedSlotType, CustomSlotType::NONE);
  // A position without a bag counts as no free slots.
  EXPECT_EQ(gear.GetFreeSlotCountsCached()[1], 0);
  // Position 0 is the inventory bag and cannot be taken off, 4 and -1 lie outside the positions,
  // and 2 is empty; each gives null.
  for (int odd : {0, 4, -1, 2}) EXPECT_EQ(gear.UnequipBag(odd), nullptr) << odd;

  // Position 0 takes a new inventory bag quietly: no event, no modifiers, its own size.
  events.clear();
  const auto bigger = Bag(24, {{RPGStatType::Dexterity, 2}});
  gear.EquipBag(bigger, 0);
  EXPECT_EQ(gear.inventoryBag, bigger);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ModifierCounts(stats), counts);
  // The cached count follows the new bag's size without a further call.
  EXPECT_EQ(gear.GetFreeSlotCountsCached()[0], 24);
}

TEST_F(EquipmentSlots, ABagHoldingItemsStaysOn) {
  const auto bag = Bag(8, {{RPGStatType::Dexterity, 2}});
  gear.EquipBag(bag, 1);
  const auto potion = std::make_shared<CustomItem>(CustomItemType::QUEST_BONE_SKULL, 0);
  gear.AddItemToInventory(potion);
  // Slot numbers run through all bags in blocks of 20, so 1 * 20 + 3 = 23 lies in the bag at
  // position 1 and makes that bag count as occupied.
  potion->inventorySlot = 1 * 20 + 3;
  // The slot was written directly on the item, so the inventory has to be told before it looks at
  // its bags again.
  gear.MarkInventoryDirty();
  events.clear();

  EXPECT_EQ(gear.UnequipBag(1), nullptr);
  const auto other = Bag(10, {});
  // Replacing the bag is refused just like taking it off, since the item inside would lose its
  // place.
  gear.EquipBag(other, 1);
  EXPECT_EQ(gear.bag1, bag);
  EXPECT_TRUE(stats.DexterityStat()->HasModifier(bag->dexterityModifier));
  EXPECT_TRUE(events.empty());

  // Once emptied, the bag in the way is carried on into the inventory.
  potion->inventorySlot = 5;
  // Slot 5 belongs to the first block of 20, the inventory bag, so position 1 is now empty;
  // marking the inventory again makes that count.
  gear.MarkInventoryDirty();
  gear.EquipBag(other, 1);
  EXPECT_EQ(gear.bag1, other);
  EXPECT_FALSE(stats.DexterityStat()->HasModifier(bag->dexterityModifier));
  // The replaced bag becomes an ordinary inventory item.
  EXPECT_NE(std::find(gear.inventoryItems.begin(), gear.inventoryItems.end(), bag), gear.inventoryItems.end());
}

TEST(EquipmentSlotCases, UnusableItemsCascadeToTheBagsOrTheLoot) {
  for (bool bagsFull : {false, true}) {
    SCOPED_TRACE(bagsFull ? "bags full: to the loot" : "to the inventory");
    test::StatScene local;
    WardenCharacter& h = local.AddHero<WardenCharacter>();
    PlayerEquipment& g = *h.equipment;
    // Needed for the refresh count checked at the end, which is kept on the character tabs.
    GuiManager& gui = local.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
    gui.characterTabs = &local.rt.CreateObject("Tabs").AddComponent<UISwitchMenu>();
    if (bagsFull) FillInventoryBag(g);
    const std::int32_t strength = h.Stats()->StrengthStat()->Value();
    // The ring asks for more dexterity than the hero has; its strength carries the helmet.
    const auto ring = Accessory(CustomItemType::RING, CustomSlotType::RING, {{RPGStatType::Strength, 5}});
    ring->requiredDexterity = h.Stats()->DexterityStat()->Value() + 10;
    const auto helmet = ArmorPiece(CustomSlotType::HELMET, 10, {});
    // Reached exactly while the ring's 5 strength is worn, and missed as soon as it goes.
    helmet->requiredStrength = strength + 5;
    const auto boots = ArmorPiece(CustomSlotType::BOOTS, 4, {});
    // Going on does not depend on the requirement: the ring is worn although the hero lacks 10
    // dexterity, and only the later call takes it off.
    g.EquipItem(ring);
    g.EquipItem(helmet);
    g.EquipItem(boots);
    // Makes sure the helmet is usable at the start, so its removal can only follow from losing the
    // ring.
    ASSERT_TRUE(helmet->CanUse());

    // One call has to handle the whole chain: the ring goes for lack of dexterity, strength falls
    // by 5, and the helmet then misses its requirement. A single look at the items as they were
    // before would keep the helmet.
    EXPECT_TRUE(g.UnequipNonUsableItems());
    EXPECT_EQ(g.EquippedItem(CustomSlotType::RING), nullptr);
    EXPECT_EQ(g.EquippedItem(CustomSlotType::HELMET), nullptr);
    // The boots ask for nothing and must stay on.
    EXPECT_EQ(g.EquippedItem(CustomSlotType::BOOTS), boots.get());
    const std::vector<std::shared_ptr<CustomItem>> removed = {std::shared_ptr<CustomItem>(ring),
                                                              std::shared_ptr<CustomItem>(helmet)};  // in removal order
    if (bagsFull) {
      const std::vector<std::shared_ptr<CustomItem>> loot(g.lootedItems.begin(), g.lootedItems.end());
      EXPECT_EQ(loot, (std::vector<std::shared_ptr<CustomItem>>{removed[1], removed[0]}));  // newest first
    } else {
      // The inventory adds at its end, so the last two entries are the removed items in removal
      // order, whereas the loot list is read the other way round.
      const std::vector<std::shared_ptr<CustomItem>> carried(g.inventoryItems.end() - 2, g.inventoryItems.end());
      EXPECT_EQ(carried, removed);
    }
    // Two items left their slots, but the loot tab is refreshed only once.
    EXPECT_EQ(gui.characterTabs->lootTabRefreshCount, 1);
    // Nothing unusable is left, so a second call reports no change.
    EXPECT_FALSE(g.UnequipNonUsableItems());
  }
}

TEST_F(EquipmentSlots, ClearingSellsEveryWornItemAndTheEmptyBags) {
  const auto ring = Accessory(CustomItemType::RING, CustomSlotType::RING, {});
  const auto helmet = ArmorPiece(CustomSlotType::HELMET, 10, {});
  const auto bag = Bag(8, {});
  gear.EquipItem(ring);
  gear.EquipItem(helmet);
  gear.EquipBag(bag, 3);
  // Starting from 0, the money afterwards is exactly what the sale brought in.
  gear.money = 0;
  gear.ClearEquipment();
  EXPECT_TRUE(gear.WornItems().empty());
  EXPECT_EQ(gear.bag3, nullptr);
  // The worn items and the empty bag are each paid at their own sell price.
  EXPECT_EQ(gear.money, ring->SellPrice() + helmet->SellPrice() + bag->SellPrice());
  // The items are sold, not moved: neither the inventory nor the loot receives them.
  EXPECT_TRUE(gear.inventoryItems.empty());
  EXPECT_TRUE(gear.lootedItems.empty());
}

TEST_F(EquipmentSlots, AnElementalWeaponWearsItsEffectOnTheModel) {
  ItemManager& items = scene.rt.CreateObject("ItemManager").AddComponent<ItemManager>();
  engine::SceneObject& fire = scene.rt.CreateObject("FireEffect");
  fire.AddComponent<engine::MeshEffect>();
  // The object that elemental fire weapons take their look from; its MeshEffect is what the checks
  // below search for.
  items.fireEffect = &fire;
  CharacterModel& model = *hero.Model();
  engine::SceneObject& swordModel = scene.rt.CreateObject("SwordModel");
  model.sword = &swordModel;
  model.weaponTrail = &swordModel.AddComponent<engine::TrailRenderer>();
  engine::SceneObject& bowModel = scene.rt.CreateObject("Bow");
  engine::SceneObject& bowOnBack = scene.rt.CreateObject("BowOnBack");
  engine::SceneObject& arrow = scene.rt.CreateObject("Arrow");
  model.rangedWeapon = &bowModel;
  model.rangedWeaponOnBack = &bowOnBack;
  model.rangedProjectile = &arrow;
  // Searches the children of the object only, since the effect is attached below the weapon's
  // model. Null means that no child carries one.
  const auto effectOn = [](const engine::SceneObject& object) {
    engine::MeshEffect* effect = nullptr;
    for (const auto& child : object.childObjects())
      if (!effect) effect = child->GetComponentInChildren<engine::MeshEffect>(true);
    return effect;
  };

  const auto sword = Weapon(CustomSlotType::MAIN_WEAPON, false, 8, 12, 0, {});
  // Set before equipping, because the effect is put on when the weapon goes into its slot.
  sword->damageType = AttackDamageType::FIRE;
  gear.EquipItem(sword);
  // The model's current melee weapon is set by equipping and cleared by taking the sword off, as
  // checked further down.
  ASSERT_EQ(model.meleeWeapon.Get(), &swordModel);
  engine::MeshEffect* effect = effectOn(swordModel);
  ASSERT_NE(effect, nullptr);
  // The effect must aim at the model it hangs on, not at the object it was taken from.
  EXPECT_EQ(effect->targetMesh.Get(), &swordModel);
  // Exactly one refresh: the effect has to be rebuilt for its new mesh, and once is enough.
  EXPECT_EQ(effect->refreshCount, 1);
  EXPECT_EQ(model.weaponTrailDamageType, AttackDamageType::FIRE);
  gear.UnequipItem(CustomSlotType::MAIN_WEAPON);
  // Taking the sword off must remove the effect from the model, which stays in the scene for the
  // next weapon.
  EXPECT_EQ(effectOn(swordModel), nullptr);
  EXPECT_EQ(model.meleeWeapon.Get(), nullptr);

  const auto bow = Weapon(CustomSlotType::RANGED_WEAPON, false, 4, 8, 0, {});
  bow->damageType = AttackDamageType::FIRE;
  gear.EquipItem(bow);
  // The bow in the hand, the bow on the back and the arrow are separate objects, and each needs
  // its own effect.
  for (engine::SceneObject* object : {&bowModel, &bowOnBack, &arrow}) EXPECT_NE(effectOn(*object), nullptr);
  gear.UnequipItem(CustomSlotType::RANGED_WEAPON);
  for (engine::SceneObject* object : {&bowModel, &bowOnBack, &arrow}) EXPECT_EQ(effectOn(*object), nullptr);

  // A plain weapon wears no effect.
  gear.EquipItem(Weapon(CustomSlotType::RANGED_WEAPON, false, 4, 8, 0, {}));
  // The model is the one that wore fire before, so this also shows that nothing of it was left
  // behind.
  EXPECT_EQ(effectOn(bowModel), nullptr);
}

TEST(EquipmentSlotCases, ANewHerosFirstLevelDressesItAndOpensTheShops) {
  // The floor and the repeat flag are the input; dressed says whether the hero gets its first
  // clothes, which needs the tutorial floor and a first visit.
  struct Row {
    const char* name;
    DungeonFloor floor;
    bool repeated;
    bool dressed;
  };
  const Row rows[] = {
      {"tutorial floor of a new hero", DungeonFloor::TUTORIAL, false, true},
      {"tutorial floor played again", DungeonFloor::TUTORIAL, true, false},
      {"a later floor", DungeonFloor::MINES_1, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    test::StatScene local;
    GameData& data = local.rt.CreateObject("GameData").AddComponent<GameData>();
    data.loadCharacterClass = CharacterClass::RANGER;
    data.levelRepeated = row.repeated;
    // The level, the game data and the item generator are all in place before the hero is added,
    // since its start depends on them.
    LevelManager& levels = local.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
    levels.currentLocation = CustomLocation::DUNGEON;
    levels.currentFloor = row.floor;
    levels.difficultySettings = {DifficultySetting{}};
    engine::SceneObject& itemObject = local.rt.CreateObject("ItemManager");
    ItemManager& items = itemObject.AddComponent<ItemManager>();
    items.generator = &itemObject.AddComponent<CustomItemGenerator>();
    WardenCharacter& h = local.AddHero<WardenCharacter>();
    PlayerEquipment& g = *h.equipment;
    // Set before the frames run, so the result shows whether the start reset it: 0 for a new hero,
    // 70 for the others.
    g.money = 70;
    // The hero's start runs within these frames; the checks below look at its result.
    local.rt.StepFrames(2, 0.02f);

    // The hero gets a built-in bag on any floor. An assertion, since its slot count is read next.
    ASSERT_NE(g.inventoryBag, nullptr);
    EXPECT_EQ(g.inventoryBag->slotCount, 20);
    EXPECT_EQ(g.player.Get(), &h);
    EXPECT_EQ(g.boots != nullptr, row.dressed);
    EXPECT_EQ(g.gloves != nullptr, row.dressed);
    if (row.dressed) {
      // Read only for a dressed hero; in the other rows the boots are null.
      EXPECT_EQ(g.boots->armorType, CustomArmorType::MEDIUM);
      EXPECT_EQ(g.boots->rarity, CustomRarity::BASIC);
    }
    EXPECT_EQ(g.money, row.dressed ? 0 : 70);
    // The model reloads when it is enabled and at the hero's start; dressing reloads it again.
    EXPECT_EQ(h.Model()->reloadCount(), row.dressed ? 3 : 2);
    // The first level fills the shops, any other level without a day stamp does; lists that are
    // filled then are not filled a second time.
    EXPECT_EQ(g.shopGenerationCount, 1);
    EXPECT_FALSE(g.shopWeaponsOrShields.empty());
  }
}

}  // namespace
}  // namespace game
